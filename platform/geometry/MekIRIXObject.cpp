/*
 * Keeps an object's attributes in one list, in the order they were added, and answers queries by
 * walking it and testing each id's chain of parents. Each entry stands for one hold on its
 * attribute, given up through LetGo when the entry goes, so plain and counted attributes share the
 * list. PutAttribute takes over the caller's hold, while AttachAttribute takes a new one.
 */
#include "platform/geometry/MekIRIXObject.h"

#include <utility>

#include "platform/attribute/MekRIXStreamAttribute.h"

MekRIXAttribute* MekIRIXObject::PutAttribute(std::unique_ptr<MekRIXAttribute> attribute) {
  // The change of deleter comes before the checks, so a refused attribute is let go of and not
  // deleted outright while others hold it.
  std::unique_ptr<MekRIXAttribute, LetGo> held(attribute.release());
  if (!held || !_AcceptsAttributes) return nullptr;
  return _Attributes.emplace_back(std::move(held)).get();
}

MekStatus MekIRIXObject::AttachAttribute(MekRIXAttribute& attribute) {
  if (!_AcceptsAttributes) return E_FAIL;
  for (const auto& held : _Attributes)
    if (held.get() == &attribute) return E_FAIL;
  std::unique_ptr<MekRIXAttribute, LetGo> share(attribute.TakeReference());
  if (!share) return E_FAIL;
  _Attributes.push_back(std::move(share));
  // PutObject runs after the push, so the attribute can already be found on the object.
  if (auto* streamed = dynamic_cast<MekRIXStreamAttribute*>(&attribute)) streamed->PutObject(this);
  return S_OK;
}

void MekIRIXObject::InvalidateExtendedCachesOnTopology(const MekGeometry* geometry) const {
  for (const auto& attribute : _Attributes) attribute->InvalidateExtendedCachesOnTopology(geometry);
}

MekRIXAttribute* MekIRIXObject::GetAttribute(const MekRIXAttrId& id) const {
  for (const auto& attribute : _Attributes)
    if (attribute->GetAttrId().IsAKindOf(id)) return attribute.get();
  return nullptr;
}

MekRIXAttribute* MekIRIXObject::GetAttribute(const MekRIXAttrId& id, std::size_t& count) const {
  MekRIXAttribute* oldest = nullptr;
  count = 0;
  // With three matches the first sets oldest and count ends at 3.
  for (const auto& attribute : _Attributes)
    if (attribute->GetAttrId().IsAKindOf(id) && count++ == 0) oldest = attribute.get();
  return oldest;
}

std::vector<MekRIXAttribute*> MekIRIXObject::GetAttributes(const MekRIXAttrId& id) const {
  std::vector<MekRIXAttribute*> found;
  for (const auto& attribute : _Attributes)
    if (attribute->GetAttrId().IsAKindOf(id)) found.push_back(attribute.get());
  return found;
}

std::vector<MekRIXAttribute*> MekIRIXObject::GetAttributes() const {
  std::vector<MekRIXAttribute*> all;
  all.reserve(_Attributes.size());
  for (const auto& attribute : _Attributes) all.push_back(attribute.get());
  return all;
}

void MekIRIXObject::RemoveAttribute(const MekRIXAttribute* attribute) {
  std::erase_if(_Attributes, [&](const auto& held) { return held.get() == attribute; });
}
