// The heap of the cache tests, which counts what it is asked for while a watch lives.

#include "tests/cache/HeapWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<bool> gWatching = false;
std::atomic<std::size_t> gLargest = 0;
std::atomic<std::size_t> gRequests = 0;

void Note(std::size_t size) {
  if (!gWatching) return;
  ++gRequests;
  std::size_t largest = gLargest;
  // A failed exchange reloads largest with the value now stored, so the loop ends as soon as
  // another thread has recorded a size at least as big.
  while (size > largest && !gLargest.compare_exchange_weak(largest, size)) {
  }
}

}  // namespace

HeapWatch::HeapWatch() {
  // Both counts are cleared before the flag goes up; cleared after it, they could lose requests
  // this watch had already counted.
  gLargest = 0;
  gRequests = 0;
  gWatching = true;
}
HeapWatch::~HeapWatch() { gWatching = false; }
std::size_t HeapWatch::Largest() const { return gLargest; }
std::size_t HeapWatch::Requests() const { return gRequests; }

void* operator new(std::size_t size) {
  Note(size);
  // malloc may answer null for zero bytes, which would pass for exhausted memory here, so an empty
  // request asks for one byte.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note(size);
  return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
