// The connectivity code on small faces whose op strings, split nodes and bits are known: every row encodes its
// triangles, compares ops, split nodes, bits and bytes, and decodes them back.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "tessellation/codec/MekRIXUVBitStream.h"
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

using Triangles = std::vector<std::array<unsigned, 3>>;

struct TableRow {
  const char* _Name;
  ConnectivityCase _Case;
  bool _WithLoops;
  Triangles _Triangles;
  Triangles _Decoded;  // in op order; empty where the table gives none
  std::string _Ops;
  std::vector<std::uint32_t> _Splits;
  int _Bits;
  std::vector<unsigned char> _Bytes;
};

const std::vector<TableRow>& Rows() {
  static const std::vector<TableRow> rows = {
      {"square",
       ConnectivityCase::kSquare,
       true,
       {{0, 1, 2}, {0, 2, 3}},
       {{2, 0, 1}, {3, 0, 2}},
       "RE",
       {},
       32,
       {0x1C, 0x1D, 0xC8, 0xFA}},
      {"square without loops",
       ConnectivityCase::kSquare,
       false,
       {{0, 1, 2}, {0, 2, 3}},
       {{2, 0, 1}, {3, 0, 2}},
       "RE",
       {},
       17,
       {0x18, 0x1D, 0x00}},
      {"fan",
       ConnectivityCase::kFan,
       true,
       {{6, 0, 1}, {6, 1, 2}, {6, 2, 3}, {6, 3, 4}, {6, 4, 5}, {6, 5, 0}},
       {{6, 0, 1}, {2, 6, 1}, {3, 6, 2}, {4, 6, 3}, {5, 6, 4}, {0, 6, 5}},
       "CRRRRE",
       {},
       53,
       {0x4C, 0xB9, 0x08, 0xD0, 0x0E, 0x53, 0x17}},
      {"annulus A",
       ConnectivityCase::kAnnulus,
       true,
       {{0, 1, 7}, {0, 7, 4}, {1, 2, 6}, {1, 6, 7}, {2, 3, 5}, {2, 5, 6}, {3, 0, 4}, {3, 4, 5}},
       {},
       "SLRLRLRE",
       {7},
       77,
       {0x5C, 0xFD, 0x5A, 0x55, 0x3D, 0x61, 0xEA, 0x8A, 0xDB, 0x1F}},
      {"annulus B",
       ConnectivityCase::kAnnulus,
       true,
       {{0, 1, 7}, {5, 7, 1}, {5, 6, 7}, {5, 1, 2}, {5, 2, 3}, {5, 3, 4}, {4, 3, 0}, {0, 7, 4}},
       {},
       "SSRRLREE",
       {7, 5},
       81,
       {0x5C, 0xFD, 0xDA, 0xA8, 0xBF, 0x12, 0xA6, 0xAE, 0xB8, 0xFD, 0x01}},
      {"creation order",
       ConnectivityCase::kAnnulusWithInnerPoint,
       true,
       {{4, 0, 1}, {8, 4, 1}, {3, 8, 1}, {2, 3, 1}, {6, 8, 3}, {4, 6, 3}, {0, 4, 3}, {5, 6, 4}, {7, 8, 6}, {4, 8, 7}},
       {},
       "SCSESSEERE",
       {4, 3, 6, 8},
       99,
       {0x6C, 0x3D, 0x5B, 0xF6, 0xED, 0x97, 0xC6, 0x50, 0x98, 0xBA, 0xE2, 0xF6, 0x07}},
  };
  return rows;
}

std::string OpString(const std::vector<std::uint32_t>& ops) {
  std::string text;
  for (const std::uint32_t op : ops) text += "CLRSE"[op];
  return text;
}

// The block written on a fresh stream and finished; with a marker bit after it, the bit count shows.
std::vector<unsigned char> WriteBlock(const MekRIXUVEdgeBreakerData& block, bool marker, MekStatus& status) {
  MekRIXUVMemoryStreamWriter writer;
  MekRIXUVBitStream bits(writer);
  status = block.WriteToBitStream(bits);
  if (marker) bits.WriteBit(true);
  bits.Finish();
  return {writer.GetData(), writer.GetData() + writer.GetLength()};
}

