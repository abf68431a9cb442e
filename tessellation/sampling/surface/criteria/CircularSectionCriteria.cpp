/*
 * Turns the bending of a surface at one point into the largest grid steps there. Each GetZone
 * finds a radius of curvature in u from the derivatives, LongestChord makes a length of it, and
 * ParameterStep divides that by the speed of the iso line. Where u is straight or its derivatives
 * nearly vanish, its step stays at NoLimit().
 */
#include "tessellation/sampling/surface/criteria/CircularSectionCriteria.h"

#include <algorithm>
#include <cmath>

#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"

namespace {

// The longest chord on a circle: the sag limits a large circle and the angle a small one.
double LongestChord(double radius, const MekTessSamplerData& limits, double sagShare) {
  const double sagData = sagShare * limits.Sag2DData(), minSagData = sagShare * limits.Sag2DMinData();
  const double squareCotangent = MekSquare(limits.InvTangentAngle());
  // With a full share and a sag of 0.1, sagData is 0.8, so a radius of 20 gets a chord of 4, whose
  // sag is 16 / (8 * 20) = 0.1.
  if (radius > squareCotangent * sagData) return std::sqrt(sagData * radius);
  // On so small a circle the wider angle is allowed, but only until the chord's sag reaches the
  // minimum one.
  if (IsAdaptiveMode() && radius <= squareCotangent * minSagData)
    return std::min(limits.AngleTangentDataMax() * radius, std::sqrt(minSagData * radius));
  return limits.AngleTangentData() * radius;
}

// The parameter move that covers a length. Where the surface stands still, an unversioned run sets hardly any limit.
double ParameterStep(double length, const MekMathVector& derivative) {
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const double squareSpeed = derivative.SquareNorm();
  // Other runs take a speed near zero as 1, so the length itself becomes the step.
  if (!InUnversionedRun())
    return squareSpeed > tolerance.GetDirectionEpsilon() ? length / std::sqrt(squareSpeed) : length;
  const double speed =
      squareSpeed > tolerance.GetRelativeEpsilon() ? std::sqrt(squareSpeed) : tolerance.GetDirectionEpsilon();
  return std::min(length / speed, NoLimit());
}

}  // namespace

const MekTessSurfaceZone* MekTessPlainSurfaceCriterion::GetZone(const MekSurEvalLocal& local) const {
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const MekMathVector& su = local.GetFirstDerivativeU();
  const MekMathVector normal = Cross(su, local.GetFirstDerivativeV());
  double stepU = NoLimit();
  // Keeps Normalized() and the division by the squared speed away from vectors that nearly vanish.
  if (MekSquare(su.SquareNorm()) > tolerance.GetSquareRelativeEpsilon() &&
      normal.SquareNorm() >= tolerance.GetRelativeEpsilon()) {
    const double curvature = Dot(normal.Normalized(), local.GetSecondDerivativeU2()) / su.SquareNorm();
    if (MekSquare(curvature) > tolerance.GetRelativeEpsilon())
      stepU = ParameterStep(LongestChord(1 / std::abs(curvature), *_SamplerData, _Scale), su);
  }
  return CreateZone(stepU, NoLimit());
}

const MekTessSurfaceZone* MekTessFixedValueSurfaceCriterion::GetZone(const MekSurEvalLocal& local) const {
  const double epsilon = MekTessInfo::GetMekTolerance().GetRelativeEpsilon();
  const MekMathVector& su = local.GetFirstDerivativeU();
  double stepU = NoLimit();
  if (local.GetNormal().SquareNorm() >= epsilon && MekSquare(su.SquareNorm()) > epsilon) {
    // On a circle of radius 10 with its angle as u, both derivatives have length 10, which gives
    // 100 / 1000 = 0.1. A norm has no sign, so 1 / curvature needs no abs.
    const double curvature = Cross(su, local.GetSecondDerivativeU2()).Norm() / (su.SquareNorm() * su.Norm());
    if (MekSquare(curvature) > epsilon) stepU = ParameterStep(LongestChord(1 / curvature, *_SamplerData, _Scale), su);
  }
  return CreateZone(stepU, ParameterStep(LongestChord(_Radius, *_SamplerData, _Scale), local.GetFirstDerivativeV()));
}
