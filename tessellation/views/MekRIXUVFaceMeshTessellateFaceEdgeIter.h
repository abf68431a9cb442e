#pragma once

#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXTessellateFaceEdgeIter.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekRIXUVFaceMeshCurveBuffersIter2Impl;

// The boundary edges of a decoded face view, through the curve-buffer iterator that the view gives it and owns.
// Without one the counts are 0, the edge null, the statuses E_FAIL, and the walk at its end.
class MekRIXUVFaceMeshTessellateFaceEdgeIter final : public MekRIXTessellateFaceEdgeIter, public MekCachePooled {
 public:
  explicit MekRIXUVFaceMeshTessellateFaceEdgeIter(const MekRIXUVAbstractTopo* topology) : _Topology(topology) {}

  void SetCurveBuffersIterator(MekRIXUVFaceMeshCurveBuffersIter2Impl* iterator) { _CurveBuffers = iterator; }

  unsigned GetNbPoints() override;
  MekEdge* GetEdge() override;
  MekStatus GetIndices(unsigned* out) override;
  // E_FAIL for an edge without explicit parameters.
  MekStatus GetParams(double* out) override;
  void Next() override;
  void Reset() override;
  bool IsEnd() override;

 private:
  MekRIXUVFaceMeshCurveBuffersIter2Impl* _CurveBuffers = nullptr;
  const MekRIXUVAbstractTopo* _Topology;
};
