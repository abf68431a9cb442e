#pragma once

#include "platform/system/MekRIXVirtual.h"

class MekGeoFactory;
class MekTessStore;

// An input of the mesher that is not a cell of the model.
class MekTessInCell : public MekRIXVirtual {
 public:
  virtual int GetTag() const { return 0; }
  // The resolution of the input's factory, and 0. Without a factory: -1.0, and 1.
  virtual int GetResolution(double& resolution) const;
  virtual int GetNbDomains() const { return 0; }
  virtual bool DoYouNeed(MekTessStore* /*store*/) const { return true; }
  virtual MekGeoFactory* GetFactory() const { return nullptr; }
};
