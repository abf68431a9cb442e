// Every allocation of a read through the decoded views failed in turn: the out-of-memory error reaches the caller or
// E_OUTOFMEMORY comes back, never S_OK with data missing. Under the address sanitizer nothing leaks.

#include <gtest/gtest.h>

#include "platform/system/MekError.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tests/support/codec/FaceRoundTrip.h"
#include "tests/support/codec/GridFaces.h"

namespace {

// A whole read on a fresh pool: load, triangles, point groups, and the check storage compared with the source.
MekStatus ReadOnce(const GridFace& face, const FaceRoundTrip& trip) {
  auto* pool = new MekRIXUVFaceCacheMemPool;
  MekRIXUVFaceMeshBuffers2Impl view(&face._Topology, pool);
  pool->Release();
  const MekRIXUVTessCodeVersion version = CodeVersionAt(7000);
  MekStatus status =
      view.Load(face._Planar._Face, version, trip._Blob.data(), static_cast<unsigned>(trip._Blob.size()));
  if (MekFailed(status)) return status;
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  status = view.GetTriangles(t, b, i, true, corners, inMeshOrder, owns);
  if (MekFailed(status)) return status;
  EXPECT_TRUE(t == 0 || corners);
  unsigned counts[6] = {};
  const double* groups[6] = {};
  status = view.GetBuffers(false, false, counts[0], groups[0], true, counts[1], groups[1], false, counts[2], groups[2],
                           true, counts[3], groups[3], true, counts[4], groups[4], true, counts[5], groups[5], owns);
  if (MekFailed(status)) return status;
  for (int g = 0; g < 6; ++g) EXPECT_TRUE(counts[g] == 0 || groups[g]) << "group " << g;
  EXPECT_EQ(counts[3], i);
  MekRIXUVFaceMeshCheckStorage storage;
  status = storage.FillFromBuffers(face._Planar._Face, view);
  if (MekFailed(status)) return status;
  // The comparison is the test's, not part of the read: it runs with every allocation granted.
  const long left = MekFailAllocation(0);
  EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face._Mesh, storage));
  MekFailAllocation(left);
  return status;
}

TEST(ViewAllocationFailureTest, EveryFailedAllocationOfAReadReachesTheCaller) {
  const auto face = MakeGridFace(GridPlan(4, 3, {{1, 1, 2, 2}}, [](GridFacePlan& plan) { plan._Deltas = true; }));
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, CodeVersionAt(7000));
  ASSERT_TRUE(trip->Succeeded());
  ASSERT_EQ(ReadOnce(*face, *trip), S_OK);
  int failures = 0;
  for (long nth = 1;; ++nth) {
    MekFailAllocation(nth);
    MekStatus status = S_OK;
    try {
      status = ReadOnce(*face, *trip);
    } catch (const MekRIXNoMoreMemoryError&) {
      status = E_OUTOFMEMORY;
    }
    // What was still to go: the failure was never reached, and the read is whole.
    if (MekFailAllocation(0) > 0) {
      EXPECT_EQ(status, S_OK);
      break;
    }
    ++failures;
    EXPECT_TRUE(status == E_OUTOFMEMORY || status == E_FAIL) << "allocation " << nth << ": " << status;
    if (HasFailure()) FAIL() << "allocation " << nth;
  }
  EXPECT_GT(failures, 5);
}

}  // namespace
