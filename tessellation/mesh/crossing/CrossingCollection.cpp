// Where one contour meets an iso line.
//
// Contour points close to the line are first moved onto it, so that every later comparison can be exact. A bar that
// crosses the line then gives one crossing. A point on the line is met by two bars, and what it gives depends on both:
//
//          passage         contact         arrival        departure
//            \              \   /            \                  /
//     --------o------    ----\-/----    ------o=====      =====o------       Only a reflex corner counts, except in a
//              \                                                             passage: at a convex one the line neither
//                                                                            enters nor leaves the domain.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/contour/bridges/InnerLines.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/crossing/MekTessIntersComputer.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

bool SparesBoundsOfSurface() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_Recadrage); }
bool MovesCrossingsToBarEnds() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_Recadrage); }

// The point iterator numbers a bar by its end point.
constexpr int kFirstArc = 2;

// --- Snapping ---

TypePoint SnappedType(TypePoint type) {
  if (type == PointVertex) return PointVertexSnapped;
  if (type == PointEdge) return PointEdgeSnapped;
  return type == PointInner ? PointInnerSnapped : type;
}

void MarkAsSnapped(MekTessBarre& bar, TypeBarre snappedType) {
  if (IsOneOf(bar.GetType(), BarreClosing, BarreDegenerate, BarreBoundaryU, BarreBoundaryV, BarreEdgeGap)) return;
  bar.SetType(snappedType);
  MekTessBarre* const twin = bar.GetBarreJum();
  if (!twin || IsOneOf(twin->GetType(), BarreEdge, BarreEdgeGap)) return;
  if (!twin->GetContour()) return MekRIXnull();
  if (!IsSliver(twin->ContourType())) twin->SetType(snappedType);
}

// Moves the ends of bars onto one line.
class Snapper {
 public:
  enum Outcome { kTooFar, kRefused, kSnapped };

  Snapper(int axis, double value, double tolerance, const MekTessPoint* reference)
      : _Axis(axis), _Value(value), _Tolerance(tolerance), _Reference(reference) {}

  Outcome Snap(const MekTessBarre& bar, BarEnd end) const {
    MekTessPoint* const point = bar.PointAt(end);
    if (!(std::abs(_Value - point->GetUv()[_Axis]) <= _Tolerance)) return kTooFar;
    MekMathPoint2D target = point->PositionUv();
    target[_Axis] = _Value;
    if (WouldTurnOver(bar.PointOpposite(end), *point, target)) return kRefused;
    point->SetUv(target.data());
    point->SetType(SnappedType(point->GetType()));
    return kSnapped;
  }

 private:
  // Whether the move flips the triangle of the bar and the reference point, the bar being its longest side.
  bool WouldTurnOver(const MekTessPoint* fixed, const MekTessPoint& moved, const MekMathPoint2D& target) const {
    if (!_Reference || !fixed || IsOneOf(_Reference, fixed, &moved)) return false;
    const MekMathVector2D toReference = _Reference->PositionUv() - fixed->PositionUv();
    const double before = Cross(moved.PositionUv() - fixed->PositionUv(), toReference);
    if (before * Cross(target - fixed->PositionUv(), toReference) >= 0) return false;
    const double squareLength = fixed->SquareDistPtUv(&moved);
    return squareLength >= toReference.SquareNorm() && squareLength >= moved.SquareDistPtUv(_Reference);
  }

  int _Axis;
  double _Value;
  double _Tolerance;
  const MekTessPoint* _Reference;
};

// Most holes, and most cells, lie wholly to one side of a line: nothing snaps and nothing crosses.
bool StaysClearOfLine(const MekTessContour& contour, int axis, double value, double tolerance) {
  if (!contour.GetBarre()) return false;
  const double start = contour.GetBarre()->GetPoint1()->GetUv()[axis] - value;
  const double side = start < 0 ? -1 : 1;
  if (!(side * start > tolerance)) return false;
  for (const MekTessBarre* bar : BarChain(contour.GetBarre()))
    if (!(side * (bar->GetPoint2()->GetUv()[axis] - value) > tolerance)) return false;
  return true;
}

// --- Classifying ---

