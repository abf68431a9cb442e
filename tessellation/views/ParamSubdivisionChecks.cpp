// The parameter checks of a rich face mesh: the parameters along each edge must be those its compact curve
// subdivision expands to, and each inner point's UV must be the grid node, cell centre or explicit UV that its grid
// position names.

#include <algorithm>
#include <cmath>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

namespace {

// Accepts a null face or one without a factory and falls back to the default tolerance, so a
// caller may ask before it has tested the face.
const MekTolerance& ToleranceOf(const MekFace* face) {
  const MekGeoFactory* factory = face ? face->GetFactory() : nullptr;
  const MekTolerance& tolerance = factory ? factory->GetTolerance() : MekGetDefaultTolerance();
  if (tolerance.GetErrorCount() > 0) MekToleranceError();
  return tolerance;
}

// Two one-sided tests, both false when a or b is NaN, so a NaN never passes as agreement. A
// difference equal to the bound is accepted.
bool Within(double a, double b, double bound) { return a - b <= bound && b - a <= bound; }

// Compared with the raw kind from GetPositionOnGrid, so the numbers matter. The surface check
// takes every value other than the first two as an explicit UV.
enum GridKind : unsigned { kGridNode = 0, kCellCentre = 1, kExplicitUv = 2 };

}  // namespace

// Expands each edge's compact subdivision and compares it point by point with GetParamOnEdge. A
// mesh without edge parameters passes at once.
MekStatus MekRIXUVFaceMeshRichItf::CheckCurveParamSubdivision() const {
  if (!AreEdgeParamsAvailable()) return S_OK;
  const MekFace* face = GetFace();
  const double tp = ToleranceOf(face).GetParameterEpsilon();
  const double r = MekGetDefaultTolerance().GetRelativeEpsilon();
  MekListPtrMekCell edges;
  // A null face has come this far on the default tolerance and is refused here.
  if (!face || MekFailed(MekRIXFaceBoundaryQuery::GetAllEdges(*face, edges))) return E_FAIL;
  MekStatus status = S_OK;
  for (MekCell* cell : edges) {
    MekEdge* edge = MekCast<MekEdge>(cell);
    // An edge without a compact subdivision has nothing to compare and does not fail the check.
    if (!edge || !IsCrvParamSubdivisionAvailableForEdge(*edge)) continue;
    MekRIXUVParamSubdivision1D subdivision;
    if (status = GetCrvParamSubdivision(edge, subdivision); MekFailed(status)) return status;
    MekRawColldouble params;
    subdivision.GetLocalParams(*edge, params);
    // Must precede the loop, which runs over the expanded count: with unequal counts it would ask
    // for points the edge lacks or leave some uncompared.
    if (static_cast<unsigned>(params.Size()) != GetNbPointsOnEdge(edge)) return E_FAIL;
    for (int k = 0; k < params.Size(); ++k) {
      // The collection counts from 1 and the edge's points from 0, so entry 1 goes with point 0.
      const double s = params[k + 1];
      double t = 0;
      if (status = GetParamOnEdge(edge, static_cast<unsigned>(k), t); MekFailed(status)) return status;
      // A relative part plus an absolute one: near 1000 the bound is about 1000 * r + tp, and near
      // 0 tp still leaves room for rounding.
      if (!Within(t, s, std::max(std::fabs(s), std::fabs(t)) * r + tp)) return E_FAIL;
    }
  }
  return status;
}

