include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

if(MEK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(mek_sources_below folder result)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*.cpp")
  set(${result} ${found} PARENT_SCOPE)
endfunction()

function(mek_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${MEK_WARNINGS_AS_ERRORS}>:-Werror>)
endfunction()

# Makes the file names that errors carry relative to the source root, whether the compiler is given the sources by an
# absolute path or by one relative to the build folder, so that neither messages nor archives hold this machine's
# folders.
function(mek_relative_file_names target)
  file(RELATIVE_PATH from_build "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
  string(REGEX REPLACE "/$" "" from_build "${from_build}")
  target_compile_options(${target} PRIVATE "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
  if(from_build)
    target_compile_options(${target} PRIVATE "-fmacro-prefix-map=${from_build}/=")
  endif()
endfunction()

# Adds the library Mek::<name>, made of all the sources below a folder, and installs it with its headers.
function(mek_add_library name folder)
  set(archive Mek${name}Archive)
  mek_sources_below(${folder} sources)
  add_library(${archive} STATIC ${sources})
  set_target_properties(${archive} PROPERTIES OUTPUT_NAME Mek${name} EXPORT_NAME ${name}Archive)
  target_compile_features(${archive} PUBLIC cxx_std_20)
  # Public, because inline geometry must round alike in every translation unit.
  target_compile_options(${archive} PUBLIC -ffp-contract=off)
  target_include_directories(${archive} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/MekTessellation>)
  mek_set_warnings(${archive})
  mek_relative_file_names(${archive})

  # Users link the whole archive, so that the linker keeps sources that only register something at load time.
  add_library(Mek${name} INTERFACE)
  add_library(Mek::${name} ALIAS Mek${name})
  set_target_properties(Mek${name} PROPERTIES EXPORT_NAME ${name})
  target_link_libraries(Mek${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,$<TARGET_NAME:${archive}>>")

  install(TARGETS ${archive} Mek${name} EXPORT MekTessellation)
  install(DIRECTORY ${folder} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/MekTessellation FILES_MATCHING PATTERN "*.h")
endfunction()

# Makes find_package(MekTessellation) work on the installed libraries.
function(mek_install_package)
  set(destination ${CMAKE_INSTALL_LIBDIR}/cmake/MekTessellation)
  install(EXPORT MekTessellation NAMESPACE Mek:: FILE MekTessellationConfig.cmake DESTINATION ${destination})
  write_basic_package_version_file(MekTessellationConfigVersion.cmake COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/MekTessellationConfigVersion.cmake DESTINATION ${destination})
endfunction()
