// Refinement of a curve's chain of points.
//
// A curve that is the same everywhere is simply cut into equal steps. Any other starts from its ends, a few evenly
// spaced points and the places where its geometry changes (the initial points). These are only suggestions: each goes
// again if the segment that would replace it passes. Then every rejected segment is split, and its halves likewise,
// to a bounded depth. A split is placed a whole number of admissible moves from one end, so that the pieces come out
// near their greatest allowed length rather than anywhere above half of it.
//
// A segment is judged by its two ends alone. Where the curvature is slight at both and peaks between them, only the
// tangents can tell, and their bound is loose: such a segment may stray two to three times the sag.

#include "tessellation/sampling/curve/MekTessCurve.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathLine.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessCheckResult.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/curve/MekTessCurveCriterion.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"

namespace {

bool ReplacesCriteria() { return InUnversionedRun(); }
bool DropsPointsThatCoincideInSpace() { return InUnversionedRun(); }
bool MeasuresPointBeforeRemovingIt() { return MekTessInfo::LocalTessellation() && !MekTessInfo::GeomVisu(); }

// Answers false as soon as one of the three has no position in space, which leaves the decision to
// the criterion.
bool LiesOffChord(const MekTessPointOnCurve& before, const MekTessPointOnCurve& middle,
                  const MekTessPointOnCurve& after) {
  if (!before.GetSpacePoint() || !middle.GetSpacePoint() || !after.GetSpacePoint()) return false;
  const MekMathPoint& point = *middle.GetSpacePoint();
  const MekMathLine chord(*before.GetSpacePoint(), *after.GetSpacePoint());
  return point.SquareDistanceTo(chord.Project(point)) > MekSquare(MekTessInfo::GetSag1D());
}

}  // namespace

MekTessCurve::MekTessCurve(const MekCrvParam& start, const MekCrvParam& end, MekTessCurveSampler* sampler)
    : _CurveSampler(sampler) {
  if (!sampler) return;
  _StartParameter = start.GetParam();
  _EndParameter = end.GetParam();
  _ParamReference = start.GetReference();
  _MaxNbPoints = sampler->GetSamplingData()->MaxPtsUOnSurface();
}

// --- The chain ---

void MekTessCurve::GetExtremities(MekTessPointOnCurve*& first, MekTessPointOnCurve*& last, MekTessContainer*,
                                  MekMathPoint* startPoint, MekMathPoint* endPoint) {
  // The first point must exist before the last, which is linked behind it.
  first = _FirstPoint = InsertPoint(_StartParameter, nullptr, nullptr, startPoint);
  last = _LastPoint = InsertPoint(_EndParameter, _FirstPoint, nullptr, endPoint);
}

// Only unlinks the point; nothing is freed. CheckPointsXyz still steps on from a point it has just
// removed, so the links held by that point must stay readable.
void MekTessCurve::RemovePoint(MekTessPointOnCurve& point) {
  MekTessSamplePoint::Link(point.GetPrevious(), point.GetNext());
  --_CountPoints;
}

// Starts by clearing everything between the ends, so both must exist. From 0 to 1 with 4 intervals
// the new points are 0.25, 0.5 and 0.75, each linked just before the last point; 1 interval leaves
// the ends alone.
void MekTessCurve::InsertEvenPoints(int intervals) {
  while (_FirstPoint->GetNext() != _LastPoint) RemovePoint(*_FirstPoint->GetNext());
  const double start = _FirstPoint->GetParameter();
  const double span = _LastPoint->GetParameter() - start;
  for (int index = 1; index < intervals; ++index)
    InsertPoint(start + index * span / intervals, _LastPoint->GetPrevious(), _LastPoint);
}

void MekTessCurve::DropPolyline() {
  _FirstPoint = _LastPoint = nullptr;
  _CountPoints = 0;
  _Criterion = nullptr;
}

// The parameters are copied before DropPolyline, which loses the chain. A chain that runs
// downwards yields them in descending order, and AddInitPoint then puts each one at the head, so
// the list ascends either way.
void MekTessCurve::ReInit(bool keep) {
  _InitPoints = nullptr;
  if (keep || MekTessInfo::IncrPropagate()) {
    MekTessCrvInitPoint* hint = nullptr;
    for (const MekTessPointOnCurve* point = _FirstPoint; point; point = point->GetNext())
      AddInitPoint(point->GetParameter(), hint);
  }
  DropPolyline();
  _DefaultNumberOfPoints = 0;
}

