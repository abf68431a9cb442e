#pragma once

#include <cstdint>

// A source of values for the compressed records of the cache. A read that the bytes cannot satisfy is reported and
// leaves its destination as it was; the reader then keeps a failed state and refuses every later read, so that a
// decoder can check once, and never reads beyond its block. Decoders bound every count they read by the bytes left.
class MekRIXUVStreamReader {
 public:
  virtual void ReadDoubles(double* values, unsigned count) = 0;
  virtual void ReadFloats(float* values, unsigned count) = 0;
  virtual void ReadBytes(unsigned char* values, unsigned count) = 0;
  virtual void ReadByte(unsigned char& value) = 0;
  virtual void ReadULong(std::uint32_t& value) = 0;
  virtual void ReadUShort(std::uint16_t& value) = 0;
  virtual ~MekRIXUVStreamReader() = default;

  bool HasFailed() const { return _Failed; }
  // The bytes not yet read; 0 once a read has failed.
  std::uint64_t GetBytesLeft() const { return _Failed ? 0 : _BytesLeft; }

 protected:
  bool _Failed = false;
  std::uint64_t _BytesLeft = 0;
};
