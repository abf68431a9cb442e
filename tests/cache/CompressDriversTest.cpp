// The compress drivers of the UV cache: a fixture edge and face of the codec's tests go through the driver into the
// blob of a UV item, and the codec reads them back from the item as the meshes they came from. The code version follows
// the configuration; a failure is returned and leaves its line on the trace stream.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/system/MekError.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXUVCacheAccess2.h"
#include "tessellation/cache/MekRIXUVCacheItemList.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tests/support/EdgeMeshFixture.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/FaceRoundTrip.h"
#include "tests/support/codec/GridFaces.h"

namespace {

constexpr double kResolution = 1e-3;
const MekRIXUVParam kKey(0.01, 2, 1, 1);

// A configuration at a level, released with the scope.
class Configuration {
 public:
  explicit Configuration(MekRIXLevel level) : _Made(GetRIXSoftwareConfiguration(level)) {}
  ~Configuration() { _Made->Release(); }
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;
  const MekSoftwareConfiguration* Get() const { return _Made; }

 private:
  MekSoftwareConfiguration* _Made;
};

// A blob that the driver made, freed with the test.
struct Blob {
  unsigned size = 0;
  unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;
  ~Blob() { FreeBlob(bytes); }
};

// A blob filed as an item of a UV list, which takes it over, and read back from the item.
struct FiledBlob {
  MekRIXUVCacheItemList items;
  std::uint32_t size = 0;
  const unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;

  FiledBlob(MekCell& cell, Blob& blob, const MekSoftwareConfiguration* configuration) {
    std::uint32_t size32 = blob.size;
    EXPECT_EQ(items.AddOrOverwrite(&cell, kKey, configuration, kResolution, blob.version, blob.bytes, size32), S_OK);
    EXPECT_EQ(blob.bytes, nullptr) << "taken over";
    EXPECT_EQ(items.GetMeshBuffer(kKey, configuration, kResolution, size, bytes, version), S_OK);
    EXPECT_EQ(size, blob.size);
    EXPECT_EQ(version.GetValue(), blob.version.GetValue());
  }
};

std::unique_ptr<GridFace> SmallFace() {
  return MakeGridFace(GridPlan(4, 3, {}, [](GridFacePlan& plan) { plan._EdgesPerSide = 2; }));
}

const TestEdgeMesh& FirstEdgeMesh(const GridFace& face) { return *face._EdgeMeshes.begin()->second; }

// Decodes an edge blob and compares it with its source, within the tolerances of the source's edge.
template <class Filed>
void ExpectEdgeComesBack(const TestEdgeMesh& source, const Filed& blob) {
  auto* pool = new MekRIXUVEdgeCacheMemPool;
  MekRIXUVCompressedEdgeMesh record;
  ASSERT_EQ(Unbufferize(record, blob.version, blob.bytes, blob.size, pool), S_OK);
  const auto decoded = EdgeMeshFixture::Decode(record, source.GetEdge(), blob.version, kResolution, pool);
  pool->Release();
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->params, source._Params) << "edge parameters, bit for bit";
  EXPECT_TRUE(CompareEdgeMeshes(source, *decoded));
}

class CompressDriversTest : public testing::TestWithParam<MekRIXLevel> {};

TEST_P(CompressDriversTest, AnEdgeAndAFaceComeBackThroughTheCodec) {
  const auto face = SmallFace();
  const Configuration configuration(GetParam());
  const MekRIXUVTessCodeVersion expected = CodeVersionAt(GetParam());

  const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
  Blob edgeBlob;
  ASSERT_EQ(MekRIXUVCacheAccess2::CompressEdgeMesh(*edgeMesh.GetEdge(), kKey, configuration.Get(), edgeMesh,
                                                   edgeBlob.size, edgeBlob.bytes, edgeBlob.version),
            S_OK);
  EXPECT_EQ(edgeBlob.version.GetValue(), expected.GetValue());
  ASSERT_NE(edgeBlob.bytes, nullptr);
  const FiledBlob edgeItem(*edgeMesh.GetEdge(), edgeBlob, configuration.Get());
  ExpectEdgeComesBack(edgeMesh, edgeItem);

  Blob faceBlob;
  ASSERT_EQ(MekRIXUVCacheAccess2::CompressFaceMesh(*face->_Planar._Face, kKey, configuration.Get(), face->_Fetcher,
                                                   face->_Mesh, faceBlob.size, faceBlob.bytes, faceBlob.version),
            S_OK);
  EXPECT_EQ(faceBlob.version.GetValue(), expected.GetValue());
  const FiledBlob faceItem(*face->_Planar._Face, faceBlob, configuration.Get());
  auto* pool = new MekRIXUVFaceCacheMemPool;
  MekRIXUVCompressedFaceMesh read;
  ASSERT_EQ(Unbufferize(read, faceItem.version, faceItem.bytes, faceItem.size, pool), S_OK);
  const auto decoded = DecodeFace(read, faceItem.version, *face->_Planar._Face, face->_Fetcher, face->_Topology, pool);
  pool->Release();
  ASSERT_EQ(decoded->_Status, S_OK);
  EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, decoded->_Mesh));
}

