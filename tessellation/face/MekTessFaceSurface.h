#pragma once

#include "platform/geometry/surfaces/MekSurLimits.h"
#include "tessellation/face/MekTessFace.h"

// The mesh of a bare surface: its domain is a rectangle of (u, v), bounded by four iso lines.
class MekTessFaceSurface final : public MekTessFace {
 public:
  MekTessFaceSurface(MekTessContainer* container, MekSurface* surface, const MekSurLimits& limits,
                     const MekTessToleranceSet& tolerances, MekTessOperator* tessOperator);

  void InitClass() override;
  int CreBDDomaine(double step) override;

 private:
  MekSurLimits _Limits;
};
