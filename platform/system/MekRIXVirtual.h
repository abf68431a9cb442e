#pragma once

#include <cstddef>

#include "platform/system/MekTemporaryArray.h"

// Describes one class of virtual objects.
struct MekRIXVirtualMetaClass {
  const char* name;
  std::size_t size;
};

// The base of the modeller's uncounted polymorphic objects. Whoever makes one deletes it.
class MekRIXVirtual : public MekPooled {
 public:
  virtual ~MekRIXVirtual() = default;

  // Null for a class that does not describe itself.
  virtual const MekRIXVirtualMetaClass* GetMetaClass() const { return nullptr; }
};
