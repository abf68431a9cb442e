/*
 * Checks the classic views and iterators that read face and edge caches, on small caches filled by
 * hand. A shared fixture supplies a box face, a topology with a settable orientation and a memory
 * pool, and a derived one adds point lines along two of the face's edges. The tests bind caches in
 * record form or combined-buffer form, then compare the triangles, normals, lines and parameters
 * that come out. They also pin down who owns the returned arrays, which bad indices are refused
 * and what a failed allocation returns. Output variables often start with wrong values, so a call
 * that leaves one unwritten is caught.
 */
#include <gmock/gmock.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/system/MekTemporaryArray.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/views/MekRIXTessellateFaceEdgeIter.h"
#include "tessellation/views/MekRIXTessellatePointIter.h"
#include "tessellation/views/MekRIXTessellateTrianIter.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tessellation/views/MekTessEdgeCacheBuffersView.h"
#include "tessellation/views/MekTessFaceCacheBuffersView.h"
#include "tessellation/views/MekTessFaceCacheTessellateFaceEdgeIter.h"
#include "tessellation/views/MekTessFaceCacheTessellatePointIter.h"
#include "tessellation/views/MekTessFaceCacheTessellateTrianIter.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Corners = std::vector<unsigned>;

// The topology over the cells, with the face's orientation on its surface set by the test.
class OrientedTopology final : public MekRIXUVTopoRIXImpl {
 public:
  OrientedTopology() : MekRIXUVTopoRIXImpl(1e-3) {}
  short _Orientation = 1;
  // The face handle is ignored, so the value set by the test applies to whichever face a view asks
  // about.
  MekStatus GetOrientationWrtSurface(MekUVFaceHandle, short& orientation) const override {
    orientation = _Orientation;
    return S_OK;
  }
};

template <class Pool>
struct PoolRef {
  // Holds the reference that new gives and releases it at the end of the scope. Views take the
  // bare pointer from _Pool, so this object is declared ahead of the views that use it.
  PoolRef() : _Pool(new Pool()) {}
  ~PoolRef() { _Pool->Release(); }
  Pool* operator->() const { return _Pool; }
  Pool* _Pool;
};

MekRef<MekTessFaceDataCache> FourPoints() {
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(4));
  // These are the corners of a unit square in the plane z = 0, numbered 0 at the origin, 1 on x, 2
  // on y and 3 opposite the origin. Valid point numbers in the tests are therefore 0 to 3.
  cache->_Positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  return cache;
}

// The same four points in combined buffers, whose indices are vertex x 3.
MekRef<MekMathPolyBuffers> CombinedFourPoints() {
  auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(4, false, true));
  float* xyz = buffers->GetVertexCoordinatesBuffer_ForUpdate();
  const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  std::copy(std::begin(points), std::end(points), xyz);
  // One vector serves all four vertices here, and setting its third component makes it point along
  // z.
  buffers->GetVertexVectorBuffer_ForUpdate()[2] = 1;
  return buffers;
}

struct ClassicFace {
  // The face belongs to the body, so the body is declared first and stays in the fixture for as
  // long as the face is used.
  ClassicFace() : body(MakeBuiltInBody("box")), face(body._Body->GetFaces()[0]) {}
  // The view works on the given cache and on this fixture's topology and pool, so both the cache
  // and the fixture have to outlive it.
  std::unique_ptr<MekTessFaceCacheBuffersView> View(const MekTessFaceDataCache* cache, unsigned char flag = 1) {
    return std::make_unique<MekTessFaceCacheBuffersView>(cache, topology, face, flag, pool._Pool);
  }
  // Also checks what must hold on failure as well as success: no boundary points are reported and
  // the caller is not made owner of the corners. The starting values 9 and true would show an
  // output left unwritten. A null corner array comes back as an empty list, so a refused call can
  // share this helper.
  Corners Triangles(MekTessFaceCacheBuffersView& view, MekStatus expected = S_OK) {
    unsigned t = 0, b = 9, i = 0;
    const unsigned* corners = nullptr;
    bool inOrder = false, owns = true;
    EXPECT_EQ(view.GetTriangles(t, b, i, false, corners, inOrder, owns), expected);
    EXPECT_EQ(b, 0u);
    EXPECT_FALSE(owns);
    return corners ? Corners(corners, corners + 3 * t) : Corners();
  }
  SampleBody body;
  MekFace* face;
  OrientedTopology topology;
  PoolRef<MekRIXUVFaceCacheMemPool> pool;
};

