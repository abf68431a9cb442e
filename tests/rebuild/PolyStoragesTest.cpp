// The poly storages on hand-made data, in tables of exact cases, and on the faces of real mesher runs.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekPolyRIXEdgeSupport.h"
#include "tessellation/body/MekPolyRIXFaceSupport.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"
#include "tessellation/rebuild/MekRIXUVTessPolyCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyLineStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshVertexStorage.h"
#include "tests/support/TraceCapture.h"

namespace {

using Corners = std::array<int, 3>;

// Tests compare the captured trace with this text character for character, newline included, so a
// case that expects two reports expects it twice in a row.
constexpr const char* kDegenerateMessage =
    "error!! degenerate triangle not acceptable in MekRIXUVTessPolyMeshStorage::StoreMeshTriangle\n";

// A storage of that many vertices, placed at (k + 1, 2k, -k) for vertex k.
struct MeshStorage {
  // The null default face is enough for storing vertices, triangles and layers; a test that needs
  // no geometry passes only the vertex count and the layers it wants.
  explicit MeshStorage(int vertices, bool normals = false, bool uvs = false, bool tangents = false,
                       bool doublePrecision = false, MekFace* face = nullptr, int orientation = 1)
      : _Storage(face, orientation, vertices, 2 * vertices, normals, uvs, tangents, doublePrecision) {
    // Vertices are begun here but no triangles, so the mesh counts zero triangles until a test
    // stores one, and that one gets number 1.
    EXPECT_EQ(_Storage.BeginFaceMeshStorage(vertices, 0), S_OK);
    for (int k = 0; k < vertices; ++k) {
      // Vertex 0 stands at (1, 0, 0) and vertex 2 at (3, 4, -2). As x is never 0, a placed vertex
      // can't be mistaken for an unplaced one, which stands at the origin.
      const double xyz[3] = {k + 1.0, 2.0 * k, -1.0 * k};
      EXPECT_EQ(_Storage.StoreMeshVertex(k, xyz), S_OK);
    }
  }
  // Dereferences without a check, so it is only for a storage whose mesh was allocated. The test
  // that refuses memory builds the storage class directly instead.
  MekPolyCompactMesh& Mesh() { return *_Storage.GetPolyMesh(); }
  std::vector<Corners> Triangles() {
    std::vector<Corners> triangles(static_cast<std::size_t>(Mesh().GetNbTriangles()));
    // The mesh counts triangles from 1 and the vector from 0, hence t - 1. The corners are mesh
    // vertex numbers, which also start at 1.
    for (int t = 1; t <= Mesh().GetNbTriangles(); ++t) Mesh().GetTriangle(t, triangles[t - 1]);
    return triangles;
  }
  // Takes the mesh's number, not the storage's index: Position(5) is the vertex stored as 4, at
  // (5, 8, -4).
  MekMathPoint Position(int meshVertex) {
    MekMathPoint position;
    EXPECT_EQ(Mesh().GetVertexPosition(meshVertex, position), S_OK);
    return position;
  }

