/*
 * Delivers a face's fans as point numbers, one at a time or all together, by forwarding to the
 * _Sequences that the base class reads as kFans.
 */
#pragma once

#include "platform/model/MekRIXTessIterators.h"
#include "tessellation/results/PointSequences.h"

// The triangle fans of a face. MekRIXTessFanIter says how they unroll.
class MekTessFanIter final : public PointSequenceIter<MekRIXTessFanIter> {
 public:
  MekTessFanIter() : PointSequenceIter(PointSequences::kFans) {}

  int GetNbFan(int& total) const override { return _Sequences.Count(total); }
  // With no buffer, WriteCurrent only counts.
  int GetFanNbPts() const override { return _Sequences.WriteCurrent(nullptr); }
  void GetFanNuPts(int* numbers) const override { _Sequences.WriteCurrent(numbers); }
  void GetFanAllNuPts(int* counts, int* numbers) const override { _Sequences.WriteAll(counts, numbers); }
};
