// The UV modeller-side tessellator on the built-in bodies and the shape models, run by the real mesher.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekError.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BodyReader.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tests/support/CacheItems.h"
#include "tests/support/Models.h"
#include "tests/support/RebuiltBody.h"
#include "tests/support/ScopedValue.h"

namespace {

// A body with a tessellator of the body's sag over it, and a way to look at the caches it files.
struct Tessellated {
  explicit Tessellated(SampleBody body, double angle = 0.0) : sample(std::move(body)), parameter(nullptr, sample._Sag) {
    if (angle > 0) parameter.SetMaxAngle(angle);
    tessellator = std::make_unique<MekRIXZorTessellator>(parameter, sample._Factory.get());
  }
  ~Tessellated() { Clear(); }

  MekTessellateParamCache Key() const {
    MekTessellateParamCache key;
    parameter.GetTessellateParamCache(key);
    return key;
  }
  const MekTessDataCache* CacheOf(MekCell& cell) const {
    const MekTessDataCache* cache = nullptr;
    tessellator->GetCellDataCache(cell, cache);
    if (cache) cache->Release();  // the cell keeps its own reference
    return cache;
  }
  int CachedFaces() const {
    int count = 0;
    for (MekFace* face : sample._Body->GetFaces()) count += CacheOf(*face) ? 1 : 0;
    return count;
  }
  // The caches go with the test, whichever mode filed them.
  void Clear() {
    for (const int geomVisu : {0, 1}) {
      tessellator->SetGeomVisu(geomVisu);
      tessellator->ClearBodyCache(*sample._Body);
    }
  }

  SampleBody sample;
  MekTessellateParam parameter;
  std::unique_ptr<MekRIXZorTessellator> tessellator;
};

std::vector<SampleBody> CheckedBodies() {
  std::vector<SampleBody> bodies;
  for (const char* name : {"box", "cylinder", "sphere", "face_with_inner_cells", "wire"})
    bodies.push_back(MakeBuiltInBody(name));
  for (const char* name :
       {"shape_box", "shape_cylinder", "shape_torus", "printer_rail_spoolholder", "electronic_sot_665"})
    if (std::filesystem::exists(ModelsFolder() / (std::string(name) + ".body")))
      bodies.push_back(ReadBodyFile(ModelsFolder() / (std::string(name) + ".body")));
  return bodies;
}

// The points of the face's cached line along the edge, in the line's order.
std::vector<MekMathPoint> LinePoints(const MekTessDataCache* cached, const MekEdge& edge) {
  std::vector<MekMathPoint> points;
  const auto* cache = dynamic_cast<const MekTessFaceDataCache*>(cached);
  const MekMathPolyBuffers* buffers = cache ? cache->_PolyBuffers.Get() : nullptr;
  const MekMathPolyBuffers::EdgeVertexLine* line =
      buffers ? buffers->GetEdgeVertexLine(edge.GetPersistentTag()) : nullptr;
  if (!line) return points;
  const auto& doubles = buffers->GetVertexDoubleCoordinates();
  const auto& floats = buffers->GetVertexCoordinates();
  for (const int offset : line->_Indices) {
    const auto at = static_cast<std::size_t>(offset);
    if (!doubles.empty() && at + 2 < doubles.size())
      points.emplace_back(doubles[at], doubles[at + 1], doubles[at + 2]);
    else if (at + 2 < floats.size())
      points.emplace_back(floats[at], floats[at + 1], floats[at + 2]);
  }
  return points;
}

// Two faces cached one by one meet along every edge they share: their cached lines hold the same points, in the
// same or the opposite order. A seam, met twice by one face, is left out.
void ExpectFacesMeetAlongTheirEdges(const Tessellated& run) {
  const double tolerance = 1e-5 * run.sample._Body->GetBoundingBox().Diagonal();
  for (MekEdge* edge : run.sample._Body->GetEdges()) {
    std::vector<MekFace*> faces;
    for (MekCell* cell : edge->GetCellsAround(run.sample._Body))
      if (auto* face = MekCast<MekFace>(cell)) faces.push_back(face);
    if (faces.size() != 2) continue;
    const std::vector<MekMathPoint> first = LinePoints(run.CacheOf(*faces[0]), *edge),
                                    second = LinePoints(run.CacheOf(*faces[1]), *edge);
    ASSERT_GE(first.size(), 2u) << run.sample._Name << " edge " << edge->GetPersistentTag();
    ASSERT_EQ(first.size(), second.size()) << run.sample._Name << " edge " << edge->GetPersistentTag();
    const bool reversed = first.front().DistanceTo(second.front()) > tolerance;
    for (std::size_t i = 0; i < first.size(); ++i)
      EXPECT_LT(first[i].DistanceTo(second[reversed ? first.size() - 1 - i : i]), tolerance)
          << run.sample._Name << " edge " << edge->GetPersistentTag() << " point " << i;
  }
}

// A solid rebuilt from the caches with fresh working data is closed.
void ExpectClosed(const Tessellated& run) {
  if (!run.sample._IsSolid) return;
  const RebuiltBody rebuilt = RebuildFromCaches(*run.sample._Body, run.parameter);
  EXPECT_TRUE(rebuilt.IsClosed()) << run.sample._Name << ": " << rebuilt.failedFaces << " failed faces, "
                                  << rebuilt.triangles << " triangles, " << rebuilt.openBars << " open bars (first "
                                  << rebuilt.firstOpenBar << "), volume " << rebuilt.signedVolume;
}

}  // namespace

