// Triangulates a monotone contour in one sweep from its lowest point to its highest. The points already passed form the
// front, a chain whose inner corners are all reflex or straight. The sweep takes the lower of the next points of the
// two chains, adds it at that end of the front, and cuts off ears beside it for as long as they are convex.
//
//      falling |         | rising       A point on the side of the previous one cuts the corners just below it. One on
//              o         o              the other side starts at the far end of the front and sweeps over all of it,
//               \       /               which makes a fan.
//                \     o
//                 \   /   the front
//                  o-o
//
// Such an ear cannot hold another point, except one that is level with its top or in line with its diagonal, and that
// can only be the next point along the contour. An ear that would be a bad triangle in space is left in the front. That
// spoils the argument, so while the front has both kinds of corner every point is tested.

#include <cmath>
#include <optional>

#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"

using namespace MekTessTypes;

namespace {

enum SweepStatus {
  kSweepAgain = -1,  // Never returned: the contour was repaired, and the sweep starts over.
  kSweepDone = 0,
  kSweepVanished = -2,
  kSweepGaveUp = 1,
  kDegenerateDiagonalOnRising = 12,
  kEmptyBarOnRising = 13,
  kCutFailed = 14,
  kDegenerateDiagonalOnFalling = 22,
  kEmptyBarOnFalling = 23,
  kOnlyFlatBarsLeft = 25,
};

constexpr double kRightAngle = 1;

bool ToleratesThinTriangles() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1); }
bool ReportsVanishingInCut() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0001); }
bool TestsEveryDiagonal() {
  return MekTessInfo::LocalTessellation() && MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0001) &&
         MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_AddTestTrianMono);
}

bool IsThin(MekTessPoint::TriangleQuality quality) {
  return IsOneOf(quality, MekTessPoint::kTriangleThin, MekTessPoint::kTriangleNeedle);
}

// A strip zigzags from one end of a convex contour to the other, and should start where another one can join it.
MekTessBarre* StartOfZigzag(MekTessBarre* lowest) {
  MekTessBarre* start = lowest;
  int innerBars = 0;
  for (MekTessBarre* bar : BarChain(lowest)) {
    if (!bar->GetBarreJum() || IsEdgeOrSegment(bar->TwinContourType())) continue;
    start = bar;
    if (++innerBars == 2) break;
  }
  return start;
}

MekTessBarre* HalfwayRound(MekTessBarre* bar) {
  for (int steps = bar->GetContour()->NbBarre() / 2; steps > 0; --steps) bar = bar->GetBarreSuiv();
  return bar;
}

// One sweep. Its steps answer nothing to let it go on, and otherwise the status to end it with.
class Sweep {
 public:
  using Stop = std::optional<SweepStatus>;

  Sweep(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContour& contour, Axis axis, TriangleRun& run)
      : _Face(face), _Tolerances(tolerances), _Contour(contour), _Axis(axis), _Run(run) {}

  // Finds the two chains.
  Stop Prepare();
  bool HasExtent() const { return _Extent > _Tolerance; }
  // The lowest bar is flat and its next one, the highest, ends level with it.
  bool IsWithoutExtent() const { return _IsWithoutExtent; }
  SweepStatus Run();

 private:
  enum Side { kNoSide, kRising, kFalling };
  // An ear beside a point on the side of the previous point, or one of the fan that a point on the other side makes.
  enum EarKind { kAlongChain, kFirstOfFan, kLaterInFan };
  static Side Opposite(Side side) { return side == kRising ? kFalling : kRising; }

  Side NextSide() const;
  Stop Advance(Side side);
  Stop CutEarsBeside(MekTessBarre* newest, Side side, bool isFan);
  Stop Cut(MekTessBarre* first);
  SweepStatus Finish();
  bool FlatRunReachesOtherChain() const;

  double AngleAfter(MekTessBarre* first) const;
  Stop TestEar(MekTessBarre* first, Side side, EarKind kind, double angle, bool& fits);
  bool IsClear(const Ear& ear, const MekTessBarre* first) const;
  Stop MergeIfDegenerate(MekTessBarre* first, Side side, bool mayMerge);
  bool FitsInFan(const Ear& ear) const;
  bool FitsSurface(const Ear& ear, Side side, double angle, bool& isDoubtful) const;
  Stop TestDiagonal(MekTessBarre* first, bool& inside);

  bool IsFlat(const MekTessBarre* bar) const { return std::abs(Rise(bar, _Axis)) <= _Tolerance; }

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessContour& _Contour;
  const Axis _Axis;
  TriangleRun& _Run;
  const double _Tolerance = LevelTolerance(_Tolerances.GetMinDeltaUV());
  const bool _ChecksNormals = InUnversionedRun();

