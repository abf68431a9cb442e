// The classic modeller-side tessellator on the built-in bodies and the shape models, run by the real mesher.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekError.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BodyReader.h"
#include "samples/BuiltInBodies.h"
#include "samples/PatternedBody.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tests/support/Models.h"
#include "tests/support/RebuiltBody.h"
#include "tests/support/ScopedValue.h"

namespace {

// The body run itself, which the tessellator keeps for its subclasses.
class RunningTessellator : public MekRIXTessellator {
 public:
  using MekRIXTessellator::MekRIXTessellator;
  MekStatus RunBody(MekBody& body, int mode) { return Run(body, nullptr, mode, "Tessellation"); }
};

// A body with a classic tessellator of the body's sag over it, and a way to look at the caches it files.
struct Tessellated {
  explicit Tessellated(SampleBody body, double angle = 0.0, bool uvs = false)
      : sample(std::move(body)), parameter(nullptr, sample._Sag) {
    if (angle > 0) parameter.SetMaxAngle(angle);
    parameter.DoGenerateVertexUVs(uvs ? 1 : 0);
    tessellator = std::make_unique<RunningTessellator>(parameter, sample._Factory.get());
    parameter.GetTessellateParamCache(key);
  }
  ~Tessellated() { Clear(); }

  bool HasCache(MekCell& cell, int geomVisu = 0) const {
    MekTessFaceCacheAccess faces;
    MekTessEdgeCacheAccess edges;
    MekTessCacheAccess& access = cell.GetDimension() == 2 ? static_cast<MekTessCacheAccess&>(faces) : edges;
    faces.SetGeomVisu(geomVisu);
    edges.SetGeomVisu(geomVisu);
    access.SetCell(cell);
    return access.IsCacheAvailable(key, nullptr) != 0;
  }
  // The cell's data cache; the cell keeps its own reference.
  const MekTessDataCache* CacheOf(MekCell& cell) const {
    MekTessCacheAccess access;
    access.SetCell(cell);
    const MekTessDataCache* cache = nullptr;
    access.GetDataCache(key, nullptr, cache);
    if (cache) cache->Release();
    return cache;
  }
  int CachedFaces() const {
    int count = 0;
    for (MekFace* face : sample._Body->GetFaces()) count += HasCache(*face) ? 1 : 0;
    return count;
  }
  // The caches go with the test, whichever mode filed them.
  void Clear() {
    for (const int geomVisu : {0, 1}) {
      MekTessFaceCacheAccess faces;
      MekTessEdgeCacheAccess edges;
      faces.SetGeomVisu(geomVisu);
      edges.SetGeomVisu(geomVisu);
      for (MekFace* face : sample._Body->GetFaces()) {
        faces.SetCell(*face);
        faces.RemoveFromCache(key, nullptr);
      }
      for (MekEdge* edge : sample._Body->GetEdges()) {
        edges.SetCell(*edge);
        edges.RemoveFromCache(key, nullptr);
      }
    }
  }

