#pragma once

#include "platform/geometry/MekPoint.h"

// The geometry of a polyhedral vertex.
class MekGeoPolyPoint final : public MekKindOf<MekPoint, MekGeoPolyPointType> {
 public:
  using MekKindOf::MekKindOf;

  const char* GetClassName() const override { return "MekGeoPolyPoint"; }
};
