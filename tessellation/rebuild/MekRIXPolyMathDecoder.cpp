// The exact geometry of rebuilt meshes. Lines, circles and the elementary surfaces become canonical objects of the
// polyhedral layer, whose parameters are lengths (line, plane) or arc lengths (circle, cylinder, sphere, torus); an
// affine map takes the modeller's parameters to them. The cone keeps the modeller's u, shifted, with its u per
// radian beside it, and lengths from its apex along the rulings. Everything else is wrapped, so that a consumer
// still evaluates the true geometry.

#include "tessellation/rebuild/MekRIXPolyMathDecoder.h"

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "platform/math/MekMathCircle.h"
#include "platform/math/MekMathConstants.h"
#include "platform/math/MekMathLine.h"
#include "tessellation/rebuild/MekPolyMathRIXCurve.h"
#include "tessellation/rebuild/MekPolyMathRIXSurface.h"

namespace {

// The affine map of one surface parameter: the angle or the length is scale x parameter + shift.
struct ParamMap {
  double _Scale = 1;
  double _Shift = 0;
};

template <class Surface>
ParamMap UMapOf(const Surface& surface) {
  ParamMap map;
  surface.GetUParamTransformation(map._Scale, map._Shift);
  return map;
}

template <class Surface>
ParamMap VMapOf(const Surface& surface) {
  ParamMap map;
  surface.GetVParamTransformation(map._Scale, map._Shift);
  return map;
}

// Copies the leading directions of the modeller's axis system into the canonical object.
void CopyFrame(const MekMathAxis& axis, int count, MekPolyMathAxisSurface& target) {
  const MekMathDirection directions[3] = {axis.GetFirstDirection(), axis.GetSecondDirection(),
                                          axis.GetThirdDirection()};
  target.SetReferenceFrame(directions, count);
}

// A canonical surface and the six coefficients of its map.
struct Canonical {
  std::unique_ptr<MekPolyMathQuadSurface> _Surface;
  MekMathTransformation2D _Map;
};

Canonical FromPlane(const MekPlane& plane) {
  const ParamMap u = UMapOf(plane), v = VMapOf(plane);
  Canonical result{std::make_unique<MekPolyMathPlaneSurface>(plane.GetMathPlane()), {}};
  result._Map.SetCoef(u._Scale, 0, 0, v._Scale, u._Shift, v._Shift);
  return result;
}

Canonical FromCylinder(const MekCylinder& cylinder) {
  const MekMathAxis& axis = cylinder.GetAxis();
  const double radius = cylinder.GetRadius();
  const ParamMap u = UMapOf(cylinder), v = VMapOf(cylinder);
  auto surface = std::make_unique<MekPolyMathCylinderSurface>(axis.GetOrigin(), axis.GetThirdDirection(), radius);
  CopyFrame(axis, 2, *surface);
  Canonical result{std::move(surface), {}};
  result._Map.SetCoef(u._Scale * radius, 0, 0, v._Scale, u._Shift * radius, 0);
  return result;
}

Canonical FromSphere(const MekSphere& sphere) {
  const MekMathAxis& axis = sphere.GetAxis();
  const double radius = sphere.GetRadius();
  const ParamMap u = UMapOf(sphere), v = VMapOf(sphere);
  auto surface = std::make_unique<MekPolyMathSphereSurface>(axis.GetOrigin(), radius);
  CopyFrame(axis, 3, *surface);
  Canonical result{std::move(surface), {}};
  result._Map.SetCoef(u._Scale * radius, 0, 0, v._Scale * radius, u._Shift * radius, v._Shift * radius);
  return result;
}

// A cone whose u does not turn (a scale of 0) keeps neither a shift nor a u per radian.
Canonical FromCone(const MekCone& cone) {
  const MekMathAxis& axis = cone.GetAxis();
  const ParamMap u = UMapOf(cone), v = VMapOf(cone);
  auto surface = std::make_unique<MekPolyMathConeSurface>(cone.GetApex(), axis.GetThirdDirection(),
                                                          MekPI / 2 - cone.GetConeAngle());
  CopyFrame(axis, 2, *surface);
  surface->SetOrigin(axis.GetOrigin());
  surface->SetUScale(u._Scale != 0 ? 1 / u._Scale : 0);
  Canonical result{std::move(surface), {}};
  result._Map.SetCoef(1, 0, 0, v._Scale, u._Scale != 0 ? u._Shift / u._Scale : 0, v._Shift);
  return result;
}

// Only a torus whose major radius is at least its minor one, a ring torus, has the canonical form.
Canonical FromTorus(const MekTorus& torus) {
  const double major = torus.GetMajorRadius(), minor = torus.GetMinorRadius();
  if (major < minor) return {};
  double uPerRadian, vPerRadian, startAngle;
  torus.GetParamFactors(uPerRadian, vPerRadian, startAngle);
  const MekMathAxis& axis = torus.GetAxis();
  auto surface = std::make_unique<MekPolyMathTorusSurface>(axis.GetOrigin(), axis.GetThirdDirection(), major, minor);
  CopyFrame(axis, 2, *surface);
  Canonical result{std::move(surface), {}};
  result._Map.SetCoef(major / uPerRadian, 0, 0, minor / vPerRadian, startAngle * uPerRadian, 0);
  return result;
}

Canonical CanonicalOf(const MekSurface& surface) {
  if (surface.IsATypeOf(MekPlaneType)) return FromPlane(static_cast<const MekPlane&>(surface));
  if (!surface.IsATypeOf(MekCanonicalSurfaceType)) return {};
  if (const auto* cylinder = MekCast<MekCylinder>(&surface)) return FromCylinder(*cylinder);
  if (const auto* torus = MekCast<MekTorus>(&surface)) return FromTorus(*torus);
  if (const auto* sphere = MekCast<MekSphere>(&surface)) return FromSphere(*sphere);
  if (const auto* cone = MekCast<MekCone>(&surface)) return FromCone(*cone);
  return {};
}

}  // namespace

