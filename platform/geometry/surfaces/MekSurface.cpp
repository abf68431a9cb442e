#include "platform/geometry/surfaces/MekSurface.h"

#include <algorithm>

namespace {

// Below this squared ratio a derivative, or the cross product of both, is negligible beside the others.
constexpr double kNegligibleSquareRatio = 1e-8;

// A place within this fraction of the limits from a pole, on either side, gets the normal of the pole.
constexpr double kPoleReach = 1e-5;

// How far to step aside from a pole where the second derivatives vanish too, as a fraction of the limits.
constexpr double kStepAside = 1e-3;

}  // namespace

MekMathPoint MekSurface::EvalPoint(const MekSurParam& param) const {
  MekSurEvalLocal local;
  Eval(param, MekSurEvalCommand::EvalPoint, local);
  return local.GetPoint();
}

MekMathVector MekSurface::EvalNormal(const MekSurParam& param) const {
  MekSurEvalLocal local;
  Eval(param, MekSurEvalCommand::EvalNormal, local);
  return local.GetNormal();
}

void MekSurface::EvalFirstDeriv(const MekSurParam& param, MekMathVector& alongU, MekMathVector& alongV) const {
  MekSurEvalLocal local;
  Eval(param, MekSurEvalCommand::EvalFirstDerivatives, local);
  alongU = local.GetFirstDerivativeU();
  alongV = local.GetFirstDerivativeV();
}

// Where Su x Sv vanishes, its direction is that in which it grows on the way into the surface.
MekMathVector MekSurface::NormalAt(double u, double v, const MekSurDerivatives& derivatives) const {
  const MekMathVector cross = Cross(derivatives._Su, derivatives._Sv);
  if (!IsNearlySingular(derivatives)) return cross * (1 / cross.Norm());

  const MekMathVector2D move = MoveOffSingularity(u, v, derivatives);
  MekSurDerivatives s;
  Derive(u, v, 2, s);
  const MekMathVector growth =
      Cross(move[0] * s._Suu + move[1] * s._Suv, s._Sv) + Cross(s._Su, move[0] * s._Suv + move[1] * s._Svv);
  const double speed = s._Su.SquareNorm() + s._Sv.SquareNorm();
  if (growth.Norm() > kNegligibleSquareRatio * speed)
    return (cross.Norm() > kPoleReach * growth.Norm() ? cross : growth).Normalized();

  Derive(u + kStepAside * move[0], v + kStepAside * move[1], 1, s);
  const MekMathVector aside = Cross(s._Su, s._Sv);
  return aside.SquareNorm() > 0 ? aside.Normalized() : MekMathK;
}

bool MekSurface::IsNearlySingular(const MekSurDerivatives& derivatives) {
  const double speed = derivatives._Su.SquareNorm() + derivatives._Sv.SquareNorm();
  return Cross(derivatives._Su, derivatives._Sv).SquareNorm() <= kNegligibleSquareRatio * speed * speed;
}

MekMathVector2D MekSurface::MoveOffSingularity(double u, double v, const MekSurDerivatives& derivatives) const {
  const MekSurParam middle = _Limits.GetParamAt(0.5, 0.5);
  const double speedU = derivatives._Su.SquareNorm(), speedV = derivatives._Sv.SquareNorm();
  const bool uStandsStill = speedU < 2 * kNegligibleSquareRatio * speedV;
  const bool vStandsStill = speedV < 2 * kNegligibleSquareRatio * speedU;
  return {uStandsStill ? 0 : middle.GetParamU() - u, vStandsStill ? 0 : middle.GetParamV() - v};
}

void MekSurface::SetLimits(const MekSurLimits& limits) {
  double uLow, vLow, uHigh, vHigh;
  limits.GetExtremities(uLow, vLow, uHigh, vHigh);
  _Limits = MekSurLimits(uLow, vLow, uHigh, vHigh, &_Reference);
  if (limits.IsInfinite()) _Limits.SetExtent(MekSurLimits::Extent::Infinite);
}

void MekSurface::RestoreLimits(const MekSurLimits& limits) {
  double uLow, vLow, uHigh, vHigh;
  limits.GetExtremities(uLow, vLow, uHigh, vHigh);
  _Limits = MekSurLimits(uLow, vLow, uHigh, vHigh, &_Reference);
  _Limits.SetExtent(limits.IsEmpty()      ? MekSurLimits::Extent::Empty
                    : limits.IsInfinite() ? MekSurLimits::Extent::Infinite
                                          : MekSurLimits::Extent::Finite);
}

MekSurLimits MekSurface::GetMaxLimits() const {
  const auto widen = [](const MekKnotVector* knots, double& low, double& high) {
    if (!knots) return;
    low = std::min(low, knots->GetKnots().front());
    high = std::max(high, knots->GetKnots().back());
  };
  double uLow, vLow, uHigh, vHigh;
  _Limits.GetExtremities(uLow, vLow, uHigh, vHigh);
  widen(GetKnotVectorU(), uLow, uHigh);
  widen(GetKnotVectorV(), vLow, vHigh);
  return {uLow, vLow, uHigh, vHigh, &_Reference};
}
