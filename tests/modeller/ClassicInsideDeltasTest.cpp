// The inside deltas of the classic modeller-side tessellator, found from the cells' caches of a box written by the
// fixture writer: in each delta mode, filed as the delta access says, persisted, released, and counted by the delta
// statuses of edges and faces.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXDeltaCacheAccess.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/ClassicFixtureBox.h"
#include "tests/support/DeltaCaches.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TraceCapture.h"

namespace {

// The fixture box and the caches that a test files on its cells: every edge its own points (its two ends unless
// given), every face a mesh over its edges' points, or over the points a test gives it along some edge.
struct ClassicDeltaBox : ClassicFixtureBox {
  // Files every cell's cache, in the attributes or, with container 1, in the session's container.
  void File(const EdgePoints& own, const std::map<const MekFace*, EdgePoints>& faces, int container = 0) const {
    FileFixtureCaches(Body(), key, own, faces, container);
  }
  // The shared edge with its own points at these fractions, and the finer face's line along it at those.
  void FileAlongShared(const std::vector<double>& line, const std::vector<double>& own, int container = 0) const {
    File({{shared, ParamsAt(*shared, own)}}, {{finer, {{shared, ParamsAt(*shared, line)}}}}, container);
  }
  // In place of the fixture's, the finer face's cache of that one line and the shared edge's of those Ws, as given.
  void FileRawAlongShared(const std::vector<double>& line, const std::vector<double>& ws) const {
    File({}, {});
    FileLinesCache(*finer, key, {{shared, line}});
    FileWsCache(*shared, key, ws);
  }

  // The face's delta cache, read where the mode says, or null.
  MekRef<const MekTessFaceInsideDeltaCache> Deltas(MekFace& face, int container = 0) const {
    MekRIXDeltaCacheAccess access;
    access.SetGeomVisu(container);
    access.SetCell(face);
    const MekTessDataCache* found = nullptr;
    access.GetDataCache(key, nullptr, found, 0);
    const auto held = MekRef<const MekTessDataCache>::Adopt(found);
    return MekRef<const MekTessFaceInsideDeltaCache>(dynamic_cast<const MekTessFaceInsideDeltaCache*>(found));
  }
  bool Persistent(MekFace& face) const {
    MekRIXDeltaCacheAccess access;
    access.SetCell(face);
    unsigned char persistent = 0;
    return access.GetPersistent(key, nullptr, persistent) == S_OK && persistent == 1;
  }
  // Lays the body out in the tessellator's working data and reads every face's cache into it.
  void ReadIntoWorkingData() const {
    tessellator->SetBody(&Body(), 1);
    for (MekFace* face : Body().GetFaces())
      ASSERT_EQ(tessellator->GetBuilder()->FillFaceData(*tessellator->GetWTData()->GetFaceWTData(face)), S_OK);
  }
};

}  // namespace

// From the cells' caches in delta mode 0: the finer face's line along the shared edge against the edge's own Ws.
TEST(ClassicInsideDeltas, FindsTheDeltasOfAFaceFromTheCellCaches) {
  struct Case {
    const char* name;
    std::vector<double> line, own;
    bool raw;  // the line and the edge's Ws as they stand, not the fixture's
    bool entry;
    std::vector<double> deltas;
    const char* trace;
  };
  const std::vector<Case> cases = {
      {"one delta", {0, 0.25, 0.5, 1}, {0, 0.5, 1}, false, true, {0.25}, ""},
      {"as many points", {0, 0.5, 1}, {0, 0.5, 1}, false, false, {}, ""},
      {"the line running past the edge", {0, 0.5, 0.75, 1}, {0, 0.5}, true, true, {}, " attention"},
      {"a line value beyond the edge's",
       {0, 0.25, 0.5, 0.75, 1},
       {0, 0.5, 0.6},
       true,
       true,
       {0.25},
       "warning in  MekRIXTessellator::AddFaceInsideDeltaCache, edge param not found on crv\n"},
  };
  for (const Case& c : cases) {
    ClassicDeltaBox box;
    if (c.raw)
      box.FileRawAlongShared(c.line, c.own);
    else
      box.FileAlongShared(c.line, c.own);
    const TraceCapture trace;
    const MekStatus status = box.tessellator->UpdateFaceInsideDeltaCache(*box.finer, 0);
    const MekRef<const MekTessFaceInsideDeltaCache> cache = box.Deltas(*box.finer);
    if (!c.entry) {
      EXPECT_EQ(status, S_FALSE) << c.name;
      EXPECT_FALSE(cache) << c.name;
      EXPECT_EQ(box.tessellator->CheckFaceDeltaCache(*box.finer), S_FALSE) << c.name;
      continue;
    }
    EXPECT_EQ(status, S_OK) << c.name;
    ASSERT_TRUE(cache) << c.name;
    EXPECT_EQ(cache->EdgeCount(), 1) << c.name;
    const MekRawColldouble* list = cache->GetDeltaOnEdge(*box.shared);
    ASSERT_NE(list, nullptr) << c.name;
    ASSERT_EQ(list->Size(), static_cast<int>(c.deltas.size())) << c.name;
    for (int i = 1; i <= list->Size(); ++i) EXPECT_NEAR((*list)[i], c.deltas[i - 1], 1e-12) << c.name;
    const std::string tag = std::to_string(box.finer->GetPersistentTag());
    EXPECT_NE(trace.Text().find("      -> MekRIXTessellator::UpdateFaceInsideDeltaCache - Face : " + tag +
                                " has inside delta, adding to cell cache !!!  \n"),
              std::string::npos)
        << c.name;
    if (std::string(c.trace).starts_with(" attention")) {
      EXPECT_NE(trace.Text().find(" attention on arrive au bout face" + tag + " Edge " +
                                  std::to_string(box.shared->GetPersistentTag()) + "\n"),
                std::string::npos)
          << c.name;
    } else if (*c.trace) {
      EXPECT_NE(trace.Text().find(c.trace), std::string::npos) << c.name;
    }
    // Once looked at, the face answers at once, even with its delta cache gone.
    EXPECT_EQ(box.tessellator->ClearFaceDeltaCache(*box.finer), S_OK);
    EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(*box.finer, 0), S_OK) << c.name;
    EXPECT_FALSE(box.Deltas(*box.finer)) << c.name;
  }
}

