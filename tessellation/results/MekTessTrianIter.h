#pragma once

#include "platform/model/MekRIXTessIterators.h"
#include "tessellation/results/PointSequences.h"

// The triangles of a face that belong to no strip and no fan.
class MekTessTrianIter final : public PointSequenceIter<MekRIXTessTrianIter> {
 public:
  MekTessTrianIter() : PointSequenceIter(PointSequences::kTriangles) {}

  int GetNbTrian() const override { return _Sequences.Count(); }
  void GetTrianNuPts(int numbers[3]) const override { _Sequences.WriteCurrent(numbers); }
  void GetTrianAllNuPts(int numbers[][3]) const override {
    _Sequences.WriteAll(nullptr, reinterpret_cast<int*>(numbers));
  }
};
