#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tests/support/CacheItems.h"
#include "tests/support/TraceCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

const MekTessellateParamCache kKey = ClassicKey(0.1);

// An edge of the box with its own normalised points, and faces of the box whose boundary lines along it have the
// parameters given. The merge runs on the data side or in the builder.
class ClassicMerge : public ::testing::TestWithParam<bool> {
 protected:
  ~ClassicMerge() override {
    _Faces.clear();
    _Memory->Release();
  }

  bool InBuilder() const { return GetParam(); }

  void SetEdge(const std::vector<double>& own, int sense = 1) {
    _Edge.SetEdge(_Box._Body->GetEdges()[0]);
    _Edge.SetTag(5);
    _Edge.SetSens(sense);
    const std::vector<double> points(3 * own.size(), 0.0);
    ASSERT_EQ(_Edge.Fill(static_cast<int>(own.size()), own.data(), points.data(), nullptr, nullptr), S_OK);
  }

  // A face whose line along the edge has these parameters on vertices 0, 1, ...; no line at all for null.
  MekFaceWTData& AddFace(const std::vector<double>* params) {
    auto& face = *_Faces.emplace_back(std::make_unique<MekFaceWTData>(_Memory));
    face.SetFace(_Box._Body->GetFaces()[_Faces.size() - 1]);
    const int n = params ? std::max<int>(static_cast<int>(params->size()), 1) : 1;
    auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(n, false, false));
    if (params) {
      MekMathPolyBuffers::EdgeVertexLine& line =
          buffers->InitializeEdgeVertexLines(5, static_cast<int>(params->size()));
      for (std::size_t i = 0; i < params->size(); ++i) line._Indices[i] = 3 * static_cast<int>(i);
      line._Params = *params;
    }
    face.SetLocalData(buffers.Get());
    auto* use = _Memory->Place<MekEdgeCurveWTData>(_Memory);
    use->SetFaceWTData(&face);
    use->SetEdgeWTData(&_Edge);
    face.InitCurvesWTData(1);
    face.AddCurveWTData(use);
    _Edge.AddCurveWTData(use);
    return face;
  }

  MekStatus Merge() {
    if (InBuilder()) return _Builder.ComputeEdgeDelta(_Edge);
    int status = 0;
    return _Edge.ComputeEdgeDelta(status);
  }

  std::vector<double> Merged() const {
    const double* ws = nullptr;
    int count = 0;
    _Edge.GetWTParams(ws, count);
    return {ws, ws + count};
  }
  static std::vector<double> Line(const MekFaceWTData& face) {
    const double* params = nullptr;
    int count = 0;
    face.GetCrvWTData(1)->GetLocalParams(params, count);
    return {params, params + count};
  }

  SampleBody _Box = MakeBuiltInBody("box");
  MekRIXMemoryManager* _Memory = MekRIXMemoryManager::Create("MekRIXTessellator");
  MekTessellateParam _Parameters{nullptr, 0.1};
  MekTessBuilder _Builder{_Memory, _Parameters, &kKey};
  std::vector<std::unique_ptr<MekFaceWTData>> _Faces;
  MekEdgeWTData _Edge{_Memory};
};

TEST_P(ClassicMerge, InsertsWhatAUseHasAndCountsEveryFacesSplits) {
  SetEdge({0, 0.5, 1});
  const std::vector<double> finer{0, 0.25, 0.5, 1}, same{0, 0.5, 1};
  MekFaceWTData& first = AddFace(&finer);
  MekFaceWTData& second = AddFace(&same);
  ASSERT_EQ(Merge(), S_OK);
  EXPECT_EQ(_Edge.GetDeltaStatusValue(), 1);
  EXPECT_TRUE(_Edge.IsDeltaComputed());
  EXPECT_THAT(Merged(), ElementsAre(0, 0.25, 0.5, 1));
  EXPECT_EQ(_Edge.GetEdgeIndex(2), 0);
  EXPECT_EQ(first.GetNbSplits(), 0u);
  EXPECT_EQ(second.GetNbSplits(), 1u);
  EXPECT_EQ(second.DeriveNbSplits(), 1u);
  ASSERT_NE(_Edge.GetDeltaCells(), nullptr);
  EXPECT_THAT(*_Edge.GetDeltaCells(), ElementsAre(first.GetFace()));
  if (InBuilder()) {
    // The builder merged in its own workspace: the edge's values, then the inserted one, in parameter order.
    MekTessEdgeParamPool& workspace = *_Builder.GetWorkspace();
    std::vector<double> values, ordered;
    for (int k = 1; k <= workspace.GetValueList().Size(); ++k) values.push_back(workspace.GetValueList()[k]);
    const MekPolyIntDoublyLinkedList& order = workspace.GetOrderList();
    for (int k = order.GetHead(); k != 0; k = order.GetNext(k)) ordered.push_back(values[order.GetValue(k) - 1]);
    EXPECT_THAT(values, ElementsAre(0, 0.5, 1, 0.25));
    EXPECT_THAT(ordered, ElementsAre(0, 0.25, 0.5, 1));
  }
  // A second call changes nothing.
  ASSERT_EQ(Merge(), S_OK);
  EXPECT_EQ(second.GetNbSplits(), 1u);
  EXPECT_THAT(Merged(), ElementsAre(0, 0.25, 0.5, 1));
}

