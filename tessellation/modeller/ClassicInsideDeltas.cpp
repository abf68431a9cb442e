// The inside-delta caches of the classic modeller-side tessellator. Along an edge, a face's mesh may hold more points
// than the edge's own polyline: the face mesher put them inside the edge. A face's delta cache lists, edge by edge,
// those extra parameters, so that the rebuild gives the neighbouring faces the same points.
//
// They are found in two ways, each of which looks at a face once in the tessellator's life: right after a run, from
// the working data, where the face's mesh and the edges' own discretisations are at hand; or from the cells' caches,
// where they are read from the face's lines and the edges' cached Ws. Delta caches are filed as the delta access
// says, in the faces' delta attributes or in the session's container; persisting one copies it into the attribute.
//
// The delta statuses count the deltas of an edge or a face. An edge's come from its working record outside geometric
// visualisation; otherwise, as a face's always do, from the delta caches of the faces around, each found first where
// missing. Finding a delta cache may mesh a face, so the faces to read are listed before the first one is brought up
// to date, and a record is looked up again after it. In global mode the whole body is one run and no face has deltas.

#include <span>

#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/modeller/MekTessFaceDeltaReading.h"
#include "tessellation/modeller/MekTessInsideDeltaMerge.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekWTData.h"

namespace {

constexpr const char* kNotFound = "warning in  MekRIXTessellator::AddFaceInsideDeltaCache, edge param not found on crv";

// The merge of the face's lines against its edges, which reports a line running on past its edge by the two cells.
class FaceMerge {
 public:
  explicit FaceMerge(const MekFace& face) : _Face(face), _Merge(face, kNotFound) {}

  // Records the edge's list in the cache when the edge qualifies; false when it does not.
  bool Record(const MekEdge& edge, std::span<const double> line, std::span<const double> own,
              MekRef<MekTessFaceInsideDeltaCache>& cache) const {
    return _Merge.Record(edge, line, own, cache, [this, &edge] {
      MekRIXOutput::GetOut() << " attention on arrive au bout face" << _Face.GetPersistentTag() << " Edge "
                             << edge.GetPersistentTag() << '\n';
    });
  }

 private:
  const MekFace& _Face;
  MekTessInsideDeltaMerge _Merge;
};

MekRef<MekTessFaceInsideDeltaCache> NewDeltaCache() {
  return MekRef<MekTessFaceInsideDeltaCache>::Adopt(new MekTessFaceInsideDeltaCache);
}

// A cache that other holders share is filed elsewhere by adding a reference, never by changing it.
MekTessDataCache* Shared(const MekTessDataCache* cache) { return const_cast<MekTessDataCache*>(cache); }

}  // namespace

// --- Delta caches ---

