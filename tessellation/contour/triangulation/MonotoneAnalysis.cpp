// A contour is monotone along an axis when every level crosses it in one stretch. A simple contour fails to be so only
// where it turns back at a reflex corner. The analysis follows both chains upwards from the lowest point, and at the
// first such corner cuts the contour by a bridge that goes on in the direction in which the corner points.
//
//     +---------+        +----+----+
//     |         |        |    |    |
//     |    ^    |   ->   |    ^    |
//     +--/   \--+        +--/   \--+

#include <cmath>
#include <optional>

#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

bool SkipsFlatEndsOfChains() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool RestartsOnLostExtreme() { return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_Fix_InfLoop_TrianDec); }

double LevelEpsilon() { return UsesTolerantTests() ? MekTessInfo::GetMekTolerance().GetLengthEpsilon() : 0.0; }

// --- The extreme bars ---

void FindExtremes(const MekTessContour& contour, Axis axis, MekTessBarre*& lowest, MekTessBarre*& highest) {
  MekTessBarre* entry = contour.GetBarre();
  const bool falls = Rise(entry, axis) < 0;
  lowest = falls ? entry : entry->GetBarrePrec();
  highest = falls ? entry->GetBarrePrec() : entry;

  const double epsilon = LevelEpsilon();
  double low = EndLevel(lowest, axis), high = EndLevel(highest, axis);
  for (MekTessBarre* bar : BarChain(entry)) {
    const double level = EndLevel(bar, axis);
    if (level < low - epsilon) {
      lowest = bar;
      low = level;
    } else if (level > high + epsilon) {
      highest = bar;
      high = level;
    }
  }
}

// The last bar that ends level with `extreme`, short of the other extreme.
MekTessBarre* EndOfFlatRun(MekTessBarre* extreme, const MekTessBarre* other, Axis axis, double tolerance) {
  const double level = EndLevel(extreme, axis);
  MekTessBarre* last = extreme;
  for (MekTessBarre* bar = extreme->GetBarreSuiv(); bar != other && bar != extreme; bar = bar->GetBarreSuiv()) {
    if (std::abs(EndLevel(bar, axis) - level) > tolerance) break;
    last = bar;
  }
  return last;
}

// Makes what is nearly level exactly so. Its steps answer false when that has cost the contour a bar.
class LevelSnapper {
 public:
  LevelSnapper(MekTessContour& contour, Axis axis, double minDeltaUv)
      : _Contour(contour), _Axis(axis), _MinDeltaUv(minDeltaUv), _Tolerance(LevelTolerance(minDeltaUv)) {}

  bool SnapRun(MekTessBarre*& extreme, const MekTessBarre* other) {
    const double level = EndLevel(extreme, _Axis);
    for (MekTessBarre* bar = extreme->GetBarrePrec(); bar != other && EndsNear(bar, level); bar = bar->GetBarrePrec())
      if (!SnapEnd(bar, level)) return false;
    while (extreme->GetBarreSuiv() != other && EndsNear(extreme->GetBarreSuiv(), level)) {
      extreme = extreme->GetBarreSuiv();
      if (!SnapEnd(extreme, level)) return false;
    }
    return true;
  }

  bool SnapFlatBars() {
    for (MekTessBarre* bar : _Contour.Bars()) {
      const double level = StartLevel(bar, _Axis);
      if (EndsNear(bar, level) && !SnapEnd(bar, level)) return false;
    }
    return true;
  }

 private:
  bool EndsNear(const MekTessBarre* bar, double level) const {
    return std::abs(EndLevel(bar, _Axis) - level) <= _Tolerance;
  }

  bool SnapEnd(MekTessBarre* bar, double level) {
    if (std::abs(EndLevel(bar, _Axis) - level) <= _Epsilon) return true;
    double uv[2];
    bar->GetPoint2()->GetUv(uv);
    uv[_Axis] = level;
    bar->GetPoint2()->SetUv(uv);
    // The move may have folded two short bars onto each other.
    if (_Contour.GetConvexite() > CvxConcave) _Contour.SetConvexite(CvxUnknown);
    for (MekTessBarre* touched : {bar, bar->GetBarreSuiv()}) {
      if (HasDirection(touched, _MinDeltaUv)) continue;
      CollapseBar(touched);
      return false;
    }
    return true;
  }

