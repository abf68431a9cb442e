// The serializers of tessellated bodies on real runs: the whole body welded through the vertex-cell layers into a
// closed surface, one face with and without polygon sizes, the vertices along an edge, one edge and one vertex; and
// the cached poly curve and surface of one cell for a bare sag.

#include <gtest/gtest.h>

#include <map>

#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"
#include "samples/BuiltInBodies.h"
#include "samples/PolyhedralCube.h"
#include "tessellation/body/MekRIXTessPolyBody.h"
#include "tessellation/body/MekTessBody.h"
#include "tessellation/body/MekTessBodyBuilder.h"
#include "tessellation/body/MekTessBodyEdgeSerializer.h"
#include "tessellation/body/MekTessBodyFaceSerializer.h"
#include "tessellation/body/MekTessBodySerializer.h"
#include "tessellation/body/MekTessBodyVertexSerializer.h"
#include "tessellation/body/MekTessCacheEngine.h"
#include "tessellation/body/MekTessCachePolySurface.h"
#include "tessellation/body/MekTessComputePoly.h"
#include "tessellation/body/MekTessPolyLine.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tests/support/Sheets.h"
#include "tests/support/TessParams.h"

namespace {

// Hands the raw pointer that the run writes into made over to a counting reference, so callers
// need no release of their own. The check is EXPECT and not ASSERT because a fatal assertion may
// only stand in a function that returns void; after a failed run the caller gets whatever made
// then holds, null if the run left it alone.
MekRef<MekHZKTessBody> TessBodyOf(const SampleBody& sample) {
  MekTessBodyBuilder builder;
  builder.SetBody(sample._Body);
  builder.SetTessParam(ExplicitTessParam(sample._Sag));
  MekHZKTessBody* made = nullptr;
  EXPECT_EQ(builder.Run(made), S_OK);
  return MekRef<MekHZKTessBody>::Adopt(made);
}

// Sums the signed volumes of the tetrahedra that each triangle spans with the origin, a · (b × c)
// / 6. The triangle (1,0,0), (0,1,0), (0,0,1) adds 1/6, and the same triangle in reverse order
// takes 1/6 away. On a closed surface the parts outside the body cancel, so the sum does not
// depend on where the origin lies and is positive when the triangles are turned outwards. Corner
// numbers count from 0.
double SignedVolume(const std::vector<double>& positions, const std::vector<int>& triangles) {
  double volume = 0;
  // The bound t + 2 keeps an incomplete last triple from being read; an empty list gives volume 0.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const auto at = [&](int corner) {
      const int vertex = triangles[t + corner];
      return MekMathVector(positions[3 * vertex], positions[3 * vertex + 1], positions[3 * vertex + 2]);
    };
    volume += Dot(at(0), Cross(at(1), at(2))) / 6;
  }
  return volume;
}

// The parameter is the name of a built-in body, passed on to MakeBuiltInBody.
class WholeBody : public ::testing::TestWithParam<const char*> {};

