// The reader check compares a face buffers view with the cached-mesh iterators of a reader: it passes when they agree
// and names the first difference otherwise. Over a decoded view it fails, since the decoded point iterator gives no
// normals and no points for a face with inner points.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekCellCacheBinding.h"
#include "tessellation/cache/MekRIXUVFaceCacheAccess.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/views/MekRIXTessellateFaceEdgeIter.h"
#include "tessellation/views/MekRIXTessellatePointIter.h"
#include "tessellation/views/MekRIXTessellateTrianIter.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tessellation/views/MekUVFaceCacheReader.h"
#include "tessellation/views/MekUVFaceCacheReaderCheck.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/CacheDebugOptions.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/CapturedFaces.h"
#include "tests/support/codec/FaceRoundTrip.h"
#include "tests/support/codec/GridFaces.h"

namespace {

// Iterators that give what a test put in them.
class ListedPoints final : public MekRIXTessellatePointIter {
 public:
  // Besides this count the iterator gives no data: the bulk getters answer S_OK and leave the
  // caller's array as it was, so an agreeing run cannot depend on coordinates written here.
  unsigned _Count = 0;
  unsigned GetNbPoints() override { return _Count; }
  MekStatus GetAllPoints(double*) override { return S_OK; }
  MekStatus GetAllPointsAsFloats(float*) override { return S_OK; }
  MekStatus GetAllNormals(double*) override { return S_OK; }
  MekStatus GetAllNormalsAsFloats(float*) override { return S_OK; }
  MekStatus GetAllUVs(double*) override { return S_OK; }
  MekStatus GetAllUVsAsFloats(float*) override { return S_OK; }
  unsigned GetPointIndex() override { return 0; }
  const double* GetPointXyz() override { return nullptr; }
  bool GetPointNormal(const double*&) override { return false; }
  const double* GetPointUv() override { return nullptr; }
  void GoToNext() override {}
  void Reset() override {}
  // Exhausted from the start whatever _Count says, so a loop that steps point by point would see
  // none.
  bool IsExhausted() override { return true; }
};

class ListedTriangles final : public MekRIXTessellateTrianIter {
 public:
  // Three point indices for each triangle, one triangle after the other; 18 entries make 6
  // triangles.
  std::vector<unsigned> _Corners;
  bool _InMeshOrder = true;
  unsigned GetNbTriangles() override { return static_cast<unsigned>(_Corners.size() / 3); }
  bool IsInMeshOrder() override { return _InMeshOrder; }
  // The caller's array must already have room for three entries per triangle, as no size is passed
  // to bound the copy.
  MekStatus GetAllTriangleCorners(unsigned* out) override {
    std::copy(_Corners.begin(), _Corners.end(), out);
    return S_OK;
  }
  // Reading one triangle fails and the walk is exhausted at once, which leaves the bulk call as
  // the way to the corners.
  MekStatus GetTriangle(unsigned[3]) override { return E_FAIL; }
  void GoToNext() override {}
  void Reset() override {}
  bool IsExhausted() override { return true; }
};

class ListedEdges final : public MekRIXTessellateFaceEdgeIter {
 public:
  // Each edge with the number of points on it, in the order the walk is to give them.
  std::vector<std::pair<MekEdge*, unsigned>> _Edges;
  std::size_t _At = 0;
  // Valid only while IsEnd() is false; neither this nor GetEdge() tests the position.
  unsigned GetNbPoints() override { return _Edges[_At].second; }
  MekEdge* GetEdge() override { return _Edges[_At].first; }
  MekStatus GetIndices(unsigned*) override { return E_FAIL; }
  MekStatus GetParams(double*) override { return E_FAIL; }
  void Next() override { ++_At; }
  // One ListedEdges serves several runs of the check, so a walk that came to its end has to be
  // rewound before it is read again.
  void Reset() override { _At = 0; }
  bool IsEnd() override { return _At >= _Edges.size(); }
};

// A reader that hands out the given iterators; its other operations are never called by the check.
class GivenReader final : public MekUVFaceCacheReader {
 public:
  // Borrowed pointers: the reader frees none of them, so whoever sets them keeps the iterators
  // alive for as long as a check runs.
  MekRIXTessellatePointIter* _Points = nullptr;
  MekRIXTessellateTrianIter* _Triangles = nullptr;
  MekRIXTessellateFaceEdgeIter* _FaceEdges = nullptr;

