// Finds a bridge from a point to a contour.
//
// The level of the point, the line through it on which one coordinate is constant, is crossed by a few bars of the
// contour. One end of each is a candidate, and the nearest candidate that can be reached without crossing anything
// wins. When none can, the bar that the level meets next is split there, which makes a point that surely can. That
// needs a point that is a corner of the contour. For one that lies inside it, all the other points are tried instead:
// without that, an inner vertex on the level of another one, or inside a closed inner line, finds no second bridge,
// and its joining leaves it with a first bar that is in no contour of the face.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/math/MekMathPoint2D.h"
#include "tessellation/contour/MekTessContourChangeObserver.h"
#include "tessellation/contour/bridges/InnerLines.h"
#include "tessellation/contour/bridges/MekTessBridge.h"
#include "tessellation/contour/iso/IsoCrossings.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"

using namespace MekTessTypes;

namespace {

bool ChecksFallbackBridges() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_SplitNonMonotonic); }
bool MarksDegenerateBridges() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

enum SearchResult {
  kOwnContourChanged = -2,
  kContourChanged = -1,
  kTested = 0,
  kNothingToTest = 1,
  kMeetsItsOwnPlace = 2,
  kFallbackBlocked = 3,
};
constexpr int kSolverError = -3;

bool IsShorterThan(const MekTessBarre& bar, double length) {
  double squareLength = 0;
  return bar.TestDegenXyz(length * length, squareLength);
}

bool Joins(const MekTessBarre* bar, const MekTessPoint* first, const MekTessPoint* second) {
  return bar && bar->EndAt(first) != NeitherEnd && bar->EndAt(second) != NeitherEnd;
}

// Whether the first point's first bar, or its neighbour at that point, already leads to the second.
bool CheckIfP1P2AlreadyExist(const MekTessPoint* first, const MekTessPoint* second) {
  const MekTessBarre* bar = first->GetBarre();
  if (!bar) return false;
  return Joins(bar, first, second) ||
         Joins(bar->GetPoint1() == first ? bar->GetBarrePrec() : bar->GetBarreSuiv(), first, second);
}

class RemovalFlag final : public MekTessContourChangeObserver {
 public:
  using MekTessContourChangeObserver::MekTessContourChangeObserver;
  void BarreRemoved(MekTessBarre*) override { _Raised = true; }
  bool IsRaised() const { return _Raised; }

 private:
  bool _Raised = false;
};

class BridgeFinder {
 public:
  BridgeFinder(MekTessContour& contour, MekTessFace& face, const MekTessToleranceSet& tolerances,
               MekTessContourPtIterator& iterator, MekTessBridgeSearch& search, MekTessBridge& found)
      : _Contour(contour),
        _Face(face),
        _Tolerances(tolerances),
        _Iterator(iterator),
        _Search(search),
        _Found(found),
        _Point(search._Point),
        _Level(search._Point->GetUv()[search._Axis]),
        _Tolerance(search._Tolerance * (InUnversionedRun() ? 0.01 : 1) * (search._Precise ? 0.001 : 1)),
        _Watcher(search._First, search._Last, search._Observers),
        _Removals(&_Watcher) {}
  BridgeFinder(const BridgeFinder&) = delete;
  BridgeFinder& operator=(const BridgeFinder&) = delete;
  ~BridgeFinder() {
    if (_Bridge != _Found._Bar) _Face.Discard(_Bridge);
  }

  int Run() {
    MekTessBarre* bar = _Search._Bar;
    const bool atTip = bar->GetContour() == &_Contour && bar->GetBarreSuiv() && bar->GetBarreSuiv() == ReverseOf(bar);
    const bool isInner = atTip || bar->GetContour() != _Search._First->GetContour();
    MekTessBarre *first = atTip ? bar : _Search._First, *last = atTip ? bar->GetBarrePrec() : _Search._Last;
    int change = Walk(first, last, false);
    if (change == kTested && isInner && !_Found._Target) change = Walk(first, last, true);
    if (change != kTested) {
      _Found._Target = nullptr;
      return change;
    }
    if (_Found._Bar) return _LastResult;

    if (!_Found._Target && !isInner)
      if (const int failure = ChecksFallbackBridges() ? CheckedFallback() : Fallback()) return failure;
    if (!_Bridge) return kNothingToTest;
    if (_Found._Target) Deliver();
    return _LastResult;
  }

 private:
  // --- Candidates; each is named by the bar that starts at it ---

