/*
 * Turns a token into nine bytes and back by shifting, so the record does not depend on the
 * machine's byte order; a value of 0x0102 starts with the bytes 02, 01.
 */
#include "platform/model/MekTessParamToken.h"

#include "platform/stream/MekRIXStream.h"

void MekTessParamToken::Stream(MekRIXStream& stream) const {
  unsigned char bytes[9];
  for (int k = 0; k < 8; ++k) bytes[k] = static_cast<unsigned char>(_Value >> (8 * k));
  bytes[8] = _Byte;
  stream.WriteUChar(bytes, 9);
}

void MekTessParamToken::UnStream(MekRIXStream& stream) {
  // Cleared first, so that both early returns below leave no earlier token behind.
  Clear();
  unsigned char bytes[9];
  if (!stream.ReadUChar(bytes, 9)) {
    stream.SetFailed();
    return;
  }
  MekTessParamToken stored;
  for (int k = 0; k < 8; ++k) stored._Value |= static_cast<std::uint64_t>(bytes[k]) << (8 * k);
  stored._Byte = bytes[8];
  if (const MekTessParamTokenRenaming* renaming = stream.GetTokenRenaming()) {
    if (const MekTessParamToken* made = renaming->Find(stored)) *this = *made;
    return;
  }
  *this = stored;
}
