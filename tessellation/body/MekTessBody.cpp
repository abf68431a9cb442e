/*
 * Each constructor but the one that takes a ready token goes through one routine that defines a
 * token for the body and parameter, has the engine generate the cache data under it, and then
 * walks the body's domains to build a surface per face. The queries read what that left behind:
 * faces come from the face map, edges are fetched from the engine by token, and vertices of a face
 * come from a second map filled on the first request. A body whose generation failed has an empty
 * face map, so its face queries answer E_FAIL. The destructor undoes the work in reverse, maps
 * first and then the token's data.
 */
#include "tessellation/body/MekTessBody.h"

// A tessellated body answers its cells' poly objects from the token's caches: each face's surface is made once, when
// the body is built, and shared by all who ask; curves, points and vertex lines are made on each demand.
//
// The vertex map of a face ties each vertex of its loops to the surface vertex at the end of an edge's vertex line.
// A vertex that two lines end on at different surface vertices (a face closed on itself, whose seam has two lines on
// one index list) fails the map, and the failure is kept with it: every later query on that face answers it.

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/polyhedral/MekPolyVisitors.h"
#include "platform/system/MekError.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekTessCacheEngine.h"
#include "tessellation/body/MekTessCachePolySurface.h"
#include "tessellation/body/MekTessPolyLine.h"
#include "tessellation/body/MekTessPolyMeshVertex.h"
#include "tessellation/body/MekTessPolyMeshVertexLine.h"
#include "tessellation/body/MekTessPolyPoint.h"

namespace {

// Called before any check in a query, so that every early return leaves the caller with null
// rather than a stale pointer.
template <class Object>
void Clear(Object*& out) {
  out = nullptr;
}

// The cache-backed surface behind a poly surface, found by double dispatch; null for any other surface.
class CacheSurfaceOf final : public MekPolySurfaceConstVisitor {
 public:
  // The initializer of _Surface has run before this body starts, so what the visit stores is kept.
  // The class is final, so the dispatch started here already reaches the override below.
  explicit CacheSurfaceOf(const MekIPolySurface& surface) { Visit(surface); }
  MekTessCachePolySurface* Get() const { return _Surface; }

  MekStatus VisitConst(const MekIPolyMesh& /*asMesh*/, const MekTessCachePolySurface& surface) override {
    // The visitor interface hands out a const surface, while the vertex line is made from a
    // mutable one. The pointer refers to the visited surface and not to this visitor, so it
    // outlives the temporary it is read from.
    _Surface = const_cast<MekTessCachePolySurface*>(&surface);
    return S_OK;
  }

 private:
  MekTessCachePolySurface* _Surface = nullptr;
};

// Null when the engine answers anything but S_OK, S_FALSE included, so callers test the result
// instead of a status. The reference the engine gave is adopted and goes back when the result
// leaves scope.
MekRef<MekTessEdgeDataCache> EdgeDataOf(MekEdge* edge, const MekTessParamToken& token) {
  MekTessEdgeDataCache* data = nullptr;
  if (MekTessCacheEngine::GetTessellationData(edge, token, data) != S_OK) return {};
  return MekRef<MekTessEdgeDataCache>::Adopt(data);
}

}  // namespace

// The face list is stored before Make runs, because Make chooses the generation by it and AddFace
// filters by it.
MekTessBody::MekTessBody(MekBody* body, const MekTessParam& parameter, MekSoftwareConfiguration* configuration,
                         const MekListPtrMekFace& faces, MekTessCurveDiscretizer* curveDiscretizer,
                         MekTessSurfaceDiscretizer* surfaceDiscretizer, MekTessSurfaceRegularizer* surfaceRegularizer,
                         unsigned char dynamic)
    : _Body(body), _Parameter(parameter), _Faces(faces) {
  Make(configuration, dynamic ? Source::kDynamic : Source::kComputed, nullptr, curveDiscretizer, surfaceDiscretizer,
       surfaceRegularizer);
}

MekTessBody::MekTessBody(MekBody* body, const MekTessParam& parameter, MekSoftwareConfiguration* configuration,
                         MekTessCurveDiscretizer* curveDiscretizer, MekTessSurfaceDiscretizer* surfaceDiscretizer,
                         MekTessSurfaceRegularizer* surfaceRegularizer, unsigned char dynamic)
    : _Body(body), _Parameter(parameter) {
  Make(configuration, dynamic ? Source::kDynamic : Source::kComputed, nullptr, curveDiscretizer, surfaceDiscretizer,
       surfaceRegularizer);
}

MekTessBody::MekTessBody(MekBody* body, const MekTessParam& parameter, MekSoftwareConfiguration* configuration,
                         const MekListPtrMekRIXTessBody& earlierBodies)
    : _Body(body), _Parameter(parameter) {
  Make(configuration, Source::kEarlierBodies, &earlierBodies, nullptr, nullptr, nullptr);
}

