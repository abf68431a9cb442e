/*
 * Checks the polyhedral classes on small lines and meshes built in place, then a few modeller
 * queries on built-in sample bodies. Lines and meshes are made through one reference-counting
 * helper and read back through visitors, layers, iterators and the default tools, mostly by way of
 * their interfaces. Vertices and facets are numbered from 1, save where a mesh is given another
 * first vertex number, and 0 means that there is none. Status codes matter throughout: S_FALSE
 * answers a valid question about something empty, E_FAIL a vertex out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/polyhedral/MekIPolyConstTools.h"
#include "platform/polyhedral/MekPolyLine.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolyPolyline.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"
#include "platform/polyhedral/MekPolyVisitors.h"
#include "samples/BuiltInBodies.h"

namespace {

// The new object goes straight into a reference by Adopt, so no test holds a bare pointer that it
// would have to delete.
template <class Counted, class... Arguments>
MekRef<Counted> Make(Arguments&&... arguments) {
  return MekRef<Counted>::Adopt(new Counted(std::forward<Arguments>(arguments)...));
}

TEST(PolyClassID, ComparesByteByByte) {
  // The parts are laid down with their most significant byte first, whatever the machine's own
  // order: 0x5077A0D2 starts with 0x50 at index 0, and 0x4EBE takes indices 4 and 5, which puts
  // 0xBE at 5.
  constexpr auto id =
      MekPolyClassID::Make(0x5077A0D2, 0x4EBE, 0x4674, {0xBB, 0x3B, 0xCC, 0xC5, 0x30, 0x08, 0x5A, 0xE2});
  EXPECT_EQ(id._Bytes[0], 0x50);
  EXPECT_EQ(id._Bytes[5], 0xBE);
  EXPECT_EQ(id._Bytes[15], 0xE2);
  MekPolyClassID other = id;
  EXPECT_EQ(MekIPolyLayer::CompareClassID(id, other), 0);
  // Only the last byte differs, so the comparison has to go through all 16 to tell the two apart.
  other._Bytes[15] = 0xE3;
  EXPECT_EQ(MekIPolyLayer::CompareClassID(id, other), -1);
  EXPECT_EQ(MekIPolyLayer::CompareClassID(other, id), 1);
}

// Which overload a visit reaches.
class Recorder final : public MekPolyCurveConstVisitor, public MekPolyPointConstVisitor {
 public:
  using MekPolyCurveConstVisitor::Visit;
  using MekPolyPointConstVisitor::Visit;
  // Each overload answers with a number of its own, by which the test sees where a visit ended. 1
  // and 4 are the general overloads, reached by a class that has none of its own here.
  MekStatus VisitConst(const MekIPolyCurve&) override { return 1; }
  MekStatus VisitConst(const MekPolyLine&) override { return 2; }
  // The same object arrives as interface and as class; -3 would show that the two references had
  // come apart.
  MekStatus VisitConst(const MekIPolySurfaceVertexLine& asLine, const MekPolySurfaceVertexLine& line) override {
    return &asLine == &line ? 3 : -3;
  }
  MekStatus VisitConst(const MekIPolyPoint&) override { return 4; }
  MekStatus VisitConst(const MekPolyPoint&) override { return 5; }
};

TEST(PolyVisitors, ReachThePlatformClassesByDoubleDispatch) {
  const std::vector<MekMathPoint> points = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}};
  const auto line = Make<MekPolyLine>(points);
  const auto polyline = Make<MekPolyPolyline>(points);
  const auto mesh =
      Make<MekPolyTriangleMesh>(points, std::vector<MekMathVector>{}, std::vector<std::array<int, 3>>{{1, 2, 3}});
  // Vertex 1 of this line is mesh vertex 3 and vertex 2 is mesh vertex 1, so the position read
  // below for vertex 1 is that of the third point, (1, 2, 0).
  const auto vertexLine = Make<MekPolySurfaceVertexLine>(*mesh, std::vector<int>{3, 1});
  Recorder recorder;
  // The cast hides the concrete type from overload resolution, so only the object's own virtual
  // dispatch can lead to 2. The polyline has no overload in the recorder and falls back to 1.
  EXPECT_EQ(recorder.Visit(static_cast<const MekIPolyCurve&>(*line)), 2);
  EXPECT_EQ(recorder.Visit(static_cast<const MekIPolyCurve&>(*polyline)), 1);
  EXPECT_EQ(recorder.Visit(static_cast<const MekIPolyCurve&>(*vertexLine)), 3);
  EXPECT_EQ(recorder.Visit(static_cast<const MekIPolyPoint&>(*Make<MekPolyPoint>(MekMathPoint()))), 5);
  MekMathPoint position;
  EXPECT_EQ(vertexLine->GetVertexPosition(1, position), S_OK);
  EXPECT_EQ(position, MekMathPoint(1, 2, 0));
  EXPECT_EQ(vertexLine->GetSurfaceVertex(3), 0);
  EXPECT_TRUE(vertexLine->IsLyingOn(*mesh));
}

TEST(PolyLine, HoldsFloatsAndHandsThemOutInALayer) {
  // 0.1 has no exact binary form, so its float and its double differ; the exact comparison with
  // 0.1f below shows which of them is kept.
  const std::vector<MekMathPoint> points = {{0.1, 0, 0}, {1, 0, 0}};
  const auto line = Make<MekPolyLine>(points);
  MekRef<MekIPolyVertexFloatPositionConstLayer> layer;
  ASSERT_EQ(MekPolyDefaultCurveConstTools::Get().GetVertexFloatPositionConstLayer(*line, layer), S_OK);
  std::array<float, 3> xyz{};
  EXPECT_EQ(layer->Get(1, xyz), S_OK);
  EXPECT_EQ(xyz[0], 0.1f);
  EXPECT_EQ(layer->Get(3, xyz), E_FAIL);
  EXPECT_EQ(line->GetPreviousVertex(1), 0);
  EXPECT_EQ(line->GetPreviousVertex(2), 1);
  MekRef<MekIPolyCurveVertexIterator> iterator;
  ASSERT_EQ(line->GetVertexIterator(iterator), S_OK);
  int count = 0;
  for (; !iterator->End(); iterator->Next()) ++count;
  EXPECT_EQ(count, 2);
}

TEST(PolyMesh, ItsTriangleVertexIteratorWalksTheNumberedTriangles) {
  // The final 0 makes this mesh count its vertices from 0, as its triangles do. Facets still count
  // from 1, so facet 2 is the second triangle.
  const auto mesh =
      Make<MekPolyTriangleMesh>(std::vector<MekMathPoint>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                std::vector<MekMathVector>{}, std::vector<std::array<int, 3>>{{0, 1, 2}, {2, 1, 3}}, 0);
  MekRef<MekIPolyMeshTriangleVertexIterator> iterator;
  ASSERT_EQ(mesh->GetTriangleVertexIterator(iterator), S_OK);
  std::vector<std::array<int, 3>> walked;
  for (; !iterator->End(); iterator->Next()) {
    std::array<int, 3> triangle{};
    iterator->Get(triangle);
    walked.push_back(triangle);
  }
  EXPECT_EQ(walked, (std::vector<std::array<int, 3>>{{0, 1, 2}, {2, 1, 3}}));
  MekRawCollint facet;
  EXPECT_EQ(mesh->GetFacetVertices(2, facet), S_OK);
  // The list counts from 1 as well: facet 2 is {2, 1, 3}, and its third entry is vertex 3.
  EXPECT_EQ(facet[3], 3);
  EXPECT_EQ(mesh->GetNbFacets(), 2);
}

// Every vertex lies in the box, the sphere and the oriented box that the default tools compute.
TEST(PolyDefaultTools, BoundingVolumesHoldEveryVertex) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-3, 3);
  std::vector<MekMathPoint> points;
  // Before the turn the cloud reaches at most 12, 3 and 0.3 from its centre along the three axes.
  // Turning it about a slanted axis leaves it long and flat but askew to the world's axes, which
  // sets the oriented box apart from the plain one.
  const MekMathTransformation turn = MekMathTransformation::RigidMotion({1, 2, 3}, 0.7, {5, -1, 2});
  for (int point = 0; point < 200; ++point)
    points.push_back(turn * MekMathPoint(4 * coordinate(random), coordinate(random), 0.1 * coordinate(random)));
  const auto line = Make<MekPolyLine>(points);
  // No triangles are given, so the boxes have to come from the vertices alone.
  const auto mesh = Make<MekPolyTriangleMesh>(points, std::vector<MekMathVector>{}, std::vector<std::array<int, 3>>{});
  MekMathBox box;
  MekPolyBoundingSphere sphere;
  MekPolyOrientedBox oriented;
  ASSERT_EQ(MekPolyDefaultComputeAABB(*mesh, box), S_OK);
  ASSERT_EQ(MekPolyDefaultComputeBoundingSphere(*line, sphere), S_OK);
  ASSERT_EQ(MekPolyDefaultComputeOBB(*line, oriented), S_OK);
  MekMathBox orientedBox;
  MekPolyOrientedBox fromSurface;
  ASSERT_EQ(MekPolyDefaultComputeAABBAndOBB(*mesh, orientedBox, fromSurface), S_OK);
  constexpr double kSlack = 1e-6;  // the line keeps floats
  for (const MekMathPoint& point : points) {
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(box.GetLow()[axis], point[axis]);
      EXPECT_GE(box.GetHigh()[axis], point[axis]);
      EXPECT_LE(std::abs(Dot(point - oriented._Center, oriented._Axes[axis])), oriented._HalfSizes[axis] + kSlack);
    }
    EXPECT_LE(sphere._Center.DistanceTo(point), sphere._Radius + kSlack);
  }
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(oriented._Axes[axis].Norm(), 1, 1e-12);
  // A triple product of 1 means that the axes are perpendicular and right-handed; a mirrored set
  // would give -1.
  EXPECT_NEAR(Dot(Cross(oriented._Axes[0], oriented._Axes[1]), oriented._Axes[2]), 1, 1e-9);
  // The principal axes fit the flat cloud more tightly than the world's axes.
  const double volume = oriented._HalfSizes[0] * oriented._HalfSizes[1] * oriented._HalfSizes[2];
  // The product of half sizes is an eighth of the oriented box, hence the factor 8. The box has to
  // fill less than half of the axis-aligned one.
  const MekMathVector extent = box.GetHigh() - box.GetLow();
  EXPECT_LT(8 * volume, 0.5 * extent[0] * extent[1] * extent[2]);
  const auto empty = Make<MekPolyLine>(std::vector<MekMathPoint>{});
  // Without vertices the tools answer S_FALSE, which counts as success, so a caller has to tell it
  // from S_OK. The negative radius marks the sphere as empty.
  EXPECT_EQ(MekPolyDefaultComputeOBB(*empty, oriented), S_FALSE);
  EXPECT_EQ(MekPolyDefaultComputeBoundingSphere(*empty, sphere), S_FALSE);
  EXPECT_LT(sphere._Radius, 0);
}

TEST(PolyDefaultTools, TransformTheVerticesOfTheBoundingBox) {
  const auto mesh = Make<MekPolyTriangleMesh>(std::vector<MekMathPoint>{{0, 0, 0}, {1, 2, 3}},
                                              std::vector<MekMathVector>{}, std::vector<std::array<int, 3>>{});
  // The angle is 0, so this is a pure shift by 10 along x: the corners (0, 0, 0) and (1, 2, 3) go
  // to (10, 0, 0) and (11, 2, 3).
  const MekMathTransformation shift = MekMathTransformation::RigidMotion({0, 0, 1}, 0, {10, 0, 0});
  MekMathBox box;
  ASSERT_EQ(MekPolyDefaultComputeBoundingBox(*mesh, &shift, box), S_OK);
  EXPECT_EQ(box.GetLow(), MekMathPoint(10, 0, 0));
  EXPECT_EQ(box.GetHigh(), MekMathPoint(11, 2, 3));
  const MekPolyDefaultSurfaceConstTools& tools = MekPolyDefaultSurfaceConstTools::Get();
  int first = 0, last = 0;
  EXPECT_EQ(tools.GetVertexRange(*mesh, first, last), S_OK);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(tools.GetFacetRange(*mesh, first, last), S_FALSE);
}

TEST(ModellerQueries, PlanesHaveDirectionsAndOrientedQueriesWriteOnlyWhenAsked) {
  // The normal is given with length 2. As the cross product of two perpendicular unit directions
  // has length 1, the plane must have normalised it.
  const MekMathPlane plane(MekMathPoint(1, 2, 3), MekMathVector(0, 0, 2));
  MekMathDirection u, v;
  plane.GetDirections(u, v);
  EXPECT_NEAR(Dot(u, v), 0, 1e-15);
  EXPECT_NEAR((Cross(u, v) - plane.GetNormal()).Norm(), 0, 1e-15);
  EXPECT_NEAR(u.Norm(), 1, 1e-15);

  const SampleBody cylinder = MakeBuiltInBody("split_cylinder");
  std::set<short> orientations;
  for (MekEdge* edge : cylinder._Body->GetEdges()) {
    // 2 is no orientation, so the comparison below fails if the query does not write.
    short orientation = 2;
    EXPECT_EQ(edge->GetCurveWithOrientation(&orientation), edge->GetCurve());
    EXPECT_EQ(orientation, edge->GetOrientation());
    orientations.insert(orientation);
    EXPECT_EQ(edge->GetCurveWithOrientation(nullptr), edge->GetCurve());
  }
  // Both orientations have to occur in the sample, or the loop would have tried just one of them.
  EXPECT_EQ(orientations, (std::set<short>{-1, 1}));
  for (MekFace* face : cylinder._Body->GetFaces()) {
    short orientation = 0;
    EXPECT_EQ(face->GetSurfaceWithOrientation(&orientation), face->GetSurface());
    EXPECT_EQ(orientation, face->GetOrientation());
    EXPECT_EQ(face->GetSurfaceWithOrientation(nullptr), face->GetSurface());
  }
  const MekPlane* plane0 = nullptr;
  // The cast gives null for a surface of another type, so this keeps the first planar face.
  for (MekFace* face : cylinder._Body->GetFaces())
    if (!plane0) plane0 = MekCast<MekPlane>(face->GetSurface());
  ASSERT_TRUE(plane0);
  plane0->GetMathPlane().GetDirections(u, v);
  EXPECT_EQ(u, plane0->GetAxis().GetFirstDirection());
  EXPECT_EQ(v, plane0->GetAxis().GetSecondDirection());
}

TEST(ModellerQueries, AFaceOfABoxNeighboursTheFourFacesAcrossItsEdges) {
  const SampleBody box = MakeBuiltInBody("box");
  for (MekFace* face : box._Body->GetFaces()) {
    const std::vector<MekCell*> neighbours = face->GetNeighbours(box._Body);
    EXPECT_EQ(neighbours.size(), 4u);
    for (MekCell* neighbour : neighbours) {
      EXPECT_NE(neighbour, face);
      EXPECT_EQ(neighbour->GetDimension(), 2);
    }
  }
  // Three edges meet at each corner of a box, so two others at each of the edge's two vertices
  // make four.
  MekEdge& edge = *box._Body->GetEdges()[0];
  EXPECT_EQ(edge.GetNeighbours(box._Body).size(), 4u) << "the edges that share one of its two vertices";
}

}  // namespace
