// The upkeep of single cells' caches by the classic modeller-side tessellator, over the caches of a box written by the
// fixture writer: checks, clearing, persistence and reference counts, and the working records that a cache takes
// along when it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessCacheAccess.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/ClassicFixtureBox.h"
#include "tests/support/DeltaCaches.h"

namespace {

// The fixture box with every edge cached with its ends and the shared edge with its middle too, every face meshed
// over its edges' points, the finer face with one point more along the shared edge.
struct MaintainedBox : ClassicFixtureBox {
  MaintainedBox() {
    own = {{shared, ParamsAt(*shared, {0, 0.5, 1})}};
    FileFixtureCaches(Body(), key, own, {{finer, {{shared, EvenParams(*shared, 4)}}}});
  }

  void FileEdge(MekEdge& edge) const {
    MekTessEdgeCacheAccess access;
    access.SetCell(edge);
    const auto found = own.find(&edge);
    ASSERT_FALSE(MekFailed(access.AddToCache(
        key, nullptr, *WriteEdgeCache(edge, found != own.end() ? found->second : EvenParams(edge, 2)))));
  }
  // The face's mesh with that many points along the shared edge, when it is one of its edges.
  void FileFace(MekFace& face, int alongShared) const {
    EdgePoints points = own;
    points[shared] = EvenParams(*shared, alongShared);
    MekTessFaceCacheAccess access;
    access.SetCell(face);
    ASSERT_FALSE(MekFailed(access.AddToCache(key, nullptr, *WriteFaceCache(Body(), face, PlanFaceMesh(face, points)))));
  }
  bool Cached(MekCell& cell) const {
    MekTessCacheAccess access;
    access.SetCell(cell);
    return access.IsCacheAvailable(key, nullptr) != 0;
  }
  bool Persistent(MekCell& cell) const {
    MekTessCacheAccess access;
    access.SetCell(cell);
    unsigned char persistent = 0;
    return access.GetPersistent(key, nullptr, persistent) == S_OK && persistent == 1;
  }
  std::vector<MekEdge*> EdgesOf(const MekFace& face) const {
    std::vector<MekEdge*> edges;
    for (MekEdge* edge : Body().GetEdges())
      for (MekCell* cell : edge->GetCellsAround(&Body()))
        if (cell == &face) edges.push_back(edge);
    return edges;
  }
  MekFaceWTData& Record(const MekFace& face) const { return *tessellator->GetWTData()->GetFaceWTData(&face); }
  MekEdgeWTData& Record(const MekEdge& edge) const { return *tessellator->GetWTData()->GetEdgeWTData(&edge); }
  // The body laid out in the working data, every face read from its cache and every edge merged over its faces.
  void ReadAndMerge() const {
    tessellator->SetBody(&Body(), 1);
    for (MekFace* face : Body().GetFaces()) ASSERT_EQ(tessellator->GetBuilder()->FillFaceData(Record(*face)), S_OK);
    for (MekEdge* edge : Body().GetEdges()) tessellator->GetBuilder()->ComputeEdgeDelta(Record(*edge));
  }

  EdgePoints own;
};

}  // namespace

// A face's clearing takes its edges' caches along, never its neighbours' own.
TEST(ClassicCacheMaintenance, ChecksAndClearsTheCachesOfAFaceWithItsEdges) {
  MaintainedBox box;
  MekRIXTessellator& tessellator = *box.tessellator;
  EXPECT_EQ(tessellator.CheckFaceCache(*box.finer), S_OK);
  EXPECT_EQ(tessellator.CheckWireEdgeCache(*box.shared), S_OK);
  EXPECT_EQ(tessellator.ClearFaceCache(*box.finer), S_OK);
  EXPECT_EQ(tessellator.CheckFaceCache(*box.finer), S_FALSE);
  for (MekEdge* edge : box.EdgesOf(*box.finer)) EXPECT_EQ(tessellator.CheckWireEdgeCache(*edge), S_FALSE);
  EXPECT_EQ(tessellator.CheckFaceCache(*box.coarser), S_OK);
  const std::vector<MekEdge*> bounding = box.EdgesOf(*box.finer);
  MekEdge* apart = nullptr;
  for (MekEdge* edge : box.Body().GetEdges())
    if (std::find(bounding.begin(), bounding.end(), edge) == bounding.end()) apart = edge;
  ASSERT_NE(apart, nullptr);
  EXPECT_EQ(tessellator.CheckWireEdgeCache(*apart), S_OK);
  EXPECT_EQ(tessellator.ClearEdgeCache(*apart), S_OK);
  EXPECT_EQ(tessellator.CheckWireEdgeCache(*apart), S_FALSE);
}

