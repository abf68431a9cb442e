#pragma once

#include <cstdint>

#include "tessellation/codec/MekRIXUVStreamReader.h"

// A block read in place: not owned, never copied.
class MekRIXUVMemoryReadBuffer {
 public:
  void Reset(const unsigned char* data, std::uint32_t size) {
    _Data = data;
    _Size = size;
    _Position = 0;
  }
  // The next n bytes, which are now read; null when they are not there.
  const unsigned char* Take(std::uint64_t count);

  std::uint32_t GetBytesLeft() const { return _Data ? _Size - _Position : 0; }

 private:
  const unsigned char* _Data = nullptr;
  std::uint32_t _Size = 0;
  std::uint32_t _Position = 0;
};

// Reads the form of MekRIXUVMemoryStreamWriter over a caller's block. A pool lends its readers: Reset lays one over
// another block and clears its failed state.
class MekRIXUVMemoryStreamReader final : public MekRIXUVStreamReader {
 public:
  void Reset(const unsigned char* data, std::uint32_t size);

  void ReadDoubles(double* values, unsigned count) override;
  void ReadFloats(float* values, unsigned count) override;
  void ReadBytes(unsigned char* values, unsigned count) override;
  void ReadByte(unsigned char& value) override { ReadBytes(&value, 1); }
  void ReadULong(std::uint32_t& value) override;
  void ReadUShort(std::uint16_t& value) override;

 private:
  const unsigned char* Take(std::uint64_t count);
  // A read into no destination: reported, and the reader stays failed.
  void Refuse();

  MekRIXUVMemoryReadBuffer _Buffer;
};
