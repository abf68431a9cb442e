#pragma once

#include "platform/system/MekStatus.h"

// The points of a cached face mesh, walked the way a caller walks a freshly tessellated face. Positions count from 0.
// The bulk operations write into the caller's arrays, sized from GetNbPoints. The order of the virtual operations is
// part of the interface.
class MekRIXTessellatePointIter {
 public:
  virtual ~MekRIXTessellatePointIter() = default;

  virtual unsigned GetNbPoints() = 0;
  // Three values per point.
  virtual MekStatus GetAllPoints(double* out) = 0;
  virtual MekStatus GetAllPointsAsFloats(float* out) = 0;
  // Three values per normal.
  virtual MekStatus GetAllNormals(double* out) = 0;
  virtual MekStatus GetAllNormalsAsFloats(float* out) = 0;
  // Two values per point.
  virtual MekStatus GetAllUVs(double* out) = 0;
  virtual MekStatus GetAllUVsAsFloats(float* out) = 0;
  // The current position.
  virtual unsigned GetPointIndex() = 0;
  // The current point's three coordinates, null when there are none.
  virtual const double* GetPointXyz() = 0;
  // The current point's normal; false when there is none.
  virtual bool GetPointNormal(const double*& normal) = 0;
  // The current point's two surface parameters, null when there are none.
  virtual const double* GetPointUv() = 0;
  virtual void GoToNext() = 0;
  // Back to position 0.
  virtual void Reset() = 0;
  virtual bool IsExhausted() = 0;
};
