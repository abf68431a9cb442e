/*
 * Checks how the codec's arrays and pools book and release memory: what a request is raised to,
 * when a block is kept, and what a failure leaves behind. Pool arrays return a pointer, or null on
 * failure, while growable arrays return a status. MekFailAllocation is armed before a call to make
 * an allocation in it fail.
 */
#include <gmock/gmock.h>

#include "platform/system/MekTemporaryArray.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVGrowableArray.h"

namespace {

TEST(PoolArrays, RaiseSmallRequestsAndDoubleThem) {
  MekRIXUVPoolArray<double> array;
  double* first = array.Request(10);
  ASSERT_NE(first, nullptr);
  // Requests under 60 count as 60 and the result is doubled: 10 gives 120, 200 gives 400.
  EXPECT_EQ(array.GetCapacity(), 120u);
  EXPECT_EQ(array.Request(100), first);
  EXPECT_EQ(array.GetCapacity(), 120u);
  ASSERT_NE(array.Request(200), nullptr);
  EXPECT_EQ(array.GetCapacity(), 400u);
  EXPECT_NE(array.Request(50), nullptr);
  EXPECT_EQ(array.GetCapacity(), 400u);  // never shrinks
}

TEST(PoolArrays, AFailedAllocationLeavesCapacityZeroAndNull) {
  MekRIXUVPoolArray<unsigned> array;
  array.Request(10);
  MekFailAllocation(1);
  EXPECT_EQ(array.Request(1000), nullptr);
  EXPECT_EQ(array.GetCapacity(), 0u);
  EXPECT_EQ(array.GetData(), nullptr);
  EXPECT_NE(array.Request(1000), nullptr);
}

TEST(Pools, LiveUntilTheirLastReference) {
  auto* pool = new MekRIXUVFaceCacheMemPool;
  EXPECT_EQ(pool->GetResolution(), -1);
  EXPECT_EQ(pool->AddRef(), 2);
  EXPECT_EQ(pool->Release(), 1);
  pool->GetTriangleCorners().Request(5);
  EXPECT_EQ(pool->Release(), 0);  // the sanitizers see the arrays go
}

TEST(GrowableArrays, GrowFourfoldWithoutCopyingAndKeepTheirBlockOnReset) {
  MekRIXUVGrowableDoubleArray array;
  ASSERT_EQ(array.SetCount(5), S_OK);
  EXPECT_EQ(array.GetCapacity(), 32u);
  ASSERT_EQ(array.SetCount(40), S_OK);
  EXPECT_EQ(array.GetCapacity(), 160u);
  const double* block = array.GetData();
  array.Reset();
  EXPECT_TRUE(array.IsEmpty());
  ASSERT_EQ(array.SetCount(160), S_OK);
  EXPECT_EQ(array.GetData(), block);
  MekFailAllocation(1);
  // A failed growth empties the array, count included, instead of leaving it at 160.
  EXPECT_EQ(array.SetCount(161), E_OUTOFMEMORY);
  EXPECT_EQ(array.GetCount(), 0u);
}

}  // namespace
