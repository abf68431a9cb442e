#pragma once

#include "platform/objects/MekMetaObject.h"
#include "platform/system/MekBaseUnknown.h"

// The base of the object model's interfaces: counted, and described by a meta object.
class MekIRIXBaseUnknown : public MekBaseUnknown {
 public:
  virtual const MekMetaObject* GetMetaObject() const = 0;

  // The class's name, and whether it is, derives from or extends the class of that name.
  const char* IsA() const { return GetMetaObject()->_Name; }
  bool IsAKindOf(std::string_view name) const { return GetMetaObject()->IsAKindOf(name); }

  // The interface that ToCreateBOA linked the object to, or null.
  const MekMetaObject* GetInterface() const { return _Interface; }

 protected:
  ~MekIRIXBaseUnknown() override = default;

 private:
  friend MekIRIXBaseUnknown* ToCreateBOA(MekIRIXBaseUnknown* object, const MekMetaObject& interface);
  const MekMetaObject* _Interface = nullptr;
};

// Makes a new object of a component for an interface, with one reference for the caller, or answers null.
using MekBOACreator = MekIRIXBaseUnknown* (*)();

// Links a new object to the interface it is made for and hands it on; null stays null, and an object that is no kind
// of the interface is released and null answered.
MekIRIXBaseUnknown* ToCreateBOA(MekIRIXBaseUnknown* object, const MekMetaObject& interface);
