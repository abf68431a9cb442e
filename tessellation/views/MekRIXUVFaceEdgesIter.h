#pragma once

#include "tessellation/views/MekRIXUVAbstractTopo.h"

// The first generation of the boundary edge and full vertex iterators (MekRIXUVFaceEdgesIter2): Next returns the
// iterator itself.
class MekRIXUVFaceEdgesIter {
 public:
  virtual ~MekRIXUVFaceEdgesIter() = default;
  virtual void Reset() = 0;
  virtual bool IsEnd() const = 0;
  virtual MekUVEdgeHandle Get() const = 0;
  virtual MekRIXUVFaceEdgesIter* Next() = 0;
  virtual unsigned GetNbEdges() const = 0;
};

class MekRIXUVFaceFullVerticesIter {
 public:
  virtual ~MekRIXUVFaceFullVerticesIter() = default;
  virtual void Reset() = 0;
  virtual bool IsEnd() const = 0;
  virtual MekUVVertexHandle Get() const = 0;
  virtual MekRIXUVFaceFullVerticesIter* Next() = 0;
};
