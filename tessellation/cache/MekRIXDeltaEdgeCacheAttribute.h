#pragma once

#include "platform/geometry/MekGeometricType.h"
#include "tessellation/cache/MekRIXDeltaCacheAttribute.h"

// The edge class of the family MekRIXDeltaCacheAttribute.
class MekRIXDeltaEdgeCacheAttribute final
    : public MekCellCacheAttributeOf<MekRIXDeltaEdgeCacheAttribute, MekRIXDeltaCacheAttribute, MekEdgeType> {
 public:
  static constexpr const char* kClassName = "MekRIXDeltaEdgeCacheAttribute";
  static constexpr const char* kIdName = "MekRIXDeltaEdgeCacheAttributeId";

  MekRIXDeltaEdgeCacheAttribute() = default;

 private:
  ~MekRIXDeltaEdgeCacheAttribute() override = default;
};
