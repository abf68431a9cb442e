// Polyhedral topology as the tessellated body over it reads it, on the polyhedral cube.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/polyhedral/MekGeoPolyCurveOnSurface.h"
#include "platform/polyhedral/MekGeoPolyPoint.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/PolyhedralCube.h"

namespace {

TEST(PolyTopology, AnEdgeOnAFaceIsAPolyCurveWhoseLineIsOnTheFacesMeshAndTellsHowItRuns) {
  SampleBody cube = MakePolyhedralCube(2);
  // Counts the uses in which the line runs against its edge. The cube's 12 edges each belong to
  // two faces, so 24 uses are visited, and a total of 12 stands for six reversed edges, each met
  // from both sides.
  int against = 0;
  for (MekFace* face : cube._Body->GetFaces()) {
    const auto* mesh = MekCast<MekGeoPolySurface>(face->GetGeometry())->GetPolyMesh();
    const auto* loop = MekCast<MekLoop>(face->GetBoundaries().front()._Domain);
    for (const auto& [cell, sense] : loop->GetCells()) {
      const auto* edge = MekCast<MekEdge>(cell);
      // Starts at 0, which is neither direction, so a query that left it unwritten would fail the
      // comparison below.
      short orientation = 0;
      const auto* geometry = MekCast<MekGeoPolyCurve>(edge->GetGeometryOnFace(*face, sense, &orientation));
      ASSERT_TRUE(geometry);
      EXPECT_TRUE(geometry->IsATypeOf(MekGeoPolyCurveOnSurfaceType));
      EXPECT_EQ(orientation, edge->GetOrientation());
      against += orientation < 0;
      const auto* line = dynamic_cast<const MekIPolySurfaceVertexLine*>(geometry->GetPolyCurve());
      ASSERT_TRUE(line);
      EXPECT_EQ(line->GetSurface(), mesh);
      // The line's first vertex is where the edge starts when the line runs with the edge.
      MekMathPoint first;
      ASSERT_EQ(line->GetVertexPosition(line->GetFirstVertex(), first), S_OK);
      const MekVertex* atFirst = orientation == 1 ? edge->GetStartVertex() : edge->GetEndVertex();
      EXPECT_EQ(first, atFirst->GetPoint()->GetMathPoint());

      // The sense belongs to the edge's use in this loop and is separate from the line's
      // orientation. With sense 1 the loop leaves the edge at its end vertex, with -1 at its start
      // vertex, and the next edge, read in its own sense, has to begin there.
      const MekOrientedCell next = loop->GetNextEdge(*edge, sense);
      const auto* following = MekCast<MekEdge>(next._Cell);
      ASSERT_TRUE(following);
      const MekVertex* head = sense > 0 ? edge->GetEndVertex() : edge->GetStartVertex();
      EXPECT_EQ(next._Orientation > 0 ? following->GetStartVertex() : following->GetEndVertex(), head);
    }
    // A cell that is not in the loop has no successor, which is told by a null cell.
    EXPECT_FALSE(loop->GetNextEdge(*face, 1)._Cell);
    EXPECT_EQ(face->GetVertices().size(), 4u);
  }
  EXPECT_EQ(against, 12) << "every other edge, seen from both of its faces";
}

TEST(PolyTopology, AVertexGivesOnePolyPointAtItsPositionAndCellsAreFoundByTagAndType) {
  SampleBody cube = MakePolyhedralCube(2);
  MekVertex* vertex = cube._Body->GetVertices().back();
  const auto* geometry = MekCast<MekGeoPolyPoint>(vertex->GetPoint());
  ASSERT_TRUE(geometry);
  MekIPolyPoint* point = geometry->GetPolyPoint();
  ASSERT_TRUE(point);
  // A second request has to give the same object, not another point at the same position.
  EXPECT_EQ(geometry->GetPolyPoint(), point);
  MekMathPoint position;
  point->GetPosition(position);
  EXPECT_EQ(position, geometry->GetMathPoint());

  MekFace* face = cube._Body->GetFaces().front();
  EXPECT_EQ(cube._Factory->FindObjectFromTag(face->GetPersistentTag(), MekFaceType), face);
  // The type filters the result and accepts a base type: the face is also found as a cell, while
  // its tag asked for as an edge gives null.
  EXPECT_EQ(cube._Factory->FindObjectFromTag(face->GetPersistentTag(), MekCellType), face);
  EXPECT_FALSE(cube._Factory->FindObjectFromTag(face->GetPersistentTag(), MekEdgeType));
}

}  // namespace