  MekStatus Read(MekUVFaceHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*) override { return E_FAIL; }
  MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*&) override { return E_FAIL; }
  MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*&) override { return E_FAIL; }
  unsigned GetNbPoints() const override { return 0; }
  unsigned GetNbTriangles() const override { return 0; }
  bool AreCoordsAvailable() const override { return false; }
  bool AreNormalsAvailable() const override { return false; }
  bool AreUVsAvailable() const override { return false; }
  MekRIXUVFaceMeshCurveBuffersIter2* GetCurveBuffersIterator() const override { return nullptr; }
  MekStatus GetTriangles(unsigned&, unsigned&, unsigned&, bool, const unsigned*&, bool&, bool&) const override {
    return E_FAIL;
  }
  MekStatus GetBuffers(bool, unsigned&, const double*&, bool, unsigned&, const double*&, bool, unsigned&,
                       const double*&, bool, unsigned&, const double*&, bool, unsigned&, const double*&,
                       bool&) const override {
    return E_FAIL;
  }
  MekStatus GetSurfParamSubdivision(unsigned&, const unsigned char*&, unsigned&, const unsigned char*&, unsigned&,
                                    const unsigned*&, const unsigned*&, const unsigned*&,
                                    unsigned char&) const override {
    return E_FAIL;
  }
  // Hands out the same objects at each call, without rewinding them, and answers S_OK even when a
  // pointer is null.
  MekStatus GetTessIterators(MekRIXTessellatePointIter*& points, MekRIXTessellateTrianIter*& triangles,
                             MekRIXTessellateFaceEdgeIter*& faceEdges) override {
    points = _Points, triangles = _Triangles, faceEdges = _FaceEdges;
    return S_OK;
  }
};

// The listed iterators are first filled to match the decoded view. Then one value at a time is
// changed and put back before the next, so that each failure has a single cause.
TEST(ReaderCheckTest, AgreeingIteratorsPassAndTheFirstDifferenceFails) {
  const auto grid = MakeGridFace(GridPlan(4, 3, {{1, 1, 2, 2}}));
  const auto trip = RunFaceRoundTrip(grid->_Mesh, grid->_Fetcher, grid->_Topology, CodeVersionAt(7000));
  ASSERT_TRUE(trip->Succeeded());
  auto* pool = new MekRIXUVFaceCacheMemPool;
  auto* decoded = new MekRIXUVFaceMeshBuffers2Impl(&grid->_Topology, pool);
  // Gives up the creator's reference. It comes after the constructor because the pool must still
  // be alive when the view is given it.
  pool->Release();
  ASSERT_EQ(decoded->Load(grid->_Planar._Face, CodeVersionAt(7000), trip->_Blob.data(),
                          static_cast<unsigned>(trip->_Blob.size())),
            S_OK);
  // The adapter and the raw pointer lead to the same decoded object, so what the lists take from
  // decoded is what the check meets through view.
  MekRIXUVFaceMeshBuffersAdapter view(grid->_Planar._Face, decoded);

  // Iterators that say what the view says.
  ListedPoints points;
  points._Count = decoded->GetNbPoints();
  ListedTriangles triangles;
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  // The corners array is read again further down to restore the list, so it has to stay valid
  // across the runs in between.
  ASSERT_EQ(decoded->GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK);
  // 3ull makes the product 64 bits wide, so a large t cannot wrap it; t = 2 copies 6 indices.
  triangles._Corners.assign(corners, corners + 3ull * t);
  ListedEdges edges;
  MekRIXUVFaceEdgesIter2* walk = nullptr;
  ASSERT_EQ(decoded->GetFaceEdgesIterator(walk), S_OK);
  // The edges come from the view but their point counts come from the source mesh, so agreement
  // here also ties the decoded edges to the mesh they were coded from.
  for (walk->Reset(); !walk->IsEnd(); walk->Next())
    edges._Edges.emplace_back(static_cast<MekEdge*>(walk->Get()),
                              grid->_Mesh.GetNbPointsOnEdge(static_cast<MekEdge*>(walk->Get())));
  // The walk belongs to the caller once it is handed out.
  delete walk;
  GivenReader reader;
  reader._Points = &points;
  reader._Triangles = &triangles;
  reader._FaceEdges = &edges;
  EXPECT_EQ(MekUVFaceCacheReaderCheck(&view, &reader).Run(), S_OK);

  // A third corner that differs, the first ones agreeing.
  triangles._Corners.back() = triangles._Corners[triangles._Corners.size() - 2];
  // The number of triangles is unchanged; a last triangle 4, 5, 6 would now read 4, 5, 5. The
  // comparison has to reach the very last index to find this.
  EXPECT_EQ(MekUVFaceCacheReaderCheck(&view, &reader).Run(), E_FAIL);
  triangles._Corners.assign(corners, corners + 3ull * t);
  // The corners are right again and the order flag alone is wrong, which must be enough to fail.
  triangles._InMeshOrder = false;
  EXPECT_EQ(MekUVFaceCacheReaderCheck(&view, &reader).Run(), E_FAIL);
  triangles._InMeshOrder = true;
  // The edge stays the same and its count is one too high, so comparing the edges without their
  // counts would miss it.
  edges._Edges.front().second += 1;
  EXPECT_EQ(MekUVFaceCacheReaderCheck(&view, &reader).Run(), E_FAIL);
  edges._Edges.front().second -= 1;
  // With the lists restored, the missing reader is the one reason left to fail, and it gives an
  // error code instead of a crash.
  EXPECT_EQ(MekUVFaceCacheReaderCheck(&view, nullptr).Run(), E_FAIL);

  // The decoded view's own iterators give no normals, so the check fails on them.
  MekRIXTessellatePointIter* ownPoints = nullptr;
  MekRIXTessellateTrianIter* ownTriangles = nullptr;
  MekRIXTessellateFaceEdgeIter* ownEdges = nullptr;
  decoded->GetTessIterators(ownPoints, ownTriangles, ownEdges);
  reader._Points = ownPoints;
  reader._Triangles = ownTriangles;
  reader._FaceEdges = ownEdges;
  EXPECT_EQ(MekUVFaceCacheReaderCheck(&view, &reader).Run(), E_FAIL);
}

