#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/system/MekStatus.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"

// An array of a compressed record. Setting the count keeps the block when it is large enough; otherwise a block of
// max(4 n, 32) elements replaces it, and the content is undefined: nothing is copied. Reset keeps the block, so a
// record reused across decodes stops allocating once it has met its largest mesh. The destructor frees it.
template <class Element>
class MekRIXUVGrowableArray {
 public:
  MekRIXUVGrowableArray() = default;
  MekRIXUVGrowableArray(const MekRIXUVGrowableArray&) = delete;
  MekRIXUVGrowableArray& operator=(const MekRIXUVGrowableArray&) = delete;
  ~MekRIXUVGrowableArray() { MekRIXUVFree(_Data); }

  // E_OUTOFMEMORY, with the count 0, when a new block cannot be had.
  MekStatus SetCount(std::uint64_t count) {
    if (count <= _Capacity) {
      _Count = static_cast<std::uint32_t>(count);
      return S_OK;
    }
    _Count = 0;
    if (count > UINT32_MAX) return E_OUTOFMEMORY;
    const std::uint64_t capacity = std::min<std::uint64_t>(std::max<std::uint64_t>(4 * count, 32), UINT32_MAX);
    auto* data = static_cast<Element*>(MekRIXUVAllocate(capacity * sizeof(Element)));
    if (!data) return E_OUTOFMEMORY;
    MekRIXUVFree(_Data);
    _Data = data;
    _Capacity = static_cast<std::uint32_t>(capacity);
    _Count = static_cast<std::uint32_t>(count);
    return S_OK;
  }
  void Reset() { _Count = 0; }

  bool IsEmpty() const { return _Count == 0; }
  std::uint32_t GetCount() const { return _Count; }
  std::uint32_t GetCapacity() const { return _Capacity; }
  Element* GetData() { return _Data; }
  const Element* GetData() const { return _Data; }
  Element& operator[](std::uint32_t index) { return _Data[index]; }
  const Element& operator[](std::uint32_t index) const { return _Data[index]; }

 private:
  Element* _Data = nullptr;
  std::uint32_t _Capacity = 0;
  std::uint32_t _Count = 0;
};

using MekRIXUVGrowableDoubleArray = MekRIXUVGrowableArray<double>;
using MekRIXUVGrowableULongArray = MekRIXUVGrowableArray<std::uint32_t>;
using MekRIXUVGrowableFloatArray = MekRIXUVGrowableArray<float>;
using MekRIXUVGrowableByteArray = MekRIXUVGrowableArray<unsigned char>;
