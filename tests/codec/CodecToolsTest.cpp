/*
 * Checks the helpers that the mesh codecs share: quantised points, packed unit vectors,
 * little-endian words, byte readers and writers, and the envelope that turns a compressed record
 * into a blob and back. Readers and writers come in a memory form and a math-stream form, and the
 * stream tests run both through their common base to hold them to the same rules. Failures latch
 * in the stream, so callers can do several operations and ask HasFailed once. Several tests arm an
 * allocation failure or provoke reports, both of which are global state.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVCompressedMeshBase.h"
#include "tessellation/codec/MekRIXUVMathStreamReader.h"
#include "tessellation/codec/MekRIXUVMathStreamWriter.h"
#include "tessellation/codec/MekRIXUVMemoryStreamReader.h"
#include "tessellation/codec/MekRIXUVMemoryStreamWriter.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"

namespace {

using ::testing::ElementsAre;

// Redirects the trace stream into a string for its lifetime.
class TraceCapture {
 public:
  // Members are initialised in the order of their declaration, so _Text must come before _Sink,
  // which writes into it, and _Earlier last, since its initialiser installs the sink.
  TraceCapture() : _Sink(_Text), _Earlier(MekRIXOutput::SetOut(&_Sink)) {}
  // The earlier output returns before _Sink is destroyed. Captures that overlap must end in
  // reverse order, or a dead sink would be put back.
  ~TraceCapture() { MekRIXOutput::SetOut(_Earlier); }
  const std::string& Text() const { return _Text; }

 private:
  std::string _Text;
  MekRIXOutput _Sink;
  MekRIXOutput* _Earlier;
};

TEST(Quantisation, GivesEachAxisItsStepsAndWidth) {
  MekRIXUVQuantData axes[3];
  // The box lists the minimum and maximum of x, then y, then z. With a step of 0.1, x from 0 to 1
  // has 10 intervals and so 11 values, which take 4 bits; z from -1 to 1 has 21 values and takes
  // 5.
  ASSERT_EQ(ComputeQuantData({0.0, 1.0, 2.0, 2.0, -1.0, 1.0}, 0.1, axes), S_OK);
  EXPECT_EQ(axes[0].GetCount(), 11u);
  EXPECT_EQ(axes[0].NbBitsNeeded(), 4);
  EXPECT_EQ(axes[1].GetCount(), 1u);  // a degenerate axis
  // An axis with a single value still takes one bit, since the bit stream refuses fields of width
  // 0.
  EXPECT_EQ(axes[1].NbBitsNeeded(), 1);
  EXPECT_EQ(axes[2].GetCount(), 21u);

  MekRIXUVMemoryStreamWriter writer;
  MekRIXUVBitStream out(writer);
  // The maximum of each axis must land on its last step, count - 1: 10, 0 and 20. One step more on
  // y would no longer fit its single bit.
  const double atMaximum[3] = {1.0, 2.0, 1.0};
  ASSERT_EQ(WriteQuantizedPoint(out, axes, atMaximum), S_OK);
  out.Finish();
  MekRIXUVMemoryStreamReader reader;
  reader.Reset(writer.GetData(), static_cast<std::uint32_t>(writer.GetLength()));
  MekRIXUVBitStream in(reader);
  // The y value starts at 9 so that the expected 0 proves the field was read.
  std::uint32_t x = 0, y = 9, z = 0;
  in.ReadBits(4, x);
  in.ReadBits(1, y);
  in.ReadBits(5, z);
  EXPECT_EQ(x, 10u);
  EXPECT_EQ(y, 0u);
  EXPECT_EQ(z, 20u);
}

TEST(Quantisation, RefusesPointsOutsideTheBoxWithAWarning) {
  MekRIXUVQuantData axes[3];
  ASSERT_EQ(ComputeQuantData({0.0, 1.0, 0.0, 1.0, 0.0, 1.0}, 0.1, axes), S_OK);
  // The box is exact, without slack: the next double above 1 is refused, and so is -1e-9, though
  // it is far smaller than a step. NaN must be caught as well, although it compares false with
  // both limits.
  for (const double x : {std::nextafter(1.0, 2.0), -1e-9, std::nan("")}) {
    TraceCapture trace;
    MekRIXUVMemoryStreamWriter writer;
    MekRIXUVBitStream out(writer);
    const double point[3] = {x, 0.5, 0.5};
    EXPECT_EQ(WriteQuantizedPoint(out, axes, point), E_FAIL);
    EXPECT_EQ(trace.Text(), "Warning: Failed to quantize double. Value outside expected limits\n");
  }
}

TEST(Quantisation, RefusesInvertedBoxesAndTooManySteps) {
  MekRIXUVQuantData axes[3];
  EXPECT_EQ(ComputeQuantData({1.0, 0.0, 0.0, 1.0, 0.0, 1.0}, 0.1, axes), E_FAIL);
  // A length of 1e9 at a step of 0.1 means 1e10 steps, more than 32 bits can count. For this case,
  // the zero step and the NaN limit, the test accepts any status but S_OK.
  EXPECT_NE(ComputeQuantData({0.0, 1e9, 0.0, 1.0, 0.0, 1.0}, 0.1, axes), S_OK);
  EXPECT_NE(ComputeQuantData({0.0, 1.0, 0.0, 1.0, 0.0, 1.0}, 0.0, axes), S_OK);
  EXPECT_NE(ComputeQuantData({0.0, std::nan(""), 0.0, 1.0, 0.0, 1.0}, 0.1, axes), S_OK);
}

TEST(UnitVectors, PackTheAxesToKnownWords) {
  // The axis words fit a low half that holds the angle from +Z and a high half that holds the
  // angle around it, with 16383 for a quarter turn in both. +Z is therefore 0, +X has only the low
  // half set, and +Y has both.
  EXPECT_EQ(PackUnitVector(0, 0, 1), 0u);
  EXPECT_EQ(PackUnitVector(1, 0, 0), 16383u);
  EXPECT_EQ(PackUnitVector(0, 1, 0), (16383u << 16) + 16383u);
  // NaN has no direction, so it gets the fixed word 0, the same as +Z. A reader cannot tell the
  // two apart.
  EXPECT_EQ(PackUnitVector(std::nan(""), 0, 0), 0u);
  EXPECT_EQ(PackUnitVector(0, std::nan(""), 1), 0u);
}

TEST(UnitVectors, ComeBackWithinTheirPackingError) {
  // The fixed seed repeats the same vectors from run to run. Three normal components, once scaled
  // to unit length, spread evenly over the sphere, so no region is favoured.
  std::mt19937_64 random(14);
  std::normal_distribution<double> normal;
  double worst = 0;
  for (int i = 0; i < 100000; ++i) {
    double v[3] = {normal(random), normal(random), normal(random)};
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double& c : v) c /= length;
    double x = 0, y = 0, z = 0;
    UnpackUnitVector(PackUnitVector(v[0], v[1], v[2]), x, y, z);
    const double cross = std::hypot(v[1] * z - v[2] * y, v[2] * x - v[0] * z, v[0] * y - v[1] * x);
    // The angle comes from the cross and dot products together, because acos of a dot product near
    // 1 loses the small angles measured here.
    worst = std::max(worst, std::atan2(cross, v[0] * x + v[1] * y + v[2] * z));
  }
  EXPECT_LT(worst, 1.4e-4);
}

TEST(UnitVectors, ExtremeWordsStayInsideTheSineTable) {
  // These words put each half at its lowest or highest value, the ends of the range from which
  // sines are looked up.
  for (const std::uint32_t word : {0u, 0xFFFFFFFFu, 0xFFFF0000u, 0x0000FFFFu}) {
    double x = 9, y = 9, z = 9;
    UnpackUnitVector(word, x, y, z);
    EXPECT_NEAR(x * x + y * y + z * z, 1.0, 1e-5) << word;
  }
}

TEST(LittleEndian, PutsLowBytesFirstAndRefusesNull) {
  unsigned char bytes[4] = {};
  EXPECT_EQ(PutULongLE(bytes, 0x0A0B0C0D), S_OK);
  EXPECT_THAT(bytes, ElementsAre(0x0D, 0x0C, 0x0B, 0x0A));
  std::uint32_t word = 0;
  std::uint16_t half = 0;
  EXPECT_EQ(GetULongLE(bytes, word), S_OK);
  EXPECT_EQ(word, 0x0A0B0C0Du);
  EXPECT_EQ(PutUShortLE(bytes, 0x1234), S_OK);
  EXPECT_EQ(GetUShortLE(bytes, half), S_OK);
  EXPECT_EQ(half, 0x1234);
  // Each of the four helpers checks its byte pointer and returns E_FAIL instead of touching
  // memory.
  EXPECT_EQ(PutULongLE(nullptr, 1), E_FAIL);
  EXPECT_EQ(GetULongLE(nullptr, word), E_FAIL);
  EXPECT_EQ(PutUShortLE(nullptr, 1), E_FAIL);
  EXPECT_EQ(GetUShortLE(nullptr, half), E_FAIL);
}

TEST(ValueStreams, MemoryFormIsRawLittleEndian) {
  MekRIXUVMemoryStreamWriter writer;
  const double one = 1.0;
  const float half = 0.5f;
  writer.WriteDoubles(&one, 1);
  writer.WriteFloats(&half, 1);
  writer.WriteULong(0x01020304);
  writer.WriteUShort(0x0506);
  writer.WriteByte(7);
  EXPECT_EQ(writer.GetLength(), 19u);
  const std::vector<unsigned char> bytes(writer.GetData(), writer.GetData() + 19);
  // The values follow each other without padding or counts: 8 + 4 + 4 + 2 + 1 = 19 bytes. The
  // double 1.0 ends in F0 3F and the float 0.5 in 3F, as their high bytes come last.
  EXPECT_THAT(bytes, ElementsAre(0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0x3F, 4, 3, 2, 1, 6, 5, 7));

  unsigned char copy[19];
  std::uint64_t copied = 0;
  // Asking for one byte more than the writer holds is refused.
  EXPECT_EQ(writer.GetMemoryCopy(20, copy, copied), E_FAIL);
  EXPECT_EQ(writer.GetMemoryCopy(19, copy, copied), S_OK);
  EXPECT_EQ(copied, 19u);
}

TEST(ValueStreams, BothReadersRefuseAnOverrunForGood) {
  const unsigned char bytes[] = {1, 2, 3, 4, 5, 6};
  MekRIXUVMemoryStreamReader memory;
  memory.Reset(bytes, sizeof bytes);
  MekRIXUVMathStreamReader math(bytes, sizeof bytes);
  // The casts give the braced list one element type, so the same checks can run on both forms.
  for (MekRIXUVStreamReader* reader :
       {static_cast<MekRIXUVStreamReader*>(&memory), static_cast<MekRIXUVStreamReader*>(&math)}) {
    std::uint32_t word = 0;
    reader->ReadULong(word);
    EXPECT_EQ(word, 0x04030201u);
    EXPECT_EQ(reader->GetBytesLeft(), 2u);
    double value = 42;
    // A double needs eight bytes and two are left. The read fails as a whole, and the destination
    // keeps its 42.
    reader->ReadDoubles(&value, 1);
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(reader->HasFailed());
    std::uint16_t half = 0;
    // Two bytes would have been enough for this read before the overrun. Now it is refused, and no
    // bytes count as left.
    reader->ReadUShort(half);
    EXPECT_EQ(half, 0);
    EXPECT_EQ(reader->GetBytesLeft(), 0u);
  }
  // Reset starts the memory reader afresh and clears the latched failure, so one reader can serve
  // several blobs.
  memory.Reset(bytes, sizeof bytes);
  EXPECT_FALSE(memory.HasFailed());
  MekClearReports();
}

// A write from no values, or a read into no destination, is refused as an overrun is: both forms stay failed, so that
// the envelope and the decoders see it.
TEST(ValueStreams, BothFormsRefuseMissingArraysForGood) {
  const std::vector<void (*)(MekRIXUVStreamWriter&)> writes = {
      [](MekRIXUVStreamWriter& writer) { writer.WriteDoubles(nullptr, 2); },
      [](MekRIXUVStreamWriter& writer) { writer.WriteFloats(nullptr, 2); },
      [](MekRIXUVStreamWriter& writer) { writer.WriteBytes(nullptr, 2); }};
  for (const auto write : writes) {
    MekRIXUVMemoryStreamWriter memory;
    MekRIXUVMathStreamWriter math;
    for (MekRIXUVStreamWriter* writer :
         {static_cast<MekRIXUVStreamWriter*>(&memory), static_cast<MekRIXUVStreamWriter*>(&math)}) {
      write(*writer);
      EXPECT_TRUE(writer->HasFailed());
      // A valid write afterwards must not hide the failure, since callers check only at the end.
      writer->WriteByte(1);
      EXPECT_TRUE(writer->HasFailed());
    }
  }
  const std::vector<void (*)(MekRIXUVStreamReader&)> reads = {
      [](MekRIXUVStreamReader& reader) { reader.ReadDoubles(nullptr, 1); },
      [](MekRIXUVStreamReader& reader) { reader.ReadFloats(nullptr, 1); },
      [](MekRIXUVStreamReader& reader) { reader.ReadBytes(nullptr, 1); }};
  // Nine bytes are enough for the largest of the reads, a double, so the missing destination is
  // the only reason to refuse.
  const unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (const auto read : reads) {
    MekRIXUVMemoryStreamReader memory;
    memory.Reset(bytes, sizeof bytes);
    MekRIXUVMathStreamReader math(bytes, sizeof bytes);
    for (MekRIXUVStreamReader* reader :
         {static_cast<MekRIXUVStreamReader*>(&memory), static_cast<MekRIXUVStreamReader*>(&math)}) {
      read(*reader);
      EXPECT_TRUE(reader->HasFailed());
      EXPECT_EQ(reader->GetBytesLeft(), 0u);
    }
  }
  MekClearReports();
}

TEST(ValueStreams, GrowToFourTimesWhatTheyHold) {
  MekRIXUVGrowableWriteBuffer buffer;
  ASSERT_NE(buffer.Reserve(3), nullptr);
  // A small first request gets a minimum capacity of 32. The second needs 3 + 30 = 33 bytes, which
  // no longer fit, and the capacity becomes 4 * 33 = 132, counting the new request as well as the
  // old content.
  EXPECT_EQ(buffer.GetCapacity(), 32u);
  ASSERT_NE(buffer.Reserve(30), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 132u);
  EXPECT_EQ(buffer.GetLength(), 33u);
}

TEST(ByteBlocks, AreBoundedByTheBytesLeft) {
  const unsigned char bytes[] = {9, 8, 7};
  MekRIXUVMemoryStreamReader reader;
  reader.Reset(bytes, sizeof bytes);
  unsigned char* block = nullptr;
  // The length is compared with the three bytes left. The refusal takes nothing from the reader
  // and does not latch, as the reads below still start at the 9.
  EXPECT_EQ(ReadNewByteBlock(reader, 4, block), E_FAIL);
  EXPECT_EQ(block, nullptr);
  MekFailAllocation(1);
  // A failed allocation also leaves the reading position alone, so the same request succeeds when
  // it is repeated.
  EXPECT_EQ(ReadNewByteBlock(reader, 2, block), E_OUTOFMEMORY);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(ReadNewByteBlock(reader, 2, block), S_OK);
  EXPECT_THAT(std::vector(block, block + 2), ElementsAre(9, 8));
  // The block belongs to the caller, who frees it with MekRIXUVFree.
  MekRIXUVFree(block);
  // A length of zero is valid and gives no block, so S_OK alone does not mean that there is a
  // pointer to use.
  EXPECT_EQ(ReadNewByteBlock(reader, 0, block), S_OK);
  EXPECT_EQ(block, nullptr);
}

// A record that writes what it is given and reads one word.
class ProbeMesh : public MekRIXUVCompressedMeshBase {
 public:
  void Reset() override { ++resets; }
  // This returns S_OK whatever the writer made of the bytes, so any failure seen by the tests
  // comes from Bufferize's own checks. An empty payload writes nothing at all.
  MekStatus Encode(MekRIXUVStreamWriter& writer, const MekRIXUVTessCodeVersion&) override {
    if (!payload.empty()) writer.WriteBytes(payload.data(), static_cast<unsigned>(payload.size()));
    return S_OK;
  }
  // Reading one word needs four bytes. The calls are counted so that a test can tell a refused
  // blob from a failed decode.
  MekStatus Decode(MekRIXUVStreamReader& reader, const MekRIXUVTessCodeVersion&, MekRIXUVCacheMemPool*) override {
    ++decodes;
    reader.ReadULong(word);
    return reader.HasFailed() ? E_FAIL : S_OK;
  }
  std::vector<unsigned char> payload;
  std::uint32_t word = 0;
  int resets = 0, decodes = 0;
};

TEST(Envelope, RoundTripsThroughBlobsOfBothForms) {
  auto* pool = new MekRIXUVEdgeCacheMemPool;
  for (const auto version : {MekRIXUVTessCodeVersion::First(), MekRIXUVTessCodeVersion::L17QX4_1()}) {
    ProbeMesh mesh;
    mesh.payload = {1, 2, 3, 4};
    unsigned char* blob = nullptr;
    std::uint32_t size = 0;
    ASSERT_EQ(Bufferize(mesh, version, blob, size), S_OK);
    EXPECT_EQ(size, 4u);
    ASSERT_EQ(Unbufferize(mesh, version, blob, size, pool), S_OK);
    EXPECT_EQ(mesh.word, 0x04030201u);
    // The record is reset once, by Unbufferize before it decodes; Bufferize leaves the record as
    // it is.
    EXPECT_EQ(mesh.resets, 1);
    FreeBlob(blob);
    EXPECT_EQ(blob, nullptr);
  }
  // The pool is given up through Release, not deleted, and only after the last decode that was
  // handed it.
  pool->Release();
}

TEST(Envelope, FailsOnEmptyRecordsAndEmptyBlobs) {
  ProbeMesh mesh;
  unsigned char* blob = nullptr;
  std::uint32_t size = 0;
  // Encode succeeds here but writes nothing, and a blob without bytes counts as a failure.
  EXPECT_EQ(Bufferize(mesh, MekRIXUVTessCodeVersion::L17QX4_1(), blob, size), E_FAIL);
  EXPECT_EQ(blob, nullptr);
  const unsigned char byte = 0;
  EXPECT_EQ(Unbufferize(mesh, MekRIXUVTessCodeVersion::L17QX4_1(), &byte, 0, nullptr), E_FAIL);
  // An empty blob is refused before Decode is called, yet the record has been reset, so its old
  // content is not kept.
  EXPECT_EQ(mesh.decodes, 0);
  EXPECT_EQ(mesh.resets, 1);

  // Requests: the writer, its block, the blob.
  mesh.payload = {1};
  // Losing the writer or the blob is reported as out of memory. Losing the writer's block only
  // shows as a failed write, so it ends as the general E_FAIL.
  for (const auto& [failing, status] : {std::pair{1L, E_OUTOFMEMORY}, {2L, E_FAIL}, {3L, E_OUTOFMEMORY}}) {
    MekFailAllocation(failing);
    EXPECT_EQ(Bufferize(mesh, MekRIXUVTessCodeVersion::L17QX4_1(), blob, size), status) << failing;
    EXPECT_EQ(blob, nullptr);
  }
  MekFailAllocation(0);
  MekClearReports();
}

TEST(Envelope, LendsThePoolsReadersFromVersionThree) {
  auto* pool = new MekRIXUVFaceCacheMemPool;
  const unsigned char bytes[] = {1};
  const auto latest = MekRIXUVTessCodeVersion::L17QX4_1();
  // The addresses are compared to prove that the readers are the pool's own and not new ones. The
  // pool keeps ownership, and the first two are simply left to it.
  EXPECT_EQ(CreateReader(latest, pool, MekRIXUVPoolReader::kFirst, bytes, 1), &pool->GetFirstReader());
  EXPECT_EQ(CreateReader(latest, pool, MekRIXUVPoolReader::kSecond, bytes, 1), &pool->GetSecondReader());
  MekRIXUVStreamReader* third = CreateReader(latest, pool, MekRIXUVPoolReader::kThird, bytes, 1);
  EXPECT_EQ(third, &pool->GetThirdReader());
  // Releasing a lent reader clears the caller's pointer, so it cannot be used by mistake after it
  // has gone back.
  ReleaseReader(latest, pool, third);
  EXPECT_EQ(third, nullptr);
  pool->Release();

  auto* edgePool = new MekRIXUVEdgeCacheMemPool;
  // An edge pool has no third reader to lend, so the request gives null, and callers have to check
  // for that.
  EXPECT_EQ(CreateReader(latest, edgePool, MekRIXUVPoolReader::kThird, bytes, 1), nullptr);
  edgePool->Release();
  MekClearReports();
}

}  // namespace
