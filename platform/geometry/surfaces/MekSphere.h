#pragma once

#include "platform/geometry/surfaces/MekCanonicalSurface.h"

// O + r cos(v / r) e(u / r) + r sin(v / r) Z, for a latitude v / r between the poles.
class MekSphere final : public MekKindOf<MekCanonicalSurface, MekSphereType> {
 public:
  MekSphere(const MekMathAxis& axis, double radius);

  double GetRadius() const { return GetUPerRadian(); }

  // The slopes of the parameter transformations: angle per unit of u and of v.
  double GetUCoefficient() const { return 1 / GetRadius(); }
  double GetVCoefficient() const { return 1 / GetRadius(); }

  // The angular range in v.
  double GetStartLatitude() const { return GetLimits().GetLow().GetParamV() / GetRadius(); }
  double GetEndLatitude() const { return GetLimits().GetHigh().GetParamV() / GetRadius(); }

  const char* GetClassName() const override { return "MekSphere"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  MekMathVector NormalAt(double u, double v, const MekSurDerivatives& derivatives) const override;
  int GetCircularIsoLines() const override { return kBothIsoDirections; }
};
