// The inside deltas of the UV modeller-side tessellator: the merge of a face's line against its edge, the delta
// caches found from hand-made cell caches in each delta mode, and those that the real mesher's runs leave.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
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
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/modeller/MekTessInsideDeltaMerge.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tests/support/TraceCapture.h"

namespace {

constexpr const char* kWarning = "edge param not found";

std::vector<double> Deltas(const std::vector<double>& face, const std::vector<double>& edge, double allowance = 1e-9) {
  const MekTessInsideDeltaMerge merge(1e-14, allowance, kWarning);
  MekRawColldouble found;
  if (merge.Qualifies(face, edge)) merge.Merge(face, edge, found);
  return {found.begin(), found.end()};
}

// A box with a UV tessellator over it, and the caches that a test files by hand on its first face.
struct DeltaBox {
  DeltaBox() : sample(MakeBuiltInBody("box")), parameter(nullptr, sample._Sag) {
    tessellator = std::make_unique<MekRIXZorTessellator>(parameter, sample._Factory.get());
    parameter.GetTessellateParamCache(key);
  }

  MekFace& Face() const { return *sample._Body->GetFaces()[0]; }
  std::vector<MekEdge*> EdgesOfFace() const {
    std::vector<MekEdge*> edges;
    for (const auto [domain, location] : Face().GetBoundaries())
      for (const auto [cell, orientation] : domain->GetCells())
        if (auto* edge = MekCast<MekEdge>(cell)) edges.push_back(edge);
    return edges;
  }

  // The face's cache with one line, along the edge, of the given curve parameters.
  void FileFace(const MekEdge& edge, const std::vector<double>& line) const {
    auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(1, true));
    const int n = static_cast<int>(line.size());
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(n, true, true);
    MekMathPolyBuffers::EdgeVertexLine& target = buffers->InitializeEdgeVertexLines(edge.GetPersistentTag(), n);
    for (int i = 0; i < n; ++i) {
      target._Indices[static_cast<std::size_t>(i)] = 3 * i;
      target._Params[static_cast<std::size_t>(i)] = line[static_cast<std::size_t>(i)];
    }
    MekTessFaceCacheAccess access;
    access.SetCell(Face());
    ASSERT_FALSE(MekFailed(access.AddToCache(key, nullptr, *cache)));
  }
  // The edge's cache of the given Ws.
  void FileEdge(MekEdge& edge, const std::vector<double>& ws) const {
    auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(static_cast<int>(ws.size()), true);
    std::copy(ws.begin(), ws.end(), buffers->GetVertexWBuffer_ForUpdate());
    MekTessEdgeCacheAccess access;
    access.SetCell(edge);
    ASSERT_FALSE(MekFailed(access.AddToCache(key, nullptr, *cache)));
  }
  void FileEdges(const std::vector<double>& ws) const {
    for (MekEdge* edge : EdgesOfFace()) FileEdge(*edge, ws);
  }

  // The face's delta cache, or null.
  MekRef<const MekTessFaceInsideDeltaCache> DeltaCache(MekFace& face) const {
    MekRIXDeltaCacheAccess access;
    access.SetCell(face);
    const MekTessDataCache* found = nullptr;
    access.GetDataCache(key, nullptr, found, 1);
    auto held = MekRef<const MekTessDataCache>::Adopt(found);
    return MekRef<const MekTessFaceInsideDeltaCache>(dynamic_cast<const MekTessFaceInsideDeltaCache*>(found));
  }
  MekRef<const MekTessFaceInsideDeltaCache> DeltaCache() const { return DeltaCache(Face()); }

  SampleBody sample;
  MekTessellateParam parameter;
  MekTessellateParamCache key;
  std::unique_ptr<MekRIXZorTessellator> tessellator;
};

}  // namespace

TEST(InsideDeltaMerge, FindsTheLinesPointsThatTheEdgeLacks) {
  struct Case {
    const char* name;
    std::vector<double> face, edge, deltas;
  };
  const std::vector<Case> cases = {
      {"one inside", {0, 0.25, 0.5, 1}, {0, 0.5, 1}, {0.25}},
      {"curve parameters normalised", {2, 3, 4, 6}, {0, 0.5, 1}, {0.25}},
      {"against the curve", {6, 4, 3, 2}, {0, 0.5, 1}, {0.75}},
      {"an edge value between two deltas", {0, 0.3, 0.6, 1}, {0, 0.5, 1}, {0.3, 0.6}},
      {"a match within the allowance", {0, 0.5 + 1e-12, 0.75, 1}, {0, 0.5, 1}, {0.75}},
      {"a delta just beyond it", {0, 0.5 - 1e-8, 0.5, 1}, {0, 0.5, 1}, {0.5 - 1e-8}},
      {"as many points as the edge", {0, 0.25, 1}, {0, 0.5, 1}, {}},
      {"a span below the allowance", {1, 1 + 2e-10, 1 + 4e-10, 1 + 6e-10}, {0, 0.5, 1}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> found = Deltas(c.face, c.edge);
    ASSERT_EQ(found.size(), c.deltas.size()) << c.name;
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], c.deltas[i], 1e-15) << c.name;
  }
}

