// The classic result store over classic working data laid out from the built-in box, fed by hand-made edge iterators
// where exact values matter and by the mesher where the whole path does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekCrvParam.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekError.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/core/MekTessModes.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/modeller/MekTessStoreZor.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekVertexWTData.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tests/support/HandMadeMeshes.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TraceCapture.h"

namespace {

using ::testing::ElementsAre;

struct SideFixture {
  std::vector<int> numbers;
  std::vector<double> params;
  std::vector<short> qualities;
  unsigned char sameSense = 1;
};

// Sides 1 and 2 of an edge, one per face given.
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

SideFixture Side(std::vector<double> params, short quality = 1) {
  SideFixture side;
  for (std::size_t i = 0; i < params.size(); ++i) side.numbers.push_back(static_cast<int>(i));
  side.qualities.assign(params.size(), quality);
  side.params = std::move(params);
  return side;
}

class ClassicStore : public ::testing::Test {
 protected:
  ClassicStore()
      : _Sample(MakeBuiltInBody("box")),
        _Parameter(nullptr, _Sample._Sag),
        _Settings(_Parameter, _Sample._Factory.get()) {
    _Settings.GetTessellateParamCache(_Key);
    MekTessBuilder builder(_Memory, _Parameter, &_Key);
    builder.PreProcessBody(*_Sample._Body, _Data);
    _Edge = _Sample._Body->GetEdges()[0];
    for (MekCell* cell : _Edge->GetCellsAround(_Sample._Body))
      if (auto* face = MekCast<MekFace>(cell)) _Faces.push_back(face);
  }

  std::unique_ptr<MekTessStoreZor> MakeStore(int mode = 3, int format = 1, int geomVisu = 0, int global = 0,
                                             MekWTData* data = nullptr) {
    return std::make_unique<MekTessStoreZor>(&_Settings, mode, data ? data : &_Data, format, geomVisu, global);
  }
  // Working data of the whole box, laid out afresh in the fixture's arena.
  std::unique_ptr<MekWTData> FreshData() {
    auto data = std::make_unique<MekWTData>(_Memory);
    MekTessBuilder builder(_Memory, _Parameter, &_Key);
    builder.PreProcessBody(*_Sample._Body, *data);
    return data;
  }
  // Every edge and face cache of the box goes, in both container modes.
  void RemoveCaches() {
    for (const int geomVisu : {0, 1}) {
      MekTessEdgeCacheAccess edges;
      MekTessFaceCacheAccess faces;
      edges.SetGeomVisu(geomVisu);
      faces.SetGeomVisu(geomVisu);
      for (MekEdge* edge : _Sample._Body->GetEdges()) {
        edges.SetCell(*edge);
        edges.RemoveFromCache(_Key, _Settings.GetSoftwareConfiguration());
      }
      for (MekFace* face : _Sample._Body->GetFaces()) {
        faces.SetCell(*face);
        faces.RemoveFromCache(_Key, _Settings.GetSoftwareConfiguration());
      }
    }
  }
  // Gives both faces of the edge a mesh of eight points, so that their uses have buffers to take lines.
  void MeshFaces() {
    for (MekFace* face : _Faces) {
      handmade::Points points(8);
      MekFaceWTData* faceData = _Data.GetFaceWTData(face);
      ASSERT_EQ(faceData->StoreData(0, 8, &points, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, &_Settings, nullptr),
                S_OK);
    }
  }
  // The edge's record filled with three points at the parameters 0, 0.3 and 1, between the limits 0 and 1.
  void FillEdge(const std::vector<double>& points) {
    MekEdgeWTData& edgeData = *_Data.GetEdgeWTData(_Edge);
    const double params[] = {0.0, 0.3, 1.0};
    ASSERT_EQ(edgeData.Fill(3, params, points.data(), nullptr, nullptr), S_OK);
    edgeData.Init(0.0, 1.0);
  }
  void StoreSides(std::vector<SideFixture> sides) {
    FixtureEdgeIter iterator(*_Edge, _Faces, std::move(sides));
    MakeStore()->StoreEdge(_Edge, true, &iterator);
  }
  // The line of the edge in face f: its vertex numbers and values.
  std::pair<std::vector<int>, std::vector<double>> Line(int f) {
    MekMathPolyBuffers* buffers = nullptr;
    _Data.GetFaceWTData(_Faces[static_cast<std::size_t>(f)])->GetLocalData(buffers);
    for (const auto& line : buffers->GetEdgeVertexLines())
      if (line._EdgeTag == _Edge->GetPersistentTag()) {
        std::vector<int> numbers;
        for (const int index : line._Indices) numbers.push_back(index / 3);
        return {numbers, line._Params};
      }
    return {};
  }
  std::vector<double> Limits() {
    double low = 0, high = 0;
    int orientation = 0;
    _Data.GetEdgeWTData(_Edge)->GetBoundingLimits(low, high, orientation);
    return {low, high, static_cast<double>(orientation)};
  }

