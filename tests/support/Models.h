#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The folder of real bodies (the CMake variable MEK_MODELS_DIR). It need not exist.
std::filesystem::path ModelsFolder();

// Its .body files in name order; empty without the folder, and the calling test is then skipped.
std::vector<std::filesystem::path> ModelFiles();

// The names of the made-up shape models (shape_*), without their extension, in name order.
std::vector<std::string> ShapeModelNames();
