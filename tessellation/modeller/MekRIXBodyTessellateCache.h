#pragma once

#include "platform/objects/MekHZKBodyTessellateCache.h"
#include "tessellation/modeller/MekRIXBodyCacheCommand.h"

// The body's command over the cell caches that the UV modeller-side tessellator keeps: each run builds a tessellator
// in working mode 3 over the body, runs one command and ends it.
class MekRIXBodyTessellateCache : public MekRIXBodyCacheCommand {
 public:
  static const char* ClassId() { return "MekRIXBodyTessellateCache"; }
  static const MekMetaObject* MetaObject();
  const MekMetaObject* GetMetaObject() const override { return MetaObject(); }
  // A new command with one reference for the caller, or null without memory.
  static MekIRIXBaseUnknown* CreateItself();

  MekStatus Update(MekTessSettings* settings) { return RunCommand(Command_T::Update, settings); }
  MekStatus SetPersistent(MekTessSettings* settings) { return RunCommand(Command_T::SetPersistent, settings); }
  MekStatus Check(MekTessSettings* settings) { return RunCommand(Command_T::Check, settings); }

 private:
  friend class TIEMekHZKBodyTessellateCacheMekRIXBodyTessellateCache;
  friend class BodyCacheCommandsTest;
  ~MekRIXBodyTessellateCache() override = default;

  // S_OK without settings or body, or for a skipped body; E_FAIL for an unknown code; else the tessellator's answer.
  MekStatus RunCommand(Command_T code, MekTessSettings* settings);
};

// The adapter through which the modeller reaches the command.
class TIEMekHZKBodyTessellateCacheMekRIXBodyTessellateCache final : public MekHZKBodyTessellateCache {
 public:
  const MekTieMetaClass& GetTieMetaClass() const override;
  MekStatus QueryInterface(const MekRIXIID& iid, void** out) override { return Tie_Query(*this, iid, out); }

  MekStatus Update(MekTessSettings* settings) override {
    return Command().RunCommand(MekRIXBodyCacheCommand::Update, settings);
  }
  MekStatus SetPersistent(MekTessSettings* settings) override {
    return Command().RunCommand(MekRIXBodyCacheCommand::SetPersistent, settings);
  }
  MekStatus Check(MekTessSettings* settings) override {
    return Command().RunCommand(MekRIXBodyCacheCommand::Check, settings);
  }

 private:
  MekRIXBodyTessellateCache& Command() const { return static_cast<MekRIXBodyTessellateCache&>(*GetImplementation()); }
};

// The exported factory: the adapter linked to the object, or a new one; null when it cannot be made.
MekIRIXBaseUnknown* CreateTIEMekHZKBodyTessellateCacheMekRIXBodyTessellateCache(MekIRIXObject* object, void* argument);
