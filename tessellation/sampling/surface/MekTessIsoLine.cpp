// An iso line starts from its end points, some even points and the surface's specific parameters (its knots). Those
// that the criterion can do without are dropped, and then every segment that it rejects is split, recursively. While it
// gains points, the line keeps the smallest step that they allow across it: that width spaces the lines of the grid.

#include "tessellation/sampling/surface/MekTessIsoLine.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/criteria/MekTessSurfaceCriterion.h"

using namespace MekTessTypes;

namespace {

TypePointOnSurface GridOrFree(bool onGrid) { return onGrid ? PointOnSurfaceGrid : PointOnSurfaceFree; }

// One point without a normal then lifts the limit on the width of its whole line.
bool SingularPointUnlimitsLine() { return !InUnversionedRun(); }

// Expects an index within the values. The first and last value have one neighbour, and a lone
// value answers twice NoLimit(). For 0, 1, 1.5 and index 1 the answer is 0.5.
double DistanceToNearestNeighbour(std::span<const double> values, std::size_t index) {
  double distance = NoLimit() * 2;
  if (index > 0) distance = std::abs(values[index] - values[index - 1]);
  if (index + 1 < values.size()) distance = std::min(distance, std::abs(values[index + 1] - values[index]));
  return distance;
}

}  // namespace

MekTessIsoLine::MekTessIsoLine(MekIsoParameter direction, double parameter, MekTessIsoLine* previous,
                               MekTessIsoLine* next, double low, double high, MekTessSurface& surface,
                               const MekTessSurfaceCriterion* criterion)
    : _Parameter(parameter),
      _Low(low),
      _High(high),
      _Width(NoLimit()),
      _Surface(&surface),
      _Criterion(criterion),
      _Direction(direction) {
  // The line joins the chain here, before it has any points, so a walk over the grid can meet it
  // empty. The first end line is made with no neighbour on either side.
  Link(previous, this);
  Link(this, next);
}

// Puts the fixed parameter and the running one in their U and V places. With parameter 2 and along
// 5, a line of constant U gives (2, 5), and one of constant V gives (5, 2).
MekSurParam MekTessIsoLine::ParamAt(double along) const {
  return _Direction == MekIsoParamU ? MekSurParam(_Parameter, along, _Surface->GetReference())
                                    : MekSurParam(along, _Parameter, _Surface->GetReference());
}

// The end points, copies of a model and given points are laid without this test; the even,
// specific and refining points obey it.
bool MekTessIsoLine::IsFull() const { return _CountPoints >= _Surface->GetNbMaxPtsByIso(); }

// Without a criterion each segment passes, so refinement adds no points.
bool MekTessIsoLine::Accepts(const MekTessPointOnSurface& start, const MekTessPointOnSurface& end) const {
  return !_Criterion || _Criterion->Accepts(start, end);
}

// --- Laying points ---

void MekTessIsoLine::Discretize(bool gridEnds, int gridPeriod, int count, std::span<const double> specific) {
  if (!_Surface->IsSetUp()) return MekRIXnull();
  // Two points are the least a line can have, and the period is used as a divisor in
  // LayEvenPoints, where 0 would fail.
  count = std::max(count, 2);
  gridPeriod = std::max(gridPeriod, 1);
  // With one fixed zone the specific parameters are ignored and nothing is refined or removed.
  if (count > 2 && _Criterion && _Criterion->GetFixedZone()) return InitializeCanoniq(gridEnds, gridPeriod, count);

  Initialize(gridEnds, gridPeriod, count, specific);
  // Removal comes before refinement, so that the splitting starts from the fewest points that the
  // criterion accepts.
  if (!specific.empty()) RemoveUselessPoints();

  const int budget = _Surface->GetSamplingData()->MaxRecursionsOnSurface();
  // The end is fetched before the split, so the walk passes over the new points: the recursion has
  // already dealt with them.
  for (MekTessPointOnSurface* start = _FirstPoint; MekTessPointOnSurface* end = start->GetNext(); start = end)
    CheckPointsAndInsert(*start, *end, budget);

  if (RemovesUselessPointsAfterRefining() && _Surface->GetSurface()->IsATypeOf(MekRevolutionSurfaceType))
    RemoveUselessPoints();
}

