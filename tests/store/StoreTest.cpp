/*
 * Checks what a store receives when a meshed body is read back through its callbacks. Each test
 * derives a small store that overrides the callbacks of interest and records what arrives, runs
 * the mesher on a built-in body, and then asks for edges, vertices, points or faces. The form of
 * data asked of the store decides which overload is called, so it is set before the matching Get
 * call.
 */
#include <gmock/gmock.h>

#include <map>
#include <string>

#include "samples/BuiltInBodies.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/results/MekTessIsoIter.h"
#include "tessellation/results/MekTessPointPolyIter.h"
#include "tessellation/results/MekTessVertexIter.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

using Stores = RunStateTest;

// A request that fits is served from the block already held, and a larger one replaces it. A
// copied store takes over the chosen curve form but must get a block of its own.
TEST_F(Stores, GrowTheirBufferAndNeverShareIt) {
  MekTessStore store;
  EXPECT_EQ(store.GiveBuffer(0), nullptr);
  void* first = store.GiveBuffer(100);
  EXPECT_EQ(store.GiveBuffer(50), first);
  EXPECT_NE(store.GiveBuffer(200), first);

  store.AskForCurveDataAsDoubles();
  MekTessStore copy = store;
  EXPECT_EQ(copy.HowShouldIOutputCurveData(), MekTessConstant::kCurveDoubles);
  EXPECT_NE(copy.GiveBuffer(8), store.GiveBuffer(8));
}

TEST_F(Stores, GetAnIteratorForAFaceEdgeAndTheFallbackForAWire) {
  struct Store : MekTessStore {
    using MekTessStore::StoreEdge;
    void StoreEdge(MekEdge*, bool, MekTessEdgeIter*) override { form = "iterator"; }
    void StoreEdge(MekEdge*, bool, int, double*) override { form = "doubles"; }
    // The float form also brings an iterator over the edge's uses; each of the count parameters of
    // use 0 must come with a known status.
    void StoreEdge(MekEdge*, bool, int count, float*, MekTessEdgeIter* uses) override {
      std::vector<double> parameters(count);
      std::vector<short> statuses(count);
      uses->GetEdgeW(0, parameters.data(), statuses.data());
      EXPECT_THAT(statuses, ::testing::Each(MekTessEdgeIter::kWKnown));
      form = "floats";
    }
    std::string form;
  } store;
  // Answers the form of the last edge delivered. It is not cleared between bodies, but each
  // expectation differs from the one before, so a leftover value would fail.
  const auto formOf = [&](const char* name) {
    const SampleBody sample = MakeBuiltInBody(name);
    MekTessellate mesher(sample._Body, MekTessSettings(sample._Sag));
    mesher.Run(store);
    mesher.GetEdges(store);
    return store.form;
  };
  store.AskForCurveDataAsPointsFaceD();
  EXPECT_EQ(formOf("box"), "iterator");
  EXPECT_EQ(formOf("wire"), "doubles");
  store.AskForCurveDataAsFloatsUV();
  EXPECT_EQ(formOf("wire"), "floats");
}

TEST_F(Stores, FindACornerOfABoxOnThreeFacesAndThreeEdges) {
  struct Store : MekTessStore {
    using MekTessStore::StoreVertex;
    void StoreVertex(MekVertex* vertex, bool, MekTessVertexIter* places) override {
      for (; !places->IsExhausted(); places->GoToNext()) {
        EXPECT_EQ(MekMathPoint(places->GetVertexXyz()), vertex->GetPoint()->GetMathPoint());
        // Counts by face where the place has one, and otherwise by the end of an edge, so one map
        // serves both requests.
        ++visits[places->GetFace() ? static_cast<void*>(places->GetFace()) : places->GetPoec()];
      }
    }
    std::map<void*, int> visits;
  } store;
  const SampleBody box = MakeBuiltInBody("box");
  MekTessellate mesher(box._Body, MekTessSettings(box._Sag));
  mesher.Run(store);

  store.AskForVertexDataAsPointsFaceP();
  mesher.GetVertices(store);
  // Eight corners on three faces each make 24 visits, four for each of the six faces.
  EXPECT_THAT(store.visits, ::testing::AllOf(::testing::SizeIs(6), ::testing::Each(::testing::Pair(::testing::_, 4))));
  // The face keys must go first, or the next count would come to 30 instead of 24.
  store.visits.clear();
  store.AskForVertexDataAsPoec();
  mesher.GetVertices(store);
  // Twelve edges with two ends each give 24 separate keys.
  EXPECT_EQ(store.visits.size(), 24u);
}

TEST_F(Stores, NumberASharedPointOnceInIndexOnlyOutput) {
  struct Store : MekTessStore {
    using MekTessStore::StorePoint;
    void StorePoint(MekTessPointPolyIter* copies, int& number) override {
      // The number is taken before the counter is added, so the first point gets 0 and each number
      // is the index of its own counter.
      number = static_cast<int>(copyCounts.size());
      for (copyCounts.push_back(0); !copies->IsExhausted(); copies->GoToNext()) ++copyCounts.back();
    }
    std::vector<int> copyCounts;
  } store;
  const SampleBody box = MakeBuiltInBody("box");
  MekTessSettings settings(box._Sag);
  settings.SetTypeSortie(kOutputIndexOnly);
  MekTessellate mesher(box._Body, settings);
  mesher.Run(store);
  EXPECT_EQ(mesher.GetPoints(store), MekTessDiagnosticDone);
  // Eight entries show that each corner was numbered once, and the 3 in each that its copies on
  // three faces came together.
  EXPECT_EQ(store.copyCounts, std::vector(8, 3));
}

TEST_F(Stores, GetIsoLinesThatKeepTheirParameter) {
  struct Store : MekTessStore {
    using MekTessStore::StoreFace;
    void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, MekTessPointIter* points, int, MekTessStripeIter* strips,
                   int, MekTessFanIter* fans, int, MekTessPolyIter* polygons, int, MekTessTrianIter* triangles,
                   int count, MekTessIsoIter* lines) override {
      const FaceMesh mesh(1, *points, *strips, *fans, *polygons, *triangles);
      for (; !lines->IsExhausted(); lines->GoToNext(), --count) {
        std::vector<int> numbers(lines->GetIsoNbPts());
        lines->GetIsoNuPts(numbers.data());
        // The parameter a line keeps is numbered from 1, while uv is indexed from 0.
        const int axis = lines->GetIsoparam() - 1;
        for (const int number : numbers)
          EXPECT_NEAR(mesh.points[number].uv[axis], mesh.points[numbers[0]].uv[axis], 1e-3);
        ++linesAlong[axis];
      }
      // The count announced must match the number of lines the iterator gave.
      EXPECT_EQ(count, 0);
    }
    int linesAlong[2] = {};
  } store;
  const SampleBody torus = MakeBuiltInBody("torus");
  MekTessSettings settings(torus._Sag);
  settings.SetCalIsopare(1);
  MekTessellate mesher(torus._Body, settings);
  mesher.Run(store);
  mesher.GetFaces(store);
  EXPECT_THAT(store.linesAlong, ::testing::Each(::testing::Gt(0)));
}

}  // namespace
