// The platform's editable poly objects and the copier that fills them.

#include <gtest/gtest.h>

#include <vector>

#include "platform/polyhedral/MekPolyLine.h"
#include "platform/polyhedral/MekPolyMeshCopier.h"
#include "platform/polyhedral/MekPolyMeshImpl.h"
#include "platform/polyhedral/MekPolyMeshVertex.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"

namespace {

// Two triangles whose vertices are numbered from 5, with normals, and positions that single precision rounds.
MekRef<MekPolyTriangleMesh> Square() {
  // The height 0.1 has no exact binary form, and its float and double roundings differ. That makes
  // it possible to see which precision a copy stores.
  const std::vector<MekMathPoint> positions{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.1}, {0, 1, 0}};
  const std::vector<MekMathVector> normals(4, MekMathVector(0, 0, 1));
  // The last argument is the first vertex number, so the four positions become 5, 6, 7 and 8.
  return MekRef<MekPolyTriangleMesh>::Adopt(new MekPolyTriangleMesh(positions, normals, {{5, 6, 7}, {5, 7, 8}}, 5));
}

TEST(PolyMeshCopier, CopiesAMeshWithItsNumbersMappedAndItsLayersWhereTheCopyHasThem) {
  const auto square = Square();
  // One round copies into single precision with normals, the other into double precision without
  // them.
  for (const auto& [precision, normals] : {std::pair{0, 1}, {1, 0}}) {
    const auto copy = MekPolyMeshImpl::New(precision, static_cast<unsigned char>(normals), 0);
    MekMapOfIntToInt vertices, triangles;
    ASSERT_EQ(MekPolyMeshCopier::Copy(*square, *copy, &vertices, &triangles, true), S_OK);
    ASSERT_EQ(copy->GetNbVertices(), 4);
    // The maps lead from the source's numbers to the copy's, which start at 1: 5 becomes 1 and 8
    // becomes 4.
    EXPECT_EQ(*vertices.Locate(5), 1);
    EXPECT_EQ(*vertices.Locate(8), 4);
    EXPECT_EQ(*triangles.Locate(2), 2);
    std::array<int, 3> corners{};
    ASSERT_EQ(copy->GetTriangle(2, corners), S_OK);
    // The second triangle {5, 7, 8} goes through the vertex map and becomes {1, 3, 4}.
    EXPECT_EQ(corners, (std::array{1, 3, 4}));
    MekMathPoint position;
    copy->GetVertexPosition(3, position);
    // Vertex 3 of the copy is the source's 7, the one with the height of 0.1.
    EXPECT_EQ(position[2], precision == 0 ? double(0.1f) : 0.1);
    MekRef<MekIPolySurfaceVertexNormalConstLayer> layer;
    EXPECT_EQ(copy->GetVertexNormalConstLayer(layer), normals ? S_OK : S_FALSE);
    MekMathVector normal;
    if (layer) {
      ASSERT_EQ(layer->Get(2, normal), S_OK);
      EXPECT_EQ(normal, MekMathVector(0, 0, 1));
    }
  }
}

TEST(PolyMeshCopier, CopiesOneVertexOnceMoreUnderANewNumber) {
  const auto square = Square();
  const auto copy = MekPolyMeshImpl::New(1, 1, 0);
  ASSERT_EQ(MekPolyMeshCopier::Copy(*square, *copy, nullptr, nullptr, true), S_OK);
  int copied = 0;
  ASSERT_EQ(MekPolyMeshCopier::Copy(*square, 7, *copy, copied), S_OK);
  // Vertex 7 is already there as 3 from the full copy. Copying it alone does not look for that one
  // but appends a new vertex after the existing four.
  EXPECT_EQ(copied, 5);
  MekMathPoint position;
  copy->GetVertexPosition(5, position);
  EXPECT_EQ(position, MekMathPoint(1, 1, 0.1));
  EXPECT_EQ(MekPolyMeshCopier::Copy(*square, 9, *copy, copied), E_FAIL) << "no vertex 9";
  // The failed copy added nothing: still the four vertices and the one appended.
  EXPECT_EQ(copy->GetNbVertices(), 5);
}