  MekRIXUVTessPolyMeshStorage _Storage;
};

TEST(PolyMeshStorageTest, TrianglesCountFromOneAndTurnRoundWithReverse) {
  MeshStorage storage(6);
  const int corners[3] = {0, 1, 2};
  // The last argument reverses the triangle by swapping its last two corners: 0, 1, 2 become mesh
  // vertices 1, 2, 3 and are stored as 1, 3, 2.
  EXPECT_EQ(storage._Storage.StoreMeshTriangle(0, corners, 1), S_OK);
  EXPECT_EQ(storage.Triangles(), (std::vector<Corners>{{1, 3, 2}}));
  int back[3];
  // Reading back returns to indices from 0 but keeps the stored order, so the answer is 0, 2, 1
  // and not the corners that were passed in.
  EXPECT_EQ(storage._Storage.GetMeshTriangle(0, back), S_OK);
  EXPECT_EQ(Corners({back[0], back[1], back[2]}), Corners({0, 2, 1}));
  // The mesh numbers the next triangle 2, not 6.
  EXPECT_EQ(storage._Storage.StoreMeshTriangle(5, corners, 0), E_FAIL);
  // The E_FAIL above reports a number that doesn't match; it doesn't undo the addition. The
  // triangle is in the mesh as number 2, which is why index 1 can be updated next.
  EXPECT_EQ(storage.Mesh().GetNbTriangles(), 2);
  const int moved[3] = {3, 4, 5};
  EXPECT_EQ(storage._Storage.UpdateMeshTriangle(1, moved), S_OK);
  EXPECT_EQ(storage.Triangles()[1], Corners({4, 5, 6}));
  // New vertices stand at the origin until placed; nothing to begin is fine.
  EXPECT_EQ(storage._Storage.BeginFaceMeshStorage(0, 0), S_OK);
  double xyz[3];
  // Vertex 2 still has the place that the fixture gave it, so beginning again doesn't clear what
  // was stored before.
  EXPECT_EQ(storage._Storage.GetMeshVertex(2, xyz), S_OK);
  EXPECT_EQ(MekMathPoint(xyz), MekMathPoint(3, 4, -2));
}

TEST(PolyMeshStorageTest, ADegenerateTriangleIsRefusedWithTheMessage) {
  MeshStorage storage(6);
  const TraceCapture trace;
  // The corners are compared as indices: vertex 3 is named twice.
  const int corners[3] = {3, 3, 5};
  EXPECT_EQ(storage._Storage.StoreMeshTriangle(0, corners, 0), E_FAIL);
  EXPECT_EQ(trace.Text(), kDegenerateMessage);
  // Unlike a triangle with an unexpected number, which stays in the mesh, a degenerate one adds
  // nothing.
  EXPECT_EQ(storage.Mesh().GetNbTriangles(), 0);
}

// A degenerate triangle is skipped and reported, and the others are all added, numbered on; a triangle that the mesh
// numbers otherwise ends the loop.
TEST(PolyMeshStorageTest, AddVerticesAndTrianglesKeepsEveryTriangleThatIsNotDegenerate) {
  // One call and its outcome. _Corners holds storage indices from 0, three to a triangle; _Stored
  // holds mesh numbers from 1, after any reversal; _Messages counts the degenerate triangles
  // reported.
  struct Row {
    const char* _Name;
    std::vector<int> _Corners;
    int _FirstTriangle;
    int _Reverse;
    MekStatus _Status;
    std::vector<Corners> _Stored;
    int _Messages;
  };
  // In the row of five, 3, 3, 5 is skipped and uses up no number, so 1, 3, 2 becomes mesh triangle
  // 2 and the loop goes on. In the row with two messages, 1, 2, 1 shows that a repeat in first and
  // last place is degenerate too.
  const Row rows[] = {
      {"whole", {0, 1, 2, 1, 3, 2}, 0, 0, S_OK, {{1, 2, 3}, {2, 4, 3}}, 0},
      {"reversed", {0, 1, 2, 1, 3, 2}, 0, 1, S_OK, {{1, 3, 2}, {2, 3, 4}}, 0},
      {"degenerate second of five",
       {0, 1, 2, 3, 3, 5, 1, 3, 2, 2, 3, 4, 3, 5, 4},
       0,
       0,
       E_FAIL,
       {{1, 2, 3}, {2, 4, 3}, {3, 4, 5}, {4, 6, 5}},
       1},
      {"degenerate first and last", {4, 4, 1, 0, 1, 2, 1, 2, 1}, 0, 0, E_FAIL, {{1, 2, 3}}, 2},
      {"none", {}, 0, 0, S_OK, {}, 0},
      // The first triangle is numbered 1 by the mesh, not 3: it stays, and the loop ends.
      {"numbered otherwise", {0, 1, 2, 1, 3, 2}, 2, 0, E_FAIL, {{1, 2, 3}}, 0},
  };
  for (const Row& row : rows) {
    // The storage is new for each row because a mesh numbers on from the triangles it holds; a
    // shared one would make every row after the first start at the wrong number.
    MeshStorage storage(6);
    const TraceCapture trace;
    // Fifteen corners make five triangles. The empty row gives a count of 0, with a data pointer
    // that may be null.
    const int count = static_cast<int>(row._Corners.size() / 3);
    // The two leading 99s don't fit a storage of six vertices, yet rows succeed with them: the
    // outcome depends on the first triangle, the count and the corners.
    EXPECT_EQ(
        storage._Storage.AddVerticesAndTriangles(99, 99, row._FirstTriangle, count, row._Corners.data(), row._Reverse),
        row._Status)
        << row._Name;
    EXPECT_EQ(storage.Triangles(), row._Stored) << row._Name;
    std::string messages;
    for (int k = 0; k < row._Messages; ++k) messages += kDegenerateMessage;
    EXPECT_EQ(trace.Text(), messages) << row._Name;
  }
}

TEST(PolyMeshStorageTest, UpdatesPlaceOnlyUnplacedVerticesWhereCurvesOverwrite) {
  MekRIXUVTessPolyMeshStorage storage(nullptr, 1, 3, 1, true, true, false, true);
  ASSERT_EQ(storage.BeginFaceMeshStorage(3, 1), S_OK);
  const double placed[3] = {7, 8, 9};
  // Placing index 1 beforehand is what makes the update below leave the position of mesh vertex 2
  // alone.
  storage.StoreMeshVertex(1, placed);
  const double positions[9] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
  const double normal[3] = {0, 0, 1};
  const double uvs[6] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
  // With both trailing flags set, the single normal serves all three vertices and is turned round,
  // from (0, 0, 1) to (0, 0, -1).
  EXPECT_EQ(storage.UpdateMeshVertices(0, 3, positions, normal, uvs, 1, 1), S_OK);
  MekPolyCompactMesh& mesh = *storage.GetPolyMesh();
  const auto position = [&](int vertex) {
    MekMathPoint point;
    mesh.GetVertexPosition(vertex, point);
    return point;
  };
  EXPECT_EQ(position(1), MekMathPoint(1, 1, 1));
  EXPECT_EQ(position(2), MekMathPoint(7, 8, 9));
  EXPECT_EQ(position(3), MekMathPoint(3, 3, 3));
  // The guard covers positions only: vertex 2 kept (7, 8, 9) but takes its normal and UVs from the
  // update like its neighbours.
  for (int vertex = 1; vertex <= 3; ++vertex) {
    MekMathVector got;
    double u = 0, v = 0;
    ASSERT_EQ(mesh.GetVertexNormal(vertex, got), S_OK);
    EXPECT_EQ(got, MekMathVector(0, 0, -1)) << vertex;
    ASSERT_EQ(mesh.GetVertexUV(vertex, u, v), S_OK);
    // Mesh vertex 2 has the second pair, uvs[2] and uvs[3], that is 0.3 and 0.4.
    EXPECT_EQ(u, uvs[2 * vertex - 2]);
    EXPECT_EQ(v, uvs[2 * vertex - 1]);
  }
  const int along[2] = {1, 2};
  const double moved[6] = {4, 4, 4, 5, 5, 5};
  const double normals[6] = {1, 0, 0, 0, 1, 0};
  // Points along a curve replace what is there: index 1 goes from (7, 8, 9) to (4, 4, 4), index 2
  // from (3, 3, 3) to (5, 5, 5). With the flags at 0 there is one normal per vertex, not reversed.
  EXPECT_EQ(storage.UpdateMeshVerticesAlongCurve(2, along, moved, normals, nullptr, 0, 0), S_OK);
  EXPECT_EQ(position(2), MekMathPoint(4, 4, 4));
  EXPECT_EQ(position(3), MekMathPoint(5, 5, 5));
  MekMathVector got;
  mesh.GetVertexNormal(3, got);
  EXPECT_EQ(got, MekMathVector(0, 1, 0));
  // A vertex the mesh does not have is no success.
  EXPECT_EQ(storage.UpdateMeshVertices(2, 2, positions, nullptr, nullptr, 0, 0), E_FAIL);
}

// From buffers: single-precision coordinates, one shared vector, double UVs; only unplaced vertices move.
TEST(PolyMeshStorageTest, UpdatesFromBuffers) {
  MekRIXUVTessPolyMeshStorage storage(nullptr, 1, 3, 1, true, true, false, false);
  ASSERT_EQ(storage.BeginFaceMeshStorage(3, 1), S_OK);
  const double placed[3] = {7, 8, 9};
  storage.StoreMeshVertex(2, placed);
  // The buffers hold two vertices. Adopt takes over the reference that new created, so no Release
  // is needed here.
  const auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(2, false, true));
  float* coordinates = buffers->GetVertexCoordinatesBuffer_ForUpdate();
  // Buffer vertex 0 is (1, 2, 3) and buffer vertex 1 is (4, 5, 6).
  for (int k = 0; k < 6; ++k) coordinates[k] = static_cast<float>(k + 1);
  float* vector = buffers->GetVertexVectorBuffer_ForUpdate();
  vector[0] = 0, vector[1] = 1, vector[2] = 0;
  double* uvs = buffers->GetVertexUVBuffer_ForUpdate();
  for (int k = 0; k < 4; ++k) uvs[k] = 0.25 * k;
  // Writing starts at index 1, so the two buffer vertices go to mesh vertices 2 and 3. Mesh vertex
  // 3 was placed already, and (4, 5, 6) is dropped.
  EXPECT_EQ(storage.UpdateMeshVertices(buffers.Get(), 1, 0), S_OK);
  MekPolyCompactMesh& mesh = *storage.GetPolyMesh();
  MekMathPoint point;
  mesh.GetVertexPosition(1, point);
  // Mesh vertex 1 lies before the first index written and is still unplaced.
  EXPECT_EQ(point, MekMathO);
  mesh.GetVertexPosition(2, point);
  EXPECT_EQ(point, MekMathPoint(1, 2, 3));
  mesh.GetVertexPosition(3, point);
  EXPECT_EQ(point, MekMathPoint(7, 8, 9));
  MekMathVector normal;
  mesh.GetVertexNormal(3, normal);
  EXPECT_EQ(normal, MekMathVector(0, 1, 0));
  double u = 0, v = 0;
  mesh.GetVertexUV(3, u, v);
  // The second UV pair of the buffers, 0.25 * 2 and 0.25 * 3, reaches mesh vertex 3 although its
  // position was kept.
  EXPECT_EQ(u, 0.5);
  EXPECT_EQ(v, 0.75);
  EXPECT_EQ(storage.UpdateMeshVertices(nullptr, 0, 0), E_FAIL);
  // Missing indices count as nothing to do and succeed, whereas missing buffers in the line above
  // are a failure.
  EXPECT_EQ(storage.UpdateMeshVerticesAlongCurve(buffers.Get(), nullptr, 0), S_OK);
}

