// What the face compressor stores, and the record's stream forms at code versions 2 and 3.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerDecoder.h"
#include "tessellation/codec/MekRIXUVFaceMeshCompressor.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tessellation/codec/MekRIXUVFaceRecordSide.h"
#include "tests/support/codec/EdgeBreakerFaces.h"
#include "tests/support/codec/FaceRoundTrip.h"
#include "tests/support/codec/GridFaces.h"

namespace {

// A square with two inner points: six vertices, of which four lie on the boundary.
struct SquareWithTwoInnerPoints {
  SquareWithTwoInnerPoints()
      : _Face({{{0, 0}, {3, 0}, {3, 3}, {0, 3}}}, {{1, 1.5}, {2, 1.5}},
              {{0, 1, 4}, {1, 5, 4}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {3, 0, 4}}) {
    AddEdgeMeshes(_Face._Mesh, _EdgeMeshes, _Fetcher);
  }

  ConnectivityFace _Face;
  EdgeMeshes _EdgeMeshes;
  TestFetcher _Fetcher;
  CellTopology _Topology;
};

TEST(FaceRecordTest, VersionTwoHasNoPreludeAndDoublesForEveryEdge) {
  const SquareWithTwoInnerPoints square;
  const auto latest = RunFaceRoundTrip(square._Face._Mesh, square._Fetcher, square._Topology, CodeVersionAt(7000));
  const auto second = RunFaceRoundTrip(square._Face._Mesh, square._Fetcher, square._Topology, CodeVersionAt(4628));
  ASSERT_TRUE(latest->Succeeded());
  ASSERT_TRUE(second->Succeeded());
  EXPECT_EQ(latest->_Read.GetNbVertices(), 6u);
  EXPECT_EQ(latest->_Read.GetNbBoundaryVertices(), 4u);
  // From version 3 the prelude is the single byte 0, and an edge of two points stores no parameters; version 2 has no
  // prelude and stores the two doubles of each of the four edges.
  EXPECT_EQ(latest->_Blob[0], 0);
  EXPECT_EQ(second->_Blob.size(), latest->_Blob.size() - 1 + 4 * 2 * sizeof(double));
  EXPECT_TRUE(latest->_Read._EdgeParams.IsEmpty());
  EXPECT_EQ(second->_Read._EdgeParams.GetCount(), 8u);
  EXPECT_TRUE(latest->_Read._DeltaTangents.IsEmpty());
}

// Below version 3 a first edge that holds doubles makes every edge store doubles, even when it holds a subdivision too.
TEST(FaceRecordTest, VersionTwoTakesDoublesWhenTheFirstEdgeHoldsBoth) {
  const SquareWithTwoInnerPoints square;
  const MekRIXUVTessCodeVersion second = CodeVersionAt(4628);
  const auto trip = RunFaceRoundTrip(square._Face._Mesh, square._Fetcher, square._Topology, second);
  ASSERT_TRUE(trip->Succeeded());
  MekRIXUVCompressedFaceMesh& record = trip->_Record;
  ASSERT_TRUE(record._Records[0].HasParameters());
  ASSERT_EQ(record._EdgeSubdivisions.SetCount(3), S_OK);
  for (std::uint32_t i = 0; i < 3; ++i) record._EdgeSubdivisions[i] = static_cast<unsigned char>(i + 1);
  record._Records[0]._Subdivision = 0;
  record._Records[0]._SubdivisionSize = 3;
  unsigned char* blob = nullptr;
  std::uint32_t size = 0;
  ASSERT_EQ(Bufferize(record, second, blob, size), S_OK);
  const std::vector<unsigned char> bytes(blob, blob + size);
  FreeBlob(blob);
  EXPECT_EQ(bytes, trip->_Blob);
}

TEST(FaceRecordTest, AFaceWithoutInnerPointsStoresNoPointsAndNoSurfaceParameters) {
  ConnectivityFace square(ConnectivityCase::kSquare, {{0, 1, 2}, {0, 2, 3}});
  EdgeMeshes meshes;
  TestFetcher fetcher;
  AddEdgeMeshes(square._Mesh, meshes, fetcher);
  MekRIXUVCompressedFaceMesh record;
  ASSERT_EQ(MekRIXUVFaceMeshCompressor::CompressFace(square._Mesh, fetcher, CodeVersionAt(7000), record), S_OK);
  EXPECT_EQ(record.GetNbInnerVertices(), 0u);
  EXPECT_TRUE(record._Floats.IsEmpty() && record._QBytes.IsEmpty());
  EXPECT_TRUE(record._InnerParams.IsEmpty());
  EXPECT_EQ(record._GridBlockSize, 0u);
}

// The unit square with a row of inner points across its middle, fanned from its corners.
ConnectivityFace SquareWithInnerPoints(unsigned count) {
  std::vector<std::array<double, 2>> inner;
  for (unsigned k = 1; k <= count; ++k) inner.push_back({k / (count + 1.0), 0.5});
  const unsigned first = 4, last = 3 + count;
  std::vector<std::array<unsigned, 3>> triangles = {{0, first, 3}, {1, 2, last}, {0, 1, last}, {3, last, 2}};
  for (unsigned k = first; k < last; ++k) {
    triangles.push_back({0, k + 1, k});
    triangles.push_back({3, k, k + 1});
  }
  return ConnectivityFace({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, inner, triangles);
}

// Over the unit square at a resolution of 0.001, a point takes 14 + 14 + 1 bits. Two points would pack into 8 bytes,
// 33 with the bits and the box against 24 for floats; three into 11, which makes 36, exactly their floats: a tie
// keeps the floats; four into 15, 40 against 48.
TEST(FaceRecordTest, InnerPointsAreQuantisedOnlyWhenThatSavesBytes) {
  for (const auto& [count, quantised] : {std::pair{2u, false}, {3u, false}, {4u, true}}) {
    ConnectivityFace square = SquareWithInnerPoints(count);
    EdgeMeshes meshes;
    TestFetcher fetcher;
    AddEdgeMeshes(square._Mesh, meshes, fetcher);
    MekRIXUVCompressedFaceMesh record;
    ASSERT_EQ(MekRIXUVFaceMeshCompressor::CompressFace(square._Mesh, fetcher, CodeVersionAt(7000), record), S_OK);
    ASSERT_EQ(record.GetNbInnerVertices(), count);
    EXPECT_EQ(record._QBytes.IsEmpty(), !quantised) << count << " points";
    EXPECT_EQ(record._Floats.GetCount(), quantised ? 0 : 3 * count) << count << " points";
    if (quantised) {
      EXPECT_EQ(record._QBitsPerPoint, 29) << count << " points";
    }
  }
}

// From version 3 a face whose edges have subdivisions and doubles by turns stores both, each record saying which.
TEST(FaceRecordTest, EdgesWithAndWithoutSubdivisionsMixTheirForms) {
  auto face = MakeGridFace(GridPlan(3, 3, {}, [](GridFacePlan& plan) { plan._Subdivisions = true; }));
  bool drop = false;
  for (auto& [edge, data] : face->_Mesh._Edges) {
    if (drop) data._Subdivision.clear();
    drop = !drop;
  }
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, CodeVersionAt(7000));
  ASSERT_TRUE(trip->Succeeded());
  EXPECT_FALSE(trip->_Read._EdgeSubdivisions.IsEmpty());
  EXPECT_FALSE(trip->_Read._EdgeParams.IsEmpty());
  EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, trip->_Decoded->_Mesh));
}

