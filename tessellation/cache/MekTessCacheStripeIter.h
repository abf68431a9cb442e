#pragma once

#include "platform/model/MekRIXTessIterators.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/cache/CacheRunsIter.h"

// The strips of a classic face cache, in strip order. It holds one reference on the cache while it is bound.
class MekTessCacheStripeIter final : public MekRIXTessStripeIter {
 public:
  // Releases the cache held before, takes one on this one (null leaves the iterator empty), and resets.
  void Bind(const MekTessFaceDataCache* cache);

  int GetNbStri(int& total) const override { return _Runs.Count(total); }
  int GetStriNbPts() const override { return _Runs.CurrentCount(); }
  void GetStriNuPts(int* numbers) const override { _Runs.WriteCurrent(numbers); }
  void GetStriAllNuPts(int* counts, int* numbers) const override { _Runs.WriteAll(counts, numbers); }

  void GoToNext() override { _Runs.GoToNext(); }
  void Reset() override { _Runs.Reset(); }
  bool IsExhausted() const override { return _Runs.IsExhausted(); }

 private:
  MekRef<const MekTessFaceDataCache> _Cache;
  MekTessCacheRuns _Runs;
};

// A new iterator over the cache's strips, which the caller deletes; null when there is no memory.
MekRIXTessStripeIter* CreateTessCacheStripeIter(const MekTessFaceDataCache* cache);