TEST(PolyMeshStorageTest, LayersExistOnlyWhenAskedFor) {
  MeshStorage bare(2);
  const double vector[3] = {1, 0, 0}, uv[2] = {0, 0};
  EXPECT_FALSE(bare._Storage.NeedNormals() || bare._Storage.NeedUVs() || bare._Storage.NeedTGs());
  EXPECT_FALSE(bare._Storage.NeedMathSurface());
  // Storing into a layer that wasn't asked for fails instead of being ignored, so a caller should
  // ask the Need methods first.
  EXPECT_EQ(bare._Storage.StoreMeshVertexNormal(0, vector, 0), E_FAIL);
  EXPECT_EQ(bare._Storage.StoreMeshVertexUVs(0, uv), E_FAIL);
  EXPECT_EQ(bare._Storage.StoreMeshBarTangents(0, 1, vector, vector), E_FAIL);
  MekRef<MekIPolySurfaceVertexNormalConstLayer> normals;
  // The mesh answers S_FALSE for a layer it lacks, where the storage answers E_FAIL.
  EXPECT_EQ(bare.Mesh().GetVertexNormalConstLayer(normals), S_FALSE);

  MeshStorage full(2, true, true, true);
  EXPECT_TRUE(full._Storage.NeedNormals() && full._Storage.NeedUVs() && full._Storage.NeedTGs());
  EXPECT_EQ(full._Storage.StoreMeshVertexNormal(0, nullptr, 0), S_OK);
  EXPECT_EQ(full._Storage.StoreMeshVertexNormal(1, vector, 1), S_OK);
  // Starting from (5, 5, 5) proves that the zero vector read next comes from the layer and not
  // from a default value.
  MekMathVector got(5, 5, 5);
  full.Mesh().GetVertexNormal(1, got);
  EXPECT_EQ(got, MekMathVector());
  full.Mesh().GetVertexNormal(2, got);
  EXPECT_EQ(got, MekMathVector(-1, 0, 0));
  // Each direction of a bar has its own tangent; a null one is the zero vector.
  EXPECT_EQ(full._Storage.StoreMeshBarTangents(0, 1, vector, nullptr), S_OK);
  MekRef<MekIPolyOrientedBarTangentConstLayer> tangents;
  ASSERT_EQ(full.Mesh().GetOrientedBarTangentConstLayer(tangents), S_OK);
  // The bar stored between indices 0 and 1 is read by mesh numbers, and their order picks the
  // direction: 1 to 2 has the first tangent, 2 to 1 the null one.
  tangents->Get(1, 2, got);
  EXPECT_EQ(got, MekMathVector(1, 0, 0));
  tangents->Get(2, 1, got);
  EXPECT_EQ(got, MekMathVector());
}

