/*
 * Checks the memory helpers at their limits: the arena's accounting, recycling and failures, the
 * errors that an object frame lets through, the growth of a linker keyed by address, and a bounded
 * string of spaces. The arena tests compare byte counts before and after a request.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <stdexcept>

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/core/MekTessObjectLinker.h"
#include "tessellation/core/MekTessSetSpace.h"

namespace {

TEST(ArenaTest, EachRequestTakesWholeWordsAndAHeader) {
  MekTessMemoryManager arena(MekTessMemoryContainer);
  const std::uint64_t empty = arena.GetByteCount();
  // Sizes round up to 8 bytes and 16 more are added: 9 becomes 16, then 32. A request for 0 bytes
  // still takes 16 and returns a pointer.
  for (const auto& [bytes, taken] : {std::pair{0, 16u}, {1, 24u}, {8, 24u}, {9, 32u}}) {
    const std::uint64_t before = arena.GetByteCount();
    EXPECT_NE(arena.AllocateWithSizeInBytes(bytes), nullptr);
    EXPECT_EQ(arena.GetByteCount() - before, taken) << bytes;
  }
  arena.Reset();
  EXPECT_EQ(arena.GetByteCount(), empty);
}

TEST(ArenaTest, ArraysAreZeroEvenInRecycledMemory) {
  MekTessMemoryManager arena(MekTessMemoryContainer);
  // Dirties the memory first; fresh memory might be zero by chance.
  for (int& value : arena.CreateArray<int>(5)) value = 7;
  arena.Reset();
  EXPECT_THAT(arena.CreateArray<int>(5), testing::Each(0));
}

TEST(ArenaTest, AFailedRequestLeavesItAsItWas) {
  MekTessMemoryManager arena(MekTessMemoryContainer);
  const double* kept = arena.Create<double>(1.5);
  const std::uint64_t before = arena.GetByteCount();
  MekFailAllocation(1);
  EXPECT_THROW(arena.Create<double>(), MekRIXNoMoreMemoryError);
  // With 64-bit sizes, this count times 8 bytes wraps around, so the overflow must be caught
  // before the size is used.
  EXPECT_THROW(arena.CreateArray<double>(SIZE_MAX / 4), MekRIXNoMoreMemoryError);
  EXPECT_EQ(arena.GetByteCount(), before);
  EXPECT_EQ(*kept, 1.5);
}

TEST(ObjectFrameTest, KeepsOnlyModellerErrorsOtherThanOutOfMemory) {
  EXPECT_TRUE(RunInObjectFrame([] {}));
  EXPECT_FALSE(RunInObjectFrame([] { ThrowInternalError(); }));
  EXPECT_THROW(RunInObjectFrame([] { MekError::Throw(MekRIXNoMoreMemoryError(8)); }), MekRIXNoMoreMemoryError);
  EXPECT_THROW(RunInObjectFrame([] { throw std::logic_error("the caller's"); }), std::logic_error);
}

TEST(LinkerTest, FindsTheNewestValueOfEveryKeyAsItGrows) {
  struct Case {
    int expected, associations, buckets;
  };
  // Only the addresses serve as keys; the contents are not read.
  static const char keys[2000] = {};
  for (const Case& growth : {Case{97, 582, 97}, {97, 583, 293}, {97, 1553, 881}, {0, 2, 23}, {0, 117, 71}}) {
    MekTessObjectLinker linker(growth.expected);
    EXPECT_EQ(linker.RetrieveObject(keys), nullptr);
    // The first key is associated again with 0 in the loop, and that newer value must still win
    // after the table has grown.
    linker.Associate(keys, std::int64_t{-5});
    for (std::int64_t i = 0; i < growth.associations - 1; ++i) linker.Associate(keys + i, i);

    EXPECT_EQ(linker.GetBucketCount(), growth.buckets);
    for (int i = 0; i < growth.associations - 1; ++i) ASSERT_EQ(linker.RetrieveNumber(keys + i), i);
    EXPECT_EQ(linker.RetrieveNumber(keys + growth.associations), -1);
  }
}

TEST(SetSpaceTest, StaysInsideItsString) {
  EXPECT_STREQ(MekTessSetSpace(3), "   ");
  EXPECT_STREQ(MekTessSetSpace(-1), "");
  EXPECT_EQ(MekTessSetSpace(101), std::string(100, ' '));
}

}  // namespace
