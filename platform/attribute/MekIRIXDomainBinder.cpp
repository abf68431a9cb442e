/*
 * Finds the binder for an attribute id name by making an object from each creator in the
 * dictionary until one gives that name. The match goes to the caller with the reference it was
 * made with, and the others are released.
 */
#include "platform/attribute/MekIRIXDomainBinder.h"

#include <cstring>

#include "platform/objects/MekDictionary.h"

MekIRIXDomainBinder* MekFindDomainBinder(const char* idName) {
  if (!idName) return nullptr;
  for (const auto& [component, creator] : MekListDictionary(MekIRIXDomainBinder::kInterfaceName)) {
    MekIRIXBaseUnknown* made = creator();
    if (!made) continue;
    // A test that runs out of memory takes the object made for it along.
    bool wanted = false;
    try {
      // Tested first, because the cast below is valid only for this kind.
      wanted = made->IsAKindOf(MekIRIXDomainBinder::kInterfaceName);
      if (wanted) {
        const char* name = static_cast<MekIRIXDomainBinder*>(made)->GetAttrIdName();
        wanted = name && std::strcmp(name, idName) == 0;
      }
    } catch (...) {
      made->Release();
      throw;
    }
    if (wanted) return static_cast<MekIRIXDomainBinder*>(made);
    made->Release();
  }
  return nullptr;
}
