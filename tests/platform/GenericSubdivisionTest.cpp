/*
 * Packs lists of values from 0 to 1 into bytes and unpacks them, and checks that they return bit
 * for bit, that regular lists stay small and that bad input gives an error. Compact is the common
 * way in; the results are read through GetCount, a collection or an array of the caller's.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/polyhedral/MekPolyGenericSubdivision.h"

namespace {

using ::testing::ElementsAre;

std::vector<unsigned char> Compact(const std::vector<double>& values) {
  std::vector<unsigned char> bytes;
  EXPECT_EQ(MekPolyGenericSubdivision(values).ComputeCompactData(bytes), S_OK);
  return bytes;
}

TEST(GenericSubdivision, RandomIncreasingListsComeBackBitForBit) {
  std::mt19937_64 random(121);
  for (int round = 0; round < 200; ++round) {
    std::uniform_real_distribution<double> unit;
    // Lengths run from 2 to 38 as the rounds go by.
    std::vector<double> values(2 + round % 37);
    for (double& value : values) value = unit(random);
    std::sort(values.begin(), values.end());
    values.front() = 0;
    // Odd rounds keep their random last value, so lists that stop short of 1 are covered too.
    if (round % 2 == 0) values.back() = 1;
    const std::vector<unsigned char> bytes = Compact(values);
    MekRawColldouble back;
    ASSERT_EQ(MekPolyGenericSubdivision::ComputeFromCompactData(bytes.data(), bytes.size(), back), S_OK);
    ASSERT_EQ(back.Size(), static_cast<int>(values.size()));
    // The collection counts from 1, so values[i] is found at i + 1. Bits are compared, so a
    // rounding in the last place would show.
    for (std::size_t i = 0; i < values.size(); ++i)
      ASSERT_EQ(std::bit_cast<std::uint64_t>(back[static_cast<int>(i) + 1]), std::bit_cast<std::uint64_t>(values[i]));
    EXPECT_EQ(MekPolyGenericSubdivision::GetCount(bytes.data(), bytes.size()), static_cast<int>(values.size()));
  }
}

TEST(GenericSubdivision, RegularListsCostAboutAByteAValue) {
  std::vector<double> values;
  for (int i = 0; i <= 64; ++i) values.push_back(i / 64.0);
  // For 65 values the bound is 132 bytes, against 520 for plain doubles.
  EXPECT_LE(Compact(values).size(), 2 + 2 * values.size());
  EXPECT_THAT(Compact({}), ElementsAre(1, 0));
  EXPECT_THAT(Compact({0, 1}).front(), 1);
}

TEST(GenericSubdivision, RefusesValuesOutsideTheUnitInterval) {
  std::vector<unsigned char> bytes;
  for (const double wrong : {-0.1, 1.5, std::nan("")})
    EXPECT_EQ(MekPolyGenericSubdivision(std::vector<double>{0.0, wrong}).ComputeCompactData(bytes), E_FAIL);
}

TEST(GenericSubdivision, FillsACallersArrayOnlyWithTheRightCount) {
  const std::vector<unsigned char> bytes = Compact({0, 0.5, 1});
  double values[4] = {7, 7, 7, 7};
  // Room for two while the bytes hold three: the answer is negative and the array is not touched,
  // not even in part.
  EXPECT_LT(MekPolyGenericSubdivision::ComputeFromCompactData(bytes.data(), bytes.size(), values, 2), 0);
  EXPECT_THAT(values, ElementsAre(7, 7, 7, 7));
  EXPECT_EQ(MekPolyGenericSubdivision::ComputeFromCompactData(bytes.data(), bytes.size(), values, 3), 3);
  EXPECT_THAT(values, ElementsAre(0, 0.5, 1, 7));
}

// Every prefix fails, and every single-bit flip fails or gives values from 0 to 1, no more of them than bytes.
TEST(GenericSubdivision, HostileBytesGiveAnErrorOrValuesInRange) {
  std::vector<double> values;
  for (int i = 0; i < 20; ++i) values.push_back(i / 19.0);
  const std::vector<unsigned char> bytes = Compact(values);
  for (std::size_t length = 0; length < bytes.size(); ++length)
    EXPECT_EQ(MekPolyGenericSubdivision::GetCount(bytes.data(), length), -1) << length;
  for (std::size_t bit = 0; bit < 8 * bytes.size(); ++bit) {
    std::vector<unsigned char> flipped = bytes;
    flipped[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    MekRawColldouble back;
    // Refusal is a good outcome here. Bytes that still decode have to keep to the bounds checked
    // below, whatever values they give.
    if (MekPolyGenericSubdivision::ComputeFromCompactData(flipped.data(), flipped.size(), back) != S_OK) continue;
    EXPECT_LE(back.Size(), static_cast<int>(flipped.size()));
    for (const double value : back) EXPECT_TRUE(value >= 0 && value <= 1) << bit;
  }
}

}  // namespace
