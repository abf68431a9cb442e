#pragma once

#include <cstddef>
#include <new>

#include "platform/system/MekError.h"
#include "platform/system/MekTemporaryArray.h"

// Objects of the cache that live in the class pools. The plain new raises the out-of-memory error; the nothrow new
// answers null instead, for the places that report a failed allocation as a status.
class MekCachePooled {
 public:
  static void* operator new(std::size_t size) { return mekrixnew(size); }
  static void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    try {
      return mekrixnew(size);
    } catch (const MekRIXNoMoreMemoryError&) {
      return nullptr;
    } catch (const std::bad_alloc&) {
      return nullptr;  // the error itself could not be made
    }
  }
  static void operator delete(void* object) { mekrixdel(object); }
  static void operator delete(void* object, const std::nothrow_t& /*tag*/) noexcept { mekrixdel(object); }
};
