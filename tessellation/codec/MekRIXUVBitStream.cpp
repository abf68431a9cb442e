// A bit-level writer and reader. Fields are packed least significant bit first into bytes that also fill from their
// least significant bit, so that a field which straddles bytes is the value's low bits in the free high part of the
// current byte, then whole bytes of the value, then a partial byte. A field goes out as one run of at most 5 bytes.

#include "tessellation/codec/MekRIXUVBitStream.h"

#include "platform/stream/MekMathStream.h"
#include "platform/system/MekReports.h"
#include "tessellation/codec/MekRIXUVStreamReader.h"
#include "tessellation/codec/MekRIXUVStreamWriter.h"

namespace {

// Turns a sequence of fields into bytes and back, through a writer, a reader or a math stream. The
// first write or read fixes the direction. Between calls the current byte and the active index
// carry the unfinished byte: the index counts bits filled when writing and bits used up when
// reading. No widths are stored, so a reader has to ask for the same widths in the same order as
// they were written. A failure is remembered, and Finish has to be called to send out the last
// partial byte.
constexpr unsigned kMaxFieldBits = 31;

// Width 32 needs its own case, as shifting a 32-bit value by 32 is undefined. LowMask(3) is 7 and
// LowMask(0) is 0.
std::uint32_t LowMask(unsigned bits) { return bits >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << bits) - 1; }

}  // namespace

unsigned MekRIXUVBitStream::GetNbBits(std::uint32_t value, std::uint32_t* mask) {
  unsigned bits = 0;
  // The value 5 takes 3 bits and gives the mask 7. Zero takes 0 bits, a width that WriteBits and
  // ReadBits refuse.
  for (std::uint32_t rest = value; rest != 0; rest >>= 1) ++bits;
  if (mask) *mask = LowMask(bits);
  return bits;
}

MekStatus MekRIXUVBitStream::Fail() {
  _Failed = true;
  return E_FAIL;
}

bool MekRIXUVBitStream::IsInitializedForWrite() {
  // More than a question: on an unused stream it settles the direction, and the opposite one is
  // refused from then on.
  if (_Mode == kUnused) _Mode = kWrite;
  return _Mode == kWrite;
}

bool MekRIXUVBitStream::IsInitializedForRead() {
  if (_Mode == kUnused) _Mode = kRead;
  return _Mode == kRead;
}

bool MekRIXUVBitStream::CheckWritable() {
  const bool forWrite = IsInitializedForWrite();
  if (!forWrite) MekSysCheckFailure("ExpressionCheck:IsInitializedForWrite()");
  if (_IsFinished) MekSysCheckFailure("ExpressionCheck:!_IsFinished");
  if (_ActiveIndex >= 8) MekSysCheckFailure("ExpressionCheck:_ActiveIndex < 8");
  return forWrite && _ActiveIndex < 8;
}

void MekRIXUVBitStream::Emit(const unsigned char* bytes, unsigned count) {
  if (_Writer) {
    if (count == 1)
      _Writer->WriteByte(bytes[0]);
    else
      _Writer->WriteBytes(bytes, count);
    if (_Writer->HasFailed()) _Failed = true;
  } else if (_MathStream) {
    _MathStream->WriteUChar(bytes, count);
    if (_MathStream->HasFailed()) _Failed = true;
  } else {
    MekRIXnull();
    _Failed = true;
  }
}

bool MekRIXUVBitStream::Fetch(unsigned char* bytes, unsigned count) {
  if (_Reader) {
    if (count == 1)
      _Reader->ReadByte(bytes[0]);
    else
      _Reader->ReadBytes(bytes, count);
    if (_Reader->HasFailed()) _Failed = true;
  } else if (_MathStream) {
    if (!_MathStream->ReadUChar(bytes, count)) _Failed = true;
  } else {
    MekRIXnull();
    _Failed = true;
  }
  return !_Failed;
}

