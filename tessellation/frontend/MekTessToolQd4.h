#pragma once

#include <memory>

#include "platform/model/MekTessTool.h"
#include "platform/system/MekTemporaryArray.h"

// A new tool, which the caller deletes; null without memory.
MekTessTool* MekCreateTessTool();

// The array tool, on top of MekBodyTessellator with an angle of pi/4.
class MekTessToolQd4 final : public MekTessTool, public MekPooled {
 public:
  MekTessToolQd4();
  ~MekTessToolQd4() override;

  int ComputeTessellation(MekBody* body, MekListPtrMekCell* faces, double step, double sag) override;
  void GetTessellation(int& faceCount, float (**&coordinates)[3], float (**&normals)[3], int (**&triangles)[3],
                       int**& stripNumbers, int**& stripLengths, int**& fanNumbers, int**& fanLengths,
                       int*& pointCounts, int*& triangleCounts, int*& stripCounts, int*& fanCounts) const override;

 private:
  class Tessellation;

  std::unique_ptr<Tessellation> _Last;
};
