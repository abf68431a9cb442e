/*
 * Exercises a surface that serves vertices, triangles, normals, UVs, a bounding box and a
 * neighbourhood from the tessellation cache of one face. The tests fill a cache by hand, put a
 * surface with a chosen orientation over it and compare the answers. The cache counts points from
 * 0, while the surface numbers its vertices and triangles from 1. Triangles are read in two ways,
 * by number and by walking their corners, and both must agree in winding. Triangles of strips and
 * fans can be had by number only while a triangle iterator on the surface is alive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/polyhedral/MekIPolyConstTools.h"
#include "platform/polyhedral/MekPolyMeshVertexFacetNeighborhood.h"
#include "platform/polyhedral/MekPolyObserver.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekPolyRIXFaceSupport.h"
#include "tessellation/body/MekTessCachePolySurface.h"

namespace {

using Triangle = std::array<int, 3>;

// A face cache made by hand: positions on a line, one strip, fan or list of plain triangles as asked.
struct HandMadeFace {
  // Point i lies at x = i, so surface vertex n has x = n - 1. The tests read positions and boxes
  // by this rule.
  explicit HandMadeFace(int points) : _Data(MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0))) {
    for (int point = 0; point < points; ++point)
      _Data->_Positions.insert(_Data->_Positions.end(), {float(point), 0, 0});
  }

  // The face is a box face that only fills the constructor's argument; the geometry under test
  // comes from _Data. Since the surface reads _Data in place, a test may go on editing the cache
  // after this call.
  MekRef<MekTessCachePolySurface> Surface(short orientation) {
    return MekRef<MekTessCachePolySurface>::Adopt(
        new MekTessCachePolySurface(*_Body._Body->GetFaces()[0], orientation, *_Data));
  }

  SampleBody _Body = MakeBuiltInBody("box");
  MekRef<MekTessFaceDataCache> _Data;
};

// Reads the triangles by number. The iterator has to stay alive through the loop, because
// GetTriangle fails for the triangles of strips and fans once the last iterator is gone.
std::vector<Triangle> Numbered(const MekTessCachePolySurface& surface) {
  std::vector<Triangle> triangles;
  MekRef<MekIPolyMeshTriangleIterator> iterator;
  EXPECT_EQ(surface.GetTriangleIterator(iterator), S_OK);
  for (iterator->Begin(); !iterator->End(); iterator->Next()) {
    Triangle triangle{};
    EXPECT_EQ(surface.GetTriangle(iterator->Get(), triangle), S_OK);
    triangles.push_back(triangle);
  }
  return triangles;
}

// Reads the corners from the iterator itself, with no triangle number. The corner it starts from
// may differ from that of GetTriangle.
std::vector<Triangle> Walked(const MekTessCachePolySurface& surface) {
  std::vector<Triangle> triangles;
  MekRef<MekIPolyMeshTriangleVertexIterator> iterator;
  EXPECT_EQ(surface.GetTriangleVertexIterator(iterator), S_OK);
  for (iterator->Begin(); !iterator->End(); iterator->Next()) {
    Triangle triangle{};
    iterator->Get(triangle);
    triangles.push_back(triangle);
  }
  return triangles;
}

// The same triangle, started at another corner.
Triangle Rotated(Triangle triangle) {
  // Turning keeps the cyclic order, so two triangles become equal only if their winding is the
  // same: {3, 2, 4} turns into {2, 4, 3}, but the flipped {2, 3, 4} stays different. At most two
  // turns are needed.
  while (triangle[0] != std::min({triangle[0], triangle[1], triangle[2]}))
    triangle = {triangle[1], triangle[2], triangle[0]};
  return triangle;
}

// In a strip, each second triangle has to swap two corners to keep the winding of its neighbours.
// Points 1, 2, 3 therefore come out as {3, 2, 4} by number and as {2, 4, 3} from the walk, which
// is the same cycle.
TEST(CachePolySurface, StripTrianglesAreNumberedAndWalkedAsStoredOrFlipped) {
  HandMadeFace face(5);
  face._Data->_Strips.AddRun(std::vector<int>{0, 1, 2, 3, 4});
  face._Data->_Orientation = 1;
  const auto kept = face.Surface(-1);
  EXPECT_FALSE(kept->Flips());
  EXPECT_EQ(kept->GetNbTriangles(), 3);
  EXPECT_EQ(Numbered(*kept), (std::vector<Triangle>{{1, 2, 3}, {3, 2, 4}, {3, 4, 5}}));
  EXPECT_EQ(Walked(*kept), (std::vector<Triangle>{{1, 2, 3}, {2, 4, 3}, {3, 4, 5}}));
  // A flip by number exchanges the last two corners of the kept triangle: {3, 2, 4} becomes {3, 4,
  // 2}. The walk gives {2, 3, 4}, again the same cycle.
  const auto flipped = face.Surface(1);
  EXPECT_TRUE(flipped->Flips());
  EXPECT_EQ(Numbered(*flipped), (std::vector<Triangle>{{1, 3, 2}, {3, 4, 2}, {3, 5, 4}}));
  EXPECT_EQ(Walked(*flipped), (std::vector<Triangle>{{1, 3, 2}, {2, 3, 4}, {3, 5, 4}}));
}

TEST(CachePolySurface, FlipsUnlessTheProductOfTheOrientationsIsNegative) {
  struct Row {
    short _Buffers, _Surface;
    bool _Flips;
  };
  // The stored order is kept only in the two rows that pair 1 with -1. A surface orientation of 0
  // or 7 flips even over buffers of -1, so the 7 does not count as a positive sign here.
  for (const Row row : {Row{1, 1, true}, Row{-1, -1, true}, Row{1, -1, false}, Row{-1, 1, false}, Row{1, 0, true},
                        Row{-1, 0, true}, Row{-1, 7, true}}) {
    HandMadeFace face(3);
    face._Data->_Triangles = {0, 1, 2};
    // The normals all point along +Z, so a flip shows as Z = -1. Triangles and normals have to
    // turn together, or shading and winding would disagree.
    face._Data->_Normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    face._Data->_Orientation = row._Buffers;
    const auto surface = face.Surface(row._Surface);
    SCOPED_TRACE(testing::Message() << row._Buffers << " x " << row._Surface);
    Triangle triangle{};
    ASSERT_EQ(surface->GetTriangle(1, triangle), S_OK);
    EXPECT_EQ(triangle, (row._Flips ? Triangle{1, 3, 2} : Triangle{1, 2, 3}));
    MekRef<MekIPolySurfaceVertexNormalConstLayer> normals;
    ASSERT_EQ(surface->GetVertexNormalConstLayer(normals), S_OK);
    MekMathVector normal;
    ASSERT_EQ(normals->Get(2, normal), S_OK);
    EXPECT_EQ(normal.GetZ(), row._Flips ? -1 : 1);
    EXPECT_EQ(Walked(*surface).front(), triangle);
  }
}

// The numbers run through the plain triangles, then the strips, then the fans. Here 1 is the plain
// triangle, 2 and 3 come from the strip of four points, and 4 and 5 from the fan of four. The runs
// of two points and of one point give nothing and take no number.
TEST(CachePolySurface, FansFollowPlainTrianglesAndStripsInOneNumbering) {
  HandMadeFace face(12);
  face._Data->_Triangles = {0, 1, 2};
  face._Data->_Strips.AddRun(std::vector<int>{3, 4});  // too short to give a triangle
  face._Data->_Strips.AddRun(std::vector<int>{3, 4, 5, 6});
  face._Data->_Fans.AddRun(std::vector<int>{7, 8, 9, 10});
  face._Data->_Fans.AddRun(std::vector<int>{11});
  face._Data->_Orientation = -1;
  const auto surface = face.Surface(1);
  ASSERT_EQ(surface->GetNbTriangles(), 5);
  const std::vector<Triangle> numbered = Numbered(*surface);
  EXPECT_EQ(numbered, (std::vector<Triangle>{{1, 2, 3}, {4, 5, 6}, {6, 5, 7}, {8, 9, 10}, {8, 10, 11}}));
  const std::vector<Triangle> walked = Walked(*surface);
  ASSERT_EQ(walked.size(), numbered.size());
  // The two readings are compared after turning, since only the order of the triangles and their
  // winding have to match, not the first corner.
  for (std::size_t triangle = 0; triangle < walked.size(); ++triangle)
    EXPECT_EQ(Rotated(walked[triangle]), Rotated(numbered[triangle])) << triangle;
  MekRawCollint vertices;
  EXPECT_EQ(surface->GetFacetVertices(1, vertices), S_OK);
  EXPECT_EQ(vertices.Size(), 3);
}

// The plain triangle has number 1 and needs no list. The three strip triangles have numbers 2 to 4
// and are found through a list that the iterators share and keep alive.
TEST(CachePolySurface, TheStripListLivesWhileATriangleIteratorDoes) {
  HandMadeFace face(5);
  face._Data->_Triangles = {0, 1, 2};
  face._Data->_Strips.AddRun(std::vector<int>{0, 1, 2, 3, 4});
  const auto surface = face.Surface(-1);
  Triangle triangle{};
  EXPECT_EQ(surface->GetTriangle(1, triangle), S_OK);
  EXPECT_EQ(surface->GetTriangle(2, triangle), E_FAIL) << "no iterator, no strip list";
  MekRef<MekIPolyMeshTriangleIterator> first, second, clone;
  surface->GetTriangleIterator(first);
  surface->GetTriangleIterator(second);
  // The clone counts as a user of its own, so the list must survive the release of both iterators
  // made before it.
  ASSERT_EQ(first->Clone(clone), S_OK);
  EXPECT_TRUE(surface->HoldsStripFanList());
  first = {};
  second = {};
  EXPECT_EQ(surface->GetTriangle(4, triangle), S_OK) << "the clone still uses the list";
  // Values that no triangle can have, so that a write by one of the two failing calls would show.
  triangle = {-7, -7, -7};
  EXPECT_EQ(surface->GetTriangle(5, triangle), E_FAIL);
  EXPECT_EQ(surface->GetTriangle(0, triangle), E_FAIL);
  EXPECT_EQ(triangle, (Triangle{-7, -7, -7})) << "a refused triangle leaves the output alone";
  // The last user goes here and the list with it, so triangle 2 is refused again.
  clone = {};
  EXPECT_FALSE(surface->HoldsStripFanList());
  EXPECT_EQ(surface->GetTriangle(2, triangle), E_FAIL);
}

// With neither strips nor fans there is nothing to list, so even a living iterator leaves the
// surface without one. Triangle 2 lies past the end and fails for that reason.
TEST(CachePolySurface, AFaceOfPlainTrianglesBuildsNoList) {
  HandMadeFace face(3);
  face._Data->_Triangles = {0, 1, 2};
  const auto surface = face.Surface(1);
  MekRef<MekIPolyMeshTriangleIterator> iterator;
  surface->GetTriangleIterator(iterator);
  EXPECT_FALSE(surface->HoldsStripFanList());
  Triangle triangle{};
  EXPECT_EQ(surface->GetTriangle(2, triangle), E_FAIL);
}

TEST(CachePolySurface, NormalLayersFollowTheNormalCache) {
  struct Row {
    const char* _Case;
    std::vector<float> _Normals;
    unsigned _Flags;
    MekStatus _Status;
    bool _Unique;
    int _UniqueNormalSlot;  // the tools' answer: 0 for a cache that holds a single normal
  };
  // The status depends on whether there are normals to read, while the tools' answer also follows
  // the flag. The flag without an array therefore gives no layer but still the answer 0.
  const std::vector<Row> rows = {
      {"none", {}, 0, S_FALSE, false, 1},
      {"count 1", {0, 0, 1}, 0, S_OK, true, 0},
      {"flag 8 and a normal for every point",
       {0, 0, 1, 0, 1, 0, 1, 0, 0},
       MekTessFaceDataCache::kConstantNormal,
       S_OK,
       true,
       0},
      {"flag 8 without array", {}, MekTessFaceDataCache::kConstantNormal, S_FALSE, false, 0},
      {"one for each point", {0, 0, 1, 0, 1, 0, 1, 0, 0}, 0, S_OK, false, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row._Case);
    HandMadeFace face(3);
    face._Data->_Normals = row._Normals;
    face._Data->_NormalFlags = row._Flags;
    const auto surface = face.Surface(1);  // flips
    MekRef<MekIPolySurfaceVertexNormalConstLayer> normals;
    EXPECT_EQ(surface->GetVertexNormalConstLayer(normals), row._Status);
    MekRef<MekIPolyVertexFloatNormalConstLayer> floats;
    EXPECT_EQ(surface->GetVertexFloatNormalConstLayer(floats), row._Status);
    EXPECT_EQ(surface->GetConstTools().TestUniqueNormal(*surface), row._UniqueNormalSlot);
    // Rows that answer S_FALSE have no layer to read and end here.
    if (!normals) continue;
    EXPECT_EQ(
        MekIPolyLayer::CompareClassID(normals->GetClassID(), MekPolySurfaceVertexUniqueNormalLayer::kClassID) == 0,
        row._Unique);
    MekMathVector normal;
    std::array<float, 3> floatNormal{};
    // Vertex 3 is asked even where the cache holds one normal, which shows that a unique layer
    // does not use the vertex number as an index.
    ASSERT_EQ(normals->Get(3, normal), S_OK);
    ASSERT_EQ(floats->Get(3, floatNormal), S_OK);
    // The unique layer takes the first normal, (0, 0, 1), even if three are stored; the other
    // layer takes the third, (1, 0, 0). Both come out negated because the surface flips.
    const MekMathVector expected = row._Unique ? MekMathVector(0, 0, -1) : MekMathVector(-1, 0, 0);
    EXPECT_EQ(normal, expected);
    EXPECT_EQ(MekMathVector(floatNormal[0], floatNormal[1], floatNormal[2]), expected);
  }
}

TEST(CachePolySurface, LayersReadTheCacheInPlace) {
  HandMadeFace face(2);
  const auto surface = face.Surface(1);
  MekRef<MekIPolySurfaceVertexUVLayer> uvs;
  EXPECT_EQ(surface->GetVertexUVConstLayer(uvs), S_FALSE);
  EXPECT_FALSE(uvs);
  // The UVs arrive after the surface was made and are still found, so the surface must look at the
  // cache on each request. Vertex 2 reads the second pair, 1.5 and 1.25.
  face._Data->_Uvs = {0.5, 0.25, 1.5, 1.25};
  ASSERT_EQ(surface->GetVertexUVConstLayer(uvs), S_OK);
  double u = 0, v = 0;
  EXPECT_EQ(uvs->Get(2, u, v), S_OK);
  EXPECT_EQ(u, 1.5);
  EXPECT_EQ(v, 1.25);
  // The layer's type has a Set, but a view on the cache refuses it. Vertex 3 is one past the end
  // of a cache of two points.
  EXPECT_EQ(uvs->Set(2, 0, 0), E_FAIL);
  EXPECT_EQ(uvs->Get(3, u, v), E_FAIL);
  MekRef<MekIPolySurfaceVertexPositionConstLayer> positions;
  ASSERT_EQ(surface->GetVertexPositionConstLayer(positions), S_OK);
  std::array<double, 3> xyz{};
  EXPECT_EQ(positions->GetCoordinates(2, xyz), S_OK);
  EXPECT_EQ(xyz[0], 1);
  MekMathPoint point;
  EXPECT_EQ(surface->GetVertexPosition(3, point), E_FAIL);
  MekRef<MekIPolySurfaceVertexTextureCoordConstLayer> textures;
  EXPECT_EQ(surface->GetVertexTextureCoordConstLayer(textures), S_FALSE);
  MekRef<MekIPolySurfaceVertexNormalLayer> writable;
  // A request to write is refused with E_FAIL, unlike the S_FALSE that reports absent data.
  EXPECT_EQ(const_cast<MekTessCachePolySurface&>(*surface).GetVertexNormalLayer(writable), E_FAIL);
  EXPECT_EQ(const_cast<MekTessCachePolySurface&>(*surface).SetVertexPosition(1, point), E_FAIL);
}

TEST(CachePolySurface, TheBoxIsComputedOnce) {
  HandMadeFace face(3);
  const auto surface = face.Surface(1);
  MekMathBox box;
  EXPECT_EQ(surface->GetBoundingBox(box), S_OK);
  EXPECT_EQ(box.GetHigh().GetX(), 2);
  // Element 6 is the x of the third point. A box computed afresh would reach 10.
  face._Data->_Positions[6] = 10;
  EXPECT_EQ(surface->GetBoundingBox(box), S_OK);
  EXPECT_EQ(box.GetHigh().GetX(), 2) << "the second query copies the cached box";
  // The box still holds the earlier result, so this also shows that a surface without points
  // empties the caller's box.
  HandMadeFace empty(0);
  EXPECT_EQ(empty.Surface(1)->GetBoundingBox(box), S_FALSE);
  EXPECT_TRUE(box.IsEmpty());
}

// Counts the requests and answers E_NOTIMPL, which differs from the S_FALSE of a surface without
// observer, so the tests can tell who answered.
class CellObserver final : public MekIPolyObserver {
 public:
  MekStatus GetVertexCellLayer(MekRef<MekIPolyVertexCellLayer>& layer) const override {
    layer = {};
    ++_Asked;
    return E_NOTIMPL;
  }
  mutable int _Asked = 0;
};

// The surface has one slot. The first observer keeps it, and registering a second still returns
// S_OK but changes nothing.
TEST(CachePolySurface, KeepsOneObserverForItsReservedLayer) {
  HandMadeFace face(3);
  const auto surface = face.Surface(1);
  MekRef<MekIPolyVertexCellLayer> cells;
  EXPECT_EQ(surface->GetReservedVertexCellLayer(cells), S_FALSE);
  CellObserver first, second;
  EXPECT_EQ(surface->RegisterObserver(first), S_OK);
  EXPECT_EQ(surface->RegisterObserver(second), S_OK);
  EXPECT_EQ(surface->GetReservedVertexCellLayer(cells), E_NOTIMPL);
  EXPECT_EQ(first._Asked, 1);
  EXPECT_EQ(second._Asked, 0);
  // Unregistering empties the slot whichever observer is passed: the second was never kept, yet
  // the first is no longer asked afterwards.
  EXPECT_EQ(surface->UnregisterObserver(second), S_OK);
  EXPECT_EQ(surface->GetReservedVertexCellLayer(cells), S_FALSE);
}

TEST(CachePolySurface, ItsSupportSeesTheFaceFromTheSurfaceOrientation) {
  HandMadeFace face(3);
  // An orientation of 0 counts as positive. The surface is a temporary that ends with its
  // statement, so the support is read after the test has let go of it.
  for (const short orientation : {short(-1), short(0), short(1)}) {
    MekRef<MekIPolySupport> support;
    ASSERT_EQ(face.Surface(orientation)->GetSupport(support), S_OK);
    const auto* faceSupport = MekPolyRIXFaceSupport::Cast(support.Get());
    ASSERT_TRUE(faceSupport);
    EXPECT_EQ(faceSupport->GetContextOrientation(), orientation < 0 ? -1 : 1);
  }
}

// The fan gives the triangles {1, 2, 3} and {1, 3, 4}. Vertex 1 is in both, vertex 2 only in the
// first, and vertex 9 does not exist and gets an empty list instead of an error.
TEST(CachePolySurface, ANeighbourhoodListsTheFacetsOfEachVertex) {
  HandMadeFace face(4);
  face._Data->_Fans.AddRun(std::vector<int>{0, 1, 2, 3});
  const auto surface = face.Surface(-1);
  MekRef<MekPolyMeshVertexFacetNeighborhood> neighborhood;
  ASSERT_EQ(surface->GetVertexFacetNeighborhood(neighborhood), S_OK);
  // The begin and the end come from two calls, so GetFacets has to return views on the same
  // storage.
  EXPECT_EQ(std::vector<int>(neighborhood->GetFacets(1).begin(), neighborhood->GetFacets(1).end()),
            (std::vector<int>{1, 2}));
  EXPECT_EQ(neighborhood->GetFacets(2).size(), 1u);
  EXPECT_TRUE(neighborhood->GetFacets(9).empty());
}

}  // namespace
