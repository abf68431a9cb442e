// Each step goes to the foot of the point on the tangent plane, and is halved until it brings the surface closer.

#include "platform/geometry/surfaces/MekIRIXDistanceMinPtSur.h"

#include <algorithm>

#include "platform/math/MekMathVector2D.h"
#include "platform/math/MekTolerance.h"

namespace {

// Bounds on the work: at most 100 accepted steps, each tried at up to 20 lengths, the last being
// the full step divided by 2 to the power 19.
constexpr int kMaxSteps = 100;
constexpr int kMaxHalvings = 20;

// The slight damping keeps the system regular at a pole, where one derivative vanishes.
MekMathVector2D StepOnTangentPlane(const MekSurEvalLocal& local, const MekMathPoint& point) {
  const MekMathVector &alongU = local.GetFirstDerivativeU(), &alongV = local.GetFirstDerivativeV();
  const MekMathVector offset = point - local.GetPoint();
  const double damping = 1e-12 * (alongU.SquareNorm() + alongV.SquareNorm());
  const double e = alongU.SquareNorm() + damping, f = Dot(alongU, alongV), g = alongV.SquareNorm() + damping;
  const double p = Dot(offset, alongU), q = Dot(offset, alongV);
  // Solves the normal equations e x + f y = p and f x + g y = q by Cramer's rule. For derivatives
  // (2, 0, 0) and (0, 1, 0) and the offset (4, 3, 5) the step is about (2, 3); the normal part 5
  // drops out.
  const double determinant = e * g - f * f;
  return determinant > 0 ? MekMathVector2D(g * p - f * q, e * q - f * p) / determinant : MekMathVector2D();
}

}  // namespace

MekSurParam MekIRIXDistanceMinPtSur::WithinLimits(double u, double v) const {
  // Empty limits must not reach std::clamp, which needs low <= high.
  if (_Limits.IsEmpty() || _Limits.IsInfinite()) return _Surface.CreateParam(u, v);
  return _Surface.CreateParam(std::clamp(u, _Limits.GetLow().GetParamU(), _Limits.GetHigh().GetParamU()),
                              std::clamp(v, _Limits.GetLow().GetParamV(), _Limits.GetHigh().GetParamV()));
}

void MekIRIXDistanceMinPtSur::Run(const MekMathPoint& point, const MekSurParam& start) {
  MekSurEvalLocal local;
  // Leaves its evaluation in local, from which the next step is computed. An accepted trial is the
  // last one evaluated, so local then belongs to _Foot.
  const auto distanceAt = [&](const MekSurParam& param) {
    _Surface.Eval(param, MekSurEvalCommand::EvalUpToFirstDerivatives, local);
    return local.GetPoint().DistanceTo(point);
  };
  const auto descend = [&](MekMathVector2D step) {
    for (int halving = 0; halving < kMaxHalvings; ++halving, step = step / 2) {
      if (step.Norm() < MekGetDefaultTolerance().GetParameterEpsilon()) return false;
      const MekSurParam trial = WithinLimits(_Foot.GetParamU() + step[0], _Foot.GetParamV() + step[1]);
      // Strictly closer, so a step that clamping cancels at a limit counts as no progress and the
      // search ends.
      if (const double distance = distanceAt(trial); distance < _Distance) {
        _Foot = trial;
        _Distance = distance;
        return true;
      }
    }
    return false;
  };

  _Foot = WithinLimits(start.GetParamU(), start.GetParamV());
  _Distance = distanceAt(_Foot);
  for (int count = 0; count < kMaxSteps && descend(StepOnTangentPlane(local, point)); ++count) continue;
}
