#pragma once

#include "platform/system/MekBaseUnknown.h"

// A tessellated body as the modeller hands it out. Counted; the operations come with the bodies that implement it.
class MekHZKTessBody : public MekBaseUnknown {
 protected:
  MekHZKTessBody() = default;
  ~MekHZKTessBody() override = default;
};

// The name under which the parameter-cache container keeps one.
using MekRIXTessBody = MekHZKTessBody;
