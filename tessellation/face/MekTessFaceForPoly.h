#pragma once

#include <algorithm>

#include "platform/system/MekMap.h"
#include "platform/system/MekStatus.h"
#include "tessellation/face/MekTessFace.h"

// The mesh object of a face whose geometry is a mesh already. Its points are numbered from 1 in the order in which that
// mesh lists its vertices; the map holds the numbers of the vertices whose own index is a different one.
class MekTessFaceForPoly final : public MekTessFace {
 public:
  using MekTessFace::MekTessFace;

  MekStatus AddToMyMap(int index, int number) {
    _NumberOfIndex.Insert(index, number);
    return S_OK;
  }

  // Null while the map is empty.
  const MekMapOfIntToInt* GetMyMap() const { return _NumberOfIndex.Size() > 0 ? &_NumberOfIndex : nullptr; }

  // The largest index in the map. Fails when none is positive.
  MekStatus GetMaxIndex(int& largest) const {
    largest = 0;
    for (const auto& [index, number] : _NumberOfIndex) largest = std::max(largest, index);
    return largest > 0 ? S_OK : E_FAIL;
  }

 private:
  MekMapOfIntToInt _NumberOfIndex;
};
