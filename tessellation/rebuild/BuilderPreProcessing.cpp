// The working objects of a body: one face data per face, one edge data per edge that bounds a face with one use per
// face, one wire-edge data per wire edge, and vertex data for the ends of each. Nothing is read from the caches
// here; the filling does that.
//
// A face's uses follow its cached mesh's boundary edges when the face was read back as a buffers view, and its loops
// otherwise. Each use is chained on its edge, which then lists every face that shares it: the merge walks that chain.

#include <cstdio>
#include <functional>

#include "platform/geometry/MekGeometricType.h"
#include "platform/system/MekEnvironment.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "platform/topology/MekVolume.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVBuilderDrivers.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVVertexWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"

namespace {

constexpr const char* kFullVertexWarning =
    "warning, not supported and ignored full vertex in MekRIXTessBuilder::PreProcessFace";

// The failure of a walk that goes on past it: the latest, unless memory was refused before, which stays the answer.
void KeepFailure(MekStatus& result, MekStatus status) {
  // A later success leaves an earlier failure in place. For example, E_FAIL, then E_OUTOFMEMORY,
  // then E_FAIL again ends as E_OUTOFMEMORY, since the first two replace what stood before and the
  // third may not.
  if (MekFailed(status) && result != E_OUTOFMEMORY) result = status;
}

// The edge's cell, tag, vertices and orientation on its curve.
void TakeEdge(MekRIXUVEdgeWTData& data, MekEdge& edge) {
  // This runs again for every face that shares the edge, so it may only set values that depend on
  // the edge alone; anything that differs from face to face belongs in the use that LinkUse makes.
  data.SetEdge(&edge);
  data.SetTag(static_cast<unsigned>(edge.GetPersistentTag()));
  data.SetVertices(edge.GetStartVertex(), edge.GetEndVertex());
  data.SetOrientation(edge.GetOrientation());
}

}  // namespace

// Read once, when the program's statics are initialised, so changing the environment later has no
// effect. Only presence counts: the variable set to any text, even "0", turns this on.
bool MekRIXTessBuilder::AbstractTopo = MekGetEnv("UseAbstractTopo") != nullptr;

// The allocations do not throw, so a builder can exist without its helpers. PreProcessFace and
// PreProcessWireEdge therefore test their access object first and answer E_FAIL when it is null.
MekRIXTessBuilder::MekRIXTessBuilder(const MekTessellateParam& parameter)
    : _Parameter(parameter),
      _FaceAccess(new (std::nothrow) MekTessFaceCacheAccess),
      _EdgeAccess(new (std::nothrow) MekTessEdgeCacheAccess),
      _Pool(new (std::nothrow) MekTessEdgeParamPool) {
  _Parameter.GetTessellateParamCache(_Key);
}

MekRIXTessBuilder::~MekRIXTessBuilder() = default;

void MekRIXTessBuilder::SetCacheFormat(int format) {
  // Any other value is ignored and the former format stays.
  if (format == 0 || format == 1) _CacheFormat = format;
}

bool MekRIXTessBuilder::InBufferMode() const {
  // AbstractTopo forces buffer mode even when the parameters ask for the Classic format.
  return _Parameter.GetFormat() != MekTessellateParam::Classic || AbstractTopo;
}

MekStatus MekRIXTessBuilder::PreProcessBody(MekBody& body, MekRIXUVWTData& container) {
  return MekRIXUVPreProcessBody(*this, body, container);
}

MekStatus MekRIXTessBuilder::PreProcessDomain(MekDomain& domain, MekRIXUVWTData& container) {
  return PreProcessCells(domain, container);
}

MekStatus MekRIXTessBuilder::PreProcessVolume(MekVolume& volume, MekRIXUVWTData& container) {
  return MekRIXUVPreProcessVolume(*this, volume, container);
}

MekStatus MekRIXTessBuilder::PreProcessCells(MekDomain& domain, MekRIXUVWTData& container) {
  // The walk itself knows nothing of records; these four steps supply them, so the same traversal
  // can serve other work on the same cells.
  return WalkCells(
      domain, container,
      [](MekVertex& vertex, MekRIXUVWTData& cells) {
        // This comes before the duplicate test, so it is called on every visit, also for a vertex
        // that already has its isolated record.
        cells.AddFreeVertex(vertex);
        if (cells.GetIsolatedVertexWTData(&vertex)) return S_OK;
        MekRIXUVVertexWTData* data = nullptr;
        cells.AddIsolatedVertexWTData(vertex, data);
        // The add reports failure through the pointer left null, the convention that the other
        // record kinds here follow too.
        if (!data) return E_FAIL;
        data->SetVertex(&vertex);
        return S_OK;
      },
      [this](MekEdge& edge, MekRIXUVWTData& cells) { return PreProcessWireEdge(edge, cells); },
      [this](MekFace& face, MekRIXUVWTData& cells, short orientation) {
        return PreProcessFace(face, cells, orientation);
      },
      [this](MekVolume& volume, MekRIXUVWTData& cells) { return PreProcessVolume(volume, cells); });
}

