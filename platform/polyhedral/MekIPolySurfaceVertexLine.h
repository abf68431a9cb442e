#pragma once

#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolySurface.h"

// A chain of vertices of a surface, as a curve: line vertex i stands on the surface vertex that GetSurfaceVertex names.
class MekIPolySurfaceVertexLine : public MekIPolyCurve {
 public:
  virtual const MekIPolySurface* GetSurface() const = 0;
  virtual MekIPolySurface* GetSurface() = 0;
  // The surface vertex under line vertex i.
  virtual int GetSurfaceVertex(int vertex) const = 0;
};
