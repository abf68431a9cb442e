// The iterators over decoded face views, on compressed faces of real mesher runs: they give what the view gives, walk
// again after every GetTessIterators, and keep what the view refuses refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/topology/MekEdge.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/views/MekRIXTessellateFaceEdgeIter.h"
#include "tessellation/views/MekRIXTessellatePointIter.h"
#include "tessellation/views/MekRIXTessellateTrianIter.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/CapturedFaces.h"
#include "tests/support/codec/FaceRoundTrip.h"

namespace {

// Compresses the faces of three sample bodies, loads each blob into a decoded view and holds the
// three iterators of GetTessIterators against the arrays that the same view gives directly. The
// triangles are compared as one flat corner list, the points with GetAllPoints, and the edges step
// by step with the view's own edge iterator and curve buffers. Each comparison is made twice on
// one view, so an iterator left at its end by the first walk would show in the second.
struct Iterators {
  MekRIXTessellatePointIter* points = nullptr;
  MekRIXTessellateTrianIter* triangles = nullptr;
  MekRIXTessellateFaceEdgeIter* edges = nullptr;
};

TEST(DecodedTessellateIters, GiveTheViewsTrianglesPointsAndEdgesAndWalkAgainAfterEachCall) {
  TraceCapture trace;
  // One pool serves every view. The views live inside the loop, so they are all gone when Release
  // is called after it.
  auto* pool = new MekRIXUVFaceCacheMemPool;
  int faces = 0, withInner = 0, withoutInner = 0;
  for (const std::string& name : {std::string("box"), std::string("cylinder"), std::string("sphere")}) {
    const SampleBody sample = LoadNamedBody(name);
    for (const auto& face : CaptureFaces(sample)) {
      const auto trip =
          RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, MekRIXUVTessCodeVersion::L17QX4_1());
      // A face that does not survive the round trip is passed over and not counted; the lower
      // bound on faces after the loops keeps the test from passing on skips alone.
      if (!trip->Succeeded()) continue;
      ++faces;
      MekRIXUVFaceMeshBuffers2Impl view(&face->_Topology, pool);
      ASSERT_EQ(view.Load(face->_Face, MekRIXUVTessCodeVersion::L17QX4_1(), trip->_Blob.data(),
                          static_cast<unsigned>(trip->_Blob.size())),
                S_OK);
      unsigned t = 0, b = 0, i = 0;
      const unsigned* corners = nullptr;
      bool inMeshOrder = false, owns = false;
      ASSERT_EQ(view.GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK);
      // Three corner numbers per triangle, copied before the first call so that both walks are
      // measured against the same list.
      const std::vector<unsigned> expected(corners, corners + 3 * t);
      for (int call = 0; call < 2; ++call) {
        Iterators it;
        ASSERT_EQ(view.GetTessIterators(it.points, it.triangles, it.edges), S_OK);
        EXPECT_TRUE(it.triangles->IsInMeshOrder());
        ASSERT_EQ(it.triangles->GetNbTriangles(), t);
        std::vector<unsigned> walked;
        // No reset comes before this walk. On the second call an iterator still at its end would
        // leave walked empty, and the comparison with expected would fail.
        for (; !it.triangles->IsExhausted(); it.triangles->GoToNext()) {
          unsigned triangle[3] = {};
          ASSERT_EQ(it.triangles->GetTriangle(triangle), S_OK);
          walked.insert(walked.end(), triangle, triangle + 3);
        }
        EXPECT_EQ(walked, expected);
        // The walk has just run out, so a further read must be refused and not repeat the last
        // triangle.
        unsigned past[3] = {};
        EXPECT_EQ(it.triangles->GetTriangle(past), E_FAIL);

        // No normals come through a decoded view; points only without inner or delta point.
        EXPECT_EQ(it.points->GetNbPoints(), b + i);
        const double* normal = nullptr;
        EXPECT_FALSE(it.points->GetPointNormal(normal));
        // Inner points still count in GetNbPoints, but their coordinates are withheld: with b = 8
        // and i = 3 the iterator reports 11 points and a null pointer.
        if (i > 0) {
          EXPECT_EQ(it.points->GetPointXyz(), nullptr);
          ++withInner;
        } else if (it.points->GetPointXyz()) {
          std::vector<double> all(3ull * (b + i));
          ASSERT_EQ(it.points->GetAllPoints(all.data()), S_OK);
          // Point k fills places 3k to 3k + 2, so point 2 is compared with all[6] to all[8]. As k
          // starts at 0, GetAllPoints must not have moved the iterator.
          for (unsigned k = 0; !it.points->IsExhausted(); it.points->GoToNext(), ++k)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(it.points->GetPointXyz()[c], all[3 * k + c]);
          ++withoutInner;
        }

        // The edges in boundary order, with the point numbers of their curve buffers.
        MekRIXUVFaceEdgesIter2* edges = nullptr;
        ASSERT_EQ(view.GetFaceEdgesIterator(edges), S_OK);
        // Both edge iterators advance together. The check inside the loop catches one that ends
        // too early, the check after it one that has edges left over.
        for (edges->Reset(); !edges->IsEnd(); edges->Next(), it.edges->Next()) {
          ASSERT_FALSE(it.edges->IsEnd());
          EXPECT_EQ(it.edges->GetEdge(), static_cast<MekEdge*>(edges->Get()));
          std::vector<unsigned> numbers(it.edges->GetNbPoints());
          ASSERT_EQ(it.edges->GetIndices(numbers.data()), S_OK);
          MekRIXUVFaceMeshCurveBuffersItf2* curve = nullptr;
          ASSERT_EQ(view.GetCurveBuffers(edges->Get(), curve), S_OK);
          unsigned n = 0, nc = 0, np = 0;
          const unsigned* indices = nullptr;
          const double* coords = nullptr;
          const double* params = nullptr;
          // Only the point numbers are asked for; the coordinates and parameters are switched off.
          ASSERT_EQ(curve->GetBuffers(true, n, indices, false, nc, coords, false, np, params, owns), S_OK);
          // Comparing vectors also compares their lengths, so a differing point count fails too.
          // The numbers are copied out before the curve buffers that gave them are deleted.
          EXPECT_EQ(numbers, std::vector<unsigned>(indices, indices + n));
          delete curve;
        }
        EXPECT_TRUE(it.edges->IsEnd());
        delete edges;
      }
    }
  }
  pool->Release();
  EXPECT_GT(faces, 5);
  // Without a face that has inner points, the branch that expects null coordinates would never
  // have run.
  EXPECT_GT(withInner, 0);
}

}  // namespace
