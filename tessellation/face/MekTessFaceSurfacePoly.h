#pragma once

#include "tessellation/face/MekTessFace.h"

class MekTessInFaceSurfacePoly;

// The mesh of a polygon that the caller gives point by point. The input must outlive it.
class MekTessFaceSurfacePoly final : public MekTessFace {
 public:
  MekTessFaceSurfacePoly(MekTessContainer* container, MekTessInFaceSurfacePoly* input,
                         const MekTessToleranceSet& tolerances, MekTessOperator* tessOperator);

  // The tag of the input.
  unsigned GetTag() const override;
  void InitClass() override;
  int CreBDDomaine(double step) override;

 private:
  MekTessInFaceSurfacePoly* _Input;
  unsigned _MaxLoopPoints = 0;
};
