#pragma once

#include "platform/attribute/MekRIXAttrId.h"

class MekGeometry;

// Data that a client hangs on a modeller object. A plain attribute belongs to the object that holds it
// (MekIRIXObject::PutAttribute); a counted one is shared, and each object it is attached to holds one reference
// (MekIRIXObject::AttachAttribute).
class MekRIXAttribute {
 public:
  static constexpr MekRIXAttrId _UAID{"MekRIXAttribute", "InternalRIXAttr", nullptr};

  MekRIXAttribute() = default;
  MekRIXAttribute(const MekRIXAttribute&) = delete;
  MekRIXAttribute& operator=(const MekRIXAttribute&) = delete;
  virtual ~MekRIXAttribute() = default;

  virtual const MekRIXAttrId& GetAttrId() const = 0;

  // The holding object's topology changed (MekIRIXObject::InvalidateExtendedCachesOnTopology): an attribute that
  // keeps data derived from it drops them. Nothing by default.
  virtual void InvalidateExtendedCachesOnTopology(const MekGeometry* /*geometry*/) {}

  // For holders. A new holder's share of the attribute: a counted attribute takes a reference and answers itself, a
  // plain one cannot be shared and answers null.
  virtual MekRIXAttribute* TakeReference() { return nullptr; }
  // A holder lets go of its share: a plain attribute is deleted, a counted one loses the holder's reference.
  virtual void LetGo() { delete this; }
};

// The modeller's mark on a cell whose geometry it found suspect.
class MekRIXDiagnosisAttr : public MekRIXAttribute {
 public:
  static constexpr MekRIXAttrId _UAID{"MekRIXDiagnosisAttr", "InternalRIXAttr", &MekRIXAttribute::_UAID};

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
};
