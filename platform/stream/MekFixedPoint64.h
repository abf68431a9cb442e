#pragma once

#include <cstdint>

// Binary floating point with a 64-bit significand, for predicting doubles by exact-enough sums and differences.
namespace MekFixedPoint64 {

// sign × significand × 2^(exponent − 63); the significand has its leading one in the top bit, or is 0 for zero.
struct Number {
  std::uint64_t significand = 0;
  int exponent = 0;
  int sign = 0;  // 1 for a negative number

  // The double's fields as they are: its 53-bit significand with the leading one made explicit, its unbiased
  // exponent and its sign bit; zero for a double whose exponent field is 0.
  static Number FromDouble(double value);
  // Truncated to the nearest double towards zero.
  double ToDouble() const;
};

// The sum a + b with subtract 0, the difference a − b with subtract 1; low bits beyond 64 are truncated.
Number Add(const Number& a, const Number& b, int subtract);
inline void Copy(const Number& from, Number& to) { to = from; }

}  // namespace MekFixedPoint64
