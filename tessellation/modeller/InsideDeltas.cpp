// The inside-delta caches of the UV modeller-side tessellator. Along an edge, a face's mesh may hold more points than
// the edge's own polyline: the face mesher put them inside the edge. A face's delta cache lists, edge by edge, those
// extra parameters, so that a rebuild can give the neighbouring faces the same points.
//
// The deltas are found in two ways: from the working data right after a run, where the face's line and the edge's
// local data are at hand, or from the cells' caches, where they are read from the face's lines and the edges' own
// cached Ws. Each way looks at a face once in the tessellator's life. Delta caches always live in the faces' delta
// attributes, whatever layout the mesh caches are kept in.

#include <algorithm>
#include <span>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXDeltaCacheAccess.h"
#include "tessellation/cache/MekTessCacheAccess.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/modeller/MekTessFaceDeltaReading.h"
#include "tessellation/modeller/MekTessInsideDeltaMerge.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

namespace {

constexpr const char* kAddWarning =
    "warning in  MekRIXZorTessellator::AddFaceInsideDeltaCache, edge param not found on crv";
constexpr const char* kUpdateWarning =
    "warning in  MekRIXZorTessellator::UpdateFaceInsideDeltaCache, edge param not found on crv";

// The delta cache that a builder makes when it first needs one, and the lists it stores in it.
class DeltaCollector {
 public:
  explicit DeltaCollector(bool createNow) {
    if (createNow) _Cache = MekRef<MekTessFaceInsideDeltaCache>::Adopt(new MekTessFaceInsideDeltaCache);
  }
  MekTessFaceInsideDeltaCache* Cache() const { return _Cache.Get(); }

  // Runs the merge for an edge that qualifies and stores its list, empty or not; false for an edge that does not.
  bool Collect(const MekTessInsideDeltaMerge& merge, const MekEdge& edge, std::span<const double> face,
               std::span<const double> own) {
    return merge.Record(edge, face, own, _Cache);
  }

 private:
  MekRef<MekTessFaceInsideDeltaCache> _Cache;
};

}  // namespace

MekStatus MekRIXZorTessellator::AddFaceInsideDeltaCache(MekFace& face, int createAlways) {
  if (const auto done = _DeltasAdded.find(&face); done != _DeltasAdded.end()) return done->second ? S_OK : S_FALSE;
  MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return E_FAIL;
  const MekTessDataCache* cached = faceData->GetData();
  if (!cached) {
    // A face whose working data hold no mesh reads its own cache, unless its deltas are already filed.
    if (!_Settings) return E_FAIL;
    MekRIXDeltaCacheAccess deltaAccess;
    deltaAccess.SetCell(face);
    if (deltaAccess.IsCacheAvailable(Key(), _Settings->GetSoftwareConfiguration())) return S_OK;
    _FaceAccess.SetCell(face);
    if (_FaceAccess.GetDataCache(Key(), _Settings->GetSoftwareConfiguration(), cached) != S_OK || !cached) {
      if (cached) cached->Release();
      return E_FAIL;
    }
  }
  const MekTessFaceMeshLines buffers(cached);
  DeltaCollector collector(createAlways != 0);
  const MekTessInsideDeltaMerge merge(face, kAddWarning);
  for (unsigned i = 1; i <= faceData->GetNbCrvs() && buffers.HasBuffers(); ++i) {
    const MekRIXUVEdgeWTData* edgeData = faceData->GetCrvWTData(i)->GetEdgeWTData();
    const MekEdge* edge = edgeData ? edgeData->GetEdge() : nullptr;
    int n = 0;
    const double *params = nullptr, *positions = nullptr;
    if (!edge || MekFailed(edgeData->GetLocalData(n, params, positions)) || n <= 0) continue;
    collector.Collect(merge, *edge, buffers.LineOf(*edge),
                      std::span<const double>(params, static_cast<std::size_t>(n)));
  }
  if (!_Settings || !collector.Cache()) {
    _DeltasAdded.emplace(&face, MekRef<MekTessFaceInsideDeltaCache>(collector.Cache()));
    return S_FALSE;
  }
  faceData->SetDeltaCache(collector.Cache());
  MekRIXDeltaCacheAccess deltaAccess;
  deltaAccess.SetCell(face);
  const MekStatus added = deltaAccess.AddToCellCache(Key(), _Settings->GetSoftwareConfiguration(), collector.Cache());
  _DeltasAdded.emplace(&face, MekRef<MekTessFaceInsideDeltaCache>());
  return added;
}

