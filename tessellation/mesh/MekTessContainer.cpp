/*
 * Finds or creates the tessellation objects that stand for vertices, edges, curves, faces and
 * surfaces, and creates the elements of the mesh. A Get method looks up the address of the model
 * object in a linker; on a miss it builds the object, moves it into an owning list and registers
 * it under that address, so later calls return the same one. Edges share a list and a linker with
 * curves, and faces share theirs with surfaces and polygons that are tessellated as faces. Mesh
 * elements come from an arena instead and are not registered.
 */
#include "tessellation/mesh/MekTessContainer.h"

#include <type_traits>
#include <utility>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/contour/MekTessContour.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/MekTessFaceForPoly.h"
#include "tessellation/face/MekTessFaceSurface.h"
#include "tessellation/face/MekTessFaceSurfacePoly.h"
#include "tessellation/mesh/MekTessAssCont.h"
#include "tessellation/mesh/MekTessBarre.h"
#include "tessellation/mesh/MekTessPoint.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/crossing/MekTessIntersComputer.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/results/MekTessOutHlr.h"
#include "tessellation/sampling/curve/MekTessCurveRIX.h"
#include "tessellation/sampling/edge/MekTessEdgeCurveRIX.h"
#include "tessellation/sampling/surface/MekTessSurfaceRIX.h"

using namespace MekTessTypes;

namespace {

// True when the search found nothing, so that the object is about to be created.
bool MustCreate(const void* found, bool* created) {
  // The flag is set before construction is tried, so after a failed creation it is true although
  // the caller receives null.
  if (created) *created = !found;
  return !found;
}

// The list alone fixes `Object`; type_identity_t keeps the pointer out of deduction, so a
// unique_ptr to a derived class converts. The linker therefore receives a pointer of the list's
// type, the one that the Find methods cast back to.
template <class Object>
Object* Adopt(MekTessContainer::List<Object>& list, MekTessObjectLinker& linker, const void* key,
              std::type_identity_t<std::unique_ptr<Object>> object) {
  Object* adopted = list.emplace_back(std::move(object)).get();
  linker.Associate(key, adopted);
  return adopted;
}

// Removes one element at a time because clearing a standard container does not promise this order
// of destruction.
template <class Object>
void DeleteNewestFirst(MekTessContainer::List<Object>& list) {
  while (!list.empty()) list.pop_back();
}

}  // namespace

// _PointIsoSolver is built from the address of _IntersComputer, so the class must declare
// _IntersComputer first: members are initialized in the order of declaration.
MekTessContainer::MekTessContainer(MekTessOperator* tessOperator, int curveCount, int faceCount, int vertexCount)
    : _TessOperator(tessOperator),
      _IntersComputer(std::make_unique<MekTessIntersComputer>()),
      _PointIsoSolver(std::make_unique<MekTessPointIsoSolver>(_IntersComputer.get())),
      _VertexLinker(vertexCount),
      _CurveLinker(curveCount),
      _FaceLinker(faceCount),
      _SurfaceLinker(faceCount) {}

// Edges are built with pointers to vertex objects, so the vertices go last. Emptying the lists in
// the body also means that the other members, such as the linkers and the arena, still exist while
// these destructors run.
MekTessContainer::~MekTessContainer() {
  DeleteNewestFirst(_Curves);
  DeleteNewestFirst(_Faces);
  DeleteNewestFirst(_Surfaces);
  DeleteNewestFirst(_Vertices);
}

// --- Vertices, edges and curves ---

MekTessVertex* MekTessContainer::FindVertex(const MekVertex* vertex) const {
  return static_cast<MekTessVertex*>(_VertexLinker.RetrieveObject(vertex));
}

// The key must be an edge. The linker also holds plain curves, and the downcast does not check
// what it gets.
MekTessEdge* MekTessContainer::FindEdge(const MekEdge* edge) const {
  return static_cast<MekTessEdge*>(FindCurve(edge));
}

MekTessCurve* MekTessContainer::FindCurve(const MekGeometry* edgeOrCurve) const {
  return static_cast<MekTessCurve*>(_CurveLinker.RetrieveObject(edgeOrCurve));
}

// `isInput` counts only at creation. A vertex first made as the end of an edge, with false, is
// returned unchanged when it is later asked for with true.
MekTessVertex* MekTessContainer::GetVertex(MekVertex& vertex, bool isInput, bool* created) {
  if (MekTessVertex* found = FindVertex(&vertex); !MustCreate(found, created)) return found;
  return Adopt(_Vertices, _VertexLinker, &vertex,
               std::make_unique<MekTessVertex>(this, &vertex, isInput, _TessOperator));
}