  // The next bar of each chain: _Rising leaves the front and _Falling arrives at it.
  MekTessBarre* _Rising = nullptr;
  MekTessBarre* _Falling = nullptr;
  // The last bar of each chain; they meet at the highest point.
  MekTessBarre* _RisingTop = nullptr;
  MekTessBarre* _FallingTop = nullptr;
  // The two ends of the front.
  const MekTessPoint* _RisingEnd = nullptr;
  const MekTessPoint* _FallingEnd = nullptr;
  double _Extent = 0;
  Side _LastSide = kNoSide;
  bool _Zigzags = false;
  bool _IsWithoutExtent = false;
  bool _TestsEveryPoint = false;
  bool _FrontHasEar = false;
  bool _FrontHasReflexCorner = false;
};

Sweep::Stop Sweep::Prepare() {
  MekTessBarre *lowest, *highest;
  bool vanished;
  _Contour.BarreExtreme(_Axis, _Tolerances.GetMinDeltaUV(), lowest, highest, vanished);
  if (vanished || !lowest || RemoveIfFewerThanThreeBars(_Contour)) return kSweepVanished;

  const CvxContour convexity = _Contour.GetConvexite();
  _Extent = EndLevel(highest, _Axis) - EndLevel(lowest, _Axis);
  _TestsEveryPoint = !HasExtent() || !IsOneOf(convexity, CvxConvex, _Axis == AxisU ? CvxMonotoneU : CvxMonotoneV);
  if (convexity == CvxConvex && MekTessInfo::OnlyStripes()) {
    _Zigzags = true;
    lowest = StartOfZigzag(lowest);
    highest = HalfwayRound(lowest);
  }

  _IsWithoutExtent = lowest->GetBarreSuiv() == highest && IsFlat(lowest) &&
                     std::abs(EndLevel(highest, _Axis) - StartLevel(lowest, _Axis)) <= _Tolerance;
  _Falling = lowest;
  _Rising = lowest->GetBarreSuiv();
  _RisingTop = highest;
  _FallingTop = highest->GetBarreSuiv();
  _RisingEnd = _FallingEnd = lowest->GetPoint2();
  return {};
}

SweepStatus Sweep::Run() {
  while (!HasThreeBars(_Contour) && (_Rising != _RisingTop || _Falling != _FallingTop))
    if (const Stop stop = Advance(NextSide())) return *stop;
  return Finish();
}

// Of two level points the one at the end of a flat bar comes first, since a diagonal to the other might pass over it.
Sweep::Side Sweep::NextSide() const {
  if (_Rising == _RisingTop) return kFalling;
  if (_Falling == _FallingTop) return kRising;
  if (_Zigzags) return _LastSide == kFalling ? kRising : kFalling;

  const double lead = EndLevel(_Rising, _Axis) - StartLevel(_Falling, _Axis);
  // The first point is taken on the rising chain unless the falling one is plainly lower.
  if (_LastSide == kNoSide) return lead <= _Tolerance ? kRising : kFalling;
  if (std::abs(lead) <= _Tolerance && IsFlat(_Rising) != IsFlat(_Falling)) return IsFlat(_Rising) ? kRising : kFalling;
  if (std::abs(lead) <= (UsesTolerantTests() ? _Tolerance : 0.0)) return Opposite(_LastSide);
  return lead < 0 ? kRising : kFalling;
}

Sweep::Stop Sweep::Advance(Side side) {
  MekTessBarre* newest = side == kRising ? _Rising : _Falling;
  if (!HasDirection(newest, _Tolerances.GetMinDeltaUV())) {
    if (!CollapseBar(newest)) return kSweepVanished;
    if (_LastSide == kNoSide) return kSweepGaveUp;
    return side == kRising ? kEmptyBarOnRising : kEmptyBarOnFalling;
  }
  if (side == kRising) {
    _RisingEnd = newest->GetPoint2();
    _Rising = newest->GetBarreSuiv();
  } else {
    _FallingEnd = newest->GetPoint1();
    _Falling = newest->GetBarrePrec();
  }
  const bool isFan = side != _LastSide;
  _LastSide = side;
  return CutEarsBeside(newest, side, isFan);
}