TEST(ClassicFaceView, UnrollsStripsAndFansInBothFormsWithEveryPointInner) {
  ClassicFace fixture;
  auto records = FourPoints();
  records->_Strips.AddRun(std::vector{0, 1, 2, 3});
  auto view = fixture.View(records.Get());
  EXPECT_EQ(view->GetNbTriangles(), 2u);
  // The second triangle of the strip 0, 1, 2, 3 takes its first two corners in swapped order,
  // (2,1,3) instead of (1,2,3), so that both triangles turn the same way.
  EXPECT_THAT(fixture.Triangles(*view), ElementsAre(0, 1, 2, 2, 1, 3));
  unsigned t = 0, b = 9, i = 0;
  const unsigned* corners = nullptr;
  bool inOrder = false, owns = true;
  ASSERT_EQ(view->GetTriangles(t, b, i, true, corners, inOrder, owns), S_OK);
  EXPECT_EQ(i, 4u);
  EXPECT_TRUE(inOrder);

  // The records change under a view that already exists, and the next call has to give the new
  // triangles rather than the earlier ones.
  records->_Strips.RemoveAll();
  records->_Fans.AddRun(std::vector{0, 1, 2, 3});
  records->_Triangles = {3, 2, 1};
  // Single triangles come first and runs follow. The fan 0, 1, 2, 3 keeps its first point in each
  // triangle, giving (0,1,2) and (0,2,3).
  EXPECT_THAT(fixture.Triangles(*view), ElementsAre(3, 2, 1, 0, 1, 2, 0, 2, 3));

  auto combined = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  combined->_PolyBuffers = CombinedFourPoints();
  // The arguments size the buffers for no single triangles, one strip of four indices and one fan
  // of four indices. This has to come before the index and count buffers are filled.
  combined->_PolyBuffers->InitializeTriangles(0, 1, 4, 1, 4);
  // Combined buffers store each vertex number times three, so these entries name points 0, 1, 2
  // and 3, and the view must divide them back.
  const int runs[] = {0, 3, 6, 9};
  std::copy(std::begin(runs), std::end(runs), combined->_PolyBuffers->GetStripIndicesBuffer_ForUpdate());
  std::copy(std::begin(runs), std::end(runs), combined->_PolyBuffers->GetFanIndicesBuffer_ForUpdate());
  combined->_PolyBuffers->GetStripCountsBuffer_ForUpdate()[0] = 4;
  combined->_PolyBuffers->GetFanCountsBuffer_ForUpdate()[0] = 4;
  auto combinedView = fixture.View(combined.Get());
  EXPECT_EQ(combinedView->GetNbPoints(), 4u);
  EXPECT_THAT(fixture.Triangles(*combinedView), ElementsAre(0, 1, 2, 2, 1, 3, 0, 1, 2, 0, 2, 3));
  const MekMathPolyBuffers* buffers = nullptr;
  ASSERT_EQ(combinedView->GetPolyBuffers(buffers), S_OK);
  EXPECT_EQ(buffers->AddRef(), 3);  // the cache's, the one handed out, this one
  // Two of the three references are dropped here, the one from AddRef and the one handed out. The
  // cache keeps its own.
  buffers->Release();
  buffers->Release();
  // The records answer as combined buffers of their own, made for the caller.
  ASSERT_EQ(view->GetPolyBuffers(buffers), S_OK);
  EXPECT_EQ(buffers->GetNbVertices(), 4);
  // The single triangle (3,2,1) is written as offsets, each corner times three.
  EXPECT_THAT(buffers->GetIsolatedTriangles(), ElementsAre(9, 6, 3));
  // The count of two is the caller's reference plus this one, so the cache holds none and the two
  // releases below give up the last of them.
  EXPECT_EQ(buffers->AddRef(), 2);
  buffers->Release();
  buffers->Release();
}

TEST(ClassicFaceView, InMeshOrderFollowsTheFlagAndTheFaceOnItsSurface) {
  struct Row {
    unsigned char flag;
    short orientation;
    bool inMeshOrder;
  };
  // Flag 1 acts as a positive sense and flag 0 as a negative one. The triangles are in mesh order
  // when that sense agrees with the face's orientation, so (0,-1) gives true just as (1,1) does.
  for (const Row row : {Row{1, 1, true}, Row{1, -1, false}, Row{0, 1, false}, Row{0, -1, true}}) {
    ClassicFace fixture;
    fixture.topology._Orientation = row.orientation;
    auto cache = FourPoints();
    cache->_Triangles = {0, 1, 2};
    auto view = fixture.View(cache.Get(), row.flag);
    unsigned t = 0, b = 0, i = 0;
    const unsigned* corners = nullptr;
    // Starting from the opposite of the expected answer makes the check fail if the view leaves
    // the value unwritten.
    bool inOrder = !row.inMeshOrder, owns = true;
    ASSERT_EQ(view->GetTriangles(t, b, i, true, corners, inOrder, owns), S_OK);
    EXPECT_EQ(inOrder, row.inMeshOrder) << int{row.flag} << " " << row.orientation;
    MekRIXTessellatePointIter* points = nullptr;
    MekRIXTessellateTrianIter* triangles = nullptr;
    MekRIXTessellateFaceEdgeIter* edges = nullptr;
    ASSERT_EQ(view->GetTessIterators(points, triangles, edges), S_OK);
    // The triangle iterator works out the order for itself, and it has to agree with the view or
    // callers would turn the same face two ways.
    EXPECT_EQ(triangles->IsInMeshOrder(), row.inMeshOrder);
  }
}

