#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/system/MekTemporaryArray.h"

namespace {

using Arena = MekRef<MekRIXMemoryManager>;

Arena MakeArena() { return Arena::Adopt(MekRIXMemoryManager::Create("MekRIXTessellator")); }

// Small, shared-block and own-block requests, zero bytes included, all stay apart, aligned and intact until the arena
// is emptied; an emptied arena serves again.
TEST(MemoryManager, HandsOutSeparateAlignedMemoryUntilEmptied) {
  const Arena arena = MakeArena();
  EXPECT_EQ(arena->GetName(), "MekRIXTessellator");
  const std::vector<std::size_t> sizes = {0, 1, 7, 16, 100, 16 * 1024, 16 * 1024 + 1, 70000, 3, 65536, 40000, 5};
  for (int round = 0; round < 2; ++round) {
    std::vector<unsigned char*> blocks;
    std::size_t total = 0;
    for (int repeat = 0; repeat < 20; ++repeat)
      for (const std::size_t size : sizes) {
        auto* memory = static_cast<unsigned char*>(arena->Allocate(size));
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignof(std::max_align_t), 0u);
        std::memset(memory, static_cast<int>(blocks.size() % 251), size);
        blocks.push_back(memory);
        total += size;
      }
    EXPECT_EQ(arena->GetAllocatedSize(), total);
    std::vector<unsigned char*> sorted = blocks;
    std::ranges::sort(sorted);
    EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end()) << "two requests share memory";
    for (std::size_t rank = 0; rank < blocks.size(); ++rank) {
      const std::size_t size = sizes[rank % sizes.size()];
      EXPECT_EQ(std::count(blocks[rank], blocks[rank] + size, static_cast<unsigned char>(rank % 251)),
                static_cast<std::ptrdiff_t>(size))
          << "request " << rank << " was overwritten";
    }
    arena->Empty();
    EXPECT_EQ(arena->GetAllocatedSize(), 0u);
  }
}

struct Record {
  explicit Record(int& destroyed, double value) : destroyed(destroyed), value(value) {}
  ~Record() { ++destroyed; }
  int& destroyed;
  double value;
};

// A placed record is constructed from the arguments and destroyed only when asked; the arena's end runs no destructor.
TEST(MemoryManager, PlacedRecordsAreDestroyedExplicitly) {
  int destroyed = 0;
  {
    const Arena arena = MakeArena();
    Record* first = arena->Place<Record>(destroyed, 2.5);
    Record* second = arena->Place<Record>(destroyed, 4.0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->value, 2.5);
    EXPECT_EQ(second->value, 4.0);
    MekRIXMemoryManager::Destroy(first);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(second->value, 4.0);
    MekRIXMemoryManager::Destroy<Record>(nullptr);
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 1);
}

// Running out of memory, or a size that does not fit, answers null; a record that finds no room is never constructed.
TEST(MemoryManager, AnswersNullWithoutMemory) {
  const Arena arena = MakeArena();
  int destroyed = 0;
  MekFailAllocation(1);
  EXPECT_EQ(arena->Place<Record>(destroyed, 1.0), nullptr);
  MekFailAllocation(1);
  EXPECT_EQ(arena->Allocate(8), nullptr);
  EXPECT_EQ(arena->Allocate(std::numeric_limits<std::size_t>::max()), nullptr);
  EXPECT_EQ(arena->AllocateArray<double>(std::numeric_limits<std::size_t>::max() / 4), nullptr);
  EXPECT_EQ(arena->GetAllocatedSize(), 0u);
  double* values = arena->AllocateArray<double>(3);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(arena->GetAllocatedSize(), 3 * sizeof(double));
}

// An emptied arena's shared blocks wait for the next arena of the thread, which takes them before asking the system;
// a block of its own goes back, and the thread keeps only so many.
TEST(MemoryManager, EmptiedArenasLeaveTheirSharedBlocksToTheNext) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "under the address sanitizer every block goes back to the system";
#endif
  // Earlier tests of the thread may have left spare blocks: arenas that stay to the end take them first.
  std::vector<Arena> holding;
  while (MekRIXMemoryManager::GetSpareBlockCount() > 0) {
    holding.push_back(MakeArena());
    ASSERT_NE(holding.back()->Allocate(8), nullptr);
  }
  const std::size_t before = MekRIXMemoryManager::GetSpareBlockCount();
  {
    const Arena first = MakeArena();
    for (int request = 0; request < 12; ++request) ASSERT_NE(first->Allocate(16 * 1024), nullptr);  // three blocks
    ASSERT_NE(first->Allocate(100000), nullptr);  // a block of its own
  }
  EXPECT_EQ(MekRIXMemoryManager::GetSpareBlockCount(), before + 3);
  const Arena second = MakeArena();
  ASSERT_NE(second->Allocate(8), nullptr);
  EXPECT_EQ(MekRIXMemoryManager::GetSpareBlockCount(), before + 2);
  second->Empty();
  EXPECT_EQ(MekRIXMemoryManager::GetSpareBlockCount(), before + 3);

  std::vector<Arena> many;
  for (int count = 0; count < 200; ++count) {
    many.push_back(MakeArena());
    ASSERT_NE(many.back()->Allocate(8), nullptr);
  }
  EXPECT_EQ(MekRIXMemoryManager::GetSpareBlockCount(), 0u);
  many.clear();
  const std::size_t kept = MekRIXMemoryManager::GetSpareBlockCount();
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 200u);
}

}  // namespace
