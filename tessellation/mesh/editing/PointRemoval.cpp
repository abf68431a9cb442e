// Clearing the way for the removal of a point.
//
//     +---+---+          +---+---+
//     | \ | / |    ->    |       |      The bars that leave the point into the face are dissolved, so that one polygon
//     a---p---b          a---p---b      surrounds it. An inner point goes with its last bar.
//
// What remains round a point of the boundary are bars that cannot be dissolved. One of those becomes its first bar, and
// the caller collapses that bar and triangulates the polygon again.

#include <cmath>
#include <vector>

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessPoint.h"

using namespace MekTessTypes;

namespace {

bool HandlesJunctions() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

bool HoldsItsSide(const MekTessBarre& bar) {
  if (bar.GetType() == BarreEdgeGap && bar.ContourType() == ContourEdge) return true;
  return IsOneOf(bar.GetType(), BarreClosing, BarreEdge, BarreFolded) || IsSliver(bar.ContourType());
}

// Without edge contours, the two sides of an inner line are each other's twins.
bool LiesOnInnerLine(const MekTessBarre& bar) {
  return IsOneOf(bar.GetType(), BarreBoundary, BarreBoundaryU, BarreBoundaryV) && !bar.GetFace()->GetCalContourEdge() &&
         bar.GetFace()->GetNbEdgeOnFace() > 0;
}

bool CanDissolve(const MekTessBarre& bar) {
  return bar.GetBarreJum() && !HoldsItsSide(bar) && !HoldsItsSide(*bar.GetBarreJum()) && !LiesOnInnerLine(bar);
}

class PointClearance {
 public:
  PointClearance(MekTessPoint& point, MekTessContour*& merged, MekTessPoint*& fictitious)
      : _Point(point), _Merged(merged), _Fictitious(fictitious) {}

  void Run(MekTessAssCont* group) {
    Progress progress = kDissolvedOne;
    while (progress == kDissolvedOne) progress = DissolveNextBar(group);
    if (progress == kFailed) return;

    // The bars left are two to a side: the face alone, with its edge contour, with a sliver, or round an inner edge.
    const bool isOnInnerEdge = _BarCount == 8 && _SegmentBarCount > 3;
    if (isOnInnerEdge) _Point.SetBarre(_LastFaceBar);
    if (_BarCount == 0)
      _Point.Suppression();
    else if (_BarCount == 2 || _BarCount == 4 || isOnInnerEdge)
      ReportNeighbour(_Point.GetBarre());
    else if (_BarCount == 6)
      ChooseBarOnEdge();
    else
      HandleJunction();
  }

 private:
  enum Progress { kDissolvedOne, kNoneLeft, kFailed };

  Progress DissolveNextBar(MekTessAssCont* group) {
    _BarCount = _SegmentBarCount = 0;
    for (auto [bar, end] : _Point.BarsAround()) {
      _Point.SetBarre(bar);
      if (CanDissolve(*bar)) {
        _Merged = bar->TwinContour();
        if (bar->GetContour()->MergeCont(AtHead, bar, group) != 0) return kFailed;
        if (bar->IsRemoved()) return kDissolvedOne;
      } else if (bar->ContourType() == ContourEdgeSegment) {
        ++_SegmentBarCount;
      } else {
        _LastFaceBar = bar;
      }
      if (bar->GetType() != BarreFolded) ++_BarCount;
    }
    return kNoneLeft;
  }

  void ReportNeighbour(const MekTessBarre* bar) {
    const MekTessBarre* const arriving = bar->GetPoint1() == &_Point ? bar->GetBarrePrec() : bar;
    if (!arriving || !arriving->GetBarreSuiv()) return MekRIXnull();
    MekTessPoint* const before = arriving->GetPoint1();
    MekTessPoint* const after = arriving->GetBarreSuiv()->GetPoint2();
    _Fictitious = before->GetType() == PointFictitious ? before : after->GetType() == PointFictitious ? after : nullptr;
  }

