// The adapters of the four tessellators and the interface meta classes that bind each interface to its
// tessellator's class, made when the library loads.

#include <new>

#include "tessellation/body/MekIRIXTessellatorAdapters.h"
#include "tessellation/frontend/MekBodyTessellator.h"
#include "tessellation/frontend/MekCellTessellator.h"
#include "tessellation/frontend/MekCurveTessellator.h"
#include "tessellation/frontend/MekSurfaceTessellator.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessPolyIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"

using BodyAdapter = MekRIXTessellatorAdapter<MekIRIXBodyTessellator, MekBodyTessellator>;
using CellAdapter = MekRIXTessellatorAdapter<MekIRIXCellTessellator, MekCellTessellator>;
using CurveAdapter = MekRIXTessellatorAdapter<MekIRIXCurveTessellator, MekCurveTessellator>;
using SurfaceAdapter = MekRIXTessellatorAdapter<MekIRIXSurfaceTessellator, MekSurfaceTessellator>;

// The common meta class handed to all four interface meta classes below. Its four nulls stand
// where those pass the tessellator's class, this meta class and the two Make functions. As a
// function-local static it is built on the first call, so it is ready whichever initializer asks
// for it first.
const MekRIXItfMetaClass& MekIRIXVirtualImplMetaClass() {
  static const MekRIXItfMetaClass metaClass({"MekIRIXVirtualImpl"}, nullptr, nullptr, nullptr, nullptr);
  return metaClass;
}

namespace {

// The adapter class of each interface, and the meta class that binds the interface to the tessellator's class.
template <class Interface>
struct AdapterOf;
// The general template has no definition, so an interface without a specialization here fails to
// compile as soon as Make names its Type.
template <>
struct AdapterOf<MekIRIXBodyTessellator> {
  using Type = MekIRIXBodyTessellatorImpl;
};
template <>
struct AdapterOf<MekIRIXCellTessellator> {
  using Type = MekIRIXCellTessellatorImpl;
};
template <>
struct AdapterOf<MekIRIXCurveTessellator> {
  using Type = MekIRIXCurveTessellatorImpl;
};
template <>
struct AdapterOf<MekIRIXSurfaceTessellator> {
  using Type = MekIRIXSurfaceTessellatorImpl;
};

// Holds one static per pair of interface and tessellator, so LoadTime and GetClassDescriptor get
// the same object at the same address, whichever of them comes first.
template <class Interface, class Tessellator>
const MekRIXItfMetaClass& InterfaceMetaClass() {
  using Adapter = MekRIXTessellatorAdapter<Interface, Tessellator>;
  // Make is overloaded, and the type of each constructor parameter picks the overload: one takes
  // the object alone, the other also takes a behaviour.
  static const MekRIXItfMetaClass metaClass(Interface::kIID, Tessellator::StaticMetaClass(),
                                            &MekIRIXVirtualImplMetaClass(), &Adapter::Make, &Adapter::Make);
  return metaClass;
}

// Binds the four interfaces when the library loads.
struct LoadTime {
  // The results are dropped because the calls matter only for building the statics. Without them,
  // each meta class would be built only when the first adapter of its kind was asked for its
  // descriptor.
  LoadTime() {
    InterfaceMetaClass<MekIRIXBodyTessellator, MekBodyTessellator>();
    InterfaceMetaClass<MekIRIXCellTessellator, MekCellTessellator>();
    InterfaceMetaClass<MekIRIXCurveTessellator, MekCurveTessellator>();
    InterfaceMetaClass<MekIRIXSurfaceTessellator, MekSurfaceTessellator>();
  }
} theLoadTime;

}  // namespace

template <class Interface, class Tessellator>
const MekRIXItfMetaClass* MekRIXTessellatorAdapter<Interface, Tessellator>::GetClassDescriptor() const {
  return &InterfaceMetaClass<Interface, Tessellator>();
}

// The short form makes an adapter with the kRefers behaviour; the choice of another behaviour
// needs the overload below.
template <class Interface, class Tessellator>
MekIRIXVirtual* MekRIXTessellatorAdapter<Interface, Tessellator>::Make(MekRIXVirtual* object) {
  return Make(object, MekRIXItfInternalData::kRefers);
}

template <class Interface, class Tessellator>
MekIRIXVirtual* MekRIXTessellatorAdapter<Interface, Tessellator>::Make(MekRIXVirtual* object, int behaviour) {
  // The cast gives null both for a null object and for an object of another class, so either one
  // yields no adapter.
  auto* const tessellator = dynamic_cast<Tessellator*>(object);
  if (!tessellator) return nullptr;
  // The concrete class comes from AdapterOf, since this template knows only the interface. Null is
  // returned here too when memory runs out, so a caller must test the result in every case.
  return new (std::nothrow) typename AdapterOf<Interface>::Type(tessellator, behaviour);
}

