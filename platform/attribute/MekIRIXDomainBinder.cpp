#include "platform/attribute/MekIRIXDomainBinder.h"

#include <cstring>

#include "platform/objects/MekDictionary.h"

MekIRIXDomainBinder* MekFindDomainBinder(const char* idName) {
  if (!idName) return nullptr;
  for (const auto& [component, creator] : MekListDictionary(MekIRIXDomainBinder::kInterfaceName)) {
    MekIRIXBaseUnknown* made = creator();
    if (!made) continue;
    if (!made->IsAKindOf(MekIRIXDomainBinder::kInterfaceName)) {
      made->Release();
      continue;
    }
    auto* binder = static_cast<MekIRIXDomainBinder*>(made);
    if (const char* name = binder->GetAttrIdName(); name && std::strcmp(name, idName) == 0) return binder;
    binder->Release();
  }
  return nullptr;
}
