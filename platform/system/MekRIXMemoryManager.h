#pragma once

#include <string>
#include <utility>

#include "platform/system/MekBaseUnknown.h"

// A named memory manager of the modeller, made on first use by whoever needs one. Counted. It keeps its name and
// hands out no memory of its own: its holders allocate as usual.
class MekRIXMemoryManager : public MekBaseUnknown {
 public:
  // A new manager with one reference for the caller.
  static MekRIXMemoryManager* Create(std::string name) { return new MekRIXMemoryManager(std::move(name)); }

  const std::string& GetName() const { return _Name; }

 private:
  explicit MekRIXMemoryManager(std::string name) : _Name(std::move(name)) {}
  ~MekRIXMemoryManager() override = default;

  std::string _Name;
};
