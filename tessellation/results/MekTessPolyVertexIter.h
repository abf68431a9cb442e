#pragma once

#include "tessellation/results/MekTessVertexIter.h"

// The vertex iterator of polyhedral geometry. Its positions do not overwrite those of the ordinary one.
class MekTessPolyVertexIter final : public MekTessVertexIter {
 public:
  const double* GetVertexXyz() const override {
    static double position[3];
    return GetPosition(position);
  }
};