// Rebuilds the U and V grid lines from their compact form, then compares each point's stored UV
// with the one its grid position gives.
MekStatus MekRIXUVFaceMeshRichItf::CheckSurfParamSubdivision() const {
  if (!AreUVsAvailable() || !IsSurfParamSubdivisionAvailable()) return S_OK;
  MekRIXUVParamSubdivision1D uSubdivision, vSubdivision;
  MekStatus status = GetSurfParamSubdivision(uSubdivision, vSubdivision);
  MekRawColldouble u, v;
  if (MekSucceeded(status))
    status =
        MekPolyGenericSubdivision::ComputeFromCompactData(uSubdivision.GetBuffer(), uSubdivision.GetBufferSize(), u);
  if (MekSucceeded(status))
    status =
        MekPolyGenericSubdivision::ComputeFromCompactData(vSubdivision.GetBuffer(), vSubdivision.GetBufferSize(), v);
  const MekFace* face = GetFace();
  const MekSurLimits* limits = face ? face->GetLimits() : nullptr;
  // Tested before the pending status, so a face without limits gives E_FAIL whatever the
  // expansions returned.
  if (!limits) return E_FAIL;
  if (MekFailed(status)) return status;
  double uMin = 0, vMin = 0, uMax = 0, vMax = 0;
  limits->GetExtremities(uMin, vMin, uMax, vMax);
  // The expanded values are fractions of the face's range: with uMin 2 and uMax 6, 0.25 becomes 2
  // + 0.25 * 4 = 3.
  for (double& p : u) p = uMin + p * (uMax - uMin);
  for (double& p : v) p = vMin + p * (vMax - vMin);

  const double r = MekGetDefaultTolerance().GetRelativeEpsilon();
  for (unsigned i = 0; i < GetNbPoints(); ++i) {
    double pu = 0, pv = 0;
    if (status = GetUV(i, pu, pv); MekFailed(status)) return status;
    unsigned iu = 0, iv = 0, kind = 0;
    if (status = GetPositionOnGrid(i, iu, iv, kind); MekFailed(status)) return status;
    // Starting from the stored UV lets a finite explicit UV, which has no grid value, agree with
    // itself in the last comparison.
    double eu = pu, ev = pv;
    if (kind == kGridNode) {
      // Both directions are tested before failing, so a point outside in both prints both
      // warnings.
      bool inside = true;
      if (iu >= static_cast<unsigned>(u.Size())) {
        MekRIXOutput::GetOut() << "Warning 2DCoords-1: I=" << iu << ", UParams.Size()=" << u.Size() << "\n";
        inside = false;
      }
      if (iv >= static_cast<unsigned>(v.Size())) {
        MekRIXOutput::GetOut() << "Warning 2DCoords-1: J=" << iv << ", VParams.Size()=" << v.Size() << "\n";
        inside = false;
      }
      if (!inside) return E_FAIL;
      eu = u[static_cast<int>(iu) + 1];
      ev = v[static_cast<int>(iv) + 1];
    } else if (kind == kCellCentre) {
      bool inside = true;
      // A cell also needs the node after it: with 5 parameters, index 3 is the last accepted,
      // since 4 + 1 >= 5. The sum is made in 64 bits because the largest 32-bit index plus 1 would
      // wrap to 0 and pass.
      if (std::uint64_t{iu} + 1 >= static_cast<unsigned>(u.Size())) {
        MekRIXOutput::GetOut() << "Warning 2DCoords-2: Loc=1, I=" << iu << ", UParams.Size()=" << u.Size() << "\n";
        inside = false;
      }
      if (std::uint64_t{iv} + 1 >= static_cast<unsigned>(v.Size())) {
        MekRIXOutput::GetOut() << "Warning 2DCoords-2: Loc=1, J=" << iv << ", VParams.Size()=" << v.Size() << "\n";
        inside = false;
      }
      if (!inside) return E_FAIL;
      // The middle of nodes iu and iu + 1, which are entries iu + 1 and iu + 2 in a collection
      // counted from 1.
      eu = (u[static_cast<int>(iu) + 1] + u[static_cast<int>(iu) + 2]) * 0.5;
      ev = (v[static_cast<int>(iv) + 1] + v[static_cast<int>(iv) + 2]) * 0.5;
    } else if (iu != 0 || iv != 0) {
      return E_FAIL;
    }
    // The added 1 keeps the bound from vanishing near zero: it is about r for values near 0 and
    // 100 * r for values near 99.
    if (!Within(eu, pu, (std::max(std::fabs(eu), std::fabs(pu)) + 1) * r) ||
        !Within(ev, pv, (std::max(std::fabs(ev), std::fabs(pv)) + 1) * r)) {
      MekRIXOutput::GetOut() << "Warning 2DCoords-3: SubdParam != Param, "
                             << "SubdParam(" << eu << "," << ev << "), "
                             << "Param(" << pu << "," << pv << "), Location=" << kind << "\n";
      return E_FAIL;
    }
  }
  return status;
}
