// Surfaces that a profile curve sweeps out, by turning or by sliding.

#include <cmath>

#include "platform/geometry/surfaces/MekRevolutionSurface.h"
#include "platform/geometry/surfaces/MekTabulatedSurface.h"
#include "platform/math/MekTolerance.h"

namespace {

// Builds a frame whose third direction is the given one, which must be a unit vector, and whose
// first points from the axis towards the profile. With origin O, direction K and a profile point
// (2, 0, 5), the cross product is (0, 2, 0), so second is J and first is J x K = I.
MekMathAxis AxisFacing(const MekCurve& profile, const MekMathPoint& origin, const MekMathVector& direction) {
  MekMathVector second;
  // A candidate's length is the sample's distance from the axis, so the farthest of the three
  // samples decides; on a tie the earlier one stays.
  for (const double fraction : {0.0, 0.25, 0.5}) {
    const MekMathVector candidate =
        Cross(direction, profile.EvalPoint(profile.GetLimits().GetParamAt(fraction)) - origin);
    if (candidate.SquareNorm() > second.SquareNorm()) second = candidate;
  }
  if (second.SquareNorm() == 0) second = Cross(direction, std::abs(direction.GetX()) < 0.5 ? MekMathI : MekMathJ);
  second.Normalize();
  return {origin, Cross(second, direction), second};
}

MekSurLimits LimitsAlong(const MekCurve& profile, double vLow, double vHigh) {
  return {profile.GetLimits().GetLow().GetParam(), vLow, profile.GetLimits().GetHigh().GetParam(), vHigh};
}

}  // namespace

MekRevolutionSurface::MekRevolutionSurface(MekCurve& profile, const MekMathPoint& origin,
                                           const MekMathVector& direction, double vPerRadian)
    : _Profile(&profile), _Axis(AxisFacing(profile, origin, direction.Normalized())), _VPerRadian(vPerRadian) {
  SetKnotVectors(profile.GetKnotVector(), nullptr);
  // One full turn: v ends at 2 pi for a factor of 1, and at about 62.8 for a factor of 10.
  SetLimits(LimitsAlong(profile, 0, Mek2PI * vPerRadian));
}

// A derivative in u is the profile's, turned. One in v is the cross product with the angular velocity.
MekRevolutionSurface::MekRevolutionSurface(MekCurve& profile, const MekMathAxis& axis, double vPerRadian)
    : _Profile(&profile), _Axis(axis), _VPerRadian(vPerRadian) {
  SetKnotVectors(profile.GetKnotVector(), nullptr);
  SetLimits(LimitsAlong(profile, 0, Mek2PI * vPerRadian));
}

void MekRevolutionSurface::Derive(double u, double v, int order, MekSurDerivatives& s) const {
  MekCrvDerivatives profile;
  _Profile->Derive(OnPatchInUseU(u), order, profile);
  const MekMathVector origin = _Axis.GetOrigin() - MekMathO;
  const MekMathVector& direction = _Axis.GetThirdDirection();
  const double angle = v / _VPerRadian;
  const double cosine = std::cos(angle), sine = std::sin(angle);
  // The part along the axis is kept and only the rest turns. About K by a quarter turn, (2, 0, 5)
  // keeps (0, 0, 5) and its (2, 0, 0) becomes (0, 2, 0), giving (0, 2, 5).
  const auto turned = [&](const MekMathVector& vector) {
    const MekMathVector along = Dot(vector, direction) * direction;
    return along + cosine * (vector - along) + sine * Cross(direction, vector);
  };

  const MekMathVector arm = turned(profile[0] - origin);
  s._S = origin + arm;
  if (order < 1) return;
  // The chain rule puts 1 / _VPerRadian into each v derivative: at distance 2 from the axis and 10
  // v per radian, _Sv has length 0.2.
  const MekMathVector velocity = direction * (1 / _VPerRadian);
  s._Su = turned(profile[1]);
  s._Sv = Cross(velocity, arm);
  if (order < 2) return;
  s._Suu = turned(profile[2]);
  // The velocity does not depend on u or v, so each further v derivative is one more cross product
  // of a result already computed above.
  s._Suv = Cross(velocity, s._Su);
  s._Svv = Cross(velocity, s._Sv);
  if (order < 3) return;
  s._Suuu = turned(profile[3]);
  s._Suuv = Cross(velocity, s._Suu);
  s._Suvv = Cross(velocity, s._Suv);
  s._Svvv = Cross(velocity, s._Svv);
}

int MekRevolutionSurface::GetCircularIsoLines() const {
  return _Profile->IsATypeOf(MekCircleType) ? kBothIsoDirections : MekIsoParamU;
}

MekTabulatedSurface::MekTabulatedSurface(MekCurve& profile, const MekMathVector& direction)
    : _Profile(&profile), _Direction(direction) {
  const double reach = MekGetDefaultTolerance().GetModelSize();
  SetKnotVectors(profile.GetKnotVector(), nullptr);
  // The direction is unbounded, so v is cut at the model size on both sides of the profile.
  SetLimits(LimitsAlong(profile, -reach, reach));
}

void MekTabulatedSurface::Derive(double u, double v, int order, MekSurDerivatives& s) const {
  MekCrvDerivatives profile;
  _Profile->Derive(OnPatchInUseU(u), order, profile);
  s._S = profile[0] + v * _Direction;
  s._Su = profile[1];
  s._Sv = _Direction;
  if (order < 2) return;
  s._Suu = profile[2];
  s._Suuu = profile[3];
  // _Sv is constant and _Su does not depend on v, so every mixed or repeated v derivative is zero.
  s._Suv = s._Svv = s._Suuv = s._Suvv = s._Svvv = {};
}
