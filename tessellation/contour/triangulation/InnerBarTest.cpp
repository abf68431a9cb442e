// Whether a diagonal may be added to a contour. It must leave each of its ends strictly inside the contour's angle
// there and keep clear of the two bars that make this angle; in a convex contour that is enough. Otherwise it must also
// cross no bar. Last, it must miss the holes, lines and points that lie in the contour.

#include <algorithm>
#include <optional>
#include <utility>

#include "tessellation/contour/MekTessContourChangeObserver.h"
#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/crossing/MekTessIntersComputer.h"

using namespace MekTessTypes;

namespace {

constexpr double kPreciseFactor = 1e-5;
// Of a neighbour's squared length: a short bar is only confused with what lies much nearer than its own length.
constexpr double kShortNeighbourShare = 0.1;
// Of the squared tolerance: bars count as one line as loosely as two long bars count as confused (ConfusionTolerance).
constexpr double kAlignmentFactor = 2.8;

bool TakesPrecisionFromModel() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_SplitNonMonotonic); }

// The part of the test that looks at the two ends of the diagonal. Its steps answer nothing to let the test go on, and
// otherwise the result to end it with.
//
//                 beforeStart     afterStart
//           ... ------------> start ----------> ...
//                               | candidate
//                               v
//           ... <------------- end <----------- ...
//                  afterEnd        beforeEnd
class EndTest {
 public:
  using Verdict = std::optional<int>;

  EndTest(MekTessBarre* candidate, MekTessBarre*& afterEnd, MekTessBarre*& beforeStart,
          const MekTessToleranceSet& tolerances, bool precise, MekTessContourChangeObserver* observers);

  Verdict TestEnd();
  Verdict TestStart();
  // A bar next to the diagonal is so short that the test was lenient with it.
  bool MetShortNeighbour() const { return _MetShortNeighbour; }

 private:
  Verdict DropBarsWithoutDirectionAtEnd();
  Verdict DropBarsWithoutDirectionAtStart();
  bool Drop(MekTessBarre* bar);
  bool LiesInCorner(MekTessBarre* arriving, MekTessBarre* leaving, BarSense towards, double corner, double toLeaving);

  MekTessBarre* _Candidate;
  MekTessBarre*& _AfterEnd;
  MekTessBarre*& _BeforeStart;
  MekTessContourChangeObserver* _Observers;
  double _Tolerance;
  double _SquareTolerance;
  bool _MetShortNeighbour = false;
  bool _HasDropped = false;  // The directions round the merged point must then be computed again.
};

EndTest::EndTest(MekTessBarre* candidate, MekTessBarre*& afterEnd, MekTessBarre*& beforeStart,
                 const MekTessToleranceSet& tolerances, bool precise, MekTessContourChangeObserver* observers)
    : _Candidate(candidate),
      _AfterEnd(afterEnd),
      _BeforeStart(beforeStart),
      _Observers(observers),
      _Tolerance(tolerances.GetMinDeltaUV()),
      _SquareTolerance(tolerances.GetSquareMinDeltaUV()) {
  if (!precise) return;
  if (TakesPrecisionFromModel()) {
    const MekTolerance& model = MekTessInfo::GetMekTolerance();
    _Tolerance = model.GetDirectionEpsilon();
    _SquareTolerance = model.GetLengthEpsilon() * model.GetLengthEpsilon();
  } else {
    _Tolerance *= kPreciseFactor;
    _SquareTolerance *= kPreciseFactor;
  }
}

EndTest::Verdict EndTest::TestEnd() {
  if (!HasDirection(_Candidate, _Tolerance)) return MekTessContour::kCandidateWithoutDirection;
  if (const Verdict verdict = DropBarsWithoutDirectionAtEnd()) return verdict;
  if (std::exchange(_HasDropped, false)) return TestEnd();
  MekTessBarre* beforeEnd = _AfterEnd->GetBarrePrec();
  if (LiesInCorner(beforeEnd, _AfterEnd, Forward, CornerAngle(beforeEnd, _AfterEnd),
                   CornerAngle(_Candidate, _AfterEnd)))
    return {};
  return MekTessContour::kInnerBarTested;
}

