#pragma once

#include "platform/system/MekStatus.h"

class MekEdge;

// The boundary edges of a cached face mesh, with the mesh's points along each. Positions count from 1. The order of
// the virtual operations is part of the interface.
class MekRIXTessellateFaceEdgeIter {
 public:
  virtual ~MekRIXTessellateFaceEdgeIter() = default;

  // The points of the current edge in the face mesh.
  virtual unsigned GetNbPoints() = 0;
  virtual MekEdge* GetEdge() = 0;
  // The current edge's point numbers, GetNbPoints of them.
  virtual MekStatus GetIndices(unsigned* out) = 0;
  // The current edge's parameters, GetNbPoints of them.
  virtual MekStatus GetParams(double* out) = 0;
  virtual void Next() = 0;
  virtual void Reset() = 0;
  virtual bool IsEnd() = 0;
};