  SampleBody sample;
  MekTessellateParam parameter;
  MekTessellateParamCache key;
  std::unique_ptr<RunningTessellator> tessellator;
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

// A solid rebuilt from the caches with fresh working data is closed.
void ExpectClosed(const Tessellated& run) {
  if (!run.sample._IsSolid) return;
  const RebuiltBody rebuilt = RebuildFromCaches(*run.sample._Body, run.parameter);
  EXPECT_TRUE(rebuilt.IsClosed()) << run.sample._Name << ": " << rebuilt.failedFaces << " failed faces, "
                                  << rebuilt.triangles << " triangles, " << rebuilt.openBars << " open bars (first "
                                  << rebuilt.firstOpenBar << "), volume " << rebuilt.signedVolume;
}

bool EveryEdgeCacheIsClassic(const Tessellated& run) {
  for (MekEdge* edge : run.sample._Body->GetEdges())
    if (!dynamic_cast<const MekTessEdgeDataCache*>(run.CacheOf(*edge))) return false;
  return true;
}

// Makes the call with the nth allocation refused, a thrown refusal answered as out-of-memory; false when the call
// made fewer allocations than that, and so was refused none.
template <class Call>
bool RefusingTheNth(long nth, MekStatus& result, Call call) {
  MekFailAllocation(nth);
  try {
    result = call();
  } catch (const MekRIXNoMoreMemoryError&) {
    result = E_OUTOFMEMORY;
  }
  return MekFailAllocation(0) == 0;
}

}  // namespace

// The key is interned once in the query session's container, and the builder sees every format the tessellator keeps.
TEST(ClassicTessellator, StartsInModeZeroWithDoubleCachesAndIgnoresValuesOutOfRange) {
  Tessellated box(MakeBuiltInBody("box"));
  MekRIXTessellator& tessellator = *box.tessellator;
  ASSERT_NE(tessellator.GetKey(), nullptr);
  ASSERT_NE(tessellator.GetBuilder(), nullptr);
  EXPECT_EQ(tessellator.GetWTData(), nullptr);
  EXPECT_EQ(tessellator.GetWorkingMode(), 0);
  EXPECT_EQ(tessellator.GetCacheFormat(), 1);
  EXPECT_EQ(tessellator.GetGeomVisu(), 0);
  EXPECT_EQ(tessellator.GetGlobalMode(), 0);
  EXPECT_EQ(tessellator.GetMicronMode(), 0);
  EXPECT_EQ(tessellator.GetBuilder()->GetCacheFormat(), 1);
  {
    const Tessellated same(MakeBuiltInBody("box"));
    EXPECT_EQ(same.tessellator->GetKey(), tessellator.GetKey());
  }

  tessellator.SetWorkingMode(2);
  for (const int mode : {4, -1}) tessellator.SetWorkingMode(mode);
  EXPECT_EQ(tessellator.GetWorkingMode(), 2);
  tessellator.SetCacheFormat(0);
  tessellator.GetBuilder()->SetCacheFormat(1);
  tessellator.SetCacheFormat(2);
  EXPECT_EQ(tessellator.GetCacheFormat(), 0);
  EXPECT_EQ(tessellator.GetBuilder()->GetCacheFormat(), 0);
  tessellator.SetGeomVisu(1);
  tessellator.SetGeomVisu(5);
  EXPECT_EQ(tessellator.GetGeomVisu(), 1);
  EXPECT_EQ(tessellator.GetBuilder()->GetGeomVisu(), 1);
  for (const int mode : {1, 2}) tessellator.SetGlobalMode(mode);
  EXPECT_EQ(tessellator.GetGlobalMode(), 1);
  EXPECT_EQ(tessellator.GetBuilder()->GetGlobalMode(), 1);
  for (const int mode : {1, 3}) tessellator.SetMicronTessellation(mode);
  EXPECT_EQ(tessellator.GetMicronMode(), 1);
}

// Settings that the request cannot give (a sag of 0) fail the construction, which first lets go of the query
// session's container and of its arena.
TEST(ClassicTessellator, LetsTheContainerGoWhenItsConstructionThrows) {
  MekTessellateParamCacheContainer* container = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  ASSERT_NE(container, nullptr);
  const int before = container->GetReferenceCount();
  EXPECT_ANY_THROW(MekRIXTessellator(MekTessellateParam(nullptr, 0.0), nullptr));
  EXPECT_EQ(container->GetReferenceCount(), before);
  container->Release();
}

// Another body gets fresh working data, laid out for it only when asked; the flag follows what was asked.
TEST(ClassicTessellator, ReplacesItsWorkingDataOnlyForAnotherBody) {
  Tessellated box(MakeBuiltInBody("box"));
  const SampleBody other = MakeBuiltInBody("cylinder");
  MekRIXTessellator& tessellator = *box.tessellator;
  tessellator.SetBody(box.sample._Body, 1);
  MekWTData* first = tessellator.GetWTData();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(tessellator.IsBodyPrepared());
  EXPECT_EQ(first->GetNbFaces(), 6);
  tessellator.SetBody(box.sample._Body, 0);
  EXPECT_EQ(tessellator.GetWTData(), first);
  EXPECT_TRUE(tessellator.IsBodyPrepared());

  tessellator.SetBody(other._Body, 0);
  ASSERT_NE(tessellator.GetWTData(), nullptr);
  EXPECT_EQ(tessellator.GetWTData()->GetNbFaces(), 0);
  EXPECT_FALSE(tessellator.IsBodyPrepared());
  EXPECT_EQ(tessellator.GetBody(), other._Body);
}

// Every working mode meshes the face and files its cache; a face run in mode 1 turns the mode into 3 for good.
TEST(ClassicTessellator, CachesAFaceInEveryWorkingMode) {
  for (const int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    Tessellated box(MakeBuiltInBody("box"));
    box.tessellator->SetWorkingMode(mode);
    box.tessellator->SetBody(box.sample._Body, 1);
    for (MekFace* face : box.sample._Body->GetFaces()) {
      EXPECT_EQ(box.tessellator->UpdateFaceCache(*face), S_OK);
      EXPECT_TRUE(box.HasCache(*face));
    }
    EXPECT_EQ(box.tessellator->GetWorkingMode(), mode == 1 ? 3 : mode);
    EXPECT_EQ(box.tessellator->UpdateFaceCache(*box.sample._Body->GetFaces()[0]), S_OK);
    EXPECT_TRUE(EveryEdgeCacheIsClassic(box));
    ExpectClosed(box);
  }
}

// The body run meshes every face at once, but the mesher delivers a shared edge with its first face only: the run
// answers S_FALSE, and the update goes on face by face until every face has its cache. A second update runs nothing.
TEST(ClassicTessellator, CachesEveryFaceOfEveryBody) {
  for (SampleBody& body : CheckedBodies()) {
    SCOPED_TRACE(body._Name);
    Tessellated run(std::move(body));
    MekBody& held = *run.sample._Body;
    EXPECT_FALSE(MekFailed(run.tessellator->UpdateCache(held, nullptr, 0)));
    EXPECT_EQ(run.tessellator->GetWorkingMode(), 3);
    EXPECT_EQ(run.CachedFaces(), static_cast<int>(held.GetFaces().size()));
    for (MekEdge* edge : held.GetEdges()) EXPECT_TRUE(run.HasCache(*edge)) << edge->GetPersistentTag();
    EXPECT_TRUE(EveryEdgeCacheIsClassic(run));
    std::vector<const MekTessDataCache*> caches;
    for (MekFace* face : held.GetFaces()) caches.push_back(run.CacheOf(*face));
    EXPECT_EQ(run.tessellator->UpdateCache(held, nullptr, 0), S_OK);
    for (std::size_t i = 0; i < caches.size(); ++i) EXPECT_EQ(run.CacheOf(*held.GetFaces()[i]), caches[i]);
    ExpectClosed(run);
  }
}

// A body run answers S_OK only when it filed every face it meshed; with every face cached it has nothing to do. The
// mesher delivers a shared edge with the first of its faces only, so that a closed solid keeps faces of a body run
// uncached. Mode 1 meshes the faces without an inside-delta cache, any other mode none.
TEST(ClassicTessellator, AnswersSFalseFromABodyRunThatLeftAFaceUncached) {
  for (SampleBody& body : CheckedBodies()) {
    SCOPED_TRACE(body._Name);
    Tessellated run(std::move(body));
    MekBody& held = *run.sample._Body;
    if (held.GetFaces().empty()) continue;
    const MekStatus result = run.tessellator->RunBody(held, 0);
    EXPECT_TRUE(run.tessellator->IsBodyPrepared());
    EXPECT_EQ(run.tessellator->GetWorkingMode(), 3);
    const bool all = run.CachedFaces() == static_cast<int>(held.GetFaces().size());
    EXPECT_EQ(result, all ? S_OK : S_FALSE);
    // Each face that the run filed has its inside deltas found; one it left out has none.
    for (MekFace* face : held.GetFaces())
      EXPECT_EQ(run.tessellator->CheckFaceDeltaCache(*face), run.HasCache(*face) ? S_OK : S_FALSE);
    for (MekFace* face : held.GetFaces()) ASSERT_FALSE(MekFailed(run.tessellator->UpdateFaceCache(*face)));
    EXPECT_EQ(run.tessellator->RunBody(held, 0), S_FALSE);
  }
  Tessellated box(MakeBuiltInBody("box"));
  EXPECT_EQ(box.tessellator->RunBody(*box.sample._Body, 2), S_FALSE);
  EXPECT_EQ(box.CachedFaces(), 0);
  EXPECT_EQ(box.tessellator->RunBody(*box.sample._Body, 1), S_FALSE);
  EXPECT_GT(box.CachedFaces(), 0);
  EXPECT_LT(box.CachedFaces(), 6);
}

// Global mode meshes the whole held body in one run, whose store files every face, also for a single face's update;
// the body's edges come with it. A face that the held body does not hold is meshed alone, rather than answered S_OK
// without a cache.
TEST(ClassicTessellator, MeshesTheHeldBodyInGlobalMode) {
  const MekRef<MekSoftwareConfiguration> configuration =
      MekRef<MekSoftwareConfiguration>::Adopt(MekCreateSoftwareConfiguration(0));
  SampleBody sample = MakeBuiltInBody("box");
  const SampleBody other = MakeBuiltInBody("cylinder");
  MekFace& outside = *other._Body->GetFaces()[0];
  MekTessellateParam parameter(configuration.Get(), sample._Sag);
  MekTessellateParamCache key;
  parameter.GetTessellateParamCache(key);
  {
    RunningTessellator tessellator(parameter, sample._Factory.get());
    tessellator.SetGlobalMode(1);
    tessellator.SetBody(sample._Body, 1);
    EXPECT_FALSE(MekFailed(tessellator.UpdateFaceCache(*sample._Body->GetFaces()[0])));
    EXPECT_EQ(tessellator.GetWorkingMode(), 3);
    EXPECT_EQ(tessellator.UpdateFaceCache(outside), S_OK);
  }
  MekTessFaceCacheAccess faces;
  for (MekFace* face : sample._Body->GetFaces()) {
    faces.SetCell(*face);
    EXPECT_TRUE(faces.IsCacheAvailable(key, configuration.Get())) << face->GetPersistentTag();
    faces.RemoveFromCache(key, configuration.Get());
  }
  faces.SetCell(outside);
  EXPECT_TRUE(faces.IsCacheAvailable(key, configuration.Get()));
  faces.RemoveFromCache(key, configuration.Get());
  MekTessEdgeCacheAccess edges;
  for (MekEdge* edge : sample._Body->GetEdges()) {
    edges.SetCell(*edge);
    EXPECT_TRUE(edges.IsCacheAvailable(key, configuration.Get())) << edge->GetPersistentTag();
    edges.RemoveFromCache(key, configuration.Get());
  }
  for (MekEdge* edge : other._Body->GetEdges()) {
    edges.SetCell(*edge);
    edges.RemoveFromCache(key, configuration.Get());
  }
}

// A wire edge is laid out and cached without a held body, and then found.
TEST(ClassicTessellator, CachesAWireEdgeWithoutABody) {
  Tessellated wire(MakeBuiltInBody("wire"));
  for (MekEdge* edge : wire.sample._Body->GetEdges()) {
    EXPECT_EQ(wire.tessellator->UpdateWireEdgeCache(*edge), S_FALSE);
    EXPECT_TRUE(wire.HasCache(*edge));
    EXPECT_TRUE(dynamic_cast<const MekTessEdgeDataCache*>(wire.CacheOf(*edge)));
    EXPECT_EQ(wire.tessellator->UpdateWireEdgeCache(*edge), S_OK);
  }
  ASSERT_NE(wire.tessellator->GetWTData(), nullptr);
  EXPECT_EQ(wire.tessellator->GetWTData()->GetNbWireEdges(), static_cast<int>(wire.sample._Body->GetEdges().size()));
  EXPECT_EQ(wire.tessellator->GetWTData()->GetNbEdges(), 0);
}

// Memory refused while a wire edge is laid out or meshed reaches the caller as such; the next update lays out what
// the refusal left undone, the vertices' records among it, and the edge has its cache.
TEST(ClassicTessellator, PassesMemoryRefusedForAWireEdgeOnAndCachesItNextTime) {
  int refusals = 0;
  for (long nth = 1; nth < 100000; ++nth) {
    Tessellated wire(MakeBuiltInBody("wire"));
    MekEdge& edge = *wire.sample._Body->GetEdges()[0];
    MekStatus result = S_OK;
    if (!RefusingTheNth(nth, result, [&] { return wire.tessellator->UpdateWireEdgeCache(edge); })) break;
    ++refusals;
    EXPECT_EQ(result, E_OUTOFMEMORY) << nth;
    EXPECT_FALSE(MekFailed(wire.tessellator->UpdateWireEdgeCache(edge))) << nth;
    EXPECT_TRUE(wire.HasCache(edge)) << nth;
    const MekWTData* data = wire.tessellator->GetWTData();
    ASSERT_NE(data, nullptr) << nth;
    for (MekVertex* vertex : {edge.GetStartVertex(), edge.GetEndVertex()})
      EXPECT_NE(data->GetVertexWTData(vertex), nullptr) << nth;
  }
  EXPECT_GT(refusals, 3);
}

// An edge of faces is laid out with its faces, never as a wire edge.
TEST(ClassicTessellator, LaysAnEdgeOfFacesOutWithItsFaces) {
  Tessellated box(MakeBuiltInBody("box"));
  MekEdge& edge = *box.sample._Body->GetEdges()[0];
  EXPECT_EQ(box.tessellator->UpdateWireEdgeCache(edge), S_FALSE);
  EXPECT_TRUE(box.HasCache(edge));
  EXPECT_EQ(box.tessellator->GetWTData()->GetNbWireEdges(), 0);
  EXPECT_NE(box.tessellator->GetWTData()->GetEdgeWTData(&edge), nullptr);
}

// The mesher refuses an angle outside its range: the run fails and files nothing.
TEST(ClassicTessellator, FailsAFaceWhoseAngleTheMesherRefuses) {
  Tessellated box(MakeBuiltInBody("box"), 0.1);
  box.tessellator->SetBody(box.sample._Body, 1);
  for (const int mode : {0, 3}) {
    box.tessellator->SetWorkingMode(mode);
    EXPECT_EQ(box.tessellator->UpdateFaceCache(*box.sample._Body->GetFaces()[0]), E_FAIL) << mode;
  }
  EXPECT_EQ(box.CachedFaces(), 0);
  EXPECT_EQ(box.tessellator->UpdateCache(*box.sample._Body, nullptr, 0), E_FAIL);
  EXPECT_EQ(box.CachedFaces(), 0);
}

// The working data belong to the held body: a face run never drops them, and lays out a face they lack, also one of
// another body.
TEST(ClassicTessellator, KeepsItsWorkingDataAndLaysOutFacesTheyLack) {
  Tessellated box(MakeBuiltInBody("box"));
  const SampleBody other = MakeBuiltInBody("cylinder");
  MekRIXTessellator& tessellator = *box.tessellator;
  tessellator.SetBody(box.sample._Body, 1);
  MekWTData* data = tessellator.GetWTData();
  MekFace& face = *box.sample._Body->GetFaces()[0];
  tessellator.SetBody(nullptr, 0);
  EXPECT_EQ(tessellator.UpdateFaceCache(face), S_OK);
  EXPECT_EQ(tessellator.GetWTData(), data);

  MekFace& outside = *other._Body->GetFaces()[0];
  tessellator.SetBody(box.sample._Body, 1);
  EXPECT_EQ(tessellator.UpdateFaceCache(outside), S_OK);
  EXPECT_NE(tessellator.GetWTData()->GetFaceWTData(&outside), nullptr);
  MekTessFaceCacheAccess access;
  access.SetCell(outside);
  EXPECT_TRUE(access.IsCacheAvailable(box.key, nullptr));
  access.RemoveFromCache(box.key, nullptr);
  for (MekEdge* edge : other._Body->GetEdges()) {
    MekTessEdgeCacheAccess edges;
    edges.SetCell(*edge);
    edges.RemoveFromCache(box.key, nullptr);
  }

  // A face meshed twice in one working data gets the second mesh's numbers.
  box.Clear();
  for (MekFace* each : box.sample._Body->GetFaces()) ASSERT_FALSE(MekFailed(tessellator.UpdateFaceCache(*each)));
  ExpectClosed(box);
}

// Running out of memory inside a run reaches the caller, leaves no half-made cache, and the next run caches the face.
TEST(ClassicTessellator, PassesRefusedMemoryOnAndCachesTheFaceNextTime) {
  for (const int mode : {3, 0}) {
    int refusals = 0;
    for (long nth = 1; nth < 100000; ++nth) {
      Tessellated box(MakeBuiltInBody("box"));
      box.tessellator->SetWorkingMode(mode);
      box.tessellator->SetBody(box.sample._Body, 1);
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
      // A face cache stays only when the refusal came once it was whole, as its delta cache was filed.
      EXPECT_TRUE(!box.HasCache(face) || box.tessellator->CheckFaceDeltaCache(face) == S_FALSE) << mode << " " << nth;
      EXPECT_EQ(box.tessellator->UpdateFaceCache(face), S_OK) << mode << " " << nth;
      EXPECT_TRUE(box.HasCache(face)) << mode << " " << nth;
      EXPECT_EQ(box.tessellator->CheckFaceDeltaCache(face), S_OK) << mode << " " << nth;
    }
    EXPECT_GT(refusals, 10);
  }
}

// Memory refused while the body is prepared leaves no half-made records behind: the data stay unprepared, every face
// run lays out what it needs, each face gets its cache and the box closes.
TEST(ClassicTessellator, CachesEveryFaceAfterTheBodysLayoutWasRefusedMemory) {
  int refusals = 0;
  for (long nth = 1; nth < 100000; ++nth) {
    Tessellated box(MakeBuiltInBody("box"));
    MekFailAllocation(nth);
    try {
      box.tessellator->SetBody(box.sample._Body, 1);
    } catch (const MekRIXNoMoreMemoryError&) {
    }
    if (MekFailAllocation(0) != 0) break;
    ++refusals;
    for (MekFace* face : box.sample._Body->GetFaces())
      EXPECT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(*face))) << nth;
    EXPECT_EQ(box.CachedFaces(), 6) << nth;
    ExpectClosed(box);
  }
  EXPECT_GT(refusals, 0);
}

