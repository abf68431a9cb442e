// The UV result store over working data laid out from the built-in box, fed by hand-made edge iterators where exact
// values matter and by the mesher where the whole path does.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/MekMathSetOfPointsND.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekError.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/core/MekTessModes.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXUVTessStoreZor.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/UVWorkingDataLayout.h"

namespace {

// One side of an edge as an iterator hands it over.
struct SideFixture {
  std::vector<int> numbers;
  std::vector<double> params;
  std::vector<short> qualities;
  unsigned char sameSense = 1;
};

class FixtureEdgeIter final : public MekTessEdgeIter {
 public:
  FixtureEdgeIter(MekEdge& edge, std::vector<MekFace*> faces, std::vector<SideFixture> sides)
      : _Edge(edge), _Faces(std::move(faces)), _Sides(std::move(sides)) {}

  MekFace* GetFace(int use) const override { return Has(use) ? _Faces[Index(use)] : nullptr; }
  MekPCurve* GetPCurve(int use) const override {
    MekFace* face = GetFace(use);
    return face ? _Edge.GetPCurve(*face, _Edge.GetSideInFace(*face)) : nullptr;
  }
  unsigned char GetSameSens(int use) const override { return Has(use) ? _Sides[Index(use)].sameSense : kNoSense; }
  int GetEdgeNbPts(int use) const override {
    return Has(use) ? static_cast<int>(_Sides[Index(use)].numbers.size()) : 0;
  }
  void GetEdgeNuPts(int use, int* numbers) const override { std::ranges::copy(_Sides[Index(use)].numbers, numbers); }
  void GetEdgeW(int use, double* params, short* qualities) const override {
    std::ranges::copy(_Sides[Index(use)].params, params);
    std::ranges::copy(_Sides[Index(use)].qualities, qualities);
  }

 private:
  static std::size_t Index(int use) { return static_cast<std::size_t>(use - 1); }
  bool Has(int use) const { return use >= 1 && Index(use) < _Sides.size(); }

  MekEdge& _Edge;
  std::vector<MekFace*> _Faces;
  std::vector<SideFixture> _Sides;
};

SideFixture Known(std::vector<double> params, short quality = 1) {
  SideFixture side;
  for (std::size_t i = 0; i < params.size(); ++i) side.numbers.push_back(static_cast<int>(i) + 1);
  side.qualities.assign(params.size(), quality);
  side.params = std::move(params);
  return side;
}

// The box laid out in working data, with settings and a store over them.
class BoxStore : public testing::Test {
 protected:
  BoxStore()
      : _Sample(MakeBuiltInBody("box")),
        _Parameter(nullptr, _Sample._Sag),
        _Settings(_Parameter, _Sample._Factory.get()) {
    LayOut();
    _Edge = _Sample._Body->GetEdges()[0];
    for (MekCell* cell : _Edge->GetCellsAround(_Sample._Body))
      if (auto* face = MekCast<MekFace>(cell)) _Faces.push_back(face);
  }

  // Fresh working data of the whole box.
  void LayOut() {
    _Data = std::make_unique<MekRIXUVWTData>();
    LayOutUVWorkingData(*_Sample._Body, *_Data);
  }
  MekRIXUVEdgeWTData& EdgeData() { return *_Data->GetEdgeWTData(_Edge); }
  MekRIXUVEdgeCurveWTData& UseOf(int face) {
    MekRIXUVFaceWTData* faceData = _Data->GetFaceWTData(_Faces[static_cast<std::size_t>(face)]);
    for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i)
      if (faceData->GetCrvWTData(i)->GetEdgeWTData() == &EdgeData()) return *faceData->GetCrvWTData(i);
    throw std::logic_error("no use");
  }
  std::vector<double> LocalParams(int face) {
    MekRawColldouble params;
    UseOf(face).GetLocalParams(params);
    return {params.begin(), params.end()};
  }
  // Stores the edge with one side per fixture, the faces taken in order.
  void StoreSides(std::vector<SideFixture> sides, MekRIXUVTessStoreZor* store = nullptr) {
    std::unique_ptr<MekRIXUVTessStoreZor> own;
    if (!store) store = (own = MakeStore(3)).get();
    FixtureEdgeIter iterator(*_Edge, _Faces, std::move(sides));
    store->StoreEdge(_Edge, true, &iterator);
  }
  std::unique_ptr<MekRIXUVTessStoreZor> MakeStore(int mode, int format = 1, int geomVisu = 0) {
    return std::make_unique<MekRIXUVTessStoreZor>(&_Settings, mode, _Data.get(), format, geomVisu);
  }
  MekTessellateParamCache Key() const {
    MekTessellateParamCache key;
    _Settings.GetTessellateParamCache(key);
    return key;
  }

