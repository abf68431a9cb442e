/*
 * Ties the shared cell cache attribute template to edges by handing it this class, the UV base and
 * MekEdgeType.
 */
#pragma once

#include "platform/geometry/MekGeometricType.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"

// The edge class of the family MekRIXUVCacheAttribute.
class MekRIXUVEdgeCacheAttribute final
    : public MekCellCacheAttributeOf<MekRIXUVEdgeCacheAttribute, MekRIXUVCacheAttribute, MekEdgeType> {
 public:
  static constexpr const char* kClassName = "MekRIXUVEdgeCacheAttribute";
  static constexpr const char* kIdName = "MekRIXUVEdgeCacheAttributeId";

  MekRIXUVEdgeCacheAttribute() = default;

 private:
  // Private, so outside code can neither delete an instance through this type nor place one on the
  // stack.
  ~MekRIXUVEdgeCacheAttribute() override = default;
};
