// The face boundary query: the topology walk against a scripted topology, the modeller walk and its loop rebuilder
// against plane faces with meshes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathConstants.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekFace.h"
#include "samples/BodyBuilder.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/CellTopology.h"
#include "tests/support/codec/EdgeBreakerFaces.h"
#include "tests/support/codec/GridFaces.h"

namespace {

// A topology that answers loops from a script. Handles point into its own cells.
class ScriptedTopology final : public CellTopology {
 public:
  // One scripted loop. The rows use orientation 1 or -1 for loops of edges, 2 for a loop that is a
  // lone vertex, and 3 for a value that the query must reject.
  struct Loop {
    int _Orientation = 1;
    std::vector<std::pair<int, int>> _Edges;  // cell index (-1 for a null handle), orientation
    // Cell indices, read for a loop of orientation 2. Unlike the edges they have no null form, so
    // each must be a valid index into _Cells.
    std::vector<int> _Vertices;
  };

  std::vector<Loop> _Loops;
  // Only the addresses matter, not the values. Two edge entries with the same index give the same
  // handle, which is how the rows script a seam.
  int _Cells[16] = {};

  // Each loop handle is the address of an element of _Loops, so _Loops must not be resized or
  // reassigned while a query still holds handles. The face argument is ignored.
  MekStatus GetLoopsOfFace(MekUVFaceHandle, MekRawCollMekUVLoopHandle& loops,
                           MekRawCollint& orientations) const override {
    for (const Loop& loop : _Loops) {
      loops.Append(const_cast<Loop*>(&loop));
      orientations.Append(loop._Orientation);
    }
    return S_OK;
  }
  MekStatus GetEdgesInLoop(MekUVLoopHandle handle, MekRawCollMekUVEdgeHandle& edges,
                           MekRawCollint& orientations) const override {
    // The handle is cast straight back to a Loop, so it must be one that GetLoopsOfFace gave out.
    for (const auto& [cell, orientation] : static_cast<const Loop*>(handle)->_Edges) {
      edges.Append(cell < 0 ? nullptr : const_cast<int*>(&_Cells[cell]));
      orientations.Append(orientation);
    }
    return S_OK;
  }
  MekStatus GetVerticesInLoop(MekUVLoopHandle handle, MekRawCollMekUVVertexHandle& vertices) const override {
    for (const int cell : static_cast<const Loop*>(handle)->_Vertices) vertices.Append(const_cast<int*>(&_Cells[cell]));
    return S_OK;
  }
};

struct BoundaryRow {
  const char* _Name;
  std::vector<ScriptedTopology::Loop> _Loops;
  // When true, a repeated edge is collected once and its second use is left out of the layout,
  // though the loop's count keeps it: the seam gives 1, 4, 1, 2, 3 instead of 1, 4, 1, 2, 3, -4.
  bool _Unique;
  MekStatus _Status;
  // The number of loops, then for each loop its edge count and its edges as positions in the edge
  // list, counted from 1 and negative when reversed. So 1, 4, 1, -2, 3, 4 is one loop of four
  // edges whose second runs backwards. A full vertex adds a count of 0.
  std::vector<int> _Layout;
  // The size of the edge list, not the sum of the loop counts. In the null cell row the first loop
  // yields only cell 0 before the null ends its walk, and the second yields cells 4 and 5, which
  // makes 3.
  int _NbEdges;
  const char* _Warning;
};

class ComputeFaceBoundaryTest : public testing::TestWithParam<BoundaryRow> {};

TEST_P(ComputeFaceBoundaryTest, GivesTheLayout) {
  const BoundaryRow& row = GetParam();
  ScriptedTopology topology;
  topology._Loops = row._Loops;
  MekRIXFaceBoundaryScratch scratch;
  MekRawCollMekUVEdgeHandle edges;
  MekRawCollint layout;
  std::unique_ptr<MekRawCollMekUVVertexHandle> fullVertices;
  const TraceCapture trace;
  // Any address serves as the face handle here, since the scripted topology answers the same for
  // every face.
  int face = 0;
  EXPECT_EQ(MekRIXFaceBoundaryQuery::ComputeFaceBoundary(scratch, topology, &face, row._Unique, edges, &layout,
                                                         &fullVertices),
            row._Status);
  // Compared for the failing row too: the loop count is already written when the orientation is
  // rejected, which leaves the single 1.
  EXPECT_EQ(std::vector<int>(layout.begin(), layout.end()), row._Layout);
  EXPECT_EQ(edges.Size(), row._NbEdges);
  EXPECT_NE(trace.Text().find(row._Warning), std::string::npos) << trace.Text();
}

const ScriptedTopology::Loop kFourEdges{1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {}};

INSTANTIATE_TEST_SUITE_P(
    Rows, ComputeFaceBoundaryTest,
    testing::Values(
        BoundaryRow{"four edges", {kFourEdges}, false, S_OK, {1, 4, 1, 2, 3, 4}, 4, ""},
        BoundaryRow{"second edge reversed",
                    {{1, {{0, 1}, {1, -1}, {2, 1}, {3, 1}}, {}}},
                    false,
                    S_OK,
                    {1, 4, 1, -2, 3, 4},
                    4,
                    ""},
        BoundaryRow{
            "seam, each use", {{1, {{0, 1}, {1, 1}, {2, 1}, {0, -1}}, {}}}, false, S_OK, {1, 4, 1, 2, 3, -4}, 4, ""},
        BoundaryRow{"seam, once", {{1, {{0, 1}, {1, 1}, {2, 1}, {0, -1}}, {}}}, true, S_OK, {1, 4, 1, 2, 3}, 3, ""},
        BoundaryRow{"orientation 3",
                    {{3, {{0, 1}, {1, 1}}, {}}},
                    false,
                    E_FAIL,
                    {1},
                    0,
                    "warning, unknown loop encountered in Face, not supported\n"},
        BoundaryRow{"null cell",
                    {{1, {{0, 1}, {-1, 1}, {2, 1}}, {}}, {-1, {{4, 1}, {5, 1}}, {}}},
                    false,
                    S_OK,
                    {2, 3, 1, 2, 2, 3},
                    3,
                    "warning, NULL cell encountered in Face, not supported\n"},
        BoundaryRow{"full vertex",
                    {kFourEdges, {2, {}, {6}}},
                    false,
                    S_OK,
                    {2, 4, 1, 2, 3, 4, 0},
                    4,
                    "warning, full vertex encountered in MekRIXFaceBoundaryQuery::ComputeFaceBoundary, may not be "
                    "supported\n"}),
    [](const testing::TestParamInfo<BoundaryRow>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, and names
      // must differ within the suite, so two rows must not differ by punctuation alone.
      std::string name = info.param._Name;
      for (char& letter : name)
        if (!std::isalnum(static_cast<unsigned char>(letter))) letter = '_';
      return name;
    });

TEST(ComputeFaceBoundaryTest, HandsTheFullVerticesToTheCaller) {
  ScriptedTopology topology;
  topology._Loops = {kFourEdges, {2, {}, {6}}};
  MekRIXFaceBoundaryScratch scratch;
  MekRawCollMekUVEdgeHandle edges;
  std::unique_ptr<MekRawCollMekUVVertexHandle> fullVertices;
  const TraceCapture trace;
  int face = 0;
  // The layout pointer is null here: the full vertices are handed over even when the caller wants
  // no layout.
  ASSERT_EQ(MekRIXFaceBoundaryQuery::ComputeFaceBoundary(scratch, topology, &face, true, edges, nullptr, &fullVertices),
            S_OK);
  ASSERT_TRUE(fullVertices);
  ASSERT_EQ(fullVertices->Size(), 1);
  // These collections count from 1, so this is the first element.
  EXPECT_EQ((*fullVertices)[1], &topology._Cells[6]);
}

struct AllEdgesResult {
  MekStatus _Status = E_FAIL;
  std::vector<int> _Layout;
  int _NbEdges = 0;
  unsigned char _NotChained = 0, _Irregular = 0, _Rebuilt = 0;
};

// Runs the modeller walk and copies its outputs into plain types. Without a layout the query gets
// a null pointer and _Layout stays empty.
AllEdgesResult GetAllEdges(const MekFace& face, const MekRIXUVFaceMeshRichItf* mesh, bool checkChain = true,
                           bool withLayout = true) {
  AllEdgesResult result;
  MekListPtrMekCell edges;
  MekRawCollint layout;
  result._Status =
      MekRIXFaceBoundaryQuery::GetAllEdges(face, mesh, true, checkChain, edges, withLayout ? &layout : nullptr,
                                           result._NotChained, result._Irregular, result._Rebuilt);
  result._Layout.assign(layout.begin(), layout.end());
  result._NbEdges = edges.Size();
  return result;
}

// Two squares that touch at a corner, bounded by one loop that passes that corner twice.
ConnectivityFace PinchedFace() {
  // The triangles number the repeated corner (1, 1) once, as 2, so (0, 1) is vertex 6 although it
  // stands eighth in the loop.
  return ConnectivityFace({{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}}, {},
                          {{0, 1, 2}, {0, 2, 6}, {2, 3, 4}, {2, 4, 5}});
}

TEST(GetAllEdgesTest, LoopsOfThreeOrMoreEdgesTakeTheirLayoutFromTheRebuilder) {
  const ConnectivityFace square(ConnectivityCase::kSquare, {{0, 1, 2}, {0, 2, 3}});
  const AllEdgesResult rebuilt = GetAllEdges(*square._Planar._Face, &square._Mesh);
  EXPECT_EQ(rebuilt._Status, S_OK);
  EXPECT_EQ(rebuilt._Layout, (std::vector<int>{1, 4, 1, 2, 3, 4}));
  EXPECT_EQ(rebuilt._Rebuilt, 1);
  EXPECT_EQ(rebuilt._NotChained, 0);
  EXPECT_EQ(rebuilt._Irregular, 0);

  // With the chain check off the layout is the same but comes from the walk itself, so the rebuilt
  // flag stays 0.
  const AllEdgesResult unchecked = GetAllEdges(*square._Planar._Face, &square._Mesh, false);
  EXPECT_EQ(unchecked._Layout, (std::vector<int>{1, 4, 1, 2, 3, 4}));
  EXPECT_EQ(unchecked._Rebuilt, 0);

  // Rebuilding needs the mesh, so asking for a checked layout without one fails; the next call
  // asks for no layout and passes.
  EXPECT_EQ(GetAllEdges(*square._Planar._Face, nullptr)._Status, E_FAIL);
  const AllEdgesResult noLayout = GetAllEdges(*square._Planar._Face, nullptr, true, false);
  EXPECT_EQ(noLayout._Status, S_OK);
  // This flag alone does not mean a broken loop: the same square gives 0 above, where the mesh is
  // there to rebuild from.
  EXPECT_EQ(noLayout._NotChained, 1);
  EXPECT_EQ(noLayout._NbEdges, 4);
}

TEST(GetAllEdgesTest, APinchedLoopIsRebuiltRoundItsVertexAndGivesW0) {
  const ConnectivityFace pinched = PinchedFace();
  const AllEdgesResult result = GetAllEdges(*pinched._Planar._Face, &pinched._Mesh);
  ASSERT_EQ(result._Status, S_OK);
  EXPECT_EQ(result._NotChained, 1);
  EXPECT_EQ(result._Rebuilt, 1);
  EXPECT_EQ(result._Irregular, 0);
  // The loop of eight edges splits at the pinch. Edges 1 and 2 reach the corner and 7 and 8 lead
  // back from it, which closes the first square; 3 to 6 go round the second.
  EXPECT_EQ(result._Layout, (std::vector<int>{2, 4, 1, 2, 7, 8, 4, 3, 4, 5, 6}));
}

// The holes touch at a vertex, so that the face's boundary round them is one loop that passes it twice.
TEST(GetAllEdgesTest, AVertexSharedByTwoLoopsGivesW0) {
  const auto face = MakeGridFace(GridPlan(4, 4, {{1, 1, 2, 2}, {2, 2, 3, 3}}));
  const AllEdgesResult result = GetAllEdges(*face->_Planar._Face, &face->_Mesh);
  ASSERT_EQ(result._Status, S_OK);
  EXPECT_EQ(result._NotChained, 1);
  EXPECT_EQ(result._Rebuilt, 1);
  // Here loops join instead of splitting. After the outer four edges, 5 and 6 lead to the shared
  // vertex, 9 to 12 go round the whole second hole, and 7 and 8 finish the first.
  EXPECT_EQ(result._Layout, (std::vector<int>{2, 4, 1, 2, 3, 4, 8, 5, 6, 9, 10, 11, 12, 7, 8}));
}

TEST(GetAllEdgesTest, ATwoEdgeLoopChainsAndAClosedEdgeDoesNot) {
  BodyBuilder builder("discs", 0.01);
  MekVertex& east = builder.AddVertex({1, 0, 0});
  MekVertex& west = builder.AddVertex({-1, 0, 0});
  MekEdge& upper = builder.AddArc(east, west, MekMathAxis(), 1, 0, MekPI);
  MekEdge& lower = builder.AddArc(west, east, MekMathAxis(), 1, MekPI, 2 * MekPI);
  // The lower arc starts at west, where the upper one ends, and returns to east, so the two edges
  // chain head to tail.
  MekFace& halves = builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{{{upper, 1}, {lower, 1}}}});
  MekEdge& rim = builder.AddCircle(MekMathAxis({5, 0, 0}, MekMathI, MekMathJ), 1);
  MekFace& disc = builder.AddFace(builder.Make<MekPlane>(MekMathAxis({0, 0, 0}, MekMathI, MekMathJ)), {{{{rim, 1}}}});
  const SampleBody body = builder.FinishSheet();
  // No mesh and no layout, as for the square above. Four edges gave 1 under that call, while two
  // edges can be chained without a rebuild.
  EXPECT_EQ(GetAllEdges(halves, nullptr, true, false)._NotChained, 0);
  EXPECT_EQ(GetAllEdges(disc, nullptr, true, false)._NotChained, 1);
}

}  // namespace
