#pragma once

#include "platform/geometry/surfaces/MekCanonicalSurface.h"

// O + r e(u / r) + v Z.
class MekCylinder final : public MekKindOf<MekCanonicalSurface, MekCylinderType> {
 public:
  MekCylinder(const MekMathAxis& axis, double radius);

  double GetRadius() const { return GetUPerRadian(); }

  // The slopes of the parameter transformations: angle per unit of u, height per unit of v.
  double GetUCoefficient() const { return 1 / GetRadius(); }
  double GetVCoefficient() const { return 1; }

  const char* GetClassName() const override { return "MekCylinder"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  int GetStraightIsoLines() const override { return MekIsoParamU; }
  int GetCircularIsoLines() const override { return MekIsoParamV; }
};
