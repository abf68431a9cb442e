/*
 * Checks the bit-level stream and the compact count coding built on it. Most tests pack fields
 * through a MekRIXUVBitStream over a byte writer, call Finish so that the last partial byte
 * reaches that writer, then open a second bit stream over the bytes and read the fields back in
 * the same order and widths. The refusal tests pin down that a failure is sticky and that a failed
 * read leaves its destination alone. Reports are global to the process, so tests that provoke them
 * clear them again.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/stream/MekMathStream.h"
#include "platform/system/MekReports.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVMemoryStreamReader.h"
#include "tessellation/codec/MekRIXUVMemoryStreamWriter.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<unsigned char> BytesOf(const MekRIXUVMemoryStreamWriter& writer) {
  // The two pointers select the range constructor, so this copies the bytes out and the result
  // does not depend on the writer afterwards.
  return {writer.GetData(), writer.GetData() + writer.GetLength()};
}

// The bits of a finished stream, least significant first, up to a count.
std::vector<int> BitsOf(const std::vector<unsigned char>& bytes, std::size_t count) {
  std::vector<int> bits;
  // Bit 0 is the lowest bit of the first byte and bit 8 the lowest of the second. There is no
  // bounds check, so count must not exceed eight times the number of bytes.
  for (std::size_t i = 0; i < count; ++i) bits.push_back((bytes[i / 8] >> (i % 8)) & 1);
  return bits;
}

TEST(BitStream, PacksFieldsLeastSignificantBitFirst) {
  MekRIXUVMemoryStreamWriter writer;
  MekRIXUVBitStream out(writer);
  out.WriteBit(true);
  EXPECT_EQ(out.WriteBits(7, 3, 5), S_OK);
  EXPECT_EQ(out.WriteBits(511, 9, 300), S_OK);
  EXPECT_EQ(out.Finish(), S_OK);
  // The fields add up as 1 + (5 << 1) + (300 << 4) = 4811 = 0x12CB, low byte first. Thirteen bits
  // are used, and the three left over in the second byte are zero.
  EXPECT_THAT(BytesOf(writer), ElementsAre(0xCB, 0x12));

  MekRIXUVMemoryStreamReader reader;
  reader.Reset(writer.GetData(), 2);
  MekRIXUVBitStream in(reader);
  bool bit = false;
  std::uint32_t five = 0, three_hundred = 0;
  EXPECT_EQ(in.ReadBit(bit), S_OK);
  EXPECT_EQ(in.ReadBits(3, five), S_OK);
  EXPECT_EQ(in.ReadBits(9, three_hundred), S_OK);
  EXPECT_TRUE(bit);
  EXPECT_EQ(five, 5u);
  EXPECT_EQ(three_hundred, 300u);
}

// Fields of every width at every offset, through both kinds of stream, read back as written.
TEST(BitStream, RoundTripsEveryWidthAtEveryOffset) {
  std::vector<std::pair<unsigned, std::uint32_t>> fields;
  for (unsigned offset = 0; offset < 8; ++offset)
    for (unsigned width = 1; width <= 31; ++width) {
      // A short filler field shifts where the next field starts. Width 0 is refused by the stream,
      // so offset 0 uses a one-bit filler as well. Positions accumulate over the whole stream, so
      // the offset is a shift, not an absolute bit position.
      fields.emplace_back(offset == 0 ? 1 : offset, 1);
      // The multiplier varies the pattern from width to width, and the mask keeps the value within
      // its field. A width of 31 is the largest that the stream takes, and it also keeps the shift
      // within 32 bits.
      fields.emplace_back(width, (0x5A5A5A5Au + width * 977u) & ((std::uint32_t{1} << width) - 1));
    }
  MekMathStream math;
  MekRIXUVBitStream out(math);
  // The largest possible maximum keeps the range check out of play, so only the width limits the
  // value.
  for (const auto& [width, value] : fields) ASSERT_EQ(out.WriteBits(0xFFFFFFFF, width, value), S_OK);
  ASSERT_EQ(out.Finish(), S_OK);

  MekMathStream copy(math.GetData(), math.GetLength());
  MekRIXUVBitStream in(copy);
  for (const auto& [width, value] : fields) {
    std::uint32_t read = 0;
    ASSERT_EQ(in.ReadBits(width, read), S_OK);
    ASSERT_EQ(read, value) << width;
  }
}

TEST(BitStream, RefusesBadWritesAndThenItsFinish) {
  // Each tuple breaks one rule: 11 fits four bits but exceeds its maximum of 10, widths 0 and 32
  // lie outside 1 to 31, and 8 is below its maximum but needs four bits, not three.
  for (const auto& [maxValue, width, value] :
       {std::tuple{10u, 4u, 11u}, {10u, 0u, 0u}, {0xFFFFFFFFu, 32u, 1u}, {0xFFFFFFFFu, 3u, 8u}}) {
    MekRIXUVMemoryStreamWriter writer;
    MekRIXUVBitStream out(writer);
    EXPECT_EQ(out.WriteBits(maxValue, width, value), E_FAIL);
    EXPECT_EQ(out.Finish(), E_FAIL);
    // After a refused write even Finish passes nothing on, so a damaged stream cannot be taken for
    // a short one.
    EXPECT_EQ(writer.GetLength(), 0u) << width;
  }
}

TEST(BitStream, ReadsOfWidthZeroOrThirtyTwoFailAndLatch) {
  const unsigned char bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (const unsigned width : {0u, 32u}) {
    // Clearing inside the loop makes the failure count below belong to this width alone.
    MekClearReports();
    MekRIXUVMemoryStreamReader reader;
    reader.Reset(bytes, sizeof bytes);
    MekRIXUVBitStream in(reader);
    std::uint32_t value = 7;
    EXPECT_EQ(in.ReadBits(width, value), E_FAIL);
    EXPECT_EQ(MekGetReports().checkFailures, 1);
    // Three bits would be a valid read with 40 bits available. It fails only because the earlier
    // refusal has latched.
    EXPECT_EQ(in.ReadBits(3, value), E_FAIL);
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(in.HasFailed());
  }
  MekClearReports();
}

TEST(BitStream, AReadPastTheEndLatchesAndLeavesItsDestination) {
  const unsigned char bytes[] = {0xA5};
  MekRIXUVMemoryStreamReader reader;
  reader.Reset(bytes, sizeof bytes);
  MekRIXUVBitStream in(reader);
  std::uint32_t value = 0;
  EXPECT_EQ(in.ReadBits(5, value), S_OK);
  EXPECT_EQ(in.GetBitsLeft(), 3u);
  value = 99;
  // Three bits remain, so a request for four fails as a whole instead of delivering a partial
  // value.
  EXPECT_EQ(in.ReadBits(4, value), E_FAIL);
  EXPECT_EQ(value, 99u);
  bool bit = false;
  // One bit would still have fitted into the three that were left, but a latched stream refuses it
  // and reports no bits left.
  EXPECT_EQ(in.ReadBit(bit), E_FAIL);
  EXPECT_EQ(in.GetBitsLeft(), 0u);
  MekClearReports();
}

TEST(BitStream, CountsBits) {
  std::uint32_t mask = 0;
  for (const auto& [value, bits] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 2u}, {3u, 2u}, {4u, 3u}, {0xFFFFFFFFu, 32u}})
    EXPECT_EQ(MekRIXUVBitStream::GetNbBits(value), bits) << value;
  // The optional mask has as many low bits set as are counted: 4 needs three bits, so the mask is
  // (1 << 3) - 1 = 7. Zero needs none and gives an empty mask.
  EXPECT_EQ(MekRIXUVBitStream::GetNbBits(4, &mask), 3u);
  EXPECT_EQ(mask, 7u);
  MekRIXUVBitStream::GetNbBits(0, &mask);
  EXPECT_EQ(mask, 0u);
}

// The first operation fixes the mode: a read stream refuses writes and its Finish, and the quiet Finish leaves it.
TEST(BitStream, KeepTheModeOfTheirFirstOperation) {
  const unsigned char bytes[] = {1, 2};
  MekRIXUVMemoryStreamReader reader;
  reader.Reset(bytes, 2);
  MekRIXUVBitStream in(reader);
  bool bit = false;
  EXPECT_EQ(in.ReadBit(bit), S_OK);
  MekClearReports();
  // Cleanup code can call this without knowing the mode: on a read stream it does nothing and
  // reports nothing, whereas Finish fails there.
  in.FinishIfWriting();
  EXPECT_EQ(MekGetReports().Count(), 0);
  EXPECT_EQ(in.WriteBits(1, 1, 1), E_FAIL);
  EXPECT_STREQ(MekGetReports().firstText, "ExpressionCheck:IsInitializedForWrite()");
  EXPECT_EQ(in.Finish(), E_FAIL);

  MekRIXUVMemoryStreamWriter writer;
  MekRIXUVBitStream out(writer);
  out.WriteBit(true);
  out.FinishIfWriting();
  EXPECT_THAT(BytesOf(writer), ElementsAre(0x01));
  out.WriteBit(true);  // after its finish
  // The count runs from the clear above, so it includes the refusals on the read stream too.
  EXPECT_GE(MekGetReports().checkFailures, 2);
  std::uint32_t value = 0;
  EXPECT_EQ(out.ReadBits(1, value), E_FAIL);
  MekClearReports();
}

struct CompactCase {
  std::uint32_t count;
  std::vector<int> bits;
};

TEST(CompactCount, WritesTheThreeFormsAndReadsThemBack) {
  // A count of 1 is the bit 0, and 2 is the bits 1, 0. From 3 on, the prefix 1, 1 is followed by a
  // five-bit width and then count - 2 in that width. For 1000 the width is 10 and the value 998,
  // which makes 2 + 5 + 10 = 17 bits, or three bytes.
  const CompactCase cases[] = {
      {1, {0}},
      {2, {1, 0}},
      {3, {1, 1, 1, 0, 0, 0, 0, 1}},
      {1000, {1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1}},
  };
  for (const CompactCase& test : cases) {
    MekRIXUVMemoryStreamWriter writer;
    MekRIXUVBitStream out(writer);
    ASSERT_EQ(WriteCompactCount(out, test.count), S_OK);
    ASSERT_EQ(out.Finish(), S_OK);
    const std::vector<unsigned char> bytes = BytesOf(writer);
    EXPECT_EQ(bytes.size(), (test.bits.size() + 7) / 8);
    EXPECT_THAT(BitsOf(bytes, test.bits.size()), ElementsAreArray(test.bits)) << test.count;

    MekRIXUVMemoryStreamReader reader;
    reader.Reset(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    MekRIXUVBitStream in(reader);
    std::uint32_t count = 0;
    EXPECT_EQ(ReadCompactCount(in, count), S_OK);
    EXPECT_EQ(count, test.count);
  }
  MekRIXUVMemoryStreamWriter writer;
  MekRIXUVBitStream threeOut(writer);
  WriteCompactCount(threeOut, 3);
  threeOut.Finish();
  EXPECT_THAT(BytesOf(writer), ElementsAre(0x87));
}

TEST(CompactCount, RefusesZeroAndAWidthOfZero) {
  MekRIXUVMemoryStreamWriter writer;
  MekRIXUVBitStream out(writer);
  EXPECT_EQ(WriteCompactCount(out, 0), E_FAIL);

  const unsigned char zeroWidth[] = {0x03, 0x00};  // 1, 1, then width 0
  MekRIXUVMemoryStreamReader reader;
  reader.Reset(zeroWidth, sizeof zeroWidth);
  MekRIXUVBitStream in(reader);
  std::uint32_t count = 5;
  EXPECT_EQ(ReadCompactCount(in, count), E_FAIL);
  // The failed read leaves the caller's count as it was.
  EXPECT_EQ(count, 5u);
  MekClearReports();
}

}  // namespace
