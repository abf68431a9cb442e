#pragma once

// Writes face meshes as one OBJ text, a group a face, with a normal for each point.

#include <ostream>
#include <span>

#include "examples/FaceMesh.h"

inline void WriteObj(std::ostream& obj, std::span<const FaceMesh> faces) {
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
}