void MekTessCurve::SetCriterion(MekTessCurveCriterion* criterion) {
  if (!_Criterion || ReplacesCriteria()) _Criterion = criterion;
}

// --- Refinement ---

void MekTessCurve::Discretize() {
  if (!_FirstPoint || !_LastPoint) return MekRIXnull();
  if (DiscretizeWithFixedStep()) {
    if (DropsPointsThatCoincideInSpace()) CheckPointsXyz();
    return;
  }

  RemoveUselessPoints();
  InsertInitPoints();
  const int budget = _CurveSampler->GetSamplingData()->MaxRecursionsOnCurve();
  // The end is fetched before Refine inserts anything, and the walk resumes there. Points added in
  // between are therefore not visited again, and each segment of the initial chain gets the full
  // budget.
  for (MekTessPointOnCurve* start = _FirstPoint; MekTessPointOnCurve* end = start->GetNext(); start = end)
    Refine(*start, *end, budget);
  if (RemovesUselessPointsAfterRefining()) RemoveUselessPoints();

  CheckPointsUv();
  if (DropsPointsThatCoincideInSpace()) CheckPointsXyz();
  CheckInfiniteAxisLine();
}

bool MekTessCurve::DiscretizeWithFixedStep() {
  const MekTessCurveZone* zone = _Criterion ? _Criterion->GetFixedZone() : nullptr;
  if (!zone || MakesGridsRegular()) return false;
  const double length = HighParameter() - LowParameter();
  // Written as a negated conjunction so that a NaN length or move is refused too. The ratio must
  // fit in an int before it is turned into a count.
  if (!(zone->move > 0 && length > zone->move && FitsInInt(length / zone->move))) return false;
  // One interval more than the rounded-down ratio keeps each step within the move: a length of 10
  // and a move of 3 give 3.33, hence 3 + 1 = 4 intervals of 2.5.
  InsertEvenPoints(RoundCountDown(length / zone->move, MekTessInfo::GetMekTolerance().GetDirectionEpsilon()) + 1);
  return true;
}

bool MekTessCurve::Accepts(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end) const {
  MekTessCheckResult result;
  CheckPoints(start, end, result);
  return result.IsSuccessful();
}

// A budget of 0 still allows one split, so a budget of 2 allows three levels and at most 8 pieces.
// The first half is finished before the second: if the maximum number of points is reached, it is
// the rest of the chain that stays coarse.
void MekTessCurve::Refine(MekTessPointOnCurve& start, MekTessPointOnCurve& end, int budget) {
  if (budget < 0 || _CountPoints >= _MaxNbPoints || Accepts(start, end)) return;
  MekTessPointOnCurve* const middle = InsertPoint(EstimatePosition(start, end), &start, &end);
  if (!middle) return;
  Refine(start, *middle, budget - 1);
  Refine(*middle, end, budget - 1);
}

double MekTessCurve::EstimatePosition(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end) const {
  // Without a zone at both ends there are no admissible moves to count, so the segment is halved.
  if (!start.GetZone() || !end.GetZone()) return (start.GetParameter() + end.GetParameter()) / 2;
  return _CurveSampler->GetSamplingData()->EvaluatePosition(start.GetParameter(), end.GetParameter(),
                                                            start.GetZone()->move, end.GetZone()->move);
}

// Without a criterion every point counts as useless. Otherwise the two halves must pass as well as
// the joined segment: since only ends are judged, a rejected half can reveal a bend that the outer
// ends miss.
bool MekTessCurve::IsMiddleUseless(const MekTessPointOnCurve& before, const MekTessPointOnCurve& middle,
                                   const MekTessPointOnCurve& after) const {
  if (!_Criterion) return true;
  if (MeasuresPointBeforeRemovingIt() && LiesOffChord(before, middle, after)) return false;
  return Accepts(before, after) && Accepts(before, middle) && Accepts(middle, after);
}

// The ends are never candidates: the walk starts behind the first point and stops at the one
// without a successor. After a removal, the next point is judged against the last survivor, so the
// segment being tested grows with each point dropped.
void MekTessCurve::RemoveUselessPoints() {
  if (_CountPoints < 3) return;
  const bool keepsGridPoints = KeepsGridPoints();
  for (MekTessPointOnCurve* middle = _FirstPoint->GetNext(); MekTessPointOnCurve* after = middle->GetNext();
       middle = after) {
    if (keepsGridPoints && IsOnGrid(*middle)) continue;
    if (IsMiddleUseless(*middle->GetPrevious(), *middle, *after)) RemovePoint(*middle);
  }
}