TEST(ClassicFaceView, RefusesRunsAndIndicesThatDoNotFitTheCache) {
  ClassicFace fixture;
  auto records = FourPoints();
  // With four points the highest valid number is 3, so 4 is one past the end. The -1 below tests
  // the other end of the range, which would become a huge number once read as unsigned.
  records->_Triangles = {0, 1, 4};
  auto view = fixture.View(records.Get());
  fixture.Triangles(*view, E_FAIL);
  records->_Triangles = {0, -1, 2};
  fixture.Triangles(*view, E_FAIL);

  auto combined = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  combined->_PolyBuffers = CombinedFourPoints();
  combined->_PolyBuffers->InitializeTriangles(1, 1, 4, 0, 0);
  combined->_PolyBuffers->GetStripCountsBuffer_ForUpdate()[0] = 4000;
  auto combinedView = fixture.View(combined.Get());
  fixture.Triangles(*combinedView, E_FAIL);  // the counts claim more than the indices hold
  // The count is put back to the four indices really held, so the next refusal can come only from
  // the bad triangle index.
  combined->_PolyBuffers->GetStripCountsBuffer_ForUpdate()[0] = 4;
  combined->_PolyBuffers->GetIsolatedTriangleBuffer_ForUpdate()[1] = 4;  // not a whole vertex
  fixture.Triangles(*combinedView, E_FAIL);

  MekTessFaceCacheTessellateTrianIter triangles(fixture.topology);
  // The first triangle is valid by itself and only the second names a missing point. The iterator
  // still has to refuse while it stands on the first one.
  records->_Triangles = {0, 1, 2, 0, 1, 4};
  triangles.Bind(fixture.face, records.Get(), 1);
  unsigned corners[3] = {7, 7, 7};
  EXPECT_EQ(triangles.GetTriangle(corners), E_FAIL);
}