// Mode 2 files a cache whatever the edges; mode 1 files an empty one in the container without looking, leaves the
// delta access there, and does not mark the face.
TEST(ClassicInsideDeltas, MakesTheDeltaCacheAsTheDeltaModeSays) {
  ClassicDeltaBox box;
  box.FileAlongShared({0, 0.5, 1}, {0, 0.5, 1});
  EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(*box.finer, 2), S_OK);
  ASSERT_TRUE(box.Deltas(*box.finer));
  EXPECT_TRUE(box.Deltas(*box.finer)->IsEmpty());

  ClassicDeltaBox lines;
  lines.FileAlongShared({0, 0.25, 0.5, 1}, {0, 0.5, 1});
  EXPECT_EQ(lines.tessellator->UpdateFaceInsideDeltaCache(*lines.finer, 1), S_OK);
  EXPECT_FALSE(lines.Deltas(*lines.finer, 0));
  ASSERT_TRUE(lines.Deltas(*lines.finer, 1));
  EXPECT_TRUE(lines.Deltas(*lines.finer, 1)->IsEmpty());
  EXPECT_EQ(lines.tessellator->CheckFaceDeltaCache(*lines.finer), S_OK);
  EXPECT_EQ(lines.tessellator->CheckFaceDeltaCache(*lines.coarser), S_FALSE);
  // Not marked: mode 0 looks at the face, and, the access being in the container, finds the cache there.
  EXPECT_EQ(lines.tessellator->UpdateFaceInsideDeltaCache(*lines.finer, 0), S_OK);
  EXPECT_FALSE(lines.Deltas(*lines.finer, 0));
}

// In geometric visualisation mode 1 carries the face's delta cache from its attribute into the container.
TEST(ClassicInsideDeltas, CarriesTheAttributesDeltaCacheIntoTheContainerInGeometricVisualisation) {
  ClassicDeltaBox box;
  box.FileAlongShared({0, 0.25, 0.5, 1}, {0, 0.5, 1});
  ASSERT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(*box.finer, 0), S_OK);
  MekRIXTessellator visual(box.parameter, box.sample._Factory.get());
  visual.SetGeomVisu(1);
  EXPECT_EQ(visual.UpdateFaceInsideDeltaCache(*box.finer, 1), S_OK);
  EXPECT_EQ(box.Deltas(*box.finer, 1).Get(), box.Deltas(*box.finer, 0).Get());
  ASSERT_TRUE(box.Deltas(*box.finer, 1));
  EXPECT_EQ(box.Deltas(*box.finer, 1)->DeltaCount(), 1);
}

