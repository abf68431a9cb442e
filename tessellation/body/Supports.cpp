// The four supports: class ids, tags, the math getters (a support keeps no math object, so the constant getters
// answer null and the writable ones refuse) and clones.

#include <new>

#include "platform/geometry/curves/MekCurve.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekPolyExactGeometry.h"
#include "tessellation/body/MekPolyRIXCurveSupport.h"
#include "tessellation/body/MekPolyRIXEdgeSupport.h"
#include "tessellation/body/MekPolyRIXFaceSupport.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"

namespace {

// CastTo tells the supports apart by these values alone, so they must stay distinct: with two
// equal ids it would static_cast a layer to the wrong class.
constexpr MekPolyClassID kCurveSupportID =
    MekPolyClassID::Make(0x5077A0D2, 0x4EBE, 0x4674, {0xBB, 0x3B, 0xCC, 0xC5, 0x30, 0x08, 0x5A, 0xE2});
constexpr MekPolyClassID kEdgeSupportID =
    MekPolyClassID::Make(0xFB2649BB, 0xFC7A, 0x4CE8, {0x95, 0x6D, 0x56, 0xCD, 0x67, 0x1C, 0x62, 0x5B});
constexpr MekPolyClassID kFaceSupportID =
    MekPolyClassID::Make(0xEEED41BB, 0x1BD8, 0x4895, {0x90, 0xDF, 0x0A, 0xD3, 0xB6, 0x75, 0xF4, 0x81});
constexpr MekPolyClassID kVertexSupportID =
    MekPolyClassID::Make(0xD11487F0, 0x62AA, 0x4D6C, {0xA1, 0x5E, 0x56, 0x20, 0xFC, 0xE7, 0x84, 0x82});

// Downcasts by class id instead of dynamic_cast and gives null for a layer of another id. Layer is
// deduced with or without const, and Result takes the same constness, so one template serves both
// Cast overloads of a support.
template <class Support, class Layer>
auto* CastTo(Layer* layer) {
  using Result = std::conditional_t<std::is_const_v<Layer>, const Support, Support>;
  // The null test has to come first, since the id is read through the layer. The cast of nullptr
  // gives both returns the same type, which the deduced return type needs.
  if (!layer || MekIPolyLayer::CompareClassID(layer->GetClassID(), Support::ClassID()) != 0) return (Result*)nullptr;
  return static_cast<Result*>(layer);
}

// Succeeds without an object too, with the id 0, so a caller has to look at the id and not at the
// status. PolyCellOf in the body reader likewise takes 0 as no cell.
MekStatus TagOf(const MekIRIXObject* object, unsigned int& id) {
  id = object ? static_cast<unsigned int>(object->GetPersistentTag()) : 0;
  return S_OK;
}

// S_FALSE is a success code by the usual status convention, so a caller that tests only for
// failure must still test the pointer before using it.
template <class Math>
MekStatus KeepsNone(const Math*& math) {
  math = nullptr;
  return S_FALSE;
}

}  // namespace

const MekPolyClassID& MekPolyRIXCurveSupport::ClassID() { return kCurveSupportID; }
MekPolyRIXCurveSupport* MekPolyRIXCurveSupport::Cast(MekIPolyLayer* layer) {
  return CastTo<MekPolyRIXCurveSupport>(layer);
}
const MekPolyRIXCurveSupport* MekPolyRIXCurveSupport::Cast(const MekIPolyLayer* layer) {
  return CastTo<MekPolyRIXCurveSupport>(layer);
}
MekStatus MekPolyRIXCurveSupport::GetID(unsigned int& id) const { return TagOf(_Curve, id); }
// Leaves the caller's pointer as it was, whereas the constant overload sets it to null. The
// pointer's type takes part in the choice: passing a pointer to a const curve picks the constant
// overload even on a writable support.
MekStatus MekPolyRIXCurveSupport::GetMathCurve(MekPolyMathCurve*& /*curve*/) { return E_FAIL; }
MekStatus MekPolyRIXCurveSupport::GetMathCurve(const MekPolyMathCurve*& curve) const { return KeepsNone(curve); }
MekStatus MekPolyRIXCurveSupport::GetMathSurface(MekPolyMathSurface*& /*surface*/) { return E_FAIL; }
MekStatus MekPolyRIXCurveSupport::GetMathSurface(const MekPolyMathSurface*& surface) const {
  return KeepsNone(surface);
}
// The copy is a new object that the caller has to take over, or null when memory runs out.
MekIPolySupport* MekPolyRIXCurveSupport::Clone() const { return new (std::nothrow) MekPolyRIXCurveSupport(*this); }