TEST(ClassicFaceView, GivesASingleNormalToEveryPointAndEveryPointInTheInnerGroups) {
  ClassicFace fixture;
  auto cache = FourPoints();
  // One normal is stored for four points, and the flag below marks it as shared by all of them.
  cache->_Normals = {0, 0, 1};
  cache->_NormalFlags = MekTessFaceDataCache::kConstantNormal;
  cache->_Uvs = {0, 0, 1, 0, 0, 1, 1, 1};
  auto view = fixture.View(cache.Get());
  EXPECT_TRUE(view->AreCoordsAvailable() && view->AreNormalsAvailable() && view->AreUVsAvailable());
  unsigned counts[6] = {9, 9, 9, 9, 9, 9};
  const double* arrays[6] = {};
  bool owns = true;
  ASSERT_EQ(view->GetBuffers(false, true, counts[0], arrays[0], true, counts[1], arrays[1], true, counts[2], arrays[2],
                             true, counts[3], arrays[3], true, counts[4], arrays[4], true, counts[5], arrays[5], owns),
            S_OK);
  // The first three groups hold boundary points and the last three inner points. Since the cache
  // counts all its points as inner, the boundary groups are empty even where they were asked for.
  EXPECT_THAT(counts, ElementsAre(0, 0, 0, 4, 4, 4));
  EXPECT_FALSE(arrays[0] || arrays[1] || arrays[2]);
  EXPECT_THAT(std::vector(arrays[3], arrays[3] + 12), ElementsAre(0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0));
  // The view repeats the shared normal for each of the four points, so callers can index normals
  // by point number.
  EXPECT_THAT(std::vector(arrays[4], arrays[4] + 12), ElementsAre(0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1));
  EXPECT_THAT(std::vector(arrays[5], arrays[5] + 8), ElementsAre(0, 0, 1, 0, 0, 1, 1, 1));

  MekTessFaceCacheTessellatePointIter points;
  points.Bind(cache.Get());
  std::vector<double> all(12, -1);
  ASSERT_EQ(points.GetAllNormals(all.data()), S_OK);
  // Unlike the view, the point iterator writes a shared normal just once. The entries still at -1
  // show that nothing beyond the first three values was touched.
  EXPECT_THAT(all, ElementsAre(0, 0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
  for (points.Reset(); !points.IsExhausted(); points.GoToNext()) {
    const double* normal = nullptr;
    ASSERT_TRUE(points.GetPointNormal(normal));
    EXPECT_THAT(std::vector(normal, normal + 3), ElementsAre(0, 0, 1));
  }
  // After the walk the index stands at 4, one past the last point, and the position and parameter
  // calls return null instead of reading beyond the arrays.
  EXPECT_EQ(points.GetPointIndex(), 4u);
  EXPECT_EQ(points.GetPointXyz(), nullptr);
  EXPECT_EQ(points.GetPointUv(), nullptr);
}

// A face of the box with the mesh's points along two of its edges: one line runs along its edge, one against it.
struct FaceWithLines : ClassicFace {
  // The loops have to be fetched first, because the edges are asked for by loop handle. Both
  // collections count from 1, which is why the first loop is loops[1] and the tests say Edge(1) to
  // Edge(4).
  FaceWithLines() : cache(FourPoints()) {
    MekRawCollMekUVLoopHandle loops;
    MekRawCollint locations;
    topology.GetLoopsOfFace(face, loops, locations);
    MekRawCollint senses;
    topology.GetEdgesInLoop(loops[1], edges, senses);
    // The last argument says whether the line runs in its edge's direction. The second line is
    // stored against it, so readers have to turn it round.
    MekTessVertexIndexCache* along = cache->NewVertexIndexCache(Edge(1), 3, true);
    MekTessVertexIndexCache* against = cache->NewVertexIndexCache(Edge(2), 3, false);
    // Each entry pairs a point number with its parameter on the edge.
    along->_Points = {{0, 0.0}, {1, 0.5}, {3, 1.0}};
    against->_Points = {{3, 2.0}, {2, 2.5}, {0, 3.0}};
    against->_Subdivision = {5, 6};
  }
  MekEdge* Edge(int k) const { return static_cast<MekEdge*>(edges[k]); }
  MekRef<MekTessFaceDataCache> cache;
  MekRawCollMekUVEdgeHandle edges;
};

TEST(ClassicFaceView, ReadsALineAgainstItsEdgeBackwardsAndHandsOutCopiesFromItsIterator) {
  FaceWithLines fixture;
  auto view = fixture.View(fixture.cache.Get());
  MekRIXUVFaceMeshCurveBuffersItf2* raw = nullptr;
  ASSERT_EQ(view->GetCurveBuffers(fixture.Edge(2), raw), S_OK);
  // Curve buffers handed out by the view belong to the caller and are deleted, whereas the
  // iterator further down is given back with Release.
  std::unique_ptr<MekRIXUVFaceMeshCurveBuffersItf2> against(raw);
  EXPECT_EQ(against->GetNbVertices(), 3u);
  EXPECT_EQ(against->GetNbDeltaVerticesInEdge(), 0u);
  double w = 0;
  ASSERT_EQ(against->GetParam(0, w), S_OK);
  // Position 0 of the turned line is the last stored entry, point 0 at parameter 3.0. Positions
  // run from 0 to 2, so asking for 3 fails.
  EXPECT_EQ(w, 3.0);
  EXPECT_EQ(against->GetParam(3, w), E_FAIL);
  unsigned n = 0, coordCount = 9, paramCount = 0;
  const unsigned* indices = nullptr;
  const double* coords = nullptr;
  const double* params = nullptr;
  bool owns = true;
  ASSERT_EQ(against->GetBuffers(true, n, indices, true, coordCount, coords, true, paramCount, params, owns), S_OK);
  // These arrays stay with the curve object, so the test does not free them. The iterator below
  // behaves differently and gives copies.
  EXPECT_FALSE(owns);
  EXPECT_EQ(coordCount, 0u);
  EXPECT_THAT(std::vector(indices, indices + n), ElementsAre(0, 2, 3));
  EXPECT_THAT(std::vector(params, params + paramCount), ElementsAre(3.0, 2.5, 2.0));
  EXPECT_EQ(view->GetCurveBuffers(fixture.Edge(3), raw), E_FAIL);  // no line

  // The iterator needs no edge request before it: it computes the boundary it walks.
  MekRIXUVFaceMeshCurveBuffersIter2* iterator = view->GetCurveBuffersIterator();
  ASSERT_NE(iterator, nullptr);
  MekRIXUVFaceEdgesIter2* edgesRaw = nullptr;
  ASSERT_EQ(view->GetFaceEdgesIterator(edgesRaw), S_OK);
  std::unique_ptr<MekRIXUVFaceEdgesIter2> faceEdges(edgesRaw);
  EXPECT_EQ(faceEdges->GetNbEdges(), 4u);
  while (!iterator->IsEnd() && iterator->GetEdge() != fixture.Edge(2)) iterator->Next();
  unsigned vertices = 0, deltas = 9;
  ASSERT_EQ(iterator->GetCounts(vertices, deltas), S_OK);
  EXPECT_EQ(vertices, 3u);
  EXPECT_EQ(deltas, 0u);
  unsigned size = 0, first = 0, second = 0;
  const unsigned char* bytes = nullptr;
  const double* firstGroup = nullptr;
  const double* secondGroup = nullptr;
  owns = false;
  ASSERT_EQ(iterator->GetBuffers(true, n, indices, true, size, bytes, true, first, firstGroup, true, second,
                                 secondGroup, owns),
            S_OK);
  EXPECT_TRUE(owns);
  EXPECT_THAT(std::vector(indices, indices + n), ElementsAre(0, 2, 3));
  // The subdivision bytes come back in their stored order, although the indices and parameters of
  // the same line are reversed.
  EXPECT_THAT(std::vector(bytes, bytes + size), ElementsAre(5, 6));
  EXPECT_FALSE(firstGroup || secondGroup);
  // The caller will free this array, so it must not be the cache's own storage.
  EXPECT_NE(static_cast<const void*>(indices), static_cast<const void*>(fixture.cache->_EdgeLines[1]._Points.data()));
  // Arrays returned with ownership are freed with MekRIXUVFree. Each one has to be freed before
  // its pointer is reused, as params is by the GetParams call below.
  MekRIXUVFree(const_cast<unsigned*>(indices));
  MekRIXUVFree(const_cast<unsigned char*>(bytes));
  owns = false;
  ASSERT_EQ(iterator->GetParams(n, params, owns), S_OK);
  EXPECT_TRUE(owns);
  EXPECT_THAT(std::vector(params, params + n), ElementsAre(3.0, 2.5, 2.0));
  MekRIXUVFree(const_cast<double*>(params));
  iterator->Next();
  // The next edge has no line. The iterator may either be finished or stand on that edge, and in
  // the second case asking for its counts must fail.
  if (!iterator->IsEnd()) {
    EXPECT_EQ(iterator->GetCounts(vertices, deltas), E_FAIL);
  }
  iterator->Release();
}

// A cache of the combined form keeps its lines in its buffers, as vertex offsets: the view and its iterator read them
// as point numbers, and an offset that names no point stays a fault.
TEST(ClassicFaceView, ReadsTheLinesOfACombinedCacheFromItsBuffers) {
  FaceWithLines fixture;
  auto combined = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  combined->_PolyBuffers = CombinedFourPoints();
  unsigned along = 0, damaged = 0;
  // Combined buffers file their lines by edge number rather than by edge pointer, so the topology
  // has to translate each edge first.
  ASSERT_EQ(fixture.topology.GetEdgeId(fixture.Edge(1), along), S_OK);
  ASSERT_EQ(fixture.topology.GetEdgeId(fixture.Edge(2), damaged), S_OK);
  MekMathPolyBuffers::EdgeVertexLine& line =
      combined->_PolyBuffers->InitializeEdgeVertexLines(static_cast<int>(along), 3);
  // Offsets 0, 3 and 9 divide by three to points 0, 1 and 3.
  line._Indices = {0, 3, 9};
  line._Params = {0.0, 0.5, 1.0};
  MekMathPolyBuffers::EdgeVertexLine& bad =
      combined->_PolyBuffers->InitializeEdgeVertexLines(static_cast<int>(damaged), 2);
  // Offset 4 is not a multiple of three, so it names no point.
  bad._Indices = {0, 4};
  bad._Params = {0.0, 1.0};
  auto view = fixture.View(combined.Get());

  MekRIXUVFaceMeshCurveBuffersItf2* raw = nullptr;
  ASSERT_EQ(view->GetCurveBuffers(fixture.Edge(1), raw), S_OK);
  std::unique_ptr<MekRIXUVFaceMeshCurveBuffersItf2> curve(raw);
  unsigned n = 0, coordCount = 0, paramCount = 0;
  const unsigned* indices = nullptr;
  const double* coords = nullptr;
  const double* params = nullptr;
  bool owns = true;
  ASSERT_EQ(curve->GetBuffers(true, n, indices, false, coordCount, coords, true, paramCount, params, owns), S_OK);
  EXPECT_THAT(std::vector(indices, indices + n), ElementsAre(0, 1, 3));
  EXPECT_THAT(std::vector(params, params + paramCount), ElementsAre(0.0, 0.5, 1.0));
  // Fetching the damaged line succeeds. The fault appears only when its indices are read through
  // GetBuffers.
  ASSERT_EQ(view->GetCurveBuffers(fixture.Edge(2), raw), S_OK);
  std::unique_ptr<MekRIXUVFaceMeshCurveBuffersItf2> broken(raw);
  EXPECT_EQ(broken->GetBuffers(true, n, indices, false, coordCount, coords, true, paramCount, params, owns), E_FAIL);
  EXPECT_EQ(view->GetCurveBuffers(fixture.Edge(3), raw), E_FAIL);  // no line

  MekRIXUVFaceMeshCurveBuffersIter2* iterator = view->GetCurveBuffersIterator();
  ASSERT_NE(iterator, nullptr);
  while (!iterator->IsEnd() && iterator->GetEdge() != fixture.Edge(1)) iterator->Next();
  unsigned vertices = 0, deltas = 9;
  ASSERT_EQ(iterator->GetCounts(vertices, deltas), S_OK);
  EXPECT_EQ(vertices, 3u);
  owns = false;
  ASSERT_EQ(iterator->GetParams(n, params, owns), S_OK);
  EXPECT_THAT(std::vector(params, params + n), ElementsAre(0.0, 0.5, 1.0));
  // This test accepts either ownership answer and frees the parameters only if they were handed
  // over.
  if (owns) MekRIXUVFree(const_cast<double*>(params));
  iterator->Release();
}

// The view carries its cache's layout mark, and so does the first-generation adapter over it.
TEST(ClassicFaceView, CarriesTheLayoutMarkOfItsCache) {
  ClassicFace fixture;
  auto cache = FourPoints();
  for (const short mark : {short{0}, short{1}, short{-1}}) {
    ASSERT_TRUE(cache->SetLayoutMark(mark));
    auto view = fixture.View(cache.Get());
    EXPECT_EQ(view->GetLayoutMark(), mark);
    // The adapter takes the view over through release, so each round builds a new view for the
    // next mark.
    MekRIXUVFaceMeshBuffersAdapter adapter(fixture.face, view.release());
    EXPECT_EQ(adapter.GetLayoutMark(), mark);
  }
}

TEST(ClassicFaceEdgeIter, GivesOnlyLinesThatRunAlongTheirEdge) {
  FaceWithLines fixture;
  auto view = fixture.View(fixture.cache.Get());
  MekRIXTessellatePointIter* points = nullptr;
  MekRIXTessellateTrianIter* triangles = nullptr;
  MekRIXTessellateFaceEdgeIter* edges = nullptr;
  ASSERT_EQ(view->GetTessIterators(points, triangles, edges), S_OK);
  // The walk ends at the first edge without a line: the face's third edge has none.
  ASSERT_FALSE(edges->IsEnd());
  EXPECT_EQ(edges->GetEdge(), fixture.Edge(1));
  EXPECT_EQ(edges->GetNbPoints(), 3u);
  edges->Next();
  EXPECT_EQ(edges->GetEdge(), fixture.Edge(2));
  edges->Next();
  // Two steps lead past the two edges that have lines, and the missing third line ends the walk.
  EXPECT_TRUE(edges->IsEnd());
  MekTessFaceCacheTessellateFaceEdgeIter walk(fixture.topology, fixture.pool._Pool);
  auto lines = FourPoints();
  for (int k = 1; k <= fixture.edges.Size(); ++k) {
    // All four edges get a line here, so the walk can reach the end of the loop. Only the second
    // is stored against its edge.
    MekTessVertexIndexCache* line = lines->NewVertexIndexCache(fixture.Edge(k), 2, k != 2);
    // Point numbers wrap round the loop: edge 1 runs from point 0 to 1 and edge 4 from point 3
    // back to 0. Its parameters are then 1.0 and 1.1.
    line->_Points = {{k - 1, 0.25 * k}, {k % 4, 0.25 * k + 0.1}};
  }
  ASSERT_EQ(walk.Bind(fixture.face, lines.Get()), S_OK);
  int position = 0;
  for (; !walk.IsEnd(); walk.Next()) {
    ++position;
    EXPECT_EQ(walk.GetEdge(), fixture.Edge(position));
    EXPECT_EQ(walk.GetNbPoints(), 2u);
    unsigned indices[2] = {};
    double params[2] = {};
    // The line against its edge is still visited and its points are counted, but its indices and
    // parameters are refused. The walk then goes on to edges 3 and 4.
    if (position == 2) {
      EXPECT_EQ(walk.GetIndices(indices), E_FAIL);
      EXPECT_EQ(walk.GetParams(params), E_FAIL);
      continue;
    }
    ASSERT_EQ(walk.GetIndices(indices), S_OK);
    ASSERT_EQ(walk.GetParams(params), S_OK);
    EXPECT_THAT(indices, ElementsAre(position - 1, position % 4));
    EXPECT_EQ(params[0], 0.25 * position);
  }
  EXPECT_EQ(position, 4);
}

TEST(ClassicTrianIter, UnrollsTheRecordsSkipsShortRunsAndFollowsANewBinding) {
  ClassicFace fixture;
  auto strip = FourPoints();
  // Runs of two points make no triangle and have to be skipped without disturbing the runs after
  // them. The four triangles come from the two runs of four points.
  strip->_Strips.AddRun(std::vector{0, 1});
  strip->_Strips.AddRun(std::vector{0, 1, 2, 3});
  strip->_Fans.AddRun(std::vector{3, 2});
  strip->_Fans.AddRun(std::vector{0, 1, 2, 3});
  MekTessFaceCacheTessellateTrianIter triangles(fixture.topology);
  triangles.Bind(fixture.face, strip.Get(), 1);
  EXPECT_EQ(triangles.GetNbTriangles(), 4u);
  Corners walked;
  for (triangles.Reset(); !triangles.IsExhausted(); triangles.GoToNext()) {
    unsigned corners[3] = {};
    ASSERT_EQ(triangles.GetTriangle(corners), S_OK);
    walked.insert(walked.end(), corners, corners + 3);
  }
  EXPECT_THAT(walked, ElementsAre(0, 1, 2, 2, 1, 3, 0, 1, 2, 0, 2, 3));
  // Four triangles with three corners each need twelve entries, and the caller provides the space.
  Corners all(12);
  ASSERT_EQ(triangles.GetAllTriangleCorners(all.data()), S_OK);
  EXPECT_EQ(all, walked);

  auto other = FourPoints();
  other->_Triangles = {3, 1, 0};
  // The iterator was left at the end of the first cache. Binding alone has to bring it back to the
  // first triangle, since Reset is not called.
  triangles.Bind(fixture.face, other.Get(), 1);
  unsigned corners[3] = {};
  ASSERT_EQ(triangles.GetTriangle(corners), S_OK);
  EXPECT_THAT(corners, ElementsAre(3, 1, 0));

  // Triangles kept only in the combined buffers are not the records'.
  auto combined = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  combined->_PolyBuffers = CombinedFourPoints();
  combined->_PolyBuffers->InitializeTriangles(1, 0, 0, 0, 0);
  triangles.Bind(fixture.face, combined.Get(), 1);
  EXPECT_EQ(triangles.GetNbTriangles(), 0u);
  EXPECT_TRUE(triangles.IsExhausted());
  // With no triangles to write, the call reports failure instead of succeeding with an untouched
  // array.
  EXPECT_EQ(triangles.GetAllTriangleCorners(all.data()), E_FAIL);
}

TEST(ClassicEdgeView, ReadsEachPositionFormAndGivesAConstantTangentOnce) {
  PoolRef<MekRIXUVEdgeCacheMemPool> pool;
  auto records = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  records->_Positions = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  // A single tangent for three points stands for the whole edge.
  records->_Tangents = {1, 0, 0};
  records->_Ws = {0, 0.5, 1};
  records->_Subdivision = {1, 2, 3};
  // Without a cache there is nothing to view, so the factory returns null and callers have to
  // check for it.
  EXPECT_EQ(MekTessEdgeCacheBuffersView::Create(nullptr, pool._Pool), nullptr);
  std::unique_ptr<MekTessEdgeCacheBuffersView> view(MekTessEdgeCacheBuffersView::Create(records.Get(), pool._Pool));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetNbPoints(), 3u);
  EXPECT_TRUE(view->AreCoordsAvailable() && view->AreTangentsAvailable());
  const unsigned char* bytes = nullptr;
  unsigned size = 0;
  ASSERT_EQ(view->GetParamSubdivision(bytes, size), S_OK);
  EXPECT_EQ(size, 3u);
  unsigned counts[3] = {};
  const double* arrays[3] = {};
  bool owns = true;
  ASSERT_EQ(view->GetBuffers(true, counts[0], arrays[0], true, counts[1], arrays[1], true, counts[2], arrays[2], owns),
            S_OK);
  // The shared tangent is counted and returned once, not repeated for each point as the face view
  // does with a shared normal.
  EXPECT_THAT(counts, ElementsAre(3, 1, 3));
  EXPECT_FALSE(owns);
  EXPECT_THAT(std::vector(arrays[0], arrays[0] + 9), ElementsAre(0, 0, 0, 1, 0, 0, 2, 0, 0));
  EXPECT_THAT(std::vector(arrays[2], arrays[2] + 3), ElementsAre(0, 0.5, 1));

  auto doubles = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  doubles->_DoublePositions = {0, 0, 0.25, 1, 0, 0.25};
  doubles->_Tangents = {1, 0, 0, 1, 0, 0};
  view.reset(MekTessEdgeCacheBuffersView::Create(doubles.Get(), pool._Pool));
  EXPECT_EQ(view->GetParamSubdivision(bytes, size), E_FAIL);
  ASSERT_EQ(view->GetBuffers(true, counts[0], arrays[0], true, counts[1], arrays[1], true, counts[2], arrays[2], owns),
            S_OK);
  // Two stored tangents stay two, even though they are equal. The missing parameters are reported
  // as a count of zero and do not fail the call.
  EXPECT_THAT(counts, ElementsAre(2, 2, 0));
  EXPECT_EQ(arrays[0][2], 0.25);

  auto combined = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  combined->_PolyBuffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(2, true, true));
  double* xyz = combined->_PolyBuffers->GetVertexDoubleCoordinatesBuffer_ForUpdate();
  // Entry 3 is the x coordinate of the second point, so the view has to step by three to find it.
  xyz[3] = 5;
  combined->_PolyBuffers->GetVertexVectorBuffer_ForUpdate()[0] = 1;
  combined->_PolyBuffers->GetVertexWBuffer_ForUpdate()[1] = 1;
  view.reset(MekTessEdgeCacheBuffersView::Create(combined.Get(), pool._Pool));
  EXPECT_TRUE(view->HasConstantTangent());
  ASSERT_EQ(view->GetBuffers(true, counts[0], arrays[0], true, counts[1], arrays[1], true, counts[2], arrays[2], owns),
            S_OK);
  EXPECT_THAT(counts, ElementsAre(2, 1, 2));
  EXPECT_EQ(arrays[0][3], 5);
  EXPECT_THAT(std::vector(arrays[1], arrays[1] + 3), ElementsAre(1, 0, 0));

  // A record shorter than the point count is missing, not read past.
  records->_Ws = {0};
  view.reset(MekTessEdgeCacheBuffersView::Create(records.Get(), pool._Pool));
  ASSERT_EQ(
      view->GetBuffers(false, counts[0], arrays[0], false, counts[1], arrays[1], true, counts[2], arrays[2], owns),
      S_OK);
  // One parameter cannot serve three points, so the view reports none at all rather than a partial
  // list.
  EXPECT_EQ(counts[2], 0u);
  EXPECT_EQ(arrays[2], nullptr);
}

