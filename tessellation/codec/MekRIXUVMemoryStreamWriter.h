#pragma once

#include <cstdint>

#include "tessellation/codec/MekRIXUVStreamWriter.h"

// An owned block that grows to four times what it must hold (32 bytes at least), keeping its content.
class MekRIXUVGrowableWriteBuffer {
 public:
  MekRIXUVGrowableWriteBuffer() = default;
  MekRIXUVGrowableWriteBuffer(const MekRIXUVGrowableWriteBuffer&) = delete;
  MekRIXUVGrowableWriteBuffer& operator=(const MekRIXUVGrowableWriteBuffer&) = delete;
  ~MekRIXUVGrowableWriteBuffer();

  // The n bytes that follow the content, which now counts them; null, with nothing changed, when there is no memory.
  unsigned char* Reserve(std::uint32_t count);

  const unsigned char* GetData() const { return _Data; }
  std::uint32_t GetLength() const { return _Length; }
  std::uint32_t GetCapacity() const { return _Capacity; }

 private:
  unsigned char* _Data = nullptr;
  std::uint32_t _Capacity = 0;
  std::uint32_t _Length = 0;
};

// Writes values as raw little-endian memory: doubles in 8 bytes, floats and 32-bit words in 4, 16-bit words in 2, bytes
// as they are, with no header and no padding. The form of code versions 3 and above.
class MekRIXUVMemoryStreamWriter final : public MekRIXUVStreamWriter {
 public:
  void WriteDoubles(const double* values, unsigned count) override;
  void WriteFloats(const float* values, unsigned count) override;
  void WriteBytes(const unsigned char* values, unsigned count) override;
  void WriteByte(unsigned char value) override { WriteBytes(&value, 1); }
  void WriteULong(std::uint32_t value) override;
  void WriteUShort(std::uint16_t value) override;
  std::uint64_t GetLength() const override { return _Buffer.GetLength(); }
  MekStatus GetMemoryCopy(std::uint64_t size, void* destination, std::uint64_t& copied) const override;

  const unsigned char* GetData() const { return _Buffer.GetData(); }

 private:
  unsigned char* Reserve(std::uint64_t count);
  // A write from no values: reported, and the writer stays failed.
  void Refuse();

  MekRIXUVGrowableWriteBuffer _Buffer;
};