// A cleared face's record goes back to unfilled, its edges are no longer merged and drop what they kept of their
// caches, and the neighbour counts its splits again; the face made anew is read with its new mesh.
TEST(ClassicCacheMaintenance, AClearedFaceTakesItsRecordsAlongAndIsReadAnew) {
  MaintainedBox box;
  box.ReadAndMerge();
  ASSERT_EQ(box.Record(*box.coarser).GetNbSplits(), 2u);
  const unsigned before = box.Record(*box.finer).GetNbVertices();
  ASSERT_GT(before, 0u);
  ASSERT_EQ(box.tessellator->ClearFaceCache(*box.finer), S_OK);
  MekFaceWTData& record = box.Record(*box.finer);
  EXPECT_EQ(record.GetNbVertices(), 0u);
  EXPECT_EQ(MekRef<MekTessFaceDataCache>::Adopt(record.GetData()).Get(), nullptr);
  for (MekEdge* edge : box.EdgesOf(*box.finer)) {
    EXPECT_EQ(box.Record(*edge).IsDeltaComputed(), 0) << edge->GetPersistentTag();
    EXPECT_FALSE(box.Record(*edge).IsLocalDataFilled()) << edge->GetPersistentTag();
  }
  EXPECT_EQ(box.Record(*box.coarser).GetNbSplits(), 0u);

  // Made again with as many points along the shared edge as its neighbour: a fresh read, no split anywhere.
  for (MekEdge* edge : box.EdgesOf(*box.finer)) box.FileEdge(*edge);
  box.FileFace(*box.finer, 3);
  ASSERT_EQ(box.tessellator->GetBuilder()->FillFaceData(record), S_OK);
  EXPECT_EQ(record.GetNbVertices(), before - 1);
  for (MekEdge* edge : box.EdgesOf(*box.finer)) box.tessellator->GetBuilder()->ComputeEdgeDelta(box.Record(*edge));
  EXPECT_EQ(box.Record(*box.coarser).GetNbSplits(), 0u);
  EXPECT_EQ(record.GetNbSplits(), 0u);
}

// Each release lets the record go and the item's count drop; the item goes with its last reference.
TEST(ClassicCacheMaintenance, ReleasesAReferencedItemOneReferenceAtATime) {
  MaintainedBox box;
  box.ReadAndMerge();
  ASSERT_EQ(box.tessellator->AddRefCacheItem(*box.finer), S_OK);
  EXPECT_EQ(box.tessellator->ReleaseCacheItem(*box.finer), S_OK);
  EXPECT_TRUE(box.Cached(*box.finer));
  EXPECT_EQ(box.Record(*box.finer).GetNbVertices(), 0u);
  EXPECT_EQ(box.Record(*box.shared).IsDeltaComputed(), 0);
  EXPECT_EQ(box.Record(*box.coarser).GetNbSplits(), 0u);
  // Read again from the item that stays.
  ASSERT_EQ(box.tessellator->GetBuilder()->FillFaceData(box.Record(*box.finer)), S_OK);
  EXPECT_GT(box.Record(*box.finer).GetNbVertices(), 0u);
  EXPECT_EQ(box.tessellator->ReleaseCacheItem(*box.finer), S_OK);
  EXPECT_FALSE(box.Cached(*box.finer));

  EXPECT_EQ(box.tessellator->ReleaseCacheItem(*box.shared), S_OK);
  EXPECT_FALSE(box.Cached(*box.shared));
  EXPECT_FALSE(box.Record(*box.shared).IsLocalDataFilled());
  EXPECT_EQ(box.tessellator->ReleaseCacheItem(box.Body()), S_OK);
  for (MekFace* face : box.Body().GetFaces()) EXPECT_FALSE(box.Cached(*face));
}

// A cached face is made persistent with its edges, without a run.
TEST(ClassicCacheMaintenance, MakesAFaceCachePersistentWithItsEdges) {
  MaintainedBox box;
  EXPECT_EQ(box.tessellator->SetFaceCachePersistent(*box.finer), S_OK);
  EXPECT_TRUE(box.Persistent(*box.finer));
  for (MekEdge* edge : box.EdgesOf(*box.finer)) EXPECT_TRUE(box.Persistent(*edge));
  EXPECT_FALSE(box.Persistent(*box.coarser));
  EXPECT_EQ(box.tessellator->SetWireEdgeCachePersistent(*box.Body().GetEdges().back()), S_OK);
  EXPECT_TRUE(box.Persistent(*box.Body().GetEdges().back()));
}

TEST(ClassicCacheMaintenance, HandsOutACellsCacheAndEmptiesARecordsLocalData) {
  MaintainedBox box;
  const MekTessDataCache* data = nullptr;
  EXPECT_EQ(box.tessellator->GetCellDataCache(*box.finer, data), S_OK);
  ASSERT_NE(data, nullptr);
  data->Release();
  box.ReadAndMerge();
  EXPECT_EQ(box.tessellator->EmptyLocalDataTessellation(*box.finer), S_OK);
  EXPECT_EQ(MekRef<MekTessFaceDataCache>::Adopt(box.Record(*box.finer).GetData()).Get(), nullptr);
  EXPECT_EQ(box.tessellator->EmptyLocalDataTessellation(*box.shared), S_OK);
  EXPECT_FALSE(box.Record(*box.shared).IsLocalDataFilled());
}