// An edge without its cache fails the call; nothing is filed, and the face is looked at again once the edge has it.
TEST(ClassicInsideDeltas, FailsForAnEdgeWithoutItsCacheAndTriesAgainLater) {
  ClassicDeltaBox box;
  box.FileAlongShared({0, 0.25, 0.5, 1}, {0, 0.5, 1});
  MekTessEdgeCacheAccess edges;
  edges.SetCell(*box.shared);
  ASSERT_EQ(edges.RemoveFromCache(box.key, nullptr), S_OK);
  EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(*box.finer, 2), E_FAIL);
  EXPECT_FALSE(box.Deltas(*box.finer));
  ASSERT_FALSE(
      MekFailed(edges.AddToCache(box.key, nullptr, *WriteEdgeCache(*box.shared, ParamsAt(*box.shared, {0, 0.5, 1})))));
  EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(*box.finer, 0), S_OK);
  ASSERT_TRUE(box.Deltas(*box.finer));
  EXPECT_EQ(box.Deltas(*box.finer)->DeltaCount(), 1);
}

// Persisting looks in the container first: a cache with deltas there is copied into the face's attribute and
// persisted. When the container has none, one that holds deltas in the attribute is persisted where it is; an empty
// one stays as it was.
TEST(ClassicInsideDeltas, PersistsTheDeltaCacheThatHoldsDeltasWhereverItWasFiled) {
  struct Case {
    const char* name;
    std::vector<double> line;
    int filedIn;
    bool persistent;
  };
  for (const Case& c : {Case{"attribute", {0, 0.25, 0.5, 1}, 0, true}, Case{"container", {0, 0.25, 0.5, 1}, 1, true},
                        Case{"empty", {0, 0.5, 1}, 0, false}}) {
    ClassicDeltaBox box;
    box.FileAlongShared(c.line, {0, 0.5, 1}, c.filedIn);
    box.tessellator->SetGeomVisu(c.filedIn);
    ASSERT_FALSE(MekFailed(box.tessellator->UpdateFaceInsideDeltaCache(*box.finer, 2))) << c.name;
    const TraceCapture trace;
    EXPECT_EQ(box.tessellator->SetFaceDeltaCachePersistent(*box.finer), S_OK) << c.name;
    EXPECT_EQ(box.Persistent(*box.finer), c.persistent) << c.name;
    EXPECT_EQ(trace.Text().find(" inside delta, persisting delta cache !!!  \n") != std::string::npos, c.persistent)
        << c.name;
    if (c.filedIn == 1) {
      EXPECT_EQ(box.Deltas(*box.finer, 0).Get(), box.Deltas(*box.finer, 1).Get()) << c.name;
    }
  }
}

// A face without a delta cache has its deltas found first only under the switch.
TEST(ClassicInsideDeltas, FindsTheDeltasBeforePersistingUnderTheSwitch) {
  for (const bool force : {false, true}) {
    const ScopedValue switched(MekRIXModellerSwitches::ForceUpdateFaceInsideDeltaCacheForPersistence, force);
    ClassicDeltaBox box;
    box.FileAlongShared({0, 0.25, 0.5, 1}, {0, 0.5, 1});
    EXPECT_EQ(box.tessellator->SetFaceDeltaCachePersistent(*box.finer), S_OK) << force;
    EXPECT_EQ(box.Persistent(*box.finer), force) << force;
    EXPECT_EQ(static_cast<bool>(box.Deltas(*box.finer, 1)), force) << force;
  }
}

// With the delta flag a released face lets its delta item go unless it is persistent, and both delta builders look
// at it afresh.
TEST(ClassicInsideDeltas, AReleasedFaceLetsGoOfItsDeltasAndIsLookedAtAgain) {
  for (const bool persistent : {false, true}) {
    ClassicDeltaBox box;
    box.FileAlongShared({0, 0.25, 0.5, 1}, {0, 0.5, 1});
    ASSERT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(*box.finer, 0), S_OK);
    if (persistent) {
      ASSERT_EQ(box.tessellator->SetFaceDeltaCachePersistent(*box.finer), S_OK);
    }
    ASSERT_EQ(box.tessellator->AddRefCacheItem(*box.finer), S_OK);
    EXPECT_FALSE(MekFailed(box.tessellator->ReleaseCacheItem(*box.finer, 1))) << persistent;
    EXPECT_EQ(box.tessellator->CheckFaceCache(*box.finer), S_OK) << persistent;
    EXPECT_EQ(static_cast<bool>(box.Deltas(*box.finer)), persistent) << persistent;
    // Looked at again: the deltas are found anew.
    EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(*box.finer, 0), S_OK) << persistent;
    ASSERT_TRUE(box.Deltas(*box.finer)) << persistent;
    EXPECT_EQ(box.Deltas(*box.finer)->DeltaCount(), 1) << persistent;
  }
}

