#pragma once

#include <algorithm>

#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/cache/FaceCacheRecords.h"

// The walk shared by the strip and fan iterators over a classic face cache: runs of point numbers, one after the
// other. Without runs (a null cache) it is exhausted at once and every count is 0.
class MekTessCacheRuns {
 public:
  void Bind(const MekTessIndexRuns* runs) {
    _Runs = runs;
    Reset();
  }

  // The number of runs; total gets the number of point numbers over all of them.
  int Count(int& total) const {
    total = 0;
    const int count = RunCount();
    for (int run = 0; run < count; ++run) total += static_cast<int>(_Runs->GetRun(run).size());
    return count;
  }
  int CurrentCount() const { return _CurrentCount; }
  void WriteCurrent(int* numbers) const {
    if (_Index < RunCount()) std::ranges::copy(_Runs->GetRun(_Index), numbers);
  }
  void WriteAll(int* counts, int* numbers) const {
    for (int run = 0; run < RunCount(); ++run) {
      const auto indexes = _Runs->GetRun(run);
      counts[run] = static_cast<int>(indexes.size());
      numbers = std::ranges::copy(indexes, numbers).out;
    }
  }

  void Reset() {
    _Index = 0;
    _CurrentCount = RunCount() > 0 ? CountOf(0) : 0;
  }
  void GoToNext() {
    if (_Index >= RunCount()) return;
    ++_Index;
    _CurrentCount = _Index < RunCount() ? CountOf(_Index) : 0;
  }
  bool IsExhausted() const { return _Index >= RunCount(); }

 private:
  int RunCount() const { return _Runs ? _Runs->GetNumberOfRuns() : 0; }
  int CountOf(int run) const { return static_cast<int>(_Runs->GetRun(run).size()); }

  const MekTessIndexRuns* _Runs = nullptr;
  int _Index = 0;
  int _CurrentCount = 0;
};
