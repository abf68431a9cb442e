#pragma once

#include "platform/geometry/curves/MekCurve.h"
#include "platform/math/MekMathAxis.h"

// O + a cos(t / k) X + b sin(t / k) Y, for the half axes a and b and k the parameter per radian.
class MekEllipse final : public MekKindOf<MekCurve, MekEllipseType> {
 public:
  MekEllipse(const MekMathAxis& axis, double firstRadius, double secondRadius, double paramPerRadian);

  const char* GetClassName() const override { return "MekEllipse"; }
  void Derive(double t, int order, MekCrvDerivatives& derivatives) const override;

 private:
  MekMathPoint _Center;
  MekMathVector _First;
  MekMathVector _Second;
  double _ParamPerRadian;
};
