#pragma once

#include <span>

#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXTessellatePointIter.h"

// The points of a classic face cache, from its single-precision point record, its normal record and its
// surface-parameter record; the double-precision record and the combined buffers are not read. It holds one reference
// on the cache it is bound to. Positions past the records give null or false.
class MekTessFaceCacheTessellatePointIter final : public MekRIXTessellatePointIter, public MekCachePooled {
 public:
  MekTessFaceCacheTessellatePointIter() = default;

  void Bind(const MekTessFaceDataCache* cache);

  unsigned GetNbPoints() override;
  MekStatus GetAllPoints(double* out) override;
  MekStatus GetAllPointsAsFloats(float* out) override;
  // One normal for a face cache that holds one for all points.
  MekStatus GetAllNormals(double* out) override;
  MekStatus GetAllNormalsAsFloats(float* out) override;
  MekStatus GetAllUVs(double* out) override;
  MekStatus GetAllUVsAsFloats(float* out) override;
  unsigned GetPointIndex() override { return _Position; }
  const double* GetPointXyz() override;
  bool GetPointNormal(const double*& normal) override;
  // Into the cache, valid while the cache is held.
  const double* GetPointUv() override;
  void GoToNext() override { ++_Position; }
  void Reset() override { _Position = 0; }
  bool IsExhausted() override { return _Position >= GetNbPoints(); }

 private:
  std::span<const float> SelectedNormals() const;

  MekRef<const MekTessFaceDataCache> _Cache;
  std::span<const float> _Points;
  std::span<const float> _Normals;
  bool _SingleNormal = false;
  std::span<const double> _Uvs;
  unsigned _Position = 0;
  double _Point[3] = {};
  double _Normal[3] = {};
};
