#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "platform/system/MekTemporaryArray.h"

// The plain arrays that the working data own: zeroed on creation, booked from the platform so that refused memory
// shows as a null array, and given back by the handle. Whoever hands an array over to the working data makes it here.
struct MekRIXUVArrayRelease {
  void operator()(void* block) const { MekRIXemClear(block, kCategory); }
  static constexpr int kCategory = 0;
};

template <class Item>
using MekRIXUVArray = std::unique_ptr<Item[], MekRIXUVArrayRelease>;

// Null for a count of 0 and when memory is refused.
template <class Item>
MekRIXUVArray<Item> MekRIXUVNewArray(std::size_t count) {
  static_assert(std::is_trivially_copyable_v<Item>);
  if (count == 0 || count > SIZE_MAX / sizeof(Item)) return {};
  void* block = MekRIXemBook(count * sizeof(Item), MekRIXUVArrayRelease::kCategory);
  if (!block) return {};
  std::memset(block, 0, count * sizeof(Item));
  return MekRIXUVArray<Item>(static_cast<Item*>(block));
}