EndTest::Verdict EndTest::TestStart() {
  if (!HasDirection(_Candidate, _Tolerance)) return MekTessContour::kCandidateWithoutDirection;
  if (const Verdict verdict = DropBarsWithoutDirectionAtStart()) return verdict;
  if (std::exchange(_HasDropped, false)) return TestStart();
  MekTessBarre* afterStart = _BeforeStart->GetBarreSuiv();
  const auto angleFrom = [afterStart](MekTessBarre* bar, BarSense sense) {
    const double angle = bar->AngleB1B2(sense, afterStart, Forward);
    const bool isCrack = angle == MekTessBarre::kFoldedBack && TellsCracksFromNeedles() &&
                         MekTessBarre::TestConfusionMatter(bar, sense, afterStart, Forward);
    return isCrack ? MekTessBarre::kFullTurn : angle;
  };
  if (LiesInCorner(_BeforeStart, afterStart, Backward, angleFrom(_BeforeStart, Forward),
                   angleFrom(_Candidate, Backward)))
    return {};
  return MekTessContour::kInnerBarTested;
}

EndTest::Verdict EndTest::DropBarsWithoutDirectionAtEnd() {
  while (!HasDirection(_AfterEnd, _Tolerance)) {
    if (_AfterEnd == _BeforeStart) return MekTessContour::kNothingAfterEnd;
    MekTessBarre* following = _AfterEnd->GetBarreSuiv();
    if (!Drop(_AfterEnd)) return MekTessContour::kGoneAfterEnd;
    _AfterEnd = following;
    if (_AfterEnd == _BeforeStart) return MekTessContour::kNothingAfterEnd;
  }
  while (!HasDirection(_AfterEnd->GetBarrePrec(), _Tolerance)) {
    if (!Drop(_AfterEnd->GetBarrePrec())) return MekTessContour::kGoneBeforeEnd;
    if (_AfterEnd->GetBarrePrec() == _BeforeStart->GetBarreSuiv()) return MekTessContour::kNothingBeforeEnd;
  }
  return {};
}

EndTest::Verdict EndTest::DropBarsWithoutDirectionAtStart() {
  while (!HasDirection(_BeforeStart, _Tolerance)) {
    MekTessBarre* preceding = _BeforeStart->GetBarrePrec();
    if (!Drop(_BeforeStart)) return MekTessContour::kGoneBeforeStart;
    _BeforeStart = preceding;
    if (_BeforeStart == _AfterEnd) return MekTessContour::kNothingBeforeStart;
  }
  while (!HasDirection(_BeforeStart->GetBarreSuiv(), _Tolerance)) {
    if (!Drop(_BeforeStart->GetBarreSuiv())) return MekTessContour::kGoneAfterStart;
    if (_BeforeStart->GetBarreSuiv() == _AfterEnd->GetBarrePrec()) return MekTessContour::kNothingAfterStart;
  }
  return {};
}

// The collapse merges two points, one of which may be an end of the diagonal: that end follows the survivor.
bool EndTest::Drop(MekTessBarre* bar) {
  MekTessPoint *start = bar->GetPoint1(), *end = bar->GetPoint2();
  MekTessContourChangeObserver::RemovalNotification(_Observers, bar);
  const bool contourLives = CollapseBar(bar);
  MekTessPoint* survivor = start->IsRemoved() ? end : start;
  if (IsOneOf(_Candidate->GetPoint1(), start, end)) _Candidate->SetPoint1(survivor);
  if (IsOneOf(_Candidate->GetPoint2(), start, end)) _Candidate->SetPoint2(survivor);
  _Candidate->ResetAngle();
  _HasDropped = true;
  return contourLives;
}

// `towards` reads the diagonal so that it arrives at the corner.
bool EndTest::LiesInCorner(MekTessBarre* arriving, MekTessBarre* leaving, BarSense towards, double corner,
                           double toLeaving) {
  if (corner == MekTessBarre::kFoldedBack || toLeaving == MekTessBarre::kFoldedBack) return false;
  if (corner - AngleMargin() <= toLeaving) return false;

  const double limit = std::min(kShortNeighbourShare * SquareLengthUv(arriving), _SquareTolerance);
  if (limit < _SquareTolerance - MekTessInfo::GetMekTolerance().GetDirectionEpsilon()) _MetShortNeighbour = true;

  const int away = -towards;
  const double fromArriving = arriving->AngleB1B2(Forward, _Candidate, away);
  return !AreConfused(_Candidate, leaving, toLeaving, limit, towards, Forward) &&
         !AreConfused(arriving, _Candidate, fromArriving, _SquareTolerance, Forward, away);
}

bool JoinSamePoints(const MekTessBarre* first, const MekTessBarre* second) {
  return (first->GetPoint1() == second->GetPoint1() && first->GetPoint2() == second->GetPoint2()) ||
         (first->GetPoint1() == second->GetPoint2() && first->GetPoint2() == second->GetPoint1());
}