  SampleBody _Sample;
  MekTessellateParam _Parameter;
  MekRIXZorSettings _Settings;
  std::unique_ptr<MekRIXUVWTData> _Data;
  MekEdge* _Edge = nullptr;
  std::vector<MekFace*> _Faces;
};

// A classic edge cache of n points along x, Ws evenly from 0 to 1, filed on the edge in the access's mode.
void FileEdgeCache(MekEdge& edge, const MekTessellateParamCache& key, int n, int geomVisu) {
  MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(n, true);
  double* ws = buffers->GetVertexWBuffer_ForUpdate();
  double* xyz = buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate();
  for (int i = 0; i < n; ++i) {
    ws[i] = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    xyz[3 * i] = i;
  }
  MekTessEdgeCacheAccess access;
  access.SetGeomVisu(geomVisu);
  access.SetCell(edge);
  ASSERT_FALSE(MekFailed(access.AddToCache(key, nullptr, *cache)));
}

// The points of an edge data cache, in its combined buffers or its own records.
int PointsOf(const MekTessEdgeDataCache& cache) {
  return cache._PolyBuffers ? cache._PolyBuffers->GetNbVertices() : cache.GetNbPoints();
}

void RemoveEdgeCache(MekEdge& edge, const MekTessellateParamCache& key, int geomVisu) {
  MekTessEdgeCacheAccess access;
  access.SetGeomVisu(geomVisu);
  access.SetCell(edge);
  access.RemoveFromCache(key, nullptr);
}

}  // namespace

TEST_F(BoxStore, AnswersTheMesherFromItsFilteredModes) {
  struct Case {
    int mode, format, geomVisu;
    int local, storedFormat, answeredGeomVisu;
  };
  for (const Case& c : {Case{0, 0, 1, 1, 0, 1}, Case{1, 1, 0, 2, 1, 0}, Case{2, 1, 0, 3, 1, 0}, Case{3, 1, 0, 4, 1, 0},
                        Case{7, 5, 5, 1, 1, 0}, Case{-1, -1, -1, 1, 1, 0}}) {
    const auto store = MakeStore(c.mode, c.format, c.geomVisu);
    EXPECT_EQ(store->UseLocalTessellation(), c.local) << c.mode;
    EXPECT_EQ(store->GetCacheFormat(), c.storedFormat) << c.format;
    EXPECT_EQ(store->GeomVisu(), c.answeredGeomVisu) << c.geomVisu;
    EXPECT_EQ(store->HowShouldIOutputCurveData(), MekTessConstant::kCurveOnFacesOrDoubles);
    EXPECT_EQ(store->HowShouldIOutputVertexData(), MekTessConstant::kVertexOnFacesOrPoint);
    for (MekFace* face : _Sample._Body->GetFaces()) EXPECT_TRUE(store->DoYouNeed(face));
    EXPECT_TRUE(store->DoYouNeed(_Edge));
    EXPECT_FALSE(store->IsCacheAvailable(_Edge));
  }
}

