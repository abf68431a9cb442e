#pragma once

#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXTessellatePointIter.h"
#include "tessellation/views/MekRIXTessellateScratch.h"

class MekRIXUVFaceMeshBuffers2Impl;

// The points of a decoded face view. The bulk operations are the view's; a per-point getter fills a scratch of its
// own once from them and indexes it. The view owns the iterator. Over a decoded view no normals come (the view gives
// none), and points only for a face without inner or delta point.
class MekRIXUVFaceMeshTessellatePointIter final : public MekRIXTessellatePointIter, public MekCachePooled {
 public:
  explicit MekRIXUVFaceMeshTessellatePointIter(const MekRIXUVFaceMeshBuffers2Impl& view) : _View(view) {}

  unsigned GetNbPoints() override;
  MekStatus GetAllPoints(double* out) override;
  MekStatus GetAllPointsAsFloats(float* out) override;
  MekStatus GetAllNormals(double* out) override;
  MekStatus GetAllNormalsAsFloats(float* out) override;
  MekStatus GetAllUVs(double* out) override;
  MekStatus GetAllUVsAsFloats(float* out) override;
  unsigned GetPointIndex() override { return _Position; }
  const double* GetPointXyz() override;
  bool GetPointNormal(const double*& normal) override;
  const double* GetPointUv() override;
  void GoToNext() override { ++_Position; }
  // Back to 0; the scratch arrays are emptied and keep their blocks.
  void Reset() override;
  bool IsExhausted() override { return _Position >= GetNbPoints(); }

 private:
  // The position's values in the scratch, filled first by the bulk operation when it is not; null on failure.
  const double* Lookup(MekRIXTessellateScratch<double>& scratch, unsigned width,
                       MekStatus (MekRIXUVFaceMeshTessellatePointIter::*fill)(double*));

  unsigned _Position = 0;
  MekRIXTessellateScratch<double> _Coordinates;
  MekRIXTessellateScratch<double> _Normals;
  MekRIXTessellateScratch<double> _Uvs;
  double _Normal[3] = {};
  const MekRIXUVFaceMeshBuffers2Impl& _View;
};
