// The questions that the triangulators ask about bars: is this one too short to stay, do these two lie over each other,
// may a strip cross this one?

#include <algorithm>
#include <utility>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessBarre.h"

using namespace MekTessTypes;

namespace {

bool SeesLoopsAndMarkers() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_BarreConf); }
bool TestsBarsOfAnyLengthInUv() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool SparesDegenerateIsoBars() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool ChecksStepAcrossStrip() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool HasFirstGeneration() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0001); }

bool TightensOnShortBars() {
  return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1) &&
         !MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1);
}

bool RefusesStripWithoutDirection() { return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_AddTestTrianMono); }

bool HasExternalCurveDiscretization() {
  return (MekTessInfo::Get_ExternalDiscretization() && MekTessInfo::Get_ContextForExternalDiscretization()) ||
         MekTessInfo::Get_CurveDiscretizer();
}

double SquareLengthEpsilon() { return MekSquare(MekTessInfo::GetMekTolerance().GetLengthEpsilon()); }
bool IsClosing(TypeBarre type) { return WithoutMarker(type, MarkerNew) == BarreClosing; }

// A local run must keep the points that an edge shares with faces which are not meshed again.
bool JoinsSharedPoints(const MekTessBarre& bar) {
  if (!MekTessInfo::LocalTessellation()) return false;
  const auto typeOf = [stripped = SeesLoopsAndMarkers()](const MekTessPoint* point) {
    return stripped ? WithoutMarker(WithoutMarker(point->GetType(), MarkerOnSegment), MarkerNew) : point->GetType();
  };
  const TypePoint start = typeOf(bar.GetPoint1()), end = typeOf(bar.GetPoint2());
  return (IsEdgeSample(start) && IsEdgeSample(end)) || (start == PointVertex && end == PointVertex);
}

bool IsTooShort(const MekTessBarre& bar, double squareTolerance) {
  if (bar.JoinsPointToItself() && SeesLoopsAndMarkers()) return true;
  if (JoinsSharedPoints(bar)) return false;
  const double squareLengthUv = bar.GetPoint1()->SquareDistPtUv(bar.GetPoint2());
  if (squareLengthUv >= MekTessInfo::GetMekTolerance().GetScale() * MekMathInfinite && !TestsBarsOfAnyLengthInUv())
    return false;
  if (TolerantZero(squareLengthUv, SquareLengthEpsilon())) return squareTolerance > 0;
  return !IsClosing(bar.GetType()) && bar.GetPoint1()->SquareDistPtXyz(bar.GetPoint2()) < squareTolerance;
}

bool LiesOnCylinder(const MekTessBarre& bar) {
  const MekSurface* const surface = bar.GetContour() ? bar.GetFace()->GetSurface() : nullptr;
  return surface && surface->GetUnderlyingSurface()->IsATypeOf(MekCylinderType);
}

// On the scale of the bar angles, 4 for a full turn, bars may lie over each other within a quarter turn of folding
// back (1 and 3). On a cylinder only much sharper turns count; 0.15 and 3.75 are old values that meshes depend on.
bool IsSharpTurn(const MekTessBarre& bar, double turn) {
  const double margin = UsesTolerantTests() ? MekTessInfo::GetMekTolerance().GetDirectionEpsilon() : 0;
  const auto isOutside = [&](double low, double high) { return turn <= low + margin || turn >= high - margin; };
  return isOutside(1, 3) && (isOutside(0.15, 3.75) || !LiesOnCylinder(bar));
}

// Two bars longer than ten tolerances may stray further from each other's line and still fold (1.1 in the first
// generation, 2.8 since); a bar shorter than two tolerances would pass as confused with almost anything, so newer runs
// tighten its test to 0.12.
double ConfusionTolerance(double squareTolerance, double shorterSquareLength) {
  if (shorterSquareLength > 100 * squareTolerance) return squareTolerance * (HasFirstGeneration() ? 1.1 : 2.8);
  return shorterSquareLength < 4 * squareTolerance && TightensOnShortBars() ? squareTolerance * 0.12 : squareTolerance;
}

bool HasDirection(MekTessBarre* bar, double tolerance) {
  double angle;
  return bar && bar->Angle(Forward, tolerance, angle);
}

enum class Corner { kConvex, kFolded, kNotConvex };

Corner RateStripCorner(MekTessBarre* arriving, MekTessBarre* leaving, double tolerance) {
  constexpr double kWidestTurn = 1.99;
  const bool canLeave = HasDirection(leaving, tolerance), canArrive = HasDirection(arriving, tolerance);
  if (!(canLeave && canArrive) && RefusesStripWithoutDirection()) return Corner::kFolded;
  const double turn = arriving->AngleB1B2(Forward, leaving, Forward);
  return turn == MekTessBarre::kFoldedBack ? Corner::kFolded
         : turn >= kWidestTurn             ? Corner::kNotConvex
                                           : Corner::kConvex;
}

// The first generation split the refusals of a strip step more finely.
struct StripRefusal {
  int _Fine, _Coarse;
  operator int() const { return HasFirstGeneration() ? _Fine : _Coarse; }
};

constexpr StripRefusal kFoldedAtEnd{2, 2}, kNotConvexAtEnd{3, 2}, kFoldedAtStart{4, 3}, kNotConvexAtStart{5, 3},
    kBadTriangles{6, 4};

