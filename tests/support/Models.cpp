/*
 * Lists the .body files of the models folder and picks the shape models out of them by name.
 */
#include "tests/support/Models.h"

#include <algorithm>

std::filesystem::path ModelsFolder() { return MEK_MODELS_DIR; }

std::vector<std::filesystem::path> ModelFiles() {
  std::vector<std::filesystem::path> files;
  // With an error code a missing folder yields an empty range instead of an exception, and so an
  // empty list.
  std::error_code missingFolder;
  for (const auto& entry : std::filesystem::directory_iterator(ModelsFolder(), missingFolder))
    if (entry.path().extension() == ".body") files.push_back(entry.path());
  std::ranges::sort(files);
  return files;
}

std::vector<std::string> ShapeModelNames() {
  std::vector<std::string> shapes;
  for (const std::filesystem::path& file : ModelFiles())
    if (file.stem().string().starts_with("shape_")) shapes.push_back(file.stem().string());
  return shapes;
}
