#pragma once

// Identifies a class of attributes, by its address. A class declares its own as a constant, which needs no
// registration at load:
//   static constexpr MekRIXAttrId _UAID{"MyAttr", "MyDomain", &MekRIXAttribute::_UAID};
struct MekRIXAttrId {
  const char* _Name;
  const char* _Domain;
  const MekRIXAttrId* _Parent;

  bool IsAKindOf(const MekRIXAttrId& other) const { return this == &other || (_Parent && _Parent->IsAKindOf(other)); }
};

// Data that a client hangs on a modeller object (MekIRIXObject::PutAttribute).
class MekRIXAttribute {
 public:
  static constexpr MekRIXAttrId _UAID{"MekRIXAttribute", "InternalRIXAttr", nullptr};

  MekRIXAttribute() = default;
  MekRIXAttribute(const MekRIXAttribute&) = delete;
  MekRIXAttribute& operator=(const MekRIXAttribute&) = delete;
  virtual ~MekRIXAttribute() = default;

  virtual const MekRIXAttrId& GetAttrId() const = 0;
};

// The modeller's mark on a cell whose geometry it found suspect.
class MekRIXDiagnosisAttr : public MekRIXAttribute {
 public:
  static constexpr MekRIXAttrId _UAID{"MekRIXDiagnosisAttr", "InternalRIXAttr", &MekRIXAttribute::_UAID};

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
};
