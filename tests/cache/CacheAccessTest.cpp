// The cache accesses: the classic and delta accesses over a cell's attribute or the session's container, the UV
// access over a cell's UV attribute, and the access over an abstract topology, which reads and never changes.

#include <gtest/gtest.h>

#include "platform/system/MekReports.h"
#include "tessellation/cache/MekRIXUVCacheAccess2.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tests/support/codec/CellTopology.h"

namespace {

const MekRIXUVParam kUVKey(0.01, 2, 1, 1);

// Shows the resolution, which the access keeps to its subclasses.
class TopologyAccess : public MekRIXUVCacheAccess2 {
 public:
  using MekRIXUVCacheAccess2::MekRIXUVCacheAccess2;
  using MekRIXUVCacheAccess2::Resolution;
};

TEST(TopologyCacheAccess, ReadsTheTopologysResolutionAtEveryCallAndChangesNothing) {
  CellTopology topology;
  TopologyAccess access(&topology);
  EXPECT_EQ(access.Resolution(), 1e-3);
  topology._Resolution = 0.5;
  EXPECT_EQ(access.Resolution(), 0.5);
  const TopologyAccess copy(access);
  EXPECT_EQ(copy.GetTopology(), &topology);

  unsigned char flag = 7;
  EXPECT_EQ(access.AddToCellCache(kUVKey, nullptr, nullptr), S_OK);
  EXPECT_EQ(access.RemoveFromCache(kUVKey, nullptr), E_FAIL);
  EXPECT_EQ(access.SetPersistent(kUVKey, nullptr, 1), E_FAIL);
  EXPECT_EQ(access.GetPersistent(kUVKey, nullptr, flag), E_FAIL);
  EXPECT_EQ(flag, 7);

  MekClearReports();
  TopologyAccess without(nullptr);
  EXPECT_EQ(without.Resolution(), 0.0);
  EXPECT_EQ(MekGetReports().nullPointers, 1);
  MekClearReports();
}

}  // namespace
