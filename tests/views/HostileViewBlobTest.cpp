// Stored blobs cut short or with one bit flipped, read through the decoded views: every operation gives an error, or
// data whose every index and count lies in range. Run under the address and undefined-behaviour sanitizers, this
// also shows that nothing is read or written out of bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "examples/CodecRoad.h"

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekMathConstants.h"
#include "platform/math/MekTolerance.h"
#include "platform/topology/MekEdge.h"
#include "samples/BodyReader.h"
#include "tessellation/cache/MekCellCacheBinding.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/views/MekRIXUVDecodedEdgeMesh.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVEdgeMeshView.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/Models.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/CapturedFaces.h"
#include "tests/support/codec/FaceRoundTrip.h"
#include "tests/support/codec/GridFaces.h"
#include "tests/support/codec/SpecialFaces.h"

namespace {

using Bytes = std::vector<unsigned char>;

double Sum(const double* values, std::uint64_t count) {
  double sum = 0;
  for (std::uint64_t i = 0; i < count; ++i) sum += values[i];
  return sum;
}

// Every operation of the face view on what it loaded; the indices it gives must lie below its point count.
void ReadFace(MekRIXUVFaceMeshBuffers2Impl& view, MekFace* face) {
  const unsigned nbPoints = view.GetNbPoints();
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  if (view.GetTriangles(t, b, i, true, corners, inMeshOrder, owns) == S_OK) {
    EXPECT_EQ(b + i, nbPoints);
    for (std::uint64_t k = 0; k < 3ull * t; ++k) ASSERT_LT(corners[k], nbPoints);
  }
  unsigned counts[6] = {};
  const double* groups[6] = {};
  if (MekSucceeded(view.GetBuffers(false, false, counts[0], groups[0], true, counts[1], groups[1], true, counts[2],
                                   groups[2], true, counts[3], groups[3], true, counts[4], groups[4], true, counts[5],
                                   groups[5], owns)))
    for (int g = 0; g < 6; ++g) {
      EXPECT_LE(counts[g], nbPoints);
      if (groups[g]) Sum(groups[g], (g % 3 == 2 ? 2ull : 3ull) * counts[g]);
    }
  if (MekRIXUVFaceMeshCurveBuffersIter2* curves = view.GetCurveBuffersIterator()) {
    for (curves->Reset(); !curves->IsEnd(); curves->Next()) {
      unsigned n = 0, d = 0, size = 0, first = 0, second = 0;
      const unsigned* numbers = nullptr;
      const unsigned char* bytes = nullptr;
      const double *g1 = nullptr, *g2 = nullptr, *params = nullptr;
      curves->GetCounts(n, d);
      if (curves->GetBuffers(true, n, numbers, true, size, bytes, false, first, g1, false, second, g2, owns) == S_OK) {
        for (unsigned k = 0; numbers && k < n; ++k) ASSERT_LT(numbers[k], nbPoints);
      }
      if (curves->GetParams(n, params, owns) == S_OK && params) Sum(params, n);
    }
    curves->Release();
  }
  unsigned n = 0, us = 0, vs = 0;
  const unsigned char *u = nullptr, *v = nullptr;
  const unsigned *ui = nullptr, *vi = nullptr, *kinds = nullptr;
  unsigned char callerOwns = 0;
  if (view.GetSurfParamSubdivision(n, u, us, v, vs, ui, vi, kinds, callerOwns) == S_OK)
    for (const void* array : {static_cast<const void*>(u), static_cast<const void*>(v), static_cast<const void*>(ui),
                              static_cast<const void*>(vi), static_cast<const void*>(kinds)})
      MekRIXUVFree(const_cast<void*>(array));
  std::vector<double> all(3ull * nbPoints + 1);
  view.GetAllPoints(all.data());
  view.GetAllUVs(all.data());
  MekRIXUVFaceMeshCheckStorage storage;
  if (storage.FillFromBuffers(face, view) != S_OK) return;
  for (unsigned k = 0; k < storage.GetNbTriangles(); ++k) {
    unsigned a = 0, c = 0, e = 0;
    ASSERT_EQ(storage.GetTriangleCorners(k, a, c, e), S_OK);
    ASSERT_LT(std::max({a, c, e}), nbPoints);
  }
}

struct FaceRow {
  const char* _Name;
  std::unique_ptr<MeshedFace> (*_Make)();
  short _Level;
};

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

class HostileFaceViewBlobTest : public testing::TestWithParam<FaceRow> {};

TEST_P(HostileFaceViewBlobTest, PrefixesAndFlipsGiveAnErrorOrDataInRange) {
  const TraceCapture trace;
  const auto face = GetParam()._Make();
  const MekRIXUVTessCodeVersion version = CodeVersionAt(GetParam()._Level);
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, version);
  ASSERT_TRUE(trip->Succeeded());
  const Bytes& blob = trip->_Blob;
  auto* pool = new MekRIXUVFaceCacheMemPool;
  MekRIXUVFaceMeshBuffers2Impl view(&face->_Topology, pool);
  pool->Release();
  const auto read = [&](const Bytes& bytes) {
    if (MekSucceeded(view.Load(face->_Face, version, bytes.data(), static_cast<unsigned>(bytes.size()))))
      ReadFace(view, face->_Face);
  };
  read(blob);
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  ASSERT_EQ(view.GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK);
  for (std::size_t length = 0; length < blob.size(); ++length) {
    read(Bytes(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(length)));
    if (HasFatalFailure()) FAIL() << "prefix of " << length << " bytes";
  }
  for (std::size_t bit = 0; bit < 8 * blob.size(); ++bit) {
    Bytes flipped = blob;
    flipped[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    read(flipped);
    if (HasFatalFailure()) FAIL() << "bit " << bit;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileFaceViewBlobTest,
                         testing::Values(FaceRow{"GridWithDeltasAtVersion3",
                                                 [] {
                                                   return FromGrid(
                                                       GridPlan(5, 4, {{2, 1, 3, 2}}, [](GridFacePlan& plan) {
                                                         plan._Tangents = plan._Deltas = true;
                                                       }));
                                                 },
                                                 7000},
                                         FaceRow{"SubdivisionsAtVersion2",
                                                 [] {
                                                   return FromGrid(
                                                       GridPlan(4, 4, {{1, 1, 3, 2}}, [](GridFacePlan& plan) {
                                                         plan._Subdivisions = plan._Deltas = true;
                                                       }));
                                                 },
                                                 4628},
                                         FaceRow{"SeamAtVersion3", [] { return MakeCylinderSide(true); }, 7000},
                                         FaceRow{"InnerEdgeAtVersion3", &MakeFaceWithInnerEdge, 7000}),
                         [](const testing::TestParamInfo<FaceRow>& info) { return std::string(info.param._Name); });

// Every operation of the edge views on what the buffers view loaded.
void ReadEdge(MekRIXUVEdgeMeshBuffers2Impl& buffers, MekEdge* edge) {
  const unsigned n = buffers.GetNbPoints();
  unsigned nc = 0, nt = 0, np = 0, size = 0;
  const double *coords = nullptr, *tangents = nullptr, *params = nullptr;
  const unsigned char* bytes = nullptr;
  bool owns = false;
  if (buffers.GetBuffers(true, nc, coords, true, nt, tangents, true, np, params, owns) == S_OK) {
    EXPECT_LE(std::max({nc, nt, np}), n);
    if (coords) Sum(coords, 3ull * nc);
    if (tangents) Sum(tangents, 3ull * nt);
    if (params) Sum(params, np);
  }
  buffers.GetParamSubdivision(bytes, size);
  auto* decoded = new MekRIXUVDecodedEdgeMesh;
  if (decoded->Fill(buffers, true) == S_OK) {
    const MekRIXUVEdgeMeshView view(decoded, edge);
    double x = 0, y = 0, z = 0, w = 0;
    for (unsigned i = 0; i <= n; ++i) {
      view.GetCoords(i, x, y, z);
      view.GetTangent(i, x, y, z);
      view.GetNormalizedParam(i, w);
    }
    view.CheckMeshCorrectness();
  }
  decoded->Release();
}

TEST(HostileEdgeViewBlobTest, PrefixesAndFlipsGiveAnErrorOrDataInRange) {
  const TraceCapture trace;
  const SampleBody sample = LoadNamedBody("revolved_spline");
  auto* pool = new MekRIXUVEdgeCacheMemPool;
  CellTopology topology;
  int blobs = 0;
  for (const auto& face : CaptureFaces(sample))
    for (const auto& [edge, mesh] : face->_EdgeMeshes)
      for (const auto version : {MekRIXUVTessCodeVersion::First(), MekRIXUVTessCodeVersion::L17QX4_1()}) {
        if (blobs >= 6) continue;
        MekRIXUVCompressedEdgeMesh record;
        ASSERT_EQ(CompressEdge(*mesh, version, record), S_OK);
        unsigned char* blob = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(Bufferize(record, version, blob, size), S_OK);
        const Bytes bytes(blob, blob + size);
        FreeBlob(blob);
        ++blobs;
        topology._Resolution = edge->GetFactory()->GetTolerance().GetResolution();
        MekEdge* cell = const_cast<MekEdge*>(edge);
        MekRIXUVEdgeMeshBuffers2Impl buffers(cell, &topology, pool);
        const auto read = [&](const Bytes& data) {
          if (MekSucceeded(buffers.Load(cell, version, data.data(), static_cast<unsigned>(data.size()))))
            ReadEdge(buffers, cell);
        };
        for (std::size_t length = 0; length < bytes.size(); ++length)
          read(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        for (std::size_t bit = 0; bit < 8 * bytes.size(); ++bit) {
          Bytes flipped = bytes;
          flipped[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
          read(flipped);
        }
      }
  pool->Release();
  EXPECT_EQ(blobs, 6);
}

// The blobs that the codec road files on a shape model, and a reader of damaged copies through the decoded views.
class CodecRoadBlobs : public testing::TestWithParam<std::string> {
 protected:
  static constexpr std::size_t kHead = 4096, kSamples = 2000;
  // The bytes that one test decodes at most; beyond, each blob is damaged at a like share of its places. Under the
  // address sanitizer, where a decode is some twenty times slower, a twentieth of them.
#ifdef __SANITIZE_ADDRESS__
  static constexpr double kBudget = 150e6 / 20;
#else
  static constexpr double kBudget = 150e6;
#endif

  void SetUp() override {
    sample = ReadBodyFile(ModelsFolder() / (GetParam() + ".body"));
    MekTessSettings settings(sample._Sag);
    settings.SetMaxAngle(MekPI / 6);
    codec_road::Run(sample, settings, &blobs);
    ASSERT_FALSE(blobs.empty()) << GetParam();
    facePool = new MekRIXUVFaceCacheMemPool;
    edgePool = new MekRIXUVEdgeCacheMemPool;
  }

  void TearDown() override {
    if (facePool) facePool->Release();
    if (edgePool) edgePool->Release();
  }

  // Runs damage (blob, read, share) over every blob, after checking that the whole blob reads; read decodes a copy
  // of its own of the bytes given through the views of the blob's cell, and says whether they loaded.
  template <class Damage>
  void ForEveryBlob(std::size_t (*places)(std::size_t size), Damage damage) {
    double cost = 0;
    for (const codec_road::Blob& blob : blobs)
      cost += static_cast<double>(places(blob.bytes.size())) * blob.bytes.size();
    const double share = std::min(1.0, kBudget / cost);
    for (const codec_road::Blob& blob : blobs) {
      const MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(blob.cell));
      auto* face = dynamic_cast<MekFace*>(blob.cell);
      auto* edge = dynamic_cast<MekEdge*>(blob.cell);
      ASSERT_TRUE(face || edge);
      MekRIXUVFaceMeshBuffers2Impl faceView(&topology, facePool);
      MekRIXUVEdgeMeshBuffers2Impl edgeView(edge, &topology, edgePool);
      const auto read = [&](std::span<const unsigned char> data) {
        // A copy of its own, so that a read past the end is seen.
        const Bytes copy(data.begin(), data.end());
        const auto size = static_cast<unsigned>(copy.size());
        if (face && MekSucceeded(faceView.Load(face, blob.version, copy.data(), size))) {
          ReadFace(faceView, face);
          return !HasFatalFailure();
        }
        if (edge && MekSucceeded(edgeView.Load(edge, blob.version, copy.data(), size))) {
          ReadEdge(edgeView, edge);
          return !HasFatalFailure();
        }
        return false;
      };
      ASSERT_TRUE(read(blob.bytes)) << GetParam() << ": a whole blob of " << blob.bytes.size() << " bytes";
      damage(blob, read, share);
      if (HasFatalFailure()) return;
    }
  }

  // count places, or a share of them drawn at random.
  template <class Place>
  void AtPlaces(std::size_t from, std::size_t to, std::size_t count, double share, Place place) {
    const auto taken = static_cast<std::size_t>(std::ceil(share * count));
    if (taken >= to - from) {
      for (std::size_t at = from; at < to; ++at) place(at);
    } else {
      for (std::size_t k = 0; k < taken; ++k) place(std::uniform_int_distribution<std::size_t>(from, to - 1)(random));
    }
  }

  SampleBody sample;
  std::vector<codec_road::Blob> blobs;
  MekRIXUVFaceCacheMemPool* facePool = nullptr;
  MekRIXUVEdgeCacheMemPool* edgePool = nullptr;
  std::mt19937 random{1};
};

// Every blob that the codec road files on a shape model, edges and faces alike, truncated at every length of its first
// 4 KB and at 2,000 others, reads through the decoded views with an error or data in range. A model whose blobs are
// too large for that in one test is truncated at a share of those places.
TEST_P(CodecRoadBlobs, TruncatedBlobsGiveAnErrorOrDataInRange) {
  const auto places = [](std::size_t size) { return std::min(size, kHead) + (size > kHead ? kSamples : 0); };
  ForEveryBlob(places, [&](const codec_road::Blob& blob, const auto& read, double share) {
    const std::span<const unsigned char> bytes(blob.bytes);
    const std::size_t size = bytes.size(), head = std::min(size, kHead);
    const auto cut = [&](std::size_t length) {
      read(bytes.first(length));
      ASSERT_FALSE(HasFatalFailure()) << GetParam() << ": cut at " << length;
    };
    AtPlaces(0, head, head, share, cut);
    if (size > head) AtPlaces(head, size, kSamples, share, cut);
  });
}

// Every blob that the codec road files on a shape model has each bit of its first 4 KB flipped, and 2,000 bits
// elsewhere; each reads through the decoded views with an error or data in range. A model whose blobs are too large
// for that in one test has a share of those bits flipped.
TEST_P(CodecRoadBlobs, FlippedBlobsGiveAnErrorOrDataInRange) {
  const auto places = [](std::size_t size) { return 8 * std::min(size, kHead) + (size > kHead ? kSamples : 0); };
  ForEveryBlob(places, [&](const codec_road::Blob& blob, const auto& read, double share) {
    Bytes damaged = blob.bytes;
    const std::size_t size = damaged.size(), head = std::min(size, kHead);
    const auto flip = [&](std::size_t bit) {
      damaged[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
      read(damaged);
      damaged[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
      ASSERT_FALSE(HasFatalFailure()) << GetParam() << ": bit " << bit;
    };
    AtPlaces(0, 8 * head, 8 * head, share, flip);
    if (size > head) AtPlaces(8 * head, 8 * size, kSamples, share, flip);
  });
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CodecRoadBlobs);
INSTANTIATE_TEST_SUITE_P(Shapes, CodecRoadBlobs, testing::ValuesIn(ShapeModelNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