// The bar has the face on both sides, with only the two segment contours of its edge in between.
bool LiesOnInnerEdge(const MekTessBarre& bar) {
  if (bar.TwinContourType() != ContourEdgeSegment) return false;
  const MekTessBarre* const otherSide = bar.GetBarreJum()->GetBarreSuiv();
  return otherSide && otherSide->TwinContour() == bar.GetContour();
}

BarEnd EndCloseTo(const MekTessBarre& bar, const MekMathPoint2D& uv, int axis, double tolerance) {
  const auto distanceTo = [&](BarEnd end) { return bar.PointAt(end)->PositionUv().DistanceTo(uv); };
  const auto isClose = [&](BarEnd end) {
    return std::abs(bar.PointAt(end)->GetUv()[axis] - uv[axis]) < MekTessInfo::GetMekTolerance().GetLengthEpsilon() &&
           distanceTo(end) < tolerance;
  };
  if (isClose(AtStart) && distanceTo(AtStart) < distanceTo(AtEnd)) return AtStart;
  return isClose(AtEnd) ? AtEnd : NeitherEnd;
}

// The bar is followed by its own reverse: the contour turns right round the end of an inner edge.
bool IsTip(const MekTessBarre& arriving) {
  return !arriving.JoinsPointToItself() && arriving.GetBarreSuiv() && arriving.GetBarreSuiv() == ReverseOf(&arriving);
}

// A closing bar has no length in space, so a turn into it counts even when it is not reflex.
bool CountsAsReflex(double turn, const MekTessBarre& leaving) {
  if (turn < (UsesTolerantTests() ? -MekTessInfo::GetMekTolerance().GetDirectionEpsilon() : 0)) return true;
  if (leaving.GetType() != BarreClosing) return false;
  return turn == 0 || (turn > 0 && leaving.GetPoint1()->GetType() == PointVertexSnapped &&
                       leaving.GetPoint2()->GetType() == PointVertexSnapped);
}

}  // namespace

bool MekTessPointIsoSolver::BoundsSurface(const MekTessContour& contour, int axis, double value) {
  const MekTessSurface* const surface = contour.GetAssCont() ? contour.GetFace()->GetTessSurface() : nullptr;
  if (!surface) return false;
  double low[2], high[2];
  surface->GetExtremities(low[0], low[1], high[0], high[1]);
  const double epsilon = MekTessInfo::GetMekTolerance().GetParameterEpsilon();
  return std::abs(value - low[axis]) <= epsilon || std::abs(value - high[axis]) <= epsilon;
}

// --- Snapping ---

void MekTessPointIsoSolver::Recadrage(MekTessContour* contour, const MekTessToleranceSet& tolerances,
                                      MekIsoParameter direction, double value, int& error) {
  error = 0;
  if (!contour) return MekRIXnull();
  const int axis = FixedAxis(direction);
  if (SparesBoundsOfSurface() && BoundsSurface(*contour, axis, value)) return;

  const Snapper snapper(axis, value, tolerances.GetMinDeltaUV(), _Reference);
  bool startIsOnLine = false;
  for (MekTessBarre* bar : BarChain(contour->GetBarre())) {
    if (bar == contour->GetBarre()) {
      const Snapper::Outcome start = snapper.Snap(*bar, AtStart);
      if (start == Snapper::kRefused) continue;
      startIsOnLine = start == Snapper::kSnapped;
    }
    const bool endIsOnLine = snapper.Snap(*bar, AtEnd) == Snapper::kSnapped;
    if (startIsOnLine && endIsOnLine) MarkAsSnapped(*bar, axis == 0 ? BarreSnappedU : BarreSnappedV);
    startIsOnLine = endIsOnLine;
  }
}

bool MekTessPointIsoSolver::Recadrage(MekTessBarre* bar, double tolerance, double value, int axis,
                                      TypeBarre snappedType, int& startState) {
  if (!bar) return ReportNull(true);
  if (SparesBoundsOfSurface() && bar->GetContour() && BoundsSurface(*bar->GetContour(), axis, value)) {
    startState = kOffLine;
    return false;
  }
  const Snapper snapper(axis, value, tolerance, _Reference);
  if (startState < 0) {
    const Snapper::Outcome start = snapper.Snap(*bar, AtStart);
    if (start == Snapper::kRefused) return false;
    startState = start == Snapper::kSnapped ? kOnLine : kOffLine;
  }
  if (snapper.Snap(*bar, AtEnd) != Snapper::kSnapped) return false;
  if (startState == kOnLine) MarkAsSnapped(*bar, snappedType);
  return true;
}