TEST(FaceRecordTest, InnerPointsOffTheGridAreStoredExplicitly) {
  const auto face = MakeGridFace(GridPlan(1, 1, {}, [](GridFacePlan& plan) {
    plan._CentreShare = 0;
    plan._RandomShare = 1;
  }));
  MekRIXUVCompressedFaceMesh record;
  ASSERT_EQ(MekRIXUVFaceMeshCompressor::CompressFace(face->_Mesh, face->_Fetcher, CodeVersionAt(7000), record), S_OK);
  EXPECT_EQ(record._GridBlockSize, 0u);
  EXPECT_EQ(record._InnerParams.GetCount(), 2u);

  const auto onGrid = MakeGridFace(GridPlan(3, 3));
  ASSERT_EQ(MekRIXUVFaceMeshCompressor::CompressFace(onGrid->_Mesh, onGrid->_Fetcher, CodeVersionAt(7000), record),
            S_OK);
  EXPECT_GT(record._GridBlockSize, 0u);
  EXPECT_TRUE(record._InnerParams.IsEmpty());

  // A mesh that gives no UVs stores no surface parameters in either form.
  for (GridFace* withoutUVs : {face.get(), onGrid.get()}) {
    withoutUVs->_Mesh._HasUVs = false;
    ASSERT_EQ(
        MekRIXUVFaceMeshCompressor::CompressFace(withoutUVs->_Mesh, withoutUVs->_Fetcher, CodeVersionAt(7000), record),
        S_OK);
    EXPECT_EQ(record._GridBlockSize, 0u);
    EXPECT_TRUE(record._InnerParams.IsEmpty());
  }
}

