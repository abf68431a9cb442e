// The classic modeller-side tessellator's upkeep of single cells' caches: checks, clearing, persistence and reference
// counts, each through the access of the cell's family, under the tessellator's key at the settings' configuration.
//
// A cache that goes takes the working records made from it along. The face's record goes back to unfilled, the merges
// of its edges are undone (an edge whose cache went drops what it kept of it), the faces along those edges count
// their splits again from the merges that stand, and every face whose completed records rested on them leaves the
// completed faces, to be completed again at its next query. Otherwise the records read once would answer for a cache
// that was made anew, or that is gone.

#include <vector>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessCacheAccess.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/modeller/MekTessFaceDeltaReading.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekWTData.h"

namespace {

// The face access for a face, the edge access for an edge, pointed at the cell; null for other cells.
MekTessCacheAccess* AccessFor(MekCell& cell, MekTessFaceCacheAccess& faces, MekTessEdgeCacheAccess& edges) {
  MekTessCacheAccess* access = nullptr;
  if (cell.GetDimension() == 2) access = &faces;
  if (cell.GetDimension() == 1) access = &edges;
  if (access) access->SetCell(cell);
  return access;
}

// The edges of the face as the modeller lists them: its cells of dimension 1.
std::vector<MekCell*> OwnEdges(MekFace& face) {
  std::vector<MekCell*> edges;
  for (const auto [domain, location] : face.GetBoundaries())
    for (const auto [cell, orientation] : domain->GetCells())
      if (cell->GetDimension() == 1) edges.push_back(cell);
  return edges;
}

}  // namespace

// --- Checks ---

MekStatus MekRIXTessellator::CheckFaceCache(MekFace& face) {
  if (!_Settings || !_Key) return E_FAIL;
  _FaceAccess.SetCell(face);
  return _FaceAccess.IsCacheAvailable(*_Key, _Settings->GetSoftwareConfiguration()) ? S_OK : S_FALSE;
}

MekStatus MekRIXTessellator::CheckFaceDeltaCache(MekFace& face) {
  if (!_Settings || !_Key) return E_FAIL;
  _DeltaAccess.SetCell(face);
  return _DeltaAccess.IsCacheAvailable(*_Key, _Settings->GetSoftwareConfiguration()) ? S_OK : S_FALSE;
}

MekStatus MekRIXTessellator::CheckWireEdgeCache(MekEdge& edge) {
  if (!_Settings || !_Key) return E_FAIL;
  _EdgeAccess.SetCell(edge);
  return _EdgeAccess.IsCacheAvailable(*_Key, _Settings->GetSoftwareConfiguration()) ? S_OK : S_FALSE;
}

// --- Clearing ---

MekStatus MekRIXTessellator::ClearCache(MekCell& cell) {
  if (!_Settings || !_Key) return E_FAIL;
  MekTessCacheAccess* access = AccessFor(cell, _FaceAccess, _EdgeAccess);
  return access ? access->RemoveFromCache(*_Key, _Settings->GetSoftwareConfiguration()) : S_OK;
}

MekStatus MekRIXTessellator::ClearEdgeCache(MekEdge& edge) {
  const MekStatus result = ClearCache(edge);
  ForgetEdge(edge);
  return result;
}

MekStatus MekRIXTessellator::ClearFaceCache(MekFace& face) {
  const MekStatus result = ClearCache(face);
  for (MekCell* cell : OwnEdges(face)) {
    ClearCache(*cell);
    if (auto* edge = MekCast<MekEdge>(cell)) ForgetEdge(*edge);
  }
  ForgetFace(face, true);
  return result;
}

MekStatus MekRIXTessellator::ClearFaceDeltaCache(MekFace& face) {
  if (!_Settings || !_Key) return E_FAIL;
  _DeltaAccess.SetCell(face);
  return _DeltaAccess.RemoveFromCache(*_Key, _Settings->GetSoftwareConfiguration());
}

// --- Persistence ---

