// The value streams under every compressed record. Below code version 3 they are the model's math stream; from it on
// they are raw little-endian memory, written into one growing block and read in place. Both kinds refuse what their
// bytes cannot give, report it through the null hook and then stay failed, so that a decoder fed with a damaged blob
// ends with an error instead of reading past its block.

#include <bit>
#include <cstring>

#include "platform/system/MekReports.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/codec/MekRIXUVMathStreamReader.h"
#include "tessellation/codec/MekRIXUVMathStreamWriter.h"
#include "tessellation/codec/MekRIXUVMemoryStreamReader.h"
#include "tessellation/codec/MekRIXUVMemoryStreamWriter.h"

namespace {

// Moves numbers and bytes between callers and either a little-endian memory block or a math
// stream. A memory write reserves room at the end of the buffer and then fills it; a memory read
// takes a span at the current position and then decodes it, so nothing is transferred unless the
// whole request fits. The read and write methods return no status: a caller has to look at the
// failed state afterwards. The readers also refresh their count of bytes left after a read.
constexpr int kScratchCategory = 121;

// Shifts the value instead of copying its memory, so the bytes come out the same on any host:
// 0x01020304 is stored as 04 03 02 01.
template <class Word>
void PutWordLE(Word word, unsigned char* bytes) {
  for (std::size_t i = 0; i < sizeof(Word); ++i) bytes[i] = static_cast<unsigned char>((word >> (8 * i)) & 0xFF);
}

template <class Word>
Word GetWordLE(const unsigned char* bytes) {
  Word word = 0;
  // The byte is widened to Word before the shift; as a plain int, the shift by 56 for the last
  // byte of a 64-bit word would be undefined.
  for (std::size_t i = 0; i < sizeof(Word); ++i) word = static_cast<Word>(word | (Word{bytes[i]} << (8 * i)));
  return word;
}

}  // namespace

// --- Growable write buffer ---

MekRIXUVGrowableWriteBuffer::~MekRIXUVGrowableWriteBuffer() { MekRIXemClear(_Data, kScratchCategory); }

// Counts the bytes as written at once, so the caller must fill them. A later call may move the
// block, which makes earlier pointers invalid. When the block has to grow, it goes to four times
// the total need and at least 32: a total of 10 bytes books 40, a total of 3 books 32.
unsigned char* MekRIXUVGrowableWriteBuffer::Reserve(std::uint32_t count) {
  const std::uint64_t needed = std::uint64_t{_Length} + count;
  if (needed > UINT32_MAX) return nullptr;
  if (needed > _Capacity) {
    std::uint64_t capacity = std::max<std::uint64_t>(4 * needed, 32);
    if (capacity > UINT32_MAX) capacity = UINT32_MAX;
    auto* data = static_cast<unsigned char*>(MekRIXemBook(capacity, kScratchCategory));
    if (!data) return nullptr;
    if (_Length > 0) std::memcpy(data, _Data, _Length);
    // The old block goes after the copy. A failed booking has returned by then and leaves block
    // and length as they were.
    MekRIXemClear(_Data, kScratchCategory);
    _Data = data;
    _Capacity = static_cast<std::uint32_t>(capacity);
  }
  unsigned char* reserved = _Data + _Length;
  _Length = static_cast<std::uint32_t>(needed);
  return reserved;
}

// --- Memory writer ---

void MekRIXUVMemoryStreamWriter::Refuse() {
  if (!_Failed) MekRIXnull();
  _Failed = true;
}

unsigned char* MekRIXUVMemoryStreamWriter::Reserve(std::uint64_t count) {
  // Tested before narrowing: 2^29 doubles need 2^32 bytes, which would become 0 in 32 bits.
  unsigned char* bytes = count <= UINT32_MAX ? _Buffer.Reserve(static_cast<std::uint32_t>(count)) : nullptr;
  if (!bytes) {
    _Failed = true;
    MekRIXnull();
  }
  return bytes;
}

