#pragma once

#include "platform/system/MekStatus.h"

class MekMathPoint;

// Where a builder writes a vertex of the face: the face mesh's vertex on it (from 0), or a lone point.
class MekRIXUVTessMeshVertexStorage {
 public:
  virtual ~MekRIXUVTessMeshVertexStorage() = default;

  virtual MekStatus StoreMeshVertex(int meshVertex) = 0;
  virtual MekStatus StorePoint(const MekMathPoint& point) = 0;
};
