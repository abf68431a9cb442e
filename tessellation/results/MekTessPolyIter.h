#pragma once

#include "platform/model/MekRIXTessIterators.h"
#include "tessellation/results/PointSequences.h"

// The polygons of a face that were left untriangulated.
class MekTessPolyIter final : public PointSequenceIter<MekRIXTessPolyIter> {
 public:
  MekTessPolyIter() : PointSequenceIter(PointSequences::kPolygons) {}

  // Answers none when the run asked for strips only.
  int GetNbPoly(int& total) const override;
  int GetPolyNbPts() const override { return _Sequences.WriteCurrent(nullptr); }
  void GetPolyNuPts(int* numbers) const override { _Sequences.WriteCurrent(numbers); }
  void GetPolyAllNuPts(int* counts, int* numbers) const override { _Sequences.WriteAll(counts, numbers); }
};
