#pragma once

#include "tessellation/cache/MekRIXUVCacheAccess2.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekRIXUVFaceCacheMemPool;
class MekRIXUVFaceMeshBuffersItf2;
class MekTessellateParamCache;

// Reads one face's cached mesh through an abstract topology, as the edge read access does: a compressed entry is
// loaded into a decoded face view, else the classic entry is wrapped in the classic face view, whose triangles as
// stored follow the face on its surface. The views share the access's pool. The caller deletes the view.
class MekRIXUVFaceCacheReadAccess2 final : public MekRIXUVCacheAccess2 {
 public:
  // The topology is not owned and must outlive the access and its views.
  explicit MekRIXUVFaceCacheReadAccess2(MekRIXUVAbstractTopo& topology);
  ~MekRIXUVFaceCacheReadAccess2() override;
  MekRIXUVFaceCacheReadAccess2(const MekRIXUVFaceCacheReadAccess2&) = delete;
  MekRIXUVFaceCacheReadAccess2& operator=(const MekRIXUVFaceCacheReadAccess2&) = delete;

  void SetFaceHandle(MekUVFaceHandle face) { _Face = face; }
  MekUVFaceHandle GetFaceHandle() const { return _Face; }

  // out is null on every failure. E_FAIL without a handle or a pool, and for a compressed entry without bytes; a
  // modeller error while the blob loads gives E_FAIL, except the out-of-memory one, which reaches the caller; with no
  // compressed entry (S_FALSE) the classic one is read.
  MekStatus GetBuffersFromCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                MekRIXUVFaceMeshBuffersItf2*& out) const;
  MekStatus GetBuffersFromCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                MekRIXUVFaceMeshBuffersItf2*& out) const;

  MekRIXUVFaceCacheMemPool* GetMemPool() const;
  MekStatus ReleaseMemPool() const;

 private:
  template <class Key>
  MekStatus Read(const Key& key, const MekSoftwareConfiguration* configuration,
                 MekRIXUVFaceMeshBuffersItf2*& out) const;

  mutable MekRIXUVFaceCacheMemPool* _Pool = nullptr;
  MekUVFaceHandle _Face = nullptr;
};
