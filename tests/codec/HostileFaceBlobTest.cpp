// Face blobs made at run time, then cut short or with one bit flipped: decoding fails, or gives a mesh whose every
// index is in range, and neither the heap nor the record's arrays ever hold much more than the blob's size.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tests/support/codec/EdgeBreakerFaces.h"
#include "tests/support/codec/FaceRoundTrip.h"
#include "tests/support/codec/GridFaces.h"
#include "tests/support/codec/SpecialFaces.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// The largest single request of memory while watching.
std::atomic<bool> gWatching = false;
std::atomic<std::size_t> gLargest = 0;

// A failed exchange loads the present value into largest, so the loop ends as soon as another
// thread has stored a bigger size. It is called from operator new, so it must not allocate.
void Note(std::size_t size) {
  if (!gWatching) return;
  std::size_t largest = gLargest;
  while (size > largest && !gLargest.compare_exchange_weak(largest, size)) {
  }
}

}  // namespace

// Replaced for the whole test program, so requests by the codec and by standard containers both
// pass through Note; the default array forms end up here too. A size of 0 becomes 1 because
// operator new must not return null. Blocks come from malloc, so each form of delete below has to
// use free.
void* operator new(std::size_t size) {
  Note(size);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note(size);
  return std::malloc(size ? size : 1);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

// Measures while it lives. The flag and the maximum are global and a new Watch clears the maximum,
// so two must not overlap.
struct Watch {
  Watch() {
    gLargest = 0;
    gWatching = true;
  }
  ~Watch() { gWatching = false; }
};

// The memory that the record's arrays hold, which the codec books outside the heap's operator new.
std::size_t RecordBytes(const MekRIXUVCompressedFaceMesh& record) {
  // The factors are the element sizes in bytes. Capacity is used rather than count, so room booked
  // in advance is included: a capacity of 100 floats counts as 400.
  return record._QBytes.GetCapacity() + record._EdgeBreaker.GetCapacity() + 4 * record._Floats.GetCapacity() +
         sizeof(MekRIXUVFaceEdgeRecord) * record._Records.GetCapacity() + 8 * record._EdgeParams.GetCapacity() +
         8 * record._InnerParams.GetCapacity() + record._EdgeSubdivisions.GetCapacity() +
         4 * record._Normals.GetCapacity() + 4 * record._EdgeTangents.GetCapacity() + record._GridBlock.GetCapacity() +
         4 * record._ExplicitNumbers.GetCapacity() + 4 * record._DeltaTangents.GetCapacity();
}

// Decodes a blob as a decoded view would, and checks every index it gives.
MekStatus DecodeBlob(const std::vector<unsigned char>& blob, const MekRIXUVTessCodeVersion& version,
                     const MeshedFace& face, std::size_t& largest) {
  // Created before the watch starts, so the pool object itself is not measured. It begins with one
  // reference, and the Release at the end gives that up once the decoded face is gone.
  MekRIXUVFaceCacheMemPool* pool = new MekRIXUVFaceCacheMemPool;
  MekRIXUVCompressedFaceMesh record;
  MekStatus status = E_FAIL;
  {
    const Watch watch;
    // An empty blob is counted as a failure without a call, so prefix length 0 never reaches
    // Unbufferize.
    status = blob.empty() ? E_FAIL
                          : Unbufferize(record, version, blob.data(), static_cast<std::uint32_t>(blob.size()), pool);
    if (MekSucceeded(status)) {
      const auto decoded = DecodeFace(record, version, *face._Face, face._Fetcher, face._Topology, pool);
      status = decoded->_Status;
      if (MekSucceeded(status)) {
        const unsigned nbPoints = decoded->_Mesh.GetNbPoints();
        for (const auto& triangle : decoded->_Mesh._Triangles)
          for (const unsigned corner : triangle) EXPECT_LT(corner, nbPoints);
        for (const auto& [edge, data] : decoded->_Mesh._Edges)
          for (const unsigned point : data._Points) EXPECT_LT(point, nbPoints);
      }
    }
    // Takes the larger of the biggest single heap request and the sum of the record's arrays; the
    // record must still hold them at this point.
    largest = std::max<std::size_t>(gLargest, RecordBytes(record));
  }
  pool->Release();
  return status;
}

struct BlobRow {
  const char* _Name;
  std::unique_ptr<MeshedFace> (*_Make)();
  short _Level;
};

// Turns a grid face into a MeshedFace, so that grids and special faces share one row type. The
// body moves along with its face, since grid ends here.
std::unique_ptr<MeshedFace> FromGrid(const GridFacePlan& plan) {
  auto grid = MakeGridFace(plan);
  auto made = std::make_unique<MeshedFace>();
  made->_Body = std::move(grid->_Planar._Body);
  made->_Face = grid->_Planar._Face;
  made->_Mesh = grid->_Mesh;
  made->_EdgeMeshes = std::move(grid->_EdgeMeshes);
  made->_Fetcher = grid->_Fetcher;
  return made;
}

// Together with SubdividedGrid this puts tangents, subdivisions and deltas into blobs, so flips
// reach the optional arrays too.
std::unique_ptr<MeshedFace> RichGrid() {
  return FromGrid(GridPlan(5, 4, {{2, 1, 3, 2}}, [](GridFacePlan& plan) { plan._Tangents = plan._Deltas = true; }));
}

std::unique_ptr<MeshedFace> SubdividedGrid() {
  return FromGrid(GridPlan(4, 4, {{1, 1, 3, 2}}, [](GridFacePlan& plan) { plan._Subdivisions = plan._Deltas = true; }));
}

class HostileFaceBlobTest : public testing::TestWithParam<BlobRow> {};

TEST_P(HostileFaceBlobTest, PrefixesFailAndFlipsStayInRange) {
  const auto face = GetParam()._Make();
  const MekRIXUVTessCodeVersion version = CodeVersionAt(GetParam()._Level);
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, version);
  ASSERT_TRUE(trip->Succeeded());
  const std::vector<unsigned char>& blob = trip->_Blob;
  std::size_t largest = 0;
  // The untouched blob has to decode first; otherwise the failures below would prove nothing.
  ASSERT_EQ(DecodeBlob(blob, version, *face, largest), S_OK);
  // A few fixed blocks (the pool's arrays start at 60 elements) plus what the blob itself justifies.
  const std::size_t bound = 64 * blob.size() + 4096;
  // A blob of 200 bytes, for example, may lead to 12800 + 4096 = 16896 bytes.
  EXPECT_LE(largest, bound);

  for (std::size_t length = 0; length < blob.size(); ++length) {
    // The prefix gets a block of its own size, so a read beyond its end leaves the block and a
    // memory sanitizer can catch it.
    const std::vector<unsigned char> prefix(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(length));
    ASSERT_TRUE(MekFailed(DecodeBlob(prefix, version, *face, largest))) << "prefix of " << length << " bytes";
  }
  for (std::size_t bit = 0; bit < 8 * blob.size(); ++bit) {
    std::vector<unsigned char> flipped = blob;
    flipped[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    // The status is ignored, as a flipped bit may still give a valid mesh; DecodeBlob checks the
    // indices and the next line the memory. Bit 13, for example, is bit 5 of byte 1.
    DecodeBlob(flipped, version, *face, largest);
    ASSERT_LE(largest, bound) << "bit " << bit;
    if (HasFailure()) FAIL() << "bit " << bit;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileFaceBlobTest,
                         testing::Values(BlobRow{"GridAtVersion3", &RichGrid, 7000},
                                         BlobRow{"GridAtVersion2", &RichGrid, 4628},
                                         BlobRow{"SubdivisionsAtVersion3", &SubdividedGrid, 7000},
                                         BlobRow{"SubdivisionsAtVersion2", &SubdividedGrid, 4628},
                                         BlobRow{"SeamAtVersion3", [] { return MakeCylinderSide(true); }, 7000},
                                         BlobRow{"InnerEdgeAtVersion3", &MakeFaceWithInnerEdge, 7000}),
                         [](const testing::TestParamInfo<BlobRow>& info) { return std::string(info.param._Name); });

TEST(HostileFaceBlobTest, HeaderMarkersMustBeSet) {
  const MekRIXUVTessCodeVersion version = MekRIXUVTessCodeVersion::L17QX4_1();
  const auto plain = FromGrid(GridPlan(3, 3));
  const auto trip = RunFaceRoundTrip(plain->_Mesh, plain->_Fetcher, plain->_Topology, version);
  ASSERT_TRUE(trip->Succeeded());
  // Without deltas the prelude is the single byte 0, and the header's bits 8 and 9 are bit 7 of byte 1 and bit 0
  // of byte 2.
  ASSERT_EQ(trip->_Blob[0], 0);
  std::size_t largest = 0;
  for (const auto& [byte, mask] : {std::pair{1, 0x80}, std::pair{2, 0x01}}) {
    std::vector<unsigned char> blob = trip->_Blob;
    // The marker must be set beforehand, or clearing it would leave the blob unchanged and valid.
    ASSERT_TRUE(blob[byte] & mask);
    blob[byte] &= static_cast<unsigned char>(~mask);
    EXPECT_EQ(DecodeBlob(blob, version, *plain, largest), E_FAIL);
  }
}

}  // namespace
