/*
 * Keeps a vector of bytes that writes extend at the end and reads consume from _Position,
 * converting each value to or from little-endian order. The typed Write and Read methods forward
 * to WriteValues and ReadValues, which hold the bounds checks and set the failed state. Once
 * _Failed is set, writes add nothing and reads return false, so a caller may run a series of calls
 * and test for failure at the end.
 */
#include "platform/stream/MekMathStream.h"

#include <bit>
#include <cstring>
#include <new>
#include <type_traits>

namespace {

// The little-endian bytes of a value, whatever the machine's order.
template <class Value>
void PutLittleEndian(Value value, unsigned char* bytes) {
  using Word =
      std::conditional_t<sizeof(Value) == 8, std::uint64_t,
                         std::conditional_t<sizeof(Value) == 4, std::uint32_t,
                                            std::conditional_t<sizeof(Value) == 2, std::uint16_t, std::uint8_t>>>;
  // The bits are kept, not the numeric value, so NaNs, negative zero and negative integers survive
  // the round trip.
  auto word = std::bit_cast<Word>(value);
  for (std::size_t i = 0; i < sizeof(Value); ++i, word = static_cast<Word>(word >> 4 >> 4))
    bytes[i] = static_cast<unsigned char>(word & 0xFF);
}

template <class Value>
Value GetLittleEndian(const unsigned char* bytes) {
  using Word =
      std::conditional_t<sizeof(Value) == 8, std::uint64_t,
                         std::conditional_t<sizeof(Value) == 4, std::uint32_t,
                                            std::conditional_t<sizeof(Value) == 2, std::uint16_t, std::uint8_t>>>;
  Word word = 0;
  // Starts at the highest byte: 34 12 in hex gives 0x12, then 0x1234. Testing i before the
  // decrement ends the loop at 0 although i is unsigned.
  for (std::size_t i = sizeof(Value); i-- > 0;) word = static_cast<Word>((word << 4 << 4) | bytes[i]);
  return std::bit_cast<Value>(word);
}

}  // namespace

MekMathStream::MekMathStream(const void* block, std::size_t size) {
  try {
    // A null block leaves an empty stream that has not failed.
    if (block && size > 0)
      _Bytes.assign(static_cast<const unsigned char*>(block), static_cast<const unsigned char*>(block) + size);
  } catch (const std::bad_alloc&) {
    _Failed = _OutOfMemory = true;
  }
}

template <class Value>
void MekMathStream::WriteValues(const Value* values, std::size_t count) {
  if (_Failed || count == 0) return;
  // Dividing the room left, rather than multiplying count, keeps the test from overflowing. A null
  // pointer with count 0 has already returned as a harmless no-op.
  if (!values || count > (_Bytes.max_size() - _Bytes.size()) / sizeof(Value)) {
    _Failed = true;
    return;
  }
  try {
    const std::size_t start = _Bytes.size();
    // Growing once, before any value is stored, means a refused allocation leaves the earlier
    // bytes unchanged.
    _Bytes.resize(start + count * sizeof(Value));
    for (std::size_t i = 0; i < count; ++i) PutLittleEndian(values[i], &_Bytes[start + i * sizeof(Value)]);
  } catch (const std::bad_alloc&) {
    _Failed = _OutOfMemory = true;
  }
}

template <class Value>
bool MekMathStream::ReadValues(Value* values, std::size_t count) {
  // The whole array must fit before anything is read: with 10 bytes left, three floats are refused
  // since 10 / 4 is 2, and neither _Position nor the destination changes.
  if (_Failed || !values || count > GetBytesLeft() / sizeof(Value)) {
    _Failed = true;
    return false;
  }
  for (std::size_t i = 0; i < count; ++i, _Position += sizeof(Value))
    values[i] = GetLittleEndian<Value>(&_Bytes[_Position]);
  return true;
}

void MekMathStream::WriteDouble(const double* values, std::size_t count) { WriteValues(values, count); }
void MekMathStream::WriteFloat(const float* values, std::size_t count) { WriteValues(values, count); }
void MekMathStream::WriteUChar(const unsigned char* values, std::size_t count) { WriteValues(values, count); }
void MekMathStream::WriteULong(const std::uint32_t* values, std::size_t count) { WriteValues(values, count); }
void MekMathStream::WriteUShort(const std::uint16_t* values, std::size_t count) { WriteValues(values, count); }
void MekMathStream::WriteLong(const std::int32_t* values, std::size_t count) { WriteValues(values, count); }

bool MekMathStream::ReadDouble(double* values, std::size_t count) { return ReadValues(values, count); }
bool MekMathStream::ReadFloat(float* values, std::size_t count) { return ReadValues(values, count); }
bool MekMathStream::ReadUChar(unsigned char* values, std::size_t count) { return ReadValues(values, count); }
bool MekMathStream::ReadULong(std::uint32_t* values, std::size_t count) { return ReadValues(values, count); }
bool MekMathStream::ReadUShort(std::uint16_t* values, std::size_t count) { return ReadValues(values, count); }
bool MekMathStream::ReadLong(std::int32_t* values, std::size_t count) { return ReadValues(values, count); }

MekStatus MekMathStream::GetMemoryCopy(std::size_t size, void* destination, std::size_t& copied) const {
  copied = 0;
  if (!destination || size < _Bytes.size()) return E_FAIL;
  // data() of an empty vector may be null, which memcpy must not be given. The copy ignores
  // _Position and _Failed.
  if (!_Bytes.empty()) std::memcpy(destination, _Bytes.data(), _Bytes.size());
  copied = _Bytes.size();
  return S_OK;
}