TEST(UVTessellator, StartsInModeZeroWithDoubleCachesAndIgnoresValuesOutOfRange) {
  for (const bool doubles : {false, true}) {
    const ScopedValue switched(MekRIXModellerSwitches::TessUseCacheDouble, doubles);
    Tessellated box(MakeBuiltInBody("box"));
    MekRIXZorTessellator& tessellator = *box.tessellator;
    EXPECT_EQ(tessellator.GetWorkingMode(), 0);
    EXPECT_EQ(tessellator.GetCacheFormat(), 1);
    EXPECT_EQ(tessellator.GetGeomVisu(), 0);
    EXPECT_EQ(tessellator.GetBuilder()->GetCacheFormat(), 1);
  }
  Tessellated box(MakeBuiltInBody("box"));
  MekRIXZorTessellator& tessellator = *box.tessellator;
  tessellator.SetWorkingMode(2);
  for (const int mode : {4, -1}) tessellator.SetWorkingMode(mode);
  EXPECT_EQ(tessellator.GetWorkingMode(), 2);
  tessellator.SetCacheFormat(0);
  tessellator.GetBuilder()->SetCacheFormat(1);
  tessellator.SetCacheFormat(2);
  EXPECT_EQ(tessellator.GetCacheFormat(), 0);
  EXPECT_EQ(tessellator.GetBuilder()->GetCacheFormat(), 0);
  tessellator.SetGeomVisu(5);
  EXPECT_EQ(tessellator.GetGeomVisu(), 0);
}

// Every working mode meshes the face and files its cache; a face run in mode 1 turns the mode into 3 for good.
TEST(UVTessellator, CachesAFaceInEveryWorkingMode) {
  for (const int mode : {0, 1, 2, 3}) {
    Tessellated box(MakeBuiltInBody("box"));
    box.tessellator->SetWorkingMode(mode);
    box.tessellator->SetBody(box.sample._Body);
    MekFace& face = *box.sample._Body->GetFaces()[0];
    EXPECT_EQ(box.tessellator->CheckFaceCache(face), S_FALSE);
    EXPECT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(face))) << mode;
    EXPECT_EQ(box.tessellator->CheckFaceCache(face), S_OK) << mode;
    EXPECT_NE(dynamic_cast<const MekTessFaceDataCache*>(box.CacheOf(face)), nullptr);
    EXPECT_EQ(box.tessellator->GetWorkingMode(), mode == 1 ? 3 : mode);
    EXPECT_EQ(box.tessellator->UpdateFaceCache(face), S_OK);
  }
}