TEST_P(ClassicMerge, InsertsSeveralValuesInOrderAndSnapsNearOnes) {
  SetEdge({0, 1});
  const std::vector<double> two{0, 0.3, 0.6, 1 - 1e-12};
  MekFaceWTData& face = AddFace(&two);
  ASSERT_EQ(Merge(), S_OK);
  EXPECT_THAT(Merged(), ElementsAre(0, 0.3, 0.6, 1));
  EXPECT_THAT(Line(face), ElementsAre(0, 0.3, 0.6, 1));
  // The snap reaches the use alone: the face's buffers, which may be a cell cache's that a save streams, keep theirs.
  MekMathPolyBuffers* buffers = nullptr;
  ASSERT_EQ(face.GetLocalData(buffers), S_OK);
  EXPECT_THAT(buffers->GetEdgeVertexLine(5)->_Params, ElementsAre(0, 0.3, 0.6, 1 - 1e-12));
}

// Values 0.5 and 0.5004 are both the edge's own; a use with 0.5004 matches its own point.
TEST_P(ClassicMerge, MatchesAValueWithItsOwnPointNotANeighbour) {
  SetEdge({0, 0.5, 0.5004, 1});
  const std::vector<double> use{0, 0.5004, 1};
  MekFaceWTData& face = AddFace(&use);
  ASSERT_EQ(Merge(), S_OK);
  EXPECT_EQ(_Edge.GetDeltaStatusValue(), 0);
  EXPECT_THAT(Line(face), ElementsAre(0, 0.5004, 1));
  EXPECT_EQ(face.GetNbSplits(), 1u);
}

// A use that runs past the edge's end is snapped where it can be and fails its split count; the edge is computed.
TEST_P(ClassicMerge, ReportsAUseBeyondTheEdgeAndStillMarksTheEdgeComputed) {
  SetEdge({0, 0.5, 1});
  const std::vector<double> beyond{0, 0.5, 1, 1.2};
  AddFace(&beyond);
  TraceCapture trace;
  EXPECT_EQ(Merge(), E_FAIL);
  EXPECT_TRUE(_Edge.IsDeltaComputed());
  if (InBuilder())
    EXPECT_EQ(trace.Text(), " MekTessBuilder::ComputeEdgeDelta  on break\n");
  else
    EXPECT_EQ(trace.Text(), "");
}

// Edges of four merged points and uses of every kind: the split count is what the rebuild's walk will insert.
TEST_P(ClassicMerge, CountsTheSplitsThatTheWalkInserts) {
  SetEdge({0, 1 / 3.0, 2 / 3.0, 1});
  const std::vector<double> ends{0, 1}, single{1 / 3.0}, every{0, 1 / 3.0, 2 / 3.0, 1};
  MekFaceWTData& withEnds = AddFace(&ends);
  MekFaceWTData& withoutLine = AddFace(nullptr);
  MekFaceWTData& withOne = AddFace(&single);
  MekFaceWTData& withEvery = AddFace(&every);
  Merge();
  EXPECT_EQ(withEnds.GetNbSplits(), 2u);
  EXPECT_EQ(withoutLine.GetNbSplits(), 0u);
  EXPECT_EQ(withEvery.GetNbSplits(), 0u);
  EXPECT_EQ(withOne.GetNbSplits(), withOne.DeriveNbSplits());
  EXPECT_EQ(withEnds.DeriveNbSplits(), 2u);
}

TEST_P(ClassicMerge, GivesTheDeltaStatusOfEdgesAndFaces) {
  SetEdge({0, 0.5, 1});
  const std::vector<double> finer{0, 0.25, 0.5, 1}, same{0, 0.5, 1};
  MekFaceWTData& first = AddFace(&finer);
  MekFaceWTData& second = AddFace(&same);
  int status = 7;
  MekListPtrMekCell cells;
  ASSERT_EQ(second.GetDeltaStatus(status, &cells), S_OK);
  EXPECT_EQ(status, 1);
  EXPECT_THAT(cells, ElementsAre(first.GetFace()));
  // Asked again, the face answers from what it kept, its cells included.
  MekListPtrMekCell again;
  ASSERT_EQ(second.GetDeltaStatus(status, &again), S_OK);
  EXPECT_EQ(status, 1);
  EXPECT_THAT(again, ElementsAre(first.GetFace()));
  MekRawColldouble inserted;
  ASSERT_EQ(_Edge.GetDeltaStatus(status, nullptr, &inserted), S_OK);
  EXPECT_EQ(status, 1);
  EXPECT_THAT(inserted, ElementsAre(0.25));
  // The face that brought the value is among the edge's cells, but is no neighbour of its own.
  MekListPtrMekCell own;
  ASSERT_EQ(first.GetDeltaStatus(status, &own), S_OK);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(own.IsEmpty());
}

// A face whose mesh has no line along the edge cannot be compared yet: the edge stays uncomputed, and so does every
// face on it, with no cell listed.
TEST_P(ClassicMerge, AUseWithoutALineLeavesTheEdgeAndItsFacesUncomputed) {
  SetEdge({0, 0.5, 1});
  const std::vector<double> same{0, 0.5, 1};
  MekFaceWTData& face = AddFace(&same);
  AddFace(nullptr);
  int status = 9;
  MekListPtrMekCell cells;
  ASSERT_EQ(face.GetDeltaStatus(status, &cells), S_OK);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(cells.IsEmpty());
  EXPECT_FALSE(_Edge.IsDeltaComputed());
  EXPECT_EQ(_Edge.GetDeltaStatusValue(), -1);
}

TEST_P(ClassicMerge, AgreeingUsesNeedNoComparison) {
  SetEdge({0, 0.5, 1});
  const std::vector<double> other{0, 0.7, 1};
  AddFace(&other);
  int status = 9;
  ASSERT_EQ(_Edge.GetDeltaStatus(status, nullptr, nullptr), S_OK);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(Merged(), ElementsAre(0, 0.5, 1));
}

INSTANTIATE_TEST_SUITE_P(Sides, ClassicMerge, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Builder" : "WorkingData"; });

}  // namespace
