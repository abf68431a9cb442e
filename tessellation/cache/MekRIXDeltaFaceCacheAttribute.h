#pragma once

#include "platform/geometry/MekGeometricType.h"
#include "tessellation/cache/MekRIXDeltaCacheAttribute.h"

// The face class of the family MekRIXDeltaCacheAttribute.
class MekRIXDeltaFaceCacheAttribute final
    : public MekCellCacheAttributeOf<MekRIXDeltaFaceCacheAttribute, MekRIXDeltaCacheAttribute, MekFaceType> {
 public:
  static constexpr const char* kClassName = "MekRIXDeltaFaceCacheAttribute";
  static constexpr const char* kIdName = "MekRIXDeltaFaceCacheAttributeId";

  MekRIXDeltaFaceCacheAttribute() = default;

 private:
  ~MekRIXDeltaFaceCacheAttribute() override = default;
};
