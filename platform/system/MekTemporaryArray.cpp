// Small arrays are carved from large chunks and recycled through one free list for each length. Every thread has a
// pool of its own, so the usual path takes no lock. A chunk is aligned on its size and begins with the address of its
// pool, which is how an array that another thread gives back finds its way home. When the last array of a pool comes
// back, the pool starts again from its first chunk: every run then finds its objects side by side in memory.
//
// Fresh pages from the system cost more than the meshing that fills them, so the chunks of the last run are kept for
// the next one. Those that it does not need are freed when it ends.

#include "platform/system/MekTemporaryArray.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

#include "platform/system/MekError.h"

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t kLongestPooled = 0;  // the sanitizer must see every array come and go
#else
constexpr std::size_t kLongestPooled = 64;
#endif

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr int kChunksAlwaysKept = 32;

struct FreeArray {
  FreeArray* next;
  std::size_t count;
};

bool IsPooled(std::size_t count) { return count * sizeof(double) >= sizeof(FreeArray) && count <= kLongestPooled; }

class Pool {
 public:
  static Pool& Of(const double* array) {
    return *reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(array) & ~(kChunkBytes - 1))->owner;
  }

  double* Take(std::size_t count) {
    if (FreeArray* recycled = _FreeLists[count]) {
      _FreeLists[count] = recycled->next;
      ++_InUse;
      return reinterpret_cast<double*>(recycled);
    }
    if (static_cast<std::size_t>(_End - _Cursor) < count && !OpenNextChunk()) return nullptr;
    ++_InUse;
    return std::exchange(_Cursor, _Cursor + count);
  }

  void GiveBack(void* array, std::size_t count) {
    _FreeLists[count] = new (array) FreeArray{_FreeLists[count], count};
    if (--_InUse == 0) Rewind();
  }

  void GiveBackFromAnotherThread(double* array, std::size_t count) {
    auto* returned = new (array) FreeArray{_Returned.load(), count};
    while (!_Returned.compare_exchange_weak(returned->next, returned)) {
    }
  }

  Pool* nextIdle = nullptr;

 private:
  struct Chunk {
    Pool* owner;
    Chunk* next;
  };

  [[gnu::noinline]] bool OpenNextChunk() {
    for (FreeArray* returned = _Returned.exchange(nullptr); returned;) {
      const FreeArray array = *returned;
      GiveBack(std::exchange(returned, array.next), array.count);
    }
    Chunk*& next = _Current ? _Current->next : _First;
    if (!next) {
      void* memory = std::aligned_alloc(kChunkBytes, kChunkBytes);
      if (!memory) return false;
      next = new (memory) Chunk{this, nullptr};
    }
    _Current = next;
    ++_ChunksOpened;
    _Cursor = reinterpret_cast<double*>(_Current + 1);
    _End = reinterpret_cast<double*>(_Current) + kChunkBytes / sizeof(double);
    return true;
  }

  [[gnu::noinline]] void Rewind() {
    Chunk** surplus = &_First;
    for (int kept = std::max(std::exchange(_ChunksOpened, 0), kChunksAlwaysKept); *surplus && kept > 0; --kept)
      surplus = &(*surplus)->next;
    while (*surplus) std::free(std::exchange(*surplus, (*surplus)->next));
    for (FreeArray*& list : _FreeLists) list = nullptr;
    _Current = nullptr;
    _Cursor = _End = nullptr;
  }

  FreeArray* _FreeLists[kLongestPooled + 1] = {};
  std::atomic<FreeArray*> _Returned = nullptr;
  Chunk* _First = nullptr;
  Chunk* _Current = nullptr;
  double* _Cursor = nullptr;
  double* _End = nullptr;
  int _ChunksOpened = 0;  // since the last rewind
  std::size_t _InUse = 0;
};

thread_local Pool* threadPool = nullptr;
thread_local long requestsUntilFailure = 0;

// A pool outlives its thread, since its arrays may. It waits here for the next thread.
std::mutex idleMutex;
Pool* idlePools = nullptr;

struct PoolLease {
  ~PoolLease() {
    const std::lock_guard lock(idleMutex);
    if (threadPool) threadPool->nextIdle = std::exchange(idlePools, threadPool);
    threadPool = nullptr;
  }
};

[[gnu::noinline]] bool LeasePool() {
  thread_local PoolLease lease;
  const std::lock_guard lock(idleMutex);
  threadPool = idlePools ? std::exchange(idlePools, idlePools->nextIdle) : new (std::nothrow) Pool;
  return threadPool != nullptr;
}

bool MustFail() { return requestsUntilFailure > 0 && --requestsUntilFailure == 0; }

}  // namespace

double* MekRIXTemporaryArrayDoubleNew(std::size_t count) {
  if (MustFail() || count > PTRDIFF_MAX / sizeof(double)) return nullptr;
  if (!IsPooled(count)) return static_cast<double*>(std::malloc(count * sizeof(double)));
  return threadPool || LeasePool() ? threadPool->Take(count) : nullptr;
}

void MekRIXTemporaryArrayDoubleDel(double* array, std::size_t count) {
  if (!array || !IsPooled(count)) return std::free(array);
  Pool& owner = Pool::Of(array);
  if (&owner == threadPool)
    owner.GiveBack(array, count);
  else
    owner.GiveBackFromAnotherThread(array, count);
}

void* mekrixnew(std::size_t size) {
  void* object = MustFail() ? nullptr : std::malloc(size);
  if (!object) MekError::Throw(MekRIXNoMoreMemoryError(size));
  return object;
}

void mekrixdel(void* object) { std::free(object); }

void* MekPooledOnRequest::operator new(std::size_t size) {
  void* object = std::malloc(size > 0 ? size : 1);
  if (!object) throw std::bad_alloc();
  return object;
}

void* MekPooled::operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return MustFail() ? nullptr : std::malloc(size);
}

void* MekRIXemBook(std::size_t size, int /*category*/) {
  if (MustFail()) return nullptr;
  return std::malloc(size > 0 ? size : 1);
}

void MekRIXemClear(void* block, int /*category*/) { std::free(block); }

bool MekRIXAllocationGranted() { return !MustFail(); }

long MekFailAllocation(long nth) { return std::exchange(requestsUntilFailure, nth); }