void MekTessIsoLine::Initialize(bool gridEnds, int gridPeriod, int count, std::span<const double> specific) {
  // The order matters: the even points are laid between the end points, and the specific ones are
  // sorted in among both.
  LayEndPoints(_Low, _High, gridEnds);
  LayEvenPoints(count - 2, gridPeriod);
  LaySpecificPoints(specific);
}

// With one zone everywhere, the even points are all that the line needs.
void MekTessIsoLine::InitializeCanoniq(bool gridEnds, int gridPeriod, int count) {
  // The count includes the ends: for a new line of 5 points two ends are made, which leaves 3
  // inside.
  const int innerCount = count - LayEndPoints(_Low, _High, gridEnds);
  LayEvenPoints(innerCount, FitsGridsToFaces() ? 1 : gridPeriod);
}

// Makes the end points that the line lacks, and answers how many.
int MekTessIsoLine::LayEndPoints(double low, double high, bool gridEnds) {
  // InsertPoint raises the count, so the difference is the number of ends made here, from 0 to 2.
  const int countBefore = _CountPoints;
  if (!_FirstPoint) {
    _FirstPoint = InsertPoint(low, nullptr, _LastPoint);
    _FirstPoint->SetType(GridOrFree(gridEnds));
  }
  if (!_LastPoint) {
    _LastPoint = InsertPoint(high, _FirstPoint, nullptr);
    _LastPoint->SetType(GridOrFree(gridEnds));
  }
  return _CountPoints - countBefore;
}

void MekTessIsoLine::LayEvenPoints(int innerCount, int gridPeriod) {
  // From 0 to 8 with 3 inner points the step is 2, giving 2, 4 and 6; with a period of 2 just the
  // one at 4 is a grid point. Places are computed from _Low and not summed up, so rounding does
  // not build up. If the line fills up, its upper part stays without even points.
  const double step = (_High - _Low) / (innerCount + 1);
  MekTessPointOnSurface* point = _FirstPoint;
  for (int index = 1; index <= innerCount && !IsFull(); ++index) {
    point = InsertPoint(_Low + index * step, point, _LastPoint);
    point->SetType(GridOrFree(index % gridPeriod == 0));
  }
}

void MekTessIsoLine::LaySpecificPoints(std::span<const double> specific) {
  // Both the values and the points must ascend, as they are walked side by side. A value too near
  // a point is dropped, which also removes duplicates. With points 0, 4, 8, a margin of 0.1 and
  // values 0.05, 4.05, 6, the first two are dropped and 6 goes between 4 and 8.
  const double margin = _Surface->GetMinimumDistanceUV();
  MekTessPointOnSurface* point = _FirstPoint;
  for (std::size_t index = 0; index < specific.size() && point->GetNext();) {
    const double value = specific[index];
    if (value <= Along(*point) + margin) {
      ++index;
    } else if (value + margin >= Along(*point->GetNext())) {
      // The index stays put here: the same value is compared again with the next segment.
      point = point->GetNext();
    } else {
      point = InsertPoint(value, point, point->GetNext());
      point->SetType(PointOnSurfaceSpecific);
      if (IsFull()) return;
      // A straight spot of a revolved profile says nothing about the arcs on either side of it.
      if (_Direction == MekIsoParamV && point->GetWidthU() > NoLimit() / 2 && _Surface->IsRevolved())
        point->ChangeWidthU(std::min(point->GetWidthU(), DistanceToNearestNeighbour(specific, index)));
      ++index;
    }
  }
}