int BitCount(const MekRIXUVEdgeBreakerData& block) {
  MekStatus status = S_OK;
  const std::vector<unsigned char> bytes = WriteBlock(block, true, status);
  for (int bit = 8 * static_cast<int>(bytes.size()) - 1; bit >= 0; --bit)
    if (bytes[bit / 8] & (1u << (bit % 8))) return bit;
  return -1;
}

// The same triangle, whatever corner comes first.
std::array<unsigned, 3> Rotated(std::array<unsigned, 3> triangle) {
  std::ranges::rotate(triangle, std::ranges::min_element(triangle));
  return triangle;
}

Triangles Canonical(Triangles triangles) {
  for (auto& triangle : triangles) triangle = Rotated(triangle);
  std::ranges::sort(triangles);
  return triangles;
}

class EdgeBreakerTableTest : public testing::TestWithParam<TableRow> {};

TEST_P(EdgeBreakerTableTest, EncodesToTheTableAndDecodesBack) {
  const TableRow& row = GetParam();
  ConnectivityFace face(row._Case, row._Triangles);
  MekRIXUVEdgeBreakerEncoder encoder;
  std::vector<std::uint32_t> map;
  MekRIXUVEdgeBreakerResult result;
  ASSERT_EQ(encoder.EncodeFace(face._Mesh, MekRIXUVTessCodeVersion::L17QX4_1(), face._Edges, face._Layout, false, false,
                               map, result),
            S_OK);
  EXPECT_EQ(OpString(result._Ops), row._Ops);
  EXPECT_EQ(result._SplitNodes, row._Splits);
  std::vector<std::uint32_t> identity(face._Mesh.GetNbPoints());
  std::iota(identity.begin(), identity.end(), 0u);
  EXPECT_EQ(map, identity);

  MekRIXUVEdgeBreakerData block;
  const auto inner = static_cast<std::uint32_t>(result._InnerPoints.size());
  ASSERT_EQ(block.FillFromEncoder(result, 0, static_cast<std::uint32_t>(face._Edges.Size()), face._Mesh.GetNbPoints(),
                                  inner, row._WithLoops),
            S_OK);
  MekStatus status = E_FAIL;
  const std::vector<unsigned char> bytes = WriteBlock(block, false, status);
  EXPECT_EQ(status, S_OK);
  EXPECT_EQ(bytes, row._Bytes);
  EXPECT_EQ(BitCount(block), row._Bits);

  MekRIXUVMemoryStreamReader reader;
  reader.Reset(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  MekRIXUVBitStream bits(reader);
  MekRIXUVCompressedFaceMesh record;
  MekRIXUVEdgeBreakerData decoded(record._EdgeBreaker);
  ASSERT_EQ(decoded.ReadFromBitStream(bits, MekRIXUVTessCodeVersion::L17QX4_1()), S_OK);
  ASSERT_EQ(record._Records.SetCount(decoded.GetNbEdges()), S_OK);
  for (std::uint32_t e = 0; e < decoded.GetNbEdges(); ++e) {
    record._Records[e] = MekRIXUVFaceEdgeRecord{};
    record._Records[e]._NbPoints = 2;
  }
  MekRIXUVFaceRecordSide side(record, decoded, &face._Layout);
  std::vector<std::uint32_t> corners(3 * decoded.GetNbOps());
  ASSERT_EQ(DecodeTriangles(decoded, side, corners), S_OK);
  Triangles triangles;
  for (std::size_t t = 0; t < corners.size(); t += 3) triangles.push_back({corners[t], corners[t + 1], corners[t + 2]});
  if (!row._Decoded.empty())
    EXPECT_EQ(triangles, row._Decoded);
  else
    EXPECT_EQ(Canonical(triangles), Canonical(row._Triangles));
}

INSTANTIATE_TEST_SUITE_P(Rows, EdgeBreakerTableTest, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<TableRow>& info) {
                           std::string name = info.param._Name;
                           std::ranges::replace(name, ' ', '_');
                           return name;
                         });

}  // namespace