// Memory refused while a face is laid out, alone or with its neighbours around a held body, leaves records half made:
// the next runs lay them out again rather than trusting them, every face gets a use for each of its edges and its
// cache, and the box closes.
TEST(ClassicTessellator, LaysAFaceOutAgainAfterItsLayoutWasRefusedMemory) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held body" : "no body");
    int refusals = 0;
    for (long nth = 1; nth < 100000; ++nth) {
      Tessellated box(MakeBuiltInBody("box"));
      if (held) box.tessellator->SetBody(box.sample._Body, 0);
      MekFace& face = *box.sample._Body->GetFaces()[0];
      MekStatus result = S_OK;
      if (!RefusingTheNth(nth, result, [&] { return box.tessellator->UpdateFaceCache(face); })) break;
      // Refusals after the face was laid out are the runs' own, which another test sweeps.
      const MekFaceWTData* laidOut =
          box.tessellator->GetWTData() ? box.tessellator->GetWTData()->GetFaceWTData(&face) : nullptr;
      if (laidOut && laidOut->IsLaidOut()) break;
      ++refusals;
      EXPECT_EQ(result, E_OUTOFMEMORY) << nth;
      for (MekFace* each : box.sample._Body->GetFaces())
        EXPECT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(*each))) << nth;
      EXPECT_EQ(box.CachedFaces(), 6) << nth;
      for (MekFace* each : box.sample._Body->GetFaces())
        EXPECT_EQ(box.tessellator->GetWTData()->GetFaceWTData(each)->GetNbCrvs(), 4u) << nth;
      ExpectClosed(box);
    }
    EXPECT_GT(refusals, 3);
  }
}