// Nothing is generated here: the parameter is read back from the token. The body takes the token
// over, since its destructor removes the data under it.
MekTessBody::MekTessBody(std::unique_ptr<MekGeoFactory> container, MekBody* body, const MekTessParamToken& token)
    : _Container(std::move(container)), _Body(body), _Token(token) {
  _IsMade = MekSucceeded(MekTessCacheEngine::GetTessParamForGivenToken(body, token, _Parameter));
  if (_IsMade) BuildFaceMap();
}

// Left to themselves the maps would be destroyed only after this body has run, thus after the
// cache data was removed; emptying them here releases the surfaces and vertices first. A token
// still cleared, as after a null body, has no data to remove.
MekTessBody::~MekTessBody() {
  _FaceMap.RemoveAll();
  _VertexMaps.RemoveAll();
  if (!_Token.IsCleared()) MekTessCacheEngine::RemoveTessCacheData(_Body, _Token);
}

// Reports no status: _IsMade turns true only once generation has succeeded, and every early return
// leaves the face map empty.
void MekTessBody::Make(MekSoftwareConfiguration* configuration, Source source,
                       const MekListPtrMekRIXTessBody* earlierBodies, MekTessCurveDiscretizer* curveDiscretizer,
                       MekTessSurfaceDiscretizer* surfaceDiscretizer, MekTessSurfaceRegularizer* surfaceRegularizer) {
  // Set first, because both the search for an earlier token and the definition of the new one are
  // given this parameter.
  _Parameter._ModellerLevel = configuration ? GetRIXLevel(configuration, "MekTessBody::MekTessBody") : 0;
  if (!_Body) return;
  // A dynamic body makes its cache with its discretizers whatever came before.
  MekTessParamToken earlier;
  // Searched before the new token is defined, so that a token found here can only be an earlier
  // one.
  if (source == Source::kComputed) MekTessCacheEngine::FindExistingTessParamToken(_Body, _Parameter, earlier);
  if (MekFailed(MekTessCacheEngine::DefineTessellationParameters(_Body, _Parameter, _Token))) return;
  MekStatus made = E_FAIL;
  // The order of the branches matters. An earlier token wins over a face list, which then only
  // limits the face map; the discretizers reach the engine in the dynamic branch alone.
  if (source == Source::kEarlierBodies) {
    MekTessParamTokenList tokens;
    for (const MekRIXTessBody* body : *earlierBodies)
      if (body) tokens.push_back(body->GetTessToken());
    made = MekTessCacheEngine::GenerateIncrTessCacheForEntireBody(_Body, tokens, _Token, 0, 0, nullptr);
  } else if (!earlier.IsCleared()) {
    made = MekTessCacheEngine::GenerateIncrTessCacheForEntireBody(_Body, {earlier}, _Token, 0, 0, nullptr);
  } else if (source == Source::kDynamic) {
    made = MekTessCacheEngine::GenerateUVTessCacheForEntireBody(_Body, _Token, curveDiscretizer, surfaceDiscretizer,
                                                                surfaceRegularizer);
  } else if (!_Faces.IsEmpty()) {
    made = MekTessCacheEngine::GenerateTessCacheForEntireBody(_Body, _Token, _Faces, 0, 0, nullptr);
  } else {
    made = MekTessCacheEngine::GenerateTessCacheForEntireBody(_Body, _Token, 0, 0, nullptr);
  }
  // The token is already defined at this point and stays in _Token, so the destructor still
  // removes whatever is stored under it.
  if (MekFailed(made)) return;
  _IsMade = true;
  BuildFaceMap();
}

// --- Face map ---

void MekTessBody::BuildFaceMap() {
  for (const MekDomain* domain : _Body->GetDomains()) AddFacesOf(*domain, 1);
}

// A shell gives its faces with their orientation in it; a volume gives the shells that bound it, its own orientation
// multiplied in.
void MekTessBody::AddFacesOf(const MekDomain& domain, short orientation) {
  // Domains of other dimensions add nothing. For example, a volume of sense -1 passes 1 * -1 = -1
  // to its shell, and a face of sense -1 in that shell is added with -1 * -1 = 1.
  if (domain.GetDimension() == 2) {
    for (const auto& [cell, sense] : domain.GetCells())
      if (auto* face = MekCast<MekFace>(cell)) AddFace(*face, static_cast<short>(orientation * sense));
  } else if (domain.GetDimension() == 3) {
    for (const auto& [cell, sense] : domain.GetCells())
      for (const auto& [bounding, location] : cell->GetBoundaries())
        AddFacesOf(*bounding, static_cast<short>(orientation * sense));
  }
}

