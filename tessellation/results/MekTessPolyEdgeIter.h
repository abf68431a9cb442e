#pragma once

#include "tessellation/results/MekTessEdgeIter.h"

// The edge iterator of polyhedral geometry, where the model itself says which points of a face lie on an edge.
class MekTessPolyEdgeIter final : public MekTessEdgeIter {
 public:
  void Initialize(MekTessEdge* edge) override;
  void GetEdgeNuPts(int use, int* numbers) const override;
  void GetEdgeW(int use, double* parameters, short* statuses) const override;
};
