#include "platform/attribute/MekRIXStreamAttribute.h"

MekRIXAttrId MekRIXStreamAttribute::_UAID{"MekRIXStreamAttributeId", "InternalRIXAttr", &MekRIXAttribute::_UAID};

const MekRIXAttrId& MekRIXStreamAttribute::MekRIXAttrIdSecureInit() {
  static MekRIXAttrDefinition definition;
  MekRIXAttrId::SecureInit(_UAID, "MekRIXStreamAttribute", "MekRIXStreamAttributeId", &MekRIXAttribute::_UAID, 1,
                           nullptr, 0, definition);
  return _UAID;
}

int MekRIXStreamAttribute::Release() const {
  const int left = --_References;
  if (left == 0) delete this;
  return left;
}
