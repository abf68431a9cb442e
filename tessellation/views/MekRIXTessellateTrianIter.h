#pragma once

#include "platform/system/MekStatus.h"

// The triangles of a cached face mesh. Positions count from 0. The order of the virtual operations is part of the
// interface.
class MekRIXTessellateTrianIter {
 public:
  virtual ~MekRIXTessellateTrianIter() = default;

  virtual unsigned GetNbTriangles() = 0;
  // Whether the corners follow the mesh's order; when false the caller exchanges corners 1 and 2 of every triangle.
  virtual bool IsInMeshOrder() = 0;
  // Three point numbers per triangle.
  virtual MekStatus GetAllTriangleCorners(unsigned* out) = 0;
  // The current triangle's corners.
  virtual MekStatus GetTriangle(unsigned out[3]) = 0;
  virtual void GoToNext() = 0;
  virtual void Reset() = 0;
  virtual bool IsExhausted() = 0;
};
