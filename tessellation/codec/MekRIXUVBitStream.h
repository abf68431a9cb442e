#pragma once

#include <cstdint>

#include "platform/system/MekStatus.h"

class MekMathStream;
class MekRIXUVStreamReader;
class MekRIXUVStreamWriter;

// Fields of 1 to 31 bits over a value stream or a math stream. Bits fill each byte from its least significant bit up,
// and a field is laid down from its least significant bit first, so a stream of fields reads as one little-endian bit
// string. The first operation makes the stream a write or a read stream. Built on the caller's stack; owns nothing.
//
// Every writer finishes its bit stream before it writes raw blocks on the same value stream, and every reader starts a
// new one at the same place: raw blocks begin on a byte boundary.
//
// A read that the bytes cannot satisfy, or of a width outside 1..31, fails and leaves its destination as it was; the
// stream then stays failed, and so does every later read. A refused write fails the same way, and so does Finish.
class MekRIXUVBitStream {
 public:
  explicit MekRIXUVBitStream(MekMathStream& stream) : _MathStream(&stream) {}
  explicit MekRIXUVBitStream(MekRIXUVStreamWriter& writer) : _Writer(&writer) {}
  explicit MekRIXUVBitStream(MekRIXUVStreamReader& reader) : _Reader(&reader) {}
  MekRIXUVBitStream(const MekRIXUVBitStream&) = delete;
  MekRIXUVBitStream& operator=(const MekRIXUVBitStream&) = delete;

  void WriteBit(bool bit);
  // E_FAIL, writing nothing, for a width outside 1..31, a value above maxValue or one that does not fit the width;
  // the stream then stays failed, so that its Finish fails too.
  MekStatus WriteBits(std::uint32_t maxValue, unsigned nbBits, std::uint32_t value);
  // The same for each value in order; the first refused one stops.
  MekStatus WriteBitsArray(std::uint32_t maxValue, unsigned nbBits, const std::uint32_t* values, unsigned count);

  MekStatus ReadBit(bool& bit);
  MekStatus ReadBits(unsigned nbBits, std::uint32_t& value);
  MekStatus ReadBitsArray(unsigned nbBits, std::uint32_t* values, unsigned count);

  // Emits a partly filled byte with its unused high bits 0. E_FAIL on a read stream, or when a write was refused.
  MekStatus Finish();
  // The same on a write stream; nothing on any other.
  void FinishIfWriting();

  // The number of bits of a value: 0 for 0, else floor(log2 value) + 1. The mask receives 2^n - 1.
  static unsigned GetNbBits(std::uint32_t value, std::uint32_t* mask = nullptr);

  bool HasFailed() const { return _Failed; }
  // On a read stream, the bits that can still be read: those of the current byte and of the bytes left.
  std::uint64_t GetBitsLeft() const;

 private:
  enum Mode : unsigned char { kUnused = 0, kRead = 1, kWrite = 2 };

  bool IsInitializedForWrite();
  bool IsInitializedForRead();
  bool CheckWritable();
  void Emit(const unsigned char* bytes, unsigned count);
  bool Fetch(unsigned char* bytes, unsigned count);
  MekStatus Fail();

  MekMathStream* _MathStream = nullptr;
  MekRIXUVStreamWriter* _Writer = nullptr;
  MekRIXUVStreamReader* _Reader = nullptr;
  unsigned char _Mode = kUnused;
  unsigned char _HasCurrentByte = 0;
  unsigned char _CurrentByte = 0;
  unsigned char _ActiveIndex = 0;
  unsigned char _IsFinished = 0;
  bool _Failed = false;
};