  // The arena outlives the records placed in it.
  struct Arena {
    ~Arena() { memory->Release(); }
    MekRIXMemoryManager* memory = MekRIXMemoryManager::Create("MekRIXTessellator");
  } _Arena;
  MekRIXMemoryManager* _Memory = _Arena.memory;
  SampleBody _Sample;
  MekTessellateParam _Parameter;
  MekRIXZorSettings _Settings;
  MekTessellateParamCache _Key;
  MekWTData _Data{_Memory};
  MekEdge* _Edge = nullptr;
  std::vector<MekFace*> _Faces;
};

TEST_F(ClassicStore, AnswersTheMesherFromItsFilteredModes) {
  for (const auto& [mode, local] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 1}})
    EXPECT_EQ(MakeStore(mode)->UseLocalTessellation(), local) << mode;
  EXPECT_EQ(MakeStore(3, 1, 0, 1)->UseLocalTessellation(), 0);
  EXPECT_EQ(MakeStore(3, 5)->GetCacheFormat(), 1);
  EXPECT_EQ(MakeStore(3, 0)->GetCacheFormat(), 0);
  EXPECT_EQ(MakeStore(3, 1, 5)->GeomVisu(), 0);
  EXPECT_EQ(MakeStore(3, 1, 1)->GeomVisu(), 1);
  EXPECT_EQ(MakeStore(3, 1, 0, 5)->GetGlobalMode(), 0);
  const auto store = MakeStore();
  for (MekFace* face : _Sample._Body->GetFaces()) EXPECT_TRUE(store->DoYouNeed(face));
  for (MekEdge* edge : _Sample._Body->GetEdges()) EXPECT_TRUE(store->DoYouNeed(edge));
  EXPECT_FALSE(MakeStore(3, 1, 0, 1)->IsCacheAvailable(_Edge));
}

TEST(ClassicStoreCleaning, CleansLinesAsTheRuleSays) {
  struct Case {
    std::vector<double> values;
    MekStatus status;
    std::vector<double> cleaned;
    std::vector<int> numbers;
  };
  const double e = 1e-9;
  const std::vector<Case> cases = {
      {{0.3}, S_OK, {0.0, 1.0}, {0, 0}},
      {{-1, -1, -1, -1}, E_FAIL, {-1}, {3}},
      {{0.0, 1.0}, S_OK, {0.0, 1.0}, {0, 1}},
      {{0.0, 0.5, 0.4, 1.0}, S_OK, {0.0, 0.5, 1.0}, {0, 1, 3}},
      {{0.0, 0.5, 0.5 + e / 2, 1.0}, S_OK, {0.0, 0.5, 1.0}, {0, 1, 3}},
      {{0.0, 0.5, 1.0 - e / 2, 1.0}, S_OK, {0.0, 0.5, 1.0}, {0, 1, 3}},
      {{0.0, 0.5, 1.0, 1.0}, S_OK, {0.0, 0.5, 1.0}, {0, 1, 3}},
      {{0.0, 0.5, 0.9}, E_FAIL, {0.0, 0.5, 0.9}, {0, 1, 2}},
      // An inner entry below 0 goes, even after a lower one.
      {{-1.0, -0.5, 1.0}, E_FAIL, {-1.0, 1.0}, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.values));
    std::vector<double> values = c.values;
    std::vector<int> numbers(values.size());
    std::iota(numbers.begin(), numbers.end(), 0);
    EXPECT_EQ(MekTessStoreZor::CleanLine(numbers, values, e), c.status);
    EXPECT_EQ(values, c.cleaned);
    EXPECT_EQ(numbers, c.numbers);
  }
  std::vector<double> empty;
  std::vector<int> none;
  EXPECT_EQ(MekTessStoreZor::CleanLine(none, empty, e), E_FAIL);
}