  MekTessContour& _Contour;
  const Axis _Axis;
  const double _MinDeltaUv;
  const double _Tolerance;
  const double _Epsilon = LevelEpsilon();
};

// --- The turning points ---

// Looks for a reflex corner at which a chain turns back, and repairs the folds that it meets.
class TurnSearch {
 public:
  enum Finding { kNothing, kTurningPoint, kRepaired, kVanished };

  // The corner at the end of `unsplittable`, if any, has resisted a split already.
  TurnSearch(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContour& contour, Axis axis,
             const MekTessBarre* unsplittable)
      : _Face(face), _Tolerances(tolerances), _Contour(contour), _Axis(axis), _Unsplittable(unsplittable) {}

  Finding Run(MekTessBarre* lowest, MekTessBarre* highest) {
    if (IsReflexTip(lowest, false) || IsReflexTip(highest, true)) return kTurningPoint;
    const Finding finding = WalkRisingChain(lowest, highest);
    return finding == kNothing ? WalkFallingChain(lowest, highest) : finding;
  }

  // The bar that ends at the turning point, and whether that points up.
  MekTessBarre* TurningBar() const { return _TurningBar; }
  bool IsPeak() const { return _IsPeak; }
  // With kNothing: whether every turn was seen to be convex, and the last answer of a refused repair.
  bool IsConclusive() const { return _IsConclusive; }
  int RefusedRepair() const { return _RefusedRepair; }

 private:
  bool IsReflexTip(MekTessBarre* extreme, bool isPeak);
  Finding WalkRisingChain(MekTessBarre* lowest, MekTessBarre* highest);
  Finding WalkFallingChain(MekTessBarre* lowest, MekTessBarre* highest);
  Finding ExamineTurn(MekTessBarre* arriving, bool isPeak, bool mayBeCrack, bool passOver);
  MekTessBarre* BeforeFlatRun(MekTessBarre* last, const MekTessBarre* limit) const;
  bool IsNegligible(double rise) const { return std::abs(rise) < 0.01 * _Tolerances.GetMinDeltaUV(); }

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessContour& _Contour;
  const Axis _Axis;
  const MekTessBarre* _Unsplittable;
  MekTessBarre* _TurningBar = nullptr;
  bool _IsPeak = false;
  bool _IsConclusive = true;
  int _RefusedRepair = 0;
};

// Where a contour touches itself, as at a hole that is tangent to the outer loop, even an extreme can be reflex.
bool TurnSearch::IsReflexTip(MekTessBarre* extreme, bool isPeak) {
  MekTessBarre* leaving = extreme->GetBarreSuiv();
  const double tolerance = _Tolerances.GetMinDeltaUV(), up = isPeak ? 1 : -1;
  if (up * Rise(extreme, _Axis) <= tolerance || up * Rise(leaving, _Axis) >= -tolerance) return false;
  if (!HasDirection(extreme, tolerance) || !HasDirection(leaving, tolerance)) return false;
  return CornerAngle(extreme, leaving) > MekTessBarre::kStraightTurn &&
         ExamineTurn(extreme, isPeak, false, extreme == _Unsplittable) == kTurningPoint;
}

TurnSearch::Finding TurnSearch::WalkRisingChain(MekTessBarre* lowest, MekTessBarre* highest) {
  const MekTessBarre* last = BeforeFlatRun(highest, lowest->GetBarreSuiv());
  bool rising = true, pastTip = false;
  for (MekTessBarre* arriving = lowest->GetBarreSuiv(); arriving != last; arriving = arriving->GetBarreSuiv()) {
    const MekTessBarre* bar = arriving->GetBarreSuiv();
    const double rise = Rise(bar, _Axis);
    pastTip = pastTip || IsInnerEdgeTip(arriving, bar);
    if (!pastTip && (IsNegligible(rise) || (rise > 0) == rising)) continue;
    if (const Finding finding = ExamineTurn(arriving, rising, rising, bar == _Unsplittable)) return finding;
    rising = !rising;
  }
  return kNothing;
}

