#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/system/MekStatus.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"

// The scratch array of an iterator over a cached mesh, where it keeps the result of a bulk operation. Sizing it to n
// empties it; a block too small is freed and one of max(4n, 32) elements taken, without copying. It counts as filled
// only once the bulk operation that fills it has succeeded, and Empty keeps the block for the next fill.
template <class Element>
class MekRIXTessellateScratch {
 public:
  MekRIXTessellateScratch() = default;
  MekRIXTessellateScratch(const MekRIXTessellateScratch&) = delete;
  MekRIXTessellateScratch& operator=(const MekRIXTessellateScratch&) = delete;
  ~MekRIXTessellateScratch() { MekRIXUVFree(_Data); }

  // E_OUTOFMEMORY, with the count left at 0, when no block can be had.
  MekStatus Size(std::uint32_t count) {
    _Count = 0;
    _Filled = false;
    if (count > _Capacity) {
      MekRIXUVFree(_Data);
      _Capacity = 0;
      const std::uint64_t capacity = std::max<std::uint64_t>(4ull * count, 32);
      _Data = static_cast<Element*>(MekRIXUVAllocate(capacity * sizeof(Element)));
      if (!_Data) return E_OUTOFMEMORY;
      _Capacity = static_cast<std::uint32_t>(std::min<std::uint64_t>(capacity, UINT32_MAX));
    }
    _Count = count;
    return S_OK;
  }
  void MarkFilled() { _Filled = true; }
  void Empty() {
    _Count = 0;
    _Filled = false;
  }

  bool IsFilled() const { return _Filled; }
  std::uint32_t GetCount() const { return _Count; }
  std::uint32_t GetCapacity() const { return _Capacity; }
  Element* GetData() const { return _Data; }

 private:
  Element* _Data = nullptr;
  std::uint32_t _Capacity = 0;
  std::uint32_t _Count = 0;
  bool _Filled = false;
};