// Both sides of the first code level that changes the record (4628) and the latest (7000).
INSTANTIATE_TEST_SUITE_P(Levels, CompressDriversTest, testing::Values(4627, 4628, 7000));

TEST(CompressDrivers, WithoutConfigurationTheRunningLevelGivesTheVersion) {
  const auto face = SmallFace();
  const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
  Blob blob;
  ASSERT_EQ(MekRIXUVCacheAccess2::CompressEdgeMesh(*edgeMesh.GetEdge(), kKey, nullptr, edgeMesh, blob.size, blob.bytes,
                                                   blob.version),
            S_OK);
  EXPECT_EQ(blob.version.GetValue(), CodeVersionAt(GetKvdRIXLevel()).GetValue());
  ExpectEdgeComesBack(edgeMesh, blob);
}

TEST(CompressDrivers, ALevelBeforeTheFirstCodeLevelFailsBeforeAnythingIsMade) {
  const auto face = SmallFace();
  const Configuration old(0);
  const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
  for (const bool ofFace : {false, true}) {
    Blob blob;
    const TraceCapture trace;
    MekFailAllocation(1);
    const MekStatus status =
        ofFace ? MekRIXUVCacheAccess2::CompressFaceMesh(*face->_Planar._Face, kKey, old.Get(), face->_Fetcher,
                                                        face->_Mesh, blob.size, blob.bytes, blob.version)
               : MekRIXUVCacheAccess2::CompressEdgeMesh(*edgeMesh.GetEdge(), kKey, old.Get(), edgeMesh, blob.size,
                                                        blob.bytes, blob.version);
    EXPECT_EQ(MekFailAllocation(0), 1) << "no request was made";
    EXPECT_EQ(status, E_FAIL);
    EXPECT_EQ(blob.bytes, nullptr);
    EXPECT_EQ(blob.version.GetValue(), 0);
    EXPECT_EQ(trace.Text(), "");
  }
}

TEST(CompressDrivers, AFailedStepIsReturnedWithItsLine) {
  const auto face = SmallFace();
  const Configuration latest(7000);
  MekEdge* edge = FirstEdgeMesh(*face).GetEdge();
  // A tangent that the view cannot give fails the compression; a single point compresses, but makes no record.
  TestEdgeMesh brokenTangents;
  brokenTangents._Edge = edge;
  brokenTangents._Coords = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  brokenTangents._Tangents = {{1, 0, 0}};
  TestEdgeMesh onePoint;
  onePoint._Edge = edge;
  onePoint._Coords = {{0, 0, 0}};
  // The face's edge goes missing from the fetcher: the compressor cannot place the face's points along it.
  face->_Fetcher._Missing.insert(edge);
  const std::string edgeTag = std::to_string(edge->GetPersistentTag());
  const std::string faceTag = std::to_string(face->_Planar._Face->GetPersistentTag());

  struct Row {
    const TestEdgeMesh* _Edge;
    std::string _Line;
  };
  const Row rows[] = {{&brokenTangents, "Edge[" + edgeTag + "]  Mesh Compression Failed!\n"},
                      {&onePoint, "Edge[" + edgeTag + "]  Compressed Mesh Bufferization Failed!\n"},
                      {nullptr, "Face[" + faceTag + "]  Mesh Compression Failed!\n"}};
  for (const Row& row : rows) {
    Blob blob;
    const TraceCapture trace;
    const MekStatus status =
        row._Edge ? MekRIXUVCacheAccess2::CompressEdgeMesh(*edge, kKey, latest.Get(), *row._Edge, blob.size, blob.bytes,
                                                           blob.version)
                  : MekRIXUVCacheAccess2::CompressFaceMesh(*face->_Planar._Face, kKey, latest.Get(), face->_Fetcher,
                                                           face->_Mesh, blob.size, blob.bytes, blob.version);
    EXPECT_EQ(status, E_FAIL) << row._Line;
    EXPECT_EQ(blob.bytes, nullptr) << row._Line;
    EXPECT_EQ(blob.size, 0u) << row._Line;
    // The face compressor writes a warning of its own at a development stage; the driver's line is always there.
    EXPECT_NE(trace.Text().find(row._Line), std::string::npos) << trace.Text();
  }
}

