#pragma once

#include <string>
#include <string_view>

// The modeller's text: UTF-16 code units. Paths of files come in this form.
class MekUnicodeString {
 public:
  MekUnicodeString() = default;
  explicit MekUnicodeString(std::u16string units) : _Units(std::move(units)) {}
  // From UTF-8; a byte that starts no valid sequence becomes U+FFFD.
  explicit MekUnicodeString(std::string_view utf8);

  const std::u16string& GetUnits() const { return _Units; }
  bool IsEmpty() const { return _Units.empty(); }

  // The text in UTF-8, or an empty string when it has no characters or holds a lone surrogate, which no character
  // stands for.
  std::string ConvertToChar() const;

 private:
  std::u16string _Units;
};