TEST(PolyMeshCopier, CopiesALineWithItsWsOnlyIntoALineThatHasThem) {
  const auto from = MekPolyLine::New(1, 0, 1);
  // AddVertex answers the new number, under which the w is set. The values are 0, 10 and 25.
  for (const double x : {0.0, 1.0, 2.5}) from->SetVertexW(from->AddVertex({x, 0, 0}), 10 * x);
  for (const unsigned char withW : {0, 1}) {
    const auto to = MekPolyLine::New(1, 0, withW);
    MekMapOfIntToInt map;
    ASSERT_EQ(MekPolyMeshCopier::Copy(*from, *to, &map), S_OK);
    EXPECT_EQ(to->GetNbVertices(), 3);
    EXPECT_EQ(*map.Locate(3), 3);
    MekRef<MekIPolyCurveVertexWConstLayer> ws;
    // A target without the layer does not make the copy fail; the ws are just left out.
    ASSERT_EQ(to->GetVertexWConstLayer(ws), withW ? S_OK : S_FALSE);
    double w = 0;
    if (ws) {
      ASSERT_EQ(ws->Get(3, w), S_OK);
      EXPECT_EQ(w, 25.0);
    }
  }
}

TEST(PolyMeshCopier, CopiesAVertexLineThroughTheVertexMapOfItsMesh) {
  const auto square = Square();
  const auto copy = MekPolyMeshImpl::New(0, 0, 0);
  MekMapOfIntToInt vertices;
  ASSERT_EQ(MekPolyMeshCopier::Copy(*square, *copy, &vertices, nullptr, false), S_OK);
  MekPolySurfaceVertexLine from(*square, {6, 7, 8});
  const auto to = MekPolySurfaceVertexLine::New(*copy, 1, 1);
  ASSERT_EQ(MekPolyMeshCopier::Copy(from, *to, vertices), S_OK);
  // Each number is looked up in the map: {6, 7, 8} becomes {2, 3, 4}.
  EXPECT_EQ(to->GetSurfaceVertex(1), 2);
  EXPECT_EQ(to->GetSurfaceVertex(3), 4);
  EXPECT_EQ(to->FinishConstruction(), S_OK);
  // Changing an entry does not check the number against the mesh; FinishConstruction does, so it
  // has to be called after the last change.
  EXPECT_EQ(to->UpdateSurfaceVertex(3, 9), S_OK);
  EXPECT_EQ(to->FinishConstruction(), E_FAIL) << "no vertex 9 on the copy";
  // The line has three entries, so there is no fourth to change. AddVertex is the way to append
  // one, and answers its place, 4.
  EXPECT_EQ(to->UpdateSurfaceVertex(4, 1), E_FAIL);
  EXPECT_EQ(to->AddVertex(1), 4);

  // 99 has no entry in the vertex map, so the line cannot be carried over.
  MekPolySurfaceVertexLine stray(*square, {6, 99});
  const auto other = MekPolySurfaceVertexLine::New(*copy, 0, 0);
  EXPECT_EQ(MekPolyMeshCopier::Copy(stray, *other, vertices), E_FAIL);
}

TEST(PolyMeshCopier, CopiesAPointAndAMeshVertexReadsItsMesh) {
  MekPolyPoint point;
  ASSERT_EQ(MekPolyMeshCopier::Copy(MekPolyPoint(MekMathPoint(1, 2, 3)), point), S_OK);
  MekMathPoint position;
  point.GetPosition(position);
  EXPECT_EQ(position, MekMathPoint(1, 2, 3));

  auto square = Square();
  const auto vertex = MekMakeRef<MekPolyMeshVertex>(*square, 7);
  EXPECT_EQ(vertex->GetVertexNumber(), 7);
  EXPECT_TRUE(vertex->IsLyingOn(*square));
  ASSERT_EQ(vertex->GetPosition(position), S_OK);
  // Numbering starts at 5, so vertex 7 is the third position.
  EXPECT_EQ(position, MekMathPoint(1, 1, 0.1));
}

}  // namespace