  // Visits each bar round the point with the one met before it, until `visit` answers true.
  template <class Visit>
  void ForEachPair(Visit visit) {
    std::vector<MekTessBarre*> bars;
    _Point.GetListeBarre(bars);
    MekTessBarre* before = bars.back();
    for (MekTessBarre* bar : bars) {
      if (visit(before, bar)) return;
      before = bar;
    }
  }

  void ChooseBarOnEdge() {
    ForEachPair([&](MekTessBarre* before, MekTessBarre* bar) {
      if (bar->GetContour() != before->GetContour()) return false;
      if (bar->TwinContourType() == ContourEdge)
        _Point.SetBarre(bar->GetPoint1() == &_Point ? bar : bar->GetBarreJum());
      else if (before->TwinContourType() == ContourEdge)
        _Point.SetBarre(before);
      else
        return false;
      return true;
    });
  }

  void HandleJunction() {
    const TypePoint type = _Point.GetType();
    if (HandlesJunctions() && IsFictitious(type))
      _Point.GetFace()->CreatePoint(PointEdgeCopy, &_Point)->MergePoint(&_Point, false);
    else if (HandlesJunctions() && (IsCollapsedDuplicate(type) || type == PointCrossingDegenerate))
      ChooseClosingBar();
    else
      ForEachPair([&](MekTessBarre* leaving, MekTessBarre* arriving) {
        return IsStraightCorner(*arriving, *leaving) && ChooseAtStraightCorner(arriving, leaving);
      });
  }

  void ChooseClosingBar() {
    for (auto [bar, end] : _Point.BarsAround())
      if (bar->GetType() == BarreClosing) return _Point.SetBarre(bar);
  }

  bool IsStraightCorner(MekTessBarre& arriving, MekTessBarre& leaving) const {
    if (leaving.GetBarrePrec() != &arriving) return false;
    if (HandlesJunctions() && leaving.GetContour() != arriving.GetContour()) return false;
    const double tolerance = _Point.GetFace()->GetTolerances().GetMinDeltaUV();
    double angle;
    if (!arriving.Angle(Forward, tolerance, angle) || !leaving.Angle(Forward, tolerance, angle)) return false;
    const double turn = arriving.AngleB1B2(Forward, &leaving, Forward);
    return std::abs(turn - MekTessBarre::kStraightTurn) < 10 * MekTessInfo::GetMekTolerance().GetAngleEpsilon();
  }

  // True when the search is over.
  bool ChooseAtStraightCorner(MekTessBarre* arriving, MekTessBarre* leaving) {
    if (!_Merged) {
      if (arriving->GetPoint1()->GetType() == PointFictitious)
        _Point.SetBarre(leaving);
      else if (leaving->GetPoint2()->GetType() == PointFictitious)
        _Point.SetBarre(arriving);
      return true;
    }
    if (!HandlesJunctions()) {
      MekTessBarre* const facingMerged = arriving->TwinContour() == _Merged ? arriving : leaving;
      if (facingMerged->TwinContour() != _Merged) ThrowInternalError();
      _Point.SetBarre(facingMerged);
      ReportNeighbour(facingMerged->GetBarreJum());
    } else if (arriving->GetContour() == _Merged) {
      _Point.SetBarre(arriving);
      ReportNeighbour(leaving);
    }
    return false;
  }

  MekTessPoint& _Point;
  MekTessContour*& _Merged;
  MekTessPoint*& _Fictitious;
  int _BarCount = 0;  // without the folded ones
  int _SegmentBarCount = 0;
  MekTessBarre* _LastFaceBar = nullptr;
};

}  // namespace

void MekTessPoint::SuppContour(MekTessAssCont* group, MekTessContour*& merged, MekTessPoint*& fictitious) {
  merged = nullptr;
  fictitious = nullptr;
  PointClearance(*this, merged, fictitious).Run(group);
}
