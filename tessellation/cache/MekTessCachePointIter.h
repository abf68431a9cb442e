#pragma once

#include "platform/math/MekMathVector.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/cache/FaceCacheRecords.h"

// The points of a classic face cache, in the order of their numbers. Positions come from the float record when the
// cache has one, else from the double record; a cache with the single-normal flag gives its first normal for every
// point. It holds one reference on the cache while it is bound. Once exhausted, or without a cache, the getters of
// the current point answer 0, null or false.
class MekTessCachePointIter final : public MekRIXTessPointIter {
 public:
  // Releases the cache held before, takes one on this one (null leaves the iterator empty), and resets.
  void Bind(const MekTessFaceDataCache* cache);

  // The count of the double record when there is one, else of the float record.
  int GetNbPoint() const override;
  int GetPointNu() const override { return IsExhausted() ? 0 : _Index; }
  // Valid until the next call.
  const double* GetPointXyz() const override;
  const double* GetPointUv() const override;
  bool GetPointNor(const MekMathVector*& normal) const override;

  void GetPointXyzAll(float positions[][3]) const override;
  // One row under the single-normal flag, else one for each normal of the cache.
  void GetPointNorAll(float normals[][3]) const override;
  void GetPointUvAll(float parameters[][2]) const override;

  void GoToNext() override { ++_Index; }
  void Reset() override { _Index = 0; }
  // Past the float record when there is one, else past the double record.
  bool IsExhausted() const override;

 private:
  const float* CurrentNormal() const;

  MekRef<const MekTessFaceDataCache> _Cache;
  MekTessFaceCacheRecords _Records{nullptr};
  int _Index = 0;
  mutable double _Point[3] = {};
  mutable MekMathVector _Normal;
};

// A new iterator over the cache's points, which the caller deletes; null when there is no memory.
MekRIXTessPointIter* CreateTessCachePointIter(const MekTessFaceDataCache* cache);