// Splits a rejected segment in depth, the lower half first. A budget of 0 still allows one split,
// so a budget of 1 adds at most 3 points. The shortest distance stops the recursion where the
// criterion would reject without end.
void MekTessIsoLine::CheckPointsAndInsert(MekTessPointOnSurface& start, MekTessPointOnSurface& end, int budget) {
  if (budget < 0 || IsFull()) return;
  if (std::abs(Along(start) - Along(end)) <= _Surface->GetMinimumDistanceUV() || Accepts(start, end)) return;
  MekTessPointOnSurface& middle = *InsertPoint(EvaluatePosition(start, end), &start, &end);
  CheckPointsAndInsert(start, middle, budget - 1);
  CheckPointsAndInsert(middle, end, budget - 1);
}

double MekTessIsoLine::EvaluatePosition(const MekTessPointOnSurface& start, const MekTessPointOnSurface& end) const {
  return _Surface->GetSamplingData()->EvaluatePosition(Along(start), Along(end), start.GetWidth(AlongAxis()),
                                                       end.GetWidth(AlongAxis()));
}

// Takes over points found elsewhere without asking the criterion, although their widths still
// narrow the line. The values must ascend; fewer than two leave the line as it is.
void MekTessIsoLine::SetDiscretizedPoints(const MekMathSetOfPointsND& values, bool gridEnds) {
  if (!_Surface->IsSetUp()) return MekRIXnull();
  const int count = values.GetNumberOfPoints();
  if (count < 2) return;
  // The ends come from the given values, not from _Low and _High.
  LayEndPoints(*values.GetPoint(0), *values.GetPoint(count - 1), gridEnds);
  MekTessPointOnSurface* point = _FirstPoint;
  for (int index = 1; index < count - 1; ++index) {
    point = InsertPoint(*values.GetPoint(index), point, _LastPoint);
    point->SetType(GridOrFree(gridEnds));
  }
}

// Copies the places along the model onto this line's own parameter. It expects a line without
// points, since the copies are appended behind _LastPoint.
void MekTessIsoLine::Duplicate(const MekTessIsoLine& model) {
  if (!_Surface->IsSetUp() || !model._FirstPoint) return MekRIXnull();
  for (const MekTessPointOnSurface* original = model._FirstPoint; original; original = original->GetNext()) {
    // The first point goes to this line's own lower end, the others keep the model's places.
    const double along = _FirstPoint ? Along(*original) : _Low;
    _LastPoint = _Surface->CreatePoint(ParamAt(along), _LastPoint, nullptr, false, nullptr, original->GetZone());
    _LastPoint->SetType(original->GetType());
    if (!_FirstPoint) _FirstPoint = _LastPoint;
    ++_CountPoints;
  }
  // InsertPoint is bypassed, so the width is not gathered on the way and has to be copied.
  _Width = model._Width;
}

// The common way to add a point that is new to the line: it keeps the count and the width in step.
// It answers null, and changes neither, when the surface makes no point.
MekTessPointOnSurface* MekTessIsoLine::InsertPoint(double along, MekTessPointOnSurface* previous,
                                                   MekTessPointOnSurface* next) {
  MekTessPointOnSurface* const point = _Surface->CreatePoint(ParamAt(along), previous, next);
  if (!point) return nullptr;
  AdjustWitdh(*point);
  ++_CountPoints;
  return point;
}

void MekTessIsoLine::AdjustWitdh(const MekTessPointOnSurface& point) {
  const double noLimit = NoLimit();
  // A width above NoLimit() is the mark of a line whose limit has been lifted, and later points
  // cannot bring it back. Widths of 0.4 and 0.2 give 0.2; if an unlimited point then lifts the
  // limit, a later 0.1 changes nothing.
  if (_Width > noLimit) return;
  const double width = point.GetWidth(AcrossAxis());
  if (width <= noLimit)
    _Width = std::min(_Width, width);
  else if (SingularPointUnlimitsLine())
    _Width = 10 * noLimit;
}

// --- Removing points ---

void MekTessIsoLine::RemovePoint(MekTessPointOnSurface& point) {
  // Meant for inner points: _FirstPoint and _LastPoint are not updated here.
  MekTessSamplePoint::Link(point.GetPrevious(), point.GetNext());
  --_CountPoints;
}

