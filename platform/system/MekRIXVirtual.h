#pragma once

#include "platform/system/MekTemporaryArray.h"

// Describes one class of virtual objects.
struct MekRIXVirtualMetaClass {
  const char* name;
  const MekRIXVirtualMetaClass* parent;
};

// The base of the modeller's uncounted polymorphic objects. Whoever makes one deletes it.
class MekRIXVirtual : public MekPooled {
 public:
  virtual ~MekRIXVirtual() = default;

  static constexpr MekRIXVirtualMetaClass kMetaClass{"MekRIXVirtual", nullptr};
  virtual const MekRIXVirtualMetaClass* GetMetaClass() const { return &kMetaClass; }
};