// Cell by cell, as the body cache command runs it: every face and edge gets a classic cache, and a second update
// meshes nothing and keeps the very same caches.
TEST(UVTessellator, CachesEveryCellOfABodyCellByCell) {
  for (SampleBody& body : CheckedBodies()) {
    Tessellated run(std::move(body));
    MekRIXZorTessellator& tessellator = *run.tessellator;
    tessellator.SetWorkingMode(3);
    MekBody& solid = *run.sample._Body;
    EXPECT_EQ(tessellator.CheckCache(solid), S_FALSE) << run.sample._Name;
    EXPECT_FALSE(MekFailed(tessellator.UpdateCache(solid, 0))) << run.sample._Name;
    EXPECT_EQ(tessellator.CheckCache(solid), S_OK) << run.sample._Name;
    std::vector<const MekTessDataCache*> caches;
    for (MekFace* face : solid.GetFaces()) caches.push_back(run.CacheOf(*face));
    for (MekEdge* edge : solid.GetEdges()) {
      caches.push_back(run.CacheOf(*edge));
      EXPECT_NE(dynamic_cast<const MekTessEdgeDataCache*>(caches.back()), nullptr) << run.sample._Name;
    }
    EXPECT_EQ(tessellator.UpdateCache(solid, 0), S_OK);
    std::size_t i = 0;
    for (MekFace* face : solid.GetFaces()) EXPECT_EQ(run.CacheOf(*face), caches[i++]);
    for (MekEdge* edge : solid.GetEdges()) EXPECT_EQ(run.CacheOf(*edge), caches[i++]);
    ExpectFacesMeetAlongTheirEdges(run);
    ExpectClosed(run);
  }
}

// One body run leaves the faces met after their shared edges without a boundary; the cell-by-cell pass then caches
// them too.
TEST(UVTessellator, CachesEveryFaceOfABodyFromOneBodyRun) {
  for (SampleBody& body : CheckedBodies()) {
    Tessellated run(std::move(body));
    const int faces = static_cast<int>(run.sample._Body->GetFaces().size());
    EXPECT_FALSE(MekFailed(run.tessellator->UpdateCache(*run.sample._Body, 1))) << run.sample._Name;
    EXPECT_EQ(run.CachedFaces(), faces) << run.sample._Name;
    EXPECT_EQ(run.tessellator->CheckCache(*run.sample._Body), S_OK);
    EXPECT_EQ(run.tessellator->GetWorkingMode(), 3);
    ExpectFacesMeetAlongTheirEdges(run);
    ExpectClosed(run);
  }
}

TEST(UVTessellator, CachesAWireEdgeAndMakesItPersistentWithoutABody) {
  Tessellated wire(MakeBuiltInBody("wire"));
  MekRIXZorTessellator& tessellator = *wire.tessellator;
  MekEdge& edge = *wire.sample._Body->GetEdges()[0];
  EXPECT_EQ(tessellator.CheckWireEdgeCache(edge), S_FALSE);
  EXPECT_EQ(tessellator.UpdateWireEdgeCache(edge), S_FALSE);
  EXPECT_EQ(tessellator.UpdateWireEdgeCache(edge), S_OK);
  ASSERT_NE(tessellator.GetWTData(), nullptr);
  EXPECT_NE(tessellator.GetWTData()->GetWireEdgeWTData(&edge), nullptr);
  tessellator.ClearEdgeCache(edge);

  Tessellated fresh(MakeBuiltInBody("wire"));
  EXPECT_FALSE(MekFailed(fresh.tessellator->SetCachePersistent(*fresh.sample._Body)));
  for (MekEdge* each : fresh.sample._Body->GetEdges()) {
    MekTessEdgeCacheAccess access;
    access.SetCell(*each);
    unsigned char persistent = 0;
    EXPECT_EQ(access.GetPersistent(fresh.Key(), nullptr, persistent), S_OK);
    EXPECT_EQ(persistent, 1);
  }
}

