#pragma once

#include "platform/objects/MekHZKBodyTessDeltaCache.h"
#include "tessellation/modeller/MekRIXBodyCacheCommand.h"

class MekTessellateParam;

// The body's command over the faces' delta caches, which the classic modeller-side tessellator keeps: each run builds
// a tessellator in working mode 3 over the body, in global mode when asked, runs one command over the given cells and
// ends it.
class MekRIXBodyTessDeltaCache : public MekRIXBodyCacheCommand {
 public:
  static const char* ClassId() { return "MekRIXBodyTessDeltaCache"; }
  static const MekMetaObject* MetaObject();
  const MekMetaObject* GetMetaObject() const override { return MetaObject(); }
  // A new command with one reference for the caller, or null without memory.
  static MekIRIXBaseUnknown* CreateItself();

  // The tessellator of a run works in global mode when the TessBodyGlobalMode switch is 1 or an iso count is set.
  static bool RunsInGlobalMode(const MekTessellateParam& parameter);

  MekStatus Update(MekTessSettings* settings, MekListPtrMekCell* cells) {
    return RunCommand(Command_T::Update, settings, cells);
  }
  MekStatus SetPersistent(MekTessSettings* settings, MekListPtrMekCell* cells) {
    return RunCommand(Command_T::SetPersistent, settings, cells);
  }
  MekStatus Check(MekTessSettings* settings, MekListPtrMekCell* cells) {
    return RunCommand(Command_T::Check, settings, cells);
  }

 private:
  friend class TIEMekHZKBodyTessDeltaCacheMekRIXBodyTessDeltaCache;
  friend class BodyCacheCommandsTest;
  ~MekRIXBodyTessDeltaCache() override = default;

  // S_OK without settings or body, or for a skipped body; E_FAIL for an unknown code, once the tessellator is built;
  // else what the classic tessellator's delta operation over the body answers, the cells passed on as they are.
  MekStatus RunCommand(Command_T code, MekTessSettings* settings, MekListPtrMekCell* cells);
};

// The adapter through which the modeller reaches the command.
class TIEMekHZKBodyTessDeltaCacheMekRIXBodyTessDeltaCache final : public MekHZKBodyTessDeltaCache {
 public:
  const MekTieMetaClass& GetTieMetaClass() const override;
  MekStatus QueryInterface(const MekRIXIID& iid, void** out) override { return Tie_Query(*this, iid, out); }

  MekStatus Update(MekTessSettings* settings, MekListPtrMekCell* cells) override {
    return Command().RunCommand(MekRIXBodyCacheCommand::Update, settings, cells);
  }
  MekStatus SetPersistent(MekTessSettings* settings, MekListPtrMekCell* cells) override {
    return Command().RunCommand(MekRIXBodyCacheCommand::SetPersistent, settings, cells);
  }
  MekStatus Check(MekTessSettings* settings, MekListPtrMekCell* cells) override {
    return Command().RunCommand(MekRIXBodyCacheCommand::Check, settings, cells);
  }

 private:
  MekRIXBodyTessDeltaCache& Command() const { return static_cast<MekRIXBodyTessDeltaCache&>(*GetImplementation()); }
};

// The exported factory: the adapter linked to the object, or a new one; null when it cannot be made.
MekIRIXBaseUnknown* CreateTIEMekHZKBodyTessDeltaCacheMekRIXBodyTessDeltaCache(MekIRIXObject* object, void* argument);
