// Small arrays are carved from large chunks and recycled through one free list for each length. Every thread has a
// pool of its own, so the usual path takes no lock. A chunk is aligned on its size and begins with the address of its
// pool, which is how an array that another thread gives back finds its way home. When the last array of a pool comes
// back, the pool starts again from its first chunk: every run then finds its objects side by side in memory.
//
// Fresh pages from the system cost more than the meshing that fills them, so the chunks of the last run are kept for
// the next one. Those that it does not need are freed when it ends.
//
// Objects of the class pools and booked blocks come from lists of their own, one for each size class in every
// thread: a header before each block names its pool and its class, so that a block finds its list when it comes
// back, from whichever thread. Decoding a cached mesh or rebuilding a face makes and drops the same few objects for
// every cell, and those then never reach the system heap once the first cells have been met. Blocks above 4 MB
// come from the system each time.

#include "platform/system/MekTemporaryArray.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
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

// --- Objects and booked blocks ---

#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t kLargestPooledBlock = 0;  // the sanitizer must see every block come and go
#else
constexpr std::size_t kLargestPooledBlock = std::size_t{4} << 20;
#endif
constexpr std::size_t kBlockBytesKept = std::size_t{16} << 20;  // the most that one pool's lists hold

// Sizes by steps of 16 bytes up to 256, then four classes to each doubling: a block is at most a quarter larger than
// its request.
constexpr std::size_t kFineStep = 16, kFineLimit = 256, kClassesPerDoubling = 4;
constexpr std::size_t kFineClasses = kFineLimit / kFineStep;
constexpr std::size_t kBlockClasses = kFineClasses + kClassesPerDoubling * 14;  // up to 4 MB

constexpr std::size_t ClassOf(std::size_t size) {
  if (size <= kFineLimit) return (std::max<std::size_t>(size, 1) + kFineStep - 1) / kFineStep - 1;
  const auto doubling = static_cast<std::size_t>(std::bit_width((size - 1) / kFineLimit) - 1);
  const std::size_t low = kFineLimit << doubling;  // low < size <= 2 low
  return kFineClasses + doubling * kClassesPerDoubling + (size - low - 1) / (low / kClassesPerDoubling);
}

constexpr std::size_t ClassSize(std::size_t sizeClass) {
  if (sizeClass < kFineClasses) return (sizeClass + 1) * kFineStep;
  const std::size_t doubling = (sizeClass - kFineClasses) / kClassesPerDoubling;
  const std::size_t low = kFineLimit << doubling;
  return low + ((sizeClass - kFineClasses) % kClassesPerDoubling + 1) * (low / kClassesPerDoubling);
}

static_assert(ClassSize(kBlockClasses - 1) == std::size_t{4} << 20 &&
              ClassOf(std::size_t{4} << 20) == kBlockClasses - 1);
static_assert(ClassOf(257) == kFineClasses && ClassSize(ClassOf(1000)) >= 1000 && ClassSize(ClassOf(1000)) <= 1250);

class BlockPool;

// What precedes every object and booked block: the pool that made it, or none for a block of the system's own.
struct alignas(std::max_align_t) BlockHeader {
  BlockPool* owner;
  std::size_t sizeClass;
};
static_assert(sizeof(BlockHeader) == 16);

// While a block waits on a list, its first bytes link it to the next.
BlockHeader*& Next(BlockHeader* block) { return *reinterpret_cast<BlockHeader**>(block + 1); }