void MekRIXUVMemoryStreamWriter::WriteDoubles(const double* values, unsigned count) {
  // A count of zero returns before the pointer is looked at, so an empty array may come with a
  // null pointer.
  if (count == 0) return;
  if (!values) return Refuse();
  if (unsigned char* bytes = Reserve(std::uint64_t{8} * count))
    for (unsigned i = 0; i < count; ++i) PutWordLE(std::bit_cast<std::uint64_t>(values[i]), bytes + 8 * i);
}

void MekRIXUVMemoryStreamWriter::WriteFloats(const float* values, unsigned count) {
  if (count == 0) return;
  if (!values) return Refuse();
  if (unsigned char* bytes = Reserve(std::uint64_t{4} * count))
    for (unsigned i = 0; i < count; ++i) PutWordLE(std::bit_cast<std::uint32_t>(values[i]), bytes + 4 * i);
}

void MekRIXUVMemoryStreamWriter::WriteBytes(const unsigned char* values, unsigned count) {
  if (count == 0) return;
  if (!values) return Refuse();
  if (unsigned char* bytes = Reserve(count)) std::memcpy(bytes, values, count);
}

void MekRIXUVMemoryStreamWriter::WriteULong(std::uint32_t value) {
  if (unsigned char* bytes = Reserve(4)) PutWordLE(value, bytes);
}

void MekRIXUVMemoryStreamWriter::WriteUShort(std::uint16_t value) {
  if (unsigned char* bytes = Reserve(2)) PutWordLE(value, bytes);
}

MekStatus MekRIXUVMemoryStreamWriter::GetMemoryCopy(std::uint64_t size, void* destination,
                                                    std::uint64_t& copied) const {
  copied = 0;
  // The size must equal the written length exactly; any other size copies nothing and leaves
  // `copied` at 0.
  if (!destination || size != _Buffer.GetLength()) return E_FAIL;
  if (size > 0) std::memcpy(destination, _Buffer.GetData(), size);
  copied = size;
  return S_OK;
}

// --- Memory reader ---

const unsigned char* MekRIXUVMemoryReadBuffer::Take(std::uint64_t count) {
  // Compares with what is left instead of adding to the position, so a huge count cannot wrap.
  // With size 10 and position 8, a count of 3 is refused and the position stays at 8.
  if (!_Data || count > std::uint64_t{_Size} - _Position) return nullptr;
  const unsigned char* bytes = _Data + _Position;
  _Position += static_cast<std::uint32_t>(count);
  return bytes;
}

void MekRIXUVMemoryStreamReader::Reset(const unsigned char* data, std::uint32_t size) {
  _Buffer.Reset(data, data ? size : 0);
  _Failed = false;
  _BytesLeft = _Buffer.GetBytesLeft();
}

void MekRIXUVMemoryStreamReader::Refuse() {
  if (!_Failed) MekRIXnull();
  _Failed = true;
  _BytesLeft = 0;
}

const unsigned char* MekRIXUVMemoryStreamReader::Take(std::uint64_t count) {
  // After a failure the buffer is not asked again, even for a smaller request that would fit,
  // because what follows would be read out of step.
  const unsigned char* bytes = _Failed ? nullptr : _Buffer.Take(count);
  if (!bytes) {
    if (!_Failed) MekRIXnull();
    _Failed = true;
  }
  _BytesLeft = _Buffer.GetBytesLeft();
  return bytes;
}

void MekRIXUVMemoryStreamReader::ReadDoubles(double* values, unsigned count) {
  if (count == 0) return;
  if (!values) return Refuse();
  if (const unsigned char* bytes = Take(std::uint64_t{8} * count))
    for (unsigned i = 0; i < count; ++i) values[i] = std::bit_cast<double>(GetWordLE<std::uint64_t>(bytes + 8 * i));
}

void MekRIXUVMemoryStreamReader::ReadFloats(float* values, unsigned count) {
  if (count == 0) return;
  if (!values) return Refuse();
  if (const unsigned char* bytes = Take(std::uint64_t{4} * count))
    for (unsigned i = 0; i < count; ++i) values[i] = std::bit_cast<float>(GetWordLE<std::uint32_t>(bytes + 4 * i));
}

