#pragma once

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathAxis.h"
#include "platform/math/MekMathPlane.h"

// O + u X + v Y. Its limits are flagged infinite until they are set.
class MekPlane final : public MekKindOf<MekSurface, MekPlaneType> {
 public:
  explicit MekPlane(const MekMathAxis& axis);

  const MekMathAxis& GetAxis() const { return _Axis; }
  // Through O, with X and Y as its directions U and V.
  MekMathPlane GetMathPlane() const {
    return MekMathPlane(_Axis.GetOrigin(), _Axis.GetFirstDirection(), _Axis.GetSecondDirection());
  }

  const char* GetClassName() const override { return "MekPlane"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  MekMathVector NormalAt(double u, double v, const MekSurDerivatives& derivatives) const override;
  int GetStraightIsoLines() const override { return kBothIsoDirections; }

 private:
  MekMathAxis _Axis;
};
