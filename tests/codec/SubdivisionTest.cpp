/*
 * Checks how the parameters of a face's inner points are stored on a grid of U and V values, as a
 * node, a cell centre or an explicit pair. Fill builds a record by hand, Encoded and DecodeFrom
 * take it through a byte stream, and ComputeUVs maps the grid values, given from 0 to 1, onto a
 * box of surface parameters. The stream does not hold the number of points, so Decode must be told
 * it. Unusable records and streams have to be refused with a status, and failed allocations are
 * provoked with MekFailAllocation.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

#include "platform/geometry/curves/MekLine.h"
#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "platform/system/MekTemporaryArray.h"
#include "samples/BodyBuilder.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVMemoryStreamReader.h"
#include "tessellation/codec/MekRIXUVMemoryStreamWriter.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"
#include "tessellation/codec/MekRIXUVSurfParamSubdivision.h"
#include "tests/support/codec/TestFaceMesh.h"

namespace {

using ::testing::ElementsAre;
using Kind = MekRIXUVSurfParamSubdivision::Kind;

unsigned char* CompactBlock(const std::vector<double>& values, std::uint32_t& size) {
  std::vector<unsigned char> bytes;
  MekPolyGenericSubdivision(values).ComputeCompactData(bytes);
  size = static_cast<std::uint32_t>(bytes.size());
  // The block comes from the codec's allocator because the record or subdivision it is handed to
  // takes it over. A caller that keeps it has to release it with MekRIXUVFree.
  auto* block = static_cast<unsigned char*>(MekRIXUVAllocate(size));
  std::copy(bytes.begin(), bytes.end(), block);
  return block;
}

// On a node, the two indices number the grid values; at a cell centre they number the cell's lower
// corner, so the last value is not allowed. Explicit points do not use them and carry 0 here.
struct GridPoint {
  std::uint32_t kind, iu, iv;
};

// A record on the grid U x V with the given points and explicit pairs.
void Fill(MekRIXUVSurfParamSubdivision& record, const std::vector<double>& u, const std::vector<double>& v,
          const std::vector<GridPoint>& points, const std::vector<double>& explicitPairs = {}) {
  record.Reset();
  std::uint32_t uSize = 0, vSize = 0;
  unsigned char* uBytes = CompactBlock(u, uSize);
  unsigned char* vBytes = CompactBlock(v, vSize);
  record.SetGrid(uSize, uBytes, vSize, vBytes);
  for (const GridPoint& point : points) record.AddPoint(point.kind, point.iu, point.iv);
  record.SetExplicitParams(explicitPairs.data(), static_cast<std::uint32_t>(explicitPairs.size() / 2));
}

std::vector<unsigned char> Encoded(const MekRIXUVSurfParamSubdivision& record, MekStatus expected = S_OK) {
  MekRIXUVMemoryStreamWriter writer;
  EXPECT_EQ(record.Encode(writer), expected);
  return {writer.GetData(), writer.GetData() + writer.GetLength()};
}

MekStatus DecodeFrom(const std::vector<unsigned char>& bytes, std::uint32_t count,
                     MekRIXUVSurfParamSubdivision& record) {
  MekRIXUVMemoryStreamReader reader;
  reader.Reset(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return record.Decode(reader, count);
}

TEST(ParamSubdivision1D, OwnsCopiesAndHandsItsBlockOver) {
  MekRIXUVParamSubdivision1D first, second;
  const unsigned char bytes[] = {1, 2, 0, 0};
  ASSERT_EQ(first.CopyFrom(4, bytes), S_OK);
  ASSERT_EQ(second.CopyFrom(first), S_OK);
  EXPECT_NE(second.GetBuffer(), first.GetBuffer());
  std::uint32_t size = 0;
  unsigned char* block = nullptr;
  second.GiveAwayOwnership(size, block);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(second.GetBufferSize(), 0u);
  // Set takes the block over and clears the caller's pointer, so the block never has two owners.
  first.Set(size, block);
  EXPECT_EQ(block, nullptr);
  // A failed Allocate does not keep the former buffer: the size drops to 0.
  MekFailAllocation(1);
  EXPECT_EQ(first.Allocate(8), E_OUTOFMEMORY);
  EXPECT_EQ(first.GetBufferSize(), 0u);
  EXPECT_EQ(first.Allocate(0), S_OK);
  EXPECT_EQ(first.GetBuffer(), nullptr);
}

TEST(ParamSubdivision1D, GivesLocalParamsInTheCurvesDirection) {
  BodyBuilder builder("edges", 0.01);
  MekVertex& a = builder.AddVertex({0, 0, 0});
  MekVertex& b = builder.AddVertex({1, 0, 0});
  MekLine& line = builder.Make<MekLine>(MekMathPoint(0, 0, 0), MekMathVector(1, 0, 0));
  MekEdge& along = builder.AddEdge(a, b, line, 0, 1);
  // Runs from parameter 1 to 0 of the same line, so its orientation is -1 and the list must come
  // out reversed. The values are not mirrored: 0.25 stays 0.25 and does not become 0.75.
  MekEdge& against = builder.AddEdge(b, a, line, 1, 0);
  ASSERT_EQ(against.GetOrientation(), -1);

  MekRIXUVParamSubdivision1D subdivision;
  MekRawColldouble params{9};
  EXPECT_EQ(subdivision.GetLocalParams(along, params), S_OK);
  EXPECT_TRUE(params.IsEmpty());
  std::uint32_t size = 0;
  unsigned char* block = CompactBlock({0, 0.25, 1}, size);
  subdivision.Set(size, block);
  EXPECT_EQ(subdivision.GetLocalParams(along, params), S_OK);
  EXPECT_THAT(params, ElementsAre(0, 0.25, 1));
  EXPECT_EQ(subdivision.GetLocalParams(against, params), S_OK);
  EXPECT_THAT(params, ElementsAre(1, 0.25, 0));
}

TEST(SurfParamSubdivision, RoundTripsEveryKind) {
  MekRIXUVSurfParamSubdivision record, back;
  Fill(record, {0, 0.5, 1}, {0, 1},
       {{Kind::kOnNode, 2, 1}, {Kind::kCellCentre, 1, 0}, {Kind::kExplicit, 0, 0}, {Kind::kOnNode, 0, 0}}, {3.5, -2});
  const std::vector<unsigned char> bytes = Encoded(record);
  ASSERT_EQ(DecodeFrom(bytes, 4, back), S_OK);
  double uvs[8];
  ASSERT_EQ(back.ComputeUVs(10, 0, 20, 4, uvs), S_OK);
  // In the box from (10, 0) to (20, 4), node (2, 1) is the far corner, and cell (1, 0) has its
  // centre at (0.75, 0.5), which gives (17.5, 2). The explicit pair is returned as given, without
  // scaling into the box.
  EXPECT_THAT(uvs, ElementsAre(20, 4, 17.5, 2, 3.5, -2, 10, 0));
}

// Two boundary points, then three inner ones: on a node, off the grid, at a cell centre.
TEST(SurfParamSubdivision, FillsFromAFaceMeshOrSaysThereIsNoGrid) {
  TestFaceMesh mesh;
  for (const double u : {0.0, 1.0, 1.0, 0.3, 0.5}) mesh.AddPoint({u, 0, 0}, {u, u / 2 + 0.25});
  MekPolyGenericSubdivision(std::vector<double>{0, 1}).ComputeCompactData(mesh._USubdivision);
  MekPolyGenericSubdivision(std::vector<double>{0, 0.5, 1}).ComputeCompactData(mesh._VSubdivision);
  // The first two entries are blank because they belong to boundary points; the count 2 passed to
  // FillFromMesh skips them.
  mesh._Grid = {{}, {}, {1, 0, Kind::kOnNode}, {0, 0, Kind::kExplicit}, {0, 1, Kind::kCellCentre}};
  MekHTable_K_D map;
  for (int i = 0; i < 5; ++i) map.Insert(i, i);

  MekRIXUVSurfParamSubdivision record;
  ASSERT_EQ(record.FillFromMesh(mesh, 2, map), S_OK);
  EXPECT_EQ(record.GetCount(), 3u);
  EXPECT_THAT(record.GetKinds(), ElementsAre(0u, 2u, 1u));
  EXPECT_THAT(record.GetUIndices(), ElementsAre(1u, 0u, 0u));
  EXPECT_THAT(record.GetVIndices(), ElementsAre(0u, 0u, 1u));
  EXPECT_THAT(std::vector(record.GetExplicitParams(), record.GetExplicitParams() + 2), ElementsAre(0.3, 0.4));
  MekRIXUVSurfParamSubdivision back;
  ASSERT_EQ(DecodeFrom(Encoded(record), 3, back), S_OK);
  double uvs[6];
  ASSERT_EQ(back.ComputeUVs(0, 0, 1, 1, uvs), S_OK);
  // Point 2 has the mesh parameters (1, 0.75) but comes back as (1, 0): for a point on the grid
  // the record keeps the grid position, not the mesh's pair.
  EXPECT_THAT(uvs, ElementsAre(1, 0, 0.3, 0.4, 0.5, 0.75));

  for (auto& position : mesh._Grid) position._Kind = Kind::kExplicit;
  // S_FALSE means that no grid record was made. It is not an error, so a caller has to tell it
  // from S_OK.
  EXPECT_EQ(record.FillFromMesh(mesh, 2, map), S_FALSE);
  EXPECT_EQ(record.GetCount(), 0u);
  EXPECT_EQ(record.FillFromMesh(mesh, 5, map), S_FALSE);  // no inner point
  MekHTable_K_D partial;
  partial.Insert(2, 2);
  EXPECT_EQ(record.FillFromMesh(mesh, 2, partial), E_FAIL);
}

// The decoder of a face pool keeps its blocks: a second decode of the same size books nothing.
TEST(SurfParamSubdivision, ADecoderReusedForTheSameSizeBooksNothing) {
  MekRIXUVSurfParamSubdivision record;
  Fill(record, {0, 0.5, 1}, {0, 1}, {{Kind::kOnNode, 2, 1}, {Kind::kExplicit, 0, 0}}, {3.5, -2});
  const std::vector<unsigned char> bytes = Encoded(record);
  auto* pool = new MekRIXUVFaceCacheMemPool;
  MekRIXUVSurfParamSubdivision& decoder = pool->GetSurfParamDecoder();
  double uvs[4];
  ASSERT_EQ(DecodeFrom(bytes, 2, decoder), S_OK);
  ASSERT_EQ(decoder.ComputeUVs(0, 0, 1, 1, uvs), S_OK);
  // Armed to fail the codec's next allocation. The later call with 0 disarms it and returns the
  // count still open, so 1 proves that the second decode used up none.
  MekFailAllocation(1);
  EXPECT_EQ(DecodeFrom(bytes, 2, decoder), S_OK);
  EXPECT_EQ(MekFailAllocation(0), 1);  // the failure is still to come: nothing was booked
  EXPECT_EQ(decoder.ComputeUVs(0, 0, 1, 1, uvs), S_OK);
  EXPECT_THAT(uvs, ElementsAre(1, 1, 3.5, -2));
  pool->Release();
}

TEST(SurfParamSubdivision, PutsACellCentreHalfWay) {
  MekRIXUVSurfParamSubdivision record;
  Fill(record, {0, 1}, {0, 0.5, 1}, {{Kind::kCellCentre, 0, 0}});
  double uv[2];
  ASSERT_EQ(record.ComputeUVs(10, 0, 20, 4, uv), S_OK);
  // The cell spans 0 to 1 in U and 0 to 0.5 in V, so its centre (0.5, 0.25) lands at 10 + 5 and 0
  // + 1.
  EXPECT_THAT(uv, ElementsAre(15, 1));
}

// Indices take GetNbBits (count - 1) bits: 1 for 2 grid values, 3 for 5.
TEST(SurfParamSubdivision, SizesIndicesByTheGrid) {
  // For 8 points, 2 values in U need 8 bits and 5 values need 24, while V adds 8 in both cases.
  // That makes 16 bits or 32, the 2 or 4 bytes listed.
  for (const auto& [uValues, indexBytes] :
       {std::pair{std::vector<double>{0, 1}, 2u}, {std::vector<double>{0, 0.25, 0.5, 0.75, 1}, 4u}}) {
    MekRIXUVSurfParamSubdivision record;
    Fill(record, uValues, {0, 1}, std::vector<GridPoint>(8, {Kind::kOnNode, 1, 1}));
    MekRIXUVMemoryStreamWriter header;
    MekRIXUVBitStream bits(header);
    for (int i = 0; i < 8; ++i) bits.WriteBit(false);
    WriteCompactCount(bits, record.GetUSize());
    WriteCompactCount(bits, record.GetVSize());
    bits.Finish();
    EXPECT_EQ(Encoded(record).size(), header.GetLength() + record.GetUSize() + record.GetVSize() + indexBytes);
  }
}

TEST(SurfParamSubdivision, EncodeRefusesWhatCannotBeReadBack) {
  MekRIXUVSurfParamSubdivision record;
  Encoded(record, E_FAIL);  // no point
  // Three U values make cells 0 and 1, and two V values make cell 0 alone, so the centres asked
  // for here lie past the last cell. Node 3 is past the last value, and 3 is not a known kind.
  for (const GridPoint& wrong : {GridPoint{Kind::kCellCentre, 2, 0}, GridPoint{Kind::kCellCentre, 0, 1},
                                 GridPoint{Kind::kOnNode, 3, 0}, GridPoint{3, 0, 0}}) {
    Fill(record, {0, 0.5, 1}, {0, 1}, {wrong});
    Encoded(record, E_FAIL);
  }
  Fill(record, {0, 1}, {0, 1}, {{Kind::kExplicit, 0, 0}});  // no explicit pair
  Encoded(record, E_FAIL);
  Fill(record, {0}, {0, 1}, {{Kind::kOnNode, 0, 0}});  // a grid of one value
  Encoded(record, E_FAIL);
}

// A stream as the encoder lays it out, but with any indices.
std::vector<unsigned char> Hand(std::uint32_t kind, std::uint32_t iu, std::uint32_t iv) {
  MekRIXUVSurfParamSubdivision grid;
  // Filled only to get the two grid blocks; the indices are written by hand because Encode refuses
  // those off the grid.
  Fill(grid, {0, 0.5, 1}, {0, 1}, {});
  MekRIXUVMemoryStreamWriter writer;
  MekRIXUVBitStream header(writer);
  // One flag tells nodes from the rest, and the second bit is written for the rest only; false
  // there means a cell centre.
  header.WriteBit(kind != Kind::kOnNode);
  if (kind != Kind::kOnNode) header.WriteBit(false);
  WriteCompactCount(header, grid.GetUSize());
  WriteCompactCount(header, grid.GetVSize());
  header.Finish();
  WriteByteBlock(writer, grid.GetUSize(), grid.GetUBytes());
  WriteByteBlock(writer, grid.GetVSize(), grid.GetVBytes());
  MekRIXUVBitStream indices(writer);
  // Two bits are needed for U indices 0 to 2, which leaves room for the bad value 3 that the test
  // feeds in.
  indices.WriteBits(3, 2, iu);
  indices.WriteBits(1, 1, iv);
  indices.Finish();
  return {writer.GetData(), writer.GetData() + writer.GetLength()};
}

TEST(SurfParamSubdivision, DecodeRefusesIndicesOffTheGrid) {
  MekRIXUVSurfParamSubdivision record;
  EXPECT_EQ(DecodeFrom(Hand(Kind::kOnNode, 2, 1), 1, record), S_OK);
  EXPECT_EQ(DecodeFrom(Hand(Kind::kOnNode, 3, 0), 1, record), E_FAIL);
  EXPECT_EQ(record.GetCount(), 0u);
  EXPECT_EQ(DecodeFrom(Hand(Kind::kCellCentre, 1, 0), 1, record), S_OK);
  EXPECT_EQ(DecodeFrom(Hand(Kind::kCellCentre, 2, 0), 1, record), E_FAIL);
  EXPECT_EQ(DecodeFrom(Hand(Kind::kCellCentre, 0, 1), 1, record), E_FAIL);
}

TEST(SurfParamSubdivision, ComputeUVsChecksItsRecord) {
  MekRIXUVSurfParamSubdivision record;
  double uv[2];
  EXPECT_EQ(record.ComputeUVs(0, 0, 1, 1, uv), S_OK);  // no point
  Fill(record, {0, 1}, {0, 1}, {{Kind::kExplicit, 0, 0}});
  EXPECT_EQ(record.ComputeUVs(0, 0, 1, 1, uv), E_FAIL);
  EXPECT_EQ(record.ComputeUVs(0, 0, 1, 1, nullptr), E_FAIL);
  // Fill accepts this cell although U has only one, so the check is up to ComputeUVs.
  Fill(record, {0, 1}, {0, 1}, {{Kind::kCellCentre, 1, 0}});
  EXPECT_EQ(record.ComputeUVs(0, 0, 1, 1, uv), E_FAIL);
}

TEST(SurfParamSubdivision, ExportsCopiesForTheCaller) {
  MekRIXUVSurfParamSubdivision record;
  std::uint32_t count = 9, uSize = 0, vSize = 0;
  unsigned char *uBytes = nullptr, *vBytes = nullptr, owns = 0;
  std::uint32_t *uIndices = nullptr, *vIndices = nullptr, *kinds = nullptr;
  EXPECT_EQ(record.ExportArrays(count, uBytes, uSize, vBytes, vSize, uIndices, vIndices, kinds, owns), S_FALSE);
  EXPECT_EQ(count, 0u);
  Fill(record, {0, 1}, {0, 1}, {{Kind::kOnNode, 1, 0}, {Kind::kCellCentre, 0, 0}});
  // The failure comes after two allocations have succeeded, and the kinds pointer must still be
  // null.
  MekFailAllocation(3);
  EXPECT_EQ(record.ExportArrays(count, uBytes, uSize, vBytes, vSize, uIndices, vIndices, kinds, owns), E_OUTOFMEMORY);
  EXPECT_EQ(kinds, nullptr);
  ASSERT_EQ(record.ExportArrays(count, uBytes, uSize, vBytes, vSize, uIndices, vIndices, kinds, owns), S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(owns, 1);
  EXPECT_THAT(std::vector(kinds, kinds + 2), ElementsAre(0u, 1u));
  EXPECT_THAT(std::vector(uIndices, uIndices + 2), ElementsAre(1u, 0u));
  // With owns at 1, the five blocks are separate copies that the caller frees one by one with the
  // codec's own function.
  for (void* block : {static_cast<void*>(uBytes), static_cast<void*>(vBytes), static_cast<void*>(uIndices),
                      static_cast<void*>(vIndices), static_cast<void*>(kinds)})
    MekRIXUVFree(block);
}

// Every proper prefix fails; every single-bit flip fails or decodes a record whose parameters can be computed.
TEST(SurfParamSubdivision, HostileBytesGiveAnErrorOrARecordOnItsGrid) {
  MekRIXUVSurfParamSubdivision record, back;
  Fill(record, {0, 0.3, 0.6, 1}, {0, 0.5, 1},
       {{Kind::kOnNode, 3, 2}, {Kind::kCellCentre, 2, 1}, {Kind::kExplicit, 0, 0}, {Kind::kOnNode, 0, 1}}, {0.1, 0.2});
  const std::vector<unsigned char> bytes = Encoded(record);
  for (std::size_t length = 0; length < bytes.size(); ++length)
    EXPECT_NE(DecodeFrom({bytes.begin(), bytes.begin() + static_cast<long>(length)}, 4, back), S_OK) << length;
  for (std::size_t bit = 0; bit < 8 * bytes.size(); ++bit) {
    std::vector<unsigned char> flipped = bytes;
    flipped[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    // Decode has to check whatever ComputeUVs relies on, so a record that decodes from damaged
    // bytes must not fail here.
    if (DecodeFrom(flipped, 4, back) != S_OK) continue;
    double uvs[8];
    EXPECT_EQ(back.ComputeUVs(0, 0, 1, 1, uvs), S_OK) << bit;
  }
  EXPECT_EQ(DecodeFrom(bytes, 1000, back), E_FAIL);  // more points than bits
}

}  // namespace
