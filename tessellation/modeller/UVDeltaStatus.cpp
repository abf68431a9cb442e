// The delta statuses of the UV modeller-side tessellator: how many delta vertices an edge or a face carries, and
// which cells carry them.
//
// Outside geometric visualisation the working data know it: an edge's record merges its uses' parameters when they
// disagree, and a face's record adds up its split count once every edge is merged. In geometric visualisation the
// working data hold nothing to merge, so the answer is read from the inside-delta caches of the faces around, each
// found first where it is missing. Finding a delta cache may mesh a face, so the faces to read are listed before the
// first of them is brought up to date, and no record is held across it.

#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXDeltaCacheAccess.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/modeller/MekTessFaceDeltaReading.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

MekStatus MekRIXZorTessellator::GetDeltaStatus(MekEdge& edge, int& count, MekListPtrMekCell* cells) {
  count = -1;
  if (_GeomVisu == 1) return GetDeltaStatusFromNeighborDeltaCache(edge, count, cells);
  if (!_Data) return E_FAIL;
  if (MekRIXUVEdgeWTData* edgeData = _Data->GetEdgeWTData(&edge)) {
    const MekStatus merged = edgeData->GetDeltaStatus(count, cells);
    return merged == E_OUTOFMEMORY ? merged : S_OK;
  }
  // A wire edge has no face to put deltas on; an edge the working data do not know stays unknown.
  if (_Data->GetWireEdgeWTData(&edge)) count = 0;
  return S_OK;
}

// A face's split count is known once every edge of it is merged; until then the face is completed with its
// neighbours, and asked again.
MekStatus MekRIXZorTessellator::GetDeltaStatus(MekFace& face, int& count, MekListPtrMekCell* cells) {
  count = -1;
  if (_GeomVisu == 1) return GetDeltaStatusFromNeighborDeltaCache(face, count, cells);
  if (!_Data) return E_FAIL;
  MekRIXUVFaceWTData* faceData = _Data->GetFaceWTData(&face);
  if (!faceData) return S_OK;
  faceData->GetDeltaStatus(count, cells);
  if (count != -1) return S_OK;
  MekRIXUVFaceWTData* completed = nullptr;
  if (const MekStatus computed = ComputeFaceWTData(face, completed, 0); computed == E_OUTOFMEMORY) return computed;
  if ((faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr)) faceData->GetDeltaStatus(count, cells);
  return S_OK;
}

MekStatus MekRIXZorTessellator::GetDeltaStatusFromNeighborDeltaCache(MekEdge& edge, int& count,
                                                                     MekListPtrMekCell* cells) {
  count = -1;
  if (!_Data || !_Settings) return E_FAIL;
  const MekRIXUVEdgeWTData* edgeData = _Data->GetEdgeWTData(&edge);
  if (!edgeData) {
    if (!_Data->GetWireEdgeWTData(&edge)) return E_FAIL;
    count = 0;
    return S_OK;
  }
  count = 0;
  const MekTessellateParamCache key = Key();
  MekRIXDeltaCacheAccess access;
  MekStatus result = S_OK;
  for (MekFace* face : MekTessFacesAlong(*edgeData, nullptr)) {
    if (const MekStatus updated = UpdateFaceInsideDeltaCache(*face, 0); updated == E_OUTOFMEMORY) return updated;
    MekTessFaceDeltaReading deltas;
    result = deltas.Read(access, *face, key, _Settings->GetSoftwareConfiguration());
    if (const MekRawColldouble* list = deltas.OnEdge(edge)) {
      count += list->Size();
      if (cells) cells->Append(face);
    }
  }
  return result;
}

MekStatus MekRIXZorTessellator::GetDeltaStatusFromNeighborDeltaCache(MekFace& face, int& count,
                                                                     MekListPtrMekCell* cells) {
  count = -1;
  if (!_Data || !_Settings) return E_FAIL;
  const MekRIXUVFaceWTData* faceData = _Data->GetFaceWTData(&face);
  if (!faceData) return E_FAIL;
  count = 0;
  const MekTessellateParamCache key = Key();
  MekRIXDeltaCacheAccess access;
  MekStatus result = S_OK;
  for (const MekTessNeighbourAlong& along : MekTessNeighboursAlong(*faceData)) {
    if (const MekStatus updated = UpdateFaceInsideDeltaCache(*along._Face, 2); updated == E_OUTOFMEMORY) return updated;
    MekTessFaceDeltaReading deltas;
    result = deltas.Read(access, *along._Face, key, _Settings->GetSoftwareConfiguration());
    if (const MekRawColldouble* list = deltas.OnEdge(*along._Edge)) {
      count += list->Size();
      if (cells) cells->Append(along._Face);
    }
  }
  return result;
}