// Each side becomes its face's line, its values normalised between the edge's limits and in the edge's direction.
TEST_F(ClassicStore, WritesEachSideAsItsFacesLine) {
  MeshFaces();
  _Data.GetEdgeWTData(_Edge)->Init(2.0, 6.0);
  const std::vector<double> limits = Limits();
  const double a = limits[0], b = limits[1];
  ASSERT_EQ(limits[2], 1.0);
  SideFixture reversed = Side({b, a + (b - a) * 0.25, a});
  reversed.sameSense = 0;
  StoreSides({Side({a, a + (b - a) * 0.5, b}), reversed});
  {
    int uses = 0;
    for (MekEdgeCurveWTData* use = _Data.GetEdgeWTData(_Edge)->GetFirstCurveWTData(); use; use = use->GetNext()) ++uses;
    EXPECT_EQ(uses, 2) << "faces " << _Faces.size();
    FixtureEdgeIter it(*_Edge, _Faces, {Side({a}), Side({a})});
    EXPECT_NE(it.GetPCurve(2), nullptr);
  }
  EXPECT_THAT(Line(0).first, ElementsAre(0, 1, 2));
  EXPECT_THAT(Line(0).second, ElementsAre(0.0, 0.5, 1.0));
  EXPECT_THAT(Line(1).first, ElementsAre(2, 1, 0));
  EXPECT_THAT(Line(1).second, ElementsAre(0.0, 0.25, 1.0));

  // A one-point side becomes (0, 1) on its point twice; a side without parameters keeps a single entry.
  StoreSides({Side({a}), Side({a, a, a, a}, 0)});
  EXPECT_THAT(Line(0).first, ElementsAre(0, 0));
  EXPECT_THAT(Line(0).second, ElementsAre(0.0, 1.0));
  EXPECT_THAT(Line(1).second, ElementsAre(-1.0));
}

TEST_F(ClassicStore, MapsTheHighLimitToZeroForAReversedEdgeAndSpacesADegenerateOneEvenly) {
  MeshFaces();
  MekEdgeWTData& edgeData = *_Data.GetEdgeWTData(_Edge);
  edgeData.Init(4.0, 2.0);
  StoreSides({Side({4.0, 3.0, 2.0}), Side({4.0, 2.5, 2.0})});
  EXPECT_THAT(Line(0).second, ElementsAre(0.0, 0.5, 1.0));
  EXPECT_THAT(Line(1).second, ElementsAre(0.0, 0.75, 1.0));
  edgeData.Init(2.0, 2.0);
  SideFixture against = Side({2.0, 2.0, 2.0});
  against.sameSense = 0;
  StoreSides({Side({2.0, 2.0, 2.0}), against});
  EXPECT_THAT(Line(0).second, ElementsAre(0.0, 0.5, 1.0));
  EXPECT_THAT(Line(1).first, ElementsAre(2, 1, 0));
  EXPECT_THAT(Line(1).second, ElementsAre(0.0, 0.5, 1.0));
}

// Sides snap to the parameters of the edge's data cache, but never at their ends, and a side that equals them in
// reverse order is left as it is.
TEST_F(ClassicStore, SnapsSidesToTheEdgesCachedParameters) {
  MeshFaces();
  FillEdge({0, 0, 0, 1, 1, 1, 2, 2, 2});
  StoreSides({Side({0.0, 0.35, 1.0}), Side({0.02, 0.5, 1.0})});
  EXPECT_THAT(Line(0).second, ElementsAre(0.0, 0.3, 1.0));
  EXPECT_THAT(Line(1).second, ElementsAre(0.02, 0.3, 1.0));
}

