#pragma once

#include "platform/system/MekMetaClass.h"
#include "platform/system/MekTemporaryArray.h"

using MekRIXVirtualMetaClass = MekMetaClass;

// The base of the modeller's uncounted polymorphic objects. Whoever makes one deletes it.
class MekRIXVirtual : public MekPooled {
 public:
  virtual ~MekRIXVirtual() = default;

  static constexpr MekRIXVirtualMetaClass kMetaClass{"MekRIXVirtual", nullptr};
  virtual const MekRIXVirtualMetaClass* GetMetaClass() const { return &kMetaClass; }
};
