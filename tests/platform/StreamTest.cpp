/*
 * Checks the memory stream that writes plain numbers one after another and reads them back in the
 * same order. The bytes are little-endian with nothing between them, so single values and arrays
 * can be mixed freely between writer and reader. A read past the end fails the stream for good.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

#include "platform/stream/MekMathStream.h"

namespace {

using ::testing::ElementsAre;

std::vector<unsigned char> BytesOf(const MekMathStream& stream) {
  return {stream.GetData(), stream.GetData() + stream.GetLength()};
}

TEST(MathStream, WritesLittleEndianWithoutHeaderOrPadding) {
  MekMathStream stream;
  stream.WriteUChar(0xAB);
  stream.WriteUShort(0x1234);
  stream.WriteULong(0x89ABCDEF);
  stream.WriteFloat(1.0f);
  stream.WriteDouble(-2.0);
  // 1 + 2 + 4 + 4 + 8 bytes make 19. 1.0f is 0x3F800000 and -2.0 is 0xC000000000000000, each with
  // its lowest byte first.
  EXPECT_THAT(BytesOf(stream), ElementsAre(0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0,
                                           0, 0, 0x00, 0xC0));
  EXPECT_EQ(stream.GetLength(), 19u);
}

TEST(MathStream, ReadsSingleValuesAsArraysAndConversely) {
  MekMathStream writer;
  const std::uint32_t words[] = {7, 8, 9};
  writer.WriteULong(words, 3);
  writer.WriteDouble(0.5);
  writer.WriteDouble(0.25);

  MekMathStream reader(writer.GetData(), writer.GetLength());
  std::uint32_t first = 0, rest[2] = {};
  double halves[2] = {};
  EXPECT_TRUE(reader.ReadULong(first) && reader.ReadULong(rest, 2) && reader.ReadDouble(halves, 2));
  EXPECT_EQ(first, 7u);
  EXPECT_THAT(rest, ElementsAre(8u, 9u));
  EXPECT_THAT(halves, ElementsAre(0.5, 0.25));
  EXPECT_EQ(reader.GetBytesLeft(), 0u);
}

TEST(MathStream, FailsForGoodOnAnOverrunAndLeavesTheDestination) {
  const unsigned char bytes[] = {1, 2, 3, 4, 5, 6};
  MekMathStream reader(bytes, sizeof bytes);
  std::uint16_t word = 0;
  double value = 42;
  EXPECT_TRUE(reader.ReadUShort(word));
  // Four bytes are left and a double needs eight. The failure also gives up those four, so the
  // next short fails although it would have fitted.
  EXPECT_FALSE(reader.ReadDouble(value));
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(reader.HasFailed());
  EXPECT_FALSE(reader.ReadUShort(word));
  EXPECT_EQ(word, 0x0201);
  EXPECT_EQ(reader.GetBytesLeft(), 0u);
}

TEST(MathStream, CopiesItsMemoryOnlyIntoRoomEnough) {
  MekMathStream stream;
  stream.WriteULong(5);
  unsigned char small[3], exact[4];
  std::size_t copied = 99;
  // A refused copy still writes the count, replacing 99 by 0.
  EXPECT_EQ(stream.GetMemoryCopy(sizeof small, small, copied), E_FAIL);
  EXPECT_EQ(copied, 0u);
  EXPECT_EQ(stream.GetMemoryCopy(sizeof exact, exact, copied), S_OK);
  EXPECT_EQ(copied, 4u);
  EXPECT_THAT(exact, ElementsAre(5, 0, 0, 0));
}

}  // namespace
