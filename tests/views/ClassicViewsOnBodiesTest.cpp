/*
 * Meshes sample bodies and reads the result back through the classic face view to check that no
 * triangle is lost or turned the wrong way. The mesher runs first, then hands its faces to a store
 * that keeps one cache and one triangle count per face. The test wraps each cache in a view,
 * compares the counts, and sums signed tetrahedron volumes over the body. A wrongly turned face
 * subtracts where it should add, so the total misses the body's known volume.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/math/MekMathConstants.h"
#include "platform/topology/MekBody.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"
#include "tessellation/store/MekTessStore.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tessellation/views/MekTessFaceCacheBuffersView.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

// A store that files each face's results in a classic face cache, as the mesher's iterators give them: float points,
// and the triangles, strips and fans as point numbers.
class ClassicCacheStore : public MekTessStore {
 public:
  std::map<const MekFace*, MekRef<MekTessFaceDataCache>> caches;
  std::map<const MekFace*, int> triangleCounts;

  using MekTessStore::StoreFace;
  void StoreFace(MekGeometry* geometry, const MekTessFaceFlags&, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter*, int,
                 MekTessTrianIter* triangles) override {
    auto* face = MekCast<MekFace>(geometry);
    if (!face || !points) return;
    auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
    // The array gets its full size here because the loop below writes by point number instead of
    // appending. Point 2, for example, fills entries 6 to 8.
    cache->_Positions.assign(3 * static_cast<std::size_t>(points->GetNbPoint()), 0.0f);
    for (points->Reset(); !points->IsExhausted(); points->GoToNext())
      for (int k = 0; k < 3; ++k)
        cache->_Positions[3 * points->GetPointNu() + k] = static_cast<float>(points->GetPointXyz()[k]);
    int count = 0;
    for (triangles->Reset(); !triangles->IsExhausted(); triangles->GoToNext(), ++count) {
      int corners[3] = {};
      triangles->GetTrianNuPts(corners);
      cache->_Triangles.insert(cache->_Triangles.end(), corners, corners + 3);
    }
    for (strips->Reset(); !strips->IsExhausted(); strips->GoToNext()) {
      std::vector<int> run(strips->GetStriNbPts());
      strips->GetStriNuPts(run.data());
      cache->_Strips.AddRun(run);
      // A run of n points unrolls to n - 2 triangles, so four points count as two. Runs shorter
      // than three points would go negative and are held at zero.
      count += std::max<int>(static_cast<int>(run.size()) - 2, 0);
    }
    for (fans->Reset(); !fans->IsExhausted(); fans->GoToNext()) {
      std::vector<int> run(fans->GetFanNbPts());
      fans->GetFanNuPts(run.data());
      cache->_Fans.AddRun(run);
      count += std::max<int>(static_cast<int>(run.size()) - 2, 0);
    }
    caches[face] = cache;
    triangleCounts[face] = count;
  }
};

// This is a sixth of the determinant of the corners, the signed volume of the tetrahedron they
// span with the origin. Corners (1,0,0), (0,1,0), (0,0,1) give 1/6, and swapping two of them gives
// -1/6. Over a closed surface the terms add up to the enclosed volume, wherever the origin lies.
double SignedVolume(const double* xyz, std::array<unsigned, 3> t) {
  const double* a = xyz + 3 * t[0];
  const double* b = xyz + 3 * t[1];
  const double* c = xyz + 3 * t[2];
  return (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
          a[2] * (b[0] * c[1] - b[1] * c[0])) /
         6;
}

class ClassicViewsOnBodies : public ::testing::TestWithParam<std::string> {};

// The views give every triangle that the mesher gave; turned by in-mesh-order to follow the face, and by the face's
// orientation in the body to face out, they enclose the body's volume.
TEST_P(ClassicViewsOnBodies, GiveTheMesherTrianglesThatEncloseTheBody) {
  ResetRunState();
  const SampleBody sample = LoadNamedBody(GetParam());
  ASSERT_TRUE(sample._IsSolid && sample._Volume);
  MekTessSettings settings(sample._Sag, MekMathInfinite, MekPI / 6);
  MekTessellate mesher(sample._Body, settings);
  ClassicCacheStore store;
  mesher.Run(store);
  mesher.GetFaces(store);
  // StoreFace returns early when the mesher gives no points, which would leave a face without a
  // cache. Stopping here keeps the lookups by face below from throwing.
  ASSERT_EQ(store.caches.size(), sample._Body->GetFaces().size());
  const MekRIXUVTopoRIXImpl topology(1e-3);
  auto* pool = new MekRIXUVFaceCacheMemPool();
  double volume = 0;
  for (const MekFace* face : sample._Body->GetFaces()) {
    MekTessFaceCacheBuffersView view(store.caches.at(face).Get(), topology, const_cast<MekFace*>(face), 1, pool);
    unsigned t = 0, b = 0, i = 0;
    const unsigned* corners = nullptr;
    bool inMeshOrder = false, owns = false;
    ASSERT_EQ(view.GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK);
    EXPECT_EQ(static_cast<int>(t), store.triangleCounts.at(face));
    EXPECT_EQ(inMeshOrder, face->GetOrientation() == 1);
    // The corners are copied before the view is called again, so the volume sum does not depend on
    // how long the array it handed out stays valid.
    const std::vector<unsigned> kept(corners, corners + 3 * t);
    unsigned counts[6] = {};
    const double* arrays[6] = {};
    ASSERT_EQ(
        view.GetBuffers(false, false, counts[0], arrays[0], false, counts[1], arrays[1], false, counts[2], arrays[2],
                        true, counts[3], arrays[3], false, counts[4], arrays[4], false, counts[5], arrays[5], owns),
        S_OK);
    // Corner numbers index the inner positions directly, which holds only if that group has as
    // many points as GetTriangles reported.
    ASSERT_EQ(counts[3], i);
    double faceVolume = 0;
    for (unsigned k = 0; k < t; ++k) {
      std::array<unsigned, 3> triangle{kept[3 * k], kept[3 * k + 1], kept[3 * k + 2]};
      if (!inMeshOrder) std::swap(triangle[1], triangle[2]);
      faceVolume += SignedVolume(arrays[3], triangle);
    }
    volume += face->GetOrientationInBody(*sample._Body).value() * faceVolume;
  }
  // The views borrow this pool and each one ends with its loop round, so the reference taken by
  // new is given back only after the loop.
  pool->Release();
  EXPECT_GT(volume, 0);
  // Flat triangles cut across curved surfaces, so the volume is compared within three percent
  // instead of exactly.
  EXPECT_NEAR(volume, *sample._Volume, 0.03 * *sample._Volume);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ClassicViewsOnBodies, ::testing::Values("box", "cylinder", "sphere", "torus", "cone"));

}  // namespace
