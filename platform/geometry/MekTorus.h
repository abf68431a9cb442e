#pragma once

#include "platform/geometry/MekCanonicalSurface.h"

class MekCircle;

// O + (R + r cos(v / r)) e(u / R) + r sin(v / r) Z. The minor radius r may exceed the major radius R.
class MekTorus final : public MekKindOf<MekCanonicalSurface, MekTorusType> {
 public:
  MekTorus(const MekMathAxis& axis, double majorRadius, double minorRadius);

  double GetMajorRadius() const { return GetUPerRadian(); }
  double GetMinorRadius() const { return _MinorRadius; }
  double GetVPerRadian() const { return _MinorRadius; }

  // The iso-parameter curve of constant u, with v as its parameter and the v limits as its limits. The factory owns
  // it until the caller has it removed.
  MekCircle* CreateMeridian(MekGeoFactory& factory, double u) const;

  const char* GetClassName() const override { return "MekTorus"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  int GetCircularIsoLines() const override { return kBothIsoDirections; }

 private:
  double _MinorRadius;
};