TEST(ClassicViews, AFailedAllocationIsOutOfMemoryNeverSuccess) {
  FaceWithLines fixture;
  fixture.cache->_Triangles = {0, 1, 2};
  // Fresh pools: their arrays have to be allocated.
  PoolRef<MekRIXUVFaceCacheMemPool> facePool;
  // The array must not come from memory that a pool already holds, or the forced failure would
  // never be met.
  MekTessFaceCacheBuffersView view(fixture.cache.Get(), fixture.topology, fixture.face, 1, facePool._Pool);
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inOrder = false, owns = false;
  // An argument of 1 makes the next allocation fail and 0 switches that off. The failure is armed
  // again before each call under test, so that each one meets it.
  MekFailAllocation(1);
  EXPECT_EQ(view.GetTriangles(t, b, i, true, corners, inOrder, owns), E_OUTOFMEMORY);
  EXPECT_EQ(corners, nullptr);
  MekFailAllocation(1);
  MekRIXUVFaceMeshCurveBuffersItf2* buffers = nullptr;
  EXPECT_EQ(view.GetCurveBuffers(fixture.Edge(1), buffers), E_OUTOFMEMORY);
  EXPECT_EQ(buffers, nullptr);
  // Switched off before the edge pool and cache are built, since their own allocations have to
  // succeed.
  MekFailAllocation(0);

  PoolRef<MekRIXUVEdgeCacheMemPool> edgePool;
  auto edge = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  edge->_Positions = {0, 0, 0, 1, 0, 0};
  std::unique_ptr<MekTessEdgeCacheBuffersView> edgeView(
      MekTessEdgeCacheBuffersView::Create(edge.Get(), edgePool._Pool));
  unsigned counts[3] = {};
  const double* arrays[3] = {};
  MekFailAllocation(1);
  EXPECT_EQ(
      edgeView->GetBuffers(true, counts[0], arrays[0], true, counts[1], arrays[1], true, counts[2], arrays[2], owns),
      E_OUTOFMEMORY);
  // The switch is not tied to an object of this test, so it is turned off again before the objects
  // above are destroyed and other tests run.
  MekFailAllocation(0);
}

}  // namespace
