#pragma once

#include <cstddef>

#include "platform/system/MekMetaClass.h"
#include "platform/system/MekTemporaryArray.h"

using MekRIXVirtualMetaClass = MekMetaClass;

// The base of the modeller's uncounted polymorphic objects. Whoever makes one deletes it.
class MekRIXVirtual : public MekPooled {
 public:
  virtual ~MekRIXVirtual() = default;

  static constexpr MekRIXVirtualMetaClass kMetaClass{"MekRIXVirtual", nullptr};
  virtual const MekRIXVirtualMetaClass* GetMetaClass() const { return &kMetaClass; }
  // What the object adds to the modeller's memory report: the heap it holds, and its own bytes. Inert here: nothing
  // in the platform reports memory, so both answer 0.
  virtual std::size_t GetDynamicMemoryBytes() const { return 0; }
  virtual std::size_t GetStaticMemoryBytes() const { return 0; }
};
