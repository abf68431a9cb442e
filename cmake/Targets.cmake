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

# Adds the library Mek<name> from all the sources below a folder.
function(mek_add_library name folder)
  mek_sources_below(${folder} sources)
  add_library(Mek${name} STATIC ${sources})
  add_library(Mek::${name} ALIAS Mek${name})
  target_compile_features(Mek${name} PUBLIC cxx_std_20)
  # Public, because inline geometry must round alike in every translation unit.
  target_compile_options(Mek${name} PUBLIC -ffp-contract=off)
  target_include_directories(Mek${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  mek_set_warnings(Mek${name})
endfunction()