Sweep::Stop Sweep::CutEarsBeside(MekTessBarre* newest, Side side, bool isFan) {
  for (bool isFirstEar = true; !HasThreeBars(_Contour); isFirstEar = false) {
    MekTessBarre* older = side == kRising ? newest->GetBarrePrec() : newest->GetBarreSuiv();
    if (older == (side == kRising ? _Falling : _Rising)) {
      _FrontHasEar = _FrontHasReflexCorner = false;
      break;
    }
    MekTessBarre* first = side == kRising ? older : newest;
    const double angle = AngleAfter(first);
    if (angle > MekTessBarre::kStraightTurn - AngleMargin() || Ear(first).TwiceArea() <= 0) {
      _FrontHasReflexCorner = true;
      break;
    }

    const EarKind kind = !isFan ? kAlongChain : isFirstEar ? kFirstOfFan : kLaterInFan;
    bool fits = false;
    if (const Stop stop = TestEar(first, side, kind, angle, fits)) return stop;
    if (!fits) {
      _FrontHasEar = true;
      break;
    }

    if (const Stop stop = Cut(first)) return stop;
    newest = _Contour.GetBarre();
  }
  return {};
}

double Sweep::AngleAfter(MekTessBarre* first) const {
  MekTessBarre* second = first->GetBarreSuiv();
  const double tolerance = _Tolerances.GetMinDeltaUV();
  if (!HasDirection(first, tolerance) || !HasDirection(second, tolerance)) return MekTessBarre::kFoldedBack;
  return CornerAngle(first, second);
}

// Sets `fits` when the convex corner after `first` may be cut off.
Sweep::Stop Sweep::TestEar(MekTessBarre* first, Side side, EarKind kind, double angle, bool& fits) {
  const Ear ear(first);
  if (!IsClear(ear, first)) return {};
  if (const Stop stop = MergeIfDegenerate(first, side, kind != kLaterInFan)) return stop;
  if (angle == MekTessBarre::kFoldedBack) return {};

  bool isDoubtful = false;
  const bool checksNormals = _ChecksNormals && (kind != kFirstOfFan || _Run.IsEmpty());
  if (checksNormals && !(kind == kAlongChain ? FitsSurface(ear, side, angle, isDoubtful) : FitsInFan(ear))) return {};
  if (isDoubtful || TestsEveryDiagonal()) return TestDiagonal(first, fits);
  fits = true;
  return {};
}

// Every triangle is entered at its first bar, on either chain, and the rest of the contour at the twin of the new bar.
// A fan is a run of triangles entered at its apex, so only a point of the falling chain makes one here; the triangles
// from a point of the rising chain go to the strips. Older configurations test no normals in this sweep, and there the
// propeller sample, meshed at its sag, keeps three triangles turned against its surface: their corners are right in
// (u, v) and run the other way in space. That is the older behaviour, on which stored meshes rest.
Sweep::Stop Sweep::Cut(MekTessBarre* first) {
  switch (_Run.Cut(first, MekTessContour::kEnterAtFirst)) {
    case MekTessContour::kCutDone: return {};
    case MekTessContour::kChangedInCut: return kSweepAgain;
    case MekTessContour::kVanishedInCut: return ReportsVanishingInCut() ? kSweepVanished : kCutFailed;
    default: return kCutFailed;
  }
}

// The highest point closes both chains. It makes a fan from one side and, if an ear was left, tries the other.
SweepStatus Sweep::Finish() {
  for (int attempt = 0; attempt < 2 && !HasThreeBars(_Contour); ++attempt) {
    if (const Stop stop = Advance(Opposite(_LastSide))) return *stop;
    _TestsEveryPoint = true;
  }
  if (HasThreeBars(_Contour)) {
    _Run.AddLast(&_Contour);
    return kSweepDone;
  }
  if (FlatRunReachesOtherChain()) return kOnlyFlatBarsLeft;
  return _Contour.FaisLeMenageAvantDeRessortir() ? kSweepVanished : kSweepGaveUp;
}

// Whether the bars from the current one on, along its chain, are flat up to the current bar of the other chain.
bool Sweep::FlatRunReachesOtherChain() const {
  const bool isRising = _LastSide != kFalling;
  const MekTessBarre* other = isRising ? _Falling : _Rising;
  const MekTessBarre* bar = isRising ? _Rising : _Falling;
  for (int bars = _Contour.NbBarre(); bars > 0 && IsFlat(bar); --bars) {
    if (bar == other) return true;
    bar = isRising ? bar->GetBarreSuiv() : bar->GetBarrePrec();
  }
  return false;
}

// Levels within the tolerance and ears left in the front put points into later ears, and the sweep of its own has no
// test for them outside local runs. Without this one, the models of a pin socket and of a printer carriage, meshed at
// their sag, get clockwise fan triangles and triangles turned against their surface.
bool Sweep::IsClear(const Ear& ear, const MekTessBarre* first) const {
  const double clearance = DiagonalClearance(_Tolerances);
  if (_TestsEveryPoint || (_FrontHasEar && _FrontHasReflexCorner)) return !ear.HoldsAPointOf(_Contour, clearance);
  if (_FrontHasEar && (ear.Holds(_RisingEnd, clearance) || ear.Holds(_FallingEnd, clearance))) return false;
  return !ear.Holds(first->GetBarrePrec()->GetPoint1(), clearance) &&
         !ear.Holds(first->GetBarreSuiv()->GetBarreSuiv()->GetPoint2(), clearance);
}

