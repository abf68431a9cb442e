#pragma once

#include "platform/math/MekMathTransformation1D.h"
#include "platform/system/MekStatus.h"

class MekMathPolyBuffers;
class MekPolyMathCurve;

// Where a builder writes the vertex line of one edge use inside a face mesh: entries count from 0, each naming a
// vertex of the face mesh (from 0 too), with a tangent and a W when asked for.
class MekRIXUVTessCurveStorage {
 public:
  virtual ~MekRIXUVTessCurveStorage() = default;

  virtual MekStatus BeginFaceEdgeCurveStorage(int count) = 0;
  virtual MekStatus StoreCurveMeshVertex(int entry, int meshVertex) = 0;
  // A null tangent stores the zero vector.
  virtual MekStatus StoreCurveVertexTangent(int entry, const double* tangent) = 0;
  virtual MekStatus StoreCurveVertexW(int entry, double w) = 0;
  virtual MekStatus AddMeshVertices(int firstEntry, int count, const int* meshVertices) = 0;
  virtual MekStatus UpdateCurveVertices(const MekMathPolyBuffers* /*buffers*/, int /*firstEntry*/) { return E_FAIL; }
  // Any array may be null.
  virtual MekStatus UpdateCurveVertices(int firstEntry, int count, const double* positions, const double* tangents,
                                        const double* ws) = 0;
  // The exact curve, which the caller keeps, and the map into its parameter.
  virtual MekStatus StoreMathCurve(const MekPolyMathCurve* curve, const MekMathTransformation1D& transformation) = 0;

  virtual bool NeedTangents() = 0;
  virtual bool NeedWs() = 0;
  virtual bool NeedMathCurve() = 0;
};