  double Height(const MekTessPoint* point) const { return point->GetUv()[_Search._Axis] - _Level; }
  bool IsOnLevel(const MekTessPoint* point) const { return std::abs(Height(point)) <= _Tolerance; }

  // The candidates are tested in contour order, and a later one wins only when it is strictly nearer. The nearest one
  // is tried first all the same: it is usually the answer, and then spares the others their test. That is an
  // optimisation only: every body of the test models meshes to the same bytes at both sags with it as without it.
  int Walk(MekTessBarre* first, const MekTessBarre* last, bool everyPoint) {
    MekTessBarre *nearest = nullptr, *nearestCrossing = nullptr;
    ForEachCandidate(first, last, everyPoint, [&](MekTessBarre* crossing, MekTessBarre* candidate) {
      if (nearest && SquareLengthTo(*candidate) >= SquareLengthTo(*nearest)) return true;
      nearest = candidate;
      nearestCrossing = crossing;
      return true;
    });
    if (!nearest) return kTested;

    int change = TryFrom(nearestCrossing, nearest);
    if (change != kTested || _Found._Target == nearest || _Found._Bar) return change;
    _Widened = false;
    ForEachCandidate(first, last, everyPoint, [&](MekTessBarre* crossing, MekTessBarre* candidate) {
      if (!_Found._Target || SquareLengthTo(*candidate) < _BestSquareLength) change = TryFrom(crossing, candidate);
      return change == kTested && !_Found._Bar;
    });
    return change;
  }

  // Stops when `visit` answers false.
  template <class Visit>
  void ForEachCandidate(MekTessBarre* first, const MekTessBarre* last, bool everyPoint, Visit visit) const {
    const MekTessBarre* previous = nullptr;
    for (MekTessBarre* bar : BarChain(first)) {
      MekTessBarre* candidate = everyPoint ? bar : CandidateOf(bar);
      if (candidate && candidate != previous && !IsPassedOver(*bar, *candidate) && !visit(bar, candidate)) return;
      if (candidate) previous = candidate;
      if (bar == last) return;
    }
  }

  double SquareLengthTo(const MekTessBarre& candidate) const { return _Point->SquareDistPtUv(candidate.GetPoint1()); }

  MekTessBarre* CandidateOf(MekTessBarre* bar) const {
    if (IsOnLevel(bar->GetPoint2())) return bar->GetBarreSuiv();
    const double start = Height(bar->GetPoint1()), end = Height(bar->GetPoint2());
    const bool rises = end > 0;
    const bool crosses = (rises ? start < 0 : start > 0) || (_Widened && std::abs(start) <= _Tolerance);
    if (!crosses) return nullptr;

    const bool takesStart = _Search._Side == MekTessBridgeSearch::kAnySide
                                ? _Point->SquareDistPtUv(bar->GetPoint1()) <= _Point->SquareDistPtUv(bar->GetPoint2())
                                : rises == (_Search._Side == 0);
    return takesStart ? bar : bar->GetBarreSuiv();
  }

  bool IsPassedOver(const MekTessBarre& crossing, const MekTessBarre& candidate) const {
    const MekTessPoint* target = candidate.GetPoint1();
    if (target == _Point) return true;
    if (!IsOnLevel(target)) return false;
    const MekTessBarre *before = crossing.GetBarrePrec(), *after = crossing.GetBarreSuiv();
    const bool twoBarsAway = (before && before->GetPoint1() == _Point) || (after && after->GetPoint2() == _Point);
    const double confusion = MekTessInfo::GetTolXyz();
    return (twoBarsAway && _Point->SquareDistPtXyz(target) < confusion * confusion) ||
           CheckIfP1P2AlreadyExist(_Point, target);
  }

  int TryFrom(MekTessBarre* crossing, MekTessBarre* candidate) {
    constexpr int kMostTries = 4;
    const bool onLevel = IsOnLevel(crossing->GetPoint2());
    const bool falls = !onLevel && Height(crossing->GetPoint2()) < 0;
    for (int tries = 1; candidate && candidate->GetPoint1() != _Point; ++tries) {
      Aim(*candidate);
      if (IsShorterThan(*_Bridge, MekTessInfo::GetTolXyz()) && candidate != _Search._Bar->GetBarreSuiv())
        return DeliverCoincident(candidate);

      bool inside = false;
      if (const int change = Test(candidate, inside)) return change;
      if (inside) Consider(candidate);
      if (!inside && onLevel && _LastResult == kTested && InUnversionedRun()) _Widened = true;

      if (inside || !_Search._ExtraCandidates || !falls || tries == kMostTries) break;
      if (_Search._Side == MekTessBridgeSearch::kAnySide) break;
      candidate = _Search._Side == 1 ? crossing->GetBarrePrec() : candidate->GetBarreSuiv();
    }
    return kTested;
  }