// Each side fills its face's use in the direction of the edge, between the edge's limits.
TEST_F(BoxStore, FillsEachFacesUseWithLocalParameters) {
  ASSERT_EQ(_Faces.size(), 2u);
  double smaller = 0, larger = 0;
  int orientation = 0;
  EdgeData().GetBoundingLimits(smaller, larger, orientation);
  const double a = orientation == 1 ? smaller : larger, b = orientation == 1 ? larger : smaller;
  SideFixture forward = Known({a, a + (b - a) * 0.25, b});
  SideFixture backward = Known({b, a + (b - a) * 0.25, a});
  backward.numbers = {7, 8, 9};
  backward.sameSense = 0;
  StoreSides({forward, backward});
  EXPECT_EQ(LocalParams(0), (std::vector<double>{0.0, 0.25, 1.0}));
  EXPECT_EQ(LocalParams(1), (std::vector<double>{0.0, 0.25, 1.0}));
  MekRawCollint vertices;
  UseOf(1).GetVertices(vertices);
  EXPECT_EQ(std::vector<int>(vertices.begin(), vertices.end()), (std::vector<int>{9, 8, 7}));
  MekEdgeCurve* curve = nullptr;
  MekPCurve* pcurve = nullptr;
  UseOf(0).GetOriginalCurve(curve, pcurve);
  EXPECT_EQ(curve, _Edge->GetCurve());
  EXPECT_NE(pcurve, nullptr);
}

// Edge limits running against the curve map the high limit to 0 and the low one to 1; a point without parameter is
// -1; limits that coincide space the points evenly.
TEST_F(BoxStore, MapsParametersByTheEdgesOrientationAndMarksMissingOnes) {
  struct Case {
    double a, b;
    std::vector<double> params;
    short quality;
    std::vector<double> expected;
  };
  for (const Case& c :
       {Case{2.0, 1.0, {2.0, 1.5, 1.0}, 1, {0.0, 0.5, 1.0}}, Case{1.0, 2.0, {1.0, 1.5, 2.0}, 0, {-1.0, -1.0, -1.0}},
        Case{3.0, 3.0, {3.0, 3.0, 3.0, 3.0, 3.0}, 2, {0.0, 0.25, 0.5, 0.75, 1.0}}}) {
    LayOut();
    EdgeData().Init(c.a, c.b);
    StoreSides({Known(c.params, c.quality)});
    const std::vector<double> local = LocalParams(0);
    ASSERT_EQ(local.size(), c.expected.size());
    for (std::size_t i = 0; i < local.size(); ++i) {
      EXPECT_FALSE(std::isnan(local[i]));
      EXPECT_DOUBLE_EQ(local[i], c.expected[i]) << c.a << " " << c.b << " at " << i;
    }
  }
}

// The edge's cached parameters pull the side's nearest values onto them; a side that already holds them, in either
// order, stays as it is.
TEST_F(BoxStore, SnapsSidesToTheEdgesCachedParameters) {
  const double a = 0.0, b = 2.0;
  struct Case {
    std::vector<double> side;
    std::vector<double> expected;
  };
  for (const Case& c : {Case{{0.0, 0.6, 1.1, 2.0}, {0.0, 0.3, 0.5, 1.0}}, Case{{2.0, 1.0, 0.0}, {1.0, 0.5, 0.0}},
                        Case{{0.0, 0.96, 2.0}, {0.0, 0.5, 1.0}}}) {
    LayOut();
    const double cached[] = {a, 1.0, b}, positions[9] = {};
    const int format = 1;
    ASSERT_EQ(EdgeData().Fill(3, cached, positions, nullptr, &format), S_OK);
    EdgeData().Init(a, b);
    StoreSides({Known(c.side)});
    EXPECT_EQ(LocalParams(0), c.expected);
  }
}

// Without data of its own in the working data, the edge's cached mesh on the cell gives the parameters.
TEST_F(BoxStore, SnapsSidesToTheMeshCachedOnTheEdge) {
  FileEdgeCache(*_Edge, Key(), 3, 0);
  EdgeData().Init(0.0, 2.0);
  StoreSides({Known({0.0, 0.96, 2.0})});
  EXPECT_EQ(LocalParams(0), (std::vector<double>{0.0, 0.5, 1.0}));
  RemoveEdgeCache(*_Edge, Key(), 0);
}

