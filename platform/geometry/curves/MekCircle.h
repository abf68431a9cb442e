#pragma once

#include "platform/geometry/curves/MekCurve.h"
#include "platform/math/MekMathAxis.h"

// The circle about the axis system's origin, by arc length from its first direction towards its second.
class MekCircle final : public MekKindOf<MekCurve, MekCircleType> {
 public:
  MekCircle(const MekMathAxis& axis, double radius);

  const MekMathAxis& GetAxis() const { return _Axis; }
  double GetRadius() const { return _Radius; }

  const char* GetClassName() const override { return "MekCircle"; }
  void Derive(double t, int order, MekCrvDerivatives& derivatives) const override;
  bool HasMathCurve() const override { return true; }
  std::unique_ptr<MekMathCurve> CreateMathCurve() const override;

 private:
  MekMathAxis _Axis;
  double _Radius;
};
