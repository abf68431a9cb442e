#pragma once

#include "platform/objects/MekIRIXBaseUnknown.h"

// Binds the attribute id of one name to the library that secures it. A load that meets an attribute record asks the
// dictionary's binders for the one of the record's id name, and makes the attribute through that id's creator; an
// id that no binder names is skipped with its record.
class MekIRIXDomainBinder : public MekIRIXBaseUnknown {
 public:
  static constexpr const char* kInterfaceName = "MekIRIXDomainBinder";
  static const MekMetaObject* MetaObject() { return fct_RetrieveMetaObject(kInterfaceName, 4, nullptr); }

  // The name of the attribute id it binds.
  virtual const char* GetAttrIdName() const = 0;

 protected:
  ~MekIRIXDomainBinder() override = default;
};

// The binder of that id name among those the dictionary lists, with one reference for the caller, or null.
MekIRIXDomainBinder* MekFindDomainBinder(const char* idName);