TEST_F(BoxStore, ReportsSidesOfDifferentCountsAndChangesNothing) {
  const TraceCapture trace;
  EdgeData().Init(0.0, 1.0);
  StoreSides({Known({0.0, 0.2, 0.4, 0.6, 1.0}), Known({0.0, 0.2, 0.4, 0.6, 0.8, 1.0})});
  EXPECT_NE(trace.Text().find(" -> Boudary Pb in MekRIXUVTessStoreZor::StoreEdge : "), std::string::npos);
  EXPECT_NE(trace.Text().find(" - NbPtsCrv[0] = 5 != NbPtsCrv[1] = 6\n"), std::string::npos);
  EXPECT_EQ(LocalParams(0), (std::vector<double>{0.0, 0.2, 0.4, 0.6, 1.0}));
  EXPECT_EQ(LocalParams(1).size(), 6u);
}

// The side with more parameters known from the curve is copied onto the other, only under the switch.
TEST_F(BoxStore, CopiesTheBetterSideOntoTheOtherUnderTheSwitch) {
  for (const bool synchronise : {false, true}) {
    const ScopedValue switched(MekRIXModellerSwitches::SynchroCrvLocalParams, synchronise);
    LayOut();
    EdgeData().Init(0.0, 1.0);
    SideFixture fewer = Known({0.0, 0.2, 0.4, 0.6, 1.0});
    fewer.qualities[2] = 2;
    const SideFixture more = Known({0.0, 0.25, 0.5, 0.75, 1.0});
    StoreSides({fewer, more});
    EXPECT_EQ(LocalParams(1), more.params);
    EXPECT_EQ(LocalParams(0), synchronise ? more.params : fewer.params) << synchronise;
    // Sides that both know every parameter are left alone.
    LayOut();
    EdgeData().Init(0.0, 1.0);
    StoreSides({Known({0.0, 0.2, 0.4, 0.6, 1.0}), more});
    EXPECT_EQ(LocalParams(0), (std::vector<double>{0.0, 0.2, 0.4, 0.6, 1.0}));
  }
}

TEST_F(BoxStore, StoresNoEdgeThatTheRunOnlyMet) {
  EdgeData().Init(0.0, 1.0);
  const auto store = MakeStore(3);
  FixtureEdgeIter iterator(*_Edge, _Faces, {Known({0.0, 1.0})});
  store->StoreEdge(_Edge, false, &iterator);
  EXPECT_EQ(UseOf(0).GetNbMeshVertices(), 0);
  MekMathSetOfPointsND points(3), params(1);
  for (const double w : {0.0, 0.5, 1.0}) {
    const double xyz[3] = {w, 0, 0};
    points.AddPoint(xyz);
    params.AddPoint(&w);
  }
  store->StoreEdge(_Edge, false, 3, &points, &params, nullptr, nullptr);
  EXPECT_EQ(EdgeData().GetNbVertices(), 0);
  store->StoreEdge(_Edge, true, 3, &points, &params, nullptr, nullptr);
  EXPECT_EQ(EdgeData().GetNbVertices(), 3);
  MekTessEdgeDataCache* finished = EdgeData().GetData();
  ASSERT_NE(finished, nullptr);
  finished->Release();
  MekClearReports();
  store->StoreEdge(_Edge, true, nullptr);
  EXPECT_EQ(MekGetReports().checkFailures, 1);
  EXPECT_STREQ(MekGetReports().firstText, "ExpressionCheck:iEdge && iEdgeIter");
  MekClearReports();
}

