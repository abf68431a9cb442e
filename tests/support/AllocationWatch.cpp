#include "tests/support/AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<int> gWatches = 0;
std::atomic<std::size_t> gCount = 0;
std::atomic<std::size_t> gLargest = 0;
std::atomic<std::size_t> gRefusedFrom = 0;  // 0: none refused; else the count from which requests fail
std::atomic<bool> gRefused = false;

// False when the request is refused.
bool Note(std::size_t size) {
  if (gWatches == 0) return true;
  const std::size_t count = ++gCount;
  if (gRefusedFrom != 0 && count >= gRefusedFrom) {
    gRefused = true;
    return false;
  }
  std::size_t largest = gLargest;
  while (size > largest && !gLargest.compare_exchange_weak(largest, size)) {
  }
  return true;
}

}  // namespace

// The same five as a test program that replaces them itself defines, so that such a program never links these. The
// nothrow forms are replaced too: a block from the sanitizer's own nothrow new must not come back through free.
void* operator new(std::size_t size) {
  if (!Note(size)) throw std::bad_alloc();
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Note(size) ? std::malloc(size ? size : 1) : nullptr;
}
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }

AllocationWatch::AllocationWatch() {
  gCount = 0;
  gLargest = 0;
  ++gWatches;
}

AllocationWatch::~AllocationWatch() {
  gRefusedFrom = 0;
  --gWatches;
}

bool AllocationWatch::RefuseFrom(std::size_t nth) {
  gRefusedFrom = nth == 0 ? 0 : gCount + nth;
  return gRefused.exchange(false);
}

std::size_t AllocationWatch::Count() const { return gCount; }
std::size_t AllocationWatch::Largest() const { return gLargest; }
