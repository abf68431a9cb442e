#pragma once

#include "tessellation/cache/MekCellMeshReading.h"
#include "tessellation/cache/MekRIXUVCacheAccess.h"

class MekRIXUVEdgeCacheMemPool;
class MekRIXUVEdgeCacheReadAccess2;
class MekRIXUVEdgeMeshBasicItf;
class MekRIXUVEdgeMeshBuffersItf;
class MekRIXUVEdgeMeshRichItf;
class MekRIXUVTopoRIXImpl;
class MekTessEdgeDataCache;

// Stores a UV mesh of one edge in the edge's UV cache attribute, compressed or, under the classic-form debug option,
// as a classic data cache, and reads it back as buffers or as a decoded edge mesh. The pool, the topology and the read
// access are made at their first need and kept across cells; the topology keeps the resolution of the cell current
// when it was made. Every operation without a cell gives E_FAIL and hands nothing out.
class MekRIXUVEdgeCacheAccess final : public MekCellMeshAccess<MekEdgeMeshCells, MekRIXUVCacheAccess> {
 public:
  MekRIXUVEdgeCacheAccess() = default;
  ~MekRIXUVEdgeCacheAccess() override = default;

  // Stores the mesh under the key; with the compression-check debug option, a stored entry is read back and compared
  // with the mesh, and a difference gives E_FAIL with the entry kept.
  MekStatus AddToCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                       const MekRIXUVEdgeMeshRichItf& mesh);
  // Adds or overwrites a classic entry.
  MekStatus AddToCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                       const MekTessEdgeDataCache& cache);
  // The entry's buffers through the first-generation interface; the caller deletes them. S_OK with null when the
  // read access answers success without a view.
  MekStatus GetBuffersFromCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                MekRIXUVEdgeMeshBuffersItf*& out) const;
  // The entry decoded into an edge-mesh view, which the caller deletes.
  MekStatus GetCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                     MekRIXUVEdgeMeshBasicItf*& out) const;
};
