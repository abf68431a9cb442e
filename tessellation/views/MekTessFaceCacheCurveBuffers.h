#pragma once

#include <optional>

#include "platform/model/MekTessFaceDataCache.h"
#include "platform/model/MekTessVertexIndexCache.h"
#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"

class MekRIXUVFaceCacheMemPool;

// The line of the edge with that tag in a classic face cache: its vertex index cache, else, for a cache of the
// combined form, the buffers' line of that tag read into `built` (point numbers from the offsets, an offset that
// names no point becoming -1, in the edge's direction). Null when the cache has neither.
const MekTessVertexIndexCache* FindClassicLine(const MekTessFaceDataCache& cache, int edgeTag,
                                               MekTessVertexIndexCache& built);

// The curve buffers of one edge of a classic face cache, over the edge's vertex index cache, which the face cache
// owns. Indices and parameters come in the edge's direction: a cache that runs against the edge is read backwards.
// Arrays come from the pool, valid until the next request on them. It holds one reference on the pool.
class MekTessFaceCacheCurveBuffers final : public MekRIXUVFaceMeshCurveBuffersItf2, public MekCachePooled {
 public:
  // The vertex count of the face mesh bounds the indices handed out.
  MekTessFaceCacheCurveBuffers(const MekTessVertexIndexCache& line, unsigned vertexCount,
                               MekRIXUVFaceCacheMemPool* pool);
  // Over a line of its own, read from a combined cache's buffers.
  MekTessFaceCacheCurveBuffers(MekTessVertexIndexCache&& line, unsigned vertexCount, MekRIXUVFaceCacheMemPool* pool);
  ~MekTessFaceCacheCurveBuffers() override;

  unsigned GetNbVertices() const override { return static_cast<unsigned>(_Line.GetNbPoints()); }
  // E_FAIL without parameters, or for i at or above the vertex count.
  MekStatus GetParam(unsigned i, double& w) const override;
  // E_FAIL without a subdivision.
  MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const override;
  // The coordinate group stays empty. E_FAIL for an index that is not a vertex of the face mesh, E_OUTOFMEMORY when
  // a pool array cannot be had.
  MekStatus GetBuffers(bool wantIndices, unsigned& indexCount, const unsigned*& indices, bool wantCoords,
                       unsigned& coordCount, const double*& coords, bool wantParams, unsigned& paramCount,
                       const double*& params, bool& callerOwns) const override;

 private:
  std::optional<MekTessVertexIndexCache> _OwnLine;
  const MekTessVertexIndexCache& _Line;
  unsigned _VertexCount;
  MekRIXUVFaceCacheMemPool* _Pool;
};
