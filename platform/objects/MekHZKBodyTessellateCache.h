#pragma once

#include "platform/objects/MekTie.h"

class MekTessSettings;

inline constexpr const char* IID_MekHZKBodyTessellateCache = "MekHZKBodyTessellateCache";

// The modeller's command interface over the cell caches of the tessellator that keeps them by cell of a whole body:
// bring them up to date, mark them to be saved with the model, or check them, at the given settings. Served by an
// adapter linked to the body.
class MekHZKBodyTessellateCache : public MekTieAdapter {
 public:
  static constexpr MekRIXIID kIID{IID_MekHZKBodyTessellateCache};
  static const MekMetaObject* MetaObject() { return fct_RetrieveMetaObject(IID_MekHZKBodyTessellateCache, 4, nullptr); }

  virtual MekStatus Update(MekTessSettings* settings) = 0;
  virtual MekStatus SetPersistent(MekTessSettings* settings) = 0;
  virtual MekStatus Check(MekTessSettings* settings) = 0;

 protected:
  ~MekHZKBodyTessellateCache() override = default;
};