TEST(PolyMeshStorageTest, PositionsKeepTheirPrecision) {
  for (const bool doublePrecision : {false, true}) {
    MekRIXUVTessPolyMeshStorage storage(nullptr, 1, 1, 0, false, false, false, doublePrecision);
    storage.BeginFaceMeshStorage(1, 0);
    const double xyz[3] = {0.1, 0.2, 0.3};
    storage.StoreMeshVertex(0, xyz);
    double back[3];
    storage.GetMeshVertex(0, back);
    // 0.1 has no exact binary value, so a single-precision mesh gives back the float widened to
    // double, which differs from the double 0.1.
    EXPECT_EQ(back[0], doublePrecision ? 0.1 : static_cast<double>(0.1f));
    EXPECT_EQ(storage.GetPolyMesh()->IsDoublePrecision(), doublePrecision);
  }
}

// Without memory for the mesh or a layer, the storage holds nothing and every operation fails.
TEST(PolyMeshStorageTest, AStorageWithoutItsMeshFailsEverything) {
  // Refusing any one of the first four requests must leave no mesh at all, rather than a mesh that
  // lacks a layer it was asked for.
  for (long nth = 1; nth <= 4; ++nth) {
    MekFailAllocation(nth);
    MekRIXUVTessPolyMeshStorage storage(nullptr, 1, 3, 1, true, true, true, false);
    // Refusal ends before the checks, so the failures below come from the missing mesh and not
    // from further refused requests.
    MekFailAllocation(0);
    ASSERT_FALSE(storage.GetPolyMesh()) << nth;
    const double xyz[3] = {1, 2, 3};
    const int corners[3] = {0, 1, 2};
    double back[3];
    EXPECT_EQ(storage.BeginFaceMeshStorage(3, 1), E_FAIL);
    EXPECT_EQ(storage.StoreMeshVertex(0, xyz), E_FAIL);
    EXPECT_EQ(storage.StoreMeshTriangle(0, corners, 0), E_FAIL);
    EXPECT_EQ(storage.AddVerticesAndTriangles(0, 0, 0, 1, corners, 0), E_FAIL);
    EXPECT_EQ(storage.GetMeshVertex(0, back), E_FAIL);
    EXPECT_EQ(storage.UpdateMeshVertices(0, 1, xyz, nullptr, nullptr, 0, 0), E_FAIL);
    // The layers were asked for in the constructor, but without a mesh the storage reports that it
    // needs none.
    EXPECT_FALSE(storage.NeedNormals() || storage.NeedUVs() || storage.NeedTGs());
  }
}