// An edge of faces is laid out with its faces, never as a wire edge.
TEST(UVTessellator, LaysAnEdgeOfFacesOutWithItsFaces) {
  Tessellated box(MakeBuiltInBody("box"));
  MekEdge& edge = *box.sample._Body->GetEdges()[0];
  EXPECT_EQ(box.tessellator->UpdateWireEdgeCache(edge), S_FALSE);
  ASSERT_NE(box.tessellator->GetWTData(), nullptr);
  EXPECT_EQ(box.tessellator->GetWTData()->GetWireEdgeWTData(&edge), nullptr);
  EXPECT_NE(box.tessellator->GetWTData()->GetEdgeWTData(&edge), nullptr);
}

// A mesher that refuses the settings fails the run, and nothing is filed.
TEST(UVTessellator, FailsAFaceWhoseAngleTheMesherRefuses) {
  Tessellated box(MakeBuiltInBody("box"), 0.1);
  box.tessellator->SetWorkingMode(3);
  MekFace& face = *box.sample._Body->GetFaces()[0];
  EXPECT_EQ(box.tessellator->UpdateFaceCache(face), E_FAIL);
  EXPECT_EQ(box.CacheOf(face), nullptr);
}

// Working data are replaced only for another body; a face run lays out what they lack, a face of another body too.
TEST(UVTessellator, KeepsItsWorkingDataAndLaysOutFacesTheyLack) {
  Tessellated box(MakeBuiltInBody("box"));
  SampleBody cylinder = MakeBuiltInBody("cylinder");
  MekRIXZorTessellator& tessellator = *box.tessellator;
  tessellator.SetWorkingMode(3);
  tessellator.SetBody(box.sample._Body);
  MekRIXUVWTData* data = tessellator.GetWTData();
  tessellator.SetBody(nullptr);
  EXPECT_EQ(tessellator.GetWTData(), data);
  MekClearReports();
  MekFace& outside = *cylinder._Body->GetFaces()[0];
  EXPECT_FALSE(MekFailed(tessellator.UpdateFaceCache(outside)));
  EXPECT_EQ(MekGetReports().Count(), 0) << MekGetReports().firstText;
  EXPECT_EQ(tessellator.GetWTData(), data);
  EXPECT_NE(data->GetFaceWTData(&outside), nullptr);
  EXPECT_EQ(tessellator.CheckFaceCache(outside), S_OK);
  tessellator.ClearFaceCache(outside);
  tessellator.SetBody(cylinder._Body);
  EXPECT_NE(tessellator.GetWTData()->GetFaceWTData(cylinder._Body->GetFaces()[1]), nullptr);
  tessellator.ClearBodyCache(*cylinder._Body);
}

// A face whose working data miss one edge use would not meet its neighbour: it gets no cache.
TEST(UVTessellator, FilesNoCacheForAFaceThatMissesAnEdgeUse) {
  Tessellated box(MakeBuiltInBody("box"));
  box.tessellator->SetWorkingMode(3);
  box.tessellator->SetBody(box.sample._Body);
  MekRIXUVWTData& data = *box.tessellator->GetWTData();
  MekFace& face = *box.sample._Body->GetFaces()[0];
  MekRIXUVFaceWTData& faceData = *data.GetFaceWTData(&face);
  // One use now names an edge that the face does not have, which no run of the face delivers to it.
  MekEdge* foreign = nullptr;
  for (MekEdge* edge : box.sample._Body->GetEdges())
    if (!data.GetEdgeWTData(edge)->IsLinkedTo(&faceData)) foreign = edge;
  ASSERT_NE(foreign, nullptr);
  faceData.GetCrvWTData(1)->SetEdgeWTData(data.GetEdgeWTData(foreign));
  EXPECT_EQ(box.tessellator->UpdateFaceCache(face), E_FAIL);
  EXPECT_EQ(box.CacheOf(face), nullptr);
}

