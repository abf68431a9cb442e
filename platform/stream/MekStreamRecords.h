#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/stream/MekMathStream.h"

// Arrays in stream records: a 32-bit count, then the values. Ints travel as signed 32-bit words.
namespace MekStreamRecords {

inline void Write(MekMathStream& stream, const std::vector<float>& values) {
  stream.WriteULong(static_cast<std::uint32_t>(values.size()));
  stream.WriteFloat(values.data(), values.size());
}
inline void Write(MekMathStream& stream, const std::vector<double>& values) {
  stream.WriteULong(static_cast<std::uint32_t>(values.size()));
  stream.WriteDouble(values.data(), values.size());
}
inline void Write(MekMathStream& stream, const std::vector<int>& values) {
  stream.WriteULong(static_cast<std::uint32_t>(values.size()));
  for (const int value : values) stream.WriteLong(value);
}

// A count that the bytes left can hold at the given size per item, or the stream fails and the answer is false.
inline bool ReadCount(MekMathStream& stream, std::size_t itemSize, std::uint32_t& count) {
  if (!stream.ReadULong(count)) return false;
  if (count > stream.GetBytesLeft() / itemSize) {
    stream.SetFailed();
    return false;
  }
  return true;
}

template <class Value>
bool ReadValues(MekMathStream& stream, Value* values, std::size_t count);
template <>
inline bool ReadValues(MekMathStream& stream, float* values, std::size_t count) {
  return stream.ReadFloat(values, count);
}
template <>
inline bool ReadValues(MekMathStream& stream, double* values, std::size_t count) {
  return stream.ReadDouble(values, count);
}
template <>
inline bool ReadValues(MekMathStream& stream, int* values, std::size_t count) {
  static_assert(sizeof(int) == sizeof(std::int32_t));
  return stream.ReadLong(reinterpret_cast<std::int32_t*>(values), count);
}

// Reads an array written by Write; on a failure the array is left empty.
template <class Value>
bool Read(MekMathStream& stream, std::vector<Value>& values) {
  values.clear();
  std::uint32_t count = 0;
  if (!ReadCount(stream, sizeof(Value) == 8 ? 8 : 4, count)) return false;
  if (count == 0) return true;
  values.resize(count);
  if (ReadValues(stream, values.data(), count)) return true;
  values.clear();
  return false;
}

// Whether every index lies in [0, limit).
inline bool AllBelow(const std::vector<int>& indices, long long limit) {
  for (const int index : indices)
    if (index < 0 || index >= limit) return false;
  return true;
}

}  // namespace MekStreamRecords
