// The operations that the face mesh interfaces carry: oriented corners and opposites, and the rich mesh's checks of
// its adjacency, its curve subdivisions and its surface grid.

#include <gtest/gtest.h>

#include <string>

#include "platform/system/MekRIXOutput.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/EdgeBreakerFaces.h"
#include "tests/support/codec/GridFaces.h"

namespace {

// Puts small test meshes through the oriented corner lookups and the consistency checks, mostly by
// showing that a sound mesh passes and then altering one member to see the answer change. Each
// test builds its own mesh, because the edits are made in place and would otherwise leak into the
// next. The square used for corners and adjacency is two triangles, (0, 1, 2) and (0, 2, 3), which
// share the side (0, 2); the subdivision checks run on generated grids.
ConnectivityFace Square() { return ConnectivityFace(ConnectivityCase::kSquare, {{0, 1, 2}, {0, 2, 3}}); }

TEST(FaceMeshViewTest, CornersAsTheFaceTurnsSwapWhenTheTrianglesTurnAgainstIt) {
  ConnectivityFace square = Square();
  unsigned a = 0, b = 0, c = 0;
  ASSERT_EQ(square._Mesh.GetOrientedTriangleCorners(1, 0, a, b, c), S_OK);
  EXPECT_EQ((std::array{a, b, c}), (std::array{0u, 1u, 2u}));
  // Only the flag changes, not the stored triangles. The lookup keeps the first corner and swaps
  // the other two, so (0, 1, 2) is given as (0, 2, 1).
  square._Mesh._OrientedAsFace = false;
  ASSERT_EQ(square._Mesh.GetOrientedTriangleCorners(1, 0, a, b, c), S_OK);
  EXPECT_EQ((std::array{a, b, c}), (std::array{0u, 2u, 1u}));
  // As the surface turns: the face turns like its surface, so the stored order is against both.
  ASSERT_EQ(square._Mesh.GetOrientedTriangleCorners(0, 0, a, b, c), S_OK);
  EXPECT_EQ((std::array{a, b, c}), (std::array{0u, 2u, 1u}));
}

TEST(FaceMeshViewTest, OppositeCornersAreRenumberedWithTheirTriangles) {
  ConnectivityFace square = Square();
  square._Mesh._OrientedAsFace = false;
  // Stored, the side (0, 2) faces corner 1 of triangle 0 and corner 2 of triangle 1; reversed, they are 2 and 1.
  unsigned t = 0;
  unsigned char corner = 0;
  // Reversed, triangle 0 reads (0, 2, 1), so its corner 2 is vertex 1, which faces the shared
  // side. Triangle 1 reads (0, 3, 2), and vertex 3 across that side is its corner 1.
  ASSERT_EQ(square._Mesh.GetOrientedOppositeCorner(1, 0, 2, t, corner), S_OK);
  EXPECT_EQ(t, 1u);
  EXPECT_EQ(corner, 1);
  // Corner 0 faces the side (1, 2), which no other triangle shares. A border is reported as
  // S_FALSE, which still counts as success, so callers must compare the exact status.
  EXPECT_EQ(square._Mesh.GetOrientedOppositeCorner(1, 0, 0, t, corner), S_FALSE);
}

TEST(FaceMeshChecksTest, AdjacencyIsCheckedBothWaysAndRoundEachVertex) {
  ConnectivityFace square = Square();
  EXPECT_EQ(square._Mesh.CheckOppositeCorners(), S_OK);
  EXPECT_EQ(square._Mesh.CheckMeshCorrectness(), S_OK);
  // All four vertices of the square lie on its border; the grid adds vertices with triangles all
  // round them.
  const auto grid = MakeGridFace(GridPlan(6, 5, {{2, 2, 4, 3}}, [](GridFacePlan& plan) {
    plan._CentreShare = 0.3;
    plan._RandomShare = 0.2;
  }));
  EXPECT_EQ(grid->_Mesh.CheckMeshCorrectness(), S_OK);
  EXPECT_EQ(grid->_Mesh.CheckOppositeCorners(), S_OK);

  // Corner 2 of triangle 1 faces the shared side, but is now paired with corner 0 of triangle 0,
  // which faces the side (1, 2). The pairing no longer agrees from both sides.
  square._Mesh.SetOpposite(1, 2, 0, 0);
  EXPECT_EQ(square._Mesh.CheckOppositeCorners(), E_FAIL);
  EXPECT_EQ(square._Mesh.CheckMeshCorrectness(), E_FAIL);
}

TEST(FaceMeshChecksTest, CurveSubdivisionsMustGiveTheEdgeParameters) {
  auto face = MakeGridFace(GridPlan(6, 5, {}, [](GridFacePlan& plan) { plan._Subdivisions = true; }));
  EXPECT_EQ(face->_Mesh.CheckCurveParamSubdivision(), S_OK);
  // A reference, so the change below reaches the mesh itself.
  TestFaceMesh::EdgeData& edge = face->_Mesh._Edges.begin()->second;
  edge._Params[1] += 1e-6;
  EXPECT_EQ(face->_Mesh.CheckCurveParamSubdivision(), E_FAIL);
  // The altered parameter is still there; the check passes because without edge parameters there
  // is nothing to compare the subdivision with.
  face->_Mesh._HasEdgeParams = false;
  EXPECT_EQ(face->_Mesh.CheckCurveParamSubdivision(), S_OK);
}

struct GridRow {
  const char* _Name;
  TestFaceMesh::GridPosition _Position;
  MekStatus _Status;
  const char* _Message;
};

class SurfaceGridCheckTest : public testing::TestWithParam<GridRow> {};

TEST_P(SurfaceGridCheckTest, NamesTheFirstPointOffItsGrid) {
  auto face = MakeGridFace(GridPlan(3, 2, {}, [](GridFacePlan& plan) { plan._CentreShare = plan._RandomShare = 0; }));
  TestFaceMesh& mesh = face->_Mesh;
  EXPECT_EQ(mesh.CheckSurfParamSubdivision(), S_OK);
  // Point 1 belongs on node (1, 0). The unaltered mesh has passed just before, so a failure can
  // only come from this entry.
  mesh._Grid[1] = GetParam()._Position;
  // Capture starts after the first check, so the text holds the output of the second one alone.
  const TraceCapture trace;
  EXPECT_EQ(mesh.CheckSurfParamSubdivision(), GetParam()._Status);
  EXPECT_EQ(trace.Text(), GetParam()._Message);
}

// A grid of 3 by 2 cells has 4 U and 3 V parameters, so I = 4 and J = 3 are the first node indices
// out of range. A centre also needs the next node, which makes I = 3 too large for it. Node (2, 0)
// exists but has other parameters than point 1, and an explicit point must carry the indices 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, SurfaceGridCheckTest,
    testing::Values(GridRow{"NodeOnItsPlace", {1, 0, 0}, S_OK, ""},
                    GridRow{"NodeBeyondU", {4, 0, 0}, E_FAIL, "Warning 2DCoords-1: I=4, UParams.Size()=4\n"},
                    GridRow{"NodeBeyondV", {1, 3, 0}, E_FAIL, "Warning 2DCoords-1: J=3, VParams.Size()=3\n"},
                    GridRow{"CentreBeyondU", {3, 0, 1}, E_FAIL, "Warning 2DCoords-2: Loc=1, I=3, UParams.Size()=4\n"},
                    GridRow{"ExplicitOffOrigin", {1, 0, 2}, E_FAIL, ""},
                    GridRow{"ExplicitAtOrigin", {0, 0, 2}, S_OK, ""},
                    GridRow{"WrongNode",
                            {2, 0, 0},
                            E_FAIL,
                            "Warning 2DCoords-3: SubdParam != Param, SubdParam(2,0), Param(1,0), Location=0\n"}),
    [](const testing::TestParamInfo<GridRow>& info) { return std::string(info.param._Name); });

TEST(FaceMeshChecksTest, WithoutUVsOrGridTheSurfaceCheckPasses) {
  auto face = MakeGridFace(GridPlan(3, 2));
  // Far outside the grid, so the check would fail if it looked at this entry.
  face->_Mesh._Grid[1] = {9, 9, 0};
  face->_Mesh._HasUVs = false;
  EXPECT_EQ(face->_Mesh.CheckSurfParamSubdivision(), S_OK);
  face->_Mesh._HasUVs = true;
  // The UVs are back, so now the missing U subdivision alone must make the check pass.
  face->_Mesh._USubdivision.clear();
  EXPECT_EQ(face->_Mesh.CheckSurfParamSubdivision(), S_OK);
}

}  // namespace