bool BreaksStepLimits(const MekTessPoint& point, const MekTessPoint* other) {
  const auto squareLimit = [](double limit) { return limit > 0 ? limit * limit : limit; };
  double squareDistance;
  return point.VerifLong(other, squareLimit(MekTessInfo::GetStep()), squareLimit(MekTessInfo::GetStepMin()),
                         squareDistance) != MekTessPoint::kLengthOk;
}

}  // namespace

bool MekTessBarre::TestDegenXyz(double squareTolerance, double& squareLength) const {
  if (!_Start || !_End) return ReportNull(false);
  squareLength = -1;
  if (_Type == BarreFolded || IsClosing(_Type)) return false;
  squareLength = _Start->SquareDistPtXyz(_End);
  return squareLength < squareTolerance;
}

MekTessBarre::Degeneracy MekTessBarre::TestDegen(double squareTolerance, bool remove) {
  if (!_Start || !_End) return ReportNull(kNotDegenerate);
  if (_Type == BarreFolded || !IsTooShort(*this, squareTolerance)) return kNotDegenerate;
  bool contourRemoved = false;
  if (remove && !ExceedsMarker(_Type, MarkerNew)) RemoveOfContour(contourRemoved);
  return contourRemoved ? kContourGone : kDegenerate;
}

bool MekTessBarre::TestBarConf(int sense, const MekTessBarre* next, int nextSense, double turn, double squareTolerance,
                               double& squareLength, double& nextSquareLength) const {
  if (!next) return ReportNull(false);
  if (!IsSharpTurn(*this, turn)) return false;
  if ((IsDegenerateIso(_Type) || IsDegenerateIso(next->_Type)) && SparesDegenerateIsoBars()) return false;

  const BarEnd corner = sense == Forward ? AtEnd : AtStart, nextCorner = nextSense == Forward ? AtStart : AtEnd;
  const bool hasSenses = IsOneOf(sense, Forward, Backward) && IsOneOf(nextSense, Forward, Backward);
  if (!_Start || !_End || !next->_Start || !next->_End || (hasSenses && PointAt(corner) != next->PointAt(nextCorner)))
    return ReportNull(false);
  if (squareLength == -1) squareLength = _Start->SquareDistPtUv(_End);
  if (nextSquareLength == -1) nextSquareLength = next->_Start->SquareDistPtUv(next->_End);

  // The far end of the shorter bar is measured against the longer one.
  double squareGap = -1;
  const double epsilon = SquareLengthEpsilon();
  if (!TolerantZero(squareLength, epsilon) && !TolerantZero(nextSquareLength, epsilon)) {
    if (TolerantCompare(squareLength, nextSquareLength, epsilon) > 0)
      DistPtLineUV(next->PointOpposite(nextCorner), squareGap);
    else
      next->DistPtLineUV(PointOpposite(corner), squareGap);
  }
  return squareGap < ConfusionTolerance(squareTolerance, std::min(squareLength, nextSquareLength));
}

bool MekTessBarre::TestConfusionMatter(MekTessBarre* first, int, MekTessBarre* second, int) {
  if (!HasExternalCurveDiscretization() || !first || !second || first == second) return false;
  if (first->_Type != BarreBoundary || second->_Type != BarreBoundary) return false;
  if (first->_Previous == second) std::swap(first, second);

  const double tolerance = MekTessInfo::GetMekTolerance().GetAngleEpsilon() * 0.01;
  MekTessBarre* const before = first->_Previous;
  MekTessBarre* const after = second->_Next;
  if (!HasDirection(first, tolerance) || !HasDirection(before, tolerance) || !HasDirection(after, tolerance))
    return false;
  return before->AngleB1B2(Forward, after, Forward) <= first->AngleB1B2(Forward, before, Forward);
}

//          apex
//         /    \         The quadrangle must be convex at both ends of the bar, and its other diagonal, which a strip
//     start -> end       may draw instead, must be short enough and make two good triangles.
//         \    /
//        twinApex
int MekTessBarre::VerifStripe(double tolerance) const {
  if (!_Twin || !_Next || !_Previous || !_Twin->_Next || !_Twin->_Previous) return ReportNull(kStripAllowed);
  const MekTessPoint* const apex = _Next->_End;
  const MekTessPoint* const twinApex = _Twin->_Next->_End;
  if (!apex || !twinApex) return ReportNull(kStripAllowed);
  if (apex->VerifWidth(twinApex) != MekTessPoint::kWithinWidths) return kStripTooWide;
  if (ChecksStepAcrossStrip() && BreaksStepLimits(*apex, twinApex)) return kStripTooWide;

  if (const Corner corner = RateStripCorner(_Twin->_Previous, _Next, tolerance); corner != Corner::kConvex)
    return corner == Corner::kFolded ? kFoldedAtEnd : kNotConvexAtEnd;
  if (const Corner corner = RateStripCorner(_Previous, _Twin->_Next, tolerance); corner != Corner::kConvex)
    return corner == Corner::kFolded ? kFoldedAtStart : kNotConvexAtStart;

  MekTessQuadMeasures measures;
  if (_Twin->_Start->VerifNormTri(apex, _Start, _Twin->_Previous->_Start, true, measures)) return kBadTriangles;
  return kStripAllowed;
}