// Under the switch every run asks the mesher for isolated triangles only.
TEST(ClassicTessellator, AsksForTrianglesOnlyUnderTheSwitch) {
  const ScopedValue rich(MekRIXModellerSwitches::UseMeshRichItf, true);
  Tessellated cylinder(MakeBuiltInBody("cylinder"));
  MekClearReports();
  ASSERT_FALSE(MekFailed(cylinder.tessellator->UpdateCache(*cylinder.sample._Body, nullptr, 0)));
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

// In geometric visualisation the caches stay in the query session's container, in the display layout.
TEST(ClassicTessellator, KeepsTheCachesOfTheDisplayLayoutInTheContainer) {
  Tessellated box(MakeBuiltInBody("box"));
  box.tessellator->SetGeomVisu(1);
  ASSERT_FALSE(MekFailed(box.tessellator->UpdateCache(*box.sample._Body, nullptr, 0)));
  for (MekFace* face : box.sample._Body->GetFaces()) {
    EXPECT_TRUE(box.HasCache(*face, 1));
    EXPECT_FALSE(box.HasCache(*face, 0));
  }
}

// Delta commands leave wire edges alone: S_FALSE each, and only the first reaches the list.
TEST(ClassicTessellator, ListsOnlyTheFirstWireEdgeUnderADeltaCommand) {
  Tessellated wire(MakeBuiltInBody("wire"));
  ASSERT_GT(wire.sample._Body->GetEdges().size(), 1u);
  MekListPtrMekCell cells;
  EXPECT_EQ(wire.tessellator->UpdateDeltaCache(*wire.sample._Body, &cells), S_FALSE);
  ASSERT_EQ(cells.Size(), 1);
  EXPECT_EQ(cells[1], wire.sample._Body->GetEdges()[0]);
}

// A cache without the vertex UVs that the parameters ask for is made again, unless forced to stand; the new mesh still
// meets its neighbours.
TEST(ClassicTessellator, MakesACacheWithoutUVsAgain) {
  Tessellated box(MakeBuiltInBody("box"), 0.0, true);
  Tessellated plain(MakeBuiltInBody("box"));
  MekFace& face = *box.sample._Body->GetFaces()[0];
  MekFace& twin = *plain.sample._Body->GetFaces()[0];
  ASSERT_FALSE(MekFailed(plain.tessellator->UpdateFaceCache(twin)));
  const auto* withoutUVs = dynamic_cast<const MekTessFaceDataCache*>(plain.CacheOf(twin));
  ASSERT_NE(withoutUVs, nullptr);
  ASSERT_TRUE(withoutUVs->_PolyBuffers->GetVertexUVs().empty());
  box.tessellator->SetBody(box.sample._Body, 1);
  for (MekFace* each : box.sample._Body->GetFaces()) ASSERT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(*each)));
  MekTessFaceCacheAccess access;
  access.SetCell(face);
  ASSERT_FALSE(MekFailed(access.AddToCache(box.key, nullptr, *const_cast<MekTessFaceDataCache*>(withoutUVs))));
  ASSERT_EQ(box.CacheOf(face), withoutUVs);

  EXPECT_EQ(box.tessellator->UpdateFaceCache(face, 1), S_OK);
  EXPECT_EQ(box.CacheOf(face), withoutUVs);
  EXPECT_EQ(box.tessellator->UpdateFaceCache(face), S_OK);
  const auto* remade = dynamic_cast<const MekTessFaceDataCache*>(box.CacheOf(face));
  ASSERT_NE(remade, nullptr);
  EXPECT_NE(remade, withoutUVs);
  EXPECT_FALSE(remade->_PolyBuffers->GetVertexUVs().empty() && remade->_PolyBuffers->GetVertexFloatUVs().empty());
  EXPECT_EQ(box.tessellator->UpdateFaceCache(face), S_OK);
  EXPECT_EQ(box.CacheOf(face), remade);
  ExpectClosed(box);
}

