/*
 * Puts the common writer interface over a math stream that the writer holds by value, so the
 * stream and its content last exactly as long as the writer.
 */
#pragma once

#include "platform/stream/MekMathStream.h"
#include "tessellation/codec/MekRIXUVStreamWriter.h"

// Writes values through the model's math stream: the form of code versions below 3.
class MekRIXUVMathStreamWriter final : public MekRIXUVStreamWriter {
 public:
  void WriteDoubles(const double* values, unsigned count) override;
  void WriteFloats(const float* values, unsigned count) override;
  void WriteBytes(const unsigned char* values, unsigned count) override;
  void WriteByte(unsigned char value) override;
  void WriteULong(std::uint32_t value) override;
  void WriteUShort(std::uint16_t value) override;
  std::uint64_t GetLength() const override { return _Stream.GetLength(); }
  MekStatus GetMemoryCopy(std::uint64_t size, void* destination, std::uint64_t& copied) const override;

  // This is the stream that GetLength measures, not a copy; the reference must not be used after
  // the writer is gone.
  MekMathStream& GetStream() { return _Stream; }

 private:
  void Check();

  MekMathStream _Stream;
};
