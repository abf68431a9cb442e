/*
 * Ties the shared cell cache attribute template to faces by handing it this class, the UV base and
 * MekFaceType.
 */
#pragma once

#include "platform/geometry/MekGeometricType.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"

// The face class of the family MekRIXUVCacheAttribute.
class MekRIXUVFaceCacheAttribute final
    : public MekCellCacheAttributeOf<MekRIXUVFaceCacheAttribute, MekRIXUVCacheAttribute, MekFaceType> {
 public:
  static constexpr const char* kClassName = "MekRIXUVFaceCacheAttribute";
  static constexpr const char* kIdName = "MekRIXUVFaceCacheAttributeId";

  MekRIXUVFaceCacheAttribute() = default;

 private:
  // Private, which rules out local instances and a direct delete through this type in outside
  // code.
  ~MekRIXUVFaceCacheAttribute() override = default;
};
