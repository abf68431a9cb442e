#pragma once

#include "platform/model/MekRIXTessIterators.h"
#include "tessellation/results/PointSequences.h"

// The iso-parameter lines of a face, trimmed to it.
class MekTessIsoIter final : public PointSequenceIter<MekRIXTessIter> {
 public:
  MekTessIsoIter() : PointSequenceIter(PointSequences::kIsoLines) {}

  // A MekIsoParameter: 1 when u is constant along the current line, 2 when v is; 0 when exhausted.
  int GetIsoparam() const;

  int GetNbIso(int& total) const { return _Sequences.Count(total); }
  int GetIsoNbPts() const { return _Sequences.WriteCurrent(nullptr); }
  void GetIsoNuPts(int* numbers) const { _Sequences.WriteCurrent(numbers); }
  void GetIsoAllNuPts(int* counts, int* numbers) const { _Sequences.WriteAll(counts, numbers); }
};
