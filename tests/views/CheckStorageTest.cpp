// The check storage of the face compression check: filled from decoded views of seamed, gridded and reversed faces
// it compares equal to their source, and it refuses a view whose parts disagree before writing past its arrays.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/topology/MekEdge.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/FaceRoundTrip.h"
#include "tests/support/codec/GridFaces.h"
#include "tests/support/codec/SpecialFaces.h"

namespace {

// A face mesh with what the codec needs to store it.
struct SourceFace {
  // All four pointers are borrowed from the made face, which has to outlive this record and each
  // view loaded from it.
  MekFace* _Face = nullptr;
  const TestFaceMesh* _Mesh = nullptr;
  const TestFetcher* _Fetcher = nullptr;
  const CellTopology* _Topology = nullptr;
};

// Keeps one pool for all the views of a test, and keeps the round trips whose blobs those views
// were loaded from.
class CheckStorages : public ::testing::Test {
 protected:
  // Runs after the test body, when the views held there as locals are already gone, so the
  // fixture's reference is given up last.
  ~CheckStorages() override { _Pool->Release(); }

  // Compresses the source mesh, then decodes the resulting blob into a new view that the caller
  // owns. It checks with EXPECT because ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<MekRIXUVFaceMeshBuffers2Impl> Load(const SourceFace& face, const MekRIXUVTessCodeVersion& version) {
    // The trip is kept in the fixture so that the bytes given to the view stay in place for the
    // whole test. Being held by pointer, a trip does not move when the vector grows.
    _Trips.push_back(RunFaceRoundTrip(*face._Mesh, *face._Fetcher, *face._Topology, version));
    EXPECT_TRUE(_Trips.back()->Succeeded());
    const std::vector<unsigned char>& blob = _Trips.back()->_Blob;
    auto view = std::make_unique<MekRIXUVFaceMeshBuffers2Impl>(face._Topology, _Pool);
    EXPECT_EQ(view->Load(face._Face, version, blob.data(), static_cast<unsigned>(blob.size())), S_OK);
    return view;
  }

  const TraceCapture _Trace;
  MekRIXUVFaceCacheMemPool* _Pool = new MekRIXUVFaceCacheMemPool;
  std::vector<std::unique_ptr<FaceRoundTrip>> _Trips;
};

// Takes addresses inside its argument, so the made face must be a lasting object and not a
// temporary.
SourceFace Of(const GridFace& face) { return {face._Planar._Face, &face._Mesh, &face._Fetcher, &face._Topology}; }
SourceFace Of(const MeshedFace& face) { return {face._Face, &face._Mesh, &face._Fetcher, &face._Topology}; }

// The compression check of the face access, on the faces it must pass: a seam, deltas with grid points of the three
// kinds, subdivided edges, and a face turned against its surface, at both versions that store faces.
TEST_F(CheckStorages, FilledFromADecodedViewTheyCompareEqualToTheirSource) {
  const auto seam = MakeCylinderSide(true);
  const auto kinds = MakeGridFace(GridPlan(6, 5, {{2, 2, 4, 3}}, [](GridFacePlan& plan) {
    plan._CentreShare = 0.3;
    plan._RandomShare = 0.3;
    plan._Deltas = true;
  }));
  const auto subdivided = MakeGridFace(GridPlan(5, 4, {}, [](GridFacePlan& plan) {
    plan._Subdivisions = plan._Deltas = true;
    plan._AlternateSenses = true;
  }));
  const auto reversed = MakeGridFace(GridPlan(5, 4, {{1, 1, 2, 2}}, [](GridFacePlan& plan) {
    plan._Orientation = -1;
    plan._StoredAgainstFace = true;
  }));
  // Makes sure that the plan really turned the face; otherwise the last row would pass without
  // covering a reversed face.
  ASSERT_EQ(reversed->_Planar._Face->GetOrientation(), -1);
  const std::vector<std::pair<const char*, SourceFace>> rows = {{"seam", Of(*seam)},
                                                                {"deltas and grid kinds", Of(*kinds)},
                                                                {"subdivisions", Of(*subdivided)},
                                                                {"orientation -1", Of(*reversed)}};
  // Four faces at two levels give eight round trips, each with its own blob, view and storage.
  for (const auto& [name, face] : rows)
    for (const short level : {4628, 7000}) {
      SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level));
      const auto view = Load(face, CodeVersionAt(level));
      // The address of the mesh picks out the row with the grid kinds. For it the blob must hold a
      // grid block, or the comparison could succeed without any grid point having been decoded.
      if (face._Mesh == &kinds->_Mesh) {
        EXPECT_GT(_Trips.back()->_Read._GridBlockSize, 0u);
      }
      MekRIXUVFaceMeshCheckStorage storage;
      ASSERT_EQ(storage.FillFromBuffers(face._Face, *view), S_OK);
      // Has to hold for the reversed face as well, not just for the three others.
      EXPECT_TRUE(storage.AreTrianglesOrientedAsFace());
      EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(*face._Mesh, storage));
    }
}