// The member templates are defined in this source file, so other sources can link only to the
// instantiations listed here. A further tessellator needs its line here, its AdapterOf
// specialization and its call in LoadTime.
template class MekRIXTessellatorAdapter<MekIRIXBodyTessellator, MekBodyTessellator>;
template class MekRIXTessellatorAdapter<MekIRIXCellTessellator, MekCellTessellator>;
template class MekRIXTessellatorAdapter<MekIRIXCurveTessellator, MekCurveTessellator>;
template class MekRIXTessellatorAdapter<MekIRIXSurfaceTessellator, MekSurfaceTessellator>;

// Each operation goes to the tessellator when there is one.
#define MEK_FORWARD(call)             \
  if (auto* tessellator = Target()) { \
    tessellator->call;                \
  }

// MEK_FORWARD expands to a complete if block, which is why no semicolon follows it. Without a
// target the call does nothing, and as these operations return void, the caller gets no sign of
// it.
void MekIRIXBodyTessellatorImpl::SetStep(double step) { MEK_FORWARD(SetStep(step)) }
void MekIRIXBodyTessellatorImpl::Run() { MEK_FORWARD(Run()) }
void MekIRIXBodyTessellatorImpl::GetVertex(MekVertex* vertex, MekMathPoint& point) {
  MEK_FORWARD(GetVertex(vertex, point))
}
// A local pointer is needed because the address of a MekRIXTessEdgeIter pointer can't serve as the
// address of a MekTessEdgeIter pointer, although the pointer itself converts. It starts as null,
// so without a tessellator the caller receives null rather than an old value.
void MekIRIXBodyTessellatorImpl::GetEdge(MekEdge* edge, MekRIXTessEdgeIter** uses) {
  MekTessEdgeIter* found = nullptr;
  MEK_FORWARD(GetEdge(edge, &found))
  if (uses) *uses = found;
}
// Unlike the iterator form above, this one writes nothing itself: without a tessellator, count and
// xyz keep what the caller put there, so set them before the call.
void MekIRIXBodyTessellatorImpl::GetEdge(MekEdge* edge, int& count, float** xyz) {
  MEK_FORWARD(GetEdge(edge, count, xyz))
}
void MekIRIXBodyTessellatorImpl::GetEdge(MekEdge* edge, int& count, double** xyz) {
  MEK_FORWARD(GetEdge(edge, count, xyz))
}
void MekIRIXBodyTessellatorImpl::GetEdge(MekEdge* edge, MekMathSetOfPointsND** points,
                                         MekMathSetOfPointsND** parameters) {
  MEK_FORWARD(GetEdge(edge, points, parameters))
}

namespace {

// Hands the front end's iterators on as the interface's.
template <class Tessellator, class Cell>
void DeliverFace(Tessellator& tessellator, Cell* cell, bool& isPlanar, MekRIXTessPointIter** points,
                 MekRIXTessStripeIter** strips, MekRIXTessFanIter** fans, MekRIXTessPolyIter** polygons,
                 MekRIXTessTrianIter** triangles, short* orientation) {
  // The five locals serve the same pointer conversion as in GetEdge. They start as null, so a kind
  // of result the tessellator does not deliver reaches the caller as null.
  MekTessPointIter* pointsFound = nullptr;
  MekTessStripeIter* stripsFound = nullptr;
  MekTessFanIter* fansFound = nullptr;
  MekTessPolyIter* polygonsFound = nullptr;
  MekTessTrianIter* trianglesFound = nullptr;
  // The test is made at compile time and the other branch is not instantiated, so a tessellator
  // needs only the one of GetSurface and GetFace that fits its cell type. The surface form has no
  // orientation, and that argument goes unused there.
  if constexpr (std::is_same_v<Cell, MekSurface>)
    tessellator.GetSurface(cell, isPlanar, &pointsFound, &stripsFound, &fansFound, &polygonsFound, &trianglesFound);
  else
    tessellator.GetFace(cell, isPlanar, &pointsFound, &stripsFound, &fansFound, &polygonsFound, &trianglesFound,
                        orientation);
  // Each output is optional: a null address means the caller does not want that kind, and the
  // others are still filled in.
  if (points) *points = pointsFound;
  if (strips) *strips = stripsFound;
  if (fans) *fans = fansFound;
  if (polygons) *polygons = polygonsFound;
  if (triangles) *triangles = trianglesFound;
}

}  // namespace

void MekIRIXBodyTessellatorImpl::GetFace(MekFace* face, bool& isPlanar, MekRIXTessPointIter** points,
                                         MekRIXTessStripeIter** strips, MekRIXTessFanIter** fans,
                                         MekRIXTessPolyIter** polygons, MekRIXTessTrianIter** triangles,
                                         short* orientation) {
  // Without a tessellator nothing is written, neither isPlanar nor the iterators, so the caller's
  // values stay as they were.
  if (auto* tessellator = Target())
    DeliverFace(*tessellator, face, isPlanar, points, strips, fans, polygons, triangles, orientation);
}

