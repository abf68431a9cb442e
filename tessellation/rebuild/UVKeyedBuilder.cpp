// The exported builder over the UV-keyed cache.
//
// It lays out and fills the same working data as MekRIXTessBuilder, and shares its walks, its merge, its edge
// geometry and its face rebuild; what differs is where the meshes come from and a few rules of its own:
// - every cache is read as a decoded mesh from the cells' UV attributes, under the MekRIXUVParam of the parameter;
//   there is no classic data cache, no poly-buffer line, and edges get no tag;
// - vertices get no vertex data: a vertex domain only enters its vertices in the free-vertex set;
// - a use that runs past the edge's own list ends its walk silently;
// - an edge whose points must be evaluated on a curve it lacks fails before any point is written;
// - the rebuild writes no storage of a vertex lying in the face and answers S_OK unless a use lacks its edge.
// Under CheckNewCacheInterfaces, read at each face filling, every face read is also read through the UV face cache
// reader over the working data and compared with its face mesh; the comparison's result is not used.

#include <new>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/system/MekEnvironment.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "platform/topology/MekVolume.h"
#include "tessellation/cache/MekRIXUVCommonSettings.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAccess.h"
#include "tessellation/cache/MekRIXUVFaceCacheAccess.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVBuilderDrivers.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tessellation/rebuild/MekRIXUVWTDataTopo.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"
#include "tessellation/views/MekUVFaceCacheReader.h"
#include "tessellation/views/MekUVFaceCacheReaderCheck.h"

namespace {

constexpr const char* kFullVertexWarning =
    "warning, not supported and ignored full vertex in MekRIXUVTessBuilder::PreProcessFace";
constexpr MekTessMergeMessages kMergeMessages{
    nullptr, "warning in  MekRIXUVTessBuilder::ComputeEdgeDelta, edge param not found on crv"};

// The edge's cell, vertices and orientation on its curve; the UV-keyed builder gives no tag.
void TakeEdge(MekRIXUVEdgeWTData& data, MekEdge& edge) {
  // Run again each time a face meets the edge, so it sets the same values from the cell and must
  // not touch anything already gathered in the record.
  data.SetEdge(&edge);
  data.SetVertices(edge.GetStartVertex(), edge.GetEndVertex());
  data.SetOrientation(edge.GetOrientation());
}

// The variable counts by being present, whatever its value: setting it to 0 still turns the check
// on.
bool ChecksNewCacheInterfaces() { return MekGetEnv("CheckNewCacheInterfaces") != nullptr; }

}  // namespace

const MekRIXTessBuilder::RebuildRules MekRIXUVTessBuilder::kRebuildRules{
    "warning!!, beyond array attempt in MekRIXUVTessBuilder::GetFaceTessellationFromCacheMesh",
    {"error in MekRIXUVTessBuilder::AddDelta, not valid size",
     "warning!!, mesh vertex non manifold in MekRIXUVTessBuilder::AddDelta, no delta computation"},
    false,
    false};

// The helpers are allocated without throwing, so a failed allocation leaves a null pointer. The
// methods that read caches test their accessor and answer E_FAIL; the pool is passed on as it is.
MekRIXUVTessBuilder::MekRIXUVTessBuilder(const MekTessellateParam& parameter)
    : _Parameter(parameter),
      _FaceAccess(new (std::nothrow) MekRIXUVFaceCacheAccess),
      _EdgeAccess(new (std::nothrow) MekRIXUVEdgeCacheAccess),
      _Pool(new (std::nothrow) MekTessEdgeParamPool) {
  // The key is worked out once, and every cache read in this builder, faces and edges alike, uses
  // it.
  MekRIXUVCommonSettings::GetParam(_Parameter, _Key);
}

MekRIXUVTessBuilder::~MekRIXUVTessBuilder() = default;

void MekRIXUVTessBuilder::SetCacheFormat(int format) {
  // Any other format is ignored and the previous one stays. In this builder the value matters to
  // free vertices, in GetFreeVertexTessellation.
  if (format == 0 || format == 1) _CacheFormat = format;
}

MekStatus MekRIXUVTessBuilder::PreProcessBody(MekBody& body, MekRIXUVWTData& container) {
  return MekRIXUVPreProcessBody(*this, body, container);
}

MekStatus MekRIXUVTessBuilder::PreProcessDomain(MekDomain& domain, MekRIXUVWTData& container) {
  return PreProcessCells(domain, container);
}

MekStatus MekRIXUVTessBuilder::PreProcessVolume(MekVolume& volume, MekRIXUVWTData& container) {
  return MekRIXUVPreProcessVolume(*this, volume, container);
}