void MekTessIsoLine::RemoveUselessPoints(bool keepGridPoints) {
  if (!_FirstPoint) return MekRIXnull();
  const bool keepSpecificPoints = KeepsGridPoints();
  // Specific points depend on the mode alone, grid points on the argument; free points are open to
  // removal.
  const auto isKept = [&](const MekTessPointOnSurface& point) {
    return point.GetType() == PointOnSurfaceSpecific ? keepSpecificPoints
                                                     : keepGridPoints && point.GetType() == PointOnSurfaceGrid;
  };
  MekTessPointOnSurface* first = _FirstPoint;
  // Looks at three points in a row, so the two ends survive. For A, B, C, D: if B goes, A, C, D
  // come next; if B stays, B, C, D; if C must stay as well, the walk goes on from C.
  while (first->GetNext() && first->GetNext()->GetNext()) {
    MekTessPointOnSurface& middle = *first->GetNext();
    MekTessPointOnSurface& last = *middle.GetNext();
    switch (isKept(middle) ? MiddleVerdict::kNeeded : IsMiddleUseless(*first, middle, last, false)) {
      case MiddleVerdict::kUseless: RemovePoint(middle); break;
      case MiddleVerdict::kNeeded: first = &middle; break;
      case MiddleVerdict::kNeededWithNext: first = &last; break;
    }
  }
}

// A middle point may go when the criterion accepts the whole span and both halves. The halves are
// tested too, because acceptance of the long segment does not prove that of the short ones. The
// first point may be changed, but just when the verdict is kUseless.
MiddleVerdict MekTessIsoLine::IsMiddleUseless(MekTessPointOnSurface& first, const MekTessPointOnSurface& middle,
                                              const MekTessPointOnSurface& last, bool skipLeft) const {
  if (!_Criterion) return MiddleVerdict::kUseless;
  // The point that gives the line its width must stay, or the spacing of the lines would rest on a
  // point that is gone.
  if (DecidesWidth(middle)) return MiddleVerdict::kNeeded;
  if (!Accepts(first, last) || (!skipLeft && !Accepts(first, middle))) return MiddleVerdict::kNeeded;
  // The right half is rejected, so the last point is kept along with the middle one.
  if (!Accepts(middle, last)) return MiddleVerdict::kNeededWithNext;
  if (SpansWholeRuling(middle)) return MiddleVerdict::kNeeded;

  // The point that stays takes over the warning of the one that goes.
  const int axis = AlongAxis();
  // With widths of 50, 2 and 3, the first exceeds ten times both others and is lowered to 2.
  if (first.GetWidth(axis) > 10 * middle.GetWidth(axis) && first.GetWidth(axis) > 10 * last.GetWidth(axis))
    first.ChangeWidth(axis, middle.GetWidth(axis));
  return MiddleVerdict::kUseless;
}

bool MekTessIsoLine::DecidesWidth(const MekTessPointOnSurface& point) const {
  const double width = point.GetWidth(AcrossAxis());
  if (!PassesEveryGeneration()) return width <= _Width;
  return MekTessInfo::TessCompareDist_d(width, _Width, _Surface->GetMinimumDistanceUV()) < 0;
}

// On a line of constant V the U width runs along the line, so this asks whether one step would
// cover its whole length. The underlying surface is looked at just for the ruled type.
bool MekTessIsoLine::SpansWholeRuling(const MekTessPointOnSurface& point) const {
  if (_Direction != MekIsoParamV || point.GetWidthU() <= _High - _Low) return false;
  const MekSurface& surface = *_Surface->GetSurface();
  return surface.IsATypeOf(MekRuledSurfaceType) && surface.GetUnderlyingSurface()->IsATypeOf(MekRuledBaseSurfaceType);
}

// --- Making lines alike ---

