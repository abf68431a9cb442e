#pragma once

#include <array>
#include <cstring>

#include "platform/geometry/MekRIXAttribute.h"
#include "platform/system/MekStatus.h"

class MekIRIXObject;

// A key for raw attributes that no other caller of the process holds; never 0.
int MekGiveUniqueAttributeKey();

// Eight bytes that a client hangs on an object under a key of its own: typically a pointer to data that the client
// owns and frees itself. The attribute is plain: it belongs to the object, and removing it frees only the bytes.
class MekRIXRawAttribute final : public MekRIXAttribute {
 public:
  static constexpr MekRIXAttrId _UAID{"MekRIXRawAttribute", "InternalRIXAttr", &MekRIXAttribute::_UAID};
  using Bytes = std::array<unsigned char, 8>;

  MekRIXRawAttribute(int key, const Bytes& bytes) : _Key(key), _Bytes(bytes) {}

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
  int GetKey() const { return _Key; }
  const Bytes& GetBytes() const { return _Bytes; }

  // The attribute of the key on the object, or null.
  static MekRIXRawAttribute* Find(const MekIRIXObject& object, int key);
  // Puts the bytes on the object under the key: S_OK, or E_FAIL when the key is 0, the object already has an
  // attribute of the key, or refuses attributes.
  static MekStatus Put(MekIRIXObject& object, int key, const Bytes& bytes);
  // Removes the key's attribute; false when there is none.
  static bool Remove(MekIRIXObject& object, int key);

  // A pointer as the eight bytes, and back.
  template <class Pointee>
  static Bytes FromPointer(Pointee* pointer) {
    static_assert(sizeof(pointer) <= sizeof(Bytes));
    Bytes bytes{};
    std::memcpy(bytes.data(), &pointer, sizeof(pointer));
    return bytes;
  }
  template <class Pointee>
  Pointee* GetPointer() const {
    Pointee* pointer = nullptr;
    std::memcpy(&pointer, _Bytes.data(), sizeof(pointer));
    return pointer;
  }

 private:
  int _Key;
  Bytes _Bytes;
};
