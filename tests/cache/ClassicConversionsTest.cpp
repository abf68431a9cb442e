// The conversions of UV meshes into classic data caches, on meshes of real mesher runs, read back through the views
// over classic caches: the mesher's triangles, counts and edge points come back, turned to follow the face by the
// in-mesh-order flag, and the faces enclose the body.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekBody.h"
#include "tessellation/cache/MekTessClassicConversions.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tessellation/views/MekTessEdgeCacheBuffersView.h"
#include "tessellation/views/MekTessFaceCacheBuffersView.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/codec/CapturedFaces.h"

namespace {

// Converts meshes captured from sample bodies into classic caches, reads most of them back through
// views and compares the result with the source mesh exactly, not within a tolerance. The
// parameterized test also adds up the signed volumes of tetrahedra that join the origin to each
// triangle, so a face wound the wrong way shows up as a wrong body volume. The sign follows corner
// order: unit points on x, y and z give 1/6, and swapping the last two gives -1/6. The remaining
// tests cover optional data, the orientation flag and narrowing to floats.
double SignedVolume(const double* xyz, std::array<unsigned, 3> t) {
  const double* a = xyz + 3 * t[0];
  const double* b = xyz + 3 * t[1];
  const double* c = xyz + 3 * t[2];
  return (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
          a[2] * (b[0] * c[1] - b[1] * c[0])) /
         6;
}

class ClassicConversions : public ::testing::TestWithParam<std::string> {};

TEST_P(ClassicConversions, GiveBackTheMeshersTrianglesCountsAndEdgePoints) {
  const SampleBody sample = LoadNamedBody(GetParam());
  const MekRIXUVTopoRIXImpl topology(1e-3);
  auto* pool = new MekRIXUVFaceCacheMemPool();
  double volume = 0;
  for (const auto& captured : CaptureFaces(sample)) {
    const TestFaceMesh& mesh = captured->_Mesh;
    auto cache = MekRef<MekTessFaceDataCache>::Adopt(MakeClassicFaceCache(mesh, false));
    ASSERT_TRUE(cache);
    MekTessFaceCacheBuffersView view(cache.Get(), topology, captured->_Face, 1, pool);
    ASSERT_EQ(view.GetNbPoints(), mesh.GetNbPoints());
    unsigned t = 0, b = 0, i = 0;
    const unsigned* corners = nullptr;
    bool inMeshOrder = false, owns = false;
    ASSERT_EQ(view.GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK);
    ASSERT_EQ(t, mesh.GetNbTriangles());
    // The corners are copied because the comparisons and the volume sum below run across further
    // calls on the view, and the copy does not depend on how long the returned array stays valid.
    const std::vector<unsigned> kept(corners, corners + 3 * t);
    for (unsigned k = 0; k < t; ++k) {
      unsigned a = 0, c1 = 0, c2 = 0;
      ASSERT_EQ(mesh.GetOrientedTriangleCorners(0, k, a, c1, c2), S_OK);
      // The comparison includes the starting corner: a rotated triple such as (b, c, a) keeps the
      // winding but would still fail.
      ASSERT_EQ((std::array{kept[3 * k], kept[3 * k + 1], kept[3 * k + 2]}), (std::array{a, c1, c2}));
    }
    for (const auto& [edge, data] : mesh._Edges) {
      MekRIXUVFaceMeshCurveBuffersItf2* raw = nullptr;
      ASSERT_EQ(view.GetCurveBuffers(const_cast<MekEdge*>(edge), raw), S_OK);
      // The view hands over a raw pointer, so each curve object is deleted at the end of its
      // edge's pass, while the view still exists.
      std::unique_ptr<MekRIXUVFaceMeshCurveBuffersItf2> curve(raw);
      unsigned n = 0, nc = 0, np = 0;
      const unsigned* numbers = nullptr;
      const double* coords = nullptr;
      const double* params = nullptr;
      ASSERT_EQ(curve->GetBuffers(true, n, numbers, false, nc, coords, true, np, params, owns), S_OK);
      EXPECT_EQ(std::vector<unsigned>(numbers, numbers + n), data._Points);
      EXPECT_EQ(std::vector<double>(params, params + np), data._Params);
    }
    unsigned counts[6] = {};
    const double* arrays[6] = {};
    // Only the fourth array is requested; it holds the coordinates as xyz triples indexed by the
    // triangle corners.
    ASSERT_EQ(
        view.GetBuffers(false, false, counts[0], arrays[0], false, counts[1], arrays[1], false, counts[2], arrays[2],
                        true, counts[3], arrays[3], false, counts[4], arrays[4], false, counts[5], arrays[5], owns),
        S_OK);
    double faceVolume = 0;
    for (unsigned k = 0; k < t; ++k) {
      std::array<unsigned, 3> triangle{kept[3 * k], kept[3 * k + 1], kept[3 * k + 2]};
      // Triangles reported as not in mesh order run against the face. Swapping two corners, (4, 7,
      // 9) to (4, 9, 7), reverses the winding and so the sign of the volume.
      if (!inMeshOrder) std::swap(triangle[1], triangle[2]);
      faceVolume += SignedVolume(arrays[3], triangle);
    }
    // A face may itself be reversed in the body, so its orientation is applied as a factor;
    // without it the contributions would not add up to the enclosed volume.
    volume += captured->_Face->GetOrientationInBody(*sample._Body).value() * faceVolume;
  }
  pool->Release();
  ASSERT_TRUE(sample._Volume);
  // Flat triangles only approximate curved faces, hence the 3% margin: an exact volume of 200
  // accepts 194 to 206.
  EXPECT_NEAR(volume, *sample._Volume, 0.03 * *sample._Volume);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ClassicConversions, ::testing::Values("box", "cylinder", "torus", "cone"));

TEST(ClassicConversions, LinesKeepParametersOnlyWhenTheMeshHasThem) {
  const SampleBody sample = LoadNamedBody("box");
  auto faces = CaptureFaces(sample);
  TestFaceMesh& mesh = faces.front()->_Mesh;
  // Both flags are cleared on the captured mesh itself, before the conversion reads it.
  mesh._HasEdgeParams = false;
  mesh._HasNormals = false;
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MakeClassicFaceCache(mesh, true));
  ASSERT_TRUE(cache);
  EXPECT_TRUE(cache->_Normals.empty());
  // Without this check, the loop below would pass on an empty list having tested nothing.
  ASSERT_FALSE(cache->_EdgeLines.empty());
  for (const MekTessVertexIndexCache& line : cache->_EdgeLines) {
    EXPECT_FALSE(line.HasParams());
    EXPECT_TRUE(line._SameSense);
  }
  // With the as-face flag, triangles follow the face.
  unsigned a = 0, b = 0, c = 0;
  ASSERT_EQ(mesh.GetOrientedTriangleCorners(1, 0, a, b, c), S_OK);
  EXPECT_EQ((std::vector<int>(cache->_Triangles.begin(), cache->_Triangles.begin() + 3)),
            (std::vector<int>{static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)}));
}