TEST(PolyCurveStorageTest, EntriesNameMeshVerticesFromOne) {
  MeshStorage mesh(5);
  // The 4 is no upper limit: five entries are stored below.
  MekRIXUVTessPolyCurveStorage curve(nullptr, mesh._Storage, 4, true, true);
  const MekRef<MekPolyCompactSurfaceVertexLine> line = curve.GetMeshVertexLine();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->GetSurface(), &mesh.Mesh());
  EXPECT_EQ(curve.StoreCurveMeshVertex(0, 4), S_OK);
  EXPECT_EQ(curve.StoreCurveMeshVertex(3, 2), E_FAIL);  // It becomes entry 2.
  const int more[2] = {0, 1};
  EXPECT_EQ(curve.AddMeshVertices(2, 2, more), S_OK);
  // As with triangles, a start that doesn't match fails but the entry is added, here as entry 5.
  EXPECT_EQ(curve.AddMeshVertices(9, 1, more), E_FAIL);
  ASSERT_EQ(line->GetNbVertices(), 5);
  // In order: vertex 4 from the first store, 2 from the misnumbered one, 0 and 1 from the pair,
  // then 0 again, each plus one.
  const int expected[5] = {5, 3, 1, 2, 1};
  for (int entry = 1; entry <= 5; ++entry) EXPECT_EQ(line->GetSurfaceVertex(entry), expected[entry - 1]);
  MekMathPoint position;
  line->GetVertexPosition(1, position);
  EXPECT_EQ(position, mesh.Position(5));

  EXPECT_TRUE(curve.NeedTangents() && curve.NeedWs());
  EXPECT_FALSE(curve.NeedMathCurve());
  const double tangent[3] = {0, 1, 0};
  EXPECT_EQ(curve.StoreCurveVertexTangent(0, tangent), S_OK);
  EXPECT_EQ(curve.StoreCurveVertexW(0, 0.5), S_OK);
  const double tangents[6] = {1, 0, 0, 0, 0, 1}, ws[2] = {0.25, 0.75};
  // Indices 1 and 2 are entries 2 and 3, so entry 1 keeps the tangent and W stored just before.
  // The null array is accepted.
  EXPECT_EQ(curve.UpdateCurveVertices(1, 2, nullptr, tangents, ws), S_OK);
  MekRef<MekIPolyCurveVertexTangentConstLayer> tangentLayer;
  MekRef<MekIPolyCurveVertexWConstLayer> wLayer;
  ASSERT_EQ(line->GetVertexTangentConstLayer(tangentLayer), S_OK);
  ASSERT_EQ(line->GetVertexWConstLayer(wLayer), S_OK);
  MekMathVector got;
  double w = 0;
  tangentLayer->Get(1, got);
  EXPECT_EQ(got, MekMathVector(0, 1, 0));
  tangentLayer->Get(3, got);
  EXPECT_EQ(got, MekMathVector(0, 0, 1));
  wLayer->Get(1, w);
  EXPECT_EQ(w, 0.5);
  wLayer->Get(2, w);
  EXPECT_EQ(w, 0.25);

  // From buffers, the one shared vector goes to every entry.
  const auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(2, false, true));
  float* vector = buffers->GetVertexVectorBuffer_ForUpdate();
  vector[0] = 0, vector[1] = 0, vector[2] = -1;
  double* bufferWs = buffers->GetVertexWBuffer_ForUpdate();
  bufferWs[0] = 0.125, bufferWs[1] = 0.875;
  // Starting at index 3, the two buffer vertices fill entries 4 and 5; entry 5 gets the second W,
  // 0.875.
  EXPECT_EQ(curve.UpdateCurveVertices(buffers.Get(), 3), S_OK);
  tangentLayer->Get(5, got);
  EXPECT_EQ(got, MekMathVector(0, 0, -1));
  wLayer->Get(5, w);
  EXPECT_EQ(w, 0.875);
  EXPECT_EQ(curve.UpdateCurveVertices(nullptr, 0), E_FAIL);

  MekRIXUVTessPolyCurveStorage bare(nullptr, mesh._Storage, 2, false, false);
  EXPECT_FALSE(bare.NeedTangents() || bare.NeedWs());
  EXPECT_EQ(bare.StoreCurveVertexTangent(0, tangent), E_FAIL);
  EXPECT_EQ(bare.StoreCurveVertexW(0, 0), E_FAIL);
}

