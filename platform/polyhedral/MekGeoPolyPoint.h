#pragma once

#include "platform/geometry/MekPoint.h"
#include "platform/polyhedral/MekIPolyPoint.h"

// The geometry of a polyhedral vertex. Its poly point is made on the first request and lives as long as the geometry.
class MekGeoPolyPoint final : public MekKindOf<MekPoint, MekGeoPolyPointType> {
 public:
  using MekKindOf::MekKindOf;

  // Not counted for the caller.
  MekIPolyPoint* GetPolyPoint() const;

  const char* GetClassName() const override { return "MekGeoPolyPoint"; }

 private:
  mutable MekRef<MekIPolyPoint> _PolyPoint;
};