MekStatus MekRIXPolyMathDecoder::ComputeCanonicMathCurveFromExact(const MekMathCurve& curve,
                                                                  std::unique_ptr<MekPolyMathCurve>& result,
                                                                  MekMathTransformation1D* transformation) {
  MekMathTransformation1D map;
  result.reset();
  if (curve.IsATypeOf(MekMathCurve::kLineType)) {
    const auto& line = static_cast<const MekMathLine&>(curve);
    result = std::make_unique<MekPolyMathLineCurve>(line.GetOrigin(), line.GetOrigin() + line.GetDirection());
    map.SetCoef(line.GetScale(), 0);
  } else if (curve.IsATypeOf(MekMathCurve::kCircleType)) {
    const auto& circle = static_cast<const MekMathCircle&>(curve);
    MekMathDirection first, second;
    circle.GetDirections(first, second);
    auto canonical =
        std::make_unique<MekPolyMathCircleCurve>(circle.GetCenter(), Cross(first, second), circle.GetRadius());
    canonical->SetReferenceDirections(first, second);
    result = std::move(canonical);
    map.SetCoef(circle.GetScale(), circle.GetShift());
  }
  if (transformation) *transformation = map;
  return result ? S_OK : S_FALSE;
}

MekStatus MekRIXPolyMathDecoder::ComputeCanonicMathSurfaceFromExact(const MekSurface& surface,
                                                                    std::unique_ptr<MekPolyMathQuadSurface>& result,
                                                                    MekMathTransformation2D* transformation) {
  Canonical canonical = CanonicalOf(surface);
  result = std::move(canonical._Surface);
  if (transformation) *transformation = canonical._Map;
  return result ? S_OK : S_FALSE;
}

MekStatus MekRIXPolyMathDecoder::ComputeApproxMathCurveFromExact(const MekEdgeCurve* curve,
                                                                 std::unique_ptr<MekPolyMathCurve>& result,
                                                                 MekMathTransformation1D* transformation) {
  result.reset();
  const MekCurve* const reference = curve ? curve->GetReferenceCurve() : nullptr;
  if (!reference) return E_FAIL;
  MekStatus status = S_OK;
  if (const std::unique_ptr<MekMathCurve> math = reference->CreateMathCurve()) {
    status = ComputeCanonicMathCurveFromExact(*math, result, transformation);
    if (result) return status;
  }
  result = std::make_unique<MekPolyMathRIXCurve>(_Factory, _Configuration, curve, false);
  return status;
}

MekStatus MekRIXPolyMathDecoder::ComputeApproxSurfaceFromExact(const MekSurface* surface, const MekSurLimits* limits,
                                                               std::unique_ptr<MekPolyMathQuadSurface>& result,
                                                               MekMathTransformation2D* transformation) {
  result.reset();
  const MekSurface* const reference = surface ? surface->GetUnderlyingSurface() : nullptr;
  if (!reference) return E_FAIL;
  const MekStatus status = ComputeCanonicMathSurfaceFromExact(*reference, result, transformation);
  if (!result) result = std::make_unique<MekPolyMathRIXSurface>(_Factory, _Configuration, reference, limits, 1, false);
  return status;
}
