#pragma once

#include "platform/model/MekTessEdgeDataCache.h"
#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf2.h"

class MekRIXUVEdgeCacheMemPool;

// The edge buffers view over a classic edge data cache. Its positions come from the cache's combined poly buffers,
// else its single-precision record, else its double-precision one; single precision is widened into the pool's
// arrays, which the caller reads until the next request on them. It holds one reference on the cache and one on the
// pool.
class MekTessEdgeCacheBuffersView final : public MekRIXUVEdgeMeshBuffersItf2, public MekCachePooled {
 public:
  // Null without a cache, or when the view cannot be allocated.
  static MekTessEdgeCacheBuffersView* Create(const MekTessEdgeDataCache* cache, MekRIXUVEdgeCacheMemPool* pool);
  ~MekTessEdgeCacheBuffersView() override;

  // Holds the new cache, or none, instead of the old; without a cache the view has no points and GetBuffers fails.
  void Reset(const MekTessEdgeDataCache* cache);

  MekStatus BeginAccess() override { return S_OK; }
  MekStatus EndAccess() override { return S_OK; }
  unsigned GetNbPoints() const override { return _NbPoints; }
  bool AreCoordsAvailable() const override;
  bool AreTangentsAvailable() const override;
  // E_FAIL when the cache holds no subdivision.
  MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const override;
  // A constant tangent comes with a tangent count of 1. A group whose array the cache lacks stays empty; one whose
  // pool array cannot be had gives E_OUTOFMEMORY.
  MekStatus GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords, bool wantTangents,
                       unsigned& tangentCount, const double*& tangents, bool wantParams, unsigned& paramCount,
                       const double*& params, bool& callerOwns) const override;

  // The tangent of the whole edge, when the cache holds one for all points.
  bool HasConstantTangent() const;
  // The cache read, or null.
  const MekTessEdgeDataCache* GetCache() const { return _Cache.Get(); }

 private:
  MekTessEdgeCacheBuffersView(const MekTessEdgeDataCache& cache, MekRIXUVEdgeCacheMemPool* pool);

  struct Positions {
    std::span<const float> _Floats;
    std::span<const double> _Doubles;
  };
  Positions GetPositions() const;
  std::span<const float> GetTangents() const;
  std::span<const double> GetWs() const;

  unsigned _NbPoints = 0;
  MekRef<const MekTessEdgeDataCache> _Cache;
  MekRIXUVEdgeCacheMemPool* _Pool;
};
