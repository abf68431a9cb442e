#pragma once

#include <string>
#include <string_view>

// The modeller's narrow text, held as its bytes. Names of the instrumentation's behaviours come in this form.
class MekString {
 public:
  MekString() = default;
  explicit MekString(std::string_view text) : _Text(text) {}

  // The bytes with a closing zero; valid while the string lives and is not changed.
  const char* CastToCharPtr() const { return _Text.c_str(); }
  int GetLengthInChar() const { return static_cast<int>(_Text.size()); }
  bool IsNull() const { return _Text.empty(); }

  bool operator==(const MekString& other) const = default;

 private:
  std::string _Text;
};