MekStatus MekRIXUVTessBuilder::PreProcessCells(MekDomain& domain, MekRIXUVWTData& container) {
  // The shared walk calls one handler per kind of cell. A vertex met here enters the free-vertex
  // set whatever _StoreGeometry says; that flag governs the ends of edges. Volumes go back through
  // PreProcessVolume.
  return MekRIXTessBuilder::WalkCells(
      domain, container,
      [](MekVertex& vertex, MekRIXUVWTData& cells) {
        cells.AddFreeVertex(vertex);
        return S_OK;
      },
      [this](MekEdge& edge, MekRIXUVWTData& cells) { return PreProcessWireEdge(edge, cells); },
      [this](MekFace& face, MekRIXUVWTData& cells, short orientation) {
        return PreProcessFace(face, cells, orientation);
      },
      [this](MekVolume& volume, MekRIXUVWTData& cells) { return PreProcessVolume(volume, cells); });
}

MekStatus MekRIXUVTessBuilder::PreProcessFace(MekFace& face, MekRIXUVWTData& container, short orientation) {
  if (!_FaceAccess) return E_FAIL;
  // A face met twice, as when two volumes share it, is laid out once. The orientation of the first
  // visit is the one that holds.
  if (container.GetFaceWTData(&face)) return S_OK;
  MekRIXUVFaceWTData* data = nullptr;
  container.AddFaceWTData(face, data);
  if (!data) return E_FAIL;
  data->SetFace(&face);
  // One accessor serves all faces, so the cell must be set before each read; otherwise the read
  // would concern the face set before.
  _FaceAccess->SetCell(face);
  MekRIXUVFaceMeshBuffersItf* mesh = nullptr;
  const MekStatus fetched = _FaceAccess->GetBuffersFromCache(_Key, _Parameter.GetSoftwareConfiguration(), mesh);
  // The mesh is recorded whatever the fetch answered, and may be null. The status travels
  // separately into LayOutFace.
  data->SetFaceMesh(mesh);
  return MekRIXTessBuilder::LayOutFace(face, container, *data, fetched, orientation, kFullVertexWarning,
                                       [&](MekEdge& edge) { return PreProcessFaceEdge(edge, container, *data); });
}

void MekRIXUVTessBuilder::EnterFreeVertices(const MekEdge& edge, MekRIXUVWTData& container) const {
  // The flag comes from ComputeWTData. When it is zero, the ends of edges are left out of the
  // free-vertex set.
  if (!_StoreGeometry) return;
  if (MekVertex* start = edge.GetStartVertex()) container.AddFreeVertex(*start);
  if (MekVertex* end = edge.GetEndVertex()) container.AddFreeVertex(*end);
}

MekStatus MekRIXUVTessBuilder::PreProcessFaceEdge(MekEdge& edge, MekRIXUVWTData& container, MekRIXUVFaceWTData& face) {
  // An edge has one record for all its faces. On a box, the second face to meet an edge finds the
  // record made by the first and just adds its own use.
  MekRIXUVEdgeWTData* data = container.GetEdgeWTData(&edge);
  if (!data) container.AddEdgeWTData(edge, data);
  if (!data) return E_FAIL;
  TakeEdge(*data, edge);
  // A seam edge is met twice by the same face. This test must come before LinkUse, or the second
  // meeting would link the face again.
  if (data->IsLinkedTo(&face)) return S_OK;
  if (const MekStatus linked = MekRIXTessBuilder::LinkUse(edge, *data, face); MekFailed(linked)) return linked;
  EnterFreeVertices(edge, container);
  return S_OK;
}

MekStatus MekRIXUVTessBuilder::PreProcessWireEdge(MekEdge& edge, MekRIXUVWTData& container) {
  if (!_EdgeAccess) return E_FAIL;
  // Wire edges are looked up and added through their own calls, apart from the edges of faces. One
  // met a second time is left as it is.
  if (container.GetWireEdgeWTData(&edge)) return S_OK;
  MekRIXUVEdgeWTData* data = nullptr;
  container.AddWireEdgeWTData(edge, data);
  if (!data) return E_FAIL;
  TakeEdge(*data, edge);
  EnterFreeVertices(edge, container);
  return S_OK;
}