TEST(FaceRecordTest, AnEdgeMeshWithMorePointsThanTheFaceFailsTheCompression) {
  auto face = MakeGridFace(GridPlan(3, 2));
  TestEdgeMesh& edgeMesh = *face->_EdgeMeshes.begin()->second;
  edgeMesh._Coords.push_back(edgeMesh._Coords.back());
  edgeMesh._Params.push_back(1);
  MekRIXUVCompressedFaceMesh record;
  EXPECT_EQ(MekRIXUVFaceMeshCompressor::CompressFace(face->_Mesh, face->_Fetcher, CodeVersionAt(7000), record), E_FAIL);
  EXPECT_TRUE(record._EdgeBreaker.IsEmpty());
}

TEST(FaceRecordTest, EdgeMeshesWithoutSomePointsMakeDeltasWithTheEdgeTags) {
  const auto face = MakeGridFace(GridPlan(4, 4, {}, [](GridFacePlan& plan) { plan._Deltas = plan._Tangents = true; }));
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, CodeVersionAt(7000));
  ASSERT_TRUE(trip->Succeeded());
  EXPECT_GT(trip->_Read.GetNbDeltas(), 0u);
  EXPECT_EQ(trip->_Blob[0], 1);
  for (std::uint32_t e = 0; e < trip->_Read._Records.GetCount(); ++e) {
    const MekRIXUVFaceEdgeRecord& record = trip->_Read._Records[e];
    if (record._NbDeltas > 0) {
      EXPECT_EQ(record._EdgeTag, trip->_Record._Records[e]._EdgeTag);
    }
    EXPECT_EQ(record._TangentsKept, 1);
  }
  EXPECT_EQ(trip->_Read._DeltaTangents.GetCount(), trip->_Read.GetNbDeltas());
}

// An edge point matches its edge mesh's point within the relative precision of the larger parameter plus one: two
// parameters a few units of it from zero are the same point, not a delta.
TEST(FaceRecordTest, EdgeParametersNearZeroMatchWithinTheRelativePrecision) {
  auto face = MakeGridFace(GridPlan(4, 4, {}, [](GridFacePlan& plan) { plan._Deltas = true; }));
  MekRIXUVCompressedFaceMesh record;
  ASSERT_EQ(MekRIXUVFaceMeshCompressor::CompressFace(face->_Mesh, face->_Fetcher, CodeVersionAt(7000), record), S_OK);
  const std::uint32_t deltas = record.GetNbDeltas();
  ASSERT_GT(deltas, 0u);
  // The edge mesh keeps the face's points 0, 2 and 4; point 2 moves next to zero on both.
  auto& [edge, data] = *face->_Mesh._Edges.begin();
  ASSERT_EQ(data._Params.size(), 5u);
  ASSERT_EQ(face->_EdgeMeshes.at(edge)->_Params.size(), 3u);
  data._Params[2] = 1e-15;
  face->_EdgeMeshes.at(edge)->_Params[1] = 3e-15;
  ASSERT_EQ(MekRIXUVFaceMeshCompressor::CompressFace(face->_Mesh, face->_Fetcher, CodeVersionAt(7000), record), S_OK);
  EXPECT_EQ(record.GetNbDeltas(), deltas);
}

