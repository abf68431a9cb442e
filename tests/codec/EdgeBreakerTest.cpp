// The connectivity block's edge cases: the short and long forms of its counts, the widths of split nodes, and blocks
// that no encoder makes, which the reader and the decoder must refuse.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/system/MekReports.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerDecoder.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerEncoder.h"
#include "tessellation/codec/MekRIXUVFaceRecordSide.h"
#include "tessellation/codec/MekRIXUVMemoryStreamReader.h"
#include "tessellation/codec/MekRIXUVMemoryStreamWriter.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tests/support/codec/EdgeBreakerFaces.h"

namespace {

const MekRIXUVTessCodeVersion kVersion = MekRIXUVTessCodeVersion::L17QX4_1();

std::vector<std::uint32_t> Ops(const std::string& letters) {
  std::vector<std::uint32_t> ops;
  for (const char letter : letters) ops.push_back(static_cast<std::uint32_t>(std::string("CLRSE").find(letter)));
  return ops;
}

// The bits of a written block, first bit first.
std::string BitsOf(const MekRIXUVEdgeBreakerData& block, MekStatus& status) {
  MekRIXUVMemoryStreamWriter writer;
  MekRIXUVBitStream bits(writer);
  status = block.WriteToBitStream(bits);
  bits.Finish();
  std::string text;
  for (std::uint64_t i = 0; i < writer.GetLength(); ++i)
    for (int bit = 0; bit < 8; ++bit) text += (writer.GetData()[i] >> bit & 1) ? '1' : '0';
  return text;
}

std::string Field(std::uint32_t value, int width) {
  std::string text;
  for (int bit = 0; bit < width; ++bit) text += (value >> bit & 1) ? '1' : '0';
  return text;
}

MekRIXUVEdgeBreakerResult Result(const std::string& ops, std::vector<std::uint32_t> splits = {},
                                 std::vector<int> loops = {}) {
  MekRIXUVEdgeBreakerResult result;
  result._Ops = Ops(ops);
  result._SplitNodes = std::move(splits);
  result._Loops = std::move(loops);
  return result;
}

TEST(EdgeBreakerBlockTest, OneTriangleIsTheSingleOpE) {
  ConnectivityFace triangle(ConnectivityCase::kTriangle, {{0, 1, 2}});
  MekRIXUVEdgeBreakerEncoder encoder;
  std::vector<std::uint32_t> map;
  MekRIXUVEdgeBreakerResult result;
  ASSERT_EQ(encoder.EncodeFace(triangle._Mesh, kVersion, triangle._Edges, triangle._Layout, false, false, map, result),
            S_OK);
  EXPECT_EQ(result._Ops, Ops("E"));
  MekRIXUVEdgeBreakerData block;
  ASSERT_EQ(block.FillFromEncoder(result, 0, 3, 3, 0, false), S_OK);
  MekStatus status = E_FAIL;
  // W0, W1, no loops; V = 3 short; edges - 2 = 1 in 1 bit; n - 1 = 0 short; no op bits.
  EXPECT_EQ(BitsOf(block, status),
            "000"
            "1"
            "0000"
            "1"
            "1"
            "1"
            "0000"
            "0");
  EXPECT_EQ(status, S_OK);
}

struct FormRow {
  const char* _Name;
  std::uint32_t _V, _Ops;
  std::string _Expected;  // the bits after W0, W1 and the loop flag
};

class CountFormTest : public testing::TestWithParam<FormRow> {};

TEST_P(CountFormTest, WritesItsCountsInTheirForm) {
  const FormRow& row = GetParam();
  MekRIXUVEdgeBreakerResult result = Result(std::string(row._Ops - 1, 'R') + "E");
  MekRIXUVEdgeBreakerData block;
  ASSERT_EQ(block.FillFromEncoder(result, 0, 2, row._V, 0, false), S_OK);
  MekStatus status = E_FAIL;
  const std::string bits = BitsOf(block, status);
  EXPECT_EQ(status, S_OK);
  EXPECT_EQ(bits.substr(3, row._Expected.size()), row._Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CountFormTest,
    testing::Values(FormRow{"V18IsShort", 18, 1, "1" + Field(15, 4) + "1" + Field(0, 5) + "1" + Field(0, 4)},
                    FormRow{"V19IsLong", 19, 1, "01" + Field(16, 10) + "1" + Field(0, 5) + "1" + Field(0, 4)},
                    FormRow{"V1027IsTheLast10Bits", 1026, 1, "01" + Field(1023, 10)},
                    FormRow{"V1027Takes31Bits", 1027, 1, "00" + Field(1027, 31)},
                    FormRow{"Ops15AreShort", 18, 15, "1" + Field(15, 4) + "1" + Field(0, 5) + "1" + Field(14, 4)},
                    FormRow{"Ops16AreLong", 18, 16, "1" + Field(15, 4) + "1" + Field(0, 5) + "01" + Field(15, 10)}),
    [](const testing::TestParamInfo<FormRow>& info) { return std::string(info.param._Name); });

struct SplitWidthRow {
  const char* _Name;
  std::uint32_t _Node;
  int _Strategy;
  std::string _Expected;  // the split node's prefix and bits, at V = 8 (w = 4)
};

class SplitWidthTest : public testing::TestWithParam<SplitWidthRow> {};

TEST_P(SplitWidthTest, TakesTheNarrowestWidthAllowed) {
  const SplitWidthRow& row = GetParam();
  MekRIXUVCacheDbg::MekRIXUVCacheSVertexStreamStrategy1 = row._Strategy == 1;
  MekRIXUVCacheDbg::MekRIXUVCacheSVertexStreamStrategy2 = row._Strategy == 2;
  MekRIXUVEdgeBreakerData block;
  // Two inner vertices, so that the reader finds the counts consistent.
  ASSERT_EQ(block.FillFromEncoder(Result("CCSE", {row._Node}), 0, 2, 8, 2, false), S_OK);
  MekStatus status = E_FAIL;
  const std::string bits = BitsOf(block, status);
  MekRIXUVMemoryStreamWriter writer;
  {
    MekRIXUVBitStream stream(writer);
    ASSERT_EQ(block.WriteToBitStream(stream), S_OK);
    ASSERT_EQ(stream.Finish(), S_OK);
  }
  MekRIXUVCacheDbg::MekRIXUVCacheSVertexStreamStrategy1 = 0;
  MekRIXUVCacheDbg::MekRIXUVCacheSVertexStreamStrategy2 = 0;
  EXPECT_EQ(status, S_OK);
  // W0 W1 L, V (1 + 4), edges (1 + 3), n (1 + 4), the ops C, C and S (3 each).
  EXPECT_EQ(bits.substr(3 + 5 + 4 + 5 + 9, row._Expected.size()), row._Expected);

  // The reader takes the width from the same prefix.
  MekRIXUVMemoryStreamReader reader;
  reader.Reset(writer.GetData(), static_cast<std::uint32_t>(writer.GetLength()));
  MekRIXUVBitStream stream(reader);
  MekRIXUVEdgeBreakerData read;
  ASSERT_EQ(read.ReadFromBitStream(stream, kVersion), S_OK);
  ASSERT_EQ(read.GetNbSplits(), 1u);
  EXPECT_EQ(read.GetSplitNode(0), row._Node);
}

INSTANTIATE_TEST_SUITE_P(Rows, SplitWidthTest,
                         testing::Values(SplitWidthRow{"FitsW", 15, 0, "1" + Field(15, 4)},
                                         SplitWidthRow{"NeedsOneBitMore", 16, 0, "01" + Field(16, 5)},
                                         SplitWidthRow{"NeedsTwoBitsMore", 32, 0, "00" + Field(6, 5) + Field(32, 6)},
                                         SplitWidthRow{"FirstStrategy", 3, 1, "01" + Field(3, 5)},
                                         SplitWidthRow{"SecondStrategy", 3, 2, "00" + Field(2, 5) + Field(3, 2)}),
                         [](const testing::TestParamInfo<SplitWidthRow>& info) {
                           return std::string(info.param._Name);
                         });

// A block read back from exactly the bytes written. Nothing need follow it: a polygon of 17 two-point edges fills
// its 32 bits, with fewer bits after its op count than it has edges.
TEST(EdgeBreakerBlockTest, ReadsBackABlockThatEndsItsStream) {
  MekRIXUVEdgeBreakerData written;
  ASSERT_EQ(written.FillFromEncoder(Result(std::string(14, 'R') + "E"), 0, 17, 17, 0, false), S_OK);
  MekRIXUVMemoryStreamWriter writer;
  {
    MekRIXUVBitStream bits(writer);
    ASSERT_EQ(written.WriteToBitStream(bits), S_OK);
    ASSERT_EQ(bits.Finish(), S_OK);
  }
  ASSERT_EQ(writer.GetLength(), 4u);
  MekRIXUVMemoryStreamReader reader;
  reader.Reset(writer.GetData(), static_cast<std::uint32_t>(writer.GetLength()));
  MekRIXUVBitStream stream(reader);
  MekRIXUVEdgeBreakerData read;
  ASSERT_EQ(read.ReadFromBitStream(stream, kVersion), S_OK);
  EXPECT_EQ(read.GetNbEdges(), 17u);
  EXPECT_EQ(read.GetNbVertices(), 17u);
  EXPECT_EQ(read.GetNbOps(), 15u);
  for (std::uint32_t i = 0; i < 15; ++i) EXPECT_EQ(read.GetOp(i), written.GetOp(i)) << i;
}

// Decodes a crafted block on the face of a case, whose edges all have two points.
MekStatus DecodeCrafted(ConnectivityCase which, const MekRIXUVEdgeBreakerResult& result, std::uint32_t vertices,
                        std::uint32_t inner) {
  const ConnectivityFace face(which, {});
  MekRIXUVCompressedFaceMesh record;
  MekRIXUVEdgeBreakerData block(record._EdgeBreaker);
  const auto edges = static_cast<std::uint32_t>(face._Edges.Size());
  if (MekFailed(block.FillFromEncoder(result, 0, edges, vertices, inner, false))) return E_OUTOFMEMORY;
  record._Records.SetCount(edges);
  for (std::uint32_t e = 0; e < edges; ++e) {
    record._Records[e] = MekRIXUVFaceEdgeRecord{};
    record._Records[e]._NbPoints = 2;
  }
  MekRIXUVFaceRecordSide side(record, block, &face._Layout);
  std::vector<std::uint32_t> corners(3 * result._Ops.size());
  const MekStatus status = DecodeTriangles(block, side, corners);
  if (MekSucceeded(status)) {
    for (const std::uint32_t corner : corners) EXPECT_LT(corner, vertices);
  }
  return status;
}

struct CraftedRow {
  const char* _Name;
  ConnectivityCase _Case;
  const char* _Ops;
  std::vector<std::uint32_t> _Splits;
  std::uint32_t _V, _I;
  MekStatus _Status;
};

class CraftedBlockTest : public testing::TestWithParam<CraftedRow> {};

TEST_P(CraftedBlockTest, DecodesOnlyWhatTheBoundaryAllows) {
  const CraftedRow& row = GetParam();
  EXPECT_EQ(DecodeCrafted(row._Case, Result(row._Ops, row._Splits), row._V, row._I), row._Status);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CraftedBlockTest,
    testing::Values(CraftedRow{"Sound", ConnectivityCase::kSquare, "RE", {}, 4, 0, S_OK},
                    CraftedRow{"OpsRunOut", ConnectivityCase::kSquare, "R", {}, 4, 0, E_FAIL},
                    CraftedRow{"OpsLeftOver", ConnectivityCase::kSquare, "REE", {}, 4, 0, E_FAIL},
                    CraftedRow{"EOnFourNodes", ConnectivityCase::kSquare, "E", {}, 4, 0, E_FAIL},
                    CraftedRow{"ROnThreeNodes", ConnectivityCase::kSquare, "RRE", {}, 4, 0, E_FAIL},
                    CraftedRow{"LOnThreeNodes", ConnectivityCase::kSquare, "RLE", {}, 4, 0, E_FAIL},
                    CraftedRow{"VertexBeyondV", ConnectivityCase::kSquare, "CCRRRRE", {}, 5, 1, E_FAIL},
                    CraftedRow{"BoundaryAndInnerMissV", ConnectivityCase::kSquare, "RE", {}, 6, 0, E_FAIL},
                    CraftedRow{"SplitNodeNotMade", ConnectivityCase::kAnnulus, "SLRLRLRE", {9}, 8, 0, E_FAIL},
                    CraftedRow{"SplitOnDeadNode", ConnectivityCase::kAnnulus, "RSE", {1}, 8, 0, E_FAIL},
                    CraftedRow{"SplitOnGate", ConnectivityCase::kAnnulus, "SE", {0}, 8, 0, E_FAIL},
                    CraftedRow{"SplitAfterGate", ConnectivityCase::kAnnulus, "SE", {1}, 8, 0, E_FAIL},
                    CraftedRow{"SplitBeforeGate", ConnectivityCase::kAnnulus, "SE", {3}, 8, 0, E_FAIL},
                    CraftedRow{"SplitTwoAfterGate", ConnectivityCase::kAnnulus, "SE", {2}, 8, 0, E_FAIL},
                    CraftedRow{"MergeThenSound", ConnectivityCase::kAnnulus, "SLRLRLRE", {7}, 8, 0, S_OK}),
    [](const testing::TestParamInfo<CraftedRow>& info) { return std::string(info.param._Name); });

// Meshes that leave part of the face's loop uncovered, so that the walk meets a triangle it cannot code. Writing an op
// there gives a string that the decoder refuses (its own rows above): on the square, "E" on four nodes, or "CE",
// which ends on the five nodes that the inner point leaves. So the encoder refuses the face instead of writing a blob
// that cannot come back.
struct UncodableRow {
  const char* _Name;
  std::vector<std::array<double, 2>> _Inner;
  std::vector<std::array<unsigned, 3>> _Triangles;
  const char* _WrittenOps;  // what an op written at the refusal would give
  std::uint32_t _V, _I;
  int _CheckFailures;
};

class UncodableMeshTest : public testing::TestWithParam<UncodableRow> {};

TEST_P(UncodableMeshTest, IsRefusedRatherThanWrittenAsAStringThatDoesNotDecode) {
  const UncodableRow& row = GetParam();
  const ConnectivityFace face({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, row._Inner, row._Triangles);
  MekRIXUVEdgeBreakerEncoder encoder;
  std::vector<std::uint32_t> map;
  MekRIXUVEdgeBreakerResult result;
  MekClearReports();
  EXPECT_EQ(encoder.EncodeFace(face._Mesh, kVersion, face._Edges, face._Layout, false, false, map, result), E_FAIL);
  EXPECT_EQ(MekGetReports().checkFailures, row._CheckFailures);
  MekClearReports();
  EXPECT_EQ(DecodeCrafted(ConnectivityCase::kSquare, Result(row._WrittenOps), row._V, row._I), E_FAIL);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UncodableMeshTest,
    testing::Values(
        // The one triangle closes no loop of three: its sides (3, 0) and (0, 1) lie on the loop, and 2 lies beside it.
        UncodableRow{"EOnALoopOfFour", {}, {{0, 1, 3}}, "E", 4, 0, 0},
        // The inner point's triangle has no neighbour across (1, 4): the corner after its C does not exist.
        UncodableRow{"NoCornerAfterAnInnerPoint", {{0.5, 0.5}}, {{4, 0, 1}, {1, 2, 3}}, "CE", 5, 1, 1}),
    [](const testing::TestParamInfo<UncodableRow>& info) { return std::string(info.param._Name); });

// Reads a block from bits laid down field by field.
MekStatus ReadBits(const std::string& bits) {
  std::vector<unsigned char> bytes((bits.size() + 7) / 8 + 8, 0);
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') bytes[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
  MekRIXUVMemoryStreamReader reader;
  reader.Reset(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  MekRIXUVBitStream stream(reader);
  MekRIXUVEdgeBreakerData block;
  return block.ReadFromBitStream(stream, kVersion);
}

struct HeaderRow {
  const char* _Name;
  std::string _Bits;
  MekStatus _Status;
};

class BlockHeaderTest : public testing::TestWithParam<HeaderRow> {};

TEST_P(BlockHeaderTest, RefusesCountsThatDoNotFit) { EXPECT_EQ(ReadBits(GetParam()._Bits), GetParam()._Status); }

// W0, W1 and the loop flag, then V = 4 short, edges 4 (2 in 2 bits) and n = 2; the loop count and the op R follow.
const std::string kSquareHead =
    "001"
    "1" +
    Field(1, 4) + "1" + Field(2, 2) + "1" + Field(1, 4);

// A triangle: V = 3, edges 3, the single op E, one loop of three uses whose references take 3 bits.
const std::string kTriangleHead =
    "001"
    "1" +
    Field(0, 4) + "1" + Field(1, 1) + "1" + Field(0, 4) + Field(1, 1);

INSTANTIATE_TEST_SUITE_P(
    Rows, BlockHeaderTest,
    testing::Values(HeaderRow{"Square",
                              kSquareHead +
                                  "0"
                                  "0" +
                                  Field(2, 2) + Field(4, 3) + Field(5, 3) + Field(6, 3) + Field(7, 3),
                              S_OK},
                    HeaderRow{"VBelow3",
                              "000"
                              "00" +
                                  Field(2, 31) + "1" + Field(0, 1) + "1" + Field(0, 4),
                              E_FAIL},
                    HeaderRow{"EdgesBelow2",
                              "000"
                              "1" +
                                  Field(1, 4) + "0" + Field(1, 31) + "1" + Field(0, 4),
                              E_FAIL},
                    HeaderRow{"NoOps",
                              "000"
                              "1" +
                                  Field(1, 4) + "1" + Field(2, 2) + "00" + Field(0, 31),
                              E_FAIL},
                    HeaderRow{"OpsBeyondTheBits",
                              "000"
                              "1" +
                                  Field(1, 4) + "1" + Field(2, 2) + "00" + Field(100000, 31),
                              E_FAIL},
                    HeaderRow{"TooManyInnerVertices",
                              "000"
                              "1" +
                                  Field(1, 4) + "1" + Field(2, 2) + "1" + Field(2, 4) + "100100",
                              E_FAIL},
                    HeaderRow{"SecondLoopBeyondTheEdges",
                              kSquareHead +
                                  "1"
                                  "0" +
                                  Field(2, 2) + Field(4, 3) + Field(5, 3) + Field(6, 3) + Field(7, 3),
                              E_FAIL},
                    HeaderRow{"TriangleReferences", kTriangleHead + Field(3, 3) + Field(4, 3) + Field(5, 3), S_OK},
                    HeaderRow{"ReferenceBeyondTheEdges", kTriangleHead + Field(3, 3) + Field(4, 3) + Field(6, 3),
                              E_FAIL},
                    HeaderRow{"UsesBeyondTheEdges",
                              kSquareHead +
                                  "0"
                                  "0" +
                                  Field(3, 2) + Field(4, 3) + Field(5, 3) + Field(6, 3) + Field(7, 3) + Field(7, 3),
                              E_FAIL}),
    [](const testing::TestParamInfo<HeaderRow>& info) { return std::string(info.param._Name); });

}  // namespace
