#include "platform/system/MekError.h"

#include <cstdio>
#include <new>

namespace {

constexpr const char* kCatalog = "MekPlatform";

}  // namespace

MekError::MekError(unsigned id, const char* key, const char* catalog)
    : _Id(id), _Key(key ? key : ""), _Catalog(catalog ? catalog : ""), _Text(_Key) {}

MekError& MekError::Setup(const char* file, int line) {
  _File = file;
  _Line = line;
  Describe();
  return *this;
}

void MekError::SetNLSParameters(std::vector<std::string> parameters) {
  _Parameters = std::move(parameters);
  Describe();
}

// Out of memory, the text keeps what it had: an error is thrown as itself even when there is no memory to describe
// it, the out-of-memory error first among them.
void MekError::Describe() {
  try {
    std::string text = _Key;
    for (const std::string& parameter : _Parameters) text.append(" ").append(parameter);
    if (_Line > 0) text.append(" (").append(_File).append(":").append(std::to_string(_Line)).append(")");
    _Text = std::move(text);
  } catch (const std::bad_alloc&) {
  }
}

// Without memory for it, the error goes without the size that was asked for.
MekRIXNoMoreMemoryError::MekRIXNoMoreMemoryError(std::size_t requested) : MekError("NoMoreMemory", kCatalog) {
  try {
    SetNLSParameters({std::to_string(requested)});
  } catch (const std::bad_alloc&) {
  }
}

MekRIXIndexOutOfRangeError::MekRIXIndexOutOfRangeError(int index, int low, int high)
    : MekError("IndexOutOfRange", kCatalog) {
  SetNLSParameters({std::to_string(index), std::to_string(low), std::to_string(high)});
}

void MekThrowIndexOutOfRange(int index, int low, int high, std::source_location where) {
  MekError::Throw(MekRIXIndexOutOfRangeError(index, low, high), where);
}

std::string MekBuildFromNum(double value, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
