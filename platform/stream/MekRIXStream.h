#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/stream/MekMathStream.h"

class MekGeoFactory;
class MekTessParamTokenRenaming;

// The math stream behind a modeller stream.
using MekMathStreamImpl = MekMathStream;

// The modeller's stream of a model: typed values over a math stream, its implementation, which it always has. The
// implementation holds the stream's modeller level. While a model is saved or loaded, the stream is associated with
// the container of the model's objects, a geometric factory, whose tolerance gives writer and reader one resolution.
class MekRIXStream {
 public:
  // Over a math stream of its own, empty and writable, or holding a copy of a caller's block to read.
  MekRIXStream();
  MekRIXStream(const void* block, std::size_t size);
  // Over a caller's math stream, which must outlive it.
  explicit MekRIXStream(MekMathStreamImpl& implementation);
  // On a file. Type kWriteFile starts empty and puts its bytes in the file, made anew, when it is closed; type
  // kReadFile holds the file's bytes, and no more memory than they take. The stream is failed from the start when the
  // file cannot be opened or the type is another. The flags and the implementation are the modeller's: 0 and null.
  MekRIXStream(const char* path, int type, int flags, void* implementation);
  MekRIXStream(const MekRIXStream&) = delete;
  MekRIXStream& operator=(const MekRIXStream&) = delete;
  // Closes a file stream that is still open.
  virtual ~MekRIXStream();

  static constexpr int kWriteFile = 11;
  static constexpr int kReadFile = 28;

  // Ends the use of a file: a writing stream writes its bytes. E_FAIL when the stream has failed or the file refused
  // the bytes; S_OK for a stream on no file, or one already closed.
  MekStatus Close();

  MekMathStreamImpl* GetImpl() const { return _Implementation; }

  MekRIXLevel GetLevel() const { return _Implementation->GetLevel(); }
  void SetLevel(MekRIXLevel level) { _Implementation->SetLevel(level); }

  // Null outside a save or a load.
  MekGeoFactory* GetAssociatedContainer() const { return _Container; }
  void SetAssociatedContainer(MekGeoFactory* container) { _Container = container; }
  // During a load, the new names of the tessellation tokens that the stream holds; null elsewhere.
  const MekTessParamTokenRenaming* GetTokenRenaming() const { return _Tokens; }
  void SetTokenRenaming(const MekTessParamTokenRenaming* renaming) { _Tokens = renaming; }

  void WriteDouble(double value) { _Implementation->WriteDouble(value); }
  void WriteDouble(const double* values, std::size_t count) { _Implementation->WriteDouble(values, count); }
  void WriteFloat(float value) { _Implementation->WriteFloat(value); }
  void WriteFloat(const float* values, std::size_t count) { _Implementation->WriteFloat(values, count); }
  void WriteUChar(unsigned char value) { _Implementation->WriteUChar(value); }
  void WriteUChar(const unsigned char* values, std::size_t count) { _Implementation->WriteUChar(values, count); }
  void WriteUShort(std::uint16_t value) { _Implementation->WriteUShort(value); }
  void WriteUShort(const std::uint16_t* values, std::size_t count) { _Implementation->WriteUShort(values, count); }
  void WriteULong(std::uint32_t value) { _Implementation->WriteULong(value); }
  void WriteULong(const std::uint32_t* values, std::size_t count) { _Implementation->WriteULong(values, count); }
  void WriteLong(std::int32_t value) { _Implementation->WriteLong(value); }
  // One byte, 1 for true.
  void WriteBoolean(bool value) { _Implementation->WriteUChar(value ? 1 : 0); }

  // Each answers false, leaving the destination as it was, once the bytes run out or the stream has failed.
  bool ReadDouble(double& value) { return _Implementation->ReadDouble(value); }
  bool ReadDouble(double* values, std::size_t count) { return _Implementation->ReadDouble(values, count); }
  bool ReadFloat(float& value) { return _Implementation->ReadFloat(value); }
  bool ReadFloat(float* values, std::size_t count) { return _Implementation->ReadFloat(values, count); }
  bool ReadUChar(unsigned char& value) { return _Implementation->ReadUChar(value); }
  bool ReadUChar(unsigned char* values, std::size_t count) { return _Implementation->ReadUChar(values, count); }
  bool ReadUShort(std::uint16_t& value) { return _Implementation->ReadUShort(value); }
  bool ReadUShort(std::uint16_t* values, std::size_t count) { return _Implementation->ReadUShort(values, count); }
  bool ReadULong(std::uint32_t& value) { return _Implementation->ReadULong(value); }
  bool ReadULong(std::uint32_t* values, std::size_t count) { return _Implementation->ReadULong(values, count); }
  bool ReadLong(std::int32_t& value) { return _Implementation->ReadLong(value); }
  // Any byte but 0 reads as true.
  bool ReadBoolean(bool& value);

  bool HasFailed() const { return _Implementation->HasFailed(); }
  void SetFailed() { _Implementation->SetFailed(); }
  std::size_t GetBytesLeft() const { return _Implementation->GetBytesLeft(); }
  std::size_t GetLength() const { return _Implementation->GetLength(); }
  const unsigned char* GetData() const { return _Implementation->GetData(); }

 private:
  std::unique_ptr<MekMathStreamImpl> _Own;
  MekMathStreamImpl* _Implementation;
  MekGeoFactory* _Container = nullptr;
  const MekTessParamTokenRenaming* _Tokens = nullptr;
  std::FILE* _File = nullptr;
};
