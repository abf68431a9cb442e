#pragma once

#include "platform/geometry/surfaces/MekCanonicalSurface.h"

// O + r cos(v / l) e(u / k) + r sin(v / l) Z, for a latitude v / l between the poles, k the u and l the v per radian:
// r by default, so that u and v are arc lengths; 1 makes them angles.
class MekSphere final : public MekKindOf<MekCanonicalSurface, MekSphereType> {
 public:
  MekSphere(const MekMathAxis& axis, double radius) : MekSphere(axis, radius, radius, radius) {}
  MekSphere(const MekMathAxis& axis, double radius, double uPerRadian, double vPerRadian);

  double GetRadius() const { return _Radius; }
  double GetVPerRadian() const { return _VPerRadian; }

  // The slopes of the parameter transformations: angle per unit of u and of v.
  double GetUCoefficient() const { return 1 / GetUPerRadian(); }
  double GetVCoefficient() const { return 1 / _VPerRadian; }

  // The angular range in v.
  double GetStartLatitude() const { return GetLimits().GetLow().GetParamV() / _VPerRadian; }
  double GetEndLatitude() const { return GetLimits().GetHigh().GetParamV() / _VPerRadian; }

  // The latitude as scale x v + shift: 1 / GetVPerRadian() and 0, since v starts at the equator.
  void GetVParamTransformation(double& scale, double& shift) const {
    scale = GetVCoefficient();
    shift = 0;
  }

  const char* GetClassName() const override { return "MekSphere"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  MekMathVector NormalAt(double u, double v, const MekSurDerivatives& derivatives) const override;
  int GetCircularIsoLines() const override { return kBothIsoDirections; }

 private:
  double _Radius;
  double _VPerRadian;
};