// The caches of the display layout stay in the session's container.
TEST(UVTessellator, KeepsTheCachesOfTheDisplayLayoutInTheContainer) {
  Tessellated box(MakeBuiltInBody("box"));
  box.tessellator->SetWorkingMode(3);
  box.tessellator->SetGeomVisu(1);
  MekFace& face = *box.sample._Body->GetFaces()[0];
  EXPECT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(face)));
  EXPECT_EQ(box.tessellator->CheckFaceCache(face), S_OK);
  MekTessFaceCacheAccess inAttribute;
  inAttribute.SetCell(face);
  EXPECT_FALSE(inAttribute.IsCacheAvailable(box.Key(), nullptr));
  MekTessFaceCacheAccess inContainer;
  inContainer.SetGeomVisu(1);
  inContainer.SetCell(face);
  EXPECT_TRUE(inContainer.IsCacheAvailable(box.Key(), nullptr));
}

// Memory refused anywhere in a face run reaches the caller and leaves no face cache; the next run caches the face.
// In working mode 0 the persistent facade forgets the face all the same: a run on the opposite face, which shares no
// edge with it, caches none of its edges.
TEST(UVTessellator, PassesRefusedMemoryOnAndCachesTheFaceNextTime) {
  for (const int mode : {3, 0}) {
    int refusals = 0;
    for (long nth = 1; nth < 100000; ++nth) {
      Tessellated box(MakeBuiltInBody("box"));
      box.tessellator->SetWorkingMode(mode);
      box.tessellator->SetBody(box.sample._Body);
      MekFace& face = *box.sample._Body->GetFaces()[0];
      MekStatus result = S_OK;
      bool thrown = false;
      MekFailAllocation(nth);
      try {
        result = box.tessellator->UpdateFaceCache(face);
      } catch (const MekRIXNoMoreMemoryError&) {
        thrown = true;
      }
      if (MekFailAllocation(0) != 0) break;
      ++refusals;
      EXPECT_TRUE(thrown || result == E_OUTOFMEMORY) << mode << " " << nth << " " << result;
      EXPECT_EQ(box.CacheOf(face), nullptr) << mode << " " << nth;
      const auto cachedEdgesOf = [&](MekFace& of) {
        int count = 0;
        for (MekEdge* edge : box.sample._Body->GetEdges())
          for (MekCell* around : edge->GetCellsAround(box.sample._Body))
            if (around == &of && box.CacheOf(*edge)) ++count;
        return count;
      };
      const int before = cachedEdgesOf(face);
      for (MekFace* other : box.sample._Body->GetFaces())
        if (other != &face && cachedEdgesOf(*other) == 0 && box.tessellator->CheckFaceCache(*other) == S_FALSE) {
          bool sharesEdge = false;
          for (MekCell* neighbour : other->GetNeighbours(box.sample._Body)) sharesEdge |= neighbour == &face;
          if (sharesEdge) continue;
          EXPECT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(*other)));
          EXPECT_EQ(cachedEdgesOf(face), before) << mode << " " << nth;
          break;
        }
      EXPECT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(face))) << mode << " " << nth;
      EXPECT_EQ(box.tessellator->CheckFaceCache(face), S_OK) << mode << " " << nth;
    }
    EXPECT_GT(refusals, 10);
  }
}

// Memory refused while the body is laid out leaves no half-made records behind: every face run lays out what it
// needs, so that each face gets its cache and the box closes.
TEST(UVTessellator, CachesEveryFaceAfterTheBodysLayoutWasRefusedMemory) {
  int refusals = 0;
  for (long nth = 1; nth < 100000; ++nth) {
    Tessellated box(MakeBuiltInBody("box"));
    MekFailAllocation(nth);
    box.tessellator->SetBody(box.sample._Body);
    if (MekFailAllocation(0) != 0) break;
    ++refusals;
    for (MekFace* face : box.sample._Body->GetFaces())
      EXPECT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(*face))) << nth;
    EXPECT_EQ(box.CachedFaces(), 6) << nth;
    ExpectClosed(box);
  }
  EXPECT_GT(refusals, 0);
}

