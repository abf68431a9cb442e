#include "benchmarks/Allocations.h"

#include <cerrno>
#include <cstdlib>
#include <new>

std::atomic<long> gAllocations = 0;

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

// The bytes are followed only between a reset of the peak and its reading, so that timed code pays for a count alone.
std::atomic<bool> following = false;
// May fall below zero, since a block from before the reset can be freed while bytes are followed.
std::atomic<long long> liveBytes = 0, peakBytes = 0;

void* Counted(void* block) {
  if (!block) return block;
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (!following.load(std::memory_order_relaxed)) return block;
  const auto size = static_cast<long long>(malloc_usable_size(block));
  // fetch_add answers the total from before the addition, so the size is added once more.
  const long long live = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
  if (live > peakBytes.load(std::memory_order_relaxed)) peakBytes.store(live, std::memory_order_relaxed);
  return block;
}

void Uncount(void* block) {
  if (block && following.load(std::memory_order_relaxed))
    liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return Counted(__libc_calloc(count, size)); }
void free(void* block) {
  Uncount(block);
  __libc_free(block);
}
void* realloc(void* block, std::size_t size) {
  // Read before the call, because the old block may be gone after it.
  const long long before = block && following ? static_cast<long long>(malloc_usable_size(block)) : 0;
  void* moved = __libc_realloc(block, size);
  if (!moved && size > 0) return moved;  // the old block stays as it was
  liveBytes -= before;
  return Counted(moved);
}
void* memalign(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  void* made = Counted(__libc_memalign(alignment, size));
  if (!made) return ENOMEM;
  *block = made;
  return 0;
}
}

bool AreHeapBytesFollowed() { return true; }
long long ResetHeapPeak() {
  following = true;
  // The total is carried over from earlier rounds, so the peak starts there and not at 0.
  peakBytes = liveBytes.load();
  return peakBytes;
}
long long HeapPeak() {
  following = false;
  return peakBytes;
}

#else

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++gAllocations;
  // malloc(0) may answer null, which would be taken here for exhausted memory.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

bool AreHeapBytesFollowed() { return false; }
long long ResetHeapPeak() { return 0; }
long long HeapPeak() { return 0; }

#endif