  void Consider(MekTessBarre* candidate) {
    const double squareLength = SquareLengthTo(*candidate);
    if (_Found._Target && squareLength >= _BestSquareLength) return;
    _Found._Target = candidate;
    _BestSquareLength = squareLength;
  }

  // --- The bridge ---

  void Aim(const MekTessBarre& target) {
    if (_Bridge)
      _Bridge->InitClass(BarreInner, _Point, target.GetPoint1(), &_Contour);
    else
      _Bridge = _Face.CreateBarre(BarreInner, _Point, target.GetPoint1(), &_Contour);
  }

  // A negative answer means that the test has changed a contour.
  int Test(MekTessBarre* target, bool& inside) {
    const bool anySide = _Search._Side == MekTessBridgeSearch::kAnySide;
    if (!TestAgainst(_Contour, target, anySide ? MekTessContour::kTestAtEnd : MekTessContour::kTestAtBothEnds, inside))
      return kContourChanged;
    if (!inside || !anySide) return kTested;
    if (!TestAgainst(*_Search._Bar->GetContour(), target, MekTessContour::kTestBarAlone, inside))
      return kOwnContourChanged;
    inside = inside && !RunsAlongOwnBar();
    return kTested;
  }

  bool TestAgainst(MekTessContour& contour, MekTessBarre* target, MekTessContour::InnerBarMode mode, bool& inside) {
    MekTessBarre* arriving = _Search._Bar;
    _LastResult = contour.BarreInterne(_Bridge, target, arriving, _Tolerances, _Iterator,
                                       _Face.GetContainer()->GetIntersComputer(), mode, inside, _Search._Precise,
                                       _Search._Holder, &_Removals);
    inside = inside && _LastResult == MekTessContour::kInnerBarTested;
    return _LastResult < MekTessContour::kGoneAfterEnd && !_Removals.IsRaised();
  }

  // The test for crossings does not see a bridge that runs back over a straight inner line.
  bool RunsAlongOwnBar() const {
    const MekMathPoint2D origin(_Point->GetUv());
    const MekMathVector2D bridge = MekMathPoint2D(_Bridge->GetPoint2()->GetUv()) - origin;
    const MekMathVector2D own =
        MekMathPoint2D(_Search._Bar->PointOpposite(_Search._Bar->EndAt(_Point))->GetUv()) - origin;
    const double along = Dot(bridge, own);
    return along > 0 && std::abs(Cross(bridge, own)) <= along * MekTessInfo::GetMekTolerance().GetAngleEpsilon();
  }

  int DeliverCoincident(MekTessBarre* target) {
    _Bridge->SetType(BarreClosing);
    _Face.AddLBarDegen();
    _Found._Bar = _Bridge;
    _Found._Target = target;
    return kTested;
  }

  void Deliver() {
    Aim(*_Found._Target);
    _Found._Bar = _Bridge;
    const TypePoint targetType = _Bridge->GetPoint2()->GetBaseType();
    const bool strict = ChecksFallbackBridges() && (IsFictitious(targetType) || targetType == PointOffSurface);
    const double shortest = strict ? MekTessInfo::GetMekTolerance().GetLengthEpsilon() : MekTessInfo::GetTolXyz();
    if ((ChecksFallbackBridges() || MarksDegenerateBridges()) && IsShorterThan(*_Bridge, shortest))
      _Bridge->SetType(BarreClosing);
  }

  // --- When no candidate can be reached ---

  int FollowLevel() {
    const int result =
        _Contour.FindPtWithIso(_Face, _Tolerances, _Point, _Search._Axis, _Found._Target, _Found._SquareDistance);
    if (result != 0 && _Found._SquareDistance < 0) _Found._Target = nullptr;
    return result;
  }

  int Fallback() {
    if (FollowLevel() != 0 && _Found._SquareDistance != MekTessBridge::kDistanceNotWanted) return kNothingToTest;
    if (const MekTessBarre* met = _Found._Target) {
      const MekMathVector2D offset = MekMathPoint2D(met->GetPoint1()->GetUv()) - MekMathPoint2D(_Point->GetUv());
      if (met->GetPoint2() == _Point || std::max(std::abs(offset[0]), std::abs(offset[1])) <= _Search._Tolerance)
        _Found._Target = nullptr;
    }
    return kTested;
  }