void MekTessBody::AddFace(MekFace& face, short orientation) {
  // An empty list means no restriction, so every face is taken.
  if (!_Faces.IsEmpty() && !_Faces.Locate(&face)) return;
  // A face met again, such as one between two volumes, keeps its one surface and only adds the
  // orientation of this further use.
  if (MekTessCachePolySurface* surface = FindSurface(&face)) return surface->AddUseOrientation(orientation);
  MekTessFaceDataCache* data = nullptr;
  if (MekTessCacheEngine::GetTessellationData(&face, _Token, data) != S_OK || !data) {
    // Only this face is left out; the walk goes on, and later queries on the face find no surface.
    _FaceMapResult = E_FAIL;
    return;
  }
  const MekRef<MekTessFaceDataCache> held = MekRef<MekTessFaceDataCache>::Adopt(data);
  _FaceMap.Insert(&face, MekMakeRef<MekTessCachePolySurface>(face, orientation, *data));
}

// The pointer is borrowed from the map, so a query that hands it out must add a reference. Null
// means the face was filtered out, failed, or was never reached.
MekTessCachePolySurface* MekTessBody::FindSurface(const MekFace* face) const {
  const MekRef<MekTessCachePolySurface>* found = _FaceMap.Locate(face);
  return found ? found->Get() : nullptr;
}

// --- Queries ---

MekStatus MekTessBody::GetTessellateID(MekCell* /*cell*/, MekRIXTessellateID*& id) {
  Clear(id);
  return E_FAIL;
}

MekStatus MekTessBody::GetTessID(MekCell* cell, MekRIXTessID& id) {
  const MekTessDataCache* cache = nullptr;
  int orientation = 0;
  // Declared outside the branch to keep the edge data alive until the id is populated, since cache
  // is a bare pointer into it.
  MekRef<MekTessEdgeDataCache> edgeData;
  if (auto* edge = MekCast<MekEdge>(cell)) {
    edgeData = EdgeDataOf(edge, _Token);
    cache = edgeData.Get();
  } else if (auto* face = MekCast<MekFace>(cell)) {
    if (const MekTessCachePolySurface* surface = FindSurface(face)) {
      const MekTessFaceDataCache& data = surface->GetFaceData();
      cache = &data;
      const bool hasTriangles =
          !data._Triangles.empty() || data._Strips.GetNumberOfRuns() > 0 || data._Fans.GetNumberOfRuns() > 0;
      // Gives 1 only for a face with triangles whose two orientations multiply to a negative: 1 *
      // -1 gives 1, while 1 * 1 gives -1. A face without triangles gets -1 whatever its
      // orientation, and a cell that is no face with a surface keeps 0.
      orientation = !hasTriangles || data._Orientation * surface->GetOrientation() >= 0 ? -1 : 1;
    }
  }
  // Reached for every cell, so a vertex, or an edge without data, is populated with a null cache
  // and still answers S_OK.
  MekRIXTessIDPopulate::PopulateForClassic(id, this, cache, orientation);
  return S_OK;
}

MekStatus MekTessBody::GetPolySurface(MekFace* face, MekIPolySurface*& surface,
                                      MekMapOfEdgeToPolySurfaceVertexLine* /*lines*/,
                                      MekMapOfVertexToPolySurfaceVertex* /*vertices*/, short* form) {
  return GetPolySurface(face, surface, form);
}

MekStatus MekTessBody::GetPolySurface(MekFace* face, MekIPolySurface*& surface, short* form) {
  Clear(surface);
  if (form) return E_NOTIMPL;
  MekTessCachePolySurface* found = FindSurface(face);
  if (!found) return E_FAIL;
  // This reference is the caller's; the map keeps its own.
  found->AddRef();
  surface = found;
  return S_OK;
}

MekStatus MekTessBody::GetPolyCurve(MekEdge* /*edge*/, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex*,
                                    short*) {
  Clear(curve);
  return E_NOTIMPL;
}

MekStatus MekTessBody::GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form) {
  Clear(curve);
  if (form) return E_NOTIMPL;
  // The null edge is caught here so that the engine is never asked about it, and ends in the same
  // E_FAIL as an edge without data.
  const MekRef<MekTessEdgeDataCache> data = edge ? EdgeDataOf(edge, _Token) : MekRef<MekTessEdgeDataCache>();
  if (!data) return E_FAIL;
  curve = new MekTessPolyLine(*edge, *data);
  return S_OK;
}

MekStatus MekTessBody::GetPolyPoint(MekVertex* vertex, MekIPolyPoint*& point) {
  Clear(point);
  if (!vertex) return E_FAIL;
  // Needs neither token nor face map, so points are served even when generation failed.
  point = new MekTessPolyPoint(*vertex);
  return S_OK;
}