// The face's boundary points along the line take the very coordinates of the edge's points of equal parameter; a
// value the edge lacks takes the point of the edge's curve there.
TEST_F(ClassicStore, GivesTheFacesBoundaryPointsTheEdgesCoordinates) {
  MeshFaces();
  FillEdge({7, 0, 0, 7, 1, 1, 7, 2, 2});
  StoreSides({Side({0.0, 0.3, 0.6, 1.0}), Side({0.0, 0.3, 0.6, 1.0})});
  MekCrvParam at;
  at.SetParam(0.6, _Edge->GetStartPoint()->GetParam(), _Edge->GetEndPoint()->GetParam());
  const MekMathPoint onCurve = _Edge->GetCurve()->EvalPoint(at);
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    MekMathPolyBuffers* buffers = nullptr;
    ASSERT_FALSE(MekFailed(_Data.GetFaceWTData(_Faces[static_cast<std::size_t>(f)])->GetLocalData(buffers)));
    const std::vector<float>& xyz = buffers->GetVertexCoordinates();
    ASSERT_GE(xyz.size(), 12u);
    for (const auto& [point, expected] : std::vector<std::pair<int, std::vector<double>>>{
             {0, {7, 0, 0}}, {1, {7, 1, 1}}, {3, {7, 2, 2}}, {2, {onCurve[0], onCurve[1], onCurve[2]}}})
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_FLOAT_EQ(xyz[static_cast<std::size_t>(3 * point + axis)], static_cast<float>(expected[axis]))
            << point << " " << axis;
  }
}

TEST_F(ClassicStore, ReportsSidesOfDifferentCountsAndCopiesTheBetterSideUnderTheSwitch) {
  MeshFaces();
  _Data.GetEdgeWTData(_Edge)->Init(0.0, 1.0);
  {
    TraceCapture trace;
    StoreSides({Side({0.0, 0.2, 0.4, 0.6, 1.0}), Side({0.0, 0.2, 0.4, 0.6, 0.8, 1.0})});
    EXPECT_EQ(trace.Text(), " -> Boudary Pb in MekTessStoreZor::StoreEdge : " +
                                std::to_string(_Edge->GetPersistentTag()) + " - NbPtsCrv[0] = 5 != NbPtsCrv[1] = 6\n");
  }
  SideFixture computed = Side({0.0, 0.26, 0.5, 1.0}, 2);
  for (const bool synchro : {false, true}) {
    ScopedValue on(MekRIXModellerSwitches::SynchroCrvLocalParams, synchro);
    StoreSides({Side({0.0, 0.25, 0.5, 1.0}), computed});
    EXPECT_THAT(Line(1).second, ElementsAre(0.0, synchro ? 0.25 : 0.26, 0.5, 1.0)) << synchro;
  }
}

// Meshes one face with its edges in a local run through the store, as a face run of the tessellator does.
MekTessDiagnostic MeshThrough(MekTessStoreZor& store, MekFace& face, const MekRIXZorSettings& settings, int doctor = 0,
                              bool fetch = false) {
  MekTessSettings::TemporaryActiveNewModeWithVersionning();
  MekTessSettings tessSettings = settings.GetTessSettings();
  tessSettings.SetTypeSortie(0);
  if (doctor != 0) tessSettings.SetDoctor(doctor);
  MekTessellate tessellate(nullptr, tessSettings, settings.GetSoftwareConfiguration(), "Tessellation");
  tessellate.AddFace(&face);
  for (const auto [domain, location] : face.GetBoundaries())
    for (const auto [cell, orientation] : domain->GetCells())
      if (auto* edge = MekCast<MekEdge>(cell)) tessellate.AddEdge(edge);
  const MekTessDiagnostic diagnostic = tessellate.Run(store);
  if (fetch && diagnostic == MekTessDiagnosticDone) {
    tessellate.GetFaces(store);
    store.AskForCurveDataAsPoints();
    tessellate.GetEdges(store);
  }
  return diagnostic;
}

