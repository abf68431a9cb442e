#pragma once

#include <cstdint>

#include "platform/system/MekStatus.h"

// A sink of values for the compressed records of the cache. Operations return nothing: a write that cannot be made is
// reported, and the writer keeps a failed state that its owner checks.
class MekRIXUVStreamWriter {
 public:
  virtual void WriteDoubles(const double* values, unsigned count) = 0;
  virtual void WriteFloats(const float* values, unsigned count) = 0;
  virtual void WriteBytes(const unsigned char* values, unsigned count) = 0;
  virtual void WriteByte(unsigned char value) = 0;
  virtual void WriteULong(std::uint32_t value) = 0;
  virtual void WriteUShort(std::uint16_t value) = 0;
  // The number of bytes written so far.
  virtual std::uint64_t GetLength() const = 0;
  // Copies every byte written into a destination of exactly that size: S_OK and copied = the length, else E_FAIL and 0.
  virtual MekStatus GetMemoryCopy(std::uint64_t size, void* destination, std::uint64_t& copied) const = 0;
  virtual ~MekRIXUVStreamWriter() = default;

  // Whether a write was refused; it stays so.
  bool HasFailed() const { return _Failed; }

 protected:
  bool _Failed = false;
};