MekStatus MekRIXUVTessBuilder::FillFaceData(MekRIXUVFaceWTData& face) {
  // A vertex count other than zero marks a face as filled. Reset puts it back to zero, which makes
  // the next call read the face again; a face that got no mesh also stays at zero and is tried at
  // each call.
  if (face.GetNbVertices() != 0) return S_OK;
  MekStatus status = S_OK;
  // The mesh fetched during PreProcessFace is normally still here. The cache is read again when
  // there is none, for instance after Reset dropped it.
  if (!face.GetFaceMesh()) {
    if (!face.GetFace() || !_FaceAccess) return E_FAIL;
    _FaceAccess->SetCell(*face.GetFace());
    MekRIXUVFaceMeshBuffersItf* mesh = nullptr;
    status = _FaceAccess->GetBuffersFromCache(_Key, _Parameter.GetSoftwareConfiguration(), mesh);
    face.SetFaceMesh(mesh);
  }
  // Must come after the fetch, since the check compares against the face mesh and does nothing
  // without one.
  if (ChecksNewCacheInterfaces()) CheckFace(face);
  if (const MekRIXUVFaceMeshBuffersItf* mesh = face.GetFaceMesh()) {
    face.SetNbVertices(mesh->GetNbPoints());
    face.SetNbTriangles(mesh->GetNbTriangles());
  }
  // For each use the edge's own list is filled before the use's parameters are taken. An edge
  // shared by two faces is read for the first and found ready for the second. The fetch status
  // goes in as well, so FillUses knows how the read went.
  return MekRIXTessBuilder::FillUses(face, status, [&](MekRIXUVEdgeCurveWTData& use) {
    if (MekRIXUVEdgeWTData* edge = use.GetEdgeWTData()) FillFaceEdgeData(*edge);
    return MekRIXTessBuilder::TakeUseParams(face, use, _Parameter.GetFormat(), false);
  });
}

void MekRIXUVTessBuilder::CheckFace(MekRIXUVFaceWTData& face) const {
  const MekGeoFactory* factory = face.GetFace() ? face.GetFace()->GetFactory() : nullptr;
  // A face without a factory falls back on the default tolerance, so the check can still run.
  const MekTolerance& tolerance = factory ? factory->GetTolerance() : MekGetDefaultTolerance();
  // The reader is built over this object, which is therefore declared first and so destroyed after
  // it.
  const auto topology = std::make_unique<MekRIXUVWTDataTopo>(tolerance.GetResolution());
  const std::unique_ptr<MekUVFaceCacheReader> reader(MekUVFaceCacheReader::Create(*topology));
  if (!reader || !face.GetFaceMesh()) return;
  reader->Read(&face, _Key, _Parameter.GetSoftwareConfiguration());
  MekUVFaceCacheReaderCheck(face.GetFaceMesh(), reader.get()).Run();
}

MekStatus MekRIXUVTessBuilder::FillFaceEdgeData(MekRIXUVEdgeWTData& edge) {
  // An existing parameter list marks the edge as filled, so its other faces do not read the cache
  // again. MekRIXUVEdgeWTData::Reset clears the list and so allows a new read.
  if (edge.GetParams()) return S_OK;
  if (!edge.GetEdge() || !_EdgeAccess) return E_FAIL;
  const bool classicFormat = _Parameter.GetFormat() == MekTessellateParam::Classic;
  MekRIXTessBuilder::EdgeReading reading;
  // In the classic format, parameters already held by the record come first; when they serve, the
  // edge cache is not read and no edge mesh is set.
  if (classicFormat && MekRIXTessBuilder::TakeLocalParams(edge, reading)) return reading._Status;
  // Any orientation other than 1 reads as reversed, so the sense is 1 or -1 and not 0.
  reading._Sense = edge.GetEdge()->GetOrientation() == 1 ? 1 : -1;
  _EdgeAccess->SetCell(*edge.GetEdge());
  MekRIXUVEdgeMeshBuffersItf* view = nullptr;
  reading._Status = _EdgeAccess->GetBuffersFromCache(_Key, _Parameter.GetSoftwareConfiguration(), view);
  // The view is set on the record before ReadEdgeView, which is given the record rather than the
  // view. ComputeEdgeGeometry later looks for it there too.
  edge.SetEdgeMesh(view);
  MekRIXTessBuilder::ReadEdgeView(edge, classicFormat, false, reading);
  return MekRIXTessBuilder::StoreEdgeParams(edge, reading);
}

MekStatus MekRIXUVTessBuilder::FillWireEdgeData(MekRIXUVEdgeWTData& edge) {
  // There is no test for parameters already present, unlike in FillFaceEdgeData: each call reads
  // the cache and stores again.
  if (!edge.GetEdge() || !_EdgeAccess) return E_FAIL;
  _EdgeAccess->SetCell(*edge.GetEdge());
  MekRIXTessBuilder::EdgeReading reading;
  MekRIXUVEdgeMeshBuffersItf* view = nullptr;
  const MekStatus fetched = _EdgeAccess->GetBuffersFromCache(_Key, _Parameter.GetSoftwareConfiguration(), view);
  edge.SetEdgeMesh(view);
  reading._Sense = edge.GetEdge()->GetOrientation() == 1 ? 1 : -1;
  MekRIXTessBuilder::ReadEdgeView(edge, false, true, reading);
  const MekStatus stored = MekRIXTessBuilder::StoreEdgeParams(edge, reading);
  // Running out of memory while storing outranks the rest. Any other outcome of the storing is
  // dropped in favour of the fetch status, so the caller learns whether the cache could be read.
  return stored == E_OUTOFMEMORY ? stored : fetched;
}

