// Exact geometry behind polyhedral objects. Only lines and circles among curves, and planes and the four canonical
// surfaces among surfaces, have a form that a reader can use; anything else gives nothing.

#include <cmath>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "platform/math/MekMathCircle.h"
#include "platform/math/MekMathConstants.h"
#include "platform/math/MekMathLine.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/body/MekPolyExactGeometry.h"

namespace {

// Null is passed for the orientation because only the shape is wanted. The result is borrowed and
// must not be deleted, and it is null if the face has no surface.
const MekSurface* UnderlyingSurfaceOf(const MekFace& face) {
  const MekSurface* const surface = face.GetSurfaceWithOrientation(nullptr);
  return surface ? surface->GetUnderlyingSurface() : nullptr;
}

// Tries the supported classes one after another and copies their data into a new object, so the
// result does not depend on the face's surface staying alive.
std::unique_ptr<MekPolyMathSurface> CanonicalSurface(const MekSurface& surface) {
  if (const auto* plane = MekCast<MekPlane>(&surface))
    return std::make_unique<MekPolyMathPlaneSurface>(plane->GetMathPlane());
  if (const auto* cylinder = MekCast<MekCylinder>(&surface)) {
    const MekMathAxis& axis = cylinder->GetAxis();
    return std::make_unique<MekPolyMathCylinderSurface>(axis.GetOrigin(), axis.GetThirdDirection(),
                                                        cylinder->GetRadius());
  }
  if (const auto* torus = MekCast<MekTorus>(&surface)) {
    const MekMathAxis& axis = torus->GetAxis();
    return std::make_unique<MekPolyMathTorusSurface>(axis.GetOrigin(), axis.GetThirdDirection(),
                                                     torus->GetMajorRadius(), torus->GetMinorRadius());
  }
  if (const auto* sphere = MekCast<MekSphere>(&surface))
    return std::make_unique<MekPolyMathSphereSurface>(sphere->GetAxis().GetOrigin(), sphere->GetRadius());
  // The angle is turned into its complement: a cone angle of pi/6 is handed on as pi/3.
  if (const auto* cone = MekCast<MekCone>(&surface))
    return std::make_unique<MekPolyMathConeSurface>(cone->GetApex(), cone->GetAxis().GetThirdDirection(),
                                                    MekPI / 2 - cone->GetConeAngle());
  return nullptr;
}

// The normal of the first vertex as the surface's writable normal layer gives it; null without such a layer.
MekMathVector FirstWritableNormal(const MekIPolySurface& polySurface) {
  MekMathVector normal;
  MekRef<MekIPolySurfaceVertexIterator> vertices;
  if (MekFailed(polySurface.GetVertexIterator(vertices)) || !vertices) return normal;
  // Begin must come before End and Get. A surface without vertices leaves by the next line with
  // the null normal.
  vertices->Begin();
  if (vertices->End()) return normal;
  // Asking for the writable layer changes nothing; a constant surface refuses it.
  MekRef<MekIPolySurfaceVertexNormalLayer> normals;
  const_cast<MekIPolySurface&>(polySurface).GetVertexNormalLayer(normals);
  if (normals) normals->Get(vertices->Get(), normal);
  return normal;
}

}  // namespace

// Goes from the edge to its reference curve and then to a temporary math curve, which is freed on
// return. The result therefore copies what it needs.
std::unique_ptr<MekPolyMathCurve> MekPolyExactCurveOfEdge(const MekEdge& edge) {
  const MekEdgeCurve* const curve = edge.GetCurveWithOrientation(nullptr);
  const MekCurve* const underlying = curve ? curve->GetReferenceCurve() : nullptr;
  const std::unique_ptr<MekMathCurve> math = underlying ? underlying->CreateMathCurve() : nullptr;
  if (!math) return nullptr;
  if (math->IsATypeOf(MekMathCurve::kLineType)) {
    const auto& line = static_cast<const MekMathLine&>(*math);
    // The line is given by two points: origin (1,0,0) and direction (0,0,1) give (1,0,0) and
    // (1,0,1).
    return std::make_unique<MekPolyMathLineCurve>(line.GetOrigin(), line.GetOrigin() + line.GetDirection());
  }
  if (math->IsATypeOf(MekMathCurve::kCircleType)) {
    const auto& circle = static_cast<const MekMathCircle&>(*math);
    MekMathDirection u, v;
    circle.GetDirections(u, v);
    // The axis is the cross product of the circle's own directions, so it agrees with the
    // reference directions set next. With u = (1,0,0) and v = (0,1,0) it is (0,0,1).
    auto result = std::make_unique<MekPolyMathCircleCurve>(circle.GetCenter(), Cross(u, v), circle.GetRadius());
    result->SetReferenceDirections(u, v);
    return result;
  }
  return nullptr;
}

MekStatus MekPolyExactSurfaceOfFace(const MekFace& face, std::unique_ptr<MekPolyMathSurface>& surface) {
  // Emptied first, so S_FALSE always comes with a null surface.
  surface.reset();
  const MekSurface* const underlying = UnderlyingSurfaceOf(face);
  if (!underlying) return S_FALSE;
  surface = CanonicalSurface(*underlying);
  return surface ? S_OK : S_FALSE;
}

MekStatus MekPolyExactSurfaceForPolySurface(const MekFace& face, const MekIPolySurface& polySurface,
                                            std::unique_ptr<MekPolyMathSurface>& surface) {
  const MekStatus status = MekPolyExactSurfaceOfFace(face, surface);
  // Only a plane is adjusted to the mesh; the other surfaces, and a missing one, go back as they
  // are.
  if (!surface || surface->GetType() != MekPolyMathSurface::kPlaneType) return status;
  MekMathPlane& plane = static_cast<MekPolyMathPlaneSurface&>(*surface).GetPlane();
  MekMathDirection u, v;
  plane.GetDirections(u, v);
  // Negating v alone reverses the plane normal and keeps the origin and u. For u = (1,0,0), v =
  // (0,1,0) and a vertex normal of (0,0,-1) the product is -1, so v becomes (0,-1,0) and the
  // normal (0,0,-1). A null normal gives 0 and changes nothing.
  if (Dot(Cross(u, v), FirstWritableNormal(polySurface)) < 0) plane.SetDirections(u, -v);
  return status;
}
