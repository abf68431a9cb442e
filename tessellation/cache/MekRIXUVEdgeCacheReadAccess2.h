#pragma once

#include "tessellation/cache/MekRIXUVCacheAccess2.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekRIXUVEdgeCacheMemPool;
class MekRIXUVEdgeMeshBuffersItf2;
class MekTessellateParamCache;

// Reads one edge's cached mesh through an abstract topology: a compressed entry is loaded into a decoded edge view,
// else the classic entry the topology finds is wrapped in the classic edge view. Both views share the access's pool,
// which is made at the first read and lives until the access and its last view are gone. The caller deletes the view.
class MekRIXUVEdgeCacheReadAccess2 final : public MekRIXUVCacheAccess2 {
 public:
  // The topology is not owned and must outlive the access.
  explicit MekRIXUVEdgeCacheReadAccess2(MekRIXUVAbstractTopo& topology);
  ~MekRIXUVEdgeCacheReadAccess2() override;
  MekRIXUVEdgeCacheReadAccess2(const MekRIXUVEdgeCacheReadAccess2&) = delete;
  MekRIXUVEdgeCacheReadAccess2& operator=(const MekRIXUVEdgeCacheReadAccess2&) = delete;

  void SetEdgeHandle(MekUVEdgeHandle edge) { _Edge = edge; }
  MekUVEdgeHandle GetEdgeHandle() const { return _Edge; }

  // out is null on every failure. E_FAIL without a handle or a pool; a compressed entry without bytes gives
  // E_OUTOFMEMORY; with no compressed entry (S_FALSE) the classic one is read, and none found is the topology's answer.
  MekStatus GetBuffersFromCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                MekRIXUVEdgeMeshBuffersItf2*& out) const;
  MekStatus GetBuffersFromCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                MekRIXUVEdgeMeshBuffersItf2*& out) const;

  // Made at the first call; null when it cannot be made.
  MekRIXUVEdgeCacheMemPool* GetMemPool() const;
  // S_OK when the access holds a pool, else E_FAIL. The pool stays until the access is destroyed.
  MekStatus ReleaseMemPool() const;

 private:
  template <class Key>
  MekStatus Read(const Key& key, const MekSoftwareConfiguration* configuration,
                 MekRIXUVEdgeMeshBuffersItf2*& out) const;

  mutable MekRIXUVEdgeCacheMemPool* _Pool = nullptr;
  MekUVEdgeHandle _Edge = nullptr;
};