MekStatus MekRIXTessellator::AddFaceInsideDeltaCache(MekFace& face, int create) {
  if (_GlobalMode) return S_OK;
  if (const auto done = _DeltasAdded.find(&face); done != _DeltasAdded.end()) return done->second ? S_OK : S_FALSE;
  MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return E_FAIL;
  const MekTessDataCache* cached = faceData->GetData();
  if (!cached) {
    // A face whose working data hold no mesh reads its own cache, unless its deltas are already filed.
    if (!_Settings || !_Key) return E_FAIL;
    _DeltaAccess.SetCell(face);
    if (_DeltaAccess.IsCacheAvailable(*_Key, _Settings->GetSoftwareConfiguration())) return S_OK;
    _FaceAccess.SetCell(face);
    _FaceAccess.GetDataCache(*_Key, _Settings->GetSoftwareConfiguration(), cached);
    if (!cached) return E_FAIL;
  }
  MekRef<MekTessFaceInsideDeltaCache> deltas = create ? NewDeltaCache() : MekRef<MekTessFaceInsideDeltaCache>();
  {
    const MekTessFaceMeshLines mesh(cached);
    const FaceMerge merge(face);
    for (unsigned i = 1; i <= faceData->GetNbCrvs() && mesh.HasBuffers(); ++i) {
      const MekEdgeWTData* edgeData = faceData->GetCrvWTData(i) ? faceData->GetCrvWTData(i)->GetEdgeWTData() : nullptr;
      const MekEdge* edge = edgeData ? edgeData->GetEdge() : nullptr;
      const double* ws = nullptr;
      int count = 0;
      if (!edge || MekFailed(edgeData->GetLocalParams(ws, count)) || !ws || count <= 0) continue;
      merge.Record(*edge, mesh.LineOf(*edge), std::span<const double>(ws, static_cast<std::size_t>(count)), deltas);
    }
  }
  if (!_Settings || !_Key) {
    _DeltasAdded.emplace(&face, deltas);
    return S_FALSE;
  }
  faceData->SetDeltaCache(deltas.Get());
  if (deltas && !deltas->IsEmpty())
    MekRIXOutput::GetOut() << "      -> MekRIXTessellator::AddFaceInsideDeltaCache - Face : " << face.GetPersistentTag()
                           << " has " << deltas->DeltaCount() << " inside delta, adding to cell cache !!!  " << '\n';
  // Without a cache, an empty one is filed in the face's attribute.
  _DeltaAccess.SetCell(face);
  const MekStatus added = _DeltaAccess.AddToCellCache(*_Key, _Settings->GetSoftwareConfiguration(), deltas.Get());
  // A face whose delta cache could not be filed for want of memory is looked at again by the next call.
  if (added != E_OUTOFMEMORY) _DeltasAdded.emplace(&face, MekRef<MekTessFaceInsideDeltaCache>());
  return added;
}

MekStatus MekRIXTessellator::UpdateFaceInsideDeltaCache(MekFace& face, int mode) {
  if (_DeltasUpdated.contains(&face)) return S_OK;
  if (!_Settings || !_Key) return E_FAIL;
  MekSoftwareConfiguration* configuration = _Settings->GetSoftwareConfiguration();
  _DeltaAccess.SetCell(face);
  if (_GlobalMode) {
    if (!_DeltaAccess.IsCacheAvailable(*_Key, configuration))
      if (const MekStatus added = _DeltaAccess.AddToCellCache(*_Key, configuration, nullptr); added == E_OUTOFMEMORY)
        return added;
    _DeltasUpdated.emplace(&face, MekRef<MekTessFaceInsideDeltaCache>());
    return S_OK;
  }
  if (mode == 1) return CopyDeltaCacheToContainer(face);
  if (_DeltaAccess.IsCacheAvailable(*_Key, configuration)) return S_OK;
  if (CheckFaceCache(face) != S_OK) {
    const MekStatus updated = UpdateFaceCache(face, mode);
    if (updated == E_OUTOFMEMORY) return updated;
    if (updated == S_OK) return CheckFaceDeltaCache(face) == S_OK ? S_OK : S_FALSE;
  }
  const MekTessDataCache* cached = nullptr;
  _FaceAccess.SetCell(face);
  _FaceAccess.GetDataCache(*_Key, configuration, cached);
  if (!cached) return E_FAIL;
  MekRef<MekTessFaceInsideDeltaCache> deltas = mode > 0 ? NewDeltaCache() : MekRef<MekTessFaceInsideDeltaCache>();
  {
    const MekTessFaceMeshLines mesh(cached);
    const FaceMerge merge(face);
    MekListPtrMekCell edges;
    GetAllCells(face, edges);
    for (MekCell* cell : edges) {
      const MekTessDataCache* edgeCached = nullptr;
      _EdgeAccess.SetCell(*cell);
      _EdgeAccess.GetDataCache(*_Key, configuration, edgeCached);
      // Without the edge's polyline the face's deltas cannot be told; what was found is not filed.
      if (!edgeCached) return E_FAIL;
      const auto edgeCache = MekRef<const MekTessDataCache>::Adopt(edgeCached);
      const auto* edge = MekCast<MekEdge>(cell);
      if (!edge || !mesh.HasBuffers()) continue;
      if (!merge.Record(*edge, mesh.LineOf(*edge), MekTessFaceMeshLines::WsOf(edgeCached), deltas)) continue;
      MekRIXOutput::GetOut() << "      -> MekRIXTessellator::UpdateFaceInsideDeltaCache - Face : "
                             << face.GetPersistentTag() << " has inside delta, adding to cell cache !!!  " << '\n';
    }
  }
  MekStatus result = S_FALSE;
  if (deltas) {
    if (MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr) faceData->SetDeltaCache(deltas.Get());
    _DeltaAccess.SetCell(face);
    result = _DeltaAccess.AddToCellCache(*_Key, configuration, deltas.Get());
  }
  if (result != E_OUTOFMEMORY) _DeltasUpdated.emplace(&face, MekRef<MekTessFaceInsideDeltaCache>());
  return result;
}