TEST(PolyLineStorageTest, PointsAppendFromOne) {
  for (const bool doublePrecision : {false, true}) {
    // The flags ask for Ws but not for tangents, so the W store below succeeds and the tangent
    // store fails.
    MekRIXUVTessPolyLineStorage storage(nullptr, 3, true, false, doublePrecision);
    const double xyz[3] = {0.1, 2, 3};
    EXPECT_EQ(storage.StoreCurveVertex(0, xyz), S_OK);
    // A null point is accepted and still takes its place in the line, at the origin.
    EXPECT_EQ(storage.StoreCurveVertex(1, nullptr), S_OK);
    EXPECT_EQ(storage.StoreCurveVertex(5, xyz), E_FAIL);
    const MekRef<MekPolyLine> line = storage.GetPolyLine();
    // The point stored as 5 became vertex 3 in spite of its E_FAIL, and index 2 below can give it
    // a W.
    ASSERT_EQ(line->GetNbVertices(), 3);
    MekMathPoint point;
    line->GetVertexPosition(1, point);
    EXPECT_EQ(point[0], doublePrecision ? 0.1 : static_cast<double>(0.1f));
    line->GetVertexPosition(2, point);
    EXPECT_EQ(point, MekMathO);
    EXPECT_TRUE(storage.NeedWs());
    EXPECT_FALSE(storage.NeedTangents() || storage.NeedMathCurve());
    EXPECT_EQ(storage.StoreCurveVertexW(2, 0.5), S_OK);
    EXPECT_EQ(storage.StoreCurveVertexTangent(2, nullptr), E_FAIL);
  }
}

