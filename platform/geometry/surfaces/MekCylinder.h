#pragma once

#include "platform/geometry/surfaces/MekCanonicalSurface.h"

// O + r e(u / k) + v Z, for k the u per radian: r by default, so that u is the arc length; 1 makes it the angle.
class MekCylinder final : public MekKindOf<MekCanonicalSurface, MekCylinderType> {
 public:
  MekCylinder(const MekMathAxis& axis, double radius) : MekCylinder(axis, radius, radius) {}
  MekCylinder(const MekMathAxis& axis, double radius, double uPerRadian);

  double GetRadius() const { return _Radius; }

  // The slopes of the parameter transformations: angle per unit of u, height per unit of v.
  double GetUCoefficient() const { return 1 / GetUPerRadian(); }
  double GetVCoefficient() const { return 1; }

  // The height along the axis as scale x v + shift: v itself.
  void GetVParamTransformation(double& scale, double& shift) const {
    scale = GetVCoefficient();
    shift = 0;
  }

  const char* GetClassName() const override { return "MekCylinder"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  int GetStraightIsoLines() const override { return MekIsoParamU; }
  int GetCircularIsoLines() const override { return MekIsoParamV; }

 private:
  double _Radius;
};
