#pragma once

#include "platform/math/MekMathTransformation1D.h"
#include "platform/system/MekStatus.h"

class MekPolyMathCurve;

// Where a builder writes the polyline of a wire edge: vertices count from 0, with a tangent and a W when asked for.
class MekRIXUVTessPLineStorage {
 public:
  virtual ~MekRIXUVTessPLineStorage() = default;

  virtual MekStatus BeginPLineStorage(int count) = 0;
  // A null point stores the origin.
  virtual MekStatus StoreCurveVertex(int vertex, const double* xyz) = 0;
  // A null tangent stores the zero vector.
  virtual MekStatus StoreCurveVertexTangent(int vertex, const double* tangent) = 0;
  virtual MekStatus StoreCurveVertexW(int vertex, double w) = 0;
  // Any array may be null.
  virtual MekStatus UpdateCurveVertices(int firstVertex, int count, const double* positions, const double* tangents,
                                        const double* ws) = 0;
  virtual MekStatus StoreMathCurve(const MekPolyMathCurve* /*curve*/,
                                   const MekMathTransformation1D& /*transformation*/) {
    return S_OK;
  }

  virtual bool NeedTangents() = 0;
  virtual bool NeedWs() = 0;
  virtual bool NeedMathCurve() { return false; }
};