void MekIRIXCellTessellatorImpl::SetStep(double step) { MEK_FORWARD(SetStep(step)) }
void MekIRIXCellTessellatorImpl::SetOutputMode(int mode) {
  // The integer becomes the enum without a range check, so callers must pass a value of
  // MekTessOutputMode.
  MEK_FORWARD(SetOutputMode(static_cast<MekTessOutputMode>(mode)))
}
// A face or an edge is passed on as it comes, null included, while the curve and surface adapters
// below stop a null themselves.
void MekIRIXCellTessellatorImpl::AddFace(MekFace* face) { MEK_FORWARD(AddFace(face)) }
void MekIRIXCellTessellatorImpl::AddEdge(MekEdge* edge) { MEK_FORWARD(AddEdge(edge)) }
void MekIRIXCellTessellatorImpl::Run() { MEK_FORWARD(Run()) }
void MekIRIXCellTessellatorImpl::GetVertex(MekVertex* vertex, MekMathPoint& point) {
  MEK_FORWARD(GetVertex(vertex, point))
}
void MekIRIXCellTessellatorImpl::GetEdge(MekEdge* edge, int& count, float** xyz) {
  MEK_FORWARD(GetEdge(edge, count, xyz))
}
void MekIRIXCellTessellatorImpl::GetEdge(MekEdge* edge, int& count, double** xyz) {
  MEK_FORWARD(GetEdge(edge, count, xyz))
}
void MekIRIXCellTessellatorImpl::GetEdge(MekEdge* edge, MekMathSetOfPointsND** points,
                                         MekMathSetOfPointsND** parameters) {
  MEK_FORWARD(GetEdge(edge, points, parameters))
}
void MekIRIXCellTessellatorImpl::GetFace(MekFace* face, bool& isPlanar, MekRIXTessPointIter** points,
                                         MekRIXTessStripeIter** strips, MekRIXTessFanIter** fans,
                                         MekRIXTessPolyIter** polygons, MekRIXTessTrianIter** triangles,
                                         short* orientation) {
  // Follows the body adapter's path: DeliverFace takes the GetFace branch because the cell is a
  // MekFace.
  if (auto* tessellator = Target())
    DeliverFace(*tessellator, face, isPlanar, points, strips, fans, polygons, triangles, orientation);
}

void MekIRIXCurveTessellatorImpl::AddCurve(MekCurve* curve, const MekCrvLimits& limits) {
  // The macro begins with its own if, so the two conditions nest: the call is made only with both
  // a curve and a tessellator.
  if (curve) MEK_FORWARD(AddCurve(curve, limits))
}
void MekIRIXCurveTessellatorImpl::SetStep(double step) { MEK_FORWARD(SetStep(step)) }
void MekIRIXCurveTessellatorImpl::Run() { MEK_FORWARD(Run()) }
// For a null curve count and xyz are left untouched, so a count of 0 is seen only if the caller or
// the tessellator set it.
void MekIRIXCurveTessellatorImpl::GetCurve(MekCurve* curve, int& count, float** xyz) {
  if (curve) MEK_FORWARD(GetCurve(curve, count, xyz))
}
void MekIRIXCurveTessellatorImpl::GetCurve(MekCurve* curve, int& count, double** xyz) {
  if (curve) MEK_FORWARD(GetCurve(curve, count, xyz))
}
void MekIRIXCurveTessellatorImpl::GetCurve(MekCurve* curve, MekMathSetOfPointsND** points,
                                           MekMathSetOfPointsND** parameters) {
  if (curve) MEK_FORWARD(GetCurve(curve, points, parameters))
}

void MekIRIXSurfaceTessellatorImpl::AddSurface(MekSurface* surface, const MekSurLimits& limits) {
  // A null surface is dropped silently and the tessellator never hears of it.
  if (surface) MEK_FORWARD(AddSurface(surface, limits))
}
void MekIRIXSurfaceTessellatorImpl::SetStep(double step) { MEK_FORWARD(SetStep(step)) }
void MekIRIXSurfaceTessellatorImpl::Run() { MEK_FORWARD(Run()) }
void MekIRIXSurfaceTessellatorImpl::GetSurface(MekSurface* surface, bool& isPlanar, MekRIXTessPointIter** points,
                                               MekRIXTessStripeIter** strips, MekRIXTessFanIter** fans,
                                               MekRIXTessPolyIter** polygons, MekRIXTessTrianIter** triangles) {
  // Returns before any output is touched, so isPlanar and the iterator pointers keep the caller's
  // values.
  if (!surface) return;
  // Passing a MekSurface selects the GetSurface branch of DeliverFace, which ignores the
  // orientation; null merely fills the parameter.
  if (auto* tessellator = Target())
    DeliverFace(*tessellator, surface, isPlanar, points, strips, fans, polygons, triangles, nullptr);
}