// The face's delta cache, read from its attribute, is filed in the container, where the delta access stays from then
// on. Outside geometric visualisation an empty cache is filed in its place; an empty one read counts as none.
MekStatus MekRIXTessellator::CopyDeltaCacheToContainer(MekFace& face) {
  MekSoftwareConfiguration* configuration = _Settings->GetSoftwareConfiguration();
  _DeltaAccess.SetGeomVisu(0);
  _DeltaAccess.SetCell(face);
  const MekTessDataCache* read = nullptr;
  _DeltaAccess.GetDataCache(*_Key, configuration, read, _GeomVisu == 0 ? 1 : 0);
  auto found = MekRef<const MekTessDataCache>::Adopt(read);
  if (const auto* deltas = dynamic_cast<const MekTessFaceInsideDeltaCache*>(read); deltas && deltas->IsEmpty())
    found = MekRef<const MekTessDataCache>();
  _DeltaAccess.SetGeomVisu(1);
  if (_GeomVisu == 0) found = MekRef<const MekTessDataCache>(NewDeltaCache().Get());
  const MekStatus added = _DeltaAccess.AddToCellCache(*_Key, configuration, Shared(found.Get()));
  return added == E_OUTOFMEMORY ? added : S_OK;
}

// The copy is looked for in the container; a delta cache that holds deltas goes into the face's attribute, where the
// model's save finds it. One that was only ever filed in the attribute, as the runs outside geometric visualisation
// file them, is persisted where it is.
MekStatus MekRIXTessellator::SetFaceDeltaCachePersistent(MekFace& face) {
  if (!_Settings || !_Key) return E_FAIL;
  MekSoftwareConfiguration* configuration = _Settings->GetSoftwareConfiguration();
  _DeltaAccess.SetGeomVisu(1);
  _DeltaAccess.SetCell(face);
  if (MekRIXModellerSwitches::ForceUpdateFaceInsideDeltaCacheForPersistence &&
      !_DeltaAccess.IsCacheAvailable(*_Key, configuration))
    if (const MekStatus updated = UpdateFaceInsideDeltaCache(face, 0); updated == E_OUTOFMEMORY) return updated;
  MekTessFaceDeltaReading reading;
  const MekStatus read = reading.Read(_DeltaAccess, face, *_Key, configuration);
  const bool inContainer = !MekFailed(read) && reading.Deltas();
  _DeltaAccess.SetGeomVisu(0);
  if (!inContainer) reading.Read(_DeltaAccess, face, *_Key, configuration);
  if (reading.HoldsDeltas()) {
    MekRIXOutput::GetOut() << "  MekRIXTessellator::SetFaceDeltaCachePersistent - Face : " << face.GetPersistentTag()
                           << " has " << reading.Deltas()->DeltaCount() << " inside delta, persisting delta cache !!!  "
                           << '\n';
    _DeltaAccess.SetCell(face);
    if (inContainer) _DeltaAccess.AddToCellCache(*_Key, configuration, Shared(reading.Deltas()));
    _DeltaAccess.SetPersistent(*_Key, configuration, 1);
  }
  _DeltaAccess.SetGeomVisu(1);
  return S_OK;
}

// --- Delta statuses ---

