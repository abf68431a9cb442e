/*
 * Evaluates one component of an edge curve at parameters given on the edge curve. The three
 * evaluation methods first pass their parameter through ToPCurve, which picks the conversion by
 * the current mapping complexity, so a change of complexity takes effect at the next call. The
 * constructor settles once whether the surface's criterion judges segments.
 */
#include "tessellation/sampling/edge/MekTessPCurveRIX.h"

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekPCurve.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/edge/MekTessEdgeCurve.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

namespace {

// A canonical surface asks for no more points than the curve in space does, unless they are to match an even grid.
bool ChecksSegmentsOn(const MekSurface& surface) {
  const bool isCanonical = surface.GetUnderlyingSurface()->IsATypeOf(MekCanonicalSurfaceType);
  // Previous regularization outweighs the even grid: with both on, a canonical surface still goes
  // unchecked.
  return !isCanonical || (AsksForEvenGrid() && !UsesPreviousRegularization());
}

}  // namespace

MekTessPCurveRIX::MekTessPCurveRIX(const MekEdgeCurve& edgeCurve, MekPCurve& pcurve, MekTessSurface& surface)
    : MekTessPCurve(&surface), _EdgeCurve(edgeCurve), _PCurve(pcurve) {
  // Otherwise the criterion stays null, and CheckPoints returns without judging the segment.
  if (ChecksSegmentsOn(*pcurve.GetSurface())) _Criterion = surface.GetCriterion();
}

MekCrvParam MekTessPCurveRIX::ToPCurve(double parameter) const {
  const MekCrvParam onEdge = _EdgeCurve.CreateParam(parameter);
  // Unchecked counts as complex too, so once a point has been refused, the retry also converts its
  // parameter differently.
  const bool isComplex = GetMappingComplexity() != kPlainMapping;
  if (isComplex && MekTessEdgeCurve::GetEdgeCurveStrategy() == MekTessEdgeCurve_GetPoint::kConvertWithinSag) {
    // The constructor takes the surface by reference, so GetSurface is not null here.
    const double tolerance = GetSurface()->GetSamplingData()->ApproximateResolution();
    return _EdgeCurve.ConvertParamWithin(onEdge, _EdgeCurve, _PCurve, tolerance);
  }
  return _EdgeCurve.ConvertParam(onEdge, _EdgeCurve, _PCurve, isComplex);
}

void MekTessPCurveRIX::EvalSecondDerivative(double parameter, MekCrvEvalLocal& local) const {
  _PCurve.Eval(ToPCurve(parameter), MekCrvEvalCommand::EvalSecondDerivative, local);
}

void MekTessPCurveRIX::GetParamOnSurface(double parameter, MekSurParam& uv) const {
  uv = _PCurve.EvalParamOnSurface(ToPCurve(parameter));
}

void MekTessPCurveRIX::EvalUpToSecondDerivative(double parameter, MekSurParam& uv, MekMathVector2D& first,
                                                MekMathVector2D& second) const {
  uv = _PCurve.EvalParamOnSurface(ToPCurve(parameter), first, second);
}
