// The two ways of sampling an edge curve without a criterion: the caller's discretiser and the chordal march. Both
// yield ascending parameters, which become points as they are.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/math/MekMathCircle.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/curve/ChordalSteps.h"
#include "tessellation/sampling/curve/MekTessCurveCriterion.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"
#include "tessellation/sampling/edge/MekTessEdgeCurve.h"

namespace {

// The caller's set begins and ends with the limits, which are left out here.
std::vector<double> AskExternalDiscretizer(const MekCurve& curve, const MekCrvLimits& limits) {
  MekMathSetOfPointsND* answer = nullptr;
  int succeeded = 0;
  if (HasExternalCurveFunction()) {
    void* const context = MekTessInfo::Get_ContextForExternalDiscretization();
    succeeded = MekTessInfo::Get_ExternalDiscretization()(context, &curve, limits, answer);
  } else if (MekTessCurveDiscretizer* discretizer = MekTessInfo::Get_CurveDiscretizer()) {
    succeeded = discretizer->Discretize(&curve, limits, answer);
  }
  const std::unique_ptr<MekMathSetOfPointsND> points(answer);

  std::vector<double> parameters;
  if (!succeeded || !points) return parameters;
  for (int index = 1; index + 1 < points->GetNumberOfPoints(); ++index) parameters.push_back(*points->GetPoint(index));
  return parameters;
}

// Empty for a curve that is no circle, and for an arc that needs no inner point.
std::vector<double> DivideCircle(const MekCurve& curve, const MekCrvLimits& limits, const MekTessSamplerData& data) {
  const auto form = curve.HasMathCurve() ? curve.CreateMathCurve() : nullptr;
  const auto* circle = dynamic_cast<const MekMathCircle*>(form.get());
  if (!circle) return {};

  // By halves, because the ends of a full circle tell nothing of the angle between them.
  const double middle = limits.GetParamAt(0.5).GetParam();
  const double sweep = AngleSweptOnCircle(curve, *circle, limits.GetLow().GetParam(), middle) +
                       AngleSweptOnCircle(curve, *circle, middle, limits.GetHigh().GetParam());
  const int intervals = MekTessArcNbPoints(circle->GetRadius(), 0, sweep, data.Sag1D(), data.Angle(), data.Step()) - 1;

  std::vector<double> parameters;
  for (int index = 1; index < intervals; ++index)
    parameters.push_back(limits.GetParamAt(static_cast<double>(index) / intervals).GetParam());
  return parameters;
}

// Nothing when a step fails or stands still. The steps taken until then would leave the rest of the curve as one
// chord, whatever its sag; with no answer the curve is refined by its criterion instead, as when the march cannot
// start.
std::optional<std::vector<double>> March(const MekCurve& curve, const MekCrvLimits& limits,
                                         const MekTessSamplerData& data) {
  constexpr int kSamples = 5;
  // The diagonal of a square cell with such sides still keeps the step.
  const double longestChord = 0.707 * data.Step();
  const double span = limits.GetHigh() - limits.GetLow();

  std::vector<double> parameters;
  MekMathPoint point;
  double distance = 0.0;
  for (MekCrvParam current = limits.GetLow(), next;; current = next) {
    const MekTessChordalStepCode code = MekTessChordalCurveStep(&curve, &limits, current, data.Sag1D(), 0.1 * span,
                                                                span, point, next, distance, kSamples, longestChord);
    if (code == kChordalEndReached) return parameters;
    if (code != kChordalStepTaken || !(current < next)) return std::nullopt;
    parameters.push_back(next.GetParam());
  }
}

}  // namespace

void MekTessEdgeCurve::InsertBetweenEnds(std::span<const double> ascendingParameters) {
  for (const double parameter : ascendingParameters) {
    if (RunsUpwards())
      InsertPoint(parameter, _LastPoint->GetPrevious(), _LastPoint);
    else
      InsertPoint(parameter, _FirstPoint, _FirstPoint->GetNext());
  }
}

void MekTessEdgeCurve::DiscretizeByExternalFunction(MekTessContainer* container) {
  if (!_EdgeCurve || !_EdgeCurve->GetReferenceCurve()) return;
  MekTessPointOnCurve* first = nullptr;
  MekTessPointOnCurve* last = nullptr;
  GetExtremities(first, last, container);
  if (!first || !last) return MekRIXnull();
  const MekCrvLimits limits(_StartParameter, _EndParameter, _EdgeCurve->GetParamReference());
  InsertBetweenEnds(AskExternalDiscretizer(*_EdgeCurve, limits));
}

MekStatus MekTessEdgeCurve::DiscretizeByChordalDiscretizer(MekTessContainer* container) {
  if (!_EdgeCurve || !_EdgeCurve->GetReferenceCurve() || !_CurveSampler) return E_FAIL;
  const MekTessSamplerData& data = *_CurveSampler->GetSamplingData();
  const MekCrvLimits limits(_StartParameter, _EndParameter, _EdgeCurve->GetParamReference());
  std::optional<std::vector<double>> parameters = DivideCircle(*_EdgeCurve, limits, data);
  if (parameters->empty()) parameters = March(*_EdgeCurve->GetReferenceCurve(), limits, data);
  if (!parameters) return E_FAIL;

  MekTessPointOnCurve* first = nullptr;
  MekTessPointOnCurve* last = nullptr;
  GetExtremities(first, last, container);
  if (!first || !last) return E_FAIL;
  InsertBetweenEnds(*parameters);
  return S_OK;
}
