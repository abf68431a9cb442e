#pragma once

#include "platform/geometry/MekGeometricType.h"
#include "tessellation/cache/MekRIXTessCacheAttribute.h"

// The edge class of the family MekRIXTessCacheAttribute.
class MekRIXTessEdgeCacheAttribute final
    : public MekCellCacheAttributeOf<MekRIXTessEdgeCacheAttribute, MekRIXTessCacheAttribute, MekEdgeType> {
 public:
  static constexpr const char* kClassName = "MekRIXTessEdgeCacheAttribute";
  static constexpr const char* kIdName = "MekRIXTessEdgeCacheAttributeId";

  MekRIXTessEdgeCacheAttribute() = default;

 private:
  ~MekRIXTessEdgeCacheAttribute() override = default;
};