// This chain is walked backwards, so that it too is seen to rise.
TurnSearch::Finding TurnSearch::WalkFallingChain(MekTessBarre* lowest, MekTessBarre* highest) {
  const MekTessBarre* first = BeforeFlatRun(lowest, highest->GetBarreSuiv());
  bool rising = true, pastTip = false, afterFlatBar = false;
  for (MekTessBarre* bar = first->GetBarrePrec(); bar != highest; bar = bar->GetBarrePrec()) {
    const double rise = -Rise(bar, _Axis);
    pastTip = pastTip || IsInnerEdgeTip(bar, bar->GetBarreSuiv());
    const bool isFlat = !pastTip && IsNegligible(rise);
    if (pastTip || (!isFlat && (rise > 0) != rising)) {
      if (const Finding finding = ExamineTurn(bar, rising, !rising, bar == _Unsplittable)) return finding;
      // A flat bottom that is left by a convex corner does not end the descent.
      rising = !rising && !afterFlatBar;
    }
    afterFlatBar = isFlat;
  }
  return kNothing;
}

// The corner at the end of `arriving`. A fold is repaired, unless it is the tip of an inner edge or a crack, which
// counts as a full turn; a reflex corner is the turning point unless it is to be passed over; any other corner passes.
TurnSearch::Finding TurnSearch::ExamineTurn(MekTessBarre* arriving, bool isPeak, bool mayBeCrack, bool passOver) {
  MekTessBarre* leaving = arriving->GetBarreSuiv();
  if (!HasDirection(arriving, _Tolerances.GetMinDeltaUV()) || !HasDirection(leaving, _Tolerances.GetMinDeltaUV()))
    return kNothing;

  double angle = CornerAngle(arriving, leaving);
  if (angle == MekTessBarre::kFoldedBack &&
      (IsInnerEdgeTip(arriving, leaving) || (mayBeCrack && TellsCracksFromNeedles() && IsCrack(arriving, leaving))))
    angle = MekTessBarre::kFullTurn;

  if (angle == MekTessBarre::kFoldedBack) {
    bool removed = false;
    const int repair = _Contour.RemoveBarreConf(_Face, _Tolerances, arriving, leaving, removed);
    if (removed) return kVanished;
    if (repair == MekTessContour::kFoldRepaired) return kRepaired;
    _RefusedRepair = repair;
  } else if (angle <= MekTessBarre::kStraightTurn + AngleMargin()) {
    return kNothing;
  } else if (!passOver) {
    _TurningBar = arriving;
    _IsPeak = isPeak;
    return kTurningPoint;
  }
  _IsConclusive = false;
  return kNothing;
}

// The run must be flat as a whole: a gentle slope of short bars can hide a turn.
MekTessBarre* TurnSearch::BeforeFlatRun(MekTessBarre* last, const MekTessBarre* limit) const {
  if (!SkipsFlatEndsOfChains()) return last;
  const double level = EndLevel(last, _Axis);
  while (last != limit && std::abs(StartLevel(last, _Axis) - level) < _Tolerances.GetMinDeltaUV())
    last = last->GetBarrePrec();
  return last;
}

// One call of TrianDecExt. A pass answers nothing when it has changed the contour and must be made again.
class MonotoneAnalysis {
 public:
  using Status = std::optional<int>;

  MonotoneAnalysis(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                   MekTessContour& contour, Axis axis, MekTessContour*& next)
      : _Face(face),
        _Tolerances(tolerances),
        _Iterator(iterator),
        _Contour(contour),
        _Axis(axis),
        _Walk(contour, next) {}

  Status Pass(MekTessBarre*& lowest, MekTessBarre*& highest, bool& vanished);

 private:
  Status SplitAt(MekTessBarre* turningBar, bool isPeak, int status, bool& vanished);

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessContourPtIterator& _Iterator;
  MekTessContour& _Contour;
  const Axis _Axis;
  WalkKeeper _Walk;
  const MekTessBarre* _Unsplittable = nullptr;
};

