// The operations that every edge mesh view inherits: the check of its parameter subdivision against its parameters,
// and the evaluation of a point from its normalised parameter.

#include <algorithm>
#include <cmath>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekMathBox.h"
#include "platform/math/MekTolerance.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"
#include "tessellation/views/MekRIXUVEdgeMeshBasicItf.h"

namespace {

// The tolerance of the edge's own factory goes first; the default serves only an edge without a
// factory.
const MekTolerance& ToleranceOf(const MekEdge& edge) {
  const MekGeoFactory* factory = edge.GetFactory();
  return factory ? factory->GetTolerance() : MekGetDefaultTolerance();
}

}  // namespace

MekStatus MekRIXUVEdgeMeshBasicItf::GetCoordsBoundingBox(MekMathBox& /*box*/) const { return E_FAIL; }

// Compares each stored parameter with the one the subdivision gives. When either side is
// unavailable there is nothing to compare and the answer is S_OK.
MekStatus MekRIXUVEdgeMeshBasicItf::CheckParamSubdivision() const {
  if (!AreParamsAvailable() || !IsParamSubdivisionAvailable()) return S_OK;
  const MekEdge* edge = GetEdge();
  if (!edge) return E_FAIL;
  const double absolute = ToleranceOf(*edge).GetParameterEpsilon();
  const double relative = MekGetDefaultTolerance().GetRelativeEpsilon();
  MekRIXUVParamSubdivision1D subdivision;
  if (const MekStatus status = GetParamSubdivision(subdivision); MekFailed(status)) return status;
  MekRawColldouble params;
  subdivision.GetLocalParams(*edge, params);
  // The sign is tested before the cast, which would turn a negative size into a large count.
  if (params.Size() < 0 || static_cast<unsigned>(params.Size()) != GetNbPoints()) return E_FAIL;
  for (unsigned i = 0; i < GetNbPoints(); ++i) {
    double t = 0;
    if (const MekStatus status = GetNormalizedParam(i, t); MekFailed(status)) return status;
    const double s = params[static_cast<int>(i) + 1];
    // The negated form makes a NaN on either side fail. If relative were 0.001 and absolute 0.01,
    // then t = 0.5 and s = 0.505 would pass, as 0.005 is below 0.010505.
    if (!(std::fabs(t - s) <= std::max(std::fabs(s), std::fabs(t)) * relative + absolute)) return E_FAIL;
  }
  return S_OK;
}

MekStatus MekRIXUVEdgeMeshBasicItf::GetCoordsUsingEval(unsigned i, double& x, double& y, double& z) const {
  if (GetNbPoints() < 2) return E_FAIL;
  const MekEdge* edge = GetEdge();
  if (!edge || !edge->GetStartVertex() || !edge->GetEndVertex() || !edge->GetCurve() || !edge->GetStartPoint() ||
      !edge->GetEndPoint())
    return E_FAIL;
  double t = 0;
  if (MekFailed(GetNormalizedParam(i, t))) return E_FAIL;
  const double w0 = edge->GetStartPoint()->GetParam().GetParam(), w1 = edge->GetEndPoint()->GetParam().GetParam();
  // t runs from the lower to the higher curve parameter, whichever end of the edge holds it: w0 =
  // 8, w1 = 2 and t = 0.25 give 2 * 0.75 + 8 * 0.25 = 3.5.
  const double w = std::min(w0, w1) * (1 - t) + std::max(w0, w1) * t;
  const MekEdgeCurve& curve = *edge->GetCurve();
  const MekMathPoint point = curve.EvalPoint(MekCrvParam(w, curve.GetParamReference()));
  x = point.GetX();
  y = point.GetY();
  z = point.GetZ();
  return S_OK;
}
