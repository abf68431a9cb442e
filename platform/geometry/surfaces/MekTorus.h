#pragma once

#include "platform/geometry/surfaces/MekCanonicalSurface.h"

// O + (R + r cos(v / l)) e(u / k) + r sin(v / l) Z, for k the u and l the v per radian: R and r by default, so that u
// and v are arc lengths on the outer equator and on a meridian; 1 makes them angles. The minor radius r may exceed the
// major radius R.
class MekTorus final : public MekKindOf<MekCanonicalSurface, MekTorusType> {
 public:
  MekTorus(const MekMathAxis& axis, double majorRadius, double minorRadius)
      : MekTorus(axis, majorRadius, minorRadius, majorRadius, minorRadius) {}
  MekTorus(const MekMathAxis& axis, double majorRadius, double minorRadius, double uPerRadian, double vPerRadian);

  double GetMajorRadius() const { return _MajorRadius; }
  double GetMinorRadius() const { return _MinorRadius; }
  double GetVPerRadian() const { return _VPerRadian; }

  // The factors of the parameterisation: the u per radian, the v per radian, and the rotation angle at u = 0, which
  // is 0 as u starts at the first direction.
  void GetParamFactors(double& uPerRadian, double& vPerRadian, double& startAngle) const {
    uPerRadian = GetUPerRadian();
    vPerRadian = _VPerRadian;
    startAngle = 0;
  }

  const char* GetClassName() const override { return "MekTorus"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  int GetCircularIsoLines() const override { return kBothIsoDirections; }

 private:
  double _MajorRadius;
  double _MinorRadius;
  double _VPerRadian;
};