TEST(PolyMeshVertexStorageTest, BuildsOneMeshVertexOnce) {
  // The box must outlive the storages, since the vertex is a plain pointer into its body.
  SampleBody box = MakeBuiltInBody("box");
  MekVertex* vertex = box._Body->GetVertices()[0];
  MeshStorage mesh(3);
  MekRIXUVTessPolyMeshVertexStorage storage(vertex, mesh._Storage);
  EXPECT_FALSE(storage.GetPolyMeshVertex());
  EXPECT_EQ(storage.StoreMeshVertex(2), S_OK);
  // A second store fails and leaves the first result: the vertex built has number 3, from index 2.
  EXPECT_EQ(storage.StoreMeshVertex(1), E_FAIL);
  const MekRef<MekPolyMeshVertex> built = storage.GetPolyMeshVertex();
  ASSERT_TRUE(built);
  EXPECT_EQ(built->GetVertexNumber(), 3);
  EXPECT_EQ(built->GetSurface(), &mesh.Mesh());
  MekRef<MekIPolySupport> support;
  ASSERT_EQ(built->GetSupport(support), S_OK);
  const auto* vertexSupport = MekPolyRIXVertexSupport::Cast(support.Get());
  ASSERT_TRUE(vertexSupport);
  EXPECT_EQ(vertexSupport->GetVertex(), vertex);
  EXPECT_EQ(storage.StorePoint(MekMathO), S_OK);

  // Index 0 exists in the mesh, so the missing topological vertex alone causes this failure.
  MekRIXUVTessPolyMeshVertexStorage withoutVertex(nullptr, mesh._Storage);
  EXPECT_EQ(withoutVertex.StoreMeshVertex(0), E_FAIL);
  // Nothing built for want of memory is a failure too.
  MekRIXUVTessPolyMeshVertexStorage starved(vertex, mesh._Storage);
  // Set after the storage is constructed, so that the refused request is the one made while
  // building the mesh vertex.
  MekFailAllocation(1);
  EXPECT_EQ(starved.StoreMeshVertex(0), E_FAIL);
  // Refusal is global to the test program until reset; left on, it could reach later tests.
  MekFailAllocation(0);
  EXPECT_FALSE(starved.GetPolyMeshVertex());
}

}  // namespace