MekStatus MekRIXTessellator::GetDeltaStatus(MekEdge& edge, int& status, MekListPtrMekCell* cells,
                                            MekRawColldouble* parameters) {
  status = 0;
  if (_GlobalMode) return S_OK;
  status = -1;
  if (_GeomVisu == 1) return GetDeltaStatusFromNeighborDeltaCache(edge, status, cells, parameters);
  if (!_Data) return E_FAIL;
  if (MekEdgeWTData* edgeData = _Data->GetEdgeWTData(&edge)) {
    const MekStatus merged = edgeData->GetDeltaStatus(status, cells, nullptr);
    return merged == E_OUTOFMEMORY ? merged : S_OK;
  }
  // A wire edge has no face to put deltas on; an edge the working data do not know stays unknown.
  if (_Data->GetWireEdgeWTData(&edge)) status = 0;
  return S_OK;
}

MekStatus MekRIXTessellator::GetDeltaStatus(MekFace& face, int& status, MekListPtrMekCell* cells,
                                            MekRawColldouble* parameters) {
  status = 0;
  if (_GlobalMode) return S_OK;
  status = -1;
  return GetDeltaStatusFromNeighborDeltaCache(face, status, cells, parameters);
}

MekStatus MekRIXTessellator::GetDeltaStatusFromNeighborDeltaCache(MekEdge& edge, int& status, MekListPtrMekCell* cells,
                                                                  MekRawColldouble* parameters) {
  status = -1;
  if (!_Data || !_Settings || !_Key) return E_FAIL;
  const MekEdgeWTData* edgeData = _Data->GetEdgeWTData(&edge);
  if (!edgeData) {
    if (!_Data->GetWireEdgeWTData(&edge)) return E_FAIL;
    status = 0;
    return S_OK;
  }
  int count = 0;
  MekStatus result = S_OK;
  for (MekFace* face : MekTessFacesAlong(*edgeData, nullptr)) {
    if (const MekStatus updated = UpdateFaceInsideDeltaCache(*face, 0); updated == E_OUTOFMEMORY) return updated;
    MekTessFaceDeltaReading deltas;
    result = deltas.Read(_DeltaAccess, *face, *_Key, _Settings->GetSoftwareConfiguration());
    if (const MekRawColldouble* list = deltas.OnEdge(edge)) {
      count += list->Size();
      if (cells) cells->Append(face);
    }
  }
  status = count;
  // The values themselves are those that the edge's record inserts.
  MekEdgeWTData* again = parameters && count >= 1 ? _Data->GetEdgeWTData(&edge) : nullptr;
  if (again) {
    int scratch = -1;
    MekListPtrMekCell scratchCells;
    if (const MekStatus merged = again->GetDeltaStatus(scratch, &scratchCells, parameters); merged == E_OUTOFMEMORY)
      return merged;
  }
  return result;
}

MekStatus MekRIXTessellator::GetDeltaStatusFromNeighborDeltaCache(MekFace& face, int& status, MekListPtrMekCell* cells,
                                                                  MekRawColldouble* parameters) {
  status = -1;
  if (!_Data || !_Settings || !_Key) return E_FAIL;
  const MekFaceWTData* faceData = _Data->GetFaceWTData(&face);
  if (!faceData) return E_FAIL;
  int count = 0;
  MekStatus result = S_OK;
  for (const MekTessNeighbourAlong& along : MekTessNeighboursAlong(*faceData)) {
    if (const MekStatus updated = UpdateFaceInsideDeltaCache(*along._Face, 0); updated == E_OUTOFMEMORY) return updated;
    MekTessFaceDeltaReading deltas;
    result = deltas.Read(_DeltaAccess, *along._Face, *_Key, _Settings->GetSoftwareConfiguration());
    const MekRawColldouble* list = deltas.OnEdge(*along._Edge);
    if (!list) continue;
    count += list->Size();
    // The whole part of each value names the edge's use in the face, the fraction the place along the edge.
    if (parameters)
      for (const double delta : *list) parameters->Append(delta + along._Use);
    if (cells) cells->Append(along._Edge);
  }
  status = count;
  return result;
}