// Around a face, each delta of a neighbour's line along the face's k-th edge use reads k plus its parameter, and the
// edge is listed; around an edge, the faces along it that hold deltas for it.
TEST(ClassicDeltaStatus, ReadsTheNeighboursDeltasByEdgeUseAndParameter) {
  ClassicDeltaBox box;
  box.tessellator->SetBody(&box.Body(), 1);
  const MekFaceWTData& record = *box.tessellator->GetWTData()->GetFaceWTData(box.coarser);
  ASSERT_GE(record.GetNbCrvs(), 3u);
  MekEdge* third = record.GetCrvWTData(3)->GetEdgeWTData()->GetEdge();
  MekFace* neighbour = nullptr;
  for (MekFace* face : FacesAround(box.Body(), *third))
    if (face != box.coarser) neighbour = face;
  ASSERT_NE(neighbour, nullptr);
  box.File({{third, ParamsAt(*third, {0, 0.5, 1})}}, {{neighbour, {{third, ParamsAt(*third, {0, 0.25, 0.5, 1})}}}});

  int status = -2;
  MekListPtrMekCell cells;
  MekRawColldouble parameters;
  // The answer is that of the last neighbour read, which may have no delta cache.
  EXPECT_FALSE(MekFailed(box.tessellator->GetDeltaStatus(*box.coarser, status, &cells, &parameters)));
  EXPECT_EQ(status, 1);
  ASSERT_EQ(parameters.Size(), 1);
  EXPECT_NEAR(parameters[1], 2.25, 1e-12);
  ASSERT_EQ(cells.Size(), 1);
  EXPECT_EQ(cells[1], third);

  MekListPtrMekCell faces;
  EXPECT_FALSE(MekFailed(box.tessellator->GetDeltaStatusFromNeighborDeltaCache(*third, status, &faces, nullptr)));
  EXPECT_EQ(status, 1);
  ASSERT_EQ(faces.Size(), 1);
  EXPECT_EQ(faces[1], neighbour);
}

// Outside geometric visualisation an edge's record answers, and gives the parameters its merge inserts; in global
// mode every status is 0.
TEST(ClassicDeltaStatus, AnswersFromTheRecordsOrInGlobalModeNothing) {
  ClassicDeltaBox box;
  box.FileAlongShared({0, 0.25, 0.5, 1}, {0, 0.5, 1});
  box.ReadIntoWorkingData();
  int status = -2;
  MekListPtrMekCell cells;
  EXPECT_EQ(box.tessellator->GetDeltaStatus(*box.shared, status, &cells), S_OK);
  EXPECT_EQ(status, 1);
  MekRawColldouble parameters;
  EXPECT_FALSE(
      MekFailed(box.tessellator->GetDeltaStatusFromNeighborDeltaCache(*box.shared, status, nullptr, &parameters)));
  EXPECT_EQ(status, 1);
  ASSERT_EQ(parameters.Size(), 1);
  EXPECT_NEAR(parameters[1], 0.25, 1e-12);

  box.tessellator->SetGlobalMode(1);
  for (MekCell* cell : std::vector<MekCell*>{box.shared, box.finer, box.coarser}) {
    status = -2;
    const MekStatus answer = cell->GetDimension() == 1
                                 ? box.tessellator->GetDeltaStatus(*MekCast<MekEdge>(cell), status, nullptr)
                                 : box.tessellator->GetDeltaStatus(*MekCast<MekFace>(cell), status, nullptr);
    EXPECT_EQ(answer, S_OK);
    EXPECT_EQ(status, 0);
  }
}

TEST(ClassicDeltaStatus, CountsNothingOnAWireEdgeAndLeavesAnUnknownEdgeUnknown) {
  const SampleBody wire = MakeBuiltInBody("wire");
  const SampleBody box = MakeBuiltInBody("box");
  const MekTessellateParam parameter(nullptr, wire._Sag);
  MekRIXTessellator tessellator(parameter, wire._Factory.get());
  MekEdge& wireEdge = *wire._Body->GetEdges()[0];
  MekEdge& stranger = *box._Body->GetEdges()[0];
  int status = 5;
  EXPECT_EQ(tessellator.GetDeltaStatus(wireEdge, status, nullptr), E_FAIL);
  EXPECT_EQ(status, -1);

  tessellator.SetBody(wire._Body, 1);
  for (const int geomVisu : {0, 1}) {
    tessellator.SetGeomVisu(geomVisu);
    status = 5;
    EXPECT_EQ(tessellator.GetDeltaStatus(wireEdge, status, nullptr), S_OK) << geomVisu;
    EXPECT_EQ(status, 0) << geomVisu;
  }
  tessellator.SetGeomVisu(0);
  EXPECT_EQ(tessellator.GetDeltaStatus(stranger, status, nullptr), S_OK);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(tessellator.GetDeltaStatusFromNeighborDeltaCache(stranger, status, nullptr), E_FAIL);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(tessellator.GetDeltaStatus(*box._Body->GetFaces()[0], status, nullptr), E_FAIL);
}
