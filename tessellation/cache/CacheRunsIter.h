#pragma once

#include <algorithm>

#include "tessellation/cache/FaceCacheRecords.h"

// The walk shared by the strip and fan iterators over a classic face cache: runs of point numbers, one after the
// other, given as point numbers whatever the form of the cache. Without runs (a null cache) it is exhausted at once
// and every count is 0.
class MekTessCacheRuns {
 public:
  void Bind(MekTessFaceCacheRuns runs) {
    _Runs = std::move(runs);
    Reset();
  }

  // The number of runs; total gets the number of point numbers over all of them.
  int Count(int& total) const {
    total = _Runs.Total();
    return _Runs.RunCount();
  }
  int CurrentCount() const { return _CurrentCount; }
  void WriteCurrent(int* numbers) const {
    if (_Index < _Runs.RunCount()) Write(_Index, numbers);
  }
  void WriteAll(int* counts, int* numbers) const {
    for (int run = 0; run < _Runs.RunCount(); ++run) {
      counts[run] = _Runs.counts[run];
      numbers = Write(run, numbers);
    }
  }

  void Reset() {
    _Index = 0;
    _CurrentCount = _Runs.RunCount() > 0 ? _Runs.counts[0] : 0;
  }
  void GoToNext() {
    if (_Index >= _Runs.RunCount()) return;
    ++_Index;
    _CurrentCount = _Index < _Runs.RunCount() ? _Runs.counts[_Index] : 0;
  }
  bool IsExhausted() const { return _Index >= _Runs.RunCount(); }

 private:
  int* Write(int run, int* numbers) const {
    const auto stored = _Runs.numbers.subspan(_Runs.starts[run], _Runs.counts[run]);
    return std::ranges::transform(stored, numbers, [this](int number) { return number / _Runs.divisor; }).out;
  }

  MekTessFaceCacheRuns _Runs;
  int _Index = 0;
  int _CurrentCount = 0;
};
