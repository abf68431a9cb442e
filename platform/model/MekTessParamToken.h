#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class MekRIXStream;

// Stands for one tessellation parameter of the modeller's token-keyed cache: an 8-byte value and a byte. The zero
// token is the cleared one, which names no parameter and no data.
struct MekTessParamToken {
  std::uint64_t _Value = 0;
  unsigned char _Byte = 0;

  bool IsCleared() const { return _Value == 0 && _Byte == 0; }
  void Clear() { *this = {}; }
  bool operator==(const MekTessParamToken&) const = default;
  auto operator<=>(const MekTessParamToken&) const = default;

  // The token's record: its 9 bytes, the value little-endian first.
  void Stream(MekRIXStream& stream) const;
  // Reads a record. During a load the token read is the one that the load gave the stored token, and the cleared one
  // when the stream holds no such token, since a stored token names nothing in another process. A record that the
  // bytes cannot hold fails the stream and leaves the token cleared.
  void UnStream(MekRIXStream& stream);
};

// Tokens in the order of their creation.
using MekTessParamTokenList = std::vector<MekTessParamToken>;

// What a load of the token-keyed cache makes of each stored token: a fresh token of this process.
class MekTessParamTokenRenaming {
 public:
  // Refused, answering false, for a stored token that has a new one already.
  bool Add(const MekTessParamToken& stored, const MekTessParamToken& made) {
    return _Tokens.emplace(stored, made).second;
  }
  // The new token of a stored one, or null.
  const MekTessParamToken* Find(const MekTessParamToken& stored) const {
    const auto found = _Tokens.find(stored);
    return found == _Tokens.end() ? nullptr : &found->second;
  }

 private:
  std::map<MekTessParamToken, MekTessParamToken> _Tokens;
};
