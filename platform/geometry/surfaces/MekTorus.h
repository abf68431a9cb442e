#pragma once

#include "platform/geometry/surfaces/MekCanonicalSurface.h"

// O + (R + r cos(v / r)) e(u / R) + r sin(v / r) Z. The minor radius r may exceed the major radius R.
class MekTorus final : public MekKindOf<MekCanonicalSurface, MekTorusType> {
 public:
  MekTorus(const MekMathAxis& axis, double majorRadius, double minorRadius);

  double GetMajorRadius() const { return GetUPerRadian(); }
  double GetMinorRadius() const { return _MinorRadius; }
  double GetVPerRadian() const { return _MinorRadius; }

  const char* GetClassName() const override { return "MekTorus"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  int GetCircularIsoLines() const override { return kBothIsoDirections; }

 private:
  double _MinorRadius;
};
