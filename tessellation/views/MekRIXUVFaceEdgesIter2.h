#pragma once

#include "tessellation/views/MekRIXUVAbstractTopo.h"

// The boundary edges of a cached face mesh, in the order of its edge records. Positions count from 1 and move only
// by Next.
class MekRIXUVFaceEdgesIter2 {
 public:
  virtual ~MekRIXUVFaceEdgesIter2() = default;
  virtual void Reset() = 0;
  virtual bool IsEnd() const = 0;
  virtual MekUVEdgeHandle Get() const = 0;
  virtual void Next() = 0;
  virtual unsigned GetNbEdges() const = 0;
};

// The vertices of a cached face mesh that are whole loops of the face.
class MekRIXUVFaceFullVerticesIter2 {
 public:
  virtual ~MekRIXUVFaceFullVerticesIter2() = default;
  virtual void Reset() = 0;
  virtual bool IsEnd() const = 0;
  virtual MekUVVertexHandle Get() const = 0;
  virtual void Next() = 0;
};