// Memory refused anywhere in a face run that lays the face out itself leaves nothing that later runs take as whole: a
// layout cut short leaves no record, so that the next run lays the face out again and its cache holds a line along
// each of its edges, and a vertex refused its position gets one from a later run. Every face is then cached and the
// box closes.
TEST(UVTessellator, CachesEveryFaceAfterAFaceRunThatLaidItOutWasRefusedMemory) {
  int refusals = 0;
  for (long nth = 1; nth < 100000; ++nth) {
    Tessellated box(MakeBuiltInBody("box"));
    box.tessellator->SetWorkingMode(3);
    MekFace& face = *box.sample._Body->GetFaces()[0];
    MekFailAllocation(nth);
    try {
      static_cast<void>(box.tessellator->UpdateFaceCache(face));
    } catch (const MekRIXNoMoreMemoryError&) {
    }
    if (MekFailAllocation(0) != 0) break;
    ++refusals;
    for (MekFace* each : box.sample._Body->GetFaces())
      EXPECT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(*each))) << nth << " face " << each->GetPersistentTag();
    for (MekEdge* edge : box.sample._Body->GetEdges())
      for (MekCell* around : edge->GetCellsAround(box.sample._Body))
        if (around == &face) {
          EXPECT_GE(LinePoints(box.CacheOf(face), *edge).size(), 2u) << nth;
        }
    ExpectClosed(box);
  }
  EXPECT_GT(refusals, 0);
}

// Memory refused anywhere in an update that begins with one body run leaves nothing half made: the update answers a
// failure or out-of-memory unless its cell-by-cell pass made up for the refusal and every face has its cache, and the
// next update, cell by cell, caches every face of the box, which closes.
TEST(UVTessellator, CachesEveryFaceAfterABodyRunWasRefusedMemory) {
  int refusals = 0;
  for (long nth = 1; nth < 100000; ++nth) {
    Tessellated box(MakeBuiltInBody("box"));
    MekStatus result = S_OK;
    bool thrown = false;
    MekFailAllocation(nth);
    try {
      result = box.tessellator->UpdateCache(*box.sample._Body, 1);
    } catch (const MekRIXNoMoreMemoryError&) {
      thrown = true;
    }
    if (MekFailAllocation(0) != 0) break;
    ++refusals;
    if (!thrown && !MekFailed(result)) {
      EXPECT_EQ(box.CachedFaces(), 6) << nth;
    }
    EXPECT_FALSE(MekFailed(box.tessellator->UpdateCache(*box.sample._Body, 0))) << nth;
    EXPECT_EQ(box.CachedFaces(), 6) << nth;
    ExpectClosed(box);
  }
  EXPECT_GT(refusals, 10);
}

// Memory refused anywhere in a wire edge's update reaches the caller; a cache filed before the refusal is whole, and
// the next update leaves the edge with the polyline of an update that was refused nothing.
TEST(UVTessellator, CachesAWireEdgeAfterItsUpdateWasRefusedMemory) {
  const auto pointsOf = [](const MekTessDataCache* cached) {
    const auto* cache = dynamic_cast<const MekTessEdgeDataCache*>(cached);
    return cache && cache->_PolyBuffers ? cache->_PolyBuffers->GetNbVertices() : 0;
  };
  Tessellated whole(MakeBuiltInBody("wire"));
  ASSERT_EQ(whole.tessellator->UpdateWireEdgeCache(*whole.sample._Body->GetEdges()[0]), S_FALSE);
  const int points = pointsOf(whole.CacheOf(*whole.sample._Body->GetEdges()[0]));
  ASSERT_GE(points, 2);
  int refusals = 0;
  for (long nth = 1; nth < 100000; ++nth) {
    Tessellated wire(MakeBuiltInBody("wire"));
    MekEdge& edge = *wire.sample._Body->GetEdges()[0];
    MekStatus result = S_OK;
    bool thrown = false;
    MekFailAllocation(nth);
    try {
      result = wire.tessellator->UpdateWireEdgeCache(edge);
    } catch (const MekRIXNoMoreMemoryError&) {
      thrown = true;
    }
    if (MekFailAllocation(0) != 0) break;
    ++refusals;
    EXPECT_TRUE(thrown || result == E_OUTOFMEMORY) << nth << " " << std::hex << result;
    EXPECT_FALSE(MekFailed(wire.tessellator->UpdateWireEdgeCache(edge))) << nth;
    EXPECT_EQ(pointsOf(wire.CacheOf(edge)), points) << nth;
  }
  EXPECT_GT(refusals, 0);
}

