#pragma once

#include <array>

#include "platform/polyhedral/MekIPolySurface.h"

class MekIPolyMeshTriangleIterator : public MekPolyIndexIterator {};

// A faceted surface whose facets are triangles.
class MekIPolyMesh : public MekIPolySurface {
 public:
  virtual int GetNbTriangles() const = 0;
  virtual MekStatus GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const = 0;
  virtual MekStatus GetTriangle(int triangle, std::array<int, 3>& vertices) const = 0;
};
