#pragma once

#include "platform/geometry/curves/MekPCurve.h"

// center + cos(t / k) first + sin(t / k) second in (u, v), for two half axes and k the parameter per radian.
// With half axes of one length it answers to MekPCircleType too.
class MekPEllipse final : public MekKindOf<MekPCurve, MekPEllipseType> {
 public:
  MekPEllipse(MekSurface& surface, const MekMathPoint2D& center, const MekMathVector2D& first,
              const MekMathVector2D& second, double paramPerRadian);

  MekMathPoint2D GetCenter() const { return {_Center.GetX(), _Center.GetY()}; }
  const MekMathVector2D& GetFirstAxis() const { return _First; }
  const MekMathVector2D& GetSecondAxis() const { return _Second; }
  double GetParamPerRadian() const { return _ParamPerRadian; }

  bool IsATypeOf(int type) const override;
  const char* GetClassName() const override { return "MekPEllipse"; }
  void DeriveOnSurface(double t, int order, MekPCurveDerivatives& derivatives) const override;

 private:
  MekMathVector2D _Center;
  MekMathVector2D _First;
  MekMathVector2D _Second;
  double _ParamPerRadian;
};
