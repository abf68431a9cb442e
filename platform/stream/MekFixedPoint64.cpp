/*
 * Converts doubles to numbers with a 64-bit significand and back, and adds or subtracts them with
 * integer arithmetic. The top bit of a nonzero significand is kept set, which the carry test in
 * Add relies on.
 */
#include "platform/stream/MekFixedPoint64.h"

#include <bit>
#include <cmath>

namespace MekFixedPoint64 {

namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// C++ does not define a shift by 64 or more, so such a shift is answered with 0 here.
std::uint64_t ShiftRight(std::uint64_t value, int shift) { return shift >= 64 ? 0 : value >> shift; }

Number Normalised(std::uint64_t significand, int exponent, int sign) {
  if (significand == 0) return {};
  const int shift = std::countl_zero(significand);
  return {significand << shift, exponent - shift, sign};
}

}  // namespace

Number Number::FromDouble(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  if (field == 0) return {};
  // Sets bit 52, the implicit leading one, and shifts it to bit 63, pushing the sign and exponent
  // bits out. 1.0 becomes significand 2^63 with exponent 0.
  return {(bits | 0xFFF0000000000000ull) << 11, field - 1023, static_cast<int>(bits >> 63)};
}

double Number::ToDouble() const {
  if (significand == 0) return 0.0;
  const double magnitude = std::ldexp(static_cast<double>(significand >> 11), exponent - 52);
  return sign ? -magnitude : magnitude;
}

Number Add(const Number& a, const Number& b, int subtract) {
  const int bSign = b.sign ^ (subtract ? 1 : 0);
  if (b.significand == 0) return a;
  if (a.significand == 0) return {b.significand, b.exponent, bSign};
  // The operand with the smaller exponent is shifted down to the larger one.
  const int exponent = a.exponent > b.exponent ? a.exponent : b.exponent;
  const std::uint64_t ma = ShiftRight(a.significand, exponent - a.exponent);
  const std::uint64_t mb = ShiftRight(b.significand, exponent - b.exponent);
  if (a.sign == bSign) {
    const std::uint64_t sum = ma + mb;
    // A sum that wrapped is smaller than its operand. 1 + 1 wraps to 0; the carry comes back as
    // the top bit with exponent 1, which is 2.
    if (sum < ma) return {(sum >> 1) | kTopBit, exponent + 1, a.sign};
    return Normalised(sum, exponent, a.sign);
  }
  // The smaller is taken from the larger, whose sign the result gets. 1.5 - 1 leaves 2^62, which
  // is shifted up by one to exponent -1, so 0.5.
  return ma >= mb ? Normalised(ma - mb, exponent, a.sign) : Normalised(mb - ma, exponent, bSign);
}

}  // namespace MekFixedPoint64
