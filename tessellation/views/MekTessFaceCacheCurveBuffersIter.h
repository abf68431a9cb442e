#pragma once

#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2.h"

// Walks the edges of a classic face cache, giving each edge's vertex index cache as curve buffers. Unlike the decoded
// iterator it hands out fresh copies, which the caller frees with MekRIXUVFree. It holds one reference on the cache;
// the topology and the edge list, the face view's, must outlive it. Release deletes it.
class MekTessFaceCacheCurveBuffersIter final : public MekRIXUVFaceMeshCurveBuffersIter2, public MekCachePooled {
 public:
  MekTessFaceCacheCurveBuffersIter(const MekTessFaceDataCache& cache, const MekRIXUVAbstractTopo& topology,
                                   const MekRawCollMekUVEdgeHandle& edges);

  void Release() override { delete this; }
  void Reset() override;
  void Next() override;
  bool IsEnd() const override;
  MekUVEdgeHandle GetEdge() const override;
  // (n, 0); E_FAIL when the current edge has no vertex index cache.
  MekStatus GetCounts(unsigned& vertices, unsigned& deltaVertices) override;
  // Copies of the indices, and of the subdivision when asked; E_OUTOFMEMORY when a copy cannot be made, E_FAIL for an
  // index that is not a vertex of the face mesh.
  MekStatus GetBuffers(bool wantIndices, unsigned& indexCount, const unsigned*& indices, bool wantSubdivision,
                       unsigned& subdivisionSize, const unsigned char*& subdivision, bool wantFirstGroup,
                       unsigned& firstCount, const double*& firstGroup, bool wantSecondGroup, unsigned& secondCount,
                       const double*& secondGroup, bool& callerOwns) override;
  // A copy of the parameters; E_FAIL without them.
  MekStatus GetParams(unsigned& count, const double*& params, bool& callerOwns) override;

 private:
  ~MekTessFaceCacheCurveBuffersIter() override = default;
  const MekTessVertexIndexCache* Current();

  MekRef<const MekTessFaceDataCache> _Cache;
  const MekRIXUVAbstractTopo& _Topology;
  const MekRawCollMekUVEdgeHandle& _Edges;
  int _Position = 1;
  const MekTessVertexIndexCache* _Current = nullptr;
  MekTessVertexIndexCache _Built{nullptr, true, {}, 0, {}, true};  // the current line of a combined cache
  bool _LookedUp = false;
};