MekStatus MekRIXTessellator::SetFaceCachePersistent(MekFace& face) {
  if (!_Settings || !_Key) return E_FAIL;
  const MekStatus result = CheckFaceCache(face) == S_OK ? S_OK : UpdateFaceCache(face);
  MekSoftwareConfiguration* configuration = _Settings->GetSoftwareConfiguration();
  _FaceAccess.SetCell(face);
  _FaceAccess.SetPersistent(*_Key, configuration, 1);
  MekListPtrMekCell edges;
  GetAllCells(face, edges);
  for (MekCell* cell : edges) {
    _EdgeAccess.SetCell(*cell);
    _EdgeAccess.SetPersistent(*_Key, configuration, 1);
  }
  return result;
}

MekStatus MekRIXTessellator::SetWireEdgeCachePersistent(MekEdge& edge) {
  if (!_Settings || !_Key) return E_FAIL;
  const MekStatus result = CheckWireEdgeCache(edge) == S_OK ? S_OK : UpdateWireEdgeCache(edge);
  _EdgeAccess.SetCell(edge);
  _EdgeAccess.SetPersistent(*_Key, _Settings->GetSoftwareConfiguration(), 1);
  return result;
}

// --- Reference counts ---

MekStatus MekRIXTessellator::AddRefCacheItem(MekBody& body) {
  for (MekFace* face : body.GetFaces()) AddRefCacheItem(*face);
  for (MekEdge* edge : body.GetEdges()) AddRefCacheItem(*edge);
  return S_OK;
}

MekStatus MekRIXTessellator::AddRefCacheItem(MekCell& cell) {
  if (!_Settings || !_Key) return E_FAIL;
  MekTessCacheAccess* access = AccessFor(cell, _FaceAccess, _EdgeAccess);
  return access ? access->AddRefCacheItem(*_Key, _Settings->GetSoftwareConfiguration()) : S_OK;
}

MekStatus MekRIXTessellator::ReleaseCacheItem(MekBody& body, unsigned char delta) {
  for (MekFace* face : body.GetFaces()) ReleaseCacheItem(*face, delta);
  for (MekEdge* edge : body.GetEdges()) ReleaseCacheItem(*edge, 0);
  return S_OK;
}

// A cell's record lets go of its cache at every release and is read again from what stays. With the delta flag a
// face's delta item is released too, unless it is to be saved with the model; and the face is looked at afresh by
// both delta builders.
MekStatus MekRIXTessellator::ReleaseCacheItem(MekCell& cell, unsigned char delta) {
  if (!_Settings || !_Key) return E_FAIL;
  MekTessCacheAccess* access = AccessFor(cell, _FaceAccess, _EdgeAccess);
  if (!access) return S_OK;
  MekSoftwareConfiguration* configuration = _Settings->GetSoftwareConfiguration();
  MekStatus result = access->ReleaseCacheItem(*_Key, configuration);
  auto* face = MekCast<MekFace>(&cell);
  if (!face) {
    if (auto* edge = MekCast<MekEdge>(&cell)) ForgetEdge(*edge);
    return result;
  }
  ForgetFace(*face, false);
  if (delta) {
    unsigned char persistent = 1;
    _DeltaAccess.SetCell(*face);
    if (_DeltaAccess.GetPersistent(*_Key, configuration, persistent) == S_OK && !persistent)
      result = _DeltaAccess.ReleaseCacheItem(*_Key, configuration);
  }
  _DeltasAdded.erase(face);
  _DeltasUpdated.erase(face);
  return result;
}

// --- Other single-cell operations ---

MekStatus MekRIXTessellator::GetCellDataCache(MekCell& cell, const MekTessDataCache*& data) {
  data = nullptr;
  if (!_Settings || !_Key) return E_FAIL;
  MekTessCacheAccess access;
  access.SetCell(cell);
  return access.GetDataCache(*_Key, _Settings->GetSoftwareConfiguration(), data);
}

MekStatus MekRIXTessellator::EmptyLocalDataTessellation(MekEdge& edge) {
  if (!_Data) return S_OK;
  MekEdgeWTData* edgeData = _Data->GetEdgeWTData(&edge);
  if (!edgeData) edgeData = _Data->GetWireEdgeWTData(&edge);
  return edgeData ? edgeData->EmptyLocalDataTessellation() : S_OK;
}

MekStatus MekRIXTessellator::EmptyLocalDataTessellation(MekFace& face) {
  MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  return faceData ? faceData->EmptyLocalDataTessellation() : S_OK;
}