  // A point made for a bridge that then fails is fictitious, and goes with the others after triangulation.
  int CheckedFallback() {
    if (FollowLevel() != 0) return kNothingToTest;
    MekTessBarre* met = std::exchange(_Found._Target, nullptr);
    if (!met) return kTested;
    if (met->EndAt(_Point) != NeitherEnd) return kNothingToTest;

    Aim(*met);
    if (IsShorterThan(*_Bridge, MekTessInfo::GetMekTolerance().GetLengthEpsilon())) return kMeetsItsOwnPlace;
    bool inside = false;
    if (const int change = Test(met, inside)) return change;
    if (!inside) return kFallbackBlocked;
    _Found._Target = met;
    return kTested;
  }

  MekTessContour& _Contour;
  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessContourPtIterator& _Iterator;
  MekTessBridgeSearch& _Search;
  MekTessBridge& _Found;
  MekTessPoint* const _Point;
  const double _Level;
  const double _Tolerance;
  MekTessContourBarreWatcher _Watcher;
  RemovalFlag _Removals;

  MekTessBarre* _Bridge = nullptr;  // Made for the first candidate, and aimed at each of the others in turn.
  double _BestSquareLength = 0;
  int _LastResult = kTested;
  bool _Widened = false;  // A bar that starts on the level counts as crossing it.
};

// The records that the solver found on the level of a point, from its last to its first.
class LevelCrossings {
 public:
  LevelCrossings(MekTessPointIsoSolver& solver, const MekTessPoint* point, int axis) : _Along(1 - axis) {
    MekTessPointIso* record = solver.GetPointIsoDF()[1];
    for (int left = solver.GetNumberResult(); left > 0 && record; --left) {
      if (_Own < 0 && record->GetPoint() == point) _Own = static_cast<int>(_Records.size());
      _Records.push_back(record);
      record = record->GetPointIsoNP(MekTessPointIso::kPrevious);
    }
  }

  // The other end of the stretch of the level that starts at the point. A contact has a stretch on either side.
  MekTessPointIso* FarEnd(double tolerance) const {
    if (_Own < 0) return nullptr;
    if (_Records[_Own]->GetType() != PointIsoContact) return Partner();
    MekTessPointIso* nearest = nullptr;
    for (MekTessPointIso* record : {At(_Own - 1), At(_Own + 2)})
      if (record && Distance(*record) > tolerance && (!nearest || Distance(*record) < Distance(*nearest)))
        nearest = record;
    return nearest;
  }

  // The same in a list that the solver could not pair: only a crossing inside a bar will do.
  const MekTessPointIso* NearestInsideBar() const {
    const MekTessPointIso* partner = _Own < 0 ? nullptr : Partner();
    if (!partner || IsInsideBar(partner->GetType())) return partner;
    if (!IsOneOf(partner->GetType(), PointIsoContact, PointIsoDouble)) return nullptr;
    const MekTessPointIso* nearest = nullptr;
    for (const MekTessPointIso* record : {At(_Own + 2), At(_Own - 1)})
      if (record && IsInsideBar(record->GetType()) && (!nearest || Distance(*record) < Distance(*nearest)))
        nearest = record;
    return nearest;
  }

  double Distance(const MekTessPointIso& record) const {
    return std::abs(record.GetUv()[_Along] - _Records[_Own]->GetUv()[_Along]);
  }

 private:
  MekTessPointIso* At(int index) const {
    return index >= 0 && index < std::ssize(_Records) ? _Records[index] : nullptr;
  }
  MekTessPointIso* Partner() const { return At(_Own % 2 == 0 ? _Own + 1 : _Own - 1); }

  std::vector<MekTessPointIso*> _Records;
  int _Along;
  int _Own = -1;
};

bool IsNextToPoint(const MekTessBarre* bar, const MekTessPoint& point) {
  const MekTessBarre* own = point.GetBarre();
  for (const MekTessBarre* near : {own, static_cast<const MekTessBarre*>(own->GetBarrePrec())})
    if (near && (bar == near || bar == near->GetBarreJum())) return true;
  return false;
}

