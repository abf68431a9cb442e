/*
 * Builds working data and cell wrappers by hand, without a mesher run, and checks how the tables
 * keep them. The tests cover the order of iteration, the refusal of entries beyond a limit, the
 * chain of uses that faces share on an edge, and the reference counts of wrappers. The box serves
 * mainly as a source of real cells to use as keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/system/MekTemporaryArray.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/rebuild/MekRIXUVCell.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVLoopWTData.h"
#include "tessellation/rebuild/MekRIXUVVertexWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Cells are entered against the order of their addresses, so that an address-ordered walk would show.
TEST(WorkingDataTables, IteratorsFollowTheOrderOfEntry) {
  const SampleBody sample = MakeBuiltInBody("box");
  std::vector<MekEdge*> edges(sample._Body->GetEdges().begin(), sample._Body->GetEdges().end());
  std::sort(edges.begin(), edges.end(), std::greater<>());
  MekRIXUVWTData data;
  for (MekEdge* edge : edges) {
    MekRIXUVEdgeWTData* made = nullptr;
    EXPECT_EQ(data.AddEdgeWTData(*edge, made), S_OK);
    // The table files the record under the edge, but the record's own edge is set here, which lets
    // the walk below compare the two.
    made->SetEdge(edge);
  }
  std::vector<MekEdge*> walked;
  for (MekRIXUVEdgeWTDataIterator it(data); !it.End(); ++it) {
    EXPECT_EQ(it.GetData()->GetEdge(), it.GetEdge());
    walked.push_back(it.GetEdge());
  }
  EXPECT_THAT(walked, ElementsAreArray(edges));
  EXPECT_EQ(data.GetNbEdges(), static_cast<int>(edges.size()));
  // Wire edges have a lookup of their own, which doesn't find an edge entered through
  // AddEdgeWTData.
  EXPECT_EQ(data.GetWireEdgeWTData(edges[0]), nullptr);
  for (MekVertex* vertex : sample._Body->GetVertices()) data.AddFreeVertex(*vertex);
  MekRIXUVFreeVertexIterator free(data);
  EXPECT_EQ(free.GetVertex(), sample._Body->GetVertices()[0]);
}

TEST(WorkingDataTables, LoopsAndVerticesKeepTheirLimits) {
  MekRIXUVLoopWTData loop(5);
  // Makes room for one edge, so the second one added below is dropped: the count stays 1 and index
  // 2 answers null.
  EXPECT_EQ(loop.InitEdges(1), S_OK);
  MekRIXUVEdgeWTData first, second;
  loop.AddEdgeWTData(&first, -1);
  loop.AddEdgeWTData(&second, 1);
  short orientation = 0;
  EXPECT_EQ(loop.GetNbEdges(), 1u);
  EXPECT_EQ(loop.GetEdgeWTData(1, orientation), &first);
  EXPECT_EQ(orientation, -1);
  EXPECT_EQ(loop.GetEdgeWTData(2, orientation), nullptr);

  MekRIXUVVertexWTData vertex;
  double* position = vertex.GetVertexPosition_ForUpdate();
  ASSERT_NE(position, nullptr);
  EXPECT_THAT(std::vector(position, position + 3), ElementsAre(0, 0, 0));
  // Only the call that makes the position hands it out for writing; a later one answers null, and
  // GetVertexPosition reads it from then on.
  EXPECT_EQ(vertex.GetVertexPosition_ForUpdate(), nullptr);
  EXPECT_EQ(vertex.GetVertexPosition(), position);
  // A null list adds nothing, even with a count of 3.
  vertex.AddBoundedCells(nullptr, 3);
  EXPECT_EQ(vertex.GetBoundedCells().Size(), 0);

  // A position refused its memory is made by a later call.
  MekRIXUVVertexWTData refused;
  MekFailAllocation(1);
  EXPECT_EQ(refused.GetVertexPosition_ForUpdate(), nullptr);
  MekFailAllocation(0);
  // The refused call must leave the position unmade, or this one would answer null as a second
  // call does.
  EXPECT_NE(refused.GetVertexPosition_ForUpdate(), nullptr);
  EXPECT_NE(refused.GetVertexPosition(), nullptr);
}

// A face's working data go with their uses unchained from the edges; the uses of the other faces stay, in order.
TEST(WorkingDataTables, AFaceRemovedLeavesTheUsesOfTheOthersOnItsEdges) {
  const SampleBody sample = MakeBuiltInBody("box");
  MekRIXUVWTData data;
  MekRIXUVEdgeWTData* edge = nullptr;
  data.AddEdgeWTData(*sample._Body->GetEdges()[0], edge);
  std::vector<MekRIXUVFaceWTData*> faces;
  // Gives one edge a use in each of three faces. An edge of a box borders only two, so the
  // arrangement is made up to get a chain with a middle.
  for (int f = 0; f < 3; ++f) {
    MekRIXUVFaceWTData* face = nullptr;
    data.AddFaceWTData(*sample._Body->GetFaces()[f], face);
    face->InitCurvesWTData(1);
    auto* use = new MekRIXUVEdgeCurveWTData;
    // The links go both ways: the use points to its edge and face, and each of them has the use
    // added to it.
    use->SetEdgeWTData(edge);
    use->SetFaceWTData(face);
    edge->AddCurveWTData(use);
    face->AddCurveWTData(use);
    faces.push_back(face);
  }
  const auto chained = [&] {
    std::vector<MekRIXUVFaceWTData*> along;
    for (MekRIXUVEdgeCurveWTData* use = edge->GetFirstCurveWTData(); use; use = use->GetNext())
      along.push_back(use->GetFaceWTData());
    return along;
  };
  // Removes the middle of the chain first, where the use before it must be joined to the one
  // after; the next removal takes the head, which must move GetFirstCurveWTData on.
  data.RemoveFaceWTData(sample._Body->GetFaces()[1]);
  EXPECT_EQ(data.GetFaceWTData(sample._Body->GetFaces()[1]), nullptr);
  EXPECT_THAT(chained(), ElementsAre(faces[0], faces[2]));
  data.RemoveFaceWTData(sample._Body->GetFaces()[0]);
  EXPECT_THAT(chained(), ElementsAre(faces[2]));
  // Removing a face that is already gone changes nothing, so the count below is still 1.
  data.RemoveFaceWTData(sample._Body->GetFaces()[1]);
  EXPECT_EQ(data.GetNbFaces(), 1);
  EXPECT_TRUE(edge->IsLinkedTo(faces[2]));
}

// A counted wrapper that says when it goes.
class Wrapper : public MekRIXUVFace {
 public:
  Wrapper(MekFace* face, int& deleted) : MekRIXUVFace(face), _Deleted(deleted) {}

 private:
  // Being private, it keeps code outside the class from deleting a wrapper directly; the test lets
  // go through Release.
  ~Wrapper() override { ++_Deleted; }
  int& _Deleted;
};

TEST(WorkingDataTables, CellWrappersAreHeldOnceAndReplaced) {
  const SampleBody sample = MakeBuiltInBody("box");
  MekFace* face = sample._Body->GetFaces()[0];
  int deleted = 0;
  {
    MekRIXUVData data;
    auto* first = new Wrapper(face, deleted);
    auto* second = new Wrapper(face, deleted);
    EXPECT_EQ(data.SetFace(nullptr, face), E_FAIL);
    EXPECT_EQ(data.SetFace(first, face), S_OK);
    // Gives up the test's own reference, so the table's is the only one left and replacing the
    // wrapper must delete it.
    first->Release();
    EXPECT_EQ(data.SetFace(second, face), S_OK);
    second->Release();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(data.GetFace(face), second);
    EXPECT_EQ(data.GetFace(face)->CastAsFace(), second);
    EXPECT_EQ(data.GetFace(face)->CastAsEdge(), nullptr);
    MekRIXUVFacesIterator it(data);
    EXPECT_EQ(it.Get(), second);
  }
  // The table went out of scope with the block above, and the second wrapper must go with it,
  // making two deletions.
  EXPECT_EQ(deleted, 2);
}

}  // namespace