// The domain's dimension, not the cell's, picks the step, and a cell that does not cast to the
// matching kind is skipped. Edges, faces and volumes that fail do not stop the walk: the rest are
// still entered and KeepFailure picks the status returned. An empty domain gives S_OK.
MekStatus MekRIXTessBuilder::WalkCells(MekDomain& domain, MekRIXUVWTData& container, const VertexStep& onVertex,
                                       const EdgeStep& onWire, const FaceStep& onFace, const VolumeStep& onVolume) {
  MekStatus result = S_OK;
  for (const MekOrientedCell& oriented : domain.GetCells()) {
    MekCell* cell = oriented._Cell;
    if (!cell) continue;
    switch (domain.GetDimension()) {
      case 0:
        // A vertex that cannot be entered ends the domain's walk.
        if (auto* vertex = MekCast<MekVertex>(cell); vertex && MekFailed(onVertex(*vertex, container))) return E_FAIL;
        break;
      case 1:
        if (auto* edge = MekCast<MekEdge>(cell)) KeepFailure(result, onWire(*edge, container));
        break;
      case 2:
        if (auto* face = MekCast<MekFace>(cell)) KeepFailure(result, onFace(*face, container, oriented._Orientation));
        break;
      case 3:
        if (auto* volume = MekCast<MekVolume>(cell)) KeepFailure(result, onVolume(*volume, container));
        break;
      default: break;
    }
  }
  return result;
}

MekStatus MekRIXTessBuilder::PreProcessFace(MekFace& face, MekRIXUVWTData& container, short orientation) {
  if (!_FaceAccess) return E_FAIL;
  // A face met a second time changes nothing, so its record keeps the orientation passed on the
  // first visit.
  if (container.GetFaceWTData(&face)) return S_OK;
  MekRIXUVFaceWTData* data = nullptr;
  container.AddFaceWTData(face, data);
  if (!data) return E_FAIL;
  data->SetFace(&face);
  MekStatus status = S_OK;
  if (InBufferMode()) {
    _FaceAccess->SetCell(face);
    MekRIXUVFaceMeshBuffersItf* mesh = nullptr;
    // A failed read does not return at once. The status goes into LayOutFace, which then enters no
    // edge but still records the face's box, tag and orientations.
    status = _FaceAccess->GetBuffersFromCache(_Key, _Parameter.GetSoftwareConfiguration(), mesh);
    data->SetFaceMesh(mesh);
  }
  status = LayOutFace(face, container, *data, status, orientation, kFullVertexWarning,
                      [&](MekEdge& edge) { return PreProcessFaceEdge(edge, container, *data); });
  return status;
}

MekStatus MekRIXTessBuilder::LayOutFace(MekFace& face, MekRIXUVWTData& container, MekRIXUVFaceWTData& data,
                                        MekStatus status, short orientation, const char* fullVertexWarning,
                                        const std::function<MekStatus(MekEdge&)>& onEdge) {
  // Loops that could not be built leave the face without edge uses: the walks below stop on the failure, which the
  // caller gets, memory refused as such.
  if (const MekStatus loops = data.InitLoopsWTData(&container);
      MekFailed(loops) && (MekSucceeded(status) || loops == E_OUTOFMEMORY))
    status = loops;
  if (const MekSurLimits* limits = face.GetLimits()) {
    const double box[4] = {limits->GetLow().GetParamU(), limits->GetLow().GetParamV(), limits->GetHigh().GetParamU(),
                           limits->GetHigh().GetParamV()};
    data.Set2DBox(box);
  }

  MekRIXUVFaceEdgesIter* edges = nullptr;
  // If the mesh is absent or gives no iterator, the topological loops are walked instead.
  if (data.GetFaceMesh() && MekSucceeded(data.GetFaceMesh()->GetFaceEdgesIterator(edges)) && edges) {
    data.InitCurvesWTData(edges->GetNbEdges());
    for (edges->Reset(); !edges->IsEnd() && MekSucceeded(status); edges->Next()) {
      auto* edge = static_cast<MekEdge*>(edges->Get());
      // A null edge counts as a failure and ends the walk, unlike the loop walk below, which
      // passes over cells that are not edges.
      status = edge ? onEdge(*edge) : E_FAIL;
    }
    // The iterator belongs to this method, and the loop leaves only through its condition, so it
    // is freed after a failure as well.
    delete edges;
  } else {
    // Run twice, first to count and then to enter. The status is tested before each cell, so a
    // failure from onEdge stops the second run at the next cell.
    const auto walkLoops = [&](auto each) {
      for (const MekBoundary& boundary : face.GetBoundaries()) {
        if (MekFailed(status)) return;
        const MekDomain* loop = boundary._Domain;
        if (!loop) continue;
        if (MekCast<MekVertexLoop>(loop)) {
          MekRIXOutput::GetOut() << fullVertexWarning << '\n';
          continue;
        }
        if (!MekCast<MekLoop>(loop)) continue;
        for (const MekOrientedCell& oriented : loop->GetCells()) {
          if (MekFailed(status)) return;
          if (auto* edge = MekCast<MekEdge>(oriented._Cell)) each(*edge);
        }
      }
    };
    // This counts occurrences, not distinct edges. A loop of four cells that lists a seam edge
    // twice gives 4, while PreProcessFaceEdge links only 3 uses, so the count is an upper bound.
    unsigned count = 0;
    walkLoops([&count](MekEdge&) { ++count; });
    if (MekSucceeded(status)) data.InitCurvesWTData(count);
    walkLoops([&](MekEdge& edge) { status = onEdge(edge); });
  }

  data.SetOrientation(orientation);
  data.SetTag(static_cast<unsigned>(face.GetPersistentTag()));
  // Preset to 1, so that a call which writes nothing leaves a defined orientation.
  short onSurface = 1;
  face.GetSurfaceWithOrientation(&onSurface);
  data.SetOrientationWrtSurf(onSurface);
  return status;
}

