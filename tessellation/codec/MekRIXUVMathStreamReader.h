#pragma once

#include <cstdint>

#include "platform/stream/MekMathStream.h"
#include "tessellation/codec/MekRIXUVStreamReader.h"

// Reads values through a math stream made over a copy of the caller's block: the form of code versions below 3.
class MekRIXUVMathStreamReader final : public MekRIXUVStreamReader {
 public:
  MekRIXUVMathStreamReader(const unsigned char* data, std::uint32_t size);

  void ReadDoubles(double* values, unsigned count) override;
  void ReadFloats(float* values, unsigned count) override;
  void ReadBytes(unsigned char* values, unsigned count) override;
  void ReadByte(unsigned char& value) override;
  void ReadULong(std::uint32_t& value) override;
  void ReadUShort(std::uint16_t& value) override;

  MekMathStream& GetStream() { return _Stream; }

 private:
  // Reports a refused read and keeps the counts in step with the stream.
  void Check(bool read);

  MekMathStream _Stream;
};