MekStatus MekRIXZorTessellator::UpdateFaceInsideDeltaCache(MekFace& face, int deltaMode) {
  if (!_Settings) return E_FAIL;
  if (_DeltasUpdated.contains(&face)) return S_FALSE;
  const MekTessellateParamCache key = Key();
  MekSoftwareConfiguration* configuration = _Settings->GetSoftwareConfiguration();
  MekRIXDeltaCacheAccess deltaAccess;
  deltaAccess.SetCell(face);
  if (deltaAccess.IsCacheAvailable(key, configuration)) return S_OK;
  if (deltaMode == 1) {
    const DeltaCollector empty(true);
    const MekStatus added = deltaAccess.AddToCellCache(key, configuration, empty.Cache());
    return MekFailed(added) ? added : S_OK;
  }
  if (!HasFaceCache(face)) {
    const MekStatus updated = UpdateFaceCache(face, deltaMode);
    if (updated == E_OUTOFMEMORY) return updated;
    if (updated == S_OK) return deltaAccess.IsCacheAvailable(key, configuration) ? S_OK : S_FALSE;
  }
  const MekTessDataCache* cached = nullptr;
  _FaceAccess.SetCell(face);
  _FaceAccess.GetDataCache(key, configuration, cached);
  if (!cached) return E_FAIL;
  const MekTessFaceMeshLines buffers(cached);
  DeltaCollector collector(deltaMode > 0);
  const MekTessInsideDeltaMerge merge(face, kUpdateWarning);
  MekListPtrMekCell edges;
  GetAllCells(face, edges);
  for (MekCell* cell : edges) {
    const MekTessDataCache* edgeCached = nullptr;
    _EdgeAccess.SetCell(*cell);
    _EdgeAccess.GetDataCache(key, configuration, edgeCached);
    // Without the edge's polyline the face's deltas cannot be told; what was found is not filed.
    if (!edgeCached) return E_FAIL;
    const auto edgeCache = MekRef<const MekTessDataCache>::Adopt(edgeCached);
    const auto* edge = MekCast<MekEdge>(cell);
    // The edge's Ws, as many as its points.
    const std::span<const double> own = MekTessFaceMeshLines::WsOf(edgeCached);
    if (!edge || !buffers.HasBuffers() || own.empty()) continue;
    if (!collector.Collect(merge, *edge, buffers.LineOf(*edge), own)) continue;
    MekRIXOutput::GetOut() << "      -> MekRIXZorTessellator::UpdateFaceInsideDeltaCache - Face : "
                           << face.GetPersistentTag() << " has inside delta, adding to cell cache !!!  " << '\n';
  }
  _DeltasUpdated.emplace(&face, true);
  if (!collector.Cache()) return S_FALSE;
  if (MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr)
    faceData->SetDeltaCache(collector.Cache());
  return deltaAccess.AddToCellCache(key, configuration, collector.Cache());
}

MekStatus MekRIXZorTessellator::SetFaceDeltaCachePersistent(MekFace& face) {
  if (!_Settings) return E_FAIL;
  MekRIXDeltaCacheAccess deltaAccess;
  deltaAccess.SetCell(face);
  if (!deltaAccess.IsCacheAvailable(Key(), _Settings->GetSoftwareConfiguration()))
    if (const MekStatus updated = UpdateFaceInsideDeltaCache(face, 0); updated == E_OUTOFMEMORY) return updated;
  return deltaAccess.SetPersistent(Key(), _Settings->GetSoftwareConfiguration(), 1);
}

MekStatus MekRIXZorTessellator::CheckFaceDeltaCache(MekFace& face) {
  if (!_Settings) return E_FAIL;
  MekRIXDeltaCacheAccess deltaAccess;
  deltaAccess.SetCell(face);
  return deltaAccess.IsCacheAvailable(Key(), _Settings->GetSoftwareConfiguration()) ? S_OK : S_FALSE;
}

MekStatus MekRIXZorTessellator::ClearFaceDeltaCache(MekFace& face) {
  if (!_Settings) return E_FAIL;
  MekRIXDeltaCacheAccess deltaAccess;
  deltaAccess.SetCell(face);
  return deltaAccess.RemoveFromCache(Key(), _Settings->GetSoftwareConfiguration());
}
