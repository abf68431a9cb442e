#pragma once

#include "tessellation/cache/MekCellMeshReading.h"
#include "tessellation/cache/MekTessCacheAccess.h"

class MekRIXUVEdgeMeshBasicItf;
class MekRIXUVEdgeMeshRichItf;
class MekTessEdgeDataCache;

// Keeps the tessellation of one edge in the edge's classic cache attribute, under a MekTessellateParamCache key: a
// UV mesh goes in compressed, as a blob item, or as a classic data cache under the classic-form debug option. The
// items are matched without the level check. Reading goes through the read access of the classic key, so that a blob
// and a classic cache come back through the same buffers. The pool, the topology and the read access are made at
// their first need and kept across cells; the topology keeps the resolution of the cell current when it was made.
class MekTessEdgeCacheAccess final : public MekCellMeshAccess<MekEdgeMeshCells, MekTessCacheAccess> {
 public:
  MekTessEdgeCacheAccess() = default;
  ~MekTessEdgeCacheAccess() override = default;

  // E_FAIL without a cell; E_OUTOFMEMORY when the classic form cannot be made; a failed compression as the driver
  // answers it; E_FAIL when the attribute cannot be had, which is always so in container mode. No check follows.
  MekStatus AddToCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                       const MekRIXUVEdgeMeshRichItf& mesh);
  // Adds or overwrites a classic entry, in the attribute or, in container mode, in the session's container.
  MekStatus AddToCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                       const MekTessEdgeDataCache& cache);
  // The entry's buffers through the first-generation interface, the caller deleting them; S_OK with null when the
  // read access answers success without a view.
  MekStatus GetBuffersFromCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                MekRIXUVEdgeMeshBuffersItf*& out) const;
  // What the matching classic item decodes, which it does not do for its blob: an item that matches gives E_FAIL.
  // S_FALSE when the cell has no attribute or no item matches; E_FAIL in container mode.
  MekStatus GetCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                     MekRIXUVEdgeMeshBasicItf*& out) const;
};
