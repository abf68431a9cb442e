#pragma once

#include <memory>

#include "tessellation/cache/CachePooled.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2.h"

class MekRIXUVFaceCacheMemPool;
class MekRIXUVFaceMeshBuffers2Impl;

// Walks the curve buffers of a decoded face view's boundary edges in boundary order, from position 1. The current
// curve buffers are those of the edge at the position, found through the view's lookup with the position as hint,
// so that a walk may start again after Reset. Where the lookup fails the operations give E_FAIL. It reads the view,
// which must outlive it, and holds one reference on the pool.
class MekRIXUVFaceMeshCurveBuffersIter2Impl final : public MekRIXUVFaceMeshCurveBuffersIter2, public MekCachePooled {
 public:
  MekRIXUVFaceMeshCurveBuffersIter2Impl(const MekRIXUVTessCodeVersion& codeVersion,
                                        const MekRIXUVFaceMeshBuffers2Impl& view, MekRIXUVFaceCacheMemPool* pool,
                                        const MekRawCollMekUVEdgeHandle& edges);
  MekRIXUVFaceMeshCurveBuffersIter2Impl(const MekRIXUVFaceMeshCurveBuffersIter2Impl&) = delete;
  MekRIXUVFaceMeshCurveBuffersIter2Impl& operator=(const MekRIXUVFaceMeshCurveBuffersIter2Impl&) = delete;

  void Release() override;
  void Reset() override;
  void Next() override;
  bool IsEnd() const override;
  MekUVEdgeHandle GetEdge() const override;
  MekStatus GetCounts(unsigned& vertices, unsigned& deltaVertices) override;
  // A caller-owned answer counts as a failure.
  MekStatus GetBuffers(bool wantIndices, unsigned& indexCount, const unsigned*& indices, bool wantSubdivision,
                       unsigned& subdivisionSize, const unsigned char*& subdivision, bool wantFirstGroup,
                       unsigned& firstCount, const double*& firstGroup, bool wantSecondGroup, unsigned& secondCount,
                       const double*& secondGroup, bool& callerOwns) override;
  MekStatus GetParams(unsigned& count, const double*& params, bool& callerOwns) override;

  // The curve buffers of the edge at the position; null where the lookup fails.
  MekRIXUVFaceMeshCurveBuffers2Impl* GetCurrent();

 private:
  ~MekRIXUVFaceMeshCurveBuffersIter2Impl() override;

  MekRIXUVTessCodeVersion _CodeVersion;
  const MekRIXUVFaceMeshBuffers2Impl& _View;
  MekRIXUVFaceCacheMemPool* _Pool;
  const MekRawCollMekUVEdgeHandle& _Edges;
  unsigned _Position = 1;
  std::unique_ptr<MekRIXUVFaceMeshCurveBuffers2Impl> _Current;
  // The current curve buffers are those of the position.
  bool _Targeted = false;
};
