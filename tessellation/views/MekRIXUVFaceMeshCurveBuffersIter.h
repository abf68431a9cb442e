#pragma once

#include "platform/system/MekStatus.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

// The first generation of the curve-buffer iterator (MekRIXUVFaceMeshCurveBuffersIter2): Next returns the iterator
// itself.
class MekRIXUVFaceMeshCurveBuffersIter {
 public:
  virtual void Release() = 0;
  virtual void Reset() = 0;
  virtual MekRIXUVFaceMeshCurveBuffersIter* Next() = 0;
  virtual bool IsEnd() const = 0;
  virtual MekUVEdgeHandle GetEdge() const = 0;
  virtual MekStatus GetCounts(unsigned& vertices, unsigned& deltaVertices) = 0;
  virtual MekStatus GetBuffers(bool wantIndices, unsigned& indexCount, const unsigned*& indices, bool wantSubdivision,
                               unsigned& subdivisionSize, const unsigned char*& subdivision, bool wantFirstGroup,
                               unsigned& firstCount, const double*& firstGroup, bool wantSecondGroup,
                               unsigned& secondCount, const double*& secondGroup, bool& callerOwns) = 0;
  virtual MekStatus GetParams(unsigned& count, const double*& params, bool& callerOwns) = 0;

 protected:
  virtual ~MekRIXUVFaceMeshCurveBuffersIter() = default;
};