// A cached edge is offered to the mesher in the store's own arrays, from the container in the display layout and
// through the reader otherwise; the working data are filled once and hand out their own chain.
TEST_F(BoxStore, OffersTheEdgesCacheInItsOwnArrays) {
  for (const int geomVisu : {1, 0}) {
    LayOut();
    FileEdgeCache(*_Edge, Key(), 1, geomVisu);
    const auto store = MakeStore(3, 1, geomVisu);
    int count = -1;
    double *points = nullptr, *params = nullptr;
    MekTessPointOnEdgeCache* chain = nullptr;
    store->SetEdge(_Edge, count, points, params, chain);
    EXPECT_EQ(count, 0) << geomVisu;
    EXPECT_EQ(points, nullptr);
    MekTessEdgeDataCache* none = EdgeData().GetData();
    EXPECT_EQ(none, nullptr);

    FileEdgeCache(*_Edge, Key(), 4, geomVisu);
    const MekTessPointOnEdgeCache given(0.5);
    const double ws[] = {0.0, 1.0}, xyz[6] = {};
    const int format = 1;
    ASSERT_EQ(EdgeData().Fill(2, ws, xyz, &given, &format), S_OK);
    store->SetEdge(_Edge, count, points, params, chain);
    ASSERT_EQ(count, 4) << geomVisu;
    EXPECT_EQ(params[3], 1.0);
    EXPECT_EQ(points[9], 3.0);
    EXPECT_EQ(chain, EdgeData().GetFirstTessPointOnEdgeCache());
    EXPECT_NE(chain, &given);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->GetGlobalParameter(), 0.5);
    RemoveEdgeCache(*_Edge, Key(), geomVisu);
  }
}

// Without data of its own, the edge's working data take the offered polyline, between the parameters of the edge's
// ends.
TEST_F(BoxStore, FillsTheEdgesWorkingDataFromTheOfferedPolyline) {
  FileEdgeCache(*_Edge, Key(), 3, 0);
  const auto store = MakeStore(3);
  int count = 0;
  double *points = nullptr, *params = nullptr;
  MekTessPointOnEdgeCache* chain = nullptr;
  store->SetEdge(_Edge, count, points, params, chain);
  ASSERT_EQ(count, 3);
  MekTessEdgeDataCache* filled = EdgeData().GetData();
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(PointsOf(*filled), 3);
  filled->Release();
  double smaller = 0, larger = 0;
  int orientation = 0;
  EdgeData().GetBoundingLimits(smaller, larger, orientation);
  const double w0 = _Edge->GetStartPoint()->GetParam().GetParam(), w1 = _Edge->GetEndPoint()->GetParam().GetParam();
  EXPECT_EQ(smaller, std::min(w0, w1));
  EXPECT_EQ(larger, std::max(w0, w1));
  RemoveEdgeCache(*_Edge, Key(), 0);
}

