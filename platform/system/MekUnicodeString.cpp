#include "platform/system/MekUnicodeString.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// One code point from the UTF-8 bytes at at, which it moves past the sequence; the replacement for a bad sequence,
// of which it skips one byte.
char32_t DecodeOne(std::string_view bytes, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(bytes[at++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t point = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 1;
    point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2;
    point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3;
    point = lead & 0x07;
  } else {
    return kReplacement;
  }
  if (at + length > bytes.size()) return kReplacement;
  for (int k = 0; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[at + k]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    point = (point << 6) | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (point < kLeast[length] || point > 0x10FFFF || IsHighSurrogate(point) || IsLowSurrogate(point))
    return kReplacement;
  at += length;
  return point;
}

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

MekUnicodeString::MekUnicodeString(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t point = DecodeOne(utf8, at);
    if (point < 0x10000) {
      _Units += static_cast<char16_t>(point);
    } else {
      _Units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      _Units += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    }
  }
}

std::string MekUnicodeString::ConvertToChar() const {
  std::string out;
  for (std::size_t at = 0; at < _Units.size(); ++at) {
    const char32_t unit = _Units[at];
    if (IsLowSurrogate(unit)) return {};
    if (!IsHighSurrogate(unit)) {
      AppendUtf8(out, unit);
      continue;
    }
    if (at + 1 == _Units.size() || !IsLowSurrogate(_Units[at + 1])) return {};
    const char32_t low = _Units[++at];
    AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
  }
  return out;
}
