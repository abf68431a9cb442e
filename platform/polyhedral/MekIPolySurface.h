#pragma once

#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekPolyRefCounted.h"

class MekIPolySurfaceVertexIterator : public MekPolyIndexIterator {};

class MekIPolySurfaceVertexPositionConstLayer : public MekPolyRefCounted {
 public:
  virtual MekStatus Get(int vertex, MekMathPoint& position) const = 0;
};

class MekIPolySurfaceVertexNormalConstLayer : public MekPolyRefCounted {
 public:
  virtual MekStatus Get(int vertex, MekMathVector& normal) const = 0;
};

// A faceted surface. The indexes of its vertices need neither start at 1 nor follow each other.
class MekIPolySurface : public MekPolyRefCounted {
 public:
  virtual int GetNbVertices() const = 0;
  virtual MekStatus GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const = 0;
  virtual MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const = 0;

  // Layers are optional.
  virtual MekStatus GetVertexPositionConstLayer(MekRef<MekIPolySurfaceVertexPositionConstLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetVertexNormalConstLayer(MekRef<MekIPolySurfaceVertexNormalConstLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }
};
