#include "platform/system/MekRIXOutput.h"

#include <utility>

#include "platform/system/MekError.h"
#include "platform/system/MekUnicodeString.h"

namespace {

MekRIXOutput* redirection = nullptr;

}  // namespace

MekRIXOutput::MekRIXOutput(const MekUnicodeString& fileName, int mode) {
  const char* const openMode = mode == kTruncate ? "wb" : mode == kAppend ? "ab" : nullptr;
  const std::string path = fileName.ConvertToChar();
  if (!openMode || path.empty()) return;
  _File = std::fopen(path.c_str(), openMode);
  _OwnsFile = _File != nullptr;
}

MekRIXOutput::~MekRIXOutput() {
  if (_OwnsFile) std::fclose(_File);
}

MekRIXOutput& MekRIXOutput::GetOut() {
  static MekRIXOutput standardError(stderr);
  return redirection ? *redirection : standardError;
}

MekRIXOutput* MekRIXOutput::SetOut(MekRIXOutput* sink) { return std::exchange(redirection, sink); }

MekRIXOutput& MekRIXOutput::operator<<(std::string_view text) {
  if (_Text) _Text->append(text);
  if (_File && !text.empty()) std::fwrite(text.data(), 1, text.size(), _File);
  return *this;
}

MekRIXOutput& MekRIXOutput::operator<<(double number) { return *this << MekBuildFromNum(number); }
