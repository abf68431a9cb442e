// The compact numbering of a mesh's vertices and the serializers of its triangles and layers.

#include <gtest/gtest.h>

#include "platform/polyhedral/MekPolyLayerSerializers.h"
#include "platform/polyhedral/MekPolyLine.h"
#include "platform/polyhedral/MekPolyMeshTriangleSetSerializer.h"
#include "platform/polyhedral/MekPolySurfaceCompactVertexIndexMapper.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"

namespace {

// A square whose vertices are numbered from 5.
MekRef<MekPolyTriangleMesh> Square(std::vector<std::array<int, 3>> triangles) {
  // One normal for each position; the layer test counts on all four.
  return MekMakeRef<MekPolyTriangleMesh>(std::vector<MekMathPoint>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                         std::vector<MekMathVector>{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
                                         std::move(triangles), 5);
}

TEST(PolySerializers, TrianglesAreWrittenOverPositionsFromZeroAndStopAfterAVertexThatDoesNotMap) {
  struct Case {
    std::vector<std::array<int, 3>> triangles;
    MekPolyMeshTriangleSetSerializer::Operator op;
    int offset;
    MekStatus result;
    std::vector<int> written;
  };
  // Vertex 5 is at position 0, and the offset is added to every position. Reverse swaps the last
  // two corners: {5, 6, 7} is 0, 1, 2, turns into 0, 2, 1 and with offset 1 is written as 1, 3, 2.
  // In the last case 9 does not map and is written as it is; that triangle is completed, and the
  // next one is not started.
  const std::vector<Case> cases = {
      {{{5, 6, 7}, {5, 7, 8}}, MekPolyMeshTriangleSetSerializer::Identity, 0, S_OK, {0, 1, 2, 0, 2, 3}},
      {{{5, 6, 7}, {5, 7, 8}}, MekPolyMeshTriangleSetSerializer::Reverse, 1, S_OK, {1, 3, 2, 1, 4, 3}},
      {{{5, 9, 7}, {5, 7, 8}}, MekPolyMeshTriangleSetSerializer::Identity, 0, E_FAIL, {0, 9, 2, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    const auto mesh = Square(c.triangles);
    MekRef<MekIPolySurfaceVertexIterator> iterator;
    ASSERT_EQ(mesh->GetVertexIterator(iterator), S_OK);
    const MekPolySurfaceCompactVertexIndexMapper mapper(*mesh, *iterator);
    EXPECT_EQ(mapper.GetNbVertices(), 4);
    // Room for two triangles of three corners. The -1 marks places that were not written.
    std::vector<int> written(6, -1);
    EXPECT_EQ(MekPolyMeshTriangleSetSerializer::Serialize(*mesh, mapper, written.data(), c.op, c.offset), c.result);
    EXPECT_EQ(written, c.written);
  }
}

TEST(PolySerializers, LayersAreWrittenInTheIteratorsOrderAndACurveWithoutTheLayerWritesNothing) {
  const auto mesh = Square({{5, 6, 7}});
  MekRef<MekIPolySurfaceVertexIterator> iterator;
  mesh->GetVertexIterator(iterator);
  MekRef<MekIPolySurfaceVertexNormalConstLayer> normals;
  ASSERT_EQ(mesh->GetVertexNormalConstLayer(normals), S_OK);
  // Four vertices of three components. The single triangle leaves vertex 8 unused, but the
  // iterator visits it too, so the buffer must have room for every vertex of the mesh.
  std::vector<float> written(12, -1);
  ASSERT_EQ(MekPolySurfaceVertexNormalLayerSerializer::Serialize(*normals, *iterator, written.data()), S_OK);
  EXPECT_EQ(written, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));

  const std::vector<MekMathPoint> points{{0, 0, 0}, {1, 0, 0}};
  const auto line = MekMakeRef<MekPolyLine>(points);
  double position = -1;
  // S_FALSE is not an error, so a caller has to check for it before reading the buffer, which
  // still holds its old contents.
  EXPECT_EQ(MekPolyCurveVertexPositionLayerSerializer::Serialize(*line, &position), S_FALSE);
  EXPECT_EQ(position, -1);
}

}  // namespace