TEST(ClassicConversions, AnEdgeGoesIntoCombinedBuffersNarrowedToFloats) {
  const SampleBody sample = LoadNamedBody("cylinder");
  auto faces = CaptureFaces(sample);
  const auto& [edge, mesh] = *faces.front()->_EdgeMeshes.begin();
  auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MakeClassicEdgeCache(*mesh, true));
  ASSERT_TRUE(cache);
  ASSERT_TRUE(cache->_PolyBuffers);
  auto* pool = new MekRIXUVEdgeCacheMemPool();
  std::unique_ptr<MekTessEdgeCacheBuffersView> view(MekTessEdgeCacheBuffersView::Create(cache.Get(), pool));
  // The view is read after this release, so the test relies on the view keeping the pool alive.
  pool->Release();
  ASSERT_EQ(view->GetNbPoints(), mesh->GetNbPoints());
  unsigned counts[3] = {};
  const double* arrays[3] = {};
  bool owns = false;
  ASSERT_EQ(view->GetBuffers(true, counts[0], arrays[0], true, counts[1], arrays[1], true, counts[2], arrays[2], owns),
            S_OK);
  ASSERT_EQ(counts[0], mesh->GetNbPoints());
  for (unsigned i = 0; i < counts[0]; ++i) {
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(mesh->GetCoords(i, x, y, z), S_OK);
    // Exact equality works because the expected value is narrowed the same way, and widening a
    // float back to double loses nothing: 0.1 comes back as about 0.1000000015 on both sides.
    EXPECT_EQ(arrays[0][3 * i], static_cast<float>(x));
    EXPECT_EQ(arrays[0][3 * i + 2], static_cast<float>(z));
    if (mesh->AreParamsAvailable()) {
      double t = 0;
      ASSERT_EQ(mesh->GetNormalizedParam(i, t), S_OK);
      // Parameters are compared with the unnarrowed double, so they must keep full precision even
      // though the coordinates do not.
      EXPECT_EQ(arrays[2][i], t);
    }
  }
  // Tangents are requested in every case; a mesh without them must yield a count of zero, not a
  // failed call.
  EXPECT_EQ(counts[1], mesh->AreTangentsAvailable() ? mesh->GetNbPoints() : 0u);
}

}  // namespace