// A classic cache read both ways agrees: the buffers that the UV face access gives of a face stored in the classic
// form, and the iterators of a reader over the same cells. The view is asked for nothing before the check, whose edge
// walk is then the first to need the face's boundary.
TEST(ReaderCheckTest, AClassicCacheReadThroughAnAccessAndAReaderAgrees) {
  // The options and the trace below are named locals, so they last until the end of the test,
  // through every store and read.
  const CacheDebugOptions options(1, 0);
  // One key for the store and for both reads, so that both ways look up the same item.
  const MekRIXUVParam key(0.01, 2, 1, 1);
  const TraceCapture trace;
  int checked = 0;
  for (const std::string& name : AllBodyNames()) {
    const SampleBody sample = LoadNamedBody(name);
    for (const auto& captured : CaptureFaces(sample)) {
      MekFace& face = *captured->_Face;
      MekRIXUVFaceCacheAccess access;
      // Has to come first: neither the store nor the read below is told which cell it works on.
      access.SetCell(face);
      ASSERT_EQ(access.AddToCache(key, nullptr, captured->_Fetcher, captured->_Mesh), S_OK) << name;
      MekRIXUVFaceMeshBuffersItf* read = nullptr;
      ASSERT_EQ(access.GetBuffersFromCache(key, nullptr, read), S_OK) << name;
      // The buffers are the caller's to delete. Declared after access, the view is destroyed
      // before it.
      const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> view(read);
      // Takes the resolution from the cell itself. The topology is declared before the reader, so
      // it is still there when the reader is destroyed.
      MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(&face));
      const std::unique_ptr<MekUVFaceCacheReader> reader(MekUVFaceCacheReader::Create(topology));
      ASSERT_TRUE(reader);
      ASSERT_EQ(reader->Read(&face, key, nullptr), S_OK) << name;
      // An EXPECT, so one differing face does not hide the next ones; the number printed counts
      // faces across the bodies, from 0.
      EXPECT_EQ(MekUVFaceCacheReaderCheck(view.get(), reader.get()).Run(), S_OK) << name << ", face " << checked;
      ++checked;
    }
  }
  // Without this the test would pass when the bodies gave no faces.
  EXPECT_GT(checked, 0);
}

}  // namespace