MekStatus MekTessBody::GetPolySurfaceVertexLine(MekFace* /*face*/, MekEdge* edge, MekIPolySurface& surface,
                                                MekIPolySurfaceVertexLine*& line) {
  Clear(line);
  // The surface passed in decides the line, not the face; one that is not cache-backed is refused.
  MekTessCachePolySurface* cacheSurface = CacheSurfaceOf(surface).Get();
  if (!cacheSurface || !edge) return E_FAIL;
  const MekRef<MekTessEdgeDataCache> data = EdgeDataOf(edge, _Token);
  if (!data) return E_FAIL;
  MekRef<MekTessPolyMeshVertexLine> made = MekTessPolyMeshVertexLine::Make(*edge, *cacheSurface, *data);
  if (!made) return E_FAIL;
  // Detaching passes the reference to the caller instead of releasing it at the end of the scope.
  line = made.Detach();
  return S_OK;
}

MekTessBody::VertexMap& MekTessBody::VertexMapOf(MekFace& face, MekIPolySurface& surface) {
  if (std::unique_ptr<VertexMap>* found = _VertexMaps.Locate(&face)) return **found;
  // Inserted before it is filled, so a failure on the way is kept too. The map is held by pointer,
  // which keeps the reference below valid if the outer map moves its entries.
  _VertexMaps.Insert(&face, std::make_unique<VertexMap>());
  VertexMap& map = **_VertexMaps.Locate(&face);
  if (!CacheSurfaceOf(surface).Get()) {
    map._Result = E_FAIL;
    return map;
  }
  for (const auto& [domain, location] : face.GetBoundaries()) {
    // Keeps the one-dimensional boundaries, leaving out those located inside the face.
    if (domain->GetDimension() != 1 || location == MekLocationInside) continue;
    for (const auto& [cell, sense] : domain->GetCells()) {
      auto* edge = MekCast<MekEdge>(cell);
      // An edge lacking either vertex has nothing to tie and is passed over without failing the
      // map.
      if (!edge || !edge->GetStartVertex() || !edge->GetEndVertex()) continue;
      MekIPolySurfaceVertexLine* found = nullptr;
      MekStatus result = GetPolySurfaceVertexLine(&face, edge, surface, found);
      const MekRef<MekIPolySurfaceVertexLine> line = MekRef<MekIPolySurfaceVertexLine>::Adopt(found);
      for (const auto& [vertex, at] : {std::pair{edge->GetStartVertex(), 0}, {edge->GetEndVertex(), 1}}) {
        // Must come before the line is used, because a failed request leaves it null.
        if (MekFailed(result)) break;
        const int index = line->GetSurfaceVertex(at == 0 ? line->GetFirstVertex() : line->GetLastVertex());
        if (const MekRef<MekTessPolyMeshVertex>* present = map._Vertices.Locate(vertex)) {
          // Two edges that meet at a vertex with index 4 on both lines agree; 4 on one and 9 on
          // the other fail the map. An edge that starts and ends on one vertex is compared with
          // itself in the same way.
          if ((*present)->GetVertexNumber() != index) result = E_FAIL;
          continue;
        }
        try {
          map._Vertices.Insert(vertex, MekMakeRef<MekTessPolyMeshVertex>(*vertex, surface, index));
        } catch (const MekRIXNoMoreMemoryError&) {
          result = E_OUTOFMEMORY;
        }
      }
      // The first failure is the one kept. Later edges are still walked, but the vertices they add
      // are not handed out, as the query tests the result first.
      if (MekFailed(result) && MekSucceeded(map._Result)) map._Result = result;
    }
  }
  return map;
}

MekStatus MekTessBody::GetPolySurfaceVertex(MekFace* face, MekVertex* vertex, MekIPolySurface& surface,
                                            MekIPolySurfaceVertex*& point) {
  Clear(point);
  if (!face) return E_FAIL;
  const VertexMap& map = VertexMapOf(*face, surface);
  if (MekFailed(map._Result)) return map._Result;
  const MekRef<MekTessPolyMeshVertex>* found = map._Vertices.Locate(vertex);
  // The vertex lies on none of the edges that were walked.
  if (!found) return E_FAIL;
  (*found)->AddRef();
  point = found->Get();
  return S_OK;
}

MekStatus MekTessBody::GetPolyCurve(MekFace* face, MekEdge* edge, MekIPolySurfaceVertexLine*& line) {
  Clear(line);
  MekTessCachePolySurface* surface = FindSurface(face);
  return surface ? GetPolySurfaceVertexLine(face, edge, *surface, line) : E_FAIL;
}

// Supplies the body's own surface for the face, so the indices refer to the same mesh that
// GetPolySurface hands out.
MekStatus MekTessBody::GetPolyPoint(MekFace* face, MekVertex* vertex, MekIPolySurfaceVertex*& point) {
  Clear(point);
  MekTessCachePolySurface* surface = FindSurface(face);
  return surface ? GetPolySurfaceVertex(face, vertex, *surface, point) : E_FAIL;
}
