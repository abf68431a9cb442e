/*
 * Stores eight bytes on an object under an integer key: Put and Remove both go through Find, which
 * scans the object's raw attributes for the key.
 */
#include "platform/attribute/MekRIXRawAttribute.h"

#include <atomic>
#include <memory>

#include "platform/geometry/MekIRIXObject.h"

int MekGiveUniqueAttributeKey() {
  static std::atomic<int> last{0};
  // The atomic increment gives concurrent callers different keys, starting at 1.
  int key = ++last;
  // After a wrap the count passes 0 once more: a key of 0 is never handed out.
  while (key == 0) key = ++last;
  return key;
}

MekRIXRawAttribute* MekRIXRawAttribute::Find(const MekIRIXObject& object, int key) {
  for (MekRIXAttribute* attribute : object.GetAttributes(_UAID)) {
    auto* raw = static_cast<MekRIXRawAttribute*>(attribute);
    if (raw->GetKey() == key) return raw;
  }
  return nullptr;
}

MekStatus MekRIXRawAttribute::Put(MekIRIXObject& object, int key, const Bytes& bytes) {
  if (key == 0 || Find(object, key)) return E_FAIL;
  return object.PutAttribute(std::make_unique<MekRIXRawAttribute>(key, bytes)) ? S_OK : E_FAIL;
}

bool MekRIXRawAttribute::Remove(MekIRIXObject& object, int key) {
  MekRIXRawAttribute* const found = Find(object, key);
  if (!found) return false;
  // This lets go of the attribute, so found must not be used afterwards.
  object.RemoveAttribute(found);
  return true;
}