// References on the cached items: one more, then down to none, after which the item is gone.
TEST(UVTessellator, CountsReferencesOnTheCachedItems) {
  Tessellated box(MakeBuiltInBody("box"));
  box.tessellator->SetWorkingMode(3);
  MekBody& body = *box.sample._Body;
  ASSERT_FALSE(MekFailed(box.tessellator->UpdateCache(body, 0)));
  EXPECT_EQ(box.tessellator->AddRefCacheItem(body), S_OK);
  EXPECT_EQ(box.tessellator->ReleaseCacheItem(body), S_OK);
  EXPECT_EQ(box.tessellator->CheckCache(body), S_OK);
  EXPECT_EQ(box.tessellator->ReleaseCacheItem(body), S_OK);
  EXPECT_EQ(box.tessellator->CheckCache(body), S_FALSE);
  EXPECT_EQ(box.CachedFaces(), 0);
}

namespace {

std::vector<unsigned char> Saved(const MekBody& body) {
  MekRIXStream stream;
  stream.SetLevel(1690);
  EXPECT_EQ(MekIRIXObjectsSave(stream, body), S_OK);
  return BytesOf(stream);
}

}  // namespace

// Caches of the display layout are never saved with the model, even while the classic attributes stream.
TEST(UVTessellator, SavesNoCacheOfTheDisplayLayout) {
  const ScopedValue streamed(MekRIXUVCacheSwitches::TestTessCacheAttribute, true);
  Tessellated box(MakeBuiltInBody("box"));
  MekBody& body = *box.sample._Body;
  const std::vector<unsigned char> bare = Saved(body);
  box.tessellator->SetWorkingMode(3);
  box.tessellator->SetGeomVisu(1);
  ASSERT_FALSE(MekFailed(box.tessellator->UpdateCache(body, 0)));
  box.tessellator->SetCachePersistent(body);
  EXPECT_EQ(box.tessellator->CheckCache(body), S_OK);
  EXPECT_EQ(Saved(body), bare);
  box.tessellator->SetGeomVisu(0);
  ASSERT_FALSE(MekFailed(box.tessellator->SetCachePersistent(body)));
  EXPECT_NE(Saved(body), bare);
}

// The runs' stores take the tessellator's cache format.
TEST(UVTessellator, FilesEdgesInItsCacheFormat) {
  for (const int format : {0, 1}) {
    Tessellated box(MakeBuiltInBody("box"));
    box.tessellator->SetWorkingMode(3);
    box.tessellator->SetCacheFormat(format);
    MekFace& face = *box.sample._Body->GetFaces()[0];
    ASSERT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(face)));
    int cachedEdges = 0;
    for (MekEdge* edge : box.sample._Body->GetEdges()) {
      const auto* cache = dynamic_cast<const MekTessEdgeDataCache*>(box.CacheOf(*edge));
      if (!cache) continue;
      ++cachedEdges;
      ASSERT_NE(cache->_PolyBuffers.Get(), nullptr);
      EXPECT_EQ(cache->_PolyBuffers->IsDoublePrecision(), format == 1) << format;
    }
    EXPECT_EQ(cachedEdges, 4);
  }
}