MekTessEdge* MekTessContainer::GetEdge(MekEdge& edge, bool isInput, MekSurface* surface, bool* created) {
  if (MekTessEdge* found = FindEdge(&edge); !MustCreate(found, created)) return found;
  std::unique_ptr<MekTessEdge> object = MakeEdge(edge, isInput, surface);
  if (!object) return nullptr;
  // The cast makes the stored key the address of the MekGeometry base, the same one that FindCurve
  // looks up. The address of the derived object could differ from it.
  return static_cast<MekTessEdge*>(Adopt(_Curves, _CurveLinker, static_cast<MekGeometry*>(&edge), std::move(object)));
}

std::unique_ptr<MekTessEdge> MekTessContainer::MakeEdge(MekEdge& edge, bool isInput, MekSurface* surface) {
  // A poly edge is built without vertices, curve, sampler or surface, so the tests on its ends
  // below do not apply to it.
  if (edge.GetImplementationType() == MekPolyEdgeImplementation)
    return std::make_unique<MekTessEdge>(&edge, isInput, nullptr, nullptr, nullptr, MekCrvParam(), MekCrvParam(),
                                         nullptr, this, nullptr);

  MekVertex* start = edge.GetStartVertex();
  MekVertex* end = edge.GetEndVertex();
  if (!start || !end) return nullptr;
  const MekPointOnEdgeCurve* startPoint = start->GetPointOnEdge(edge, 1);
  const MekPointOnEdgeCurve* endPoint = end->GetPointOnEdge(edge, -1);
  if (!startPoint || !endPoint) return nullptr;

  // The end vertices are fetched only after every test has passed, so a refused edge leaves no new
  // vertex behind. On a closed edge, whose two ends are one vertex, the second call finds what the
  // first one made.
  MekTessVertex* startObject = GetVertex(*start, false);
  MekTessVertex* endObject = GetVertex(*end, false);
  return std::make_unique<MekTessEdge>(&edge, isInput, startObject, endObject, edge.GetCurve(), startPoint->GetParam(),
                                       endPoint->GetParam(), _CurveSampler, this, surface);
}

// The curve alone is the key. For a curve that is already known, `start` and `end` are ignored and
// the object keeps the interval of its first request.
MekTessCurve* MekTessContainer::GetCurve(MekCurve& curve, const MekCrvParam& start, const MekCrvParam& end,
                                         bool* created) {
  const MekGeometry* key = &curve;
  if (MekTessCurve* found = FindCurve(key); !MustCreate(found, created)) return found;
  if (MekEdgeCurve* edgeCurve = MekCast<MekEdgeCurve>(&curve))
    return Adopt(_Curves, _CurveLinker, key,
                 std::make_unique<MekTessEdgeCurveRIX>(edgeCurve, start, end, _CurveSampler, this));
  return Adopt(_Curves, _CurveLinker, key, std::make_unique<MekTessCurveRIX>(&curve, start, end, _CurveSampler));
}

// --- Faces ---

MekTessFace* MekTessContainer::FindFace(const MekGeometry* faceOrSurface) const {
  return static_cast<MekTessFace*>(_FaceLinker.RetrieveObject(faceOrSurface));
}

MekTessFace* MekTessContainer::FindFace(const MekTessInFaceSurfacePoly* polygon) const {
  return static_cast<MekTessFace*>(_FaceLinker.RetrieveObject(polygon));
}

// A face that is already known comes back as it was made: the tolerances and the orientation given
// here are then not applied.
MekTessFace* MekTessContainer::GetFace(MekFace& face, const MekTessToleranceSet& tolerances, bool isOriented,
                                       short orientation, bool* created) {
  const MekGeometry* key = &face;
  if (MekTessFace* found = FindFace(key); !MustCreate(found, created)) return found;
  if (face.GetImplementationType() == MekPolyFaceImplementation)
    return AdoptFace(
        key, std::make_unique<MekTessFaceForPoly>(this, &face, isOriented, orientation, tolerances, _TessOperator));
  return AdoptFace(key, std::make_unique<MekTessFace>(this, &face, isOriented, orientation, tolerances, _TessOperator));
}

// The same surface can also be a key in _SurfaceLinker. There it leads to the sampling object of
// GetSurface, here to a face that covers the surface within `limits`.
MekTessFace* MekTessContainer::GetFaceSurface(MekSurface& surface, const MekTessToleranceSet& tolerances,
                                              const MekSurLimits& limits, bool* created) {
  const MekGeometry* key = &surface;
  if (MekTessFace* found = FindFace(key); !MustCreate(found, created)) return found;
  return AdoptFace(key, std::make_unique<MekTessFaceSurface>(this, &surface, limits, tolerances, _TessOperator));
}

