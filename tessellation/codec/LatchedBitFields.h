#pragma once

#include <cstdint>

#include "platform/system/MekStatus.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"

// The fields of a record written to or read from a bit stream straight through, keeping the first failure: once a
// write is refused or a read fails, the later ones do nothing and reads give 0. The record is judged once, at its end.

inline std::uint32_t MaskOf(unsigned nbBits) { return nbBits >= 32 ? 0xFFFFFFFFu : (1u << nbBits) - 1; }

// The width of a field that holds 0 to value; 33 for a value that no field of 32 bits holds, which every write refuses.
inline unsigned NbBits(std::uint64_t value) {
  return value > 0xFFFFFFFFu ? 33 : MekRIXUVBitStream::GetNbBits(static_cast<std::uint32_t>(value));
}

class LatchedBitWriter {
 public:
  explicit LatchedBitWriter(MekRIXUVBitStream& stream) : _Stream(stream) {}

  void Bit(bool bit) {
    if (MekSucceeded(_Status)) _Stream.WriteBit(bit);
  }
  // A value of at most maxValue in a field of 1 to 31 bits that holds maxValue.
  void Bits(std::uint64_t maxValue, unsigned nbBits, std::uint64_t value) {
    if (MekFailed(_Status)) return;
    if (nbBits == 0 || nbBits > 31 || value > maxValue || maxValue > MaskOf(nbBits)) {
      _Status = E_FAIL;
      return;
    }
    _Status = _Stream.WriteBits(static_cast<std::uint32_t>(maxValue), nbBits, static_cast<std::uint32_t>(value));
  }
  // Any value that a field of 1 to 31 bits holds.
  void Bits(unsigned nbBits, std::uint64_t value) { Bits(MaskOf(nbBits), nbBits, value); }
  void CompactCount(std::uint32_t count) {
    if (MekSucceeded(_Status)) _Status = WriteCompactCount(_Stream, count);
  }
  void Fail() { _Status = E_FAIL; }
  // Also failed when the stream refused a single bit, which answers nothing.
  MekStatus Status() const { return MekSucceeded(_Status) && _Stream.HasFailed() ? E_FAIL : _Status; }

 private:
  MekRIXUVBitStream& _Stream;
  MekStatus _Status = S_OK;
};

class LatchedBitReader {
 public:
  explicit LatchedBitReader(MekRIXUVBitStream& stream) : _Stream(stream) {}

  bool Bit() {
    bool bit = false;
    if (MekSucceeded(_Status)) _Status = _Stream.ReadBit(bit);
    return MekSucceeded(_Status) && bit;
  }
  std::uint32_t Bits(unsigned nbBits) {
    std::uint32_t value = 0;
    if (MekSucceeded(_Status)) _Status = _Stream.ReadBits(nbBits, value);
    return MekSucceeded(_Status) ? value : 0;
  }
  std::uint32_t CompactCount() {
    std::uint32_t count = 0;
    if (MekSucceeded(_Status)) _Status = ReadCompactCount(_Stream, count);
    return MekSucceeded(_Status) ? count : 0;
  }
  void Fail() { _Status = E_FAIL; }
  bool Ok() const { return MekSucceeded(_Status); }
  std::uint64_t BitsLeft() const { return _Stream.GetBitsLeft(); }

 private:
  MekRIXUVBitStream& _Stream;
  MekStatus _Status = S_OK;
};