Sweep::Stop Sweep::MergeIfDegenerate(MekTessBarre* first, Side side, bool mayMerge) {
  MekTessBarre diagonal = TrialBar(first->GetBarreSuiv()->GetPoint2(), first->GetPoint1(), _Contour);
  if (diagonal.TestDegen(SquareConfusionXyz(), false) == MekTessBarre::kNotDegenerate) return {};
  if (_Face.TestSiBarreInterneRelieEdges2(&diagonal)) return {};
  if (!mayMerge) return side == kRising ? kDegenerateDiagonalOnRising : kDegenerateDiagonalOnFalling;
  return PinchEar(_Face, first) ? kSweepAgain : kSweepVanished;
}

bool Sweep::FitsInFan(const Ear& ear) const {
  MekTessTriangleMeasures measures;
  const MekTessPoint::TriangleQuality quality = ear._Start->Get3PointNormal(ear._Tip, ear._End, measures, false);
  return quality != MekTessPoint::kTriangleFolded && (ToleratesThinTriangles() || !IsThin(quality));
}

// The ear is rated together with the triangle that the other chain's next point would make across its diagonal.
bool Sweep::FitsSurface(const Ear& ear, Side side, double angle, bool& isDoubtful) const {
  const MekTessPoint* across = side == kRising ? _Falling->GetPoint1() : _Rising->GetPoint2();
  MekTessQuadMeasures measures;
  const MekTessPoint::TriangleQuality quality = ear._Tip->VerifNormTri(ear._End, across, ear._Start, false, measures);
  if (IsOneOf(quality, MekTessPoint::kQuadFolded, MekTessPoint::kTriangleFolded)) return false;
  if (!IsThin(quality) || measures._Triangle[0]._SquareHeight < 0) return true;
  isDoubtful = ToleratesThinTriangles();
  return angle <= kRightAngle - AngleMargin();
}

Sweep::Stop Sweep::TestDiagonal(MekTessBarre* first, bool& inside) {
  MekTessBarre* last = first->GetBarreSuiv();
  MekTessBarre diagonal = TrialBar(last->GetPoint2(), first->GetPoint1(), _Contour);
  MekTessContourPtIterator iterator;
  const int result =
      _Contour.BarreInterne(&diagonal, first, last, _Tolerances, iterator, _Face.GetContainer()->GetIntersComputer(),
                            MekTessContour::kTestAtBothEnds, inside);
  if (MeansContourGone(result)) return kSweepVanished;
  if (result == MekTessContour::kChangedInConvexity || _Rising->IsRemoved() || _Falling->IsRemoved())
    return kSweepAgain;
  return {};
}

}  // namespace

int MekTessContour::TrianMono(MekTessFace& face, const MekTessToleranceSet& tolerances, Axis axis,
                              MekTessAssCont& triangles) {
  for (bool triedOtherAxis = false;;) {
    TriangleRun run(face, tolerances, axis, triangles);
    Sweep sweep(face, tolerances, *this, axis, run);
    if (const Sweep::Stop stop = sweep.Prepare()) return *stop;
    if (sweep.IsWithoutExtent() && !triedOtherAxis) {
      triedOtherAxis = true;
      axis = Other(axis);
      continue;
    }
    if (sweep.IsWithoutExtent()) ThrowInternalError();
    const SweepStatus status = sweep.Run();
    if (status == kSweepDone) run.Regroup();
    if (status != kSweepAgain) return status;
  }
}

// The clean-up after a sweep that gave up takes out only the inner bars, from the entry bar on, that join a point to
// itself, and a contour that this removes is reported gone. This departs from the clean-up's own rule, which takes out
// every inner bar met from the entry bar and always reports that the sweep gave up: that leaves chains broken (a bar
// that does not end where the next starts, twins that do not run against each other) at every level, and on real
// parts whole faces without a triangle and lost area.
bool MekTessContour::FaisLeMenageAvantDeRessortir() {
  bool removed = false;
  for (MekTessBarre* bar = _Entry; bar && bar->GetType() == BarreInner;) {
    if (!bar->JoinsPointToItself()) {
      bar = bar->GetBarreSuiv() == _Entry ? nullptr : bar->GetBarreSuiv();
      continue;
    }
    RemoveBarre(bar, removed);
    bar = removed ? nullptr : _Entry;
  }
  return removed;
}
