#pragma once

#include "platform/geometry/MekGeometricType.h"
#include "tessellation/cache/MekRIXTessCacheAttribute.h"

// The face class of the family MekRIXTessCacheAttribute.
class MekRIXTessFaceCacheAttribute final
    : public MekCellCacheAttributeOf<MekRIXTessFaceCacheAttribute, MekRIXTessCacheAttribute, MekFaceType> {
 public:
  static constexpr const char* kClassName = "MekRIXTessFaceCacheAttribute";
  static constexpr const char* kIdName = "MekRIXTessFaceCacheAttributeId";

  MekRIXTessFaceCacheAttribute() = default;

 private:
  ~MekRIXTessFaceCacheAttribute() override = default;
};