void MekRIXUVBitStream::WriteBit(bool bit) {
  if (!CheckWritable()) {
    Fail();
    return;
  }
  if (bit) _CurrentByte = static_cast<unsigned char>(_CurrentByte | (1u << _ActiveIndex));
  // A full byte goes out at once, so the index rests between 0 and 7 while writing.
  if (++_ActiveIndex == 8) {
    Emit(&_CurrentByte, 1);
    _CurrentByte = 0;
    _ActiveIndex = 0;
  }
}

MekStatus MekRIXUVBitStream::WriteBits(std::uint32_t maxValue, unsigned nbBits, std::uint32_t value) {
  const bool writable = CheckWritable();
  if (!writable || nbBits == 0 || nbBits > kMaxFieldBits || value > maxValue || (value & ~LowMask(nbBits)) != 0)
    return Fail();
  // Strictly less: a field that exactly fills the byte goes on to the run below, so that the byte
  // is emitted.
  if (nbBits < 8u - _ActiveIndex) {
    _CurrentByte = static_cast<unsigned char>(_CurrentByte | (value << _ActiveIndex));
    _ActiveIndex = static_cast<unsigned char>(_ActiveIndex + nbBits);
    return S_OK;
  }
  unsigned char run[5];
  unsigned length = 0, bitsLeft = nbBits;
  std::uint64_t rest = value;
  if (_ActiveIndex != 0) {
    const unsigned free = 8u - _ActiveIndex;
    // With index 5 and the 10-bit value 683, free is 3: the low bits 011 complete the byte, which
    // is emitted. The rest, 683 >> 3 = 85, has 7 bits, too few for a whole byte, so it becomes the
    // current byte with index 7.
    run[length++] = static_cast<unsigned char>(_CurrentByte | ((rest & LowMask(free)) << _ActiveIndex));
    rest >>= free;
    bitsLeft -= free;
  }
  for (; bitsLeft >= 8; bitsLeft -= 8, rest >>= 8) run[length++] = static_cast<unsigned char>(rest & 0xFF);
  Emit(run, length);
  _CurrentByte = static_cast<unsigned char>(rest & LowMask(bitsLeft));
  _ActiveIndex = static_cast<unsigned char>(bitsLeft);
  return _Failed ? E_FAIL : S_OK;
}

MekStatus MekRIXUVBitStream::WriteBitsArray(std::uint32_t maxValue, unsigned nbBits, const std::uint32_t* values,
                                            unsigned count) {
  if (count > 0 && !values) return ReportNull(E_FAIL);
  for (unsigned i = 0; i < count; ++i)
    if (const MekStatus status = WriteBits(maxValue, nbBits, values[i]); MekFailed(status)) return status;
  return S_OK;
}

MekStatus MekRIXUVBitStream::ReadBit(bool& bit) {
  if (!IsInitializedForRead()) {
    MekSysCheckFailure("ExpressionCheck:IsInitializedForRead()");
    return Fail();
  }
  if (_Failed) return E_FAIL;
  // The next byte is fetched only when a bit of it is wanted, so reading the last bit of a stream
  // does not reach past its end.
  if (!_HasCurrentByte || _ActiveIndex >= 8) {
    unsigned char next = 0;
    if (!Fetch(&next, 1)) return E_FAIL;
    _CurrentByte = next;
    _HasCurrentByte = 1;
    _ActiveIndex = 0;
  }
  bit = (_CurrentByte & (1u << _ActiveIndex)) != 0;
  ++_ActiveIndex;
  return S_OK;
}

