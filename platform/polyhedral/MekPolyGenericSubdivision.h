#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"

// A list of normalised parameters, each from 0 to 1, such as the points of an edge or the lines of a grid, with a
// compact byte form that models store. The form is lossless: every value comes back bit for bit.
//
// The compact form, which never changes:
//   byte 0          the form, 1;
//   count           an unsigned LEB128 number (7 bits a byte, low group first, high bit set on all but the last);
//   one per value   the zigzag LEB128 of the difference, as 64-bit integers, between the value's bits and those of
//                   its prediction: 0 for the first value, the first for the second, then the linear extrapolation
//                   p + (p - q) of the two before it, brought into [0, 1].
// A regular list thus costs one or two bytes a value, and no value costs less than one: the count of any bytes is
// bounded by their size, and decoding allocates no more than they justify. The bytes are never empty.
class MekPolyGenericSubdivision {
 public:
  static constexpr unsigned char kForm = 1;

  MekPolyGenericSubdivision() = default;
  explicit MekPolyGenericSubdivision(std::span<const double> parameters)
      : _Parameters(parameters.begin(), parameters.end()) {}

  const std::vector<double>& GetParameters() const { return _Parameters; }

  // E_FAIL for a value that is not a number from 0 to 1, or a list longer than 2^31 - 1.
  MekStatus ComputeCompactData(std::vector<unsigned char>& bytes) const;

  // The number of values of compact bytes, or -1 when they are not a well-formed list of values from 0 to 1.
  static int GetCount(const unsigned char* bytes, std::size_t size);
  // Appends the values; E_FAIL, with the list as it was, for bytes that are not well formed.
  static MekStatus ComputeFromCompactData(const unsigned char* bytes, std::size_t size, MekRawColldouble& values);
  // Writes exactly count values: the count, or a negative number when the bytes are not well formed or hold another
  // number of values. Never writes more than count values.
  static int ComputeFromCompactData(const unsigned char* bytes, std::size_t size, double* values, int count);

 private:
  std::vector<double> _Parameters;
};
