#pragma once

#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekPolyRefCounted.h"

// A polyline. Its vertices have positive indexes; 0 stands for "none".
class MekIPolyCurve : public MekPolyRefCounted {
 public:
  virtual int GetNbVertices() const = 0;
  virtual int GetFirstVertex() const = 0;
  virtual int GetLastVertex() const = 0;
  virtual int GetNextVertex(int vertex) const = 0;
  virtual MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const = 0;
};
