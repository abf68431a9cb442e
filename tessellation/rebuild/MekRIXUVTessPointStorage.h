#pragma once

#include "platform/system/MekStatus.h"

class MekMathPoint;

// Where a point could be written. Nothing in the library implements or calls it; it is there for other modules.
class MekRIXUVTessPointStorage {
 public:
  virtual ~MekRIXUVTessPointStorage() = default;

  virtual MekStatus StorePoint(const MekMathPoint& point) = 0;
};