MekTessFace* MekTessContainer::GetFaceSurfacePoly(MekTessInFaceSurfacePoly& polygon,
                                                  const MekTessToleranceSet& tolerances, bool* created) {
  if (MekTessFace* found = FindFace(&polygon); !MustCreate(found, created)) return found;
  return AdoptFace(&polygon, std::make_unique<MekTessFaceSurfacePoly>(this, &polygon, tolerances, _TessOperator));
}

MekTessFace* MekTessContainer::AdoptFace(const void* key, std::unique_ptr<MekTessFace> face) {
  // Runs before the face is listed or linked: if it throws, the unique_ptr destroys the face and
  // no key leads to it.
  face->InitClass();
  // _FaceKeys runs parallel to _Faces, with the key of face i at index i. Sizing it from _Faces,
  // rather than appending, also overwrites a key left by an adoption that threw: with 3 faces and
  // 4 keys, the fourth is reused.
  _FaceKeys.resize(_Faces.size() + 1);
  _FaceKeys.back() = key;
  return Adopt(_Faces, _FaceLinker, key, std::move(face));
}

// The face must be in _Faces, since the search has no other end. The reference is dead on return.
void MekTessContainer::DeleteFace(MekTessFace& face) {
  // Faces are deleted newest first, so the search is short.
  std::size_t index = _Faces.size() - 1;
  while (_Faces[index].get() != &face) --index;
  // The key is read before it is erased, and both erasures use one index so that the two lists
  // stay parallel. Without the unlinking, FindFace would return a destroyed face.
  _FaceLinker.Associate(_FaceKeys[index], nullptr);
  _FaceKeys.erase(_FaceKeys.begin() + index);
  _Faces.erase(_Faces.begin() + index);
}

// Goes through DeleteFace so that each key is unlinked as well. Taking the last face each time
// makes the search succeed at its first comparison.
void MekTessContainer::ResetFacesForLocalTessellation() {
  while (!_Faces.empty()) DeleteFace(*_Faces.back());
}

// --- Discretisation surfaces ---

MekTessSurface* MekTessContainer::GetSurface(MekSurface& surface, const MekSurLimits* limits, bool* created) {
  auto* found = static_cast<MekTessSurface*>(_SurfaceLinker.RetrieveObject(&surface));
  if (MustCreate(found, created)) return CreateTessSurface(surface, limits);
  // A known surface is extended by the limits of each further request. Without limits it stays as
  // it is, whereas a new one starts from the surface's own limits.
  if (limits) found->AddLimits(*limits);
  return found;
}

MekTessSurface* MekTessContainer::CreateTessSurface(MekSurface& surface, const MekSurLimits* limits) {
  return Adopt(_Surfaces, _SurfaceLinker, &surface,
               std::make_unique<MekTessSurfaceRIX>(&surface, limits ? *limits : surface.GetLimits(), _SurfaceSampler));
}

// --- Mesh elements ---

MekTessAssCont* MekTessContainer::CreateTessAssCont(TypeAssCont type, MekTessAssCont* previous, MekTessFace* face) {
  return _Arena.Create<MekTessAssCont>(type, previous, face);
}

MekTessContour* MekTessContainer::CreateTessContour(int number, TypeContour type, MekTessAssCont* group) {
  // The loop check counts the steps of one walk along bars; a new contour starts a new walk.
  _LoopCheck.Reset();
  return _Arena.Create<MekTessContour>(number, type, group, _TessOperator);
}

MekTessBarre* MekTessContainer::CreateTessBarre(int number, TypeBarre type, MekTessPoint* start, MekTessPoint* end,
                                                MekTessContour* contour) {
  return _Arena.Create<MekTessBarre>(number, type, start, end, contour);
}

// Without a normal the point receives a default-constructed vector.
MekTessPoint* MekTessContainer::CreateTessPoint(int number, const double* xyz, const MekMathVector* normal) {
  return _Arena.Create<MekTessPoint>(number, xyz, normal ? *normal : MekMathVector());
}

MekTessPoint* MekTessContainer::CreateTessPoint(int number, TypePoint type, const double* uv, unsigned char quality,
                                                double w, const double* xyz, const MekMathVector* normal,
                                                const double* uvWidths) {
  return _Arena.Create<MekTessPoint>(number, type, uv, quality, w, xyz, normal ? *normal : MekMathVector(), uvWidths);
}

// The caller owns the result; the container keeps no pointer to it.
std::unique_ptr<MekTessOutHlr> MekTessContainer::CreateTessOutHlr() { return std::make_unique<MekTessOutHlr>(); }
