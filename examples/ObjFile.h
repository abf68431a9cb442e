#pragma once

// Writes face meshes as one OBJ text, a group a face, with a normal for each point, and the polylines of wire edges
// as line records, a group an edge.

#include <ostream>
#include <span>
#include <vector>

#include "examples/FaceMesh.h"
#include "platform/math/MekMathPoint.h"

using Polyline = std::vector<MekMathPoint>;

inline void WriteObj(std::ostream& obj, std::span<const FaceMesh> faces, std::span<const Polyline> wires = {}) {
  obj.precision(17);
  std::size_t firstPoint = 1;
  for (int number = 0; const FaceMesh& face : faces) {
    obj << "g face_" << number++ << '\n';
    for (const auto& [position, normal, uv] : face.points) {
      obj << "v " << position[0] << ' ' << position[1] << ' ' << position[2] << '\n';
      obj << "vn " << normal[0] << ' ' << normal[1] << ' ' << normal[2] << '\n';
    }
    for (const auto& triangle : face.triangles) {
      obj << 'f';
      for (const int corner : triangle) obj << ' ' << firstPoint + corner << "//" << firstPoint + corner;
      obj << '\n';
    }
    firstPoint += face.points.size();
  }
  for (int number = 0; const Polyline& wire : wires) {
    obj << "g edge_" << number++ << '\n';
    for (const MekMathPoint& point : wire) obj << "v " << point[0] << ' ' << point[1] << ' ' << point[2] << '\n';
    if (wire.size() >= 2) {
      obj << 'l';
      for (std::size_t k = 0; k < wire.size(); ++k) obj << ' ' << firstPoint + k;
      obj << '\n';
    }
    firstPoint += wire.size();
  }
}
