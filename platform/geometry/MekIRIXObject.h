#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/geometry/MekGeometricType.h"
#include "platform/geometry/MekRIXAttribute.h"
#include "platform/system/MekStatus.h"

class MekGeoFactory;

// The root of everything that a MekGeoFactory makes and owns.
class MekIRIXObject {
 public:
  MekIRIXObject() = default;
  MekIRIXObject(const MekIRIXObject&) = delete;
  MekIRIXObject& operator=(const MekIRIXObject&) = delete;
  virtual ~MekIRIXObject() = default;

  // "Is a kind of", for a MekGeometricType. MekCast tests and converts in one step.
  virtual bool IsATypeOf(int /*type*/) const { return false; }
  virtual const char* GetClassName() const = 0;

  // Unique in the factory, positive and stable. An object made outside a factory has tag 0 and no factory.
  int GetPersistentTag() const { return _Tag; }
  MekGeoFactory* GetFactory() const { return _Factory; }
  // The modeller's container query: the factory for kind 1, whatever the mode (7, the active one, and 8 act alike).
  MekGeoFactory* GetContainer(int kind, int /*mode*/) const { return kind == 1 ? _Factory : nullptr; }

  // The object takes the attribute over and returns it, or refuses, lets go of it and returns null. A counted
  // attribute handed over so gives its caller's reference to the object.
  MekRIXAttribute* PutAttribute(std::unique_ptr<MekRIXAttribute> attribute);
  // Attaches a counted attribute, on which the object takes a reference of its own, and tells a stream attribute its
  // new object (PutObject): S_OK, or E_FAIL when the object refuses attributes, already holds this one, or the
  // attribute is not counted.
  MekStatus AttachAttribute(MekRIXAttribute& attribute);
  void SetAcceptsAttributes(bool accepts) { _AcceptsAttributes = accepts; }

  // The oldest attribute of that class or of one derived from it, or null; and all of them, oldest first.
  MekRIXAttribute* GetAttribute(const MekRIXAttrId& id) const;
  // The same oldest one, and in count how many there are, without making a list of them.
  MekRIXAttribute* GetAttribute(const MekRIXAttrId& id, std::size_t& count) const;
  std::vector<MekRIXAttribute*> GetAttributes(const MekRIXAttrId& id) const;
  // Every attribute, oldest first.
  std::vector<MekRIXAttribute*> GetAttributes() const;

  // Lets go of the attribute if this object holds it: a plain one is deleted, a counted one loses the object's
  // reference.
  void RemoveAttribute(const MekRIXAttribute* attribute);

  // Tells every attribute that the object's topology changed.
  void InvalidateExtendedCachesOnTopology(const MekGeometry* geometry) const;

  // The modeller's references: a holder of the object takes one and gives it back. They keep count only; the factory
  // owns the object whatever the count.
  void AddModellerReference() const { ++_ModellerReferences; }
  void ReleaseModellerReference() const { --_ModellerReferences; }
  int GetModellerReferenceCount() const { return _ModellerReferences; }

 private:
  friend class MekGeoFactory;

  MekGeoFactory* _Factory = nullptr;
  int _Tag = 0;
  bool _AcceptsAttributes = true;
  mutable int _ModellerReferences = 0;
  struct LetGo {
    void operator()(MekRIXAttribute* attribute) const { attribute->LetGo(); }
  };
  std::vector<std::unique_ptr<MekRIXAttribute, LetGo>> _Attributes;
};

// A class derives from MekKindOf<Base, its type code> in place of Base, and so answers to that code too.
template <class Base, MekGeometricType Type>
class MekKindOf : public Base {
 public:
  static constexpr MekGeometricType kType = Type;

  using Base::Base;
  bool IsATypeOf(int type) const override { return type == Type || Base::IsATypeOf(type); }
};

// The object as a Kind, or null when it is null or of another kind: MekCast<MekCylinder>(surface).
template <class Kind, class Object>
auto* MekCast(Object* object) {
  using Result = std::conditional_t<std::is_const_v<Object>, const Kind, Kind>;
  return object && object->IsATypeOf(Kind::kType) ? static_cast<Result*>(object) : nullptr;
}
