#pragma once

#include "platform/objects/MekTie.h"
#include "platform/topology/MekTopologyLists.h"

class MekTessSettings;

inline constexpr const char* IID_MekHZKBodyTessDeltaCache = "MekHZKBodyTessDeltaCache";

// The modeller's command interface over the delta caches of the faces of a whole body: bring them up to date, mark them
// to be saved with the model, or check them, at the given settings. Served by an adapter linked to the body.
class MekHZKBodyTessDeltaCache : public MekTieAdapter {
 public:
  static constexpr MekRIXIID kIID{IID_MekHZKBodyTessDeltaCache};
  static const MekMetaObject* MetaObject() { return fct_RetrieveMetaObject(IID_MekHZKBodyTessDeltaCache, 4, nullptr); }

  virtual MekStatus Update(MekTessSettings* settings, MekListPtrMekCell* cells) = 0;
  virtual MekStatus SetPersistent(MekTessSettings* settings, MekListPtrMekCell* cells) = 0;
  virtual MekStatus Check(MekTessSettings* settings, MekListPtrMekCell* cells) = 0;

 protected:
  ~MekHZKBodyTessDeltaCache() override = default;
};
