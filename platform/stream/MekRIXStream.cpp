/*
 * Binds a modeller stream to a math stream, its own or a caller's, and moves bytes between memory
 * and file. A reading stream loads the whole file in its constructor; a writing stream gathers
 * bytes in memory until Close puts them out. Failure to open or load shows as the math stream's
 * failed state.
 */
#include "platform/stream/MekRIXStream.h"

#include <new>
#include <vector>

namespace {

// The whole file, or nothing with failed set. The buffer is sized by the file's own length.
std::vector<unsigned char> ReadWholeFile(std::FILE* file, bool& failed) {
  std::vector<unsigned char> bytes;
  // Stays true through every early return and is cleared only after a full read; an empty file
  // also succeeds.
  failed = true;
  if (std::fseek(file, 0, SEEK_END) != 0) return bytes;
  const long length = std::ftell(file);
  if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return bytes;
  try {
    bytes.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return {};
  }
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return {};
  failed = false;
  return bytes;
}

}  // namespace

MekRIXStream::MekRIXStream() : _Own(std::make_unique<MekMathStreamImpl>()), _Implementation(_Own.get()) {
  _Implementation->SetModellerStream(this);
}

MekRIXStream::MekRIXStream(const void* block, std::size_t size)
    : _Own(std::make_unique<MekMathStreamImpl>(block, size)), _Implementation(_Own.get()) {
  _Implementation->SetModellerStream(this);
}

MekRIXStream::MekRIXStream(MekMathStreamImpl& implementation) : _Implementation(&implementation) {
  _Implementation->SetModellerStream(this);
}

MekRIXStream::MekRIXStream(const char* path, int type, int /*flags*/, void* /*implementation*/) {
  bool failed = true;
  if (path && type == kWriteFile) {
    _File = std::fopen(path, "wb");
    _Own = std::make_unique<MekMathStreamImpl>();
    failed = !_File;
  } else if (path && type == kReadFile) {
    std::FILE* file = std::fopen(path, "rb");
    std::vector<unsigned char> bytes;
    if (file) {
      bytes = ReadWholeFile(file, failed);
      std::fclose(file);
    }
    _Own = std::make_unique<MekMathStreamImpl>(std::move(bytes));
  } else {
    // Even a refused type or null path gets a math stream, as the other methods use
    // _Implementation unchecked.
    _Own = std::make_unique<MekMathStreamImpl>();
  }
  _Implementation = _Own.get();
  _Implementation->SetModellerStream(this);
  if (failed) _Implementation->SetFailed();
}

MekRIXStream::~MekRIXStream() {
  Close();
  // A later modeller stream over the same math stream may have replaced this one, and its
  // registration must stay.
  if (_Implementation->GetModellerStream() == this) _Implementation->SetModellerStream(nullptr);
}

MekStatus MekRIXStream::Close() {
  if (!_File) return S_OK;
  // A failed stream writes nothing, but its file is still closed below.
  const bool written = !HasFailed() && std::fwrite(GetData(), 1, GetLength(), _File) == GetLength();
  const bool closed = std::fclose(_File) == 0;
  // Makes a second Close, such as the destructor's, do nothing.
  _File = nullptr;
  return written && closed ? S_OK : E_FAIL;
}

bool MekRIXStream::ReadBoolean(bool& value) {
  unsigned char byte = 0;
  if (!_Implementation->ReadUChar(byte)) return false;
  value = byte != 0;
  return true;
}