MonotoneAnalysis::Status MonotoneAnalysis::Pass(MekTessBarre*& lowest, MekTessBarre*& highest, bool& vanished) {
  _Walk.TakeSuccessor();
  int change;
  const CvxContour convexity = _Contour.GetConvexite(_Tolerances, change);
  vanished = change == MekTessContour::kContourVanished;
  if (vanished) return 0;
  if (change == MekTessContour::kContourChanged) return MekTessContour::kAnalyseAgain;

  const int extent = _Contour.BarreExtreme(_Axis, _Tolerances.GetMinDeltaUV(), lowest, highest, vanished);
  if (extent != 0 || vanished || convexity != CvxConcave) return extent;

  TurnSearch search(_Face, _Tolerances, _Contour, _Axis, _Unsplittable);
  switch (search.Run(lowest, highest)) {
    case TurnSearch::kVanished: vanished = true; return 0;
    case TurnSearch::kRepaired: return {};
    case TurnSearch::kTurningPoint:
      return SplitAt(search.TurningBar(), search.IsPeak(), search.RefusedRepair(), vanished);
    case TurnSearch::kNothing: break;
  }
  if (search.IsConclusive()) _Contour.SetConvexite(_Axis == AxisU ? CvxMonotoneU : CvxMonotoneV);
  return search.RefusedRepair();
}

MonotoneAnalysis::Status MonotoneAnalysis::SplitAt(MekTessBarre* turningBar, bool isPeak, int status, bool& vanished) {
  bool split = false;
  const int result = _Contour.SplitAtNonMonotonicPoint(_Face, _Tolerances, _Iterator, turningBar,
                                                       turningBar->GetBarreSuiv()->GetBarreSuiv(),
                                                       turningBar->GetBarrePrec(), _Axis, isPeak, split, vanished);
  vanished = vanished || _Contour.IsRemoved();
  if (vanished) {
    if (split) _Walk.StartOver();
    return status;
  }
  if (MekTessContour::AsksForAnotherLook(result) || split) return {};
  if (turningBar->GetType() != BarreBoundary) return status;
  if (_Unsplittable) return MekTessContour::kLeftNonMonotone;
  _Unsplittable = turningBar;
  return {};
}

}  // namespace

int MekTessContour::BarreExtreme(Axis axis, double tolerance, MekTessBarre*& lowest, MekTessBarre*& highest,
                                 bool& vanished) {
  lowest = highest = nullptr;
  vanished = false;
  if (!_Entry) return ReportNull(kNoExtent);

  if (InUnversionedRun()) {
    FindExtremes(*this, axis, lowest, highest);
    lowest = EndOfFlatRun(lowest, highest, axis, LevelTolerance(tolerance));
    highest = EndOfFlatRun(highest, lowest, axis, LevelTolerance(tolerance));
    return 0;
  }
  LevelSnapper snapper(*this, axis, tolerance);
  while (!vanished) {
    FindExtremes(*this, axis, lowest, highest);
    if (snapper.SnapRun(lowest, highest) && snapper.SnapRun(highest, lowest) && snapper.SnapFlatBars()) break;
    vanished = IsRemoved();
  }
  return 0;
}

int MekTessContour::TrianDecExt(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                MekTessContourPtIterator& iterator, Axis axis, MekTessBarre*& lowest,
                                MekTessBarre*& highest, bool& vanished, MekTessContour*& next) {
  vanished = false;
  if (!_Group) return ReportNull(0);

  MonotoneAnalysis analysis(face, tolerances, iterator, *this, axis, next);
  for (;;) {
    const MonotoneAnalysis::Status status = analysis.Pass(lowest, highest, vanished);
    if (!status) continue;
    if (vanished || IsOneOf(*status, kAnalyseAgain, kNoExtent) || !RestartsOnLostExtreme()) return *status;
    if (!highest->IsRemoved() && highest->GetBarreSuiv()) return *status;
    if (!highest->GetBarrePrec()) face.SuppElem(highest);
  }
}
