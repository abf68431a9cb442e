/*
 * Lists the mesh points along one face use of an edge by walking from bar to bar, starting at the
 * head of the chain when the contour is a segment of one. The filter decides which bars are
 * counted and which end points are kept.
 */
#include "tessellation/mesh/EdgeContourPoints.h"

#include "platform/system/MekReports.h"
#include "tessellation/contour/MekTessContour.h"
#include "tessellation/core/MekTessInfo.h"

using namespace MekTessTypes;

namespace {

constexpr int kLongestSegmentChain = 150000;

const MekTessContour* HeadOfSegmentChain(const MekTessContour* contour) {
  // The bound ends the walk even if the links form a ring.
  for (int step = 0; contour->GetContourPrec() && step < kLongestSegmentChain; ++step)
    contour = contour->GetContourPrec();
  return contour;
}

// A chain of segment contours holds the two sides of the edge in turn.
MekTessBarre* NextAlongEdge(const MekTessBarre& bar) {
  if (bar.ContourType() == ContourEdgeSegment) return bar.GetContour()->BarreSuivOnFull();
  MekTessBarre* next = bar.GetBarreSuiv();
  return next && next->GetContour() == bar.GetContour() ? next : nullptr;
}

bool IsRealBar(const MekTessBarre& bar) { return !bar.IsDegenerate() && bar.GetType() != BarreEdgeGap; }

}  // namespace

std::vector<EdgeContourPoint> PointsAlongEdgeContour(const MekTessContour* contour, EdgeContourFilter filter) {
  if (!contour) return {};
  MekTessBarre* const first =
      (contour->GetType() == ContourEdgeSegment ? HeadOfSegmentChain(contour) : contour)->GetBarre();
  if (!first) {
    MekRIXnull();
    return {};
  }

  std::vector<EdgeContourPoint> points{{first->GetPoint1(), first, 1}};
  if (first->GetType() == BarreFolded) return points;
  const bool keepsAll = filter == EdgeContourFilter::kAllPoints;
  // The first point has index 1. If the end of the first real bar is filtered out and that of the
  // second is kept, the list reads 1, 3; a gap bar between them would not change that.
  int index = 1;
  MekTessBarre* bar = first;
  do {
    if (keepsAll || IsRealBar(*bar)) {
      ++index;
      if (keepsAll || IsSharedWithOtherUse(bar->GetPoint2()->GetType()))
        points.push_back({bar->GetPoint2(), bar, index});
    }
    bar = NextAlongEdge(*bar);
  } while (bar && bar != first);
  return points;
}

bool AreAtSamePlace(const MekTessPoint* first, const MekTessPoint* second) {
  return first && second && MekTessInfo::AreSamePoints(first->GetXyz(), second->GetXyz());
}