// Vertex UVs of either precision are what parameters that ask for UVs need: a single-precision cache stands.
TEST(ClassicTessellator, KeepsACacheWhoseUVsAreSinglePrecision) {
  Tessellated box(MakeBuiltInBody("box"), 0.0, true);
  MekFace& face = *box.sample._Body->GetFaces()[0];
  ASSERT_FALSE(MekFailed(box.tessellator->UpdateFaceCache(face)));
  const auto* cache = dynamic_cast<const MekTessFaceDataCache*>(box.CacheOf(face));
  ASSERT_NE(cache, nullptr);
  // The UVs held in single precision only, as a mesh kept for display holds them.
  MekMathPolyBuffers& buffers = *cache->_PolyBuffers;
  const std::vector<double> uvs = buffers.GetVertexUVs();
  ASSERT_FALSE(uvs.empty());
  float* single = buffers.GetVertexFloatUVBuffer_ForUpdate();
  for (std::size_t k = 0; k < uvs.size(); ++k) single[k] = static_cast<float>(uvs[k]);
  buffers.FreeArray(MekMathPolyBuffers::Array::kUVs);
  EXPECT_EQ(box.tessellator->UpdateFaceCache(face), S_OK);
  EXPECT_EQ(box.CacheOf(face), cache);
}