int SplitAtCrossing(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessPointIso& crossing,
                    MekTessBarre*& met) {
  MekTessBarre* bar = crossing.GetBarreCont(0);
  const CrossingPlace place = ProjectCrossing(face, crossing, false);
  if (place._Result == MekTessPointIso::kProjectionFailed) return kTested;

  const TypePoint type = bar->IsDegenerate() ? PointOnDegenerateBar : PointFictitious;
  MekTessPoint* point = CreateCrossingPoint(face, crossing, place, type, 0);
  const MekTessContour::SplitResult refusal =
      bar->GetContour()->BreakBarreByPoint(face, tolerances, point, bar, MekTessContour::kTestHalves, true, true);
  if (refusal == MekTessContour::kBarSplit) {
    point->SetBarre(met = bar);
    return kTested;
  }
  face.SuppElem(point);
  if (ChecksFallbackBridges()) return kNothingToTest;
  met = refusal == MekTessContour::kFirstHalfDegenerate ? bar : bar->GetBarreSuiv();
  return kTested;
}

}  // namespace

int MekTessContour::FindBarrePtCont(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                    MekTessContourPtIterator& iterator, MekTessBridgeSearch& search,
                                    MekTessBridge& bridge) {
  bridge._Bar = bridge._Target = nullptr;
  if (!search._Point || !search._Bar || !search._First || !search._Last) return ReportNull(kTested);
  return BridgeFinder(*this, face, tolerances, iterator, search, bridge).Run();
}

int MekTessContour::FindPtWithIso(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessPoint* point,
                                  int axis, MekTessBarre*& met, double& squareDistance) {
  met = nullptr;
  if (!point) return ReportNull(kTested);
  const bool wantsDistance = squareDistance != MekTessBridge::kDistanceNotWanted;
  if (wantsDistance) squareDistance = MekTessBridge::kNoDistance;

  MekTessPointIsoSolver& solver = face.GetContainer()->GetPointIsoSolver();
  const bool checked = ChecksFallbackBridges();
  int error = 0;
  const int failure = solver.Compute(this, nullptr, true, tolerances, error, axis == 0 ? MekIsoParamU : MekIsoParamV,
                                     point->GetUv()[axis], !checked);
  if (error != 0) return kSolverError;

  const LevelCrossings crossings(solver, point, axis);
  if (failure != MekTessPointIsoSolver::kSolved) {
    if (const MekTessPointIso* nearest = wantsDistance ? crossings.NearestInsideBar() : nullptr) {
      met = nearest->GetBarreCont(0);
      squareDistance = crossings.Distance(*nearest) * crossings.Distance(*nearest);
    }
    return failure;
  }

  MekTessPointIso* far = crossings.FarEnd(tolerances.GetMinDeltaUV());
  if (!far) return kTested;
  if (IsInsideBar(far->GetType())) {
    if (checked && IsNextToPoint(far->GetBarreCont(0), *point)) return kFallbackBlocked;
    return SplitAtCrossing(face, tolerances, *far, met);
  }
  if (!checked) return kTested;
  const MekTessPoint* target = far->GetPoint();
  if (target == point || target == point->GetPtsFaceNext() || target->GetPtsFaceNext() == point)
    return kMeetsItsOwnPlace;
  // The point's first bar may lie in another contour, so the bar is taken from the crossing.
  for (const int side : {0, 1})
    if (MekTessBarre* bar = far->GetBarreCont(side)) met = bar->GetPoint1() == target ? bar : bar->GetBarreSuiv();
  return kTested;
}

void MekTessContour::DetectOrder(MekTessBarre* bar, int side, MekTessBarre*& continuation) {
  const BarEnd joint = side == 0 ? AtEnd : AtStart;
  std::vector<MekTessBarre*> candidates;
  for (MekTessBarre* other : Bars())
    if (other->PointOpposite(joint) == bar->PointAt(joint) && other->PointAt(joint) != bar->PointOpposite(joint))
      candidates.push_back(other);
  if (candidates.size() == 1) continuation = candidates.front();

  const double tolerance = MekTessInfo::GetMekTolerance().GetLengthEpsilon();
  double angle = 0;
  if (candidates.size() < 2 || !bar->Angle(Forward, tolerance, angle)) return;

  // Read backwards, the tightest corner is the widest angle.
  const BarSense sense = side == 0 ? Forward : Backward;
  double best = std::numeric_limits<double>::infinity();
  for (MekTessBarre* other : candidates) {
    if (!other->Angle(Forward, tolerance, angle)) continue;
    const double rank = static_cast<int>(sense) * bar->AngleB1B2(sense, other, sense);
    if (rank >= best) continue;
    best = rank;
    continuation = other;
  }
}