void MekRIXUVMemoryStreamReader::ReadBytes(unsigned char* values, unsigned count) {
  if (count == 0) return;
  if (!values) return Refuse();
  if (const unsigned char* bytes = Take(count)) std::memcpy(values, bytes, count);
}

void MekRIXUVMemoryStreamReader::ReadULong(std::uint32_t& value) {
  // On failure the caller's value keeps what it held before, so the failed state has to be checked
  // before the value is used.
  if (const unsigned char* bytes = Take(4)) value = GetWordLE<std::uint32_t>(bytes);
}

void MekRIXUVMemoryStreamReader::ReadUShort(std::uint16_t& value) {
  if (const unsigned char* bytes = Take(2)) value = GetWordLE<std::uint16_t>(bytes);
}

// --- Math stream writer and reader ---

void MekRIXUVMathStreamWriter::Check() {
  // The stream has a failed state of its own. The local flag makes the hook fire once, at the
  // first call that finds the stream failed.
  if (_Stream.HasFailed() && !_Failed) {
    _Failed = true;
    MekRIXnull();
  }
}

void MekRIXUVMathStreamWriter::WriteDoubles(const double* values, unsigned count) {
  _Stream.WriteDouble(values, count);
  Check();
}
void MekRIXUVMathStreamWriter::WriteFloats(const float* values, unsigned count) {
  _Stream.WriteFloat(values, count);
  Check();
}
void MekRIXUVMathStreamWriter::WriteBytes(const unsigned char* values, unsigned count) {
  _Stream.WriteUChar(values, count);
  Check();
}
void MekRIXUVMathStreamWriter::WriteByte(unsigned char value) {
  _Stream.WriteUChar(value);
  Check();
}
void MekRIXUVMathStreamWriter::WriteULong(std::uint32_t value) {
  _Stream.WriteULong(value);
  Check();
}
void MekRIXUVMathStreamWriter::WriteUShort(std::uint16_t value) {
  _Stream.WriteUShort(value);
  Check();
}

MekStatus MekRIXUVMathStreamWriter::GetMemoryCopy(std::uint64_t size, void* destination, std::uint64_t& copied) const {
  copied = 0;
  if (size != _Stream.GetLength()) return E_FAIL;
  std::size_t done = 0;
  const MekStatus status = _Stream.GetMemoryCopy(size, destination, done);
  copied = done;
  return status;
}

MekRIXUVMathStreamReader::MekRIXUVMathStreamReader(const unsigned char* data, std::uint32_t size)
    : _Stream(data, data ? size : 0) {
  _Failed = _Stream.HasFailed();
  _BytesLeft = _Stream.GetBytesLeft();
}

void MekRIXUVMathStreamReader::Check(bool read) {
  // Tests the flag as it stood before this read, so that a failed read on a stream already known
  // as failed raises no second report. That is why the flag is refreshed after this line.
  if (!read && !_Failed) MekRIXnull();
  _Failed = _Stream.HasFailed();
  _BytesLeft = _Stream.GetBytesLeft();
}

void MekRIXUVMathStreamReader::ReadDoubles(double* values, unsigned count) {
  if (count > 0) Check(_Stream.ReadDouble(values, count));
}
void MekRIXUVMathStreamReader::ReadFloats(float* values, unsigned count) {
  if (count > 0) Check(_Stream.ReadFloat(values, count));
}
void MekRIXUVMathStreamReader::ReadBytes(unsigned char* values, unsigned count) {
  if (count > 0) Check(_Stream.ReadUChar(values, count));
}
void MekRIXUVMathStreamReader::ReadByte(unsigned char& value) { Check(_Stream.ReadUChar(value)); }
void MekRIXUVMathStreamReader::ReadULong(std::uint32_t& value) { Check(_Stream.ReadULong(value)); }
void MekRIXUVMathStreamReader::ReadUShort(std::uint16_t& value) { Check(_Stream.ReadUShort(value)); }
