#pragma once

#include <array>

#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekPolySurfaceCompactVertexIndexMapper.h"

// Writes the triangles of a mesh as three vertex positions each, in the order of its triangle-vertex iterator.
class MekPolyMeshTriangleSetSerializer {
 public:
  // What is done to the three vertices of a triangle before they are written.
  using Operator = void (*)(std::array<int, 3>& vertices);
  static void Identity(std::array<int, 3>& /*vertices*/) {}
  // The triangle turned the other way.
  static void Reverse(std::array<int, 3>& vertices) { std::swap(vertices[1], vertices[2]); }

  // Each vertex is mapped through the mapper and the offset added. A vertex whose mapping fails is written unmapped and
  // the triangles stop after its triangle, answering the mapping's failure; the iterator's failure when there is none.
  static MekStatus Serialize(const MekIPolyMesh& mesh, const MekPolySurfaceCompactVertexIndexMapper& mapper,
                             int* buffer, Operator op, int offset);
};
