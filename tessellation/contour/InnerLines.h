#pragma once

#include "tessellation/contour/MekTessContour.h"

// The bar on the other side of the same segment, seen through the pair of segment contours that an inner edge has
// between its two sides. Null for a bar without twin.
inline MekTessBarre* ReverseOf(const MekTessBarre* bar) {
  MekTessBarre* twin = bar->GetBarreJum();
  if (bar->TwinContourType() != MekTessTypes::ContourEdgeSegment) return twin;
  return twin->GetBarreSuiv() ? twin->GetBarreSuiv()->GetBarreJum() : nullptr;
}
