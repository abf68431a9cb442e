#pragma once

#include <cstdint>
#include <vector>

// Stands for one tessellation parameter of the modeller's token-keyed cache: an 8-byte value and a byte. The zero
// token is the cleared one, which names no parameter and no data.
struct MekTessParamToken {
  std::uint64_t _Value = 0;
  unsigned char _Byte = 0;

  bool IsCleared() const { return _Value == 0 && _Byte == 0; }
  void Clear() { *this = {}; }
  bool operator==(const MekTessParamToken&) const = default;
};

// Tokens in the order of their creation.
using MekTessParamTokenList = std::vector<MekTessParamToken>;