// --- Collecting ---

// With the domain on its left, a contour is entered where it heads for greater u, or for smaller v.
void MekTessPointIsoSolver::CollectHits(const MekTessContour& contour, MekIsoParameter direction, double value) {
  MekTessContourPtIterator polyline;
  polyline.Initialize(&contour);
  const bool isAtConstantU = direction == MekIsoParamU;
  const int count = isAtConstantU ? _Computer->IntersectPolylineIsoparU(&polyline, value)
                                  : _Computer->IntersectPolylineIsoparV(&polyline, value);
  _Hits.clear();
  MekTessBarre* bar = contour.GetBarre();
  for (int index = 0, arc = kFirstArc; index < count; ++index, _Computer->GoToNextResult()) {
    const MekTessIntersResult& result = *_Computer->GetCurrentResult();
    for (; arc < result.GetArcNumberOnFirst(); ++arc) bar = bar->GetBarreSuiv();
    Hit hit{bar, {value, value}, result.GetParamOnFirst(), isAtConstantU ? result.GetSense() : -result.GetSense()};
    hit._Uv[RunningAxis(direction)] = result.GetParamOnSecond();
    _Hits.push_back(hit);
  }
}

bool MekTessPointIsoSolver::CreateListPointIso(MekTessContour* contour, const MekTessToleranceSet& tolerances,
                                               MekIsoParameter direction, double value, int& error, bool reframe) {
  if (!contour) return ReportNull(false);
  if (reframe) error = 0;
  if (StaysClearOfLine(*contour, FixedAxis(direction), value, tolerances.GetMinDeltaUV())) return false;
  if (reframe) Recadrage(contour, tolerances, direction, value, error);
  if (!IsOneOf(direction, MekIsoParamU, MekIsoParamV)) return false;
  CollectHits(*contour, direction, value);

  // The contour is a cycle: start where no point on the line has been half met.
  const std::size_t count = _Hits.size();
  std::size_t start = 0;
  while (start < count && _Hits[start]._Along == 0) ++start;
  const auto hitAt = [&](std::size_t index) -> const Hit& { return _Hits[(start + index) % count]; };

  for (std::size_t index = 0; index < count; ++index) {
    if (hitAt(index)._Sense != 0 && hitAt(index)._Along != 1) {
      TestIntersPoint(contour, direction, hitAt(index), tolerances);
      continue;
    }
    while (hitAt(index)._Sense == 0 && index + 1 < count && hitAt(index + 1)._Sense == 0) ++index;
    const Hit& arriving = hitAt(index);
    const Hit& leaving = hitAt(index + 1);
    if (arriving._Sense == 0 || leaving._Sense == 0) ++_Overlaps;
    if (leaving._Sense != 0) ++index;

    const MekMathPoint2D corner(arriving._Sense == 0 ? leaving._Uv : arriving._Uv);
    const double turn =
        Cross(corner - arriving._Bar->GetPoint1()->PositionUv(), leaving._Bar->GetPoint2()->PositionUv() - corner);
    TestIntersPoint(turn, contour, direction, arriving, leaving);
  }
  for (const Hit& hit : _Hits)
    if (hit._Sense == 0 && IsTip(*hit._Bar)) AddTipOnLine(contour, direction, hit._Bar);
  return std::any_of(_Hits.begin(), _Hits.end(), [](const Hit& hit) { return hit._Bar->GetType() == BarreClosing; });
}

void MekTessPointIsoSolver::AddCrossing(MekTessContour* contour, MekIsoParameter direction, TypePointIso type,
                                        const Hit& hit, MekTessPoint* point, MekTessBarre* firstBar,
                                        MekTessBarre* secondBar) {
  MekTessBarre* const bars[2] = {firstBar, secondBar};
  AddPointIso(contour, point, direction, type, hit._Uv, hit._Sense, bars);
}

