#pragma once

#include "platform/geometry/curves/MekCurve.h"
#include "platform/math/MekMathAxis.h"

// O + a cos(t / k) X + b sin(t / k) Y, for the half axes a and b and k the parameter per radian.
class MekEllipse final : public MekKindOf<MekCurve, MekEllipseType> {
 public:
  MekEllipse(const MekMathAxis& axis, double firstRadius, double secondRadius, double paramPerRadian);
  // From the centre and the two half axes as vectors, as a load makes it again.
  MekEllipse(const MekMathPoint& center, const MekMathVector& first, const MekMathVector& second,
             double paramPerRadian);

  const MekMathPoint& GetCenter() const { return _Center; }
  const MekMathVector& GetFirstAxis() const { return _First; }
  const MekMathVector& GetSecondAxis() const { return _Second; }
  double GetParamPerRadian() const { return _ParamPerRadian; }

  const char* GetClassName() const override { return "MekEllipse"; }
  void Derive(double t, int order, MekCrvDerivatives& derivatives) const override;

 private:
  MekMathPoint _Center;
  MekMathVector _First;
  MekMathVector _Second;
  double _ParamPerRadian;
};
