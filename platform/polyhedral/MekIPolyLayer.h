#pragma once

#include <array>
#include <cstdint>

#include "platform/polyhedral/MekPolyRefCounted.h"

// A 16-byte class identifier, in the usual textual order {Data1-Data2-Data3-Data4}.
struct MekPolyClassID {
  std::array<unsigned char, 16> _Bytes{};

  static constexpr MekPolyClassID Make(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                                       std::array<unsigned char, 8> data4) {
    MekPolyClassID id;
    for (int byte = 0; byte < 4; ++byte) id._Bytes[byte] = static_cast<unsigned char>(data1 >> (24 - 8 * byte));
    id._Bytes[4] = static_cast<unsigned char>(data2 >> 8);
    id._Bytes[5] = static_cast<unsigned char>(data2);
    id._Bytes[6] = static_cast<unsigned char>(data3 >> 8);
    id._Bytes[7] = static_cast<unsigned char>(data3);
    for (int byte = 0; byte < 8; ++byte) id._Bytes[8 + byte] = data4[byte];
    return id;
  }
  constexpr bool operator==(const MekPolyClassID&) const = default;
};

// A layer of a polyhedral object: data or behaviour added to it. Counted; a layer whose class has an identifier tells
// it, which is how a reader recognises the class without a type switch.
class MekIPolyLayer : public MekPolyRefCounted {
 public:
  // All zeros for a class without an identifier.
  virtual MekPolyClassID GetClassID() const { return {}; }

  // 0 when the two identifiers are equal; otherwise -1 or +1, ordering them byte by byte.
  static int CompareClassID(const MekPolyClassID& first, const MekPolyClassID& second) {
    for (int byte = 0; byte < 16; ++byte)
      if (first._Bytes[byte] != second._Bytes[byte]) return first._Bytes[byte] < second._Bytes[byte] ? -1 : 1;
    return 0;
  }
};