TEST(InsideDeltaMerge, StopsWithTheWarningWhereTheEdgeRunsOut) {
  for (const auto& edge : {std::vector<double>{0, 0.5}, std::vector<double>{0, 0.5, 0.6}}) {
    const TraceCapture trace;
    EXPECT_EQ(Deltas({0, 0.25, 0.5, 0.75, 1}, edge), std::vector<double>{0.25});
    EXPECT_EQ(trace.Text(), std::string(kWarning) + "\n");
  }
  const TraceCapture trace;
  Deltas({0, 0.25, 0.5, 1}, {0, 0.5, 1});
  EXPECT_EQ(trace.Text(), "");
}

// A line going on past the edge's last value, which it matched, is told apart from a line value beyond every edge
// value, for a builder that reports the two in its own words.
TEST(InsideDeltaMerge, TellsALineRunningPastTheEdgeFromAValueNotFound) {
  struct Case {
    std::vector<double> edge;
    bool atEnd;
  };
  for (const Case& c : {Case{{0, 0.5}, true}, Case{{0, 0.5, 0.6}, false}}) {
    const MekTessInsideDeltaMerge merge(1e-14, 1e-9, kWarning);
    const TraceCapture trace;
    int calls = 0;
    MekRawColldouble found;
    merge.Merge(std::vector<double>{0, 0.25, 0.5, 0.75, 1}, c.edge, found, [&calls] { ++calls; });
    EXPECT_EQ(calls, c.atEnd ? 1 : 0) << c.edge.size();
    EXPECT_EQ(trace.Text(), c.atEnd ? "" : std::string(kWarning) + "\n") << c.edge.size();
    EXPECT_EQ(found.Size(), 1) << c.edge.size();
  }
}

// The allowance is dimensionless, taken from the face's factory: a difference far below the model's resolution, yet
// above the allowance, is still a delta.
TEST(InsideDeltaMerge, TakesTheFacesParameterAllowanceNeverTheResolution) {
  const SampleBody box = MakeBuiltInBody("box");
  MekFace& face = *box._Body->GetFaces()[0];
  ASSERT_GT(face.GetFactory()->GetTolerance().GetResolution(), 1e-7);
  const MekTessInsideDeltaMerge merge(face, kWarning);
  const std::vector<double> line = {0, 0.5 - 1e-7, 0.5, 1}, edge = {0, 0.5, 1};
  MekRawColldouble found;
  ASSERT_TRUE(merge.Qualifies(line, edge));
  merge.Merge(line, edge, found);
  ASSERT_EQ(found.Size(), 1);
  EXPECT_NEAR(found[1], 0.5 - 1e-7, 1e-15);
}

// From the cells' caches: the face's line along one edge against the edges' own Ws, in delta mode 0.
TEST(UVInsideDeltas, FindsTheDeltasOfAFaceFromTheCellCaches) {
  struct Case {
    const char* name;
    std::vector<double> line, ws;
    bool entry;
    std::vector<double> deltas;
  };
  const std::vector<Case> cases = {
      {"one delta", {2, 3, 4, 6}, {0, 0.5, 1}, true, {0.25}},
      {"as many points", {0, 0.5, 1}, {0, 0.5, 1}, false, {}},
      {"a span below the allowance", {1, 1 + 2e-10, 1 + 4e-10, 1 + 6e-10}, {0, 0.5, 1}, false, {}},
      {"the open end, its list kept empty", {0, 0.5, 0.75, 1}, {0, 0.5}, true, {}},
  };
  for (const Case& c : cases) {
    DeltaBox box;
    MekEdge& edge = *box.EdgesOfFace()[0];
    box.FileFace(edge, c.line);
    box.FileEdges(c.ws);
    const TraceCapture trace;
    const MekStatus status = box.tessellator->UpdateFaceInsideDeltaCache(box.Face(), 0);
    const MekRef<const MekTessFaceInsideDeltaCache> cache = box.DeltaCache();
    if (!c.entry) {
      EXPECT_EQ(status, S_FALSE) << c.name;
      EXPECT_FALSE(cache) << c.name;
      EXPECT_EQ(box.tessellator->CheckFaceDeltaCache(box.Face()), S_FALSE) << c.name;
      continue;
    }
    EXPECT_EQ(status, S_OK) << c.name;
    ASSERT_TRUE(cache) << c.name;
    EXPECT_EQ(cache->EdgeCount(), 1) << c.name;
    const MekRawColldouble* list = cache->GetDeltaOnEdge(edge);
    ASSERT_NE(list, nullptr) << c.name;
    ASSERT_EQ(list->Size(), static_cast<int>(c.deltas.size())) << c.name;
    for (int i = 1; i <= list->Size(); ++i) EXPECT_NEAR((*list)[i], c.deltas[i - 1], 1e-15) << c.name;
    EXPECT_NE(trace.Text().find(" has inside delta, adding to cell cache !!!  \n"), std::string::npos) << c.name;
    // Once looked at, the face is not looked at again, even with its delta cache gone.
    EXPECT_EQ(box.tessellator->ClearFaceDeltaCache(box.Face()), S_OK);
    EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(box.Face(), 0), S_FALSE) << c.name;
    EXPECT_FALSE(box.DeltaCache()) << c.name;
  }
}