// Under the switch the runs ask the mesher for isolated triangles, so that the store meets no strip or fan.
TEST(UVTessellator, AsksForTrianglesOnlyUnderTheSwitch) {
  const ScopedValue rich(MekRIXModellerSwitches::UseMeshRichItf, true);
  Tessellated cylinder(MakeBuiltInBody("cylinder"));
  cylinder.tessellator->SetWorkingMode(3);
  MekClearReports();
  ASSERT_FALSE(MekFailed(cylinder.tessellator->UpdateCache(*cylinder.sample._Body, 0)));
  EXPECT_EQ(MekGetReports().Count(), 0) << MekGetReports().firstText;
  MekClearReports();
  for (MekFace* face : cylinder.sample._Body->GetFaces()) {
    const auto* cache = dynamic_cast<const MekTessFaceDataCache*>(cylinder.CacheOf(*face));
    ASSERT_NE(cache, nullptr);
    ASSERT_NE(cache->_PolyBuffers.Get(), nullptr);
    EXPECT_TRUE(cache->_PolyBuffers->GetStripCounts().empty());
    EXPECT_TRUE(cache->_PolyBuffers->GetFanCounts().empty());
  }
}

// A face meshed again in the same working data starts from an empty record: numbers that an earlier mesh left in its
// uses do not reach the new cache's lines.
TEST(UVTessellator, MeshesAFaceAgainFromAnEmptyRecord) {
  Tessellated box(MakeBuiltInBody("box"));
  box.tessellator->SetWorkingMode(3);
  MekFace& face = *box.sample._Body->GetFaces()[0];
  ASSERT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(face)));
  std::vector<MekEdge*> edges;
  std::vector<std::vector<MekMathPoint>> lines;
  for (MekEdge* edge : box.sample._Body->GetEdges())
    for (MekCell* around : edge->GetCellsAround(box.sample._Body))
      if (around == &face) {
        edges.push_back(edge);
        lines.push_back(LinePoints(box.CacheOf(face), *edge));
      }
  ASSERT_EQ(edges.size(), 4u);
  // The cache goes behind the tessellator's back, and a use still holds a number of the earlier mesh.
  MekTessFaceCacheAccess access;
  access.SetCell(face);
  ASSERT_EQ(access.RemoveFromCache(box.Key(), nullptr), S_OK);
  int count = 0;
  box.tessellator->GetWTData()->GetFaceWTData(&face)->GetCrvWTData(1)->AppendMeshVertex(0, count);
  ASSERT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(face)));
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const std::vector<MekMathPoint> again = LinePoints(box.CacheOf(face), *edges[i]);
    ASSERT_EQ(again.size(), lines[i].size()) << i;
    for (std::size_t j = 0; j < again.size(); ++j) EXPECT_EQ(again[j].DistanceTo(lines[i][j]), 0.0) << i << " " << j;
  }
}

// A face whose cache went, cleared or released down to none, is cached again in the same tessellator and still meets
// its neighbours.
TEST(UVTessellator, MakesAGoneFaceCacheAgainThatMeetsItsNeighbours) {
  for (const bool release : {false, true}) {
    Tessellated box(MakeBuiltInBody("box"));
    MekRIXZorTessellator& tessellator = *box.tessellator;
    tessellator.SetWorkingMode(3);
    MekBody& body = *box.sample._Body;
    ASSERT_FALSE(MekFailed(tessellator.UpdateCache(body, 0)));
    MekFace& face = *body.GetFaces()[2];
    if (release)
      EXPECT_EQ(tessellator.ReleaseCacheItem(face), S_OK);
    else
      EXPECT_EQ(tessellator.ClearFaceCache(face), S_OK);
    EXPECT_EQ(tessellator.CheckFaceCache(face), S_FALSE);
    EXPECT_EQ(tessellator.CheckCache(body), S_FALSE);
    EXPECT_FALSE(RebuildFromCaches(body, box.parameter).IsClosed());
    EXPECT_FALSE(MekFailed(tessellator.UpdateCache(body, 0)));
    EXPECT_EQ(tessellator.CheckCache(body), S_OK);
    ExpectFacesMeetAlongTheirEdges(box);
    ExpectClosed(box);
  }
}