// Every request of a compression fails in turn: the driver answers a failure, names the step that failed, and leaves
// no blob; an out-of-memory error that the face compressor raises reaches the caller.
TEST(CompressDrivers, EveryFailedRequestEndsInAFailureOrTheCallersError) {
  const auto face = SmallFace();
  const Configuration latest(7000);
  const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
  for (const bool ofFace : {false, true}) {
    bool bufferizationFailed = false;
    for (long nth = 1;; ++nth) {
      ASSERT_LT(nth, 10000);
      Blob blob;
      const TraceCapture trace;
      MekFailAllocation(nth);
      MekStatus status = S_OK;
      try {
        status = ofFace
                     ? MekRIXUVCacheAccess2::CompressFaceMesh(*face->_Planar._Face, kKey, latest.Get(), face->_Fetcher,
                                                              face->_Mesh, blob.size, blob.bytes, blob.version)
                     : MekRIXUVCacheAccess2::CompressEdgeMesh(*edgeMesh.GetEdge(), kKey, latest.Get(), edgeMesh,
                                                              blob.size, blob.bytes, blob.version);
      } catch (const MekRIXNoMoreMemoryError&) {
        ASSERT_TRUE(ofFace) << "request " << nth;
        EXPECT_EQ(blob.bytes, nullptr);
        continue;
      }
      if (MekFailAllocation(0) > 0) {
        EXPECT_EQ(status, S_OK) << "no request failed";
        break;
      }
      // Some requests have a way round them.
      if (status == S_OK) {
        EXPECT_NE(blob.bytes, nullptr) << "request " << nth;
        continue;
      }
      EXPECT_TRUE(MekFailed(status)) << "request " << nth;
      EXPECT_EQ(blob.bytes, nullptr) << "request " << nth;
      const bool named = trace.Text().find("Mesh Compression Failed!") != std::string::npos;
      const bool bufferization = trace.Text().find("Compressed Mesh Bufferization Failed!") != std::string::npos;
      EXPECT_TRUE(named || bufferization) << "request " << nth << ": " << trace.Text();
      bufferizationFailed |= bufferization;
    }
    EXPECT_TRUE(bufferizationFailed) << (ofFace ? "face" : "edge");
  }
}

// Points are quantised when that saves bytes, and only a point outside the box sends them back to floats. A request
// that fails while the quantised points are written is out of memory: the compression never succeeds with the other
// form. So a compression that succeeds through failed requests makes the very blob of one that failed none.
TEST(CompressDrivers, AFailedRequestNeverChangesTheFormOfTheStoredPoints) {
  const auto face = MakeGridFace(GridPlan(9, 8));
  const Configuration latest(7000);
  const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
  const auto compress = [&](bool ofFace, Blob& blob) {
    return ofFace ? MekRIXUVCacheAccess2::CompressFaceMesh(*face->_Planar._Face, kKey, latest.Get(), face->_Fetcher,
                                                           face->_Mesh, blob.size, blob.bytes, blob.version)
                  : MekRIXUVCacheAccess2::CompressEdgeMesh(*edgeMesh.GetEdge(), kKey, latest.Get(), edgeMesh, blob.size,
                                                           blob.bytes, blob.version);
  };
  for (const bool ofFace : {false, true}) {
    Blob clean;
    ASSERT_EQ(compress(ofFace, clean), S_OK);
    const std::vector<unsigned char> expected(clean.bytes, clean.bytes + clean.size);
    int succeeded = 0;
    for (long nth = 1;; ++nth) {
      ASSERT_LT(nth, 10000);
      Blob blob;
      const TraceCapture trace;
      MekFailAllocation(nth);
      MekStatus status = S_OK;
      try {
        status = compress(ofFace, blob);
      } catch (const MekRIXNoMoreMemoryError&) {
        continue;
      }
      if (MekFailAllocation(0) > 0) break;
      if (status != S_OK) continue;
      ++succeeded;
      EXPECT_EQ(std::vector<unsigned char>(blob.bytes, blob.bytes + blob.size), expected)
          << (ofFace ? "face" : "edge") << ", request " << nth;
    }
    EXPECT_EQ(succeeded, 0) << (ofFace ? "face" : "edge") << ": no request has a way round it";
  }
}

}  // namespace