// Cache format 0 files single-precision caches; micron mode asks the mesher for its small sag.
TEST(ClassicTessellator, FilesCachesInItsFormatAndAsksForTheSmallSagInMicronMode) {
  for (const int format : {0, 1}) {
    Tessellated cylinder(MakeBuiltInBody("cylinder"));
    cylinder.tessellator->SetCacheFormat(format);
    MekFace& face = *cylinder.sample._Body->GetFaces()[0];
    ASSERT_FALSE(MekFailed(cylinder.tessellator->UpdateFaceCache(face)));
    const auto* cache = dynamic_cast<const MekTessFaceDataCache*>(cylinder.CacheOf(face));
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->_PolyBuffers->IsDoublePrecision(), format == 1);
  }
  // The mesher refuses a sag below the model's resolution unless asked for its small sag, in every working mode.
  for (const int mode : {0, 3})
    for (const int micron : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << mode << " " << micron);
      SampleBody body = MakeBuiltInBody("cylinder");
      body._Sag = 0.2 * body._Factory->GetTolerance().GetResolution();
      Tessellated cylinder(std::move(body));
      cylinder.tessellator->SetMicronTessellation(micron);
      cylinder.tessellator->SetWorkingMode(mode);
      MekFace& first = *cylinder.sample._Body->GetFaces()[0];
      EXPECT_EQ(cylinder.tessellator->UpdateFaceCache(first), micron ? S_OK : E_FAIL);
      EXPECT_EQ(cylinder.HasCache(first), micron == 1);
    }
}