bool Crosses(const MekTessBarre* candidate, const MekTessContour* contour, MekTessContourPtIterator& iterator,
             MekTessIntersComputer& computer) {
  const MekTessPoint *start = candidate->GetPoint1(), *end = candidate->GetPoint2();
  iterator.Initialize(contour);
  return computer.IntersectPolylineSegment(&iterator, end->GetUv(), end, start->GetUv(), start);
}

bool Grazes(const MekTessBarre* candidate, const MekTessPoint* point, double squareTolerance) {
  const MekMathPoint2D start = candidate->GetPoint1()->PositionUv(), end = candidate->GetPoint2()->PositionUv();
  const MekMathPoint2D place = point->PositionUv();
  return Dot(place - start, place - end) < -squareTolerance &&
         MekSquare(Cross(end - start, place - start)) <= squareTolerance * start.SquareDistanceTo(end);
}

// Whether a diagonal crosses a bar of its own contour, or grazes a point. It is asked so often that most bars must be
// ruled out at a glance.
class CrossingTest {
 public:
  CrossingTest(const MekTessBarre* candidate, double tolerance, double clearance, MekTessIntersComputer& computer)
      : _Candidate(candidate), _Computer(computer), _Tolerance(tolerance), _SquareClearance(clearance * clearance) {
    for (const Axis axis : {AxisU, AxisV}) {
      _Low[axis] = std::min(StartLevel(candidate, axis), EndLevel(candidate, axis)) - tolerance;
      _High[axis] = std::max(StartLevel(candidate, axis), EndLevel(candidate, axis)) + tolerance;
    }
  }

  // The two bars arrive at the ends of the diagonal, or are null. Between the two chains of a monotone contour, a
  // diagonal can only meet the bars next to its ends.
  bool MeetsContour(const MekTessContour& contour, const MekTessBarre* beforeStart,
                    const MekTessBarre* beforeEnd) const {
    if (beforeStart && beforeEnd && IsOneOf(contour.GetConvexite(), CvxMonotoneU, CvxMonotoneV)) {
      const Axis axis = contour.GetConvexite() == CvxMonotoneU ? AxisU : AxisV;
      if (ChainAtEndOf(beforeStart, axis) * ChainAtEndOf(beforeEnd, axis) < 0)
        return MeetsChainAt(beforeStart, axis) || MeetsChainAt(beforeEnd, axis);
    }
    for (const MekTessBarre* bar : BarChain(contour.GetBarre()))
      if (Meets(bar)) return true;
    return false;
  }

 private:
  // 1 when the end of the bar is plainly on the rising chain, -1 on the falling one, else 0.
  int ChainAtEndOf(const MekTessBarre* bar, Axis axis) const {
    const double before = Rise(bar, axis), after = Rise(bar->GetBarreSuiv(), axis);
    return (std::min(before, after) > _Tolerance) - (std::max(before, after) < -_Tolerance);
  }

  // Follows the chain both ways from the end of `arriving`, for as long as it is level with the diagonal.
  bool MeetsChainAt(const MekTessBarre* arriving, Axis axis) const {
    const MekTessBarre* const leaving = arriving->GetBarreSuiv();
    for (const MekTessBarre* bar = leaving; bar != arriving && Spans(bar, axis); bar = bar->GetBarreSuiv())
      if (Meets(bar)) return true;
    for (const MekTessBarre* bar = arriving; bar != leaving && Spans(bar, axis); bar = bar->GetBarrePrec())
      if (Meets(bar)) return true;
    return false;
  }

  bool Spans(const MekTessBarre* bar, Axis axis) const {
    const double start = StartLevel(bar, axis), end = EndLevel(bar, axis);
    return std::max(start, end) >= _Low[axis] && std::min(start, end) <= _High[axis];
  }

  bool Meets(const MekTessBarre* bar) const {
    if (!Spans(bar, AxisU) || !Spans(bar, AxisV)) return false;
    const MekTessPoint *start = _Candidate->GetPoint1(), *end = _Candidate->GetPoint2();
    const MekTessPoint *from = bar->GetPoint1(), *to = bar->GetPoint2();
    return Grazes(_Candidate, to, _SquareClearance) ||
           _Computer.IntersectSegmentSegment(end->GetUv(), end, start->GetUv(), start, from->GetUv(), from, to->GetUv(),
                                             to);
  }

  const MekTessBarre* _Candidate;
  MekTessIntersComputer& _Computer;
  const double _Tolerance;
  const double _SquareClearance;
  double _Low[2];
  double _High[2];
};

bool PassesOver(const MekTessBarre* candidate, const MekTessPoint* point) {
  if (candidate->EndAt(point) != NeitherEnd) return false;
  double squareDistance;
  bool onLeft;
  point->DistPtLineXyz(candidate->GetPoint1(), candidate->GetPoint2(), squareDistance, onLeft);
  return squareDistance <= SquareConfusionXyz();
}

