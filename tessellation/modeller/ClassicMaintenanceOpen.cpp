// The checks, clearing, persistence, reference counts and inside-delta caches of the classic modeller-side
// tessellator are not built yet: each answers E_NOTIMPL, except the inside deltas of a run, which make no delta cache
// (S_FALSE) so that the runs can be used meanwhile. This file goes when they are built.

#include "tessellation/modeller/MekRIXTessellator.h"

MekStatus MekRIXTessellator::CheckFaceCache(MekFace& /*face*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::CheckFaceDeltaCache(MekFace& /*face*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::CheckWireEdgeCache(MekEdge& /*edge*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::ClearCache(MekCell& /*cell*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::ClearEdgeCache(MekEdge& /*edge*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::ClearFaceCache(MekFace& /*face*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::ClearFaceDeltaCache(MekFace& /*face*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::SetFaceCachePersistent(MekFace& /*face*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::SetWireEdgeCachePersistent(MekEdge& /*edge*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::SetFaceDeltaCachePersistent(MekFace& /*face*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::AddRefCacheItem(MekBody& /*body*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::AddRefCacheItem(MekCell& /*cell*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::ReleaseCacheItem(MekBody& /*body*/, unsigned char /*delta*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::ReleaseCacheItem(MekCell& /*cell*/, unsigned char /*delta*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::GetCellDataCache(MekCell& /*cell*/, const MekTessDataCache*& data) {
  data = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::EmptyLocalDataTessellation(MekEdge& /*edge*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::EmptyLocalDataTessellation(MekFace& /*face*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::AddFaceInsideDeltaCache(MekFace& /*face*/, int /*create*/) { return S_FALSE; }
MekStatus MekRIXTessellator::UpdateFaceInsideDeltaCache(MekFace& /*face*/, int /*mode*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::GetDeltaStatus(MekEdge& /*edge*/, int& status, MekListPtrMekCell* /*cells*/,
                                            MekRawColldouble* /*parameters*/) {
  status = -1;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetDeltaStatus(MekFace& /*face*/, int& status, MekListPtrMekCell* /*cells*/,
                                            MekRawColldouble* /*parameters*/) {
  status = -1;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetDeltaStatusFromNeighborDeltaCache(MekEdge& /*edge*/, int& status,
                                                                  MekListPtrMekCell* /*cells*/,
                                                                  MekRawColldouble* /*parameters*/) {
  status = -1;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetDeltaStatusFromNeighborDeltaCache(MekFace& /*face*/, int& status,
                                                                  MekListPtrMekCell* /*cells*/,
                                                                  MekRawColldouble* /*parameters*/) {
  status = -1;
  return E_NOTIMPL;
}