// A body-level update first makes the body's factory the container's current one.
TEST(ClassicTessellator, SetsTheContainersFactoryToTheBodysBeforeAnUpdate) {
  MekTessellateParamCacheContainer* container = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  // The body's factory query is asked in either mode of the switch.
  for (const bool active : {false, true}) {
    SCOPED_TRACE(active);
    const ScopedValue<bool> mode(MekRIXUVCacheSwitches::UseActiveImplicitEvent, active);
    Tessellated box(MakeBuiltInBody("box"));
    container->ResetCurrentFactory();
    ASSERT_FALSE(MekFailed(box.tessellator->UpdateCache(*box.sample._Body, nullptr, 0)));
    EXPECT_EQ(container->GetCurrentFactory(), box.sample._Factory.get());
    container->ResetCurrentFactory();
    MekListPtrMekCell cells;
    box.tessellator->CheckAndCreateDeltaCache(*box.sample._Body, &cells);
    EXPECT_EQ(container->GetCurrentFactory(), box.sample._Factory.get());
    container->ResetCurrentFactory();
  }
  container->Release();
}

// Under the switch a pattern copy is not meshed: the reference is meshed first and the copy takes its caches moved,
// answering S_FALSE; without the switch the copy is meshed like any face and the reference left alone.
TEST(ClassicTessellator, GivesAPatternCopyItsReferencesCachesUnderTheSwitch) {
  for (const bool switched : {true, false}) {
    SCOPED_TRACE(switched ? "switched" : "not switched");
    const ScopedValue pattern(MekRIXModellerSwitches::TopPatternAttrInstance, switched);
    PatternedBody body = MakePatternedBody();
    MekFace& copy = *body._Instance;
    MekFace& reference = *body._Reference;
    Tessellated run(std::move(body._Sample));
    run.tessellator->SetBody(run.sample._Body, 1);
    const MekStatus status = run.tessellator->UpdateFaceCache(copy);
    const auto* copyCache = dynamic_cast<const MekTessFaceDataCache*>(run.CacheOf(copy));
    ASSERT_NE(copyCache, nullptr);
    for (const auto& [copyEdge, original] : body._Edges) EXPECT_TRUE(run.HasCache(*copyEdge));
    if (!switched) {
      EXPECT_EQ(status, S_OK);
      EXPECT_FALSE(run.HasCache(reference));
      EXPECT_TRUE(copyCache->HoldsCombinedBuffers());
      continue;
    }
    EXPECT_EQ(status, S_FALSE);
    EXPECT_TRUE(run.HasCache(reference)) << "the reference is meshed first";
    EXPECT_FALSE(copyCache->HoldsCombinedBuffers()) << "a moved cache, not a meshed one";
  }
}