// In (u, v). Neither the test in space, on a curved face, nor the test for crossings, along a line, would see it.
bool RunsThroughPointOf(const MekTessBarre* candidate, const MekTessContour& inner, double squareTolerance) {
  for (const MekTessBarre* bar : inner.Bars())
    for (const MekTessPoint* point : {bar->GetPoint1(), bar->GetPoint2()})
      if (Grazes(candidate, point, squareTolerance)) return true;
  return false;
}

bool MeetsInnerContour(const MekTessBarre* candidate, const MekTessContour& holder, MekTessContourPtIterator& iterator,
                       MekTessIntersComputer& computer, double squareTolerance) {
  for (const MekTessContour* inner : holder.InnerContours()) {
    if (!IsInnerContour(inner->GetType()) || !inner->GetBarre()) continue;
    const bool meets = inner->GetType() == ContourInnerPoint ? PassesOver(candidate, inner->GetBarre()->GetPoint1())
                                                             : Crosses(candidate, inner, iterator, computer);
    if (meets || RunsThroughPointOf(candidate, *inner, squareTolerance)) return true;
  }
  return false;
}

bool LiesAlong(MekTessBarre& probe, MekTessBarre* bar, double squareLimit) {
  const double angle = CornerAngle(&probe, bar);
  if (!InUnversionedRun()) return angle == MekTessBarre::kFoldedBack;
  return angle == MekTessBarre::kFoldedBack ? !IsCrack(&probe, bar) : AreConfused(&probe, bar, angle, squareLimit);
}

}  // namespace

int MekTessContour::BarreInterne(MekTessBarre* candidate, MekTessBarre*& afterEnd, MekTessBarre*& beforeStart,
                                 const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                                 MekTessIntersComputer& computer, InnerBarMode mode, bool& inside, bool precise,
                                 MekTessContour* holder, MekTessContourChangeObserver* observers) {
  inside = false;
  if (!candidate || !afterEnd || !beforeStart) return ReportNull(kInnerBarTested);

  if (mode == kTestBarAlone) {
    if (JoinSamePoints(candidate, beforeStart)) return kInnerBarTested;
  } else {
    if (candidate->GetPoint2() != afterEnd->GetPoint1()) ThrowInternalError();
    if (mode == kTestAtBothEnds && candidate->GetPoint1() != beforeStart->GetPoint2()) ThrowInternalError();

    EndTest ends(candidate, afterEnd, beforeStart, tolerances, precise, observers);
    EndTest::Verdict verdict = ends.TestEnd();
    if (!verdict && mode == kTestAtBothEnds) verdict = ends.TestStart();
    if (verdict) return *verdict;

    if (ends.MetShortNeighbour() && afterEnd->GetContour() == beforeStart->GetContour() &&
        (ChercBarreAllConf(tolerances, afterEnd, beforeStart, 1.0) ||
         ChercBarreAllConf(tolerances, beforeStart->GetBarreSuiv(), afterEnd->GetBarrePrec(), 1.0)))
      return kInnerBarTested;
  }

  int status;
  const bool convex = GetConvexite(tolerances, status) == CvxConvex;
  if (status == kContourVanished) return kGoneInConvexity;
  if (status == kContourChanged) return kChangedInConvexity;

  if (!convex) {
    const CrossingTest test(candidate, tolerances.GetMinDeltaUV(), precise ? 0 : DiagonalClearance(tolerances),
                            computer);
    if (test.MeetsContour(*this, mode == kTestAtBothEnds ? beforeStart : nullptr, afterEnd->GetBarrePrec()))
      return kInnerBarTested;
  }
  inside =
      !MeetsInnerContour(candidate, holder ? *holder : *this, iterator, computer, tolerances.GetSquareMinDeltaUV());
  return kInnerBarTested;
}

bool MekTessContour::ChercBarreAllConf(const MekTessToleranceSet& tolerances, MekTessBarre* first, MekTessBarre* last,
                                       double factor) {
  const double tolerance = tolerances.GetMinDeltaUV();
  const double squareLimit = kAlignmentFactor * factor * factor * tolerances.GetSquareMinDeltaUV();
  for (MekTessBarre* bar : BarChain(first)) {
    if (bar == last) break;
    MekTessBarre probe = TrialBar(last->GetPoint2(), bar->GetPoint1(), *this);
    probe.SetType(last->GetType());
    if (HasDirection(bar, tolerance) && HasDirection(&probe, tolerance) && !LiesAlong(probe, bar, squareLimit))
      return false;
  }
  return true;
}