// An inner edge lies along the line and ends on it: the line is inside the domain only beyond that end.
void MekTessPointIsoSolver::AddTipOnLine(MekTessContour* contour, MekIsoParameter direction, MekTessBarre* arriving) {
  MekTessPoint* const tip = arriving->GetPoint2();
  const int along = RunningAxis(direction);
  const bool ascends = tip->GetUv()[along] > arriving->GetPoint1()->GetUv()[along];
  MekTessBarre* bars[2] = {arriving, arriving->GetBarreSuiv()};
  if (ascends == (direction == MekIsoParamU)) std::swap(bars[0], bars[1]);
  AddPointIso(contour, tip, direction, PointIsoAtPoint, tip->GetUv(), ascends ? 1 : -1, bars);
}

// A crossing inside a bar.
void MekTessPointIsoSolver::TestIntersPoint(MekTessContour* contour, MekIsoParameter direction, const Hit& hit,
                                            const MekTessToleranceSet& tolerances) {
  MekTessBarre* const bar = hit._Bar;
  const int axis = FixedAxis(direction);
  const BarEnd end = MovesCrossingsToBarEnds()
                         ? EndCloseTo(*bar, MekMathPoint2D(hit._Uv), axis, tolerances.GetMinDeltaUV())
                         : NeitherEnd;
  if (end == NeitherEnd) {
    const TypePointIso type = LiesOnInnerEdge(*bar) ? PointIsoInInnerEdge : PointIsoInBar;
    return AddCrossing(contour, direction, type, hit, nullptr, bar, nullptr);
  }
  MekTessBarre* above = bar;
  MekTessBarre* below = end == AtStart ? bar->GetBarrePrec() : bar->GetBarreSuiv();
  if (bar->PointOpposite(end)->GetUv()[axis] <= hit._Uv[axis]) std::swap(above, below);
  AddCrossing(contour, direction, PointIsoAtPoint, hit, bar->PointAt(end), above, below);
}

// A point of the contour on the line. Of its record's two bars, the first is on the side of greater values.
void MekTessPointIsoSolver::TestIntersPoint(double turn, MekTessContour* contour, MekIsoParameter direction,
                                            const Hit& arriving, const Hit& leaving) {
  const bool passes = arriving._Sense == leaving._Sense;
  if (passes ? arriving._Sense == 0 : !IsTip(*arriving._Bar) && !CountsAsReflex(turn, *leaving._Bar)) return;

  const Hit& slanted = arriving._Sense != 0 ? arriving : leaving;
  const BarEnd end = slanted._Along == 1 ? AtEnd : AtStart;
  MekTessPoint* const point = slanted._Bar->PointAt(end);
  const int axis = FixedAxis(direction);
  const double height = slanted._Bar->PointOpposite(end)->GetUv()[axis] - slanted._Uv[axis];
  if (height == 0) return;

  const auto add = [&](TypePointIso type, const Hit& hit, MekTessBarre* otherBar) {
    AddCrossing(contour, direction, type, hit, point, height > 0 ? hit._Bar : otherBar,
                height > 0 ? otherBar : hit._Bar);
  };
  if (passes) {
    add(PointIsoAtPoint, arriving, arriving._Bar->GetBarreSuiv());
  } else if (arriving._Sense == -leaving._Sense) {
    add(PointIsoContact, arriving, nullptr);
    add(PointIsoContact, leaving, nullptr);
  } else {
    add(PointIsoAtPoint, slanted, &slanted == &arriving ? leaving._Bar : arriving._Bar);
  }
}

void MekTessPointIsoSolver::CreateListPointIsoV(MekTessContour* contour, const MekTessToleranceSet& tolerances,
                                                MekIsoParameter direction, double value, int& isolatedCount) {
  MekTessPoint* const point = contour && contour->GetBarre() ? contour->GetBarre()->GetPoint1() : nullptr;
  if (!point) return MekRIXnull();
  Hit hit{nullptr, {}, 0, 0};
  point->GetUv(hit._Uv);
  double& fixed = hit._Uv[FixedAxis(direction)];
  if (!(std::abs(value - fixed) <= tolerances.GetMinDeltaUV())) return;
  fixed = value;
  point->SetUv(hit._Uv);
  ++isolatedCount;
  AddCrossing(contour, direction, PointIsoIsolated, hit, point, nullptr, nullptr);
}
