#include "tests/support/AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<int> gWatches = 0;
std::atomic<std::size_t> gCount = 0;
std::atomic<std::size_t> gLargest = 0;

void Note(std::size_t size) {
  if (gWatches == 0) return;
  ++gCount;
  std::size_t largest = gLargest;
  while (size > largest && !gLargest.compare_exchange_weak(largest, size)) {
  }
}

}  // namespace

// The same five as a test program that replaces them itself defines, so that such a program never links these. The
// nothrow forms are replaced too: a block from the sanitizer's own nothrow new must not come back through free.
void* operator new(std::size_t size) {
  Note(size);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note(size);
  return std::malloc(size ? size : 1);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }

AllocationWatch::AllocationWatch() {
  gCount = 0;
  gLargest = 0;
  ++gWatches;
}

AllocationWatch::~AllocationWatch() { --gWatches; }

std::size_t AllocationWatch::Count() const { return gCount; }
std::size_t AllocationWatch::Largest() const { return gLargest; }
