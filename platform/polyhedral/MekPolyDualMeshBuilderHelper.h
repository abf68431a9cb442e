#pragma once

#include "platform/math/MekMathPoint.h"

// Implemented by a caller that wants a mesh together with its distances from the exact geometry. Points and triangles
// are named by the indexes that the helper gives them.
class MekPolyDualMeshBuilderHelper {
 public:
  virtual ~MekPolyDualMeshBuilderHelper() = default;

  // The counts are upper bounds.
  virtual void Start(bool withBarDistances, bool withTriangleDistances, int pointCount, int triangleCount) = 0;
  // A point comes once for each of its triangles.
  virtual void AddPoint(const MekMathPoint& position, int& index) = 0;
  virtual int AddTriangle(int first, int second, int third) = 0;
  virtual void SetBarDistance(double distance, int first, int second) = 0;
  virtual void SetTriangleDistance(double distance, int triangle) = 0;
  virtual int Finish(int options) = 0;
};
