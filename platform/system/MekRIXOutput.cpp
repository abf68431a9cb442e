#include "platform/system/MekRIXOutput.h"

#include <utility>

#include "platform/system/MekError.h"

namespace {

MekRIXOutput* redirection = nullptr;

}  // namespace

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
