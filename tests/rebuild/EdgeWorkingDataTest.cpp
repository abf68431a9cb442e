/*
 * Checks how an edge's working data merges its own parameter list with the parameters of its uses
 * in faces, how a use cleans and maps its local parameters, and how an edge stores its points in a
 * cache. In the merge tests a use is linked to a face and an edge, and ComputeEdgeDelta then walks
 * the uses, inserts what the edge lacks and adds split counts to the faces, so the expectations
 * read all three objects. Parameters and links must be complete before that call, because an edge
 * computes its delta once. The last tests repeat a call while one platform allocation after
 * another fails.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/math/MekTolerance.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekTemporaryArray.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"
#include "tests/support/TraceCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Makes the array that SetParams takes from a plain list of values. The copy writes into the new
// array at once, so the allocation tests call this before they arm MekFailAllocation.
MekRIXUVArray<double> ArrayOf(const std::vector<double>& values) {
  MekRIXUVArray<double> array = MekRIXUVNewArray<double>(values.size());
  std::copy(values.begin(), values.end(), array.get());
  return array;
}

std::vector<double> Params(const MekRIXUVEdgeWTData& edge) {
  // Two pointers do not convert to double, so the braces pick the iterator constructor and copy
  // the range, not a list of two values.
  return {edge.GetParams(), edge.GetParams() + edge.GetNbIndices()};
}

// Reads the index of each merged point by its 0-based slot. A 0 marks a point the merge inserted;
// other values are the 1-based numbers of the points the edge had before.
std::vector<unsigned> Indices(const MekRIXUVEdgeWTData& edge) {
  std::vector<unsigned> indices;
  for (unsigned i = 0; i < edge.GetNbIndices(); ++i) indices.push_back(edge.GetEdgeIndex(i));
  return indices;
}

// An edge of a built-in body with its own parameters, and uses of faces with the given parameters.
class EdgeMerge : public ::testing::Test {
 protected:
  EdgeMerge() : _Sample(MakeBuiltInBody("box")) { _Edge.SetEdge(_Sample._Body->GetEdges()[0]); }

  MekRIXUVFaceWTData& AddUse(const std::vector<double>& params) { return AddUse(_Edge, params); }
  // Links one new use to a new face and to the given edge. The n-th call within a test takes the
  // body's n-th face, so the delta cells show which use inserted a point. An empty list gives a
  // use with neither vertices nor parameters.
  MekRIXUVFaceWTData& AddUse(MekRIXUVEdgeWTData& edge, const std::vector<double>& params) {
    // Held by pointer, because the use keeps the address of its face data and that address must
    // stay the same when the vector grows.
    auto& face = *_Faces.emplace_back(std::make_unique<MekRIXUVFaceWTData>());
    face.SetFace(_Sample._Body->GetFaces()[_Faces.size() - 1]);
    // Created on the heap and not deleted here: the face and the edge are both given this same
    // pointer below.
    auto* use = new MekRIXUVEdgeCurveWTData;
    use->SetFaceWTData(&face);
    use->SetEdgeWTData(&edge);
    for (int i = 0; i < static_cast<int>(params.size()); ++i) {
      int count = 0;
      // Sets count to the 1-based position of the new vertex, which the next call needs so that
      // vertex and parameter stay paired. A position of 0 would be refused.
      use->AppendMeshVertex(i, count);
      EXPECT_EQ(use->SetVertexLocalParam(count, params[i]), S_OK);
    }
    // Comes before AddCurveWTData wherever a use is added to a face in these tests, with the
    // number of uses that follow.
    face.InitCurvesWTData(1);
    face.AddCurveWTData(use);
    edge.AddCurveWTData(use);
    return face;
  }

  SampleBody _Sample;
  // Declared before the edge, which chains the faces' uses.
  std::vector<std::unique_ptr<MekRIXUVFaceWTData>> _Faces;
  // Being the last member, it is destroyed first, while the face data its uses point to still
  // exist.
  MekRIXUVEdgeWTData _Edge;
};

// The index array is filled from the front for sense 1 and from the back otherwise; the params always run forwards.
TEST_F(EdgeMerge, InsertsWhatAUseHasAndCountsTheSplitsOfEveryFace) {
  for (const int sense : {1, -1}) {
    SCOPED_TRACE(sense);
    MekRIXUVEdgeWTData edge;
    edge.SetEdge(_Sample._Body->GetEdges()[0]);
    edge.SetSens(sense);
    edge.SetParams(ArrayOf({0, 0.5, 1}), 3);
    MekRIXUVFaceWTData finer, coarser;
    finer.SetFace(_Sample._Body->GetFaces()[0]);
    coarser.SetFace(_Sample._Body->GetFaces()[1]);
    auto* first = new MekRIXUVEdgeCurveWTData;
    auto* second = new MekRIXUVEdgeCurveWTData;
    first->SetFaceWTData(&finer);
    second->SetFaceWTData(&coarser);
    int vertices = 0;
    for (const double t : {0.0, 0.25, 0.5, 1.0}) {
      // Positions are 1-based, so the current count plus one appends. The count read on the next
      // line already includes this parameter, which numbers the vertices 1 to 4.
      first->SetVertexLocalParam(first->GetNbLocalParams() + 1, t);
      first->AppendMeshVertex(first->GetNbLocalParams(), vertices);
    }
    for (const double t : {0.0, 0.5, 1.0}) {
      second->SetVertexLocalParam(second->GetNbLocalParams() + 1, t);
      second->AppendMeshVertex(second->GetNbLocalParams(), vertices);
    }
    // The order of these two calls is the order of the walk: the use that brings 0.25 comes first,
    // so the second use already meets the longer list.
    edge.AddCurveWTData(first);
    edge.AddCurveWTData(second);
    finer.InitCurvesWTData(1);
    finer.AddCurveWTData(first);
    coarser.InitCurvesWTData(1);
    coarser.AddCurveWTData(second);

    // An odd start value shows that the call sets the count instead of adding to it: adding one
    // insertion would give -1, not 1.
    int count = -2;
    EXPECT_EQ(edge.ComputeEdgeDelta(count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(edge.GetDeltaCount(), 1);
    EXPECT_TRUE(edge.IsDeltaComputed());
    EXPECT_THAT(Params(edge), ElementsAre(0, 0.25, 0.5, 1));
    EXPECT_EQ(edge.GetNbIndices0(), 3u);
    // For sense -1 the slots fill from 3 down to 0 while the params run 0, 0.25, 0.5, 1. The
    // inserted 0.25 is second in that order, so its 0 lands in slot 2.
    EXPECT_THAT(Indices(edge), sense == 1 ? ElementsAre(1, 0, 2, 3) : ElementsAre(1, 2, 0, 3));
    EXPECT_EQ(finer.GetNbSplits(), 0u);
    // The merged list has four points and this use has three, so its face must add one. The other
    // use has all four and adds none.
    EXPECT_EQ(coarser.GetNbSplits(), 1u);
    // Names the face whose use brought the new point, not the face that has to be split because of
    // it.
    EXPECT_THAT(edge.GetDeltaCells(), ElementsAre(_Sample._Body->GetFaces()[0]));
    // Computed once: a second call changes nothing.
    EXPECT_EQ(edge.ComputeEdgeDelta(count), S_OK);
    EXPECT_EQ(coarser.GetNbSplits(), 1u);
  }
}

// Several insertions before one entry, and insertions into a list already switched to its linked form, keep order.
TEST_F(EdgeMerge, KeepsTheOrderOfManyInsertionsFromSeveralUses) {
  _Edge.SetParams(ArrayOf({0, 0.5, 1}), 3);
  AddUse({0, 0.1, 0.2, 0.5, 1});
  AddUse({0, 0.15, 0.5, 0.7, 1});
  int count = 0;
  EXPECT_EQ(_Edge.ComputeEdgeDelta(count), S_OK);
  EXPECT_EQ(count, 4);
  // The first use puts 0.1 and 0.2 before 0.5, and the second then has to place 0.15 between those
  // two new entries.
  EXPECT_THAT(Params(_Edge), ElementsAre(0, 0.1, 0.15, 0.2, 0.5, 0.7, 1));
  EXPECT_THAT(Indices(_Edge), ElementsAre(1, 0, 0, 0, 2, 0, 3));
  // Seven merged points less the five this use has leave two: 0.15 and 0.7. The other face lacks
  // 0.1 and 0.2.
  EXPECT_EQ(_Faces[0]->GetNbSplits(), 2u);
  EXPECT_EQ(_Faces[1]->GetNbSplits(), 2u);
}

// A use that has no parameters is skipped by the walk. Its face adds what its rebuild inserts: every merged point but
// the two ends when the use has its two end vertices, nothing when it has no points at all.
TEST_F(EdgeMerge, AUseWithoutParametersCountsAsItsTwoEnds) {
  _Edge.SetParams(ArrayOf({0, 0.5, 1}), 3);
  AddUse({0, 0.25, 0.5, 1});
  const MekRIXUVFaceWTData& bare = AddUse({});
  MekRIXUVFaceWTData& ends = AddUse({});
  int vertices = 0;
  // Uses are numbered from 1 within a face. Two vertices without any parameter stand for the two
  // ends of the edge; the values 7 and 8 play no part in the counts.
  ends.GetCrvWTData(1)->AppendMeshVertex(7, vertices);
  ends.GetCrvWTData(1)->AppendMeshVertex(8, vertices);
  int count = 0;
  EXPECT_EQ(_Edge.ComputeEdgeDelta(count), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(bare.GetNbSplits(), 0u);
  // The merged list is 0, 0.25, 0.5, 1. Without its two ends, 0.25 and 0.5 remain to be inserted.
  EXPECT_EQ(ends.GetNbSplits(), 2u);
  EXPECT_THAT(_Edge.GetDeltaCells(), ElementsAre(_Faces[0]->GetFace()));
}

// A use point within the allowance of an entry is snapped onto it, one beyond it is inserted.
TEST_F(EdgeMerge, SnapsUseParametersWithinTheAllowance) {
  const double allowance = MekGetDefaultTolerance().GetParameterAllowance();
  _Edge.SetParams(ArrayOf({0, 0.5, 1}), 3);
  // Half an allowance away from 0.5 counts as the same point, so this use adds nothing. The next
  // use lies two allowances away and brings the only insertion.
  AddUse({0, 0.5 + allowance / 2, 1});
  AddUse({0, 0.5 + 2 * allowance, 1});
  int count = 0;
  _Edge.ComputeEdgeDelta(count);
  EXPECT_EQ(count, 1);
  EXPECT_THAT(Params(_Edge), ElementsAre(0, 0.5, 0.5 + 2 * allowance, 1));
  // Snapping also rewrites the parameter held by the use, so it equals the edge's entry exactly
  // and not just within the allowance.
  EXPECT_EQ(_Edge.GetFirstCurveWTData()->GetParams()[1], 0.5);
  EXPECT_EQ(_Edge.GetFirstCurveWTData()->GetNext()->GetParams()[1], 0.5 + 2 * allowance);
}

// A use point just below 1 snaps onto the last entry, and the walk ends there instead of reading past the list.
TEST_F(EdgeMerge, ASnapOntoTheLastEntryEndsTheWalkSilently) {
  const double allowance = MekGetDefaultTolerance().GetParameterAllowance();
  _Edge.SetParams(ArrayOf({0, 0.5, 1}), 3);
  // The first two points match, the third snaps onto 1, and the list is then used up while the use
  // still has its own 1 left.
  AddUse({0, 0.5, 1 - allowance / 2, 1});
  const TraceCapture trace;
  int count = 0;
  EXPECT_EQ(_Edge.ComputeEdgeDelta(count), E_FAIL);  // the use has more points than the list
  EXPECT_EQ(count, 0);
  EXPECT_THAT(Params(_Edge), ElementsAre(0, 0.5, 1));
  EXPECT_THAT(trace.Text(), IsEmpty());
  // A failed merge also marks the edge as computed, so this flag alone does not tell that the
  // merge succeeded.
  EXPECT_TRUE(_Edge.IsDeltaComputed());
}

// Beyond the last entry, the plain list warns; once something was inserted the walk just ends.
TEST_F(EdgeMerge, AParameterBeyondTheListWarnsOnlyBeforeTheFirstInsertion) {
  for (const bool insertedBefore : {false, true}) {
    SCOPED_TRACE(insertedBefore);
    MekRIXUVEdgeWTData edge;
    edge.SetEdge(_Sample._Body->GetEdges()[0]);
    edge.SetParams(ArrayOf({0, 0.5, 0.8}), 3);
    MekRIXUVFaceWTData face;
    face.SetFace(_Sample._Body->GetFaces()[0]);
    auto* use = new MekRIXUVEdgeCurveWTData;
    use->SetFaceWTData(&face);
    // Against the list 0, 0.5, 0.8 the value 0.9 lies beyond the end in both runs. Only the first
    // form inserts something, 0.25, before it gets there.
    const std::vector<double> params =
        insertedBefore ? std::vector<double>{0, 0.25, 0.9, 1} : std::vector<double>{0, 0.9, 1};
    for (const double t : params) use->SetVertexLocalParam(use->GetNbLocalParams() + 1, t);
    edge.AddCurveWTData(use);
    face.InitCurvesWTData(1);
    face.AddCurveWTData(use);
    const TraceCapture trace;
    int count = 0;
    edge.ComputeEdgeDelta(count);
    if (insertedBefore) {
      EXPECT_THAT(trace.Text(), IsEmpty());
    } else {
      EXPECT_EQ(trace.Text(), "warning in  MekRIXUVTessBuilder::ComputeEdgeDelta, edge param not found on crv\n");
    }
    // Partly snapped: the first point only.
    EXPECT_EQ(use->GetParams()[0], 0.0);
  }
}

TEST_F(EdgeMerge, DeltaStatusMergesOnlyWhenTheUsesDisagreeOnTheirCounts) {
  _Edge.SetParams(ArrayOf({0, 0.5, 1}), 3);
  AddUse({0, 0.5, 1});
  // A value that no call here answers, so the check for 0 proves that the status was written. The
  // test goes on to expect 0 for equal counts, 1 after an insertion and -1 when a use gives no
  // count.
  int status = 7;
  // Starts with a cell already in it, to show that the call adds to the list and does not replace
  // it.
  MekListPtrMekCell cells{_Sample._Body->GetFaces()[0]};
  EXPECT_EQ(_Edge.GetDeltaStatus(status, &cells), S_OK);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(_Edge.IsDeltaComputed());

  MekRIXUVEdgeWTData other;
  other.SetEdge(_Sample._Body->GetEdges()[1]);
  other.SetParams(ArrayOf({0, 1}), 2);
  // The second use made in this test, so it gets the body's second face, which differs from the
  // one already in the list.
  const MekRIXUVFaceWTData& face = AddUse(other, {0, 0.3, 1});
  EXPECT_EQ(other.GetDeltaStatus(status, &cells), S_OK);
  EXPECT_EQ(status, 1);
  // The delta cell moves to the end of the list, once.
  EXPECT_THAT(cells, ElementsAre(_Sample._Body->GetFaces()[0], face.GetFace()));

  // A use with neither params nor vertices leaves the edge uncomputed.
  MekRIXUVEdgeWTData unknown;
  unknown.SetParams(ArrayOf({0, 1}), 2);
  MekRIXUVFaceWTData owner;
  owner.InitCurvesWTData(1);
  auto* bare = new MekRIXUVEdgeCurveWTData;
  owner.AddCurveWTData(bare);
  unknown.AddCurveWTData(bare);
  EXPECT_EQ(unknown.GetDeltaStatus(status, &cells), S_OK);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(unknown.IsDeltaComputed());
}

// An edge filled with its own points but not yet given merged params takes the Ws of its cache as them.
TEST_F(EdgeMerge, DeltaStatusMergesAgainstTheWsOfTheCache) {
  const double params[] = {2, 3, 4}, positions[9] = {};
  // Fill maps 2, 3, 4 onto the Ws 0, 0.5, 1, for example (3 - 2) / (4 - 2) = 0.5. It leaves the
  // merged params null, which is the state this test needs.
  ASSERT_EQ(_Edge.Fill(3, params, positions, nullptr, nullptr), S_OK);
  ASSERT_EQ(_Edge.GetParams(), nullptr);
  AddUse({0, 0.25, 0.5, 1});
  int status = 0;
  EXPECT_EQ(_Edge.GetDeltaStatus(status, nullptr), S_OK);
  // Only 0.25 is missing from the Ws, so the three cached points become four.
  EXPECT_EQ(status, 1);
  EXPECT_EQ(_Edge.GetNbIndices0(), 3u);
  EXPECT_THAT(Params(_Edge), ElementsAre(0, 0.25, 0.5, 1));
}

// A face's delta cells are the other faces that inserted points on its edges, never the face itself.
TEST_F(EdgeMerge, AFaceDeltaStatusNamesTheOtherFacesThatInserted) {
  _Edge.SetParams(ArrayOf({0, 0.5, 1}), 3);
  // Each of the two uses inserts one point, 0.25 here and 0.75 in the next. The edge therefore has
  // two delta cells, and the face asked must leave itself out.
  MekRIXUVFaceWTData& face = AddUse({0, 0.25, 0.5, 1});
  const MekRIXUVFaceWTData& other = AddUse({0, 0.5, 0.75, 1});
  MekListPtrMekCell cells;
  int status = 0;
  EXPECT_EQ(face.GetDeltaStatus(status, &cells), S_OK);
  EXPECT_EQ(status, 1);
  EXPECT_THAT(cells, ElementsAre(other.GetFace()));
}

// One run of CheckParams: the parameters and their vertices going in, the status expected, and
// both lists as they must be afterwards. When the status is a failure, the lists must come back
// unchanged.
struct CheckCase {
  const char* name;
  std::vector<double> params;
  std::vector<int> vertices;
  MekStatus status;
  std::vector<double> cleanParams;
  std::vector<int> cleanVertices;
};

TEST(EdgeUse, CheckParamsCleansTheLocalParameters) {
  // Half the relative epsilon, so two values this far apart count as the same point.
  const double close = MekGetDefaultTolerance().GetRelativeEpsilon() / 2;
  // A dropped point takes its vertex with it: 0, 0.5, 0.3, 1 on vertices 1 to 4 loses 0.3 and
  // vertex 3. When the last two points are too close, the inner one goes, so the end keeps its
  // value 1 and vertex 4. A single point becomes both ends, 0 and 1, on the same vertex.
  const std::vector<CheckCase> cases = {
      {"single", {0.4}, {7}, S_OK, {0, 1}, {7, 7}},
      {"sound", {0, 0.5, 1}, {1, 2, 3}, S_OK, {0, 0.5, 1}, {1, 2, 3}},
      {"backward inner point", {0, 0.5, 0.3, 1}, {1, 2, 3, 4}, S_OK, {0, 0.5, 1}, {1, 2, 4}},
      {"repeated inner point", {0, 0.5, 0.5 + close, 1}, {1, 2, 3, 4}, S_OK, {0, 0.5, 1}, {1, 2, 4}},
      {"last too close", {0, 0.5, 1 - close, 1}, {1, 2, 3, 4}, S_OK, {0, 0.5, 1}, {1, 2, 4}},
      {"not from 0", {0.1, 0.5, 1}, {1, 2, 3}, E_FAIL, {0.1, 0.5, 1}, {1, 2, 3}},
      {"not to 1", {0, 0.5, 0.9}, {1, 2, 3}, E_FAIL, {0, 0.5, 0.9}, {1, 2, 3}},
  };
  MekRIXUVFaceWTData face;
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    MekRIXUVEdgeCurveWTData use;
    use.SetFaceWTData(&face);
    for (std::size_t i = 0; i < c.params.size(); ++i) {
      int count = 0;
      use.AppendMeshVertex(c.vertices[i], count);
      // Parameter i goes to position i + 1, the same place the vertex above took, which keeps the
      // two lists parallel.
      use.SetVertexLocalParam(static_cast<int>(i) + 1, c.params[i]);
    }
    EXPECT_EQ(use.CheckParams(), c.status);
    MekRawColldouble params;
    MekRawCollint vertices;
    use.GetLocalParams(params);
    use.GetVertices(vertices);
    EXPECT_THAT(params, ElementsAreArray(c.cleanParams));
    EXPECT_THAT(vertices, ElementsAreArray(c.cleanVertices));
  }
  // This use has one parameter but neither a face nor a vertex.
  MekRIXUVEdgeCurveWTData orphan;
  orphan.SetVertexLocalParam(1, 0.0);
  EXPECT_EQ(orphan.CheckParams(), E_FAIL);
}

TEST(EdgeUse, LocalParamsPadAndLimitsMapThemOntoTheCurve) {
  MekRIXUVEdgeCurveWTData use;
  // Positions count from 1, so 0 is refused and nothing is stored.
  EXPECT_EQ(use.SetVertexLocalParam(0, 1.0), E_FAIL);
  // Writing position 3 of an empty list fills positions 1 and 2 with 0. The next call replaces the
  // first of them, which leaves 0.25, 0, 0.75.
  EXPECT_EQ(use.SetVertexLocalParam(3, 0.75), S_OK);
  EXPECT_EQ(use.SetVertexLocalParam(1, 0.25), S_OK);
  MekRawColldouble params;
  use.GetLocalParams(params);
  EXPECT_THAT(params, ElementsAre(0.25, 0.0, 0.75));
  // The limits may run downwards, and they are kept in the order given, not sorted.
  use.SetLimits(4.0, 2.0);
  double first = 0, last = 0, parameter = 0;
  use.GetLimits(first, last);
  EXPECT_EQ(first, 4.0);
  EXPECT_EQ(last, 2.0);
  // This index counts from 0, unlike the setter's. The local 0.25 maps to 4 + 0.25 * (2 - 4) =
  // 3.5, and index 3 is past the three stored values.
  EXPECT_EQ(use.GetCurveParamAtEdgeVertex(0, parameter), S_OK);
  EXPECT_DOUBLE_EQ(parameter, 3.5);
  EXPECT_EQ(use.GetCurveParamAtEdgeVertex(3, parameter), E_FAIL);
}

class EdgeFill : public ::testing::Test {
 protected:
  EdgeFill() : _Sample(MakeBuiltInBody("box")) { _Edge.SetEdge(_Sample._Body->GetEdges()[0]); }

  // Returns the Ws in the edge's cache, or an empty list when there is no cache. The MekRef takes
  // over the pointer from GetData and lets go of it on return, after the Ws have been copied.
  std::vector<double> Ws() const {
    MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(_Edge.GetData());
    return cache ? cache->_PolyBuffers->GetVertexWs() : std::vector<double>{};
  }

  SampleBody _Sample;
  MekRIXUVEdgeWTData _Edge;
};

// One call of Fill and what it must store. An empty format means a null format pointer; floats and
// doubles tell which of the two position arrays must be filled, and neither is when the format
// leaves the positions out.
struct FillCase {
  const char* name;
  std::vector<double> params;
  std::optional<int> format;
  std::vector<double> ws;
  bool floats, doubles;
};

TEST(EdgeFillCases, StoreWsFromZeroToOneInThePrecisionOfTheFormat) {
  const SampleBody sample = MakeBuiltInBody("box");
  // A W is the distance from the first parameter over the whole span: 2, 3, 6 gives 1 / 4 = 0.25,
  // and 6, 3, 2 gives -3 / -4 = 0.75. With a span of zero the points are spread evenly, so five
  // equal values give steps of 0.25.
  const std::vector<FillCase> cases = {
      {"no format", {2, 3, 6}, {}, {0, 0.25, 1}, true, false},
      {"floats", {2, 3, 6}, 0, {0, 0.25, 1}, true, false},
      {"doubles", {2, 3, 6}, 1, {0, 0.25, 1}, false, true},
      {"no positions", {2, 3, 6}, 2, {0, 0.25, 1}, false, false},
      {"downwards", {6, 3, 2}, 0, {0, 0.75, 1}, true, false},
      {"degenerate", {5, 5, 5, 5, 5}, 0, {0, 0.25, 0.5, 0.75, 1}, true, false},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    MekRIXUVEdgeWTData edge;
    const int n = static_cast<int>(c.params.size());
    std::vector<double> positions(3 * c.params.size());
    // A float cannot hold the small added part: entry 4 is about 0.400000001. The double case
    // would therefore fail if the positions passed through float on the way.
    for (int i = 0; i < 3 * n; ++i) positions[i] = 0.1 * i + 1e-9;
    const int format = c.format.value_or(0);
    ASSERT_EQ(edge.Fill(n, c.params.data(), positions.data(), nullptr, c.format ? &format : nullptr), S_OK);
    MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(edge.GetData());
    const MekMathPolyBuffers& buffers = *cache->_PolyBuffers;
    EXPECT_THAT(buffers.GetVertexWs(), ElementsAreArray(c.ws));
    // Any format other than 0 reports double precision, even format 2, which stores no positions.
    EXPECT_EQ(buffers.IsDoublePrecision(), c.format.value_or(0) != 0);
    EXPECT_EQ(buffers.GetVertexCoordinates().size(), c.floats ? positions.size() : 0u);
    ASSERT_EQ(buffers.GetVertexDoubleCoordinates().size(), c.doubles ? positions.size() : 0u);
    if (c.doubles) {
      EXPECT_EQ(buffers.GetVertexDoubleCoordinates()[4], positions[4]);
    }
    if (c.floats) {
      EXPECT_EQ(buffers.GetVertexCoordinates()[4], static_cast<float>(positions[4]));
    }
    double smaller = 0, larger = 0;
    int orientation = 0;
    edge.GetBoundingLimits(smaller, larger, orientation);
    EXPECT_EQ(smaller, std::min(c.params.front(), c.params.back()));
    // The limits stay in the caller's parameters, not in Ws: 6, 3, 2 gives 2 as the smaller one
    // and orientation -1. Equal ends also count as -1.
    EXPECT_EQ(orientation, c.params.back() > c.params.front() ? 1 : -1);
    int localCount = 0;
    const double* localParams = nullptr;
    const double* localPositions = nullptr;
    // The local data pair the Ws with the positions in double precision, whatever the format, so
    // they are there even when the cache holds floats or no positions.
    ASSERT_EQ(edge.GetLocalData(localCount, localParams, localPositions), S_OK);
    EXPECT_THAT(std::vector(localParams, localParams + localCount), ElementsAreArray(c.ws));
    EXPECT_EQ(localPositions[5], positions[5]);
  }
}

TEST_F(EdgeFill, ASecondFillFailsWithTheTextAndKeepsTheFirstCache) {
  const double params[] = {0, 1}, positions[6] = {};
  ASSERT_EQ(_Edge.Fill(2, params, positions, nullptr, nullptr), S_OK);
  // Holding this reference keeps the first cache alive, so the equal pointers below cannot come
  // from a new cache at a reused address.
  MekRef<MekTessEdgeDataCache> first = MekRef<MekTessEdgeDataCache>::Adopt(_Edge.GetData());
  const TraceCapture trace;
  const double other[] = {0, 0.5, 1}, otherPositions[9] = {};
  EXPECT_EQ(_Edge.Fill(3, other, otherPositions, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(trace.Text(), "error in MekRIXUVTessZorEdge::Fill, already existing data!!\n");
  MekRef<MekTessEdgeDataCache> kept = MekRef<MekTessEdgeDataCache>::Adopt(_Edge.GetData());
  EXPECT_EQ(kept.Get(), first.Get());
  EXPECT_EQ(Ws().size(), 2u);
}

TEST_F(EdgeFill, NoPointsFailAndOnePointKeepsNoLocalData) {
  const double params[] = {3}, positions[3] = {};
  EXPECT_EQ(_Edge.Fill(0, params, positions, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(_Edge.GetData(), nullptr);
  EXPECT_EQ(_Edge.Fill(1, params, positions, nullptr, nullptr), S_OK);
  // The outputs start with other values to show that a failing GetLocalData resets them to 0 and
  // null.
  int n = 5;
  const double* localParams = params;
  const double* localPositions = positions;
  EXPECT_EQ(_Edge.GetLocalData(n, localParams, localPositions), E_FAIL);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(localParams, nullptr);
  EXPECT_EQ(localPositions, nullptr);
}

TEST_F(EdgeFill, SetLocalDataActsOnce) {
  const double params[] = {0, 1}, positions[6] = {1, 2, 3, 4, 5, 6};
  const double other[] = {0, 0.5}, otherPositions[6] = {};
  EXPECT_EQ(_Edge.SetLocalData(2, params, positions), S_OK);
  // Answers S_OK but changes nothing: the last parameter read below is still 1, not 0.5.
  EXPECT_EQ(_Edge.SetLocalData(2, other, otherPositions), S_OK);
  int n = 0;
  const double* localParams = nullptr;
  const double* localPositions = nullptr;
  ASSERT_EQ(_Edge.GetLocalData(n, localParams, localPositions), S_OK);
  EXPECT_EQ(localParams[1], 1.0);
  EXPECT_EQ(localPositions[5], 6.0);
}

// The chain a store receives is a temporary: the edge keeps a copy, which it frees itself.
TEST_F(EdgeFill, KeepsACopyOfThePointOnEdgeChain) {
  std::vector<MekTessPointOnEdgeCache> chain{MekTessPointOnEdgeCache(0.0), MekTessPointOnEdgeCache(1.0)};
  chain[0].SetNext(&chain[1]);
  chain[1].SetPrevious(&chain[0]);
  const double params[] = {0, 1}, positions[6] = {};
  ASSERT_EQ(_Edge.Fill(2, params, positions, chain.data(), nullptr), S_OK);
  // Destroys the nodes that were passed in, so the checks below must be reading the edge's own
  // nodes.
  chain.clear();
  const MekTessPointOnEdgeCache* kept = _Edge.GetFirstTessPointOnEdgeCache();
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->GetNext(), nullptr);
  EXPECT_EQ(kept->GetNext()->GetGlobalParameter(), 1.0);
  // The copy's back link must lead to the copy's first node, not to a node of the chain that was
  // passed in.
  EXPECT_EQ(kept->GetNext()->GetPrevious(), kept);
  EXPECT_EQ(kept->GetNext()->GetNext(), nullptr);
}

TEST_F(EdgeFill, FinishTessellationPutsTheVerticesAtTheEndsAndTheCurveBetween) {
  const MekEdge& edge = *_Sample._Body->GetEdges()[0];
  const MekEdgeCurve& curve = *edge.GetCurve();
  const double start = edge.GetStartPoint()->GetParam().GetParam();
  const double end = edge.GetEndPoint()->GetParam().GetParam();
  // The middle value lies a quarter of the way from start to end, which gives the W 0.25 whichever
  // way the curve is parameterised.
  _Edge.SetGlobalParams(MekRawColldouble{start, 0.75 * start + 0.25 * end, end});
  ASSERT_EQ(_Edge.FinishTessellation(), S_OK);
  MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(_Edge.GetData());
  const MekMathPolyBuffers& buffers = *cache->_PolyBuffers;
  EXPECT_THAT(buffers.GetVertexWs(), ElementsAre(0, 0.25, 1));
  const std::vector<float>& xyz = buffers.GetVertexCoordinates();
  const MekMathPoint first = edge.GetStartVertex()->GetPoint()->GetMathPoint();
  const MekMathPoint inner = curve.EvalPoint(curve.CreateParam(0.75 * start + 0.25 * end));
  // The ends come from the vertices and the inner point from the curve. Coordinates are packed
  // three to a point, so xyz[4] is the Y of the second point.
  EXPECT_EQ(xyz[0], static_cast<float>(first.GetX()));
  EXPECT_EQ(xyz[4], static_cast<float>(inner.GetY()));
  EXPECT_FALSE(buffers.IsDoublePrecision());

  // An edge without global parameters fails, and so does the one below, which has parameters but
  // no edge.
  MekRIXUVEdgeWTData empty;
  empty.SetEdge(_Sample._Body->GetEdges()[0]);
  EXPECT_EQ(empty.FinishTessellation(), E_FAIL);
  MekRIXUVEdgeWTData noEdge;
  noEdge.SetGlobalParams(MekRawColldouble{0, 1});
  EXPECT_EQ(noEdge.FinishTessellation(), E_FAIL);
}

// Calls with n = 1, 2, ... until a call runs whole; answers how many calls failed. Each call makes its inputs, sets
// the n-th platform allocation from then on to fail, and answers whether the failure was reached.
template <class Call>
int ForEveryFailure(Call call) {
  // The loop ends only when a call answers false. If the calls for n = 1 and 2 fail and the one
  // for n = 3 runs whole, the answer is 2.
  for (long n = 1;; ++n)
    if (!call(n)) return static_cast<int>(n - 1);
}

// Whether the failure set earlier was reached; no later request fails.
bool FailureReached() { return MekFailAllocation(0) == 0; }

TEST_F(EdgeMerge, AMergeWithoutMemoryFailsOrGivesTheWholeList) {
  const int failures = ForEveryFailure([&](long n) -> bool {
    // Each round needs a new edge, because an edge that has computed its delta once would not
    // merge again.
    MekRIXUVEdgeWTData edge;
    edge.SetEdge(_Sample._Body->GetEdges()[0]);
    edge.SetParams(ArrayOf({0, 0.5, 1}), 3);
    AddUse(edge, {0, 0.25, 0.5, 1});
    int count = 0;
    // Armed only after the inputs exist, so n counts the allocations of the merge alone.
    MekFailAllocation(n);
    const MekStatus status = edge.ComputeEdgeDelta(count);
    // Asked before the results are checked, so that platform allocations work again from here on.
    const bool failed = FailureReached();
    if (failed) {
      EXPECT_EQ(status, E_OUTOFMEMORY) << n;
    } else {
      EXPECT_EQ(status, S_OK);
      EXPECT_THAT(Params(edge), ElementsAre(0, 0.25, 0.5, 1));
    }
    return failed;
  });
  // Guards the test itself: without at least two failures reached, the loop would have shown
  // little about running out of memory.
  EXPECT_GE(failures, 2);
}

TEST_F(EdgeFill, FillAndFinishWithoutMemoryFailAndKeepNoCache) {
  const double params[] = {0, 0.5, 1}, positions[9] = {};
  const MekEdge& mekEdge = *_Sample._Body->GetEdges()[0];
  for (const bool finish : {false, true}) {
    const int failures = ForEveryFailure([&](long n) -> bool {
      MekRIXUVEdgeWTData edge;
      edge.SetEdge(_Sample._Body->GetEdges()[0]);
      // Only FinishTessellation works from these two global parameters; Fill is handed its own
      // three. They are set in both runs, before the failure is armed.
      edge.SetGlobalParams(MekRawColldouble{mekEdge.GetStartPoint()->GetParam().GetParam(),
                                            mekEdge.GetEndPoint()->GetParam().GetParam()});
      MekFailAllocation(n);
      const MekStatus status = finish ? edge.FinishTessellation() : edge.Fill(3, params, positions, nullptr, nullptr);
      const bool failed = FailureReached();
      if (failed) {
        // Here a lack of memory is reported as the general E_FAIL, while the merge reports
        // E_OUTOFMEMORY.
        EXPECT_EQ(status, E_FAIL) << n;
        // A cache made whole before the local data failed may stay; a half-made one never does.
        MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(edge.GetData());
        if (cache) {
          EXPECT_EQ(cache->_PolyBuffers->GetVertexWs().size(), 3u) << n;
        }
      } else {
        EXPECT_EQ(status, S_OK);
      }
      return failed;
    });
    EXPECT_GE(failures, 2);
  }
}

}  // namespace