// Every point needs a position in space here. Each is compared with the last survivor before it,
// so a cluster shrinks to its first point.
void MekTessCurve::CheckPointsXyz() {
  if (_CountPoints < 3) return;
  const auto coincide = [limit = MekSquare(MekTessInfo::GetTolXyz())](const MekTessPointOnCurve* point) {
    return point->GetSpacePoint()->SquareDistanceTo(*point->GetPrevious()->GetSpacePoint()) <= limit;
  };
  for (MekTessPointOnCurve* point = _FirstPoint->GetNext(); point != _LastPoint; point = point->GetNext())
    if (coincide(point)) RemovePoint(*point);
  // The last point has to stay, so its predecessor goes instead. The count is read again because
  // the loop may have left only the two ends, and then that predecessor is the first point.
  if (_CountPoints >= 3 && coincide(_LastPoint)) RemovePoint(*_LastPoint->GetPrevious());
}

// --- Initial points ---

void MekTessCurve::AddInitPoint(double parameter, MekTessCrvInitPoint*& hint) {
  MekTessMemoryManager* const arena = _CurveSampler ? _CurveSampler->GetMemoryManagerToBeReset() : nullptr;
  if (!arena) return MekRIXnull();
  // Covers an empty list and a parameter below the head; the new element becomes the head and the
  // hint stays as it was.
  if (!_InitPoints || _InitPoints->GetParameter() > parameter) {
    _InitPoints = arena->Create<MekTessCrvInitPoint>(parameter, nullptr, _InitPoints);
    return;
  }
  // A hint beyond the parameter is useless in a list linked one way, so the search restarts at the
  // head. With 1, 3, 5 and the hint at 3, adding 4 starts at 3 and links it before 5. Equal
  // parameters are not merged here; MergeInitPointsIntoChain drops them by its gap.
  MekTessCrvInitPoint* previous = hint && hint->GetParameter() <= parameter ? hint : _InitPoints;
  while (previous->GetNext() && parameter > previous->GetNext()->GetParameter()) previous = previous->GetNext();
  hint = arena->Create<MekTessCrvInitPoint>(parameter, previous, previous->GetNext());
}

void MekTessCurve::InsertInitPoints() {
  if (!_InitPoints) return;
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const double margin = 10 * tolerance.GetLengthEpsilon();
  if (MakesGridsRegular()) RegularizeSpecificPoints(margin);

  // Initial points closer to an end than the margin are ignored, and a curve shorter than two
  // margins gets none.
  const double low = LowParameter() + margin, high = HighParameter() - margin;
  if (low >= high) return;
  // The gap shrinks with the curve: at a scale of 1000, a span of 50 gives a twentieth of the
  // margin.
  MergeInitPointsIntoChain(low, high, margin * (high - low) / tolerance.GetScale());
  // Marking has to come before the removal, which passes over points on the grid.
  if (KeepsGridPoints()) MarkPointsAsOnGrid();
  RemoveUselessPoints();
}

// Both lists are walked by ascending parameter, which on a curve that runs downwards is from its last point.
void MekTessCurve::MergeInitPointsIntoChain(double low, double high, double gap) {
  const bool upwards = RunsUpwards();
  const auto above = [upwards](const MekTessPointOnCurve* point) {
    return upwards ? point->GetNext() : point->GetPrevious();
  };
  MekTessPointOnCurve* lower = upwards ? _FirstPoint : _LastPoint;
  // As both lists ascend, lower never has to move back, and the merge is linear. A wanted
  // parameter lies below high, hence below the topmost point, so there is a point above lower at
  // every step.
  for (const MekTessCrvInitPoint* wanted = _InitPoints; wanted && _CountPoints < _MaxNbPoints;
       wanted = wanted->GetNext()) {
    const double parameter = wanted->GetParameter();
    if (!(low < parameter && parameter < high)) continue;
    while (parameter > above(lower)->GetParameter()) lower = above(lower);
    MekTessPointOnCurve* const upper = above(lower);
    // A repeated parameter finds its twin as upper, at distance 0, and is left out. The neighbours
    // are swapped on a downward curve because InsertPoint expects them in chain order.
    if (parameter - lower->GetParameter() > gap && upper->GetParameter() - parameter > gap)
      InsertPoint(parameter, upwards ? lower : upper, upwards ? upper : lower);
  }
}

