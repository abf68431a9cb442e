#pragma once

#include "platform/system/MekStatus.h"

class MekBody;
class MekEdge;
class MekFace;

// What a caller asks of a tessellator that keeps a body's tessellation caches: bring the caches of a body, a face or
// a wire edge up to date. S_OK when they were there, S_FALSE when they had to be made, a failure otherwise.
class MekIRIXUVTessellator {
 public:
  virtual ~MekIRIXUVTessellator() = default;

  virtual MekStatus UpdateCache(MekBody& body, int mode) = 0;
  virtual MekStatus UpdateFaceCache(MekFace& face) = 0;
  virtual MekStatus UpdateWireEdgeCache(MekEdge& edge) = 0;
};
