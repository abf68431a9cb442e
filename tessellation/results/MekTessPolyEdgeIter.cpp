#include "tessellation/results/MekTessPolyEdgeIter.h"

#include <algorithm>

#include "tessellation/mesh/edge/MekTessEdge.h"

void MekTessPolyEdgeIter::Initialize(MekTessEdge* edge) {
  BindUses(edge);
  for (Use& use : _Uses)
    if (use.tessFace) use.pointCount = edge->GetNumberOfPolyPoints(use.tessFace);
}

void MekTessPolyEdgeIter::GetEdgeNuPts(int use, int* numbers) const {
  if (GetEdgeNbPts(use) == 0) return;
  for (const int number : _Edge->GetPolyPoints(UseAt(use).tessFace)) *numbers++ = std::max(number - 1, 0);
}

// The contours of a polyhedral edge have no bars, so no point between its ends has a parameter.
void MekTessPolyEdgeIter::GetEdgeW(int use, double* parameters, short* statuses) const {
  if (use == 0) return MekTessEdgeIter::GetEdgeW(use, parameters, statuses);
  if (GetEdgeNbPts(use) == 0) return;
  std::fill_n(parameters, GetEdgeNbPts(use), 0.0);
  std::fill_n(statuses, GetEdgeNbPts(use), kWNotFound);
  WriteEndParameters(UseAt(use), parameters, statuses);
}