TEST(FaceRecordTest, SourcePointsCloseTogetherWarnOfDuplicatesButPass) {
  auto face = MakeGridFace(GridPlan(4, 3, {}, [](GridFacePlan& plan) {
    plan._CentreShare = plan._RandomShare = 0;
    plan._Grid = false;
  }));
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, CodeVersionAt(7000));
  ASSERT_TRUE(trip->Succeeded());
  // Two inner nodes a third of the resolution apart, with one UV and one normal.
  TestFaceMesh& source = face->_Mesh;
  const unsigned a = face->_InnerPoints[0], b = face->_InnerPoints[1];
  auto moved = [&](TestFaceMesh& mesh) {
    mesh._Coords[b] = mesh._Coords[a];
    mesh._Coords[b][0] += 3e-4;
    mesh._UVs[b] = mesh._UVs[a];
    mesh._Normals[b] = mesh._Normals[a];
  };
  moved(source);
  const auto close = RunFaceRoundTrip(source, face->_Fetcher, face->_Topology, CodeVersionAt(7000));
  ASSERT_TRUE(close->Succeeded());
  std::string text;
  MekRIXOutput sink(text);
  MekRIXOutput* earlier = MekRIXOutput::SetOut(&sink);
  EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(source, close->_Decoded->_Mesh));
  MekRIXOutput::SetOut(earlier);
  EXPECT_NE(text.find("]  Mesh has duplicate points!"), std::string::npos) << text;
}

}  // namespace

namespace {

TEST(FaceRecordTest, ADecodeAfterWarmUpBooksNothing) {
  const auto face = MakeGridFace(GridPlan(6, 5, {{2, 2, 4, 3}}, [](GridFacePlan& plan) { plan._Deltas = true; }));
  const MekRIXUVTessCodeVersion version = CodeVersionAt(7000);
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, version);
  ASSERT_TRUE(trip->Succeeded());
  auto* pool = new MekRIXUVFaceCacheMemPool;
  MekRIXUVCompressedFaceMesh record;
  MekRIXUVEdgeBreakerData block(record._EdgeBreaker);
  MekRawCollint layout;
  MekRawCollMekUVEdgeHandle edges;
  MekRIXFaceBoundaryScratch scratch;
  ASSERT_EQ(
      MekRIXFaceBoundaryQuery::ComputeFaceBoundary(scratch, face->_Topology, face->_Planar._Face, true, edges, &layout),
      S_OK);
  MekRIXUVFaceRecordSide side(record, block, &layout, &face->_Topology, &edges);
  MekRIXUVEdgeBreakerDecoder decoder;
  const auto decode = [&] {
    ASSERT_EQ(Unbufferize(record, version, trip->_Blob.data(), static_cast<std::uint32_t>(trip->_Blob.size()), pool),
              S_OK);
    const std::uint32_t inner = record.GetNbInnerVertices(), v = record.GetNbVertices();
    const auto deltas = static_cast<std::uint32_t>(record.GetNbDeltas());
    std::uint32_t* corners = pool->GetTriangleCorners().Request(3ull * block.GetNbOps());
    ASSERT_EQ(decoder.DecodeTriangles(block, side, std::span(corners, 3ull * block.GetNbOps())), S_OK);
    double* points = pool->GetPointCoordinates().Request(3ull * (inner + deltas));
    ASSERT_EQ(MekRIXUVFaceMeshDecompressor2::DecodeFaceCoordinates(pool, record, version, 1e-3, inner, deltas, points,
                                                                   points + 3ull * inner),
              S_OK);
    double* normals = pool->GetBoundaryNormals().Request(3ull * v);
    ASSERT_EQ(MekRIXUVFaceMeshDecompressor2::DecodeNormals(record, v, normals), S_OK);
    double* uvs = pool->GetInnerUVs().Request(2ull * inner);
    ASSERT_EQ(MekRIXUVFaceMeshDecompressor2::DecodeSurfaceParams(pool, record, version, face->_Topology,
                                                                 face->_Planar._Face, inner, uvs),
              S_OK);
  };
  decode();
  MekFailAllocation(1);
  decode();
  EXPECT_EQ(MekFailAllocation(0), 1);
  pool->Release();
}

}  // namespace
