/*
 * Finds the representations of a point on edge curves and on a surface, and builds such
 * representations. Both searches walk the span from the virtual GetGatheredPoints in the order of
 * gathering, so a point that gathers nothing answers null.
 */
#include "platform/geometry/MekPoint.h"

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/surfaces/MekSurface.h"

MekPointOnEdgeCurve* MekPoint::GetNextPointOnEdgeCurve(const MekPointOnEdgeCurve* previous) const {
  bool pastPrevious = previous == nullptr;
  for (MekPoint* point : GetGatheredPoints()) {
    MekPointOnEdgeCurve* onCurve = MekCast<MekPointOnEdgeCurve>(point);
    if (onCurve && pastPrevious) return onCurve;
    // Marked only after the return above, so the search resumes behind the previous point. A
    // previous point that was not gathered here gives null.
    if (point == previous) pastPrevious = true;
  }
  return nullptr;
}

MekPointOnSurface* MekPoint::GetPointOnSurface(const MekSurface& surface) const {
  for (MekPoint* point : GetGatheredPoints()) {
    MekPointOnSurface* onSurface = MekCast<MekPointOnSurface>(point);
    if (onSurface && onSurface->GetSurface() == &surface) return onSurface;
  }
  return nullptr;
}

// The base class is initialised before _Param, so the parameter is made once for the position and
// again for the member.
MekPointOnEdgeCurve::MekPointOnEdgeCurve(MekEdgeCurve& curve, double t)
    : MekKindOf(curve.EvalPoint(curve.CreateParam(t))), _Curve(&curve), _Param(curve.CreateParam(t)) {}

MekPointOnEdgeCurve::MekPointOnEdgeCurve(MekEdgeCurve& curve, double t, const MekMathPoint& position)
    : MekKindOf(position), _Curve(&curve), _Param(curve.CreateParam(t)) {}

MekPointOnSurface::MekPointOnSurface(MekSurface& surface, double u, double v, const MekMathPoint& position)
    : MekKindOf(position), _Surface(&surface), _Param(surface.CreateParam(u, v)) {}

MekPointOnSurface::MekPointOnSurface(MekSurface& surface, double u, double v)
    : MekKindOf(surface.EvalPoint(surface.CreateParam(u, v))), _Surface(&surface), _Param(surface.CreateParam(u, v)) {}