// Counts only the gaps wider than the separation, so a cluster of nearly equal parameters weighs
// as one point. With no such gap the list stays as it is.
void MekTessCurve::RegularizeSpecificPoints(double separation) {
  unsigned gaps = 0;
  for (const MekTessCrvInitPoint* point = _InitPoints; point && point->GetNext(); point = point->GetNext())
    gaps += point->GetNext()->GetParameter() - point->GetParameter() > separation;
  if (gaps == 0) return;

  // The greatest power of two not above gaps + 1: 3 gaps give bit_ceil(5) / 2 = 4 intervals, and 6
  // give bit_ceil(8) / 2 = 4 as well. Powers of two let the subdivisions of different curves nest.
  const unsigned intervals = std::bit_ceil(gaps + 2) / 2;
  _InitPoints = nullptr;
  MekTessCrvInitPoint* hint = nullptr;
  for (unsigned index = 1; index < intervals; ++index)
    AddInitPoint(LowParameter() + index * (HighParameter() - LowParameter()) / intervals, hint);
}

void MekTessCurve::RaiseDefaultPointsForKnots(const MekSurface& surface, const MekSurParam& start,
                                              const MekSurParam& end) {
  double lowU, lowV, highU, highV;
  surface.GetLimits().GetExtremities(lowU, lowV, highU, highV);
  // A direction without knots counts for one less than a direction whose knots are not crossed.
  const auto arcsCrossed = [](const MekKnotVector* knots, double travel, double extent) {
    // The test also refuses a NaN extent, and it keeps the division below from blowing up on a
    // degenerate direction.
    if (!knots || !(extent > MekTessInfo::GetMekTolerance().GetResolution())) return -1.0;
    return std::trunc(std::abs(travel / extent) * knots->GetNumberOfArcs());
  };
  // With no knots either way this is 3 - 1 - 1 = 1, which raises nothing. With 4 arcs along U,
  // half of them crossed, and no knots along V, it is 3 + 2 - 1 = 4.
  const double wanted = kEndsAndMiddle +
                        arcsCrossed(surface.GetKnotVectorU(), end.GetParamU() - start.GetParamU(), highU - lowU) +
                        arcsCrossed(surface.GetKnotVectorV(), end.GetParamV() - start.GetParamV(), highV - lowV);
  if (wanted > _DefaultNumberOfPoints) _DefaultNumberOfPoints = std::min(ToCount(wanted), _MaxNbPoints);
}

// Only the exact count of 3 is lowered; a number raised for knots stays.
void MekTessCurve::PreferInitPointsToMiddlePoint() {
  if (_DefaultNumberOfPoints == kEndsAndMiddle && _InitPoints) _DefaultNumberOfPoints = kEndsOnly;
}

// _Last starts at the low bound, so the first parameter taken also keeps its distance from there.
// The gap uses both bounds, which are declared, and so initialised, before it.
MekTessCurve::InitPointWalk::InitPointWalk(MekTessCurve& curve, double margin, double relativeGap)
    : _Curve(curve),
      _Low(curve.LowParameter() + margin),
      _High(curve.HighParameter() - margin),
      _Gap(relativeGap * std::abs(_High - _Low)),
      _Last(_Low) {}

// True does not mean taken: a parameter too near the previous one is skipped, but the walk goes
// on. With bounds 0 and 10 and a gap of 1, 0.5 is skipped, 2 taken, 2.5 skipped, and 9.2 ends the
// walk.
bool MekTessCurve::InitPointWalk::Offer(double parameter) {
  if (!HasRoom() || _High - parameter <= _Gap) return false;
  if (parameter - _Last > _Gap) {
    _Curve.AddInitPoint(parameter, _Hint);
    _Last = parameter;
  }
  return true;
}

void MekTessCurve::InitPointWalk::OfferKnots(std::span<const double> knots, int innerPointsPerArc) {
  for (std::size_t knot = 0; knot < knots.size() && Offer(knots[knot]); ++knot) {
    // The last knot opens no arc, so there is no next knot to measure a step to.
    if (knot + 1 == knots.size()) return;
    // Two inner points between knots 0 and 3 give a step of 1, hence 1 and 2. Repeated knots give
    // a step of 0, and the gap filters out the copies.
    const double step = (knots[knot + 1] - knots[knot]) / (innerPointsPerArc + 1);
    double parameter = knots[knot];
    // The answer can be ignored: once an inner parameter reaches the end, the next knot, which is
    // higher still, stops the outer loop.
    for (int inner = 0; inner < innerPointsPerArc; ++inner) Offer(parameter += step);
  }
}
