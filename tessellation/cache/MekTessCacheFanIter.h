#pragma once

#include "platform/model/MekRIXTessIterators.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/cache/CacheRunsIter.h"

// The fans of a classic face cache, centre first. It holds one reference on the cache while it is bound.
class MekTessCacheFanIter final : public MekRIXTessFanIter {
 public:
  // Releases the cache held before, takes one on this one (null leaves the iterator empty), and resets.
  void Bind(const MekTessFaceDataCache* cache);

  int GetNbFan(int& total) const override { return _Runs.Count(total); }
  int GetFanNbPts() const override { return _Runs.CurrentCount(); }
  void GetFanNuPts(int* numbers) const override { _Runs.WriteCurrent(numbers); }
  void GetFanAllNuPts(int* counts, int* numbers) const override { _Runs.WriteAll(counts, numbers); }

  void GoToNext() override { _Runs.GoToNext(); }
  void Reset() override { _Runs.Reset(); }
  bool IsExhausted() const override { return _Runs.IsExhausted(); }

 private:
  MekRef<const MekTessFaceDataCache> _Cache;
  MekTessCacheRuns _Runs;
};

// A new iterator over the cache's fans, which the caller deletes; null when there is no memory.
MekRIXTessFanIter* CreateTessCacheFanIter(const MekTessFaceDataCache* cache);
