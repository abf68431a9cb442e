#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "platform/math/MekMathTransformation.h"
#include "samples/SampleBody.h"

// Reads a body in the .body text format (docs/platform.md), moved by a rigid motion. Throws std::runtime_error, with
// the name and the line in its text, for anything unreadable or unsound. The tolerance is that of its factory.
SampleBody ReadBody(std::istream& text, const std::string& name, const MekMathTransformation& placement = {},
                    const MekTolerance& tolerance = MekGetDefaultTolerance());
SampleBody ReadBodyFile(const std::filesystem::path& file, const MekMathTransformation& placement = {},
                        const MekTolerance& tolerance = MekGetDefaultTolerance());
