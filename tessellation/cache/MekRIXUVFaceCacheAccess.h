#pragma once

#include "tessellation/cache/MekCellMeshReading.h"
#include "tessellation/cache/MekRIXUVCacheAccess.h"

class MekRIXUVEdgeMeshFetcher;
class MekRIXUVFaceCacheMemPool;
class MekRIXUVFaceCacheReadAccess2;
class MekRIXUVFaceMeshBuffersItf;
class MekRIXUVFaceMeshRichItf;
class MekRIXUVTopoRIXImpl;
class MekTessFaceDataCache;

// The face counterpart of MekRIXUVEdgeCacheAccess. A compressed face takes its boundary points from the edge meshes
// the fetcher hands out; under the classic-form debug option the face is converted with its triangles following the
// surface, as the classic views read them, and the fetcher is not used.
class MekRIXUVFaceCacheAccess final : public MekCellMeshAccess<MekFaceMeshCells, MekRIXUVCacheAccess> {
 public:
  MekRIXUVFaceCacheAccess() = default;
  ~MekRIXUVFaceCacheAccess() override = default;

  MekStatus AddToCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                       const MekRIXUVEdgeMeshFetcher& fetcher, const MekRIXUVFaceMeshRichItf& mesh);
  MekStatus AddToCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                       const MekTessFaceDataCache& cache);
  MekStatus GetBuffersFromCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                MekRIXUVFaceMeshBuffersItf*& out) const;
  // The classic data cache of the entry, with one reference for the caller: S_FALSE when the cell has no UV
  // attribute or no item matches.
  MekStatus GetClassicCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                            const MekTessFaceDataCache*& out) const;
};
