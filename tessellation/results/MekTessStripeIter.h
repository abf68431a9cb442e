/*
 * Delivers a face's strips as point numbers, either the current one or the whole set, through the
 * _Sequences that the base class reads as kStrips.
 */
#pragma once

#include "platform/model/MekRIXTessIterators.h"
#include "tessellation/results/PointSequences.h"

// The triangle strips of a face. MekRIXTessStripeIter says how they unroll.
class MekTessStripeIter final : public PointSequenceIter<MekRIXTessStripeIter> {
 public:
  MekTessStripeIter() : PointSequenceIter(PointSequences::kStrips) {}

  int GetNbStri(int& total) const override { return _Sequences.Count(total); }
  // The null buffer turns the write into a count.
  int GetStriNbPts() const override { return _Sequences.WriteCurrent(nullptr); }
  void GetStriNuPts(int* numbers) const override { _Sequences.WriteCurrent(numbers); }
  void GetStriAllNuPts(int* counts, int* numbers) const override { _Sequences.WriteAll(counts, numbers); }
};