// Every mesh edge is used once in each direction, so the faces are welded into one closed surface of genus 0, turned
// outwards.
TEST_P(WholeBody, IsOneClosedSurfaceTurnedOutwards) {
  SampleBody sample = MakeBuiltInBody(GetParam());
  const MekRef<MekHZKTessBody> tessBody = TessBodyOf(sample);
  const std::unique_ptr<MekRIXTessBodySerializer> serializer(MekCreateTessBodySerializer(*tessBody));
  const int vertices = serializer->GetNbVertices();
  const int triangles = serializer->GetNbTriangles();
  ASSERT_GT(triangles, 0);
  // The buffers belong to the caller and must have the announced sizes before Serialize fills
  // them.
  std::vector<double> positions(serializer->GetSizeOfVertexPositionBuffer());
  std::vector<int> indices(serializer->GetSizeOfTriangleBuffer());
  ASSERT_EQ(serializer->Serialize(positions.data(), indices.data()), S_OK);
  // Euler's formula V - E + T = 2 with E = 3T/2, since two triangles share each edge. Eight
  // vertices and twelve triangles give 16 - 12 = 4; the same box with four separate vertices for
  // each of its six faces would give 48 - 12 = 36.
  EXPECT_EQ(2 * vertices - triangles, 4) << "V - T/2 = 2";
  // The key is a directed edge, from one corner to the next; the remainder by 3 leads the last
  // corner back to the first, so triangle 5, 6, 7 counts 5-6, 6-7 and 7-5.
  std::map<std::pair<int, int>, int> uses;
  for (std::size_t t = 0; t < indices.size(); t += 3)
    for (int corner = 0; corner < 3; ++corner) ++uses[{indices[t + corner], indices[t + (corner + 1) % 3]}];
  // A count of 2 would mean that two triangles run along an edge in the same direction, so one of
  // them is turned the wrong way. A missing reverse edge would mean a gap between faces whose
  // vertices were not shared.
  for (const auto& [edge, count] : uses) {
    EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
    EXPECT_EQ(uses.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
  }
  const double volume = SignedVolume(positions, indices);
  EXPECT_GT(volume, 0);
  // The exact volume is optional, and the 5 percent leave room for flat triangles that only
  // approximate a curved face.
  if (sample._Volume) {
    EXPECT_NEAR(volume, *sample._Volume, 0.05 * *sample._Volume);
  }

  // The float overload must write the same triangles; of its positions only the last coordinate is
  // compared, after rounding the double one to float.
  std::vector<float> floats(positions.size());
  std::vector<int> again(indices.size());
  ASSERT_EQ(serializer->Serialize(floats.data(), again.data()), S_OK);
  EXPECT_EQ(again, indices);
  EXPECT_FLOAT_EQ(floats.back(), static_cast<float>(positions.back()));
}

INSTANTIATE_TEST_SUITE_P(Bodies, WholeBody, ::testing::Values("box", "split_cylinder"));

// The cube's faces are its cells' own meshes, welded at its eight corners into twelve triangles that enclose it.
TEST(WholeBodySerializer, ThePolyhedralCubeIsEightVerticesAndTwelveTrianglesEnclosingItsVolume) {
  const double side = 2;
  SampleBody cube = MakePolyhedralCube(side);
  MekTessellateParam parameter{nullptr, 0.01};
  const auto tessBody = MekRef<MekRIXTessPolyBody>::Adopt(new MekRIXTessPolyBody(cube._Body, parameter, 0, 0, 0));
  const std::unique_ptr<MekRIXTessBodySerializer> serializer(MekCreateTessBodySerializer(*tessBody));
  ASSERT_TRUE(serializer);
  // Six faces with four corners each would make 24 vertices if they were not welded.
  EXPECT_EQ(serializer->GetNbVertices(), 8);
  EXPECT_EQ(serializer->GetNbTriangles(), 12);
  std::vector<double> positions(serializer->GetSizeOfVertexPositionBuffer());
  std::vector<int> indices(serializer->GetSizeOfTriangleBuffer());
  ASSERT_EQ(serializer->Serialize(positions.data(), indices.data()), S_OK);
  // Flat faces lose nothing to the sag, so the volume 2 * 2 * 2 = 8 is met up to rounding, and the
  // sign shows that the triangles are turned outwards.
  EXPECT_NEAR(SignedVolume(positions, indices), side * side * side, 1e-12);
}

TEST(WholeBodySerializer, ABodyWithoutFacesHasNothingToWrite) {
  SampleBody box = MakeBuiltInBody("box");
  // The tessellated body is made directly and not by a builder, so it holds no tessellated faces
  // although the box itself has some.
  const auto empty = MekRef<MekHZKTessBody>::Adopt(new MekTessBody(nullptr, box._Body, MekTessParamToken{}));
  const std::unique_ptr<MekRIXTessBodySerializer> serializer(MekCreateTessBodySerializer(*empty));
  EXPECT_EQ(serializer->GetNbVertices(), 0);
  EXPECT_EQ(serializer->GetNbTriangles(), 0);
  // The -1 values show that Serialize leaves both buffers alone. Having nothing to write still
  // counts as success here, while the serializers of a single cell answer E_FAIL when their cell
  // has no poly object.
  double position = -1;
  int triangle = -1;
  EXPECT_EQ(serializer->Serialize(&position, &triangle), S_OK);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(triangle, -1);
}

// A mesh that gives its positions one by one and has no position layer.
class MeshWithoutPositionLayer final : public MekIPolyMesh {
 public:
  int GetNbVertices() const override { return _Mesh->GetNbVertices(); }
  MekStatus GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const override {
    return _Mesh->GetVertexIterator(iterator);
  }
  // Points can still be read one at a time, so a failure to write positions comes from the absent
  // layer and not from absent points.
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override {
    return _Mesh->GetVertexPosition(vertex, position);
  }
  int GetNbTriangles() const override { return _Mesh->GetNbTriangles(); }
  MekStatus GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const override {
    return _Mesh->GetTriangleIterator(iterator);
  }
  MekStatus GetTriangle(int triangle, std::array<int, 3>& vertices) const override {
    return _Mesh->GetTriangle(triangle, vertices);
  }

 private:
  // The corners of a triangle count from 1 in this mesh, so {1, 3, 4} joins the first, third and
  // fourth points of the 4 by 3 rectangle.
  MekRef<MekPolyTriangleMesh> _Mesh = MekRef<MekPolyTriangleMesh>::Adopt(
      new MekPolyTriangleMesh({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, {}, {{1, 2, 3}, {1, 3, 4}}));
};

// One face on a mesh that has no position layer, whose vertices and edges the body does not give.
class MeshWithoutPositions final : public MekHZKTessBody {
 public:
  MekBody* GetBody() override { return _Sheet._Body; }
  const MekBody* GetBody() const override { return _Sheet._Body; }
  // Leaves the edge and vertex maps unfilled and still reports success. The face is ignored
  // because the sheet has only one, and each call makes a new mesh whose reference passes to the
  // caller.
  MekStatus GetPolySurface(MekFace*, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine*,
                           MekMapOfVertexToPolySurfaceVertex*, short*) override {
    surface = new MeshWithoutPositionLayer;
    return S_OK;
  }

 private:
  SampleBody _Sheet = MakeSheet({.outer = {{0, 0}, {4, 0}, {4, 3}, {0, 3}}});
};

TEST(WholeBodySerializer, AFaceWithoutPositionsFailsTheSerialization) {
  const auto tessBody = MekRef<MeshWithoutPositions>::Adopt(new MeshWithoutPositions);
  const std::unique_ptr<MekRIXTessBodySerializer> serializer(MekCreateTessBodySerializer(*tessBody));
  // The counts are available without any positions, so the missing layer shows only when Serialize
  // runs. A caller has to check that status and cannot rely on the sizes.
  ASSERT_EQ(serializer->GetNbTriangles(), 2);
  ASSERT_EQ(serializer->GetNbVertices(), 4);
  std::vector<double> positions(serializer->GetSizeOfVertexPositionBuffer());
  std::vector<int> triangles(serializer->GetSizeOfTriangleBuffer());
  EXPECT_EQ(serializer->Serialize(positions.data(), triangles.data()), E_FAIL);
}

// The box's first face: a rectangle of 4 vertices and 2 triangles.
struct BoxFace {
  SampleBody box = MakeBuiltInBody("box");
  // The order of the members matters: they are initialised from top to bottom, and each one uses
  // those above it. The serializer is built last and destroyed first, while the body, its
  // tessellation and the face still exist.
  MekRef<MekHZKTessBody> tessBody = TessBodyOf(box);
  MekFace* face = box._Body->GetFaces().front();
  std::unique_ptr<MekRIXTessBodyFaceSerializer> serializer{MekCreateTessBodyFaceSerializer(*tessBody, *face)};
};

TEST(FaceSerializer, AnnouncesItsSizesAndWritesTrianglesWithOrWithoutTheirSize) {
  BoxFace box;
  MekRIXTessBodyFaceSerializer& serializer = *box.serializer;
  ASSERT_EQ(serializer.GetNbVertices(), 4);
  ASSERT_EQ(serializer.GetNbTriangles(), 2);
  // Four vertices take 4 * 3 = 12 numbers for positions, 12 for normals and 4 * 2 = 8 for UVs; two
  // triangles take 2 * 3 = 6.
  EXPECT_EQ(serializer.GetSizeOfVertexPositionBuffer(), 12);
  EXPECT_EQ(serializer.GetSizeOfVertexNormalBuffer(), 12);
  EXPECT_EQ(serializer.GetSizeOfVertexUVBuffer(), 8);
  EXPECT_EQ(serializer.GetSizeOfTriangleBuffer(), 6);
  std::vector<int> plain(6);
  ASSERT_EQ(serializer.SerializeTriangles(plain.data()), S_OK);
  for (const int vertex : plain) {
    EXPECT_GE(vertex, 0);
    EXPECT_LT(vertex, 4);
  }
  // The switch changes the announced size as well as what is written: each triangle is now
  // preceded by its 3, which makes 2 * 4 = 8 numbers. A buffer sized before the switch would be
  // too short, so the size has to be asked for again.
  serializer.DoIncludePolygonSize(1);
  EXPECT_EQ(serializer.GetSizeOfTriangleBuffer(), 8);
  std::vector<int> sized(8);
  ASSERT_EQ(serializer.SerializeTriangles(sized.data()), S_OK);
  EXPECT_EQ(sized, (std::vector<int>{3, plain[0], plain[1], plain[2], 3, plain[3], plain[4], plain[5]}));

  // Positions follow the compact numbering: each triangle's corners lie on the face's plane, the normals are unit.
  std::vector<double> positions(12);
  std::vector<float> normals(12);
  std::vector<double> uvs(8);
  ASSERT_EQ(serializer.SerializeVertexPositionLayer(positions.data()), S_OK);
  ASSERT_EQ(serializer.SerializeVertexNormalLayer(normals.data()), S_OK);
  ASSERT_EQ(serializer.SerializeVertexUVLayer(uvs.data()), S_OK);
  MekRef<MekIPolySurfaceVertexIterator> iterator;
  MekIPolySurface* surface = nullptr;
  ASSERT_EQ(box.tessBody->GetPolySurface(box.face, surface, nullptr), S_OK);
  // Adopted at once, so that the surface is released however the test ends.
  const MekRef<MekIPolySurface> held = MekRef<MekIPolySurface>::Adopt(surface);
  held->GetVertexIterator(iterator);
  // The place in the iteration is the compact number, counted from 0, and may differ from the
  // mesh's own vertex number that GetVertex returns. The written positions must therefore follow
  // the iterator's order.
  int position = 0;
  for (iterator->Begin(); !iterator->End(); iterator->Next(), ++position) {
    MekMathPoint expected;
    held->GetVertexPosition(iterator->GetVertex(), expected);
    EXPECT_EQ(positions[3 * position + 2], expected.GetZ()) << position;
    EXPECT_NEAR(normals[3 * position] * normals[3 * position] + normals[3 * position + 1] * normals[3 * position + 1] +
                    normals[3 * position + 2] * normals[3 * position + 2],
                1, 1e-6);
  }
}

TEST(FaceSerializer, WritesTheMappedNumbersOfTheVerticesAlongAnEdge) {
  BoxFace box;
  // The first cell of the face's first boundary, hence an edge along which the face's mesh has
  // vertices.
  MekEdge* edge = MekCast<MekEdge>(box.face->GetBoundaries().front()._Domain->GetCells().front()._Cell);
  ASSERT_TRUE(edge);
  const int count = box.serializer->GetSizeOfSurfaceVertexBuffer(edge);
  ASSERT_EQ(count, 2);
  // Filled with -1, so an entry that was never written fails the range check below.
  std::vector<int> along(count, -1);
  ASSERT_EQ(box.serializer->SerializeSurfaceVertices(edge, along.data()), S_OK);
  std::vector<double> positions(12);
  ASSERT_EQ(box.serializer->SerializeVertexPositionLayer(positions.data()), S_OK);
  // The numbers run along the edge from its start to its end, and they use the same numbering as
  // the position layer, so 3 * number is the place of the x coordinate in that buffer.
  for (const auto& [vertex, at] : {std::pair{edge->GetStartVertex(), along[0]}, {edge->GetEndVertex(), along[1]}}) {
    ASSERT_GE(at, 0);
    ASSERT_LT(at, 4);
    const MekMathPoint expected = vertex->GetPoint()->GetMathPoint();
    EXPECT_NEAR(positions[3 * at], expected.GetX(), 1e-9);
    EXPECT_NEAR(positions[3 * at + 1], expected.GetY(), 1e-9);
    EXPECT_NEAR(positions[3 * at + 2], expected.GetZ(), 1e-9);
  }
  EXPECT_EQ(box.serializer->SerializeSurfaceVertices(edge, nullptr), E_FAIL);
}

TEST(CellSerializers, AFaceEdgeOrVertexWithoutPolyObjectHasNothingToWrite) {
  SampleBody box = MakeBuiltInBody("box");
  // Overrides nothing, so the defaults of the base class answer and no cell has a poly object.
  struct Empty final : MekHZKTessBody {};
  const MekRef<MekHZKTessBody> empty = MekRef<MekHZKTessBody>::Adopt(new Empty);
  const std::unique_ptr<MekRIXTessBodyFaceSerializer> face(
      MekCreateTessBodyFaceSerializer(*empty, *box._Body->GetFaces().front()));
  const std::unique_ptr<MekRIXTessBodyEdgeSerializer> edge(
      MekCreateTessBodyEdgeSerializer(*empty, *box._Body->GetEdges().front()));
  const std::unique_ptr<MekRIXTessBodyVertexSerializer> vertex(
      MekCreateTessBodyVertexSerializer(*empty, *box._Body->GetVertices().front()));
  EXPECT_EQ(face->GetNbVertices(), 0);
  EXPECT_EQ(face->GetSizeOfTriangleBuffer(), 0);
  EXPECT_EQ(edge->GetSizeOfVertexPositionBuffer(), 0);
  double written[3] = {-1, -1, -1};
  int triangle = -1;
  EXPECT_EQ(face->SerializeVertexPositionLayer(written), E_FAIL);
  EXPECT_EQ(face->SerializeTriangles(&triangle), E_FAIL);
  EXPECT_EQ(edge->SerializeVertexWLayer(written), E_FAIL);
  // The size for a vertex is 3 even when there is no point to write, unlike the size for an edge,
  // which drops to 0. Only the status of the write tells the two cases apart.
  EXPECT_EQ(vertex->GetSizeOfVertexPositionBuffer(), 3);
  EXPECT_EQ(vertex->SerializeVertexPositionLayer(written), E_FAIL);
  EXPECT_EQ(written[0], -1);
  EXPECT_EQ(triangle, -1);
}

// Classic data caches are kept only by a static tessellated body; a cache-backed one is asked whether it is one and
// serves none.
TEST(CellSerializers, ABodyThatIsNotStaticServesNoClassicDataCache) {
  BoxFace box;
  ASSERT_FALSE(box.tessBody->SafeCastToMekTessellateBodyStatic());
  // Only a pointer that is not null, never read through; together with the 7 it shows that the
  // call resets both outputs even when it refuses.
  const MekTessDataCache* data = reinterpret_cast<const MekTessDataCache*>(&box);
  int orientation = 7;
  EXPECT_EQ(box.serializer->GetCellDataCache(data, orientation), E_NOTIMPL);
  EXPECT_FALSE(data);
  EXPECT_EQ(orientation, 0);
  const std::unique_ptr<MekRIXTessBodyEdgeSerializer> edge(
      MekCreateTessBodyEdgeSerializer(*box.tessBody, *box.box._Body->GetEdges().front()));
  // Set again because the face's call has cleared it, otherwise the last check would prove nothing
  // about the edge.
  data = reinterpret_cast<const MekTessDataCache*>(&box);
  EXPECT_EQ(edge->GetCellDataCache(data), E_NOTIMPL);
  EXPECT_FALSE(data);
}

TEST(CellSerializers, AnEdgeWritesItsPolylineAndAVertexItsPoint) {
  SampleBody cylinder = MakeBuiltInBody("split_cylinder");
  const MekRef<MekHZKTessBody> tessBody = TessBodyOf(cylinder);
  // A curved edge, sampled at more than its two ends.
  MekEdge* edge = nullptr;
  std::unique_ptr<MekRIXTessBodyEdgeSerializer> serializer;
  // The edge and its serializer are replaced together, so they match after the loop. If no edge
  // has more than two vertices, the last one remains and the assertion on the count stops the
  // test.
  for (MekEdge* candidate : cylinder._Body->GetEdges()) {
    serializer.reset(MekCreateTessBodyEdgeSerializer(*tessBody, *candidate));
    edge = candidate;
    if (serializer->GetNbVertices() > 2) break;
  }
  const int count = serializer->GetNbVertices();
  ASSERT_GT(count, 2);
  EXPECT_EQ(serializer->GetSizeOfVertexPositionBuffer(), 3 * count);
  std::vector<float> positions(3 * count);
  std::vector<double> ws(count);
  ASSERT_EQ(serializer->SerializeVertexPositionLayer(positions.data()), S_OK);
  ASSERT_EQ(serializer->SerializeVertexWLayer(ws.data()), S_OK);
  const MekMathPoint start = edge->GetStartVertex()->GetPoint()->GetMathPoint();
  // The positions were written as floats, hence the wide tolerance. Index 3 * count - 1 is the z
  // coordinate of the last vertex, so both ends of the edge are checked in the edge's own
  // direction.
  EXPECT_NEAR(positions[0], start.GetX(), 1e-5);
  EXPECT_NEAR(positions[3 * count - 1], edge->GetEndVertex()->GetPoint()->GetMathPoint().GetZ(), 1e-5);
  // Neighbouring values must differ; whether they rise or fall is not asked.
  for (int vertex = 1; vertex < count; ++vertex) EXPECT_NE(ws[vertex], ws[vertex - 1]) << vertex;

  MekVertex* vertex = edge->GetEndVertex();
  const std::unique_ptr<MekRIXTessBodyVertexSerializer> point(MekCreateTessBodyVertexSerializer(*tessBody, *vertex));
  double xyz[3] = {};
  ASSERT_EQ(point->SerializeVertexPositionLayer(xyz), S_OK);
  EXPECT_EQ(xyz[1], vertex->GetPoint()->GetMathPoint().GetY());
}

TEST(ComputePoly, TheSurfaceDefinesOneTokenForASagAndTheCurveNeedsAnExistingOne) {
  SampleBody box = MakeBuiltInBody("box");
  MekFace* face = box._Body->GetFaces().front();
  MekEdge* edge = box._Body->GetEdges().front();
  const float sag = static_cast<float>(box._Sag);
  // Without a body both functions return null.
  EXPECT_FALSE(ComputePolyCurve(edge, nullptr, sag));
  EXPECT_FALSE(ComputePolySurface(face, nullptr, sag));
  // Has to come before the surface is computed, since that call puts the token on the body and the
  // curve would then be found.
  EXPECT_FALSE(ComputePolyCurve(edge, box._Body, sag)) << "no token yet";

  const auto surface = MekRef<MekTessCachePolySurface>::Adopt(ComputePolySurface(face, box._Body, sag));
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->GetOrientation(), 1);
  EXPECT_EQ(surface->GetNbTriangles(), 2);
  MekTessParamTokenList tokens;
  MekTessCacheEngine::GetExistingTessParamTokens(box._Body, tokens);
  ASSERT_EQ(tokens.size(), 1u);
  const auto again = MekRef<MekTessCachePolySurface>::Adopt(ComputePolySurface(face, box._Body, sag));
  ASSERT_TRUE(again);
  // The same list is passed a second time and must again hold one token, so the test counts on it
  // being refilled and not extended.
  MekTessCacheEngine::GetExistingTessParamTokens(box._Body, tokens);
  ASSERT_EQ(tokens.size(), 1u) << "the same sag finds the token";
  const auto curve = MekRef<MekTessPolyLine>::Adopt(ComputePolyCurve(edge, box._Body, sag));
  ASSERT_TRUE(curve) << "now a token of that sag exists";
  EXPECT_EQ(curve->GetNbVertices(), 2);
  // Takes the data cached under this test's token off the body again.
  MekTessCacheEngine::RemoveTessCacheData(box._Body, tokens.front());
}

}  // namespace