// Face after face, local runs deliver every face with a line for each of its edges, from exactly 0 to exactly 1; the
// face that the mesher gives up last loses its cache.
TEST_F(ClassicStore, WritesLocalRunsIntoTheWorkingData) {
  std::unique_ptr<MekTessStoreZor> store;
  for (MekFace* face : _Sample._Body->GetFaces()) {
    store = MakeStore(3);
    ASSERT_EQ(MeshThrough(*store, *face, _Settings), MekTessDiagnosticDone);
    EXPECT_EQ(store->GetStatus(), S_OK);
  }
  for (MekFace* face : _Sample._Body->GetFaces()) {
    MekFaceWTData* faceData = _Data.GetFaceWTData(face);
    MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(faceData->GetData());
    ASSERT_TRUE(cache);
    int missing = -1;
    faceData->Verify(missing);
    EXPECT_EQ(missing, 0);
    const auto& lines = cache->_PolyBuffers->GetEdgeVertexLines();
    EXPECT_EQ(lines.size(), faceData->GetNbCrvs());
    for (const auto& line : lines) {
      ASSERT_GE(line._Params.size(), 2u);
      EXPECT_EQ(line._Params.front(), 0.0);
      EXPECT_EQ(line._Params.back(), 1.0);
    }
  }
  store->SetFaceKo();
  int cached = 0;
  for (MekFace* face : _Sample._Body->GetFaces())
    if (MekRef<MekTessFaceDataCache>::Adopt(_Data.GetFaceWTData(face)->GetData())) ++cached;
  EXPECT_EQ(cached, static_cast<int>(_Sample._Body->GetFaces().size()) - 1);
}

// An edge cached by an earlier run is offered to the mesher from its cache in arrays that the store keeps and reuses;
// the edge's record, which has no cache yet, takes them, with the curve parameters of the edge's ends as its limits.
TEST_F(ClassicStore, OffersACachedEdgeAndFillsItsRecordFromIt) {
  ASSERT_EQ(MeshThrough(*MakeStore(3), *_Faces[0], _Settings), MekTessDiagnosticDone);
  const std::unique_ptr<MekWTData> data = FreshData();
  const auto store = MakeStore(3, 1, 0, 0, data.get());
  ASSERT_TRUE(store->IsCacheAvailable(_Edge));
  int count = 0;
  double *points = nullptr, *params = nullptr;
  MekTessPointOnEdgeCache* chain = nullptr;
  store->SetEdge(_Edge, count, points, params, chain);
  ASSERT_GE(count, 2);
  ASSERT_NE(points, nullptr);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(chain, nullptr);
  EXPECT_EQ(params[0], 0.0);
  EXPECT_EQ(params[count - 1], 1.0);
  MekEdgeWTData& edgeData = *data->GetEdgeWTData(_Edge);
  EXPECT_TRUE(MekRef<MekTessEdgeDataCache>::Adopt(edgeData.GetData()));
  double low = 0, high = 0;
  int orientation = 0;
  edgeData.GetBoundingLimits(low, high, orientation);
  const double start = _Edge->GetStartPoint()->GetParam().GetParam();
  const double end = _Edge->GetEndPoint()->GetParam().GetParam();
  ASSERT_NE(start, end);
  EXPECT_EQ(low, std::min(start, end));
  EXPECT_EQ(high, std::max(start, end));
  int again = 0;
  double *pointsAgain = nullptr, *paramsAgain = nullptr;
  store->SetEdge(_Edge, again, pointsAgain, paramsAgain, chain);
  EXPECT_EQ(again, count);
  EXPECT_EQ(pointsAgain, points);
  EXPECT_EQ(paramsAgain, params);
  RemoveCaches();
}

// A delivered vertex gives its record its position once: the first delivery wins.
TEST_F(ClassicStore, WritesAVertexPositionOnce) {
  MekVertex* vertex = _Edge->GetStartVertex();
  ASSERT_NE(_Data.GetVertexWTData(vertex), nullptr);
  const auto store = MakeStore();
  const MekMathPoint first{1, 2, 3}, second{4, 5, 6};
  store->StoreVertex(vertex, &first, true, nullptr, 0);
  store->StoreVertex(vertex, &second, true, nullptr, 0);
  const double* position = _Data.GetVertexWTData(vertex)->GetVertexPosition();
  ASSERT_NE(position, nullptr);
  EXPECT_THAT(std::vector<double>(position, position + 3), ElementsAre(1.0, 2.0, 3.0));
}