// A face that some use of its working data never receives its line for fails its check: a face run files no cache and
// fails, and a body run files the others and answers S_FALSE, so that an update goes over the faces one by one.
TEST(ClassicTessellator, FilesNoCacheForAFaceThatMissesAnEdgeUse) {
  for (const bool bodyRun : {false, true}) {
    SCOPED_TRACE(bodyRun ? "body run" : "face run");
    Tessellated box(MakeBuiltInBody("box"));
    box.tessellator->SetWorkingMode(3);
    box.tessellator->SetBody(box.sample._Body, 1);
    MekWTData& data = *box.tessellator->GetWTData();
    MekFace& face = *box.sample._Body->GetFaces().back();
    MekFaceWTData& faceData = *data.GetFaceWTData(&face);
    // One use leaves its edge's chain, so that the store finds no record for the face's side of that edge.
    bool detached = false;
    for (unsigned i = 1; i <= faceData.GetNbCrvs() && !detached; ++i) {
      MekEdgeCurveWTData* use = faceData.GetCrvWTData(i);
      for (MekEdgeCurveWTData* before = use->GetEdgeWTData()->GetFirstCurveWTData(); before; before = before->GetNext())
        if (before->GetNext() == use) {
          before->SetNext(use->GetNext());
          detached = true;
          break;
        }
    }
    ASSERT_TRUE(detached);
    if (!bodyRun) {
      EXPECT_EQ(box.tessellator->UpdateFaceCache(face), E_FAIL);
    } else {
      EXPECT_EQ(box.tessellator->RunBody(*box.sample._Body, 0), S_FALSE);
      EXPECT_GT(box.CachedFaces(), 0);
    }
    EXPECT_FALSE(box.HasCache(face));
  }
}
