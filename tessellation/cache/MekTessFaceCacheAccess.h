#pragma once

#include "tessellation/cache/MekCellMeshReading.h"
#include "tessellation/cache/MekTessCacheAccess.h"

class MekRIXUVEdgeMeshFetcher;
class MekRIXUVFaceMeshRichItf;
class MekTessFaceDataCache;

// The face counterpart of MekTessEdgeCacheAccess. A face is always kept as a classic data cache, whatever the
// debug options: the UV mesh is converted with its triangles following the surface, as the classic views read them.
class MekTessFaceCacheAccess final : public MekCellMeshAccess<MekFaceMeshCells, MekTessCacheAccess> {
 public:
  MekTessFaceCacheAccess() = default;
  ~MekTessFaceCacheAccess() override = default;

  // E_FAIL without a cell; E_OUTOFMEMORY when the conversion yields nothing; else the filing's result. The fetcher
  // is not used.
  MekStatus AddToCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                       const MekRIXUVEdgeMeshFetcher& fetcher, const MekRIXUVFaceMeshRichItf& mesh);
  MekStatus AddToCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                       const MekTessFaceDataCache& cache);
  MekStatus GetBuffersFromCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                MekRIXUVFaceMeshBuffersItf*& out) const;
  // The matching item's data cache, with one reference for the caller: S_FALSE when the cell has no attribute or no
  // item matches, E_FAIL for an item that holds no face cache, and in container mode.
  MekStatus GetClassicCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                            const MekTessFaceDataCache*& out) const;
};
