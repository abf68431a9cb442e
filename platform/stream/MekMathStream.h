#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/system/MekStatus.h"
#include "platform/system/MekVersionLevels.h"

class MekRIXStream;

// A typed byte stream of the model. It owns its bytes: either it starts empty and is written, or it starts with a copy
// of a caller's block and is read. Values are stored little-endian and back to back, with no header, tag or padding,
// so values written one by one read back as one array and conversely.
//
// A read past the end, or any read after one, fails: the stream keeps a failed state, and a refused read leaves its
// destination as it was. A write that finds no memory fails the same way.
class MekMathStream {
 public:
  MekMathStream() = default;
  MekMathStream(const void* block, std::size_t size);
  // Over bytes that it takes.
  explicit MekMathStream(std::vector<unsigned char> bytes) : _Bytes(std::move(bytes)) {}

  void WriteDouble(double value) { WriteDouble(&value, 1); }
  void WriteDouble(const double* values, std::size_t count);
  void WriteFloat(float value) { WriteFloat(&value, 1); }
  void WriteFloat(const float* values, std::size_t count);
  void WriteUChar(unsigned char value) { WriteUChar(&value, 1); }
  void WriteUChar(const unsigned char* values, std::size_t count);
  // A 32-bit word in 4 bytes.
  void WriteULong(std::uint32_t value) { WriteULong(&value, 1); }
  void WriteULong(const std::uint32_t* values, std::size_t count);
  void WriteUShort(std::uint16_t value) { WriteUShort(&value, 1); }
  void WriteUShort(const std::uint16_t* values, std::size_t count);
  // A signed 32-bit word in 4 bytes, two's complement.
  void WriteLong(std::int32_t value) { WriteLong(&value, 1); }
  void WriteLong(const std::int32_t* values, std::size_t count);

  // Each answers false, leaving the destination as it was, when the bytes are not there or the stream has failed.
  bool ReadDouble(double& value) { return ReadDouble(&value, 1); }
  bool ReadDouble(double* values, std::size_t count);
  bool ReadFloat(float& value) { return ReadFloat(&value, 1); }
  bool ReadFloat(float* values, std::size_t count);
  bool ReadUChar(unsigned char& value) { return ReadUChar(&value, 1); }
  bool ReadUChar(unsigned char* values, std::size_t count);
  bool ReadULong(std::uint32_t& value) { return ReadULong(&value, 1); }
  bool ReadULong(std::uint32_t* values, std::size_t count);
  bool ReadUShort(std::uint16_t& value) { return ReadUShort(&value, 1); }
  bool ReadUShort(std::uint16_t* values, std::size_t count);
  bool ReadLong(std::int32_t& value) { return ReadLong(&value, 1); }
  bool ReadLong(std::int32_t* values, std::size_t count);

  // The number of bytes the stream holds.
  std::size_t GetLength() const { return _Bytes.size(); }
  // Copies all the bytes when the destination has room for them: S_OK and copied = the length, else E_FAIL and 0.
  MekStatus GetMemoryCopy(std::size_t size, void* destination, std::size_t& copied) const;
  const unsigned char* GetData() const { return _Bytes.data(); }

  // The modeller level that the bytes are written at or were written at: records of the model decide by it what to
  // write and read. The running level unless set.
  MekRIXLevel GetLevel() const { return _Level; }
  void SetLevel(MekRIXLevel level) { _Level = level; }

  // The modeller stream over this one, the latest made that still lives, or null.
  MekRIXStream* GetModellerStream() const { return _ModellerStream; }
  void SetModellerStream(MekRIXStream* stream) { _ModellerStream = stream; }

  bool HasFailed() const { return _Failed; }
  // Whether it failed because memory for its bytes was refused.
  bool HasRunOutOfMemory() const { return _OutOfMemory; }
  // Puts the stream in its failed state, as a reader does that finds the bytes wrong.
  void SetFailed() { _Failed = true; }
  // The bytes not yet read; 0 once the stream has failed.
  std::size_t GetBytesLeft() const { return _Failed ? 0 : _Bytes.size() - _Position; }

 private:
  template <class Value>
  void WriteValues(const Value* values, std::size_t count);
  template <class Value>
  bool ReadValues(Value* values, std::size_t count);

  std::vector<unsigned char> _Bytes;
  std::size_t _Position = 0;
  bool _Failed = false;
  bool _OutOfMemory = false;
  MekRIXLevel _Level = GetKvdRIXLevel();
  MekRIXStream* _ModellerStream = nullptr;
};
