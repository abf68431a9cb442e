#pragma once

#include "platform/model/MekRIXTessIterators.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/cache/FaceCacheRecords.h"

// The single triangles of a classic face cache. It holds one reference on the cache while it is bound.
class MekTessCacheTrianIter final : public MekRIXTessTrianIter {
 public:
  // Releases the cache held before, takes one on this one (null leaves the iterator empty), and resets.
  void Bind(const MekTessFaceDataCache* cache);

  int GetNbTrian() const override { return _Records.TriangleCount(); }
  // Writes nothing once exhausted.
  void GetTrianNuPts(int numbers[3]) const override;
  void GetTrianAllNuPts(int numbers[][3]) const override;

  void GoToNext() override { ++_Index; }
  void Reset() override { _Index = 0; }
  bool IsExhausted() const override { return _Index >= _Records.TriangleCount(); }

 private:
  MekRef<const MekTessFaceDataCache> _Cache;
  MekTessFaceCacheRecords _Records{nullptr};
  int _Index = 0;
};

// A new iterator over the cache's single triangles, which the caller deletes; null when there is no memory.
MekRIXTessTrianIter* CreateTessCacheTrianIter(const MekTessFaceDataCache* cache);