TEST(UVInsideDeltas, MakesTheDeltaCacheAsTheDeltaModeSays) {
  // Mode 2 files a cache without lists where no edge qualifies; mode 1 files an empty one without looking.
  for (const int mode : {1, 2}) {
    DeltaBox box;
    box.FileFace(*box.EdgesOfFace()[0], mode == 1 ? std::vector<double>{0, 0.25, 0.5, 1} : std::vector<double>{0, 1});
    box.FileEdges({0, 0.5, 1});
    EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(box.Face(), mode), S_OK) << mode;
    const MekRef<const MekTessFaceInsideDeltaCache> cache = box.DeltaCache();
    ASSERT_TRUE(cache) << mode;
    EXPECT_TRUE(cache->IsEmpty()) << mode;
    EXPECT_EQ(box.tessellator->CheckFaceDeltaCache(box.Face()), S_OK) << mode;
    // A face with its delta cache answers at once; one that mode 2 looked at, as looked at.
    EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(box.Face(), 0), mode == 1 ? S_OK : S_FALSE) << mode;
  }
}

// An edge without its cache fails the call; nothing is filed, and the face may be looked at again once it has it.
TEST(UVInsideDeltas, FailsForAnEdgeWithoutItsCacheAndTriesAgainLater) {
  DeltaBox box;
  const std::vector<MekEdge*> edges = box.EdgesOfFace();
  box.FileFace(*edges[0], {0, 0.25, 0.5, 1});
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) box.FileEdge(*edges[i], {0, 0.5, 1});
  EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(box.Face(), 2), E_FAIL);
  EXPECT_FALSE(box.DeltaCache());
  box.FileEdge(*edges.back(), {0, 0.5, 1});
  EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(box.Face(), 0), S_OK);
  ASSERT_TRUE(box.DeltaCache());
  EXPECT_EQ(box.DeltaCache()->DeltaCount(), 1);
}

// After a run, from the working data: the box's faces meet their edges point for point, so delta mode 0 files no
// delta cache, and a face is looked at once in the tessellator's life.
TEST(UVInsideDeltas, LooksAtAFaceOnceAfterItsRun) {
  DeltaBox box;
  box.tessellator->SetBody(box.sample._Body);
  EXPECT_EQ(box.tessellator->UpdateFaceInsideDeltaCache(box.Face(), 0), S_FALSE);
  EXPECT_EQ(box.tessellator->CheckFaceCache(box.Face()), S_OK);
  EXPECT_FALSE(box.DeltaCache());

  // Mode 2 files a cache whatever the edges; the working data keep it too.
  MekFace& second = *box.sample._Body->GetFaces()[1];
  EXPECT_EQ(box.tessellator->UpdateFaceCache(second, 2), S_OK);
  const MekRef<const MekTessFaceInsideDeltaCache> filed = box.DeltaCache(second);
  ASSERT_TRUE(filed);
  EXPECT_TRUE(filed->IsEmpty());
  EXPECT_EQ(box.tessellator->GetWTData()->GetFaceWTData(&second)->GetDeltaCache(), filed.Get());
  // The face was looked at: with its delta cache gone, another update keeps its mesh cache and makes none.
  EXPECT_EQ(box.tessellator->ClearFaceDeltaCache(second), S_OK);
  EXPECT_EQ(box.tessellator->UpdateFaceCache(second, 2), S_OK);
  EXPECT_FALSE(box.DeltaCache(second));
}

// The delta caches are kept in the faces' attributes, where the model's save finds them once persistent.
TEST(UVInsideDeltas, MakesEveryFacesDeltaCachePersistent) {
  for (const int geomVisu : {0, 1}) {
    DeltaBox box;
    box.tessellator->SetGeomVisu(geomVisu);
    box.tessellator->SetBody(box.sample._Body);
    for (MekFace* face : box.sample._Body->GetFaces()) {
      EXPECT_FALSE(MekFailed(box.tessellator->UpdateFaceInsideDeltaCache(*face, 2))) << geomVisu;
      EXPECT_EQ(box.tessellator->SetFaceDeltaCachePersistent(*face), S_OK) << geomVisu;
      MekRIXDeltaCacheAccess access;
      access.SetCell(*face);
      unsigned char persistent = 0;
      EXPECT_EQ(access.GetPersistent(box.key, nullptr, persistent), S_OK) << geomVisu;
      EXPECT_EQ(persistent, 1) << geomVisu;
    }
    for (const int mode : {0, 1}) {
      box.tessellator->SetGeomVisu(mode);
      box.tessellator->ClearBodyCache(*box.sample._Body);
    }
  }
}
