#pragma once

#include "platform/polyhedral/MekIPolySurface.h"

// The positions of a surface's vertices as a layer, read through the surface, which it keeps alive.
class MekPolySurfacePositionLayer final : public MekIPolySurfaceVertexPositionConstLayer {
 public:
  explicit MekPolySurfacePositionLayer(const MekIPolySurface& surface) : _Surface(&surface) {}

  MekStatus Get(int vertex, MekMathPoint& position) const override {
    return _Surface->GetVertexPosition(vertex, position);
  }

 private:
  MekRef<const MekIPolySurface> _Surface;
};