// A view that answers as the decoded view it wraps, except where a test says otherwise.
class Tampered final : public MekRIXUVFaceMeshBuffersItf2 {
 public:
  explicit Tampered(MekRIXUVFaceMeshBuffers2Impl& view) : _View(view) {}

  bool _NoEdges = false;
  bool _OutOfMeshOrder = false;
  // The added triangles appear in GetTriangles alone; GetNbTriangles keeps the view's own count,
  // and that is the disagreement.
  unsigned _ExtraTriangles = 0;
  unsigned _FewerEdges = 0;
  // Changes the boundary count but neither the inner count nor the point count. With 10 boundary
  // and 6 inner points out of 16, a shift of 1 reports 11 and 6, which add up to 17.
  int _BoundaryShift = 0;
  // No boundary group comes, so only the counts of the triangles tell the shift.
  bool _NoBoundaryNormals = false;

  MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*& iterator) override {
    iterator = nullptr;
    if (_NoEdges) return S_FALSE;
    const MekStatus status = _View.GetFaceEdgesIterator(iterator);
    if (_FewerEdges > 0 && iterator) {
      // The view's iterator is deleted before its replacement is made, as the caller will receive
      // and free just one.
      delete iterator;
      iterator = new Shortened(*_View.GetEdges(), _FewerEdges);
    }
    return status;
  }
  MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*& iterator) override {
    return _View.GetFullVerticesIterator(iterator);
  }
  unsigned GetNbPoints() const override { return _View.GetNbPoints(); }
  unsigned GetNbTriangles() const override { return _View.GetNbTriangles(); }
  bool AreCoordsAvailable() const override { return _View.AreCoordsAvailable(); }
  bool AreNormalsAvailable() const override { return _View.AreNormalsAvailable(); }
  bool AreUVsAvailable() const override { return _View.AreUVsAvailable(); }
  MekRIXUVFaceMeshCurveBuffersIter2* GetCurveBuffersIterator() const override {
    return _View.GetCurveBuffersIterator();
  }
  MekStatus GetCurveBuffers(MekUVEdgeHandle edge, MekRIXUVFaceMeshCurveBuffersItf2*& buffers) const override {
    return _View.GetCurveBuffers(edge, buffers);
  }
  MekStatus GetTriangles(unsigned& t, unsigned& b, unsigned& i, bool want, const unsigned*& corners, bool& inMeshOrder,
                         bool& owns) const override {
    const MekStatus status = _View.GetTriangles(t, b, i, want, corners, inMeshOrder, owns);
    if (_ExtraTriangles > 0) {
      // More triangles than the view counts, in an array of the test's own.
      _Corners.assign(corners, corners + 3ull * t);
      // If the view counts 10 triangles and one is added, 30 corners are copied and the array
      // grows to 39 - 6 = 33 entries, the last three being 0. The added triangle thus has real
      // memory and a valid index behind it, and only the count is wrong.
      _Corners.resize(3ull * (t + _ExtraTriangles), 0);
      corners = _Corners.data();
      t += _ExtraTriangles;
    }
    // Goes through int so that a negative shift works too.
    b = static_cast<unsigned>(static_cast<int>(b) + _BoundaryShift);
    // Changes the flag and leaves the corners as they are, so a caller that believes it will turn
    // each triangle.
    if (_OutOfMeshOrder) inMeshOrder = false;
    return status;
  }
  MekStatus GetBuffers(bool r, bool wbc, unsigned& nbc, const double*& bc, bool wbn, unsigned& nbn, const double*& bn,
                       bool wbu, unsigned& nbu, const double*& bu, bool wic, unsigned& nic, const double*& ic, bool win,
                       unsigned& nin, const double*& in, bool wiu, unsigned& niu, const double*& iu,
                       bool& owns) const override {
    return _View.GetBuffers(r, wbc, nbc, bc, wbn && !_NoBoundaryNormals, nbn, bn, wbu, nbu, bu, wic, nic, ic, win, nin,
                            in, wiu, niu, iu, owns);
  }
  // Filling a storage does not depend on these iterators: the last test fills one through this
  // wrapper and succeeds.
  MekStatus GetTessIterators(MekRIXTessellatePointIter*&, MekRIXTessellateTrianIter*&,
                             MekRIXTessellateFaceEdgeIter*&) override {
    return E_FAIL;
  }

 private:
  // The first edges of the list, fewer than the curve buffers walk.
  class Shortened final : public MekRIXUVFaceEdgesIter2 {
   public:
    // Keeps a reference to the view's own edge list, so the view must outlive the iterator. The
    // number left out must not exceed the size of the list, because the difference is unsigned and
    // would wrap round.
    Shortened(const MekRawCollMekUVEdgeHandle& edges, unsigned fewer) : _Edges(edges), _Fewer(fewer) {}
    void Reset() override { _At = 1; }
    // Positions start at 1. For 12 edges with one left out the walk gives positions 1 to 11 and
    // ends at 12.
    bool IsEnd() const override { return _At > GetNbEdges(); }
    MekUVEdgeHandle Get() const override { return _Edges[static_cast<int>(_At)]; }
    void Next() override { ++_At; }
    unsigned GetNbEdges() const override { return static_cast<unsigned>(_Edges.Size()) - _Fewer; }

   private:
    const MekRawCollMekUVEdgeHandle& _Edges;
    unsigned _Fewer;
    unsigned _At = 1;
  };

  MekRIXUVFaceMeshBuffers2Impl& _View;
  // Backs the corners handed out when triangles are added, so they stay good until the next such
  // call or the end of this object. It is mutable because GetTriangles is const.
  mutable std::vector<unsigned> _Corners;
};

