#pragma once

#include "platform/geometry/surfaces/MekCanonicalSurface.h"

// O + (r + v sin a) e(u / k) + v cos a Z, for the angle a between axis and ruling and k the u per radian.
class MekCone final : public MekKindOf<MekCanonicalSurface, MekConeType> {
 public:
  MekCone(const MekMathAxis& axis, double radius, double angle, double uPerRadian);

  double GetConeAngle() const { return _Angle; }
  double GetRadiusAt(double v) const;
  // The radius at v = 0.
  double GetRadius() const { return _Radius; }
  // Where the rulings meet: O - r cot a Z.
  MekMathPoint GetApex() const {
    return GetAxis().GetOrigin() - (_Radius * _Cosine / _Sine) * GetAxis().GetThirdDirection();
  }

  // The v per unit of length along a ruling.
  double GetVScale() const { return 1; }

  // The length along a ruling from the apex as scale x v + shift: v from the circle of radius r, which lies r / sin a
  // from the apex.
  void GetVParamTransformation(double& scale, double& shift) const {
    scale = GetVScale();
    shift = _Radius / _Sine;
  }

  const char* GetClassName() const override { return "MekCone"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  MekMathVector NormalAt(double u, double v, const MekSurDerivatives& derivatives) const override;
  int GetStraightIsoLines() const override { return MekIsoParamU; }
  int GetCircularIsoLines() const override { return MekIsoParamV; }

 private:
  double _Radius;
  double _Angle;
  double _Sine;
  double _Cosine;
};
