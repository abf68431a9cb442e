/*
 * Secures the base id of stream attributes, counts their references and, for a load, turns an id
 * name into an empty attribute.
 */
#include "platform/attribute/MekRIXStreamAttribute.h"

#include "platform/attribute/MekIRIXDomainBinder.h"

MekRIXAttrId MekRIXStreamAttribute::_UAID{"MekRIXStreamAttributeId", "InternalRIXAttr", &MekRIXAttribute::_UAID};

const MekRIXAttrId& MekRIXStreamAttribute::MekRIXAttrIdSecureInit() {
  static MekRIXAttrDefinition definition;
  MekRIXAttrId::SecureInit(_UAID, "MekRIXStreamAttribute", "MekRIXStreamAttributeId", &MekRIXAttribute::_UAID, 1,
                           nullptr, 0, definition);
  return _UAID;
}

int MekRIXStreamAttribute::Release() const {
  // The count is kept in a local because the member is gone after the delete.
  const int left = --_References;
  if (left == 0) delete this;
  return left;
}

MekRIXStreamAttribute* MekRIXStreamAttribute::CreateFromIdName(const char* idName) {
  MekIRIXDomainBinder* binder = MekFindDomainBinder(idName);
  if (!binder) return nullptr;
  // Only the binder's existence matters here, so its reference goes back at once.
  binder->Release();
  const MekRIXAttrId* id = MekRIXAttrId::Find(idName);
  if (!id || !id->_Creator) return nullptr;
  MekRIXAttribute* made = id->_Creator();
  if (!made) return nullptr;
  auto* attribute = dynamic_cast<MekRIXStreamAttribute*>(made);
  // Ids compare by address: an attribute of a derived id is refused too.
  if (attribute && &attribute->GetAttrId() == id) return attribute;
  made->LetGo();
  return nullptr;
}
