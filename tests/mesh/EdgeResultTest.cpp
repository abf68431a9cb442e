/*
 * Checks in which form the points of an edge reach a store, and what happens when the store or the
 * geometry fails. A recording store notes which StoreEdge overload was called and with how many
 * points. The mesher must run before edges are asked for, and the format requested on the store at
 * that moment decides the overload. The last test goes round the mesher and delivers a single
 * polyline edge directly.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/polyhedral/MekGeoPolyCurve.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/sampling/CurveRun.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::ElementsAre;
using EdgeResults = RunStateTest;

class EdgeStore final : public MekTessStore {
 public:
  using MekTessStore::StoreEdge;
  // The call is noted before the hook runs, so a delivery that throws is still counted.
  void StoreEdge(MekEdge*, bool, MekTessEdgeIter*) override {
    _Calls.push_back("uses");
    _OnUses();
  }
  void StoreEdge(MekEdge*, bool, int count, float*) override { Note("floats", count); }
  void StoreEdge(MekEdge*, bool, int count, float*, MekTessEdgeIter*) override { Note("floats and uses", count); }
  void StoreEdge(MekEdge*, bool, int count, double*) override { Note("doubles", count); }
  void StoreEdge(MekEdge*, bool, int count, MekMathSetOfPointsND*, MekMathSetOfPointsND*, MekFace*, int*) override {
    Note("sets", count);
  }

  std::vector<std::string> _Calls;
  std::function<void()> _OnUses = [] {};

 private:
  void Note(const std::string& form, int count) { _Calls.push_back(form + " " + std::to_string(count)); }
};

TEST_F(EdgeResults, UsesComeOnlyFromMeshedFaces) {
  const SampleBody box = MakeBuiltInBody("box");
  MekEdge* const edge = box._Body->GetEdges()[0];
  const auto deliverInEachFormat = [&](bool withFaces) {
    // Without a body the mesher gets the lone edge instead, so no face is meshed and there are no
    // uses to hand over.
    MekTessellate mesher(withFaces ? box._Body : nullptr, MekTessSettings(box._Sag));
    if (!withFaces) mesher.AddEdge(edge);
    EdgeStore store;
    mesher.Run(store);
    for (const auto ask : {&MekTessStore::AskForCurveDataAsDoubles, &MekTessStore::AskForCurveDataAsPointsFaceP,
                           &MekTessStore::AskForCurveDataAsPointsFaceF, &MekTessStore::AskForCurveDataAsPointsFaceD,
                           &MekTessStore::AskForCurveDataAsFloatsUV}) {
      (store.*ask)();
      mesher.GetEdge(edge, store);
    }
    return store._Calls;
  };
  // With meshed faces only the plain doubles format carries points; the other four requests all
  // arrive as uses.
  EXPECT_THAT(deliverInEachFormat(true), ElementsAre("doubles 2", "uses", "uses", "uses", "uses"));
  EXPECT_THAT(deliverInEachFormat(false),
              ElementsAre("doubles 2", "sets 2", "floats 2", "doubles 2", "floats and uses 2"));
}

TEST_F(EdgeResults, OnlyRunningOutOfMemoryEscapesFromTheStore) {
  const SampleBody box = MakeBuiltInBody("box");
  MekTessellate mesher(box._Body, MekTessSettings(box._Sag));
  EdgeStore store;
  store.AskForCurveDataAsPointsFace();
  mesher.Run(store);

  store._OnUses = [] { MekError::Throw(MekRIXInputError(1)); };
  EXPECT_EQ(mesher.GetEdges(store), MekTessDiagnosticDone);
  // An input error thrown by the store is swallowed each time, so all 12 edges of the box are
  // still offered. The list was not cleared after Run, so Run itself delivered no edge.
  EXPECT_EQ(store._Calls.size(), 12);
  store._OnUses = [] { MekError::Throw(MekRIXNoMoreMemoryError(1)); };
  EXPECT_THROW(mesher.GetEdges(store), MekRIXNoMoreMemoryError);
}

class HalfReadablePolyline final : public MekIPolyCurve {
 public:
  int GetNbVertices() const override { return 6; }
  int GetFirstVertex() const override { return 1; }
  int GetLastVertex() const override { return 6; }
  int GetNextVertex(int vertex) const override { return vertex < 6 ? vertex + 1 : 0; }
  // Vertices 1 to 3 can be read and 4 to 6 fail, although the polyline announces six. The delivery
  // must therefore count the points it read, giving 3, and not the announced number.
  MekStatus GetVertexPosition(int vertex, MekMathPoint&) const override { return vertex <= 3 ? S_OK : E_FAIL; }
};

TEST_F(EdgeResults, APolyhedralEdgeDeliversOnlyThePointsItCouldRead) {
  const SampleBody box = MakeBuiltInBody("box");
  MekGeoPolyCurve polyline(MekRef<const MekIPolyCurve>::Adopt(new HalfReadablePolyline));
  MekEdge edge(*box._Body->GetVertices()[0], *box._Body->GetVertices()[1], polyline, 1);
  EdgeStore store;
  store.AskForCurveDataAsFloats();
  MekTessEdge(&edge, true, nullptr, nullptr, nullptr, {}, {}, nullptr, nullptr, nullptr).GetResultForPoly(store);
  EXPECT_THAT(store._Calls, ElementsAre("floats 3"));
}

}  // namespace