// A sampled edge goes into its working data and onto the edge, as a classic edge data cache.
TEST_F(BoxStore, FilesAFreshlySampledEdgeOnTheEdge) {
  const auto store = MakeStore(3);
  const double params[] = {1.0, 1.5, 2.0}, points[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  store->GetEdge(_Edge, 3, points, params, nullptr);
  MekTessEdgeDataCache* filled = EdgeData().GetData();
  ASSERT_NE(filled, nullptr);
  filled->Release();
  MekTessEdgeCacheAccess access;
  access.SetCell(*_Edge);
  const MekTessDataCache* cached = nullptr;
  ASSERT_EQ(access.GetDataCache(Key(), nullptr, cached), S_OK);
  const auto* edgeCache = dynamic_cast<const MekTessEdgeDataCache*>(cached);
  ASSERT_NE(edgeCache, nullptr);
  EXPECT_EQ(PointsOf(*edgeCache), 3);
  cached->Release();
  RemoveEdgeCache(*_Edge, Key(), 0);
}

TEST_F(BoxStore, ReportsAFaceThatTheWorkingDataLack) {
  MekRIXUVWTData empty;
  MekRIXUVTessStoreZor store(&_Settings, 3, &empty, 1, 0);
  MekClearReports();
  const MekTessFaceFlags flags{true, true, 1, false};
  store.StoreFace(_Faces[0], flags, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  EXPECT_EQ(MekGetReports().checkFailures, 1);
  EXPECT_STREQ(MekGetReports().firstText, "ExpressionCheck:tessFace!=0");
  MekClearReports();
  EXPECT_EQ(store.GetStatus(), S_OK);
}

namespace {

// Meshes one face with its edges in a local run through the store, as a face run of the tessellator does.
MekTessDiagnostic MeshThrough(MekRIXUVTessStoreZor& store, MekFace& face, const MekRIXZorSettings& settings,
                              int doctor = 0) {
  MekTessSettings::TemporaryActiveNewModeWithVersionning();
  MekTessSettings tessSettings = settings.GetTessSettings();
  tessSettings.SetTypeSortie(0);
  if (doctor) tessSettings.SetDoctor(doctor);
  MekTessellate tessellate(nullptr, tessSettings, settings.GetSoftwareConfiguration(), "Tessellation");
  tessellate.AddFace(&face);
  for (const auto [domain, location] : face.GetBoundaries())
    for (const auto [cell, orientation] : domain->GetCells())
      if (auto* edge = MekCast<MekEdge>(cell)) tessellate.AddEdge(edge);
  store.AskForCurveDataAsPointsFaceD();
  return tessellate.Run(store);
}

}  // namespace

// Face after face, local runs deliver each face to the store at once: every face gets its data cache and every edge
// use its points, the edges that earlier runs sampled being taken from their caches on the cells.
TEST_F(BoxStore, WritesLocalRunsIntoTheWorkingData) {
  std::unique_ptr<MekRIXUVTessStoreZor> store;
  for (MekFace* face : _Sample._Body->GetFaces()) {
    store = MakeStore(3);
    ASSERT_EQ(MeshThrough(*store, *face, _Settings), MekTessDiagnosticDone);
    EXPECT_EQ(store->GetStatus(), S_OK);
  }
  for (MekFace* face : _Sample._Body->GetFaces()) {
    MekRIXUVFaceWTData* faceData = _Data->GetFaceWTData(face);
    MekTessFaceDataCache* cache = faceData->GetData();
    ASSERT_NE(cache, nullptr);
    cache->Release();
    int missing = -1;
    faceData->Verify(missing);
    EXPECT_EQ(missing, 0);
    for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i) {
      EXPECT_GE(faceData->GetCrvWTData(i)->GetNbMeshVertices(), 2);
      MekRawColldouble params;
      faceData->GetCrvWTData(i)->GetLocalParams(params);
      ASSERT_GE(params.Size(), 2);
      EXPECT_EQ(params[1], 0.0);
      EXPECT_EQ(params[params.Size()], 1.0);
    }
  }
  for (MekEdge* edge : _Sample._Body->GetEdges()) {
    MekTessEdgeCacheAccess access;
    access.SetCell(*edge);
    EXPECT_TRUE(access.IsCacheAvailable(Key(), nullptr)) << edge->GetPersistentTag();
    RemoveEdgeCache(*edge, Key(), 0);
  }
  // The face just stored, and only that one, loses its data cache when the mesher gives it up.
  const auto cachedFaces = [&] {
    int count = 0;
    for (MekFace* face : _Sample._Body->GetFaces())
      if (MekTessFaceDataCache* cache = _Data->GetFaceWTData(face)->GetData()) {
        cache->Release();
        ++count;
      }
    return count;
  };
  const int faces = static_cast<int>(_Sample._Body->GetFaces().size());
  store->SetFaceKo();
  EXPECT_EQ(cachedFaces(), faces - 1);
  store->SetFaceKo();
  EXPECT_EQ(cachedFaces(), faces - 1);
}

// Memory refused anywhere in a run through the store reaches the caller: thrown by the mesher, or as the store's
// status.
TEST_F(BoxStore, PassesEveryRefusedAllocationOn) {
  int refusals = 0;
  for (long nth = 1;; ++nth) {
    LayOut();
    bool thrown = false;
    MekStatus status = S_OK;
    MekFailAllocation(nth);
    try {
      const auto store = MakeStore(3);
      MeshThrough(*store, *_Faces[0], _Settings);
      status = store->GetStatus();
    } catch (const MekRIXNoMoreMemoryError&) {
      thrown = true;
    }
    if (MekFailAllocation(0) != 0) break;
    ++refusals;
    EXPECT_TRUE(thrown || status == E_OUTOFMEMORY) << nth;
    for (MekEdge* edge : _Sample._Body->GetEdges()) RemoveEdgeCache(*edge, Key(), 0);
  }
  EXPECT_GT(refusals, 10);
}

// The display layout keeps single precision; the switch sends a store in geometric visualisation to the usual layout.
TEST_F(BoxStore, StoresTheDisplayLayoutUnlessSwitchedOff) {
  struct Case {
    int geomVisu;
    bool switched;
    bool doublePrecision;
  };
  for (const Case& c : {Case{0, false, true}, Case{1, false, false}, Case{1, true, true}}) {
    const ScopedValue off(MekRIXModellerSwitches::DoNotStoreDataForGeomVisu, c.switched);
    LayOut();
    const auto store = MakeStore(3, 1, c.geomVisu);
    ASSERT_EQ(MeshThrough(*store, *_Faces[0], _Settings), MekTessDiagnosticDone);
    MekTessFaceDataCache* cache = _Data->GetFaceWTData(_Faces[0])->GetData();
    ASSERT_NE(cache, nullptr);
    ASSERT_NE(cache->_PolyBuffers.Get(), nullptr);
    EXPECT_EQ(cache->_PolyBuffers->IsDoublePrecision(), c.doublePrecision) << c.geomVisu << " " << c.switched;
    cache->Release();
    for (MekEdge* edge : _Sample._Body->GetEdges()) RemoveEdgeCache(*edge, Key(), c.geomVisu);
  }
}

// Sampled edges keep the store's precision.
TEST_F(BoxStore, KeepsSampledEdgesInTheStoresPrecision) {
  for (const int format : {0, 1}) {
    LayOut();
    const auto store = MakeStore(3, format);
    const double params[] = {1.0, 2.0}, points[6] = {0, 0, 0, 1, 0, 0};
    store->GetEdge(_Edge, 2, points, params, nullptr);
    MekTessEdgeDataCache* filled = EdgeData().GetData();
    ASSERT_NE(filled, nullptr);
    ASSERT_NE(filled->_PolyBuffers.Get(), nullptr);
    EXPECT_EQ(filled->_PolyBuffers->IsDoublePrecision(), format == 1);
    filled->Release();
    RemoveEdgeCache(*_Edge, Key(), 0);
  }
}

// Under the switch the mesher must deliver isolated triangles only, which the tessellators ask it for.
TEST(UVResultStore, ReportsStripsAndFansUnderTheSwitch) {
  SampleBody cylinder = MakeBuiltInBody("cylinder");
  const MekTessellateParam parameter(nullptr, cylinder._Sag);
  MekRIXZorSettings settings(parameter, cylinder._Factory.get());
  const ScopedValue rich(MekRIXModellerSwitches::UseMeshRichItf, true);
  for (const int doctor : {0, static_cast<int>(kDoctorTrianglesOnly)}) {
    MekRIXUVWTData data;
    LayOutUVWorkingData(*cylinder._Body, data);
    MekRIXUVTessStoreZor store(&settings, 3, &data, 1, 0);
    MekClearReports();
    for (MekFace* face : cylinder._Body->GetFaces()) MeshThrough(store, *face, settings, doctor);
    if (doctor == 0) {
      EXPECT_GT(MekGetReports().checkFailures, 0);
      EXPECT_STREQ(MekGetReports().firstText, "ExpressionCheck:iNbStrips == 0 && iNbFans == 0");
    } else {
      EXPECT_EQ(MekGetReports().Count(), 0) << MekGetReports().firstText;
    }
    MekClearReports();
  }
}
