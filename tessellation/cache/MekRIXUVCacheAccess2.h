#pragma once

#include "platform/system/MekStatus.h"

class MekEdge;
class MekFace;
class MekRIXUVAbstractTopo;
class MekRIXUVEdgeMeshFetcher;
class MekRIXUVEdgeMeshRichItf;
class MekRIXUVFaceMeshRichItf;
class MekRIXUVParam;
class MekRIXUVTessCodeVersion;
class MekSoftwareConfiguration;
class MekTessDataCache;

// An access over an abstract topology instead of a modeller cell: the base of the read accesses. It reads caches and
// never changes them, so its changing operations answer without doing anything. It also holds the two drivers that
// turn UV meshes into compressed blobs.
//
// A null configuration stands for the running level, as everywhere in the cache.
class MekRIXUVCacheAccess2 {
 public:
  // The topology is not owned.
  explicit MekRIXUVCacheAccess2(MekRIXUVAbstractTopo* topology);
  MekRIXUVCacheAccess2(const MekRIXUVCacheAccess2& other) = default;
  MekRIXUVCacheAccess2& operator=(const MekRIXUVCacheAccess2& other) = default;
  virtual ~MekRIXUVCacheAccess2();

  MekRIXUVAbstractTopo* GetTopology() const { return _Topology; }

  // S_OK, changing nothing: a topology-based access does not add caches.
  MekStatus AddToCellCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                           const MekTessDataCache* cache);
  // E_FAIL, changing nothing.
  MekStatus RemoveFromCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration);
  MekStatus SetPersistent(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, unsigned char flag);
  MekStatus GetPersistent(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, unsigned char& flag);

  // Compresses the edge's mesh into a new blob booked for the cache, which the caller owns on S_OK. The version is
  // the code level of the configuration; a configuration older than the first code level gives E_FAIL before
  // anything is made. A failed compression or bufferization is written to the trace stream and returned; the key
  // is not used.
  static MekStatus CompressEdgeMesh(MekEdge& edge, const MekRIXUVParam& key,
                                    const MekSoftwareConfiguration* configuration, const MekRIXUVEdgeMeshRichItf& mesh,
                                    unsigned& size, unsigned char*& blob, MekRIXUVTessCodeVersion& version);
  // The same for a face, whose boundary points come from the edge meshes the fetcher hands out.
  static MekStatus CompressFaceMesh(MekFace& face, const MekRIXUVParam& key,
                                    const MekSoftwareConfiguration* configuration,
                                    const MekRIXUVEdgeMeshFetcher& fetcher, const MekRIXUVFaceMeshRichItf& mesh,
                                    unsigned& size, unsigned char*& blob, MekRIXUVTessCodeVersion& version);

 protected:
  // The topology's resolution, asked at every call.
  double Resolution() const;

 private:
  // Kept at -1: the topology answers the resolution.
  double _Resolution = -1;
  MekRIXUVAbstractTopo* _Topology;
};