MekStatus MekRIXUVBitStream::ReadBits(unsigned nbBits, std::uint32_t& value) {
  if (nbBits == 0) MekSysCheckFailure("ExpressionCheck:iNbBits > 0");
  if (nbBits > kMaxFieldBits) MekSysCheckFailure("ExpressionCheck:iNbBits <= 31");
  const bool forRead = IsInitializedForRead();
  if (!forRead) MekSysCheckFailure("ExpressionCheck:IsInitializedForRead()");
  if (nbBits == 0 || nbBits > kMaxFieldBits || !forRead) return Fail();
  if (_Failed) return E_FAIL;

  std::uint32_t result = 0;
  unsigned got = 0;
  const unsigned inCurrent = _HasCurrentByte && _ActiveIndex < 8 ? 8u - _ActiveIndex : 0;
  // The field lies wholly in the current byte, and nothing is fetched. The index may become 8,
  // which marks the byte as used up.
  if (inCurrent >= nbBits) {
    value = (static_cast<std::uint32_t>(_CurrentByte) >> _ActiveIndex) & LowMask(nbBits);
    _ActiveIndex = static_cast<unsigned char>(_ActiveIndex + nbBits);
    return S_OK;
  }
  if (inCurrent > 0) {
    result = static_cast<std::uint32_t>(_CurrentByte) >> _ActiveIndex;
    got = inCurrent;
  }
  const unsigned needed = nbBits - got;
  // Reading 10 bits at index 5 takes 3 from the current byte and needs 7 more, so 1 byte. For a
  // byte of 85 after low bits 3, the result is 3 | (85 << 3) = 683. At most 31 bits are needed, so
  // 4 bytes are enough.
  const unsigned byteCount = (needed + 7) / 8;
  unsigned char bytes[4];
  if (!Fetch(bytes, byteCount)) return E_FAIL;
  for (unsigned i = 0; i < byteCount; ++i) {
    const unsigned take = needed - 8 * i >= 8 ? 8 : needed - 8 * i;
    result |= (static_cast<std::uint32_t>(bytes[i]) & LowMask(take)) << got;
    got += take;
  }
  _CurrentByte = bytes[byteCount - 1];
  _HasCurrentByte = 1;
  const unsigned usedOfLast = needed - 8 * (byteCount - 1);
  _ActiveIndex = static_cast<unsigned char>(usedOfLast);
  // Set only after the fetch succeeds; on failure the caller's value is left as it was.
  value = result;
  return S_OK;
}

MekStatus MekRIXUVBitStream::ReadBitsArray(unsigned nbBits, std::uint32_t* values, unsigned count) {
  if (count > 0 && !values) return ReportNull(E_FAIL);
  for (unsigned i = 0; i < count; ++i)
    if (const MekStatus status = ReadBits(nbBits, values[i]); MekFailed(status)) return status;
  return S_OK;
}

MekStatus MekRIXUVBitStream::Finish() {
  if (!IsInitializedForWrite() || _ActiveIndex >= 8) return E_FAIL;
  // The unused high bits go out as zeros, because each new current byte starts without them. With
  // no bits pending nothing is written, so a second call adds no byte.
  if (_ActiveIndex > 0) Emit(&_CurrentByte, 1);
  _CurrentByte = 0;
  _ActiveIndex = 0;
  _IsFinished = 1;
  return _Failed ? E_FAIL : S_OK;
}

void MekRIXUVBitStream::FinishIfWriting() {
  // Finish itself would turn an unused stream into a writing one; the test on the mode keeps it
  // and a reading stream untouched.
  if (_Mode == kWrite) Finish();
}

std::uint64_t MekRIXUVBitStream::GetBitsLeft() const {
  if (_Failed) return 0;
  const std::uint64_t inCurrent = _HasCurrentByte && _ActiveIndex < 8 ? 8u - _ActiveIndex : 0;
  std::uint64_t bytesLeft = 0;
  if (_Reader)
    bytesLeft = _Reader->GetBytesLeft();
  else if (_MathStream)
    bytesLeft = _MathStream->GetBytesLeft();
  // With index 3 and 2 bytes left this is 5 + 16 = 21. The zeros that Finish pads with are counted
  // too, so a remainder below 8 need not be a field.
  return inCurrent + 8 * bytesLeft;
}