// The display layout keeps single precision whatever the format; the switch sends a store in geometric visualisation
// to the usual layout.
TEST_F(ClassicStore, StoresTheDisplayLayoutUnlessSwitchedOff) {
  struct Case {
    int geomVisu;
    bool switched;
    bool doublePrecision;
  };
  for (const Case& c : {Case{0, false, true}, Case{1, false, false}, Case{1, true, true}}) {
    SCOPED_TRACE(::testing::Message() << c.geomVisu << " " << c.switched);
    const ScopedValue off(MekRIXModellerSwitches::DoNotStoreDataForGeomVisu, c.switched);
    const std::unique_ptr<MekWTData> data = FreshData();
    const auto store = MakeStore(3, 1, c.geomVisu, 0, data.get());
    ASSERT_EQ(MeshThrough(*store, *_Faces[0], _Settings), MekTessDiagnosticDone);
    EXPECT_EQ(store->GetStatus(), S_OK);
    MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(data->GetFaceWTData(_Faces[0])->GetData());
    ASSERT_TRUE(cache);
    ASSERT_NE(cache->_PolyBuffers.Get(), nullptr);
    EXPECT_EQ(cache->_PolyBuffers->IsDoublePrecision(), c.doublePrecision);
    EXPECT_EQ(data->GetFaceWTData(_Faces[0])->TrianglesOrientedAsSurf(), c.doublePrecision ? 1 : 0);
    RemoveCaches();
  }
}

// Under the switch the mesher must deliver isolated triangles only, which the tessellator asks it for.
TEST_F(ClassicStore, ReportsStripsAndFansUnderTheSwitch) {
  SampleBody cylinder = MakeBuiltInBody("cylinder");
  const MekTessellateParam parameter(nullptr, cylinder._Sag);
  MekRIXZorSettings settings(parameter, cylinder._Factory.get());
  MekTessellateParamCache key;
  settings.GetTessellateParamCache(key);
  const ScopedValue rich(MekRIXModellerSwitches::UseMeshRichItf, true);
  for (const int doctor : {0, static_cast<int>(kDoctorTrianglesOnly)}) {
    MekWTData data(_Memory);
    MekTessBuilder(_Memory, parameter, &key).PreProcessBody(*cylinder._Body, data);
    MekTessStoreZor store(&settings, 3, &data, 1, 0, 0);
    MekClearReports();
    for (MekFace* face : cylinder._Body->GetFaces()) MeshThrough(store, *face, settings, doctor);
    if (doctor == 0) {
      EXPECT_GT(MekGetReports().checkFailures, 0);
      EXPECT_STREQ(MekGetReports().firstText, "ExpressionCheck:iNbStrips == 0 && iNbFans == 0");
    } else {
      EXPECT_EQ(MekGetReports().Count(), 0) << MekGetReports().firstText;
    }
    MekClearReports();
    for (MekEdge* edge : cylinder._Body->GetEdges()) {
      MekTessEdgeCacheAccess access;
      access.SetCell(*edge);
      access.RemoveFromCache(key, settings.GetSoftwareConfiguration());
    }
  }
}

