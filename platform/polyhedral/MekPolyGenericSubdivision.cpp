/*
 * Packs a list of parameters into bytes and back by storing how far each value's bit pattern lies
 * from a predicted one. The encoder checks the whole list before it writes. The three decoding
 * entries share CompactReader, whose cursor makes the order fixed: ReadCount first, then
 * ReadValues once. Encoder and reader must compute identical predictions, since a change in only
 * one of them makes stored bytes decode to other values.
 */
#include "platform/polyhedral/MekPolyGenericSubdivision.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr std::uint64_t kMaxCount = 0x7FFFFFFF;

// NaN fails both comparisons, so it is refused along with values out of range.
bool IsNormalised(double value) { return value >= 0 && value <= 1; }

double Prediction(const double* values, std::size_t index) {
  if (index == 0) return 0;
  if (index == 1) return values[0];
  // With 0.25 and 0.5 before it, the prediction is 0.75; with 0.5 and 1, the extrapolated 1.5
  // becomes 1.
  const double extrapolated = values[index - 1] + (values[index - 1] - values[index - 2]);
  return extrapolated < 0 ? 0 : (extrapolated > 1 ? 1 : extrapolated);
}

void PutNumber(std::uint64_t number, std::vector<unsigned char>& bytes) {
  while (number >= 0x80) {
    // The cast keeps the low eight bits, and the set high bit says more follow: 300 becomes 0xAC,
    // 0x02.
    bytes.push_back(static_cast<unsigned char>(number | 0x80));
    number >>= 7;
  }
  bytes.push_back(static_cast<unsigned char>(number));
}

// Reads the bytes without keeping the values, or into a destination of at most capacity values.
class CompactReader {
 public:
  CompactReader(const unsigned char* bytes, std::size_t size) : _Bytes(bytes), _Size(bytes ? size : 0) {}

  // The count, or -1 for a wrong form or a count that the bytes cannot hold.
  std::int64_t ReadCount() {
    if (_Size == 0 || _Bytes[0] != MekPolyGenericSubdivision::kForm) return -1;
    _Position = 1;
    std::uint64_t count = 0;
    // Each value takes at least one byte, so a count above the bytes left is refused before a
    // caller allocates for it.
    if (!GetNumber(count) || count > kMaxCount || count > _Size - _Position) return -1;
    return static_cast<std::int64_t>(count);
  }

  // Reads every value; stores the first `capacity` in `values` when it is set.
  bool ReadValues(std::int64_t count, double* values) {
    double previous[2] = {0, 0};
    for (std::int64_t index = 0; index < count; ++index) {
      std::uint64_t zigzag = 0;
      if (!GetNumber(zigzag)) return false;
      // Undoes the zigzag in unsigned arithmetic: 2 gives 1, and 1 gives all ones, which is -1
      // once the addition below wraps.
      const std::uint64_t difference = (zigzag >> 1) ^ (~(zigzag & 1) + 1);
      // Must match Prediction step for step; two previous values suffice, so reading works without
      // a destination.
      const double predicted =
          index == 0 ? 0 : (index == 1 ? previous[1] : Clamp(previous[1] + (previous[1] - previous[0])));
      const double value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(predicted) + difference);
      if (!IsNormalised(value)) return false;
      previous[0] = previous[1];
      previous[1] = value;
      if (values) values[index] = value;
    }
    // Bytes left over after the last value make the whole form invalid.
    return _Position == _Size;
  }

 private:
  static double Clamp(double value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }

  bool GetNumber(std::uint64_t& number) {
    number = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (_Position >= _Size) return false;
      const unsigned char byte = _Bytes[_Position++];
      // Nine groups fill 63 bits, so the tenth byte may only bring bit 63.
      if (shift == 63 && byte > 1) return false;
      number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }

  const unsigned char* _Bytes;
  std::size_t _Size;
  std::size_t _Position = 0;
};

}  // namespace

MekStatus MekPolyGenericSubdivision::ComputeCompactData(std::vector<unsigned char>& bytes) const {
  bytes.clear();
  if (_Parameters.size() > kMaxCount) return E_FAIL;
  // Checked before the first byte is written, so a failure leaves the output empty.
  for (const double value : _Parameters)
    if (!IsNormalised(value)) return E_FAIL;
  bytes.push_back(kForm);
  PutNumber(_Parameters.size(), bytes);
  for (std::size_t index = 0; index < _Parameters.size(); ++index) {
    const std::uint64_t difference = std::bit_cast<std::uint64_t>(_Parameters[index]) -
                                     std::bit_cast<std::uint64_t>(Prediction(_Parameters.data(), index));
    const auto signedDifference = static_cast<std::int64_t>(difference);
    // The sign shift gives all ones for a negative difference, so small ones of either sign stay
    // short: -1 becomes 1, and 1 becomes 2.
    PutNumber((difference << 1) ^ static_cast<std::uint64_t>(signedDifference >> 63), bytes);
  }
  return S_OK;
}

int MekPolyGenericSubdivision::GetCount(const unsigned char* bytes, std::size_t size) {
  CompactReader reader(bytes, size);
  const std::int64_t count = reader.ReadCount();
  if (count < 0 || !reader.ReadValues(count, nullptr)) return -1;
  return static_cast<int>(count);
}

MekStatus MekPolyGenericSubdivision::ComputeFromCompactData(const unsigned char* bytes, std::size_t size,
                                                            MekRawColldouble& values) {
  CompactReader reader(bytes, size);
  const std::int64_t count = reader.ReadCount();
  if (count < 0) return E_FAIL;
  const int first = values.Size();
  values.Resize(first + static_cast<int>(count));
  if (!reader.ReadValues(count, values.data() + first)) {
    // Drops the values decoded before the failure.
    values.Resize(first);
    return E_FAIL;
  }
  return S_OK;
}

int MekPolyGenericSubdivision::ComputeFromCompactData(const unsigned char* bytes, std::size_t size, double* values,
                                                      int count) {
  CompactReader reader(bytes, size);
  const std::int64_t stored = reader.ReadCount();
  if (stored < 0) return -1;
  // A null destination is accepted for an empty list. Here nothing has been written yet, whereas a
  // later -1 can leave the leading values in the buffer.
  if (stored != count || (count > 0 && !values)) return -2;
  return reader.ReadValues(stored, values) ? count : -1;
}
