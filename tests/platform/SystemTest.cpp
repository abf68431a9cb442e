/*
 * Checks the system layer beneath the modeller: errors and the frames that catch them, reports,
 * environment switches, collections, counted objects and the memory pools. Several of these keep
 * state for the whole process, such as the report counts, the development stage, the failure
 * countdown and the pools, so the tests clear or restore what they can, and the order of calls
 * inside a test matters. The pool tests fill each block with a mark taken from its rank and look
 * for damaged marks after blocks have been recycled on two threads.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <thread>
#include <vector>

#include "platform/math/MekTolerance.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekDevelopmentStage.h"
#include "platform/system/MekEnvironment.h"
#include "platform/system/MekList.h"
#include "platform/system/MekMap.h"
#include "platform/system/MekPolyIntDoublyLinkedList.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekSetOfPtr.h"
#include "platform/system/MekStatus.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/system/MekXHContext.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// S_FALSE is a success, so a test for success and a comparison with S_OK are different questions.
// Being a static_assert, this also requires both functions to be usable at compile time.
static_assert(MekFailed(E_FAIL) && MekSucceeded(S_FALSE));

TEST(Errors, KeepTheirClassAndRecordWhereTheyWereThrown) {
  try {
    // Caught by its base class, the error still knows its own class, so it was not sliced when
    // thrown. Its text names this source file, the place of the throw.
    MekError::Throw(MekRIXInputError("Key", "Catalog"));
  } catch (const MekError& error) {
    EXPECT_TRUE(error.IsAKindOf("MekRIXInputError") && error.IsAKindOf("MekError"));
    EXPECT_FALSE(MekRIXIsANoMoreMemoryError(error));
    EXPECT_THAT(error.what(), ::testing::AllOf(HasSubstr("Key"), HasSubstr("SystemTest.cpp")));
  }
}

// An error frame ends the operation at a modeller error and answers false, but lets running out of memory through.
TEST(Errors, AFrameKeepsEveryErrorButRunningOutOfMemory) {
  int ran = 0;
  EXPECT_TRUE(MekXHContext::Run([&] { ++ran; }));
  EXPECT_FALSE(MekXHContext::Run([&] {
    ++ran;
    MekError::Throw(MekRIXInputError("Key", "Catalog"));
  }));
  // Each of the two operations ran once: a frame does not try a failed one again.
  EXPECT_EQ(ran, 2);
  EXPECT_THROW(MekXHContext::Run([] { MekError::Throw(MekRIXNoMoreMemoryError(8)); }), MekRIXNoMoreMemoryError);
}

// Normalised parameters are compared with the allowance alone, whatever the model's scale.
TEST(Tolerance, TheParameterAllowanceIgnoresTheScale) {
  for (const double scale : {1e-2, 1.0, 1e2}) {
    EXPECT_EQ(MekTolerance(scale).GetParameterAllowance(), 1e-9);
    // At scale 100 the epsilon is about 1e-7 while the allowance stays at 1e-9.
    EXPECT_EQ(MekTolerance(scale).GetParameterEpsilon(), 1e-9 * scale);
  }
}

TEST(Reports, AreCountedAndReturnExceptTheFatalOne) {
  // The counts are shared by the whole process, so reports from earlier tests have to go first.
  // The three calls that follow add one report each, of which only the negative scale is a
  // tolerance error.
  MekClearReports();
  MekRIXnull();
  MekSysCheckFailure("ExpressionCheck:0");
  MekTolerance(-1).GetResolution();
  EXPECT_EQ(MekGetReports().Count(), 3);
  EXPECT_EQ(MekGetReports().toleranceErrors, 1);
  MekClearReports();
  // The death test runs its statement in a child process, so the fatal error does not end the test
  // program.
  EXPECT_DEATH(MekFatalError("AssertionFailed:0"), "AssertionFailed:0");
}

TEST(Environment, DebugVariablesNeedTheDebugFacility) {
  setenv("MekTestSwitch", "7", 1);
  EXPECT_EQ(MekMathDebug::_integerGetEnv("MekTestSwitch"), 0);
  // An empty value is enough to turn the facility on: it is the variable's presence that counts.
  // It is looked up anew at each query, since the same question now gives 7.
  setenv("MekRIXDebug", "", 1);
  EXPECT_EQ(MekMathDebug::_integerGetEnv("MekTestSwitch"), 7);
  unsetenv("MekRIXDebug");
}

TEST(Collections, ListsCountFromOneAndMapsKeepTheirOrder) {
  MekRawCollint list{10, 30};
  // Inserting at position 2 gives 10, 20, 30. Once 10 is removed, the valid positions are 1 and 2,
  // so both 0 and 3 throw.
  list.InsertAt(2, 20);
  EXPECT_EQ(list.RemoveValue(10), 1);
  EXPECT_THAT(list, ElementsAre(20, 30));
  EXPECT_THROW(list[0], MekRIXIndexOutOfRangeError);
  EXPECT_THROW(list[3], MekRIXIndexOutOfRangeError);

  MekMapOfIntToInt map;
  // The second insertion under key 9 is refused and leaves the first value, 1, in place.
  EXPECT_TRUE(map.Insert(9, 1) && map.Insert(2, 2) && !map.Insert(9, 3));
  EXPECT_EQ(*map.Locate(9), 1);
  EXPECT_THAT(std::vector(map.begin(), map.end()), ElementsAre(Pair(9, 1), Pair(2, 2)));

  MekHTable_K_D table;
  EXPECT_TRUE(table.Insert(30, 0) && table.Insert(10, 1));
  EXPECT_THAT(std::vector(table.begin(), table.end()), ElementsAre(Pair(30, 0), Pair(10, 1)));
  // 4000000000 is above the largest signed 32-bit number, 2147483647, so it comes back intact only
  // from unsigned elements.
  MekRawCollMekULONG32 words{4000000000u};
  EXPECT_EQ(words[1], 4000000000u);
}

// Pointers are inserted against their address order, so that an address-ordered walk would show.
TEST(Collections, PointerMapsAndSetsWalkByPositionInInsertionOrder) {
  int cells[3] = {};
  MekMapOfPtrToInt map;
  MekSetOfPtr set;
  // Each cell's value is its index, so position 0 holds cell 2 with value 2, position 1 cell 0 and
  // position 2 cell 1.
  for (const int i : {2, 0, 1}) {
    EXPECT_EQ(map.Put(&cells[i], i), 0);
    EXPECT_TRUE(set.Add(&cells[i]));
  }
  EXPECT_FALSE(set.Add(&cells[0]));
  for (int position = 0; position < 3; ++position) {
    EXPECT_EQ(map.GetKeyAt(position), &cells[map.GetValueAt(position)]);
    EXPECT_EQ(set.GetAt(position), map.GetKeyAt(position));
  }
  EXPECT_EQ(map.GetValueAt(0), 2);
  EXPECT_TRUE(set.Remove(&cells[0]) && !set.Contains(&cells[0]));
  // Removing cell 0 from position 1 closes the gap: cell 1 moves from position 2 to 1, and
  // position 2 no longer exists.
  EXPECT_EQ(set.GetAt(1), &cells[1]);
  EXPECT_THROW(set.GetAt(2), MekRIXIndexOutOfRangeError);
  EXPECT_THROW(map.GetKeyAt(3), MekRIXIndexOutOfRangeError);
}

TEST(Collections, DoublyLinkedListKeepsElementNumbersWhereverItLinksThem) {
  MekPolyIntDoublyLinkedList list;
  EXPECT_EQ(list.GetHead(), 0);
  const int first = list.Append(10), third = list.Append(30);
  const int second = list.InsertBefore(third, 20);
  const int zeroth = list.InsertBefore(first, 0);
  // Numbers follow the order of creation and not the place in the list: the third and fourth
  // elements made are 3 and 4, although they stand second and first in the walk. 0 stands for no
  // element and ends the walk.
  EXPECT_EQ(second, 3);
  EXPECT_EQ(zeroth, 4);
  std::vector<int> values;
  for (int element = list.GetHead(); element != 0; element = list.GetNext(element))
    values.push_back(list.GetValue(element));
  EXPECT_THAT(values, ElementsAre(0, 10, 20, 30));
  EXPECT_EQ(list.GetPrevious(first), zeroth);
  EXPECT_EQ(list.GetTail(), third);
  EXPECT_THROW(list.GetNext(5), MekRIXIndexOutOfRangeError);
}

TEST(DevelopmentStage, IsOffUnlessSet) {
  EXPECT_FALSE(MekDevelopmentStage::IsActive());
  // SetActive answers with the former state, here off.
  EXPECT_FALSE(MekDevelopmentStage::SetActive(true));
  EXPECT_TRUE(MekDevelopmentStage::IsActive());
  // The stage is shared by the whole process and has to be off again for later tests.
  MekDevelopmentStage::SetActive(false);
}

TEST(CountedObjects, EndWithTheirLastReference) {
  // The flag lives outside the object, so it can still be read after the destructor has set it.
  struct Witness : MekBaseUnknown {
    explicit Witness(bool& flag) : isGone(flag) {}
    ~Witness() override { isGone = true; }
    bool& isGone;
  };
  bool isGone = false;
  MekRef<Witness> first = MekMakeRef<Witness>(isGone), second = first;
  first = {};
  EXPECT_FALSE(isGone);
  second = {};
  EXPECT_TRUE(isGone);
}

// Arrays that overlapped, also after recycling or a return from another thread, would overwrite each other's marks.
TEST(TemporaryArrays, NeverOverlap) {
  std::vector<std::span<double>> arrays(30000);
  const auto giveBack = [&](std::size_t first, std::size_t stride) {
    for (std::size_t rank = first; rank < arrays.size(); rank += stride) {
      MekRIXTemporaryArrayDoubleDel(arrays[rank].data(), arrays[rank].size());
      arrays[rank] = {};
    }
  };
  for (std::size_t round = 0; round < 4; ++round) {
    for (std::size_t rank = 0; rank < arrays.size(); ++rank) {
      // Only slots that were given back are filled again. The others keep the marks of earlier
      // rounds, which a recycled array would damage if it overlapped them.
      if (!arrays[rank].empty()) continue;
      // Counts run from 1 to 80 and shift by one with each round, so a slot asks for another size
      // than it had before.
      const std::size_t count = 1 + (rank + round) % 80;
      arrays[rank] = {MekRIXTemporaryArrayDoubleNew(count), count};
      std::ranges::fill(arrays[rank], rank);
    }
    for (std::size_t rank = 0; rank < arrays.size(); ++rank)
      ASSERT_EQ(std::ranges::count(arrays[rank], rank), std::ssize(arrays[rank]));
    // The join comes before this thread gives back its own share, so the two never touch the
    // vector at once. Rank 6 is in both shares: the second time its span is empty, and a null
    // pointer with count 0 is handed back.
    std::thread(giveBack, 0, 3).join();
    // Even rounds give back every second slot and leave survivors; odd rounds, the last among
    // them, give back everything.
    giveBack(0, round % 2 == 0 ? 2 : 1);
  }
}

TEST(TemporaryArrays, FailOnRequest) {
  // The number says which of the coming requests fails. The first, from mekrixnew, succeeds and
  // the second, for a temporary array, gets null, so different allocators share one countdown.
  // mekrixnew reports its failure by throwing, the other two by null.
  MekFailAllocation(2);
  mekrixdel(mekrixnew(8));
  EXPECT_EQ(MekRIXTemporaryArrayDoubleNew(4), nullptr);
  MekFailAllocation(1);
  EXPECT_THROW(mekrixnew(8), MekRIXNoMoreMemoryError);
  MekFailAllocation(2);
  MekRIXemClear(MekRIXemBook(8, 120), 120);
  EXPECT_EQ(MekRIXemBook(8, 120), nullptr);
}

// A block of the class pools or booked memory that comes back is what the next request of its size class gets, also
// when another thread gave it back; blocks of every size, made and given back on two threads, never overlap.
TEST(PooledBlocks, ComeBackToTheirSizeClassAndNeverOverlap) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "under the address sanitizer every block comes from the system";
#endif
  void* object = mekrixnew(40);
  mekrixdel(object);
  EXPECT_EQ(mekrixnew(48), object) << "a request of the same class";
  // The block of 48 bytes has the same address as the first one, so this call gives back the
  // second request.
  mekrixdel(object);
  void* booked = MekRIXemBook(3000, 120);
  std::thread([booked] { MekRIXemClear(booked, 120); }).join();
  EXPECT_EQ(MekRIXemBook(2900, 120), booked) << "a block given back by another thread";
  MekRIXemClear(booked, 120);

  std::vector<std::span<unsigned char>> blocks(6000);
  const auto giveBack = [&](std::size_t first, std::size_t stride) {
    for (std::size_t rank = first; rank < blocks.size(); rank += stride) {
      // The parity of the rank decides which allocator made the block, and it has to go back to
      // that one. This must agree with the choice made when the slots are filled.
      if (rank % 2 == 0)
        mekrixdel(blocks[rank].data());
      else
        MekRIXemClear(blocks[rank].data(), 120);
      blocks[rank] = {};
    }
  };
  for (std::size_t round = 0; round < 4; ++round) {
    for (std::size_t rank = 0; rank < blocks.size(); ++rank) {
      if (!blocks[rank].empty()) continue;
      const std::size_t largest = rank % 500 == 0 ? 5'000'000 : rank % 50 == 0 ? 70'000 : 700;
      // Rank 20 gets 41 bytes in the first round and rank 500 gets 18,501. The larger limits apply
      // to multiples of 50, which are even, so booked blocks stay within 700 bytes.
      const std::size_t size = 1 + (rank * 37 + round * 11) % largest;
      auto* block = static_cast<unsigned char*>(rank % 2 == 0 ? mekrixnew(size) : MekRIXemBook(size, 120));
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
      blocks[rank] = {block, size};
      // The rank is reduced to fit in a byte, so neighbouring ranks always carry different marks.
      std::ranges::fill(blocks[rank], static_cast<unsigned char>(rank % 251));
    }
    for (std::size_t rank = 0; rank < blocks.size(); ++rank)
      ASSERT_EQ(std::ranges::count(blocks[rank], static_cast<unsigned char>(rank % 251)), std::ssize(blocks[rank]));
    std::thread(giveBack, 0, 3).join();
    giveBack(0, round % 2 == 0 ? 2 : 1);
  }
}

// Blocks kept since earlier work make way for those given back now: a block whose return would take the pool past
// 16 MB lets go of all the others, and is then all that the pool keeps.
TEST(PooledBlocks, KeepWhatCameBackLastWhenTheyWouldKeepTooMuch) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "under the address sanitizer every block comes from the system";
#endif
  constexpr std::size_t kSize = 64 * 1024;
  std::vector<void*> blocks;
  // 16 MB holds 256 blocks of this size, so 300 are enough to pass the limit. Blocks already in
  // the pool only make that happen sooner.
  for (std::size_t count = 0; count < 300; ++count) blocks.push_back(MekRIXemBook(kSize, 120));  // 19.7 MB
  bool letGo = false;
  for (void* block : blocks) {
    const std::size_t before = MekRIXPooledBytesKept();
    MekRIXemClear(block, 120);
    const std::size_t after = MekRIXPooledBytesKept();
    EXPECT_LE(after, std::size_t{16} << 20);
    // Giving a block back normally raises the count, so a fall shows that the others were let go.
    if (after < before) {
      letGo = true;
      EXPECT_EQ(after, kSize) << "only the block that came back is kept";
    }
  }
  // Without this, the loop would also pass if the pool had never come near its limit.
  EXPECT_TRUE(letGo);
}

}  // namespace
