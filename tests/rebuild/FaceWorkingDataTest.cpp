/*
 * Checks how a face's mesh is stored, turned round for display, read back and completed with the
 * vertex lines of its edges. Store pushes a hand-made mesh through iterators into either the mesh
 * form or the display layout, and the tests look at the result through the face's readers or in
 * the cache that the store attached. Canonical and Reversed make triangles comparable when a
 * layout changes their order or first corner. FinishTessellation is called after a store and after
 * the edge uses are added, since it writes their lines into that cache. The last tests make chosen
 * allocations fail and look at the status and at what is left behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "platform/math/MekMathVector.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/system/MekTemporaryArray.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXUVCommonSettings.h"
#include "tessellation/core/MekTessSwitches.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tests/support/HandMadeMeshes.h"
#include "tests/support/TraceCapture.h"

namespace {

using namespace handmade;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Triangle = std::array<unsigned, 3>;

enum class Form { kMesh, kDisplay };

// The mesh form of StoreData, or the display layout.
using MeshStore = MekStatus (MekRIXUVFaceWTData::*)(unsigned char, int, MekRIXTessPointIter*, int,
                                                    MekRIXTessStripeIter*, int, MekRIXTessFanIter*, int,
                                                    MekRIXTessPolyIter*, int, MekRIXTessTrianIter*,
                                                    const MekRIXUVCommonSettings*, const int*);

// The counts in front of the strip, fan and triangle iterators are passed as 0, yet the tests get
// these primitives back, so the iterators have to tell how many there are. The iterators and
// settings are locals and end with the call; nothing in the face may point to them afterwards.
MekStatus Store(MekRIXUVFaceWTData& face, const Mesh& mesh, Form form, bool planar = false, const int* format = nullptr,
                bool uvs = false) {
  Points points(mesh.points);
  Strips strips(mesh.strips);
  Fans fans(mesh.fans);
  Triangles triangles(mesh.triangles);
  MekRIXUVCommonSettings settings;
  settings.DoGenerateVertexUVs(uvs ? 1 : 0);
  // The cast fixes the signature of StoreData: an overloaded name has no type of its own inside a
  // conditional expression.
  const MeshStore store =
      form == Form::kMesh ? MeshStore(&MekRIXUVFaceWTData::StoreData) : &MekRIXUVFaceWTData::StoreDataForGeomVisu;
  return (face.*store)(planar ? 1 : 0, mesh.points, &points, 0, &strips, 0, &fans, 0, nullptr, 0, &triangles, &settings,
                       format);
}

// Reads the face back as a flat list with three corners to a triangle. The checks are EXPECT
// because ASSERT returns without a value and cannot stand in a function that returns one.
std::vector<Triangle> TrianglesOf(const MekRIXUVFaceWTData& face) {
  unsigned count = 0, vertices = 0;
  unsigned char oriented = 0, owned = 0;
  MekRIXUVArray<unsigned> corners;
  EXPECT_EQ(face.GetDataAsTriangles(count, corners, vertices, oriented, owned), S_OK);
  EXPECT_EQ(owned, 1);
  std::vector<Triangle> triangles;
  for (unsigned t = 0; t < count; ++t) triangles.push_back({corners[3 * t], corners[3 * t + 1], corners[3 * t + 2]});
  return triangles;
}

// The same triangle, whichever corner comes first.
Triangle Canonical(Triangle t) {
  // A rotation keeps the cyclic order, so the winding survives: {4, 1, 2} becomes {1, 2, 4}, while
  // the opposite triangle {2, 1, 4} becomes {1, 4, 2} and stays different. Sorting the corners
  // would make the two equal.
  std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
  return t;
}

std::vector<Triangle> Reversed(std::vector<Triangle> triangles) {
  // Swapping the outer corners turns the winding, then the smallest corner goes first: {0, 1, 2}
  // gives {2, 1, 0} and ends as {0, 2, 1}.
  for (Triangle& t : triangles) t = Canonical({t[2], t[1], t[0]});
  return triangles;
}

std::vector<Triangle> Canonical(std::vector<Triangle> triangles) {
  for (Triangle& t : triangles) t = Canonical(t);
  return triangles;
}

class FaceStore : public ::testing::Test {
 protected:
  FaceStore() : _Sample(MakeBuiltInBody("box")) { Face(_Face); }
  void Face(MekRIXUVFaceWTData& face) {
    face.SetFace(_Sample._Body->GetFaces()[0]);
    // s = -(O x h) = -1.
    face.SetOrientationWrtSurf(1);
    // Both factors are 1 here. A test that wants s = +1 changes the sign of one of them after this
    // call and before the store.
    face.SetOrientation(1);
  }
  // Returns a reference into the cache, so the cache is kept in _Held; a temporary holder would
  // let go of it before the caller reads the buffers. Growth of _Held moves only the holders, not
  // the buffers they point to.
  const MekMathPolyBuffers& Buffers(const MekRIXUVFaceWTData& face) {
    _Held.push_back(MekRef<MekTessFaceDataCache>::Adopt(face.GetData()));
    return *_Held.back()->_PolyBuffers.Get();
  }
  // A use of the edge by the face, between the limits 2 and 4, with its mesh vertices and local parameters.
  static void AddUse(MekRIXUVFaceWTData& face, MekRIXUVEdgeWTData* edge, const std::vector<int>& vertices,
                     const std::vector<double>& params) {
    auto* use = new MekRIXUVEdgeCurveWTData;
    use->SetFaceWTData(&face);
    use->SetEdgeWTData(edge);
    // Local parameters run from 0 to 1 over these limits, so t becomes 2 + 2t on the edge: 0, 0.5
    // and 1 are written as 2, 3 and 4.
    use->SetLimits(2.0, 4.0);
    for (const int vertex : vertices) {
      int count = 0;
      use->AppendMeshVertex(vertex, count);
    }
    // Local parameters are numbered from 1. The number of parameters is independent of the number
    // of vertices, which lets a test build a use whose two lists disagree.
    for (std::size_t i = 0; i < params.size(); ++i) use->SetVertexLocalParam(static_cast<int>(i) + 1, params[i]);
    face.AddCurveWTData(use);
  }
  std::vector<MekRef<MekTessFaceDataCache>> _Held;

  // Declared before _Face, so the body is built first and destroyed after the face that refers to
  // one of its faces.
  SampleBody _Sample;
  MekRIXUVFaceWTData _Face;
};

std::vector<int> Iota(int n) {
  std::vector<int> run(static_cast<std::size_t>(n));
  std::iota(run.begin(), run.end(), 0);
  return run;
}

// Strips lie end to end in one index array, so a strip starts at the sum of the counts before it:
// with counts 3 and 7, strip 1 starts at 3. Stored indices are offsets into the coordinates, three
// to a vertex, hence the division by 3. The number counts from 0.
std::vector<int> Strip(const MekMathPolyBuffers& buffers, int number) {
  int start = 0;
  for (int s = 0; s < number; ++s) start += buffers.GetStripCounts()[s];
  std::vector<int> run;
  for (int i = 0; i < buffers.GetStripCounts()[number]; ++i) run.push_back(buffers.GetStripIndices()[start + i] / 3);
  return run;
}

TEST(DisplayStrips, EvenStripsSplitWhereTheirFirstTriangleWouldTurnTheWrongWay) {
  struct Case {
    int length;
    bool pairSwap;
    std::vector<std::vector<int>> strips;
  };
  // Triangles of a strip alternate in winding, so reading an odd strip backwards turns each of
  // them, but an even one read backwards keeps its winding. Length 4 swaps its middle pair
  // instead: {0, 2, 1, 3} gives (0, 2, 1) and (1, 2, 3), the reverse of (0, 1, 2) and (2, 1, 3).
  // Length 8 is cut: {2, 1, 0} turns the first triangle, and the rest, starting at 1, already
  // begins with the turned second triangle (1, 2, 3). With the pair swap, neighbours change places
  // and an odd last index stays put.
  const std::vector<Case> cases = {
      {2, false, {{0, 1}}},
      {3, false, {{2, 1, 0}}},
      {4, false, {{0, 2, 1, 3}}},
      {6, false, {{0, 2, 1, 3}, {2, 4, 3, 5}}},
      {8, false, {{2, 1, 0}, {1, 2, 3, 4, 5, 6, 7}}},
      {10, false, {{4, 3, 2, 1, 0}, {3, 4, 5, 6, 7, 8, 9}}},
      {8, true, {{1, 0, 3, 2, 5, 4, 7, 6}}},
      {5, true, {{1, 0, 3, 2, 4}}},
      {2, true, {{0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << (c.pairSwap ? " swapped" : ""));
    std::vector<int> counts{c.length}, indices = Iota(c.length);
    // Both vectors are rewritten in place. A split adds a count and repeats the points shared by
    // the two parts, so 8 indices become 3 + 7 = 10.
    MekRIXUVFaceWTData::TurnStrips(counts, indices, c.pairSwap);
    std::vector<std::vector<int>> strips;
    for (std::size_t start = 0; const int n : counts) {
      strips.emplace_back(indices.begin() + static_cast<long>(start), indices.begin() + static_cast<long>(start + n));
      start += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(strips, c.strips);
  }
}

// Every strip of 3 to 12 indices, stored for display with s = -1, gives exactly the triangles of the mesh form, each
// turned round; a strip of 2 holds none and is kept as it is.
TEST_F(FaceStore, TheDisplayLayoutReversesEveryTriangleOfEveryStrip) {
  for (int length = 2; length <= 12; ++length) {
    SCOPED_TRACE(length);
    // The mesh has 12 points whatever the length, so the longest strip, 0 to 11, still stays
    // within the point count.
    const Mesh mesh{12, {{Iota(length)}}, {}, {}};
    MekRIXUVFaceWTData standard, display;
    Face(standard);
    Face(display);
    ASSERT_EQ(Store(standard, mesh, Form::kMesh), S_OK);
    ASSERT_EQ(Store(display, mesh, Form::kDisplay), S_OK);
    // Compared without order because a split or reversed strip lists its triangles in another
    // sequence, and by canonical form because their first corner may differ too.
    EXPECT_THAT(Canonical(TrianglesOf(display)), ::testing::UnorderedElementsAreArray(Reversed(TrianglesOf(standard))));
    if (length == 2) {
      EXPECT_THAT(Strip(Buffers(display), 0), ElementsAre(0, 1));
    }
    EXPECT_EQ(display.TrianglesOrientedAsSurf(), 0);
    EXPECT_EQ(standard.TrianglesOrientedAsSurf(), 1);
  }
}

// The switch is read when the library is loaded; a run of its own sets it.
TEST_F(FaceStore, TheDisplayLayoutTurnsStripsByTheRuleOfTheSwitch) {
  ASSERT_EQ(Store(_Face, {12, {{Iota(8)}}, {}, {}}, Form::kDisplay), S_OK);
  const MekMathPolyBuffers& buffers = Buffers(_Face);
  // Reads the same flag from the environment to choose the expected result; the two branches match
  // the two cases of length 8 in the DisplayStrips test.
  if (MekTessSwitches::ReadEnvironmentFlag("MekTessOldStrip")) {
    ASSERT_EQ(buffers.GetStripCounts().size(), 1u);
    EXPECT_THAT(Strip(buffers, 0), ElementsAre(1, 0, 3, 2, 5, 4, 7, 6));
  } else {
    ASSERT_EQ(buffers.GetStripCounts().size(), 2u);
    EXPECT_THAT(Strip(buffers, 0), ElementsAre(2, 1, 0));
    EXPECT_THAT(Strip(buffers, 1), ElementsAre(1, 2, 3, 4, 5, 6, 7));
  }
}

TEST_F(FaceStore, TheDisplayLayoutTurnsFansTrianglesAndNormalsForANegativeSign) {
  const Mesh mesh{6, {}, {{{2, 0, 1, 3}}}, {{0, 1, 4}}};
  ASSERT_EQ(Store(_Face, mesh, Form::kDisplay), S_OK);
  const MekMathPolyBuffers& buffers = Buffers(_Face);
  // A fan keeps its centre and reverses its rim: {2, 0, 1, 3} becomes {2, 3, 1, 0}, stored times
  // 3. The isolated triangle {0, 1, 4} is reversed as a whole, giving {4, 1, 0} and so 12, 3, 0.
  EXPECT_THAT(buffers.GetFanIndices(), ElementsAre(6, 9, 3, 0));
  EXPECT_THAT(buffers.GetIsolatedTriangles(), ElementsAre(12, 3, 0));
  EXPECT_EQ(buffers.GetVertexVectors()[2], -1.0f);
  EXPECT_EQ(buffers.GetOrientation(), -1);
  EXPECT_FALSE(buffers.IsDoublePrecision());
  EXPECT_EQ(MekRef<MekTessFaceDataCache>::Adopt(_Face.GetData())->GetLayoutMark(), -1);

  // s = +1 keeps everything.
  MekRIXUVFaceWTData kept;
  Face(kept);
  // Now s = -(-1 x 1) = +1, so the same mesh keeps its order and its normals, and the layout mark
  // is 1 instead of -1.
  kept.SetOrientationWrtSurf(-1);
  ASSERT_EQ(Store(kept, mesh, Form::kDisplay), S_OK);
  EXPECT_THAT(Buffers(kept).GetFanIndices(), ElementsAre(6, 0, 3, 9));
  EXPECT_EQ(Buffers(kept).GetVertexVectors()[2], 1.0f);
  EXPECT_EQ(MekRef<MekTessFaceDataCache>::Adopt(kept.GetData())->GetLayoutMark(), 1);
  // The mesh form keeps the standard layout, unmarked.
  MekRIXUVFaceWTData standard;
  Face(standard);
  ASSERT_EQ(Store(standard, mesh, Form::kMesh), S_OK);
  EXPECT_EQ(MekRef<MekTessFaceDataCache>::Adopt(standard.GetData())->GetLayoutMark(), 0);
}

// Format 1 asks for doubles; the display layout keeps floats, coordinates and UVs alike.
TEST_F(FaceStore, PrecisionAndNormalsFollowTheFormAndTheFormat) {
  const int doubles = 1, other = 2;
  const Mesh mesh{4, {{{0, 1, 2, 3}}}, {}, {}};
  struct Case {
    const char* name;
    Form form;
    bool combined, planar;
    const int* format;
    MekStatus status;
    // Expected array lengths, in numbers and not in points: 4 points give 12 coordinates, 12
    // normal components and 8 UV values. A planar face keeps a single normal, hence 3. In each
    // successful case one of the two precisions is filled and the other stays empty.
    std::size_t floats, doubles, normals, floatUvs, doubleUvs;
  };
  const std::vector<Case> cases = {
      {"mesh, floats", Form::kMesh, true, false, nullptr, S_OK, 12, 0, 12, 0, 8},
      {"mesh, doubles", Form::kMesh, true, false, &doubles, S_OK, 0, 12, 12, 0, 8},
      {"mesh, planar", Form::kMesh, true, true, nullptr, S_OK, 12, 0, 3, 0, 8},
      {"display, doubles asked", Form::kDisplay, true, false, &doubles, S_OK, 12, 0, 12, 8, 0},
      {"display, planar", Form::kDisplay, true, true, nullptr, S_OK, 12, 0, 3, 8, 0},
      {"records, other format", Form::kMesh, false, false, &other, E_FAIL, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MekRIXUVFaceWTData face;
    Face(face);
    face.SetCombinedCaches(c.combined);
    ASSERT_EQ(Store(face, mesh, c.form, c.planar, c.format, true), c.status);
    if (c.status != S_OK) {
      // A refused format leaves no cache on the face, so there is nothing for the checks further
      // down to read.
      EXPECT_FALSE(MekRef<MekTessFaceDataCache>::Adopt(face.GetData()));
      continue;
    }
    MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(face.GetData());
    const MekMathPolyBuffers& buffers = *cache->_PolyBuffers;
    EXPECT_EQ(buffers.GetVertexCoordinates().size(), c.floats);
    EXPECT_EQ(buffers.GetVertexDoubleCoordinates().size(), c.doubles);
    EXPECT_EQ(buffers.GetVertexVectors().size(), c.normals);
    EXPECT_EQ(buffers.GetVertexFloatUVs().size(), c.floatUvs);
    EXPECT_EQ(buffers.GetVertexUVs().size(), c.doubleUvs);
    // Point 3 at (3, 6, 0.5) and UV (0.3, 0.6).
    unsigned n = 0, normals = 0, uvCount = 0;
    unsigned char owned = 0;
    MekRIXUVArray<double> positions, normalArray, uvs;
    // The reader answers in doubles whichever precision was stored, so the same checks serve each
    // successful case.
    ASSERT_EQ(face.GetDataGeometry(true, n, positions, true, normals, normalArray, true, uvCount, uvs, owned), S_OK);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(normals, c.planar ? 1u : 4u);
    // A planar face keeps the first point's normal; the others keep their own, point 1's in the second row.
    EXPECT_EQ(normalArray[0], 0.0);
    if (!c.planar) {
      // The magnitude is compared because the display layout turns the normal round, and in float
      // because the normals are stored as floats.
      EXPECT_FLOAT_EQ(static_cast<float>(std::abs(normalArray[3])), 0.01f);
    }
    // Element 10 is y of point 3 (3 x 3 + 1), and element 7 of the UVs is its second value (2 x 3
    // + 1). 6 is exact in float; 0.6 is not, hence the tolerance on the UV.
    EXPECT_EQ(positions[10], 6.0);
    EXPECT_NEAR(uvs[7], 0.6, 1e-7);
  }
}

TEST_F(FaceStore, SeparateRecordsKeepVertexNumbers) {
  _Face.SetCombinedCaches(false);
  const int doubles = 1;
  ASSERT_EQ(Store(_Face, {4, {{{0, 1, 2, 3}}}, {}, {{1, 2, 3}}}, Form::kMesh, true, &doubles), S_OK);
  MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(_Face.GetData());
  EXPECT_FALSE(cache->HoldsCombinedBuffers());
  EXPECT_EQ(cache->GetNbDoublePoints(), 4);
  EXPECT_EQ(cache->GetNbNormals(), 1);
  EXPECT_THAT(cache->_Triangles, ElementsAre(1, 2, 3));
  EXPECT_THAT(cache->_Strips.GetRun(0), ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(cache->_Planar, 1);
  // The builders read them as combined buffers, every vertex number times 3.
  const MekMathPolyBuffers* buffers = nullptr;
  ASSERT_EQ(_Face.GetPolyBuffers(buffers), S_OK);
  // Keeps the buffers alive for the checks that follow, which go through the plain pointer.
  const MekRef<const MekMathPolyBuffers> held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
  EXPECT_EQ(buffers->GetNbVertices(), 4);
  EXPECT_THAT(buffers->GetIsolatedTriangles(), ElementsAre(3, 6, 9));
  EXPECT_THAT(buffers->GetStripIndices(), ElementsAre(0, 3, 6, 9));
}

TEST_F(FaceStore, TrianglesComeFromStripsFansAndIsolatedOnesWithoutDegenerateOnes) {
  ASSERT_EQ(Store(_Face, {5, {{{0, 1, 2, 3}, {1, 1}}}, {{{4, 0, 1, 2}}}, {{0, 0, 0}, {1, 2, 4}}}, Form::kMesh), S_OK);
  // The order matters here: isolated triangles come first, then strips, then fans. The strip {0,
  // 1, 2, 3} gives (0, 1, 2) and (2, 1, 3), the fan around 4 gives the last two, while the strip
  // {1, 1} and the triangle {0, 0, 0} give none.
  EXPECT_THAT(TrianglesOf(_Face), ElementsAre(Triangle{1, 2, 4}, Triangle{0, 1, 2}, Triangle{2, 1, 3},
                                              Triangle{4, 0, 1}, Triangle{4, 1, 2}));
}

TEST_F(FaceStore, StoresFailWithoutAFaceOrPointsAndAttachNothing) {
  MekRIXUVFaceWTData faceless;
  EXPECT_EQ(Store(faceless, {}, Form::kMesh), E_FAIL);
  EXPECT_EQ(Store(faceless, {}, Form::kDisplay), E_FAIL);
  for (const MeshStore store :
       {MeshStore(&MekRIXUVFaceWTData::StoreData), MeshStore(&MekRIXUVFaceWTData::StoreDataForGeomVisu)}) {
    // This face is set, so the missing point iterator is what has to stop the store, although 3
    // points are announced.
    EXPECT_EQ((_Face.*store)(0, 3, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr), E_FAIL);
    EXPECT_FALSE(MekRef<MekTessFaceDataCache>::Adopt(_Face.GetData()));
  }
  // A point number outside the count.
  EXPECT_EQ(Store(_Face, {3, {}, {}, {{0, 1, 5}}}, Form::kMesh), E_FAIL);
  EXPECT_FALSE(MekRef<MekTessFaceDataCache>::Adopt(_Face.GetData()));
}

TEST_F(FaceStore, IsoLinesKeepTheirVertexNumbersAsOffsets) {
  ASSERT_EQ(Store(_Face, {8, {}, {}, {}}, Form::kMesh), S_OK);
  MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(_Face.GetData());
  MekMathPolyBuffers& buffers = *cache->_PolyBuffers;
  // Room for 2 lines with 7 indices in all, 3 + 4. It has to be made before the two arrays are
  // filled. The buffers belong to the cache attached to _Face, so the face sees the lines without
  // another store.
  buffers.InitializeVertexLines(2, 7);
  const int counts[] = {3, 4}, indices[] = {0, 3, 6, 9, 12, 15, 18};
  std::copy_n(counts, 2, buffers.GetVertexLineCountsBuffer_ForUpdate());
  std::copy_n(indices, 7, buffers.GetVertexLineIndicesBuffer_ForUpdate());
  EXPECT_EQ(_Face.GetNbIsoVertexLines(), 2);
  int count = 0;
  const MekRIXUVArray<int> line = _Face.GetIsoVertexLineIndicesBuffer(2, count);
  ASSERT_EQ(count, 4);
  EXPECT_THAT(std::vector(line.get(), line.get() + count), ElementsAre(3, 4, 5, 6));
  // Lines are numbered from 1: neither 0 nor one past the last is a line.
  for (const int outside : {0, 3}) {
    EXPECT_EQ(_Face.GetIsoVertexLineIndicesBuffer(outside, count), nullptr) << outside;
    EXPECT_EQ(count, 0) << outside;
  }
}

// A use that fails leaves the uses after it to be written, and the answer is the first failure; a use without an
// edge ends the completion at once.
TEST_F(FaceStore, FinishTessellationWritesEachUseLineAndReturnsTheFirstFailure) {
  ASSERT_EQ(Store(_Face, {6, {}, {}, {{0, 1, 2}}}, Form::kMesh), S_OK);
  MekRIXUVEdgeWTData edges[3], edgeless;
  for (int e = 0; e < 3; ++e) edges[e].SetEdge(_Sample._Body->GetEdges()[e]);
  _Face.InitCurvesWTData(3);
  AddUse(_Face, &edges[0], {0, 5, 1}, {0, 0.5, 1});
  AddUse(_Face, &edges[1], {2, 3}, {0, 0.5, 1});  // one vertex short of its parameters
  AddUse(_Face, &edges[2], {3, 4}, {0, 1});
  // The second use has two vertices for three parameters and fails. The checks below show that the
  // first and third uses are written all the same.
  EXPECT_EQ(_Face.FinishTessellation(), E_FAIL);
  MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(_Face.GetData());
  const MekEdge* mekEdge = _Sample._Body->GetEdges()[0];
  const MekTessVertexIndexCache* line = cache->GetVertexIndexCache(mekEdge);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->GetNbPoints(), 3);
  EXPECT_EQ(line->_Points[1]._Index, 5);
  // The middle point has the local parameter 0.5, which is 3 between the limits 2 and 4.
  EXPECT_EQ(line->_Points[1]._W, 3.0);
  const MekMathPolyBuffers::EdgeVertexLine* edgeLine =
      cache->_PolyBuffers->GetEdgeVertexLine(mekEdge->GetPersistentTag());
  ASSERT_NE(edgeLine, nullptr);
  // Each use is written twice: in the cache under the edge, with plain vertex numbers, and in the
  // buffers under the edge's persistent tag, with numbers times 3. So 0, 5, 1 are found here as 0,
  // 15, 3.
  EXPECT_THAT(edgeLine->_Indices, ElementsAre(0, 15, 3));
  EXPECT_THAT(edgeLine->_Params, ElementsAre(2.0, 3.0, 4.0));
  EXPECT_EQ(cache->GetVertexIndexCache(_Sample._Body->GetEdges()[1]), nullptr);
  const MekTessVertexIndexCache* after = cache->GetVertexIndexCache(_Sample._Body->GetEdges()[2]);
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->GetNbPoints(), 2);
  EXPECT_EQ(after->_Points[1]._Index, 4);
  EXPECT_EQ(after->_Points[1]._W, 4.0);

  MekRIXUVFaceWTData stopped;
  Face(stopped);
  ASSERT_EQ(Store(stopped, {6, {}, {}, {{0, 1, 2}}}, Form::kMesh), S_OK);
  stopped.InitCurvesWTData(2);
  // The use without an edge comes first on purpose: the good use after it must stay unwritten,
  // unlike the one that followed the failing use above.
  AddUse(stopped, &edgeless, {3, 4}, {0, 1});
  AddUse(stopped, &edges[0], {0, 1}, {0, 1});
  EXPECT_EQ(stopped.FinishTessellation(), E_FAIL);
  EXPECT_EQ(MekRef<MekTessFaceDataCache>::Adopt(stopped.GetData())->GetVertexIndexCache(mekEdge), nullptr);

  // Capture has to start before Verify, which prints the number of missing edges and still answers
  // S_OK.
  const TraceCapture trace;
  int missing = 0;
  EXPECT_EQ(_Face.Verify(missing), S_OK);
  EXPECT_EQ(missing, 3);
  EXPECT_THAT(trace.Text(), ::testing::HasSubstr("Nb Missing Edges =  3"));
}

TEST_F(FaceStore, DeltaStatusWaitsForEveryEdge) {
  MekRIXUVEdgeWTData edge;
  edge.SetEdge(_Sample._Body->GetEdges()[0]);
  _Face.InitCurvesWTData(1);
  auto* use = new MekRIXUVEdgeCurveWTData;
  use->SetEdgeWTData(&edge);
  use->SetFaceWTData(&_Face);
  _Face.AddCurveWTData(use);
  // Unlike AddUse, this registers the use with the edge as well as with the face.
  edge.AddCurveWTData(use);
  MekListPtrMekCell cells;
  int status = 0;
  EXPECT_EQ(_Face.GetDeltaStatus(status, &cells), S_OK);
  // The call itself succeeds while the edge is not ready; -1 in the status says that the answer
  // has to wait, and no cell is listed.
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(cells.IsEmpty());
  // The next free number is one past the current count, so the three values become parameters 1, 2
  // and 3.
  for (const double t : {0.0, 0.5, 1.0}) use->SetVertexLocalParam(use->GetNbLocalParams() + 1, t);
  edge.SetDeltaComputed(1, 0);
  _Face.SetNbSplits(2);
  EXPECT_EQ(_Face.GetDeltaStatus(status, &cells), S_OK);
  // Once the edge is marked as computed, the status is the face's split count, set to 2 above.
  EXPECT_EQ(status, 2);
}

// Without memory a store answers E_OUTOFMEMORY and attaches nothing; with it, the whole mesh.
TEST_F(FaceStore, StoresWithoutMemoryFailAndAttachNothing) {
  const Mesh mesh{6, {{{0, 1, 2, 3}}}, {{{4, 0, 1, 2}}}, {{0, 1, 5}}};
  for (const Form form : {Form::kMesh, Form::kDisplay}) {
    const int failures = ForEveryFailure([&](long n) -> bool {
      MekRIXUVFaceWTData face;
      Face(face);
      // Armed only now, so that building the face is not what fails; the mesh is made outside the
      // run for the same reason.
      MekFailAllocation(n);
      const MekStatus status = Store(face, mesh, form, false, nullptr, true);
      // Asked straight after the store, before the checks below allocate memory of their own.
      const bool failed = FailureReached();
      if (failed) {
        EXPECT_EQ(status, E_OUTOFMEMORY) << n;
        EXPECT_FALSE(MekRef<MekTessFaceDataCache>::Adopt(face.GetData())) << n;
      } else {
        EXPECT_EQ(status, S_OK);
        // Two triangles from the strip, two from the fan and the isolated one make 5; turning them
        // for display does not change the number.
        EXPECT_EQ(TrianglesOf(face).size(), 5u);
      }
      return failed;
    });
    // Guards against a loop that never made an allocation fail and so proved nothing.
    EXPECT_GE(failures, 2);
  }
}

// Without memory the completion of a face answers a failure; with it, every use has its line in both forms.
TEST_F(FaceStore, FinishTessellationWithoutMemoryFails) {
  // The edges are shared by all the runs and outlive them, while each run builds its own face and
  // uses.
  MekRIXUVEdgeWTData edges[2];
  for (int e = 0; e < 2; ++e) edges[e].SetEdge(_Sample._Body->GetEdges()[e]);
  ForEveryFailure([&](long n) -> bool {
    MekRIXUVFaceWTData face;
    Face(face);
    EXPECT_EQ(Store(face, {4, {{{0, 1, 2, 3}}}, {}, {}}, Form::kMesh), S_OK);
    face.InitCurvesWTData(2);
    AddUse(face, &edges[0], {0, 2, 1}, {0, 0.5, 1});
    AddUse(face, &edges[1], {1, 3}, {0, 1});
    MekFailAllocation(n);
    const MekStatus status = face.FinishTessellation();
    const bool failed = FailureReached();
    // The cache was attached by the store, before the failure was armed, so it is there even when
    // the completion fails.
    const MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(face.GetData());
    if (failed) {
      EXPECT_TRUE(MekFailed(status)) << n;
    } else {
      EXPECT_EQ(status, S_OK);
      for (int e = 0; e < 2; ++e) {
        const MekEdge* edge = _Sample._Body->GetEdges()[e];
        const MekTessVertexIndexCache* line = cache->GetVertexIndexCache(edge);
        // The first use has 3 vertices and the second has 2, hence 3 - e. A missing line counts as
        // 0, so it fails the check instead of being dereferenced.
        EXPECT_EQ(line ? line->GetNbPoints() : 0, 3 - e);
        const MekMathPolyBuffers::EdgeVertexLine* edgeLine =
            cache->_PolyBuffers->GetEdgeVertexLine(edge->GetPersistentTag());
        EXPECT_EQ(edgeLine ? edgeLine->_Indices.size() : 0u, static_cast<std::size_t>(3 - e));
      }
    }
    return failed;
  });
}

TEST_F(FaceStore, DataReadersWithoutMemoryFail) {
  ASSERT_EQ(Store(_Face, {4, {{{0, 1, 2, 3}}}, {}, {}}, Form::kMesh), S_OK);
  MekFailAllocation(1);
  // Starts at 9 so that the check for 0 below proves that the failing reader resets the count.
  unsigned count = 9, vertices = 0;
  unsigned char oriented = 0, owned = 0;
  MekRIXUVArray<unsigned> corners;
  EXPECT_EQ(_Face.GetDataAsTriangles(count, corners, vertices, oriented, owned), E_OUTOFMEMORY);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(corners, nullptr);
  // Sets the request back to 0 before the fixture is taken down and other tests allocate.
  MekFailAllocation(0);
}

}  // namespace
