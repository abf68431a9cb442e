#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/MekMathTransformation.h"
#include "samples/SampleBody.h"

// Solids: box, plate_with_holes, cylinder (with a seam), split_cylinder, cone, sphere, torus, revolved_spline,
// extruded_spline. Sheets: trimmed_spline_sheet, face_with_inner_cells. And a wire. Then bodies whose parameters are no
// lengths: angular_cylinder, angular_sphere and angular_torus run on angles, unit_spline_sheet on knots from 0 to 1,
// and the p-curves of the sphere's meridians and of the sheet's edges on parameters of their own.
std::vector<std::string> BuiltInBodyNames();

// Makes the body in a factory of its own, moved by a rigid motion. Throws std::invalid_argument for an unknown name.
SampleBody MakeBuiltInBody(std::string_view name, const MekMathTransformation& placement = {});