const MekPolyClassID& MekPolyRIXEdgeSupport::ClassID() { return kEdgeSupportID; }
MekPolyRIXEdgeSupport* MekPolyRIXEdgeSupport::Cast(MekIPolyLayer* layer) {
  return CastTo<MekPolyRIXEdgeSupport>(layer);
}
const MekPolyRIXEdgeSupport* MekPolyRIXEdgeSupport::Cast(const MekIPolyLayer* layer) {
  return CastTo<MekPolyRIXEdgeSupport>(layer);
}
MekStatus MekPolyRIXEdgeSupport::GetID(unsigned int& id) const { return TagOf(_Edge, id); }
MekStatus MekPolyRIXEdgeSupport::GetMathCurve(MekPolyMathCurve*& /*curve*/) { return E_FAIL; }
MekStatus MekPolyRIXEdgeSupport::GetMathCurve(const MekPolyMathCurve*& curve) const { return KeepsNone(curve); }
MekStatus MekPolyRIXEdgeSupport::GetMathSurface(MekPolyMathSurface*& /*surface*/) { return E_FAIL; }
MekStatus MekPolyRIXEdgeSupport::GetMathSurface(const MekPolyMathSurface*& surface) const { return KeepsNone(surface); }
MekIPolySupport* MekPolyRIXEdgeSupport::Clone() const { return new (std::nothrow) MekPolyRIXEdgeSupport(*this); }
// Builds a curve on each call and hands its ownership to the caller, so the support still keeps
// none. The status is S_OK whatever the builder gives, so only the pointer can tell whether there
// is a curve. The edge must not be null here, though GetID accepts that.
MekStatus MekPolyRIXEdgeSupport::GetNewMathCurve(std::unique_ptr<MekPolyMathCurve>& curve) const {
  curve = MekPolyExactCurveOfEdge(*_Edge);
  return S_OK;
}

const MekPolyClassID& MekPolyRIXFaceSupport::ClassID() { return kFaceSupportID; }
MekPolyRIXFaceSupport* MekPolyRIXFaceSupport::Cast(MekIPolyLayer* layer) {
  return CastTo<MekPolyRIXFaceSupport>(layer);
}
const MekPolyRIXFaceSupport* MekPolyRIXFaceSupport::Cast(const MekIPolyLayer* layer) {
  return CastTo<MekPolyRIXFaceSupport>(layer);
}
// Needs a face, as do GetNewMathSurface and IsPlanar; only GetID copes with a null one.
short MekPolyRIXFaceSupport::GetGeometryOrientation() const { return _Face->GetOrientation(); }
MekStatus MekPolyRIXFaceSupport::GetID(unsigned int& id) const { return TagOf(_Face, id); }
MekStatus MekPolyRIXFaceSupport::GetMathSurface(MekPolyMathSurface*& /*surface*/) { return E_FAIL; }
MekStatus MekPolyRIXFaceSupport::GetMathSurface(const MekPolyMathSurface*& surface) const { return KeepsNone(surface); }
MekIPolySupport* MekPolyRIXFaceSupport::Clone() const { return new (std::nothrow) MekPolyRIXFaceSupport(*this); }
// Passes on the builder's own status, unlike GetNewMathCurve of the edge support.
MekStatus MekPolyRIXFaceSupport::GetNewMathSurface(std::unique_ptr<MekPolyMathSurface>& surface) const {
  return MekPolyExactSurfaceOfFace(*_Face, surface);
}
// Looks at the underlying surface, so a plane wrapped in another surface counts as planar too. The
// answer 0 covers both a surface of another type and a face with no surface, so it does not prove
// that the face is curved.
unsigned char MekPolyRIXFaceSupport::IsPlanar() const {
  const MekSurface* const surface = _Face->GetSurfaceWithOrientation(nullptr);
  const MekSurface* const underlying = surface ? surface->GetUnderlyingSurface() : nullptr;
  return underlying && underlying->IsATypeOf(MekPlaneType) ? 1 : 0;
}

const MekPolyClassID& MekPolyRIXVertexSupport::ClassID() { return kVertexSupportID; }
MekPolyRIXVertexSupport* MekPolyRIXVertexSupport::Cast(MekIPolyLayer* layer) {
  return CastTo<MekPolyRIXVertexSupport>(layer);
}
const MekPolyRIXVertexSupport* MekPolyRIXVertexSupport::Cast(const MekIPolyLayer* layer) {
  return CastTo<MekPolyRIXVertexSupport>(layer);
}
// The id and the clone follow the same rules as in the other supports, but there are no math
// getters here, as a vertex has neither curve nor surface.
MekStatus MekPolyRIXVertexSupport::GetID(unsigned int& id) const { return TagOf(_Vertex, id); }
MekIPolySupport* MekPolyRIXVertexSupport::Clone() const { return new (std::nothrow) MekPolyRIXVertexSupport(*this); }
