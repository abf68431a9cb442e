#include "platform/geometry/MekIRIXObject.h"

#include <utility>

MekRIXAttribute* MekIRIXObject::PutAttribute(std::unique_ptr<MekRIXAttribute> attribute) {
  if (!attribute || !_AcceptsAttributes) return nullptr;
  return _Attributes.emplace_back(std::move(attribute)).get();
}

MekRIXAttribute* MekIRIXObject::GetAttribute(const MekRIXAttrId& id) const {
  for (const auto& attribute : _Attributes)
    if (attribute->GetAttrId().IsAKindOf(id)) return attribute.get();
  return nullptr;
}

std::vector<MekRIXAttribute*> MekIRIXObject::GetAttributes(const MekRIXAttrId& id) const {
  std::vector<MekRIXAttribute*> found;
  for (const auto& attribute : _Attributes)
    if (attribute->GetAttrId().IsAKindOf(id)) found.push_back(attribute.get());
  return found;
}

void MekIRIXObject::RemoveAttribute(const MekRIXAttribute* attribute) {
  std::erase_if(_Attributes, [&](const auto& held) { return held.get() == attribute; });
}
