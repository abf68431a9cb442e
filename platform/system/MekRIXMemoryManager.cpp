#include "platform/system/MekRIXMemoryManager.h"

#include <cstdlib>

#include "platform/system/MekTemporaryArray.h"

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
// Small requests share blocks of this size; a larger one gets a block of its own.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kSharedLimit = kBlockSize / 4;

constexpr std::size_t RoundUp(std::size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }

#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t kSparesKept = 0;  // the sanitizer must see every block come and go
#else
constexpr std::size_t kSparesKept = 64;
#endif

// Shared blocks that emptied arenas gave back, for the next arenas of the thread. Arenas come and go with every run
// and every rebuilt body, and a block of this size, taken from the system and given back each time, makes the system
// heap sort all its small free blocks again.
class SpareBlocks {
 public:
  ~SpareBlocks() {
    while (_Count > 0) std::free(_Blocks[--_Count]);
    _Gone = true;  // an arena that outlives the thread's own objects frees its blocks
  }
  void* Take() { return _Count > 0 ? _Blocks[--_Count] : nullptr; }
  // False when the thread keeps enough already.
  bool Keep(void* block) {
    if (_Gone || _Count == kSparesKept) return false;
    _Blocks[_Count++] = block;
    return true;
  }
  std::size_t Count() const { return _Count; }

 private:
  void* _Blocks[kSparesKept + 1] = {};
  std::size_t _Count = 0;
  bool _Gone = false;
};

thread_local SpareBlocks spares;

}  // namespace

// The header of a block; its memory follows, aligned for any type.
struct alignas(std::max_align_t) MekRIXMemoryManager::Block {
  Block* next;
  std::size_t capacity;

  std::byte* Memory() { return reinterpret_cast<std::byte*>(this + 1); }
};

void* MekRIXMemoryManager::Allocate(std::size_t size) {
  if (size > static_cast<std::size_t>(-1) - sizeof(Block) - kAlignment) return nullptr;
  const std::size_t rounded = RoundUp(size > 0 ? size : 1);
  if (!MekRIXAllocationGranted()) return nullptr;

  if (_Blocks && rounded <= kSharedLimit && _Blocks->capacity - _Used >= rounded) {
    void* memory = _Blocks->Memory() + _Used;
    _Used += rounded;
    _Allocated += size;
    return memory;
  }

  const std::size_t capacity = rounded <= kSharedLimit ? kBlockSize : rounded;
  void* memory = capacity == kBlockSize ? spares.Take() : nullptr;
  auto* block = static_cast<Block*>(memory ? memory : std::malloc(sizeof(Block) + capacity));
  if (!block) return nullptr;
  block->capacity = capacity;
  _Allocated += size;
  if (capacity == kBlockSize || !_Blocks) {
    block->next = _Blocks;
    _Blocks = block;
    _Used = rounded;
  } else {
    // A block of its own goes behind the newest, so that the shared room left there stays in use.
    block->next = _Blocks->next;
    _Blocks->next = block;
  }
  return block->Memory();
}

void MekRIXMemoryManager::Empty() {
  while (_Blocks) {
    Block* block = std::exchange(_Blocks, _Blocks->next);
    if (block->capacity != kBlockSize || !spares.Keep(block)) std::free(block);
  }
  _Used = 0;
  _Allocated = 0;
}

MekRIXMemoryManager::~MekRIXMemoryManager() { Empty(); }

std::size_t MekRIXMemoryManager::GetSpareBlockCount() { return spares.Count(); }