MekStatus MekRIXUVTessBuilder::ComputeEdgeDelta(MekRIXUVEdgeWTData& edge) const {
  // The merge draws on the one pool held by this builder, shared by all its edges, so merges on
  // the same builder should run one after the other.
  return MekRIXTessBuilder::MergeEdge(_Pool.get(), edge, kMergeMessages);
}

MekStatus MekRIXUVTessBuilder::ComputeEdgeGeometry(MekRIXUVEdgeWTData& edge) const {
  if (!edge.GetEdge()) return E_FAIL;
  MekRIXTessBuilder::CachedEdgePoints cached;
  // The edge mesh is the preferred source of points. Without one, the record's local data serves,
  // in the classic format alone; otherwise nothing is cached and the points have to come from the
  // curve.
  if (const MekRIXUVEdgeMeshBuffersItf* view = edge.GetEdgeMesh())
    cached.TakeFromMesh(*view);
  else if (_Parameter.GetFormat() == MekTessellateParam::Classic)
    cached.TakeLocalData(edge);
  // The arrays to fill must already stand in the record. If either is missing there is nothing to
  // place, which counts as success.
  if (!edge.GetPositions() || !edge.GetTangents()) return S_OK;
  // An edge without a curve is still accepted when the cached points cover all it needs.
  if (!cached.CopiesAll(edge) && !edge.GetEdge()->GetCurve()) return E_FAIL;
  return MekRIXTessBuilder::PlaceEdgeGeometry(edge, cached, _Parameter.GenerateVertexTangents() != 0);
}

MekStatus MekRIXUVTessBuilder::GetFaceTessellation(MekFace& face, const MekRIXUVFaceWTData& data,
                                                   MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
                                                   MekRIXUVTessMeshVertexStorage** vertices) const {
  // The face mesh decides the route: with one, the triangles come from the cache; without one, the
  // trivial rebuild is used. FillFaceData should have run before, since it is what fetches a
  // missing mesh.
  if (data.GetFaceMesh()) return GetFaceTessellationFromCacheMesh(face, data, mesh, curves, vertices);
  return GetFaceTessellationTrivial(face, data, mesh, curves, vertices);
}

MekStatus MekRIXUVTessBuilder::GetFaceTessellationFromCacheMesh(MekFace& face, const MekRIXUVFaceWTData& data,
                                                                MekRIXUVTessMeshStorage& mesh,
                                                                MekRIXUVTessCurveStorage** curves,
                                                                MekRIXUVTessMeshVertexStorage** vertices) const {
  // Repeats the test of GetFaceTessellation for callers that come here directly.
  if (!data.GetFaceMesh()) return E_FAIL;
  return MekRIXTessBuilder::RebuildFromCacheMesh(face, data, mesh, curves, vertices, 0, kRebuildRules);
}

MekStatus MekRIXUVTessBuilder::GetFaceTessellationTrivial(MekFace& face, const MekRIXUVFaceWTData& data,
                                                          MekRIXUVTessMeshStorage& mesh,
                                                          MekRIXUVTessCurveStorage** curves,
                                                          MekRIXUVTessMeshVertexStorage** vertices) const {
  return MekRIXTessBuilder::RebuildTrivial(face, data, mesh, curves, vertices);
}

MekStatus MekRIXUVTessBuilder::GetWireEdgeTessellation(MekEdge& edge, MekRIXUVEdgeWTData& data,
                                                       MekRIXUVTessPLineStorage& storage) const {
  return MekRIXTessBuilder::WireEdgePolyline(_Parameter, edge, data, storage);
}

MekStatus MekRIXUVTessBuilder::GetFreeVertexTessellation(MekVertex& vertex, MekMathPoint& point) const {
  return MekRIXTessBuilder::FreeVertexPoint(_CacheFormat, vertex, point);
}

MekStatus MekRIXUVTessBuilder::ComputeWTData(MekBody& body, MekRIXUVWTData& container, unsigned char storeGeometry) {
  // Must be set before the walk starts, because EnterFreeVertices reads it while edges are laid
  // out. The value stays after the call, so a later direct call to a PreProcess method works with
  // the last one given.
  _StoreGeometry = storeGeometry;
  return MekRIXUVFillWholeBody(*this, _Pool.get(), body, container);
}