// In global mode the store files each face's cache itself as the face arrives, and takes it back when the face is
// given up; it needs only the cells without one, and neither offers nor looks for edge caches.
TEST_F(ClassicStore, FilesFacesAndNeedsOnlyUncachedCellsInGlobalMode) {
  const MekRef<MekSoftwareConfiguration> configuration =
      MekRef<MekSoftwareConfiguration>::Adopt(MekCreateSoftwareConfiguration(0));
  const MekTessellateParam parameter(configuration.Get(), _Sample._Sag);
  MekRIXZorSettings settings(parameter, _Sample._Factory.get());
  const std::unique_ptr<MekWTData> data = FreshData();
  // Without a configuration nothing can be filed, so every cell is needed.
  EXPECT_TRUE(MakeStore(3, 1, 0, 1, data.get())->DoYouNeed(_Faces[0]));
  const auto store = std::make_unique<MekTessStoreZor>(&settings, 3, data.get(), 1, 0, 1);
  EXPECT_TRUE(store->DoYouNeed(_Faces[0]));
  EXPECT_TRUE(store->DoYouNeed(nullptr));
  ASSERT_EQ(MeshThrough(*store, *_Faces[0], settings, 0, true), MekTessDiagnosticDone);
  EXPECT_EQ(store->GetStatus(), S_OK);
  MekTessellateParamCache key;
  settings.GetTessellateParamCache(key);
  MekTessFaceCacheAccess faces;
  faces.SetCell(*_Faces[0]);
  EXPECT_TRUE(faces.IsCacheAvailable(key, configuration.Get()));
  EXPECT_FALSE(store->DoYouNeed(_Faces[0]));
  EXPECT_TRUE(store->DoYouNeed(_Faces[1]));
  {
    // Settings that ask for vertex UVs need a face again whose cache can be read, so that its new cache gets them.
    MekTessellateParam withUVs(configuration.Get(), _Sample._Sag);
    withUVs.DoGenerateVertexUVs(1);
    MekRIXZorSettings uvSettings(withUVs, _Sample._Factory.get());
    MekTessellateParamCache uvKey;
    uvSettings.GetTessellateParamCache(uvKey);
    faces.SetCell(*_Faces[0]);
    ASSERT_TRUE(faces.IsCacheAvailable(uvKey, configuration.Get()));
    EXPECT_TRUE(MekTessStoreZor(&uvSettings, 3, data.get(), 1, 0, 1).DoYouNeed(_Faces[0]));
  }
  // A local store of the same run's edge finds its cache; a global one never does, and offers none.
  EXPECT_TRUE(MekTessStoreZor(&settings, 3, data.get(), 1, 0, 0).IsCacheAvailable(_Edge));
  EXPECT_FALSE(store->DoYouNeed(_Edge));
  EXPECT_FALSE(store->IsCacheAvailable(_Edge));
  int count = -1;
  double *points = nullptr, *params = nullptr;
  MekTessPointOnEdgeCache* chain = nullptr;
  store->SetEdge(_Edge, count, points, params, chain);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(points, nullptr);
  // A face that the mesher gives up after its delivery keeps no cache on its cell, and is needed again.
  store->SetFaceKo();
  faces.SetCell(*_Faces[0]);
  EXPECT_FALSE(faces.IsCacheAvailable(key, configuration.Get()));
  EXPECT_TRUE(store->DoYouNeed(_Faces[0]));
  for (MekFace* face : _Sample._Body->GetFaces()) {
    faces.SetCell(*face);
    faces.RemoveFromCache(key, configuration.Get());
  }
  MekTessEdgeCacheAccess edges;
  for (MekEdge* edge : _Sample._Body->GetEdges()) {
    edges.SetCell(*edge);
    edges.RemoveFromCache(key, configuration.Get());
  }
}

// Memory refused anywhere in a run through the store reaches the caller: thrown by the mesher, or as the store's
// status.
TEST_F(ClassicStore, PassesEveryRefusedAllocationOn) {
  int refusals = 0;
  for (long nth = 1;; ++nth) {
    const std::unique_ptr<MekWTData> data = FreshData();
    bool thrown = false;
    MekStatus status = S_OK;
    MekFailAllocation(nth);
    try {
      const auto store = MakeStore(3, 1, 0, 0, data.get());
      MeshThrough(*store, *_Faces[0], _Settings);
      status = store->GetStatus();
    } catch (const MekRIXNoMoreMemoryError&) {
      thrown = true;
    }
    if (MekFailAllocation(0) != 0) break;
    ++refusals;
    EXPECT_TRUE(thrown || status == E_OUTOFMEMORY) << nth;
    RemoveCaches();
  }
  EXPECT_GT(refusals, 10);
}

// The edge uses' own arrays: a refused one is the store's status, with the failure's message.
TEST_F(ClassicStore, GivesAnEdgeUseWhoseArraysAreRefusedAsOutOfMemory) {
  MeshFaces();
  _Data.GetEdgeWTData(_Edge)->Init(0.0, 1.0);
  FixtureEdgeIter iterator(*_Edge, _Faces, {Side({0.0, 0.5, 1.0}), Side({0.0, 0.5, 1.0})});
  const auto store = MakeStore();
  TraceCapture trace;
  MekFailAllocation(1);
  store->StoreEdge(_Edge, true, &iterator);
  MekFailAllocation(0);
  EXPECT_EQ(store->GetStatus(), E_OUTOFMEMORY);
  EXPECT_EQ(trace.Text(),
            "MekTessStoreZor::StoreEdge Failed for edge :" + std::to_string(_Edge->GetPersistentTag()) + "\n");
}

}  // namespace
