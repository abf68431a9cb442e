// To second order, the deviation of a chord, the turn of the tangents and the squared length of a parameter move
// (du, dv) are each a quadratic form in it. A point's zone is the box of moves that keeps all three within their
// limits. Since that only sees the surface at the point, a segment is also checked on what its two ends tell together.
//
// The sag is kept along the two grid directions, not on a cell's diagonal, where the two sags add up. The twist counts
// at half its weight, so on a pure saddle the diagonal reaches four times the share of the sag: three sags on a spline.

#include "tessellation/sampling/surface/criteria/MekTessStandardSurfaceCriterion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

namespace {

// {A, B, G} for A du² + 2B du dv + G dv².
using QuadraticForm = std::array<double, 3>;

constexpr bool kNarrow = true;
constexpr bool kWiden = false;

// How the iso line of one direction bends, along itself and as it is moved sideways.
class IsoLineBend {
 public:
  IsoLineBend(const MekMathVector& first, const MekMathVector& second, const MekMathVector& mixed)
      : _SquareSpeed(first.SquareNorm()) {
    if (_SquareSpeed <= MekTessInfo::GetMekTolerance().GetDirectionEpsilon()) {
      sag = second.Norm();
      return;
    }
    const MekMathVector along = Cross(first, second), sideways = Cross(first, mixed);
    const double fourthPower = _SquareSpeed * _SquareSpeed;
    _Moves = true;
    sag = std::sqrt(along.SquareNorm() / _SquareSpeed);
    turnAlong = -0.5 * along.SquareNorm() / fourthPower;
    turnMixed = std::abs(Dot(along, sideways)) / fourthPower;
    turnSideways = -0.5 * sideways.SquareNorm() / fourthPower;
  }

  // Its radius is below a thousandth of the scale.
  bool IsCusp() const { return _Moves && sag / _SquareSpeed * MekTessInfo::GetMekTolerance().GetScale() > 1000; }

  double sag = 0;
  double turnAlong = 0;
  double turnMixed = 0;
  double turnSideways = 0;

 private:
  double _SquareSpeed;
  bool _Moves = false;
};

bool LiesInBothZones(const MekTessPointOnSurface& start, const MekTessPointOnSurface& end, int axis) {
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const double move = std::abs(start.GetParam(axis) - end.GetParam(axis));
  const double width = std::min(start.GetWidth(axis), end.GetWidth(axis));
  if (PassesEveryGeneration()) return MekTessInfo::TessCompareDist_d(move, width, tolerance.GetLengthEpsilon()) <= 0;
  return CompareWithMargin(move, width, tolerance.GetCurvatureEpsilon()) < 0;
}

}  // namespace

MekTessStandardSurfaceCriterion::MekTessStandardSurfaceCriterion(const MekTessSurface* surface,
                                                                 MekTessMemoryManager& arena,
                                                                 const MekTessSamplerData& samplerData)
    : MekTessSurfaceCriterion(samplerData), _Arena(arena), _Scale(surface ? surface->GetSagEstimationRatio() : 1.0) {
  _Flags = MekSurEvalCommand::EvalUpToSecondDerivatives;
}

double MekTessStandardSurfaceCriterion::SagData() const { return _Scale * _SamplerData->Sag2DData(); }

double MekTessStandardSurfaceCriterion::MinSagData() const { return _Scale * _SamplerData->Sag2DMinData(); }

const MekTessSurfaceZone* MekTessStandardSurfaceCriterion::CreateZone(double stepU, double stepV) const {
  return _Arena.Create<MekTessSurfaceZone>(MekTessSurfaceZone{stepU, stepV});
}

const MekTessSurfaceZone* MekTessStandardSurfaceCriterion::CreateInfiniteZone() const {
  return CreateZone(1.1 * NoLimit(), 1.1 * NoLimit());
}

const MekTessSurfaceZone* MekTessStandardSurfaceCriterion::GetZone(const MekSurEvalLocal& local) const {
  return _Arena.Create<MekTessSurfaceZone>(ComputeZone(local, *_SamplerData, _Scale));
}

MekTessSurfaceZone MekTessStandardSurfaceCriterion::ComputeZone(const MekSurEvalLocal& local,
                                                                const MekTessSamplerData& samplerData,
                                                                double sagShare) {
  const MekMathVector &su = local.GetFirstDerivativeU(), &sv = local.GetFirstDerivativeV();
  const MekMathVector& suv = local.GetSecondDerivativeUV();
  const IsoLineBend inU(su, local.GetSecondDerivativeU2(), suv), inV(sv, local.GetSecondDerivativeV2(), suv);

  MekTessSurfaceZone zone{NoLimit(), NoLimit()};
  if (samplerData.IsStepActive() && (inU.IsCusp() || inV.IsCusp())) return zone;

  const QuadraticForm sag{inU.sag, 0.5 * Dot(local.GetNormal(), suv), inV.sag};
  const QuadraticForm turn{inU.turnAlong + inV.turnSideways, inU.turnMixed + inV.turnMixed,
                           inU.turnSideways + inV.turnAlong};
  samplerData.EvaluateBox(sag, sagShare * samplerData.Sag2DData(), zone, MekTessSamplerData::kLengthForm, kNarrow);
  samplerData.EvaluateBox(turn, samplerData.AngleData(), zone, MekTessSamplerData::kAngleForm, kNarrow);
  if (samplerData.IsStepActive()) {
    const QuadraticForm length{su.SquareNorm(), Dot(su, sv), sv.SquareNorm()};
    samplerData.EvaluateBox(length, samplerData.StepData(), zone, MekTessSamplerData::kLengthForm, kNarrow);
  }
  if (IsAdaptiveMode()) {
    samplerData.EvaluateBox(sag, sagShare * samplerData.Sag2DMinData(), zone, MekTessSamplerData::kLengthForm, kWiden);
    samplerData.EvaluateBox(turn, samplerData.AngleDataMax(), zone, MekTessSamplerData::kAngleForm, kNarrow);
  }
  return zone;
}

void MekTessStandardSurfaceCriterion::CheckPoints(const MekTessPointOnSurface& start, const MekTessPointOnSurface& end,
                                                  MekTessCheckResult& result) const {
  if (!_SamplerData) return MekRIXnull();
  const MekTessSamplerData& limits = *_SamplerData;
  const double squareLength = start.SquareDistanceTo(end);
  if (!LiesInBothZones(start, end, 0) || !LiesInBothZones(start, end, 1))
    result.SetReasonIsZone(MekTessCheckResult::kSurfaceZone);
  else if (start.EvalDotNormal(end) <= limits.AngleDotData() && squareLength > limits.Sag2DSquareEstimation())
    result.SetReasonIsAngle();
  else if (limits.IsStepActive() && squareLength >= limits.SquareStep())
    result.SetReasonIsStep();
  else if (result.IsSuccessful() && std::max(start.MinDistanceToNormalPlane(end), end.MinDistanceToNormalPlane(start)) >
                                        limits.Sag2DEstimationData())
    result.SetReasonIsTangent();
  else
    return;
  result.SetObjectIsASurface();
}
