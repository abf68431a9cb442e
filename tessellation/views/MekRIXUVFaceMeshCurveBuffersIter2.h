#pragma once

#include "platform/system/MekStatus.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

// Walks the curve buffers of a cached face mesh's boundary edges, from position 1, moving only by Next. Release
// deletes it. The groups of GetBuffers beyond the indices and the subdivision (two groups of 3 doubles per point,
// kept for the delta points) are cleared by every iterator here. When the caller-owns flag comes back true the caller
// frees what it got.
class MekRIXUVFaceMeshCurveBuffersIter2 {
 public:
  virtual void Release() = 0;
  virtual void Reset() = 0;
  virtual void Next() = 0;
  virtual bool IsEnd() const = 0;
  virtual MekUVEdgeHandle GetEdge() const = 0;
  virtual MekStatus GetCounts(unsigned& vertices, unsigned& deltaVertices) = 0;
  virtual MekStatus GetBuffers(bool wantIndices, unsigned& indexCount, const unsigned*& indices, bool wantSubdivision,
                               unsigned& subdivisionSize, const unsigned char*& subdivision, bool wantFirstGroup,
                               unsigned& firstCount, const double*& firstGroup, bool wantSecondGroup,
                               unsigned& secondCount, const double*& secondGroup, bool& callerOwns) = 0;
  virtual MekStatus GetParams(unsigned& count, const double*& params, bool& callerOwns) = 0;

 protected:
  virtual ~MekRIXUVFaceMeshCurveBuffersIter2() = default;
};
