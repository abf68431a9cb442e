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

  // The lengths along X and along Y as scale x parameter + shift: u and v themselves.
  void GetUParamTransformation(double& scale, double& shift) const {
    scale = 1;
    shift = 0;
  }
  void GetVParamTransformation(double& scale, double& shift) const {
    scale = 1;
    shift = 0;
  }

  const char* GetClassName() const override { return "MekPlane"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  MekMathVector NormalAt(double u, double v, const MekSurDerivatives& derivatives) const override;
  int GetStraightIsoLines() const override { return kBothIsoDirections; }

 private:
  MekMathAxis _Axis;
};