// The value tells which end of the edge the vertex is: 1 for the start and 2 for the end of a
// face's edge, 0 for either end of a wire edge. A closed edge with one vertex gets a single
// record, with the edge added under both values.
MekStatus MekRIXTessBuilder::EnterVertex(MekVertex* vertex, MekEdge& edge, int value, MekRIXUVWTData& container) {
  if (!vertex) return E_FAIL;
  MekRIXUVVertexWTData* data = container.GetVertexWTData(vertex);
  if (!data) {
    container.AddVertexWTData(*vertex, data);
    if (!data) return E_FAIL;
    data->SetVertex(vertex);
  }
  data->AddBoundedCells(&edge, value);
  if (_StoreGeometry) container.AddFreeVertex(*vertex);
  return S_OK;
}

MekStatus MekRIXTessBuilder::PreProcessFaceEdge(MekEdge& edge, MekRIXUVWTData& container, MekRIXUVFaceWTData& face) {
  MekRIXUVEdgeWTData* data = container.GetEdgeWTData(&edge);
  if (!data) container.AddEdgeWTData(edge, data);
  if (!data) return E_FAIL;
  TakeEdge(*data, edge);
  // A seam edge reaches this point twice for one face. Stopping here keeps it to one use and keeps
  // its vertices from being entered again for that face.
  if (data->IsLinkedTo(&face)) return S_OK;
  // This status is passed on as it is, so that refused memory stays distinguishable from the plain
  // E_FAIL of the vertices.
  if (const MekStatus linked = LinkUse(edge, *data, face); MekFailed(linked)) return linked;
  if (MekFailed(EnterVertex(edge.GetStartVertex(), edge, 1, container))) return E_FAIL;
  if (MekFailed(EnterVertex(edge.GetEndVertex(), edge, 2, container))) return E_FAIL;
  return S_OK;
}

MekStatus MekRIXTessBuilder::LinkUse(MekEdge& edge, MekRIXUVEdgeWTData& data, MekRIXUVFaceWTData& face) {
  auto* use = new (std::nothrow) MekRIXUVEdgeCurveWTData;
  if (!use) return E_OUTOFMEMORY;
  use->SetEdgeWTData(&data);
  use->SetFaceWTData(&face);
  if (MekFace* cell = face.GetFace()) {
    // The side the edge takes in this face selects the pcurve that goes with it.
    const short side = edge.GetSideInFace(*cell);
    use->SetOriginalCurve(edge.GetCurve(), edge.GetPCurve(*cell, side));
  }
  // The use must be on both lists: the edge's chain leads to every face that shares it, and the
  // face's list leads to its own edges.
  data.AddCurveWTData(use);
  face.AddCurveWTData(use);
  return S_OK;
}

MekStatus MekRIXTessBuilder::PreProcessWireEdge(MekEdge& edge, MekRIXUVWTData& container) {
  if (!_EdgeAccess) return E_FAIL;
  // Wire records are looked up apart from those of face edges, so an edge that bounds a face and
  // also stands as a wire gets one of each.
  if (container.GetWireEdgeWTData(&edge)) return S_OK;
  MekRIXUVEdgeWTData* data = nullptr;
  container.AddWireEdgeWTData(edge, data);
  if (!data) return E_FAIL;
  TakeEdge(*data, edge);
  if (MekFailed(EnterVertex(edge.GetStartVertex(), edge, 0, container))) return E_FAIL;
  if (MekFailed(EnterVertex(edge.GetEndVertex(), edge, 0, container))) return E_FAIL;
  return S_OK;
}

MekStatus MekRIXTessBuilder::ComputeWTData(MekBody& body, MekRIXUVWTData& container, unsigned char storeGeometry) {
  // Set before the fill, because EnterVertex reads it to decide whether vertices are also entered
  // as free ones. It stays set on the builder after the call.
  _StoreGeometry = storeGeometry;
  return MekRIXUVFillWholeBody(*this, _Pool.get(), body, container);
}
