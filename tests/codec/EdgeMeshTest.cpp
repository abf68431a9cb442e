#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/math/MekMathAxis.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekTemporaryArray.h"
#include "samples/BodyBuilder.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVMemoryStreamReader.h"
#include "tessellation/codec/MekRIXUVMemoryStreamWriter.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tests/support/EdgeMeshFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Bytes = std::vector<unsigned char>;

const MekRIXUVTessCodeVersion kFirst = MekRIXUVTessCodeVersion::First();
const MekRIXUVTessCodeVersion kLatest = MekRIXUVTessCodeVersion::L17QX4_1();
constexpr double kResolution = 0.001;

// A mesh of points alone, on no edge: the default tolerance applies.
EdgeMeshFixture PointsOnly(std::vector<EdgeMeshFixture::Point> points) {
  EdgeMeshFixture mesh;
  mesh.count = static_cast<unsigned>(points.size());
  mesh.points = std::move(points);
  return mesh;
}

Bytes Blob(const MekRIXUVEdgeMeshBasicItf& mesh, const MekRIXUVTessCodeVersion& version, MekStatus expected = S_OK) {
  MekRIXUVCompressedEdgeMesh record;
  EXPECT_EQ(CompressEdge(mesh, version, record), S_OK);
  unsigned char* blob = nullptr;
  std::uint32_t size = 0;
  EXPECT_EQ(Bufferize(record, version, blob, size), expected);
  Bytes bytes(blob, blob + size);
  FreeBlob(blob);
  return bytes;
}

class EdgeMeshes : public ::testing::Test {
 protected:
  ~EdgeMeshes() override { _Pool->Release(); }

  MekStatus Unpack(const Bytes& bytes, const MekRIXUVTessCodeVersion& version, MekRIXUVCompressedEdgeMesh& record) {
    return Unbufferize(record, version, bytes.data(), static_cast<std::uint32_t>(bytes.size()), _Pool);
  }

  // The arc of a quarter circle of radius 10 about z.
  MekEdge& Arc() {
    MekVertex& start = _Builder.AddVertex({10, 0, 0});
    MekVertex& end = _Builder.AddVertex({0, 10, 0});
    return _Builder.AddArc(start, end, MekMathAxis(), 10, 0, std::numbers::pi / 2);
  }

  static std::vector<double> Spread(int count) {
    std::vector<double> params;
    for (int i = 0; i < count; ++i) params.push_back(std::pow(i / (count - 1.0), 1.3));
    return params;
  }

  MekRIXUVEdgeCacheMemPool* _Pool = new MekRIXUVEdgeCacheMemPool;
  BodyBuilder _Builder{"edges", 0.01};
};