TEST_F(CheckStorages, AViewWhosePartsDisagreeIsRefused) {
  const auto grid = MakeGridFace(GridPlan(4, 3));
  // Decoded once for all rows. Each row puts a fresh wrapper round it, so the change of one row
  // does not reach the next.
  const auto view = Load(Of(*grid), CodeVersionAt(7000));
  struct Row {
    const char* _Name;
    std::function<void(Tampered&)> _Change;
  };
  const std::vector<Row> rows = {
      {"no boundary edge", [](Tampered& view) { view._NoEdges = true; }},
      {"more curve buffers than edges", [](Tampered& view) { view._FewerEdges = 1; }},
      {"more triangles than counted", [](Tampered& view) { view._ExtraTriangles = 1; }},
      {"boundary and inner counts beside the point count", [](Tampered& view) { view._BoundaryShift = 1; }},
      {"the same without a boundary group",
       [](Tampered& view) {
         view._BoundaryShift = 1;
         view._NoBoundaryNormals = true;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row._Name);
    Tampered tampered(*view);
    row._Change(tampered);
    MekRIXUVFaceMeshCheckStorage storage;
    EXPECT_EQ(storage.FillFromBuffers(grid->_Planar._Face, tampered), E_FAIL);
  }
}

// Fills two storages from one decoded view, once as it is and once with the order flag cleared,
// then asks the getters for the last valid index and the first one beyond it.
TEST_F(CheckStorages, TrianglesOutOfMeshOrderAreTurnedAndEveryGetterStopsAtItsCount) {
  const auto grid = MakeGridFace(GridPlan(4, 3, {}, [](GridFacePlan& plan) {
    plan._AlternateSenses = true;
    plan._EdgesPerSide = 3;
  }));
  const auto view = Load(Of(*grid), CodeVersionAt(7000));
  MekRIXUVFaceMeshCheckStorage inOrder, turned;
  ASSERT_EQ(inOrder.FillFromBuffers(grid->_Planar._Face, *view), S_OK);
  Tampered tampered(*view);
  tampered._OutOfMeshOrder = true;
  ASSERT_EQ(turned.FillFromBuffers(grid->_Planar._Face, tampered), S_OK);
  const unsigned t = inOrder.GetNbTriangles();
  ASSERT_GT(t, 0u);
  for (unsigned k = 0; k < t; ++k) {
    unsigned a = 0, b = 0, c = 0, a2 = 0, b2 = 0, c2 = 0;
    ASSERT_EQ(inOrder.GetTriangleCorners(k, a, b, c), S_OK);
    ASSERT_EQ(turned.GetTriangleCorners(k, a2, b2, c2), S_OK);
    // Turning keeps the first corner and swaps the other two: (4, 7, 9) becomes (4, 9, 7).
    EXPECT_EQ((std::array{a2, b2, c2}), (std::array{a, c, b}));
  }
  unsigned a = 0, b = 0, c = 0, index = 0;
  double x = 0, y = 0, z = 0, w = 0;
  // Valid triangles run from 0 to t - 1, so t is the first index that must be refused.
  EXPECT_EQ(inOrder.GetTriangleCorners(t, a, b, c), E_FAIL);
  EXPECT_EQ(inOrder.GetNormal(inOrder.GetNbPoints(), x, y, z), E_FAIL);
  // Boundary points have neither coordinates nor UVs here: their edge meshes hold them.
  EXPECT_EQ(inOrder.GetCoords(0, x, y, z), E_FAIL);
  EXPECT_EQ(inOrder.GetUV(0, x, y), E_FAIL);
  // Counts the edges of two points, so that the last check can tell whether the branch for them
  // ran at all.
  int twoPoints = 0;
  for (MekEdge* edge : grid->_Planar.AllEdges()) {
    const unsigned n = inOrder.GetNbPointsOnEdge(edge);
    twoPoints += n == 2;
    ASSERT_GE(n, 2u);
    // With n = 2, positions 0 and 1 answer and position 2 fails, for the points and for the
    // parameters alike.
    EXPECT_EQ(inOrder.GetPointOnEdge(edge, n - 1, index), S_OK);
    EXPECT_EQ(inOrder.GetPointOnEdge(edge, n, index), E_FAIL);
    EXPECT_EQ(inOrder.GetParamOnEdge(edge, n - 1, w), S_OK);
    EXPECT_EQ(inOrder.GetParamOnEdge(edge, n, w), E_FAIL);
    // Edges of two points get the ends of their curve, in the edge's direction.
    if (n == 2) {
      double first = 0, last = 0;
      ASSERT_EQ(inOrder.GetParamOnEdge(edge, 0, first), S_OK);
      ASSERT_EQ(inOrder.GetParamOnEdge(edge, 1, last), S_OK);
      // An edge of orientation 1 runs from 0 to 1 and any other from 1 to 0.
      EXPECT_EQ(first, edge->GetOrientation() == 1 ? 0 : 1);
      EXPECT_EQ(last, edge->GetOrientation() == 1 ? 1 : 0);
    }
  }
  EXPECT_GT(twoPoints, 0);
}

}  // namespace
