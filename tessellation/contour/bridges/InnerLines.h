#pragma once

#include "tessellation/contour/MekTessContour.h"

// The bar on the other side of the same segment, seen through the pair of segment contours that an inner edge has
// between its two sides. Null for a bar without twin.
inline MekTessBarre* ReverseOf(const MekTessBarre* bar) {
  MekTessBarre* twin = bar->GetBarreJum();
  if (bar->TwinContourType() != MekTessTypes::ContourEdgeSegment) return twin;
  return twin->GetBarreSuiv() ? twin->GetBarreSuiv()->GetBarreJum() : nullptr;
}

// Twice the signed area in (u, v) of the bars from `first` up to `end`, which is left out, closed by a straight line.
// With `first` as the end, that of the whole cycle.
inline double DoubleAreaOfRun(MekTessBarre* first, const MekTessBarre* end) {
  const MekMathPoint2D origin = first->GetPoint1()->PositionUv();
  double area = 0;
  for (const MekTessBarre* bar : BarChain(first)) {
    if (bar == end && bar != first) break;
    area += Cross(bar->GetPoint1()->PositionUv() - origin, bar->GetPoint2()->PositionUv() - origin);
  }
  return area;
}

// Whether `bar` sets out into the corner at the end of `arriving`. The corner round the tip of a line holds every bar.
bool CornerHolds(MekTessBarre& arriving, MekTessBarre& bar, double tolerance);