TEST_F(EdgeMeshes, TwoFloatPointsTakeTwentyFiveBytes) {
  const Bytes bytes = Blob(PointsOnly({{0, 0, 0}, {1, 2, 3}}), kLatest);
  ASSERT_EQ(bytes.size(), 25u);
  EXPECT_EQ(bytes[0], 0xE2);
  EXPECT_THAT(Bytes(bytes.begin() + 1, bytes.begin() + 9), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_THAT(Bytes(bytes.begin() + 13, bytes.begin() + 17), ElementsAre(0x00, 0x00, 0x80, 0x3F));
}

TEST_F(EdgeMeshes, FourPointsOnALineAreQuantised) {
  const Bytes bytes = Blob(PointsOnly({{0, 0, 0}, {1 / 3.0, 0, 0}, {2 / 3.0, 0, 0}, {1, 0, 0}}), kLatest);
  const Bytes expected = {0xCA, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0,
                          0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                          0,    0,    0,    0,    0,    0x05, 0x0D, 0x0B, 0x1A, 0x10, 0x27};
  EXPECT_THAT(bytes, ElementsAreArray(expected));
}

// At a resolution of 0.001, a box 0.1 wide on each axis takes 10 bits an axis, and one 2 wide 15 bits. Four points of
// 45 bits pack into 23 bytes, which with the 25 of the bits and the box make exactly the 48 of their floats: a tie
// keeps the floats.
TEST_F(EdgeMeshes, QuantiseOnlyWhenItSavesBytes) {
  struct Case {
    int count;
    double width;
    bool quantised;
    int bits;
  };
  for (const Case& test : {Case{3, 0.1, false, 30}, Case{4, 0.1, true, 30}, Case{4, 2.0, false, 45}}) {
    EdgeMeshFixture mesh = PointsOnly({});
    for (int i = 0; i < test.count; ++i)
      mesh.points.push_back({test.width * i / (test.count - 1), test.width / 2, test.width * i / 5});
    mesh.count = static_cast<unsigned>(test.count);
    mesh.box = std::array{0.0, test.width, 0.0, test.width, 0.0, test.width};
    MekRIXUVCompressedEdgeMesh record;
    ASSERT_EQ(CompressEdge(mesh, kLatest, record), S_OK);
    EXPECT_EQ(record.HasQuantizedPoints(), test.quantised) << test.count << " points in " << test.width;
    EXPECT_EQ(record.GetFloatPoints().GetCount(), test.quantised ? 0u : 3u * test.count);
    if (test.quantised) {
      EXPECT_EQ(record.GetQuantBits(), test.bits);
    }
  }
}

TEST_F(EdgeMeshes, APointOutsideTheBoxFallsBackToFloats) {
  EdgeMeshFixture mesh = PointsOnly({{0, 0, 0}, {0.5, 0, 0}, {0.7, 0, 0}, {2, 0, 0}, {1, 0, 0}});
  mesh.box = std::array{0.0, 1.0, 0.0, 0.0, 0.0, 0.0};
  std::string text;
  MekRIXOutput sink(text);
  MekRIXOutput* earlier = MekRIXOutput::SetOut(&sink);
  MekRIXUVCompressedEdgeMesh record;
  EXPECT_EQ(CompressEdge(mesh, kLatest, record), S_OK);
  MekRIXOutput::SetOut(earlier);
  EXPECT_FALSE(record.HasQuantizedPoints());
  EXPECT_EQ(record.GetFloatPoints().GetCount(), 15u);
  EXPECT_EQ(text, "Warning: Failed to quantize double. Value outside expected limits\n");
}

// The header: P, small, the count, S from version 3 and N >= 3, the presence code.
TEST_F(EdgeMeshes, WriteTheCountInThreeOrThirtyOneBits) {
  struct Case {
    unsigned count;
    MekRIXUVTessCodeVersion version;
    std::size_t headerBytes;
  };
  for (const Case& test :
       {Case{2, kFirst, 1}, Case{2, kLatest, 1}, Case{9, kLatest, 1}, Case{10, kLatest, 5}, Case{10, kFirst, 5}}) {
    EdgeMeshFixture mesh;
    mesh.count = test.count;
    for (unsigned i = 0; i < test.count; ++i) mesh.params.push_back(i / (test.count - 1.0));
    const Bytes bytes = Blob(mesh, test.version);
    ASSERT_EQ(bytes.size(), test.headerBytes + 8 * test.count) << test.count;
    EXPECT_EQ(bytes[0] & 1, 1);  // P
    EXPECT_EQ((bytes[0] >> 1) & 1, test.count <= 9 ? 1 : 0);
    MekRIXUVCompressedEdgeMesh record;
    ASSERT_EQ(Unpack(bytes, test.version, record), S_OK);
    EXPECT_EQ(record.GetNbPoints(), test.count);
  }
  EdgeMeshFixture two;
  two.count = 2;
  for (const auto version : {kFirst, kLatest}) EXPECT_THAT(Blob(two, version), ElementsAre(0x02));
}

// The presence code follows the count (and the S bit at version 3 from 3 points on): 00, 01, 10, 110, 111.
TEST_F(EdgeMeshes, NameTheirPartsByThePresenceCode) {
  MekEdge& arc = Arc();
  struct Case {
    bool points, quantised, tangents;
    unsigned code, bits;
  };
  for (const Case& test :
       {Case{false, false, false, 0b00, 2}, Case{true, true, true, 0b10, 2}, Case{true, false, true, 0b01, 2},
        Case{true, true, false, 0b011, 3}, Case{true, false, false, 0b111, 3}}) {
    EdgeMeshFixture mesh(arc, Spread(test.quantised ? 40 : 3), false);
    if (!test.points) mesh.points.clear();
    if (!test.tangents) mesh.tangents.clear();
    MekRIXUVCompressedEdgeMesh record;
    ASSERT_EQ(CompressEdge(mesh, kLatest, record), S_OK);
    EXPECT_EQ(record.HasQuantizedPoints(), test.quantised);
    const Bytes bytes = Blob(mesh, kLatest);
    const unsigned header = test.quantised ? 1 + 1 + 31 + 1 : 1 + 1 + 3 + 1;
    const std::uint64_t word = bytes[0] | bytes[1] << 8 | std::uint64_t{bytes[2]} << 16 |
                               std::uint64_t{bytes[3]} << 24 | std::uint64_t{bytes[4]} << 32;
    EXPECT_EQ((word >> header) & ((1u << test.bits) - 1), test.code) << test.code;
    MekRIXUVCompressedEdgeMesh back;
    ASSERT_EQ(Unpack(bytes, kLatest, back), S_OK);
    EXPECT_EQ(back.HasQuantizedPoints(), test.quantised);
    EXPECT_EQ(back.HasFloatPoints(), test.points && !test.quantised);
    EXPECT_EQ(back.HasTangents(), test.tangents);
  }
}

TEST_F(EdgeMeshes, CompareWithinAFactorOfTheResolutionWhenTheSwitchSaysSo) {
  EdgeMeshFixture mesh(Arc(), Spread(4), false);
  EdgeMeshFixture moved = mesh;
  moved.points[1][0] += 2 * kResolution;
  EXPECT_FALSE(CompareEdgeMeshes(mesh, moved));
  MekRIXUVCacheDbg::MekRIXUVCacheCheckEdgeMesh3DTolFactor = 3;
  EXPECT_TRUE(CompareEdgeMeshes(mesh, moved));
  MekRIXUVCacheDbg::MekRIXUVCacheCheckEdgeMesh3DTolFactor = 0;
}

TEST_F(EdgeMeshes, CarryASubdivisionWithOrWithoutItsBit) {
  EdgeMeshFixture mesh(Arc(), Spread(5), true);
  mesh.points.clear();
  mesh.tangents.clear();
  for (const auto version : {kFirst, kLatest}) {
    const Bytes bytes = Blob(mesh, version);
    // 0, 1, the count 3 in 3 bits, then S only at version 3, then the presence 0, 0.
    EXPECT_EQ(bytes[0] & 0x1F, 0x0E);
    EXPECT_EQ((bytes[0] >> 5) & 1, version == kLatest ? 1 : 0);
    MekRIXUVCompressedEdgeMesh record;
    ASSERT_EQ(Unpack(bytes, version, record), S_OK);
    EXPECT_THAT(Bytes(record.GetSubdivision().GetData(),
                      record.GetSubdivision().GetData() + record.GetSubdivision().GetCount()),
                ElementsAreArray(mesh.subdivision));
  }
}

TEST_F(EdgeMeshes, WithoutParametersOnlyVersionThreeCanDoWithoutASubdivision) {
  EdgeMeshFixture mesh = PointsOnly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  MekRIXUVCompressedEdgeMesh record;
  ASSERT_EQ(Unpack(Blob(mesh, kLatest), kLatest, record), S_OK);
  EXPECT_TRUE(record.GetParams().IsEmpty() && record.GetSubdivision().IsEmpty());
  MekClearReports();
  Blob(mesh, kFirst, E_FAIL);
  EXPECT_EQ(MekGetReports().nullPointers, 1);
  MekClearReports();
}

TEST_F(EdgeMeshes, DecodeAtAnotherResolutionFails) {
  MekEdge& arc = Arc();
  EdgeMeshFixture mesh(arc, Spread(40), false);
  MekRIXUVCompressedEdgeMesh record;
  ASSERT_EQ(Unpack(Blob(mesh, kLatest), kLatest, record), S_OK);
  ASSERT_TRUE(record.HasQuantizedPoints());
  std::vector<double> points(3 * 40);
  EXPECT_EQ(DecodeEdgePoints(_Pool, record, kLatest, kResolution, points.data()), S_OK);
  EXPECT_EQ(DecodeEdgePoints(_Pool, record, kLatest, 4 * kResolution, points.data()), E_FAIL);
}

TEST_F(EdgeMeshes, RoundTripAtBothVersionsWithEveryPart) {
  MekEdge& arc = Arc();
  for (const auto version : {kFirst, kLatest})
    for (const bool subdivided : {false, true})
      for (const int count : {2, 3, 9, 10, 200}) {
        EdgeMeshFixture mesh(arc, Spread(count), subdivided);
        MekRIXUVCompressedEdgeMesh record;
        ASSERT_EQ(Unpack(Blob(mesh, version), version, record), S_OK);
        const auto decoded = EdgeMeshFixture::Decode(record, &arc, version, kResolution, _Pool);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(CompareEdgeMeshes(mesh, *decoded)) << count << subdivided;
        if (count > 2 || !subdivided) {
          EXPECT_EQ(decoded->params, mesh.params);
        }
      }
}

TEST_F(EdgeMeshes, CompareFindsAMovedPointAFewPointsAndATurnedTangent) {
  MekEdge& arc = Arc();
  EdgeMeshFixture mesh(arc, Spread(4), false);
  EXPECT_TRUE(CompareEdgeMeshes(mesh, mesh));
  EdgeMeshFixture moved = mesh;
  moved.points[2][2] += 2 * kResolution;
  EXPECT_FALSE(CompareEdgeMeshes(mesh, moved));
  EdgeMeshFixture turned = mesh;
  turned.tangents[1] = {0, 0, 1};
  EXPECT_FALSE(CompareEdgeMeshes(mesh, turned));
  EdgeMeshFixture shifted = mesh;
  shifted.params[1] += 1e-6;
  EXPECT_FALSE(CompareEdgeMeshes(mesh, shifted));

  // B has only its two ends: no count is compared, and nothing may be read past them. The second B counts two points
  // but would answer A's four if asked beyond its count.
  EdgeMeshFixture ends(arc, {0, 1}, false);
  EdgeMeshFixture counted = mesh;
  counted.count = 2;
  for (const EdgeMeshFixture* fewer : {&ends, &counted}) EXPECT_FALSE(CompareEdgeMeshes(mesh, *fewer));
}

// Decoding never trusts a stored size: too few points, or a part that the bytes left cannot fill (the doubles, the
// subdivision, the floats, the tangents), fails before anything is booked.
TEST_F(EdgeMeshes, DecodeRefusesSizesTheBytesCannotHold) {
  struct Case {
    bool doubles;
    std::uint32_t count;
    bool subdivided;
    std::vector<bool> presence;
    std::uint32_t subdivisionSize;
  };
  const Case cases[] = {
      {true, 1, false, {false, false}, 0},       {true, 1000000, false, {false, false}, 0},
      {false, 5, true, {false, false}, 1000000}, {false, 1000000, false, {true, true, true}, 0},
      {false, 1000000, false, {false, true}, 0},
  };
  for (const Case& test : cases) {
    MekRIXUVMemoryStreamWriter writer;
    MekRIXUVBitStream header(writer);
    header.WriteBit(test.doubles);
    const bool small = test.count >= 2 && test.count <= 9;
    header.WriteBit(small);
    if (small)
      header.WriteBits(7, 3, test.count - 2);
    else
      header.WriteBits(0x7FFFFFFF, 31, test.count);
    if (test.count >= 3) header.WriteBit(test.subdivided);
    for (const bool bit : test.presence) header.WriteBit(bit);
    if (test.subdivided) WriteCompactCount(header, test.subdivisionSize);
    header.Finish();
    const double some[4] = {};
    writer.WriteDoubles(some, 4);
    MekRIXUVCompressedEdgeMesh record;
    EXPECT_EQ(Unpack(Bytes(writer.GetData(), writer.GetData() + writer.GetLength()), kLatest, record), E_FAIL)
        << test.count;
    EXPECT_EQ(record.GetNbPoints(), 0u);
    EXPECT_EQ(record.GetParams().GetCapacity() + record.GetSubdivision().GetCapacity() +
                  record.GetFloatPoints().GetCapacity() + record.GetQuantBytes().GetCapacity() +
                  record.GetTangents().GetCapacity(),
              0u)
        << test.count << " " << test.subdivisionSize;
  }
  MekClearReports();
}

// From version 3 on a record reused for decoding, and the pool it decodes into, book nothing once warm.
TEST_F(EdgeMeshes, ADecodeAfterWarmUpBooksNothing) {
  EdgeMeshFixture mesh(Arc(), Spread(300), false);
  const Bytes bytes = Blob(mesh, kLatest);
  MekRIXUVCompressedEdgeMesh record;
  const auto decode = [&] {
    ASSERT_EQ(Unpack(bytes, kLatest, record), S_OK);
    double* points = _Pool->GetCoordinates().Request(3 * 300);
    double* tangents = _Pool->GetTangents().Request(3 * 300);
    ASSERT_EQ(DecodeEdgePoints(_Pool, record, kLatest, kResolution, points), S_OK);
    ASSERT_EQ(DecodeEdgeTangents(record, tangents), S_OK);
  };
  decode();
  MekFailAllocation(1);
  decode();
  EXPECT_EQ(MekFailAllocation(0), 1);
}

TEST_F(EdgeMeshes, ADecodeWithoutMemoryFailsAndResets) {
  MekEdge& arc = Arc();
  const Bytes bytes = Blob(EdgeMeshFixture(arc, Spread(30), false), kLatest);
  MekRIXUVCompressedEdgeMesh record;
  MekFailAllocation(1);
  EXPECT_EQ(Unpack(bytes, kLatest, record), E_OUTOFMEMORY);
  EXPECT_EQ(record.GetNbPoints(), 0u);
  MekFailAllocation(0);
}

// Every proper prefix fails; every single-bit flip fails or decodes to parts that fit the count, booked in
// proportion to the blob.
TEST_F(EdgeMeshes, HostileBytesGiveAnErrorOrAConsistentRecord) {
  MekEdge& arc = Arc();
  for (const auto version : {kFirst, kLatest})
    for (const bool subdivided : {false, true}) {
      const Bytes bytes = Blob(EdgeMeshFixture(arc, Spread(12), subdivided), version);
      for (std::size_t length = 1; length < bytes.size(); ++length) {
        MekRIXUVCompressedEdgeMesh record;
        EXPECT_NE(Unpack(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)), version, record), S_OK)
            << length;
      }
      for (std::size_t bit = 0; bit < 8 * bytes.size(); ++bit) {
        Bytes flipped = bytes;
        flipped[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        MekRIXUVCompressedEdgeMesh record;
        if (Unpack(flipped, version, record) != S_OK) continue;
        const std::uint64_t booked = 8ull * record.GetParams().GetCapacity() +
                                     4ull * record.GetFloatPoints().GetCapacity() +
                                     record.GetQuantBytes().GetCapacity() + 4ull * record.GetTangents().GetCapacity() +
                                     record.GetSubdivision().GetCapacity();
        EXPECT_LE(booked, 4 * flipped.size() + 4 * 32 * 8) << bit;
        std::vector<double> out(3 * std::size_t{record.GetNbPoints()});
        DecodeEdgePoints(_Pool, record, version, kResolution, out.data());
        if (record.HasTangents()) {
          EXPECT_EQ(DecodeEdgeTangents(record, out.data()), S_OK);
        }
      }
    }
  MekClearReports();
}

TEST_F(EdgeMeshes, ViewsEvaluateTheirCurveAndCheckTheirSubdivision) {
  MekEdge& arc = Arc();
  EdgeMeshFixture mesh(arc, Spread(6), true);
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(mesh.GetCoordsUsingEval(3, x, y, z), S_OK);
  EXPECT_NEAR(std::hypot(x - mesh.points[3][0], y - mesh.points[3][1], z - mesh.points[3][2]), 0, 1e-12);
  EXPECT_EQ(mesh.CheckMeshCorrectness(), S_OK);
  EdgeMeshFixture wrong = mesh;
  wrong.params[2] += 1e-6;
  EXPECT_EQ(wrong.CheckMeshCorrectness(), E_FAIL);
  wrong.subdivision.clear();
  EXPECT_EQ(wrong.CheckMeshCorrectness(), S_OK);  // nothing to check
  EdgeMeshFixture single(arc, {0.5}, false);
  EXPECT_EQ(single.GetCoordsUsingEval(0, x, y, z), E_FAIL);
}

}  // namespace