void MekTessIsoLine::Merge(MekTessIsoLine& other) {
  // Brings the other line's points into this one; the other gains none, so making both alike takes
  // a merge each way. Both lines must ascend.
  if (!_FirstPoint) return MekRIXnull();
  const double epsilon = MekTessInfo::GetMekTolerance().GetLengthEpsilon();
  MekTessPointOnSurface* foreign = other._FirstPoint;
  // The foreign pointer is not reset between segments, so each list is walked once. With own
  // points 0, 4, 8 and foreign ones 0, 2, 4, 6, 8, the points 2 and 6 are inserted and the rest
  // are snapped.
  for (MekTessPointOnSurface* start = _FirstPoint; MekTessPointOnSurface* end = start->GetNext(); start = end) {
    for (MekTessPointOnSurface* previous = start; foreign; foreign = foreign->GetNext()) {
      const int fromStart = CompareWithMargin(Along(*start), Along(*foreign), epsilon);
      const int toEnd = CompareWithMargin(Along(*foreign), Along(*end), epsilon);
      if (fromStart == 0)
        SnapTo(*start, *foreign);
      else if (toEnd == 0)
        SnapTo(*end, *foreign);
      else if (toEnd > 0)
        break;
      else if (fromStart < 0)
        previous = InsertCopyOf(*foreign, previous, end);
    }
  }
}

// Points that differ by less than the margin get exactly the same parameter, and both take the
// narrower of the two widths.
void MekTessIsoLine::SnapTo(MekTessPointOnSurface& own, MekTessPointOnSurface& foreign) const {
  const int axis = AlongAxis();
  const double width = std::min(own.GetWidth(axis), foreign.GetWidth(axis));
  foreign.SetParam(axis, own.GetParam(axis));
  foreign.ChangeWidth(axis, width);
  own.ChangeWidth(axis, width);
}

MekTessPointOnSurface* MekTessIsoLine::InsertCopyOf(const MekTessPointOnSurface& foreign,
                                                    MekTessPointOnSurface* previous, MekTessPointOnSurface* next) {
  // Across the line the copy gets this line's own width, so it cannot narrow the line; along it,
  // the copy keeps the foreign point's width.
  const MekTessSurfaceZone widths = _Direction == MekIsoParamU ? MekTessSurfaceZone{_Width, foreign.GetWidthV()}
                                                               : MekTessSurfaceZone{foreign.GetWidthU(), _Width};
  const auto* const zone = _Surface->GetMemoryManager()->Create<MekTessSurfaceZone>(widths);
  MekTessPointOnSurface* const point =
      _Surface->CreatePoint(ParamAt(Along(foreign)), previous, next, false, nullptr, zone);
  point->SetType(foreign.GetType());
  ++_CountPoints;
  return point;
}

// Evens out widths that differ too much along the line, so that one very narrow point does not
// force a dense grid.
void MekTessIsoLine::CheckWidthRegul2() {
  if (!_FirstPoint) return MekRIXnull();
  const int axis = AcrossAxis();
  double narrowest = _Width, widest = _Width;
  for (const MekTessPointOnSurface* point = _FirstPoint; point; point = point->GetNext()) {
    // This pass changes nothing yet, so a point without a zone leaves the line untouched; it also
    // makes the zone access in the second pass valid.
    if (!point->GetZone()) return;
    narrowest = std::min(narrowest, point->GetWidth(axis));
    widest = std::max(widest, point->GetWidth(axis));
  }
  const double ratio = LargestAspectRatio();
  // The negated form also returns when both widths are 0, as 0 / 0 compares false.
  if (!(narrowest / widest < 1 / (10 * ratio))) return;

  // With a ratio of 10, a widest width of 100 and a narrowest of 0.5, the limit is 10. A point of
  // 0.5 whose zone allows 4 is set to 4, since the zone still caps it.
  const double limit = widest / ratio;
  // Starts again from the widest, so that the loop can find the new minimum.
  _Width = widest;
  for (MekTessPointOnSurface* point = _FirstPoint; point; point = point->GetNext()) {
    const MekTessSurfaceZone& zone = *point->GetZone();
    if (point->GetWidth(axis) < limit) point->ChangeWidth(axis, std::min(limit, axis == 0 ? zone.u : zone.v));
    _Width = std::min(_Width, point->GetWidth(axis));
  }
}
