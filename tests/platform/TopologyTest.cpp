/*
 * Builds sample bodies by name and checks them against known shapes: loop direction and closure in
 * surface parameters, neighbour lists, orientations, parameters at vertices and attributes on
 * faces. Cells are picked by rank, so the expected numbers depend on the order in which a sample
 * lists its cells. The tests share no state, and the references they take are used while their
 * bodies are in scope.
 */
#include <gtest/gtest.h>

#include <set>

#include "samples/BuiltInBodies.h"

namespace {

// A use of orientation -1 runs its edge backwards, so its head is the edge's start: atHead true
// compares true with false and picks GetStartPoint. The orientation also selects the parameter
// curve, which matters on a seam, where one face uses the same edge twice.
MekMathPoint2D UvAtEnd(const MekFace& face, const MekOrientedCell& use, bool atHead) {
  const MekEdge& edge = *MekCast<MekEdge>(use._Cell);
  const MekPointOnEdgeCurve* point = atHead == (use._Orientation > 0) ? edge.GetEndPoint() : edge.GetStartPoint();
  const MekSurParam uv = edge.GetPCurve(face, use._Orientation)->EvalParamOnSurface(point->GetParam());
  return {uv.GetParamU(), uv.GetParamV()};
}

TEST(TopologyTest, AReversedFaceRunsClockwiseAndEndsOnItsSeam) {
  const SampleBody plate = MakeBuiltInBody("plate_with_holes");
  const MekFace& bore = *plate._Body->GetFaces()[4];
  ASSERT_EQ(bore.GetOrientation(), -1);
  const auto uses = bore.GetBoundaries()[0]._Domain->GetCells();
  ASSERT_EQ(uses.size(), 4u);
  EXPECT_EQ(uses[1]._Cell, uses[3]._Cell);

  double doubleArea = 0;
  for (std::size_t rank = 0; rank < uses.size(); ++rank) {
    const MekMathPoint2D tail = UvAtEnd(bore, uses[rank], false), head = UvAtEnd(bore, uses[rank], true);
    EXPECT_LT(head.DistanceTo(UvAtEnd(bore, uses[(rank + 1) % 4], false)), 1e-12);
    // Shoelace sum: the cross products of successive corners add up to twice the signed area, so a
    // clockwise loop gives a negative total.
    doubleArea += Cross(tail - MekMathPoint2D(), head - MekMathPoint2D());
  }
  EXPECT_NEAR(doubleArea, -2 * plate._FaceAreas[4], 1e-9);

  const MekEdge& seam = *MekCast<MekEdge>(uses[3]._Cell);
  EXPECT_EQ(seam.GetCurve()->GetComponents().size(), 3u);
  EXPECT_TRUE(seam.GetCurve()->HasComponent(seam.GetPCurve(bore, -1)));
  EXPECT_FALSE(seam.GetPCurve(*plate._Body->GetFaces()[0], 1));
}

TEST(TopologyTest, ABodyListsEachCellOnceAndKnowsItsNeighbours) {
  const SampleBody box = MakeBuiltInBody("box"), other = MakeBuiltInBody("box");
  const MekBody& body = *box._Body;
  std::set<int> tags;
  for (const MekFace* face : body.GetFaces()) tags.insert(face->GetPersistentTag());
  for (const MekEdge* edge : body.GetEdges()) tags.insert(edge->GetPersistentTag());
  for (const MekVertex* vertex : body.GetVertices()) tags.insert(vertex->GetPersistentTag());
  // The set merges equal tags, so 26 entries mean that no cell is listed twice and no tag is
  // shared between faces, edges and vertices.
  EXPECT_EQ(tags.size(), 6u + 12 + 8);
  EXPECT_GT(*tags.begin(), 0);
  EXPECT_DOUBLE_EQ(body.GetBoundingBox().Diagonal(), MekMathVector(40, 30, 20).Norm());

  const std::vector<MekCell*> around = body.GetVertices()[0]->GetCellsAround(&body);
  ASSERT_EQ(around.size(), 6u);
  EXPECT_TRUE(around[0]->IsATypeOf(MekEdgeType) && around[1]->IsATypeOf(MekFaceType));
  EXPECT_TRUE(body.GetVertices()[0]->GetCellsAround(other._Body).empty());
  EXPECT_EQ(body.GetFaces()[0]->GetOrientationInBody(body), 1);
  EXPECT_EQ(body.GetFaces()[0]->GetOrientationInBody(*other._Body), std::nullopt);
}

TEST(TopologyTest, VerticesKnowTheirPlacesOnCurvesAndSurfaces) {
  const SampleBody cylinder = MakeBuiltInBody("cylinder");
  const MekEdge& rim = *cylinder._Body->GetEdges()[1];
  const MekVertex& vertex = *rim.GetStartVertex();
  // A closed rim starts and ends at one vertex, so the sense chooses between its two parameters.
  // They differ by the circumference for radius 10, about 62.83.
  EXPECT_DOUBLE_EQ(vertex.GetPointOnEdge(rim, -1)->GetParam() - vertex.GetPointOnEdge(rim, 1)->GetParam(), Mek2PI * 10);
  int count = 0;
  for (const MekPointOnEdgeCurve* point = nullptr; (point = vertex.GetPoint()->GetNextPointOnEdgeCurve(point));)
    ++count;
  // Two ends of the closed rim and one end of the seam.
  EXPECT_EQ(count, 3);

  const SampleBody sheet = MakeBuiltInBody("face_with_inner_cells");
  const MekFace& face = *sheet._Body->GetFaces()[0];
  ASSERT_EQ(face.GetNbDomains(), 3);
  EXPECT_EQ(face.GetBoundaries()[1]._Location, MekLocationInside);
  const MekVertex& inner = *MekCast<MekVertex>(face.GetBoundaries()[2]._Domain->GetCells()[0]._Cell);
  EXPECT_EQ(inner.GetPoint()->GetPointOnSurface(*face.GetSurface())->GetParam().GetParamU(), 31);
}

TEST(TopologyTest, AttributesAreListedByClassAndMayBeRefused) {
  static constexpr MekRIXAttrId kUnrelated{"Unrelated", "Tests", &MekRIXAttribute::_UAID};
  const SampleBody box = MakeBuiltInBody("box");
  MekFace& face = *box._Body->GetFaces()[0];
  MekRIXAttribute* first = face.PutAttribute(std::make_unique<MekRIXDiagnosisAttr>());
  MekRIXAttribute* second = face.PutAttribute(std::make_unique<MekRIXDiagnosisAttr>());
  EXPECT_EQ(face.GetAttributes(MekRIXAttribute::_UAID), (std::vector{first, second}));
  EXPECT_FALSE(face.GetAttribute(kUnrelated));
  // The counted lookup gives the oldest with the number of them.
  std::size_t count = 7;
  EXPECT_EQ(face.GetAttribute(MekRIXAttribute::_UAID, count), first);
  EXPECT_EQ(count, 2u);
  EXPECT_FALSE(face.GetAttribute(kUnrelated, count));
  EXPECT_EQ(count, 0u);

  face.RemoveAttribute(first);
  face.SetAcceptsAttributes(false);
  // A refused attribute comes back as null, and those already stored stay listed.
  EXPECT_FALSE(face.PutAttribute(std::make_unique<MekRIXDiagnosisAttr>()));
  EXPECT_EQ(face.GetAttributes(MekRIXDiagnosisAttr::_UAID), std::vector{second});
}

}  // namespace