// A thread's lists of blocks given back, one for each size class. The next request of the class takes the block
// given back last, without asking the system. A block given back by another thread waits on a list of its own until
// a list of its pool runs dry.
class BlockPool {
 public:
  void* Take(std::size_t sizeClass) {
    BlockHeader* block = _Lists[sizeClass];
    if (!block && _Returned.load(std::memory_order_relaxed)) {
      TakeReturned();
      block = _Lists[sizeClass];
    }
    if (block) {
      _Lists[sizeClass] = Next(block);
      _BytesKept -= ClassSize(sizeClass);
    } else {
      block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + ClassSize(sizeClass)));
      if (!block) return nullptr;
      block->owner = this;
      block->sizeClass = sizeClass;
    }
    return block + 1;
  }

  // A pool that would keep more than it may lets go of all it kept: what comes back now is what the work at hand
  // will ask for again, while blocks kept since an earlier body may never be asked for.
  void GiveBack(BlockHeader* block) {
    const std::size_t size = ClassSize(block->sizeClass);
    if (_BytesKept + size > kBlockBytesKept) LetGoOfAll();
    Next(block) = std::exchange(_Lists[block->sizeClass], block);
    _BytesKept += size;
  }

  void GiveBackFromAnotherThread(BlockHeader* block) {
    Next(block) = _Returned.load();
    while (!_Returned.compare_exchange_weak(Next(block), block)) {
    }
  }

  std::size_t GetBytesKept() const { return _BytesKept; }

  BlockPool* nextIdle = nullptr;

 private:
  [[gnu::noinline]] void LetGoOfAll() {
    for (BlockHeader*& list : _Lists)
      while (list) std::free(std::exchange(list, Next(list)));
    _BytesKept = 0;
  }

  [[gnu::noinline]] void TakeReturned() {
    for (BlockHeader* block = _Returned.exchange(nullptr); block;) GiveBack(std::exchange(block, Next(block)));
  }

  BlockHeader* _Lists[kBlockClasses] = {};
  std::atomic<BlockHeader*> _Returned = nullptr;
  std::size_t _BytesKept = 0;
};

thread_local BlockPool* threadBlocks = nullptr;
// Like the arrays' pools, a block pool outlives its thread and waits for the next one.
BlockPool* idleBlockPools = nullptr;

struct BlockPoolLease {
  ~BlockPoolLease() {
    const std::lock_guard lock(idleMutex);
    if (threadBlocks) threadBlocks->nextIdle = std::exchange(idleBlockPools, threadBlocks);
    threadBlocks = nullptr;
  }
};

[[gnu::noinline]] bool LeaseBlockPool() {
  thread_local BlockPoolLease lease;
  const std::lock_guard lock(idleMutex);
  threadBlocks =
      idleBlockPools ? std::exchange(idleBlockPools, idleBlockPools->nextIdle) : new (std::nothrow) BlockPool;
  return threadBlocks != nullptr;
}

// size bytes aligned for any type, or null without memory.
void* TakeBlock(std::size_t size) {
  if (size > 0 && size <= kLargestPooledBlock && (threadBlocks || LeaseBlockPool()))
    return threadBlocks->Take(ClassOf(size));
  if (size > PTRDIFF_MAX - sizeof(BlockHeader)) return nullptr;
  auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (!block) return nullptr;
  block->owner = nullptr;
  return block + 1;
}

void GiveBlockBack(void* memory) {
  if (!memory) return;
  BlockHeader* block = static_cast<BlockHeader*>(memory) - 1;
  if (!block->owner) return std::free(block);
  if (block->owner == threadBlocks)
    block->owner->GiveBack(block);
  else
    block->owner->GiveBackFromAnotherThread(block);
}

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
  void* object = MustFail() ? nullptr : TakeBlock(size);
  if (!object) MekError::Throw(MekRIXNoMoreMemoryError(size));
  return object;
}

void mekrixdel(void* object) { GiveBlockBack(object); }

void* MekPooledOnRequest::operator new(std::size_t size) {
  void* object = TakeBlock(size);
  if (!object) throw std::bad_alloc();
  return object;
}

void* MekPooled::operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return MustFail() ? nullptr : TakeBlock(size);
}

void* MekRIXemBook(std::size_t size, int /*category*/) { return MustFail() ? nullptr : TakeBlock(size); }

void MekRIXemClear(void* block, int /*category*/) { GiveBlockBack(block); }

bool MekRIXAllocationGranted() { return !MustFail(); }

std::size_t MekRIXPooledBytesKept() { return threadBlocks ? threadBlocks->GetBytesKept() : 0; }

long MekFailAllocation(long nth) { return std::exchange(requestsUntilFailure, nth); }
