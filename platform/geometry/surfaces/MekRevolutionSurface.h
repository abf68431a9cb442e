#pragma once

#include "platform/geometry/curves/MekCurve.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathAxis.h"

// The profile at u, turned right-handedly by the angle v / k about an axis, for k the v per radian.
class MekRevolutionSurface final : public MekKindOf<MekSurface, MekRevolutionSurfaceType> {
 public:
  MekRevolutionSurface(MekCurve& profile, const MekMathPoint& origin, const MekMathVector& direction,
                       double vPerRadian);
  // About an axis as the surface keeps it, as a load makes it again.
  MekRevolutionSurface(MekCurve& profile, const MekMathAxis& axis, double vPerRadian);

  double GetVPerRadian() const { return _VPerRadian; }

  MekCurve* GetProfile() const { return _Profile; }

  // The third direction is the axis of revolution; the first points towards the profile.
  const MekMathAxis& GetAxis() const { return _Axis; }

  const char* GetClassName() const override { return "MekRevolutionSurface"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  int GetCircularIsoLines() const override;

 private:
  MekCurve* _Profile;
  MekMathAxis _Axis;
  double _VPerRadian;
};
