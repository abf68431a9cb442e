// The plane and the four canonical surfaces. Each of the four is a meridian, given as a radius and a height, turned
// about an axis, so one routine derives them all.

#include <array>
#include <cmath>

#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "platform/math/MekTolerance.h"

namespace {

double ModelSize() { return MekGetDefaultTolerance().GetModelSize(); }

// A meridian's distance from the axis and height along it, each with its derivatives by order.
struct Meridian {
  std::array<double, 4> _Radius;
  std::array<double, 4> _Height;
};

// The circle of that radius whose centre lies at that distance from the axis, by v per radian from its outermost point.
// Where v is the arc length, the ratio is exactly 1 and drops out of the products.
Meridian CircularMeridian(double distance, double radius, double v, double vPerRadian) {
  const double angle = v / vPerRadian, rate = 1 / vPerRadian, ratio = radius / vPerRadian;
  const double cosine = std::cos(angle), sine = std::sin(angle);
  return {{distance + radius * cosine, -ratio * sine, -ratio * rate * cosine, ratio * rate * rate * sine},
          {radius * sine, ratio * cosine, -ratio * rate * sine, -ratio * rate * rate * cosine}};
}

MekMathVector Outward(const MekMathAxis& axis, double angle) {
  return std::cos(angle) * axis.GetFirstDirection() + std::sin(angle) * axis.GetSecondDirection();
}

void DeriveTurned(const MekCanonicalSurface& surface, const Meridian& meridian, double u, int order,
                  MekSurDerivatives& s) {
  const MekMathAxis& axis = surface.GetAxis();
  const auto& [radius, height] = meridian;
  const MekMathVector& up = axis.GetThirdDirection();
  const MekMathVector outward = Outward(axis, u / surface.GetUPerRadian());
  s._S = axis.GetOrigin() - MekMathO + radius[0] * outward + height[0] * up;
  if (order < 1) return;
  const double rate = 1 / surface.GetUPerRadian();
  const MekMathVector outwardU = rate * Cross(up, outward);
  s._Su = radius[0] * outwardU;
  s._Sv = radius[1] * outward + height[1] * up;
  if (order < 2) return;
  const MekMathVector outwardUU = -rate * rate * outward;
  s._Suu = radius[0] * outwardUU;
  s._Suv = radius[1] * outwardU;
  s._Svv = radius[2] * outward + height[2] * up;
  if (order < 3) return;
  s._Suuu = -rate * rate * s._Su;
  s._Suuv = radius[1] * outwardUU;
  s._Suvv = radius[2] * outwardU;
  s._Svvv = radius[3] * outward + height[3] * up;
}

}  // namespace

MekPlane::MekPlane(const MekMathAxis& axis) : _Axis(axis) {
  MekSurLimits everywhere(-ModelSize(), -ModelSize(), ModelSize(), ModelSize());
  everywhere.SetExtent(MekSurLimits::Extent::Infinite);
  SetLimits(everywhere);
}

void MekPlane::Derive(double u, double v, int order, MekSurDerivatives& s) const {
  s._Su = _Axis.GetFirstDirection();
  s._Sv = _Axis.GetSecondDirection();
  s._S = _Axis.GetOrigin() - MekMathO + u * s._Su + v * s._Sv;
  if (order >= 2) s._Suu = s._Suv = s._Svv = {};
  if (order >= 3) s._Suuu = s._Suuv = s._Suvv = s._Svvv = {};
}

MekMathVector MekPlane::NormalAt(double, double, const MekSurDerivatives&) const { return _Axis.GetThirdDirection(); }

// The high u is made again from the angles, so that a caller who multiplies them out meets the same rounding.
void MekCanonicalSurface::SetLimits(const MekSurLimits& limits) {
  double uLow, vLow, uHigh, vHigh;
  limits.GetExtremities(uLow, vLow, uHigh, vHigh);
  _StartAngle = uLow / _UPerRadian;
  _EndAngle = uHigh / _UPerRadian;
  MekSurface::SetLimits({uLow, vLow, uLow + (_EndAngle - _StartAngle) * _UPerRadian, vHigh});
}

MekCylinder::MekCylinder(const MekMathAxis& axis, double radius, double uPerRadian)
    : MekKindOf(axis, uPerRadian), _Radius(radius) {
  SetLimits({0, -ModelSize(), Mek2PI * uPerRadian, ModelSize()});
}

void MekCylinder::Derive(double u, double v, int order, MekSurDerivatives& derivatives) const {
  DeriveTurned(*this, {{GetRadius()}, {v, 1}}, u, order, derivatives);
}

MekSphere::MekSphere(const MekMathAxis& axis, double radius, double uPerRadian, double vPerRadian)
    : MekKindOf(axis, uPerRadian), _Radius(radius), _VPerRadian(vPerRadian) {
  SetLimits({0, -MekPI / 2 * vPerRadian, Mek2PI * uPerRadian, MekPI / 2 * vPerRadian});
}

void MekSphere::Derive(double u, double v, int order, MekSurDerivatives& derivatives) const {
  DeriveTurned(*this, CircularMeridian(0, _Radius, v, _VPerRadian), u, order, derivatives);
}

MekMathVector MekSphere::NormalAt(double, double, const MekSurDerivatives& derivatives) const {
  const MekMathVector radial = derivatives._S - (GetAxis().GetOrigin() - MekMathO);
  return radial * (1 / radial.Norm());
}

MekCone::MekCone(const MekMathAxis& axis, double radius, double angle, double uPerRadian)
    : MekKindOf(axis, uPerRadian), _Radius(radius), _Angle(angle), _Sine(std::sin(angle)), _Cosine(std::cos(angle)) {
  const double apex = -radius / _Sine;
  SetLimits({0, apex, Mek2PI * uPerRadian, ModelSize()});
}

double MekCone::GetRadiusAt(double v) const { return _Radius + v * _Sine; }

void MekCone::Derive(double u, double v, int order, MekSurDerivatives& derivatives) const {
  DeriveTurned(*this, {{GetRadiusAt(v), _Sine}, {v * _Cosine, _Cosine}}, u, order, derivatives);
}

// The normal is constant along a ruling. The limits tell the nappe, so that it holds at the apex and just past it.
MekMathVector MekCone::NormalAt(double u, double, const MekSurDerivatives&) const {
  const MekMathVector normal =
      _Cosine * Outward(GetAxis(), u / GetUPerRadian()) - _Sine * GetAxis().GetThirdDirection();
  return GetRadiusAt(GetLimits().GetParamAt(0.5, 0.5).GetParamV()) < 0 ? -normal : normal;
}

MekTorus::MekTorus(const MekMathAxis& axis, double majorRadius, double minorRadius, double uPerRadian,
                   double vPerRadian)
    : MekKindOf(axis, uPerRadian), _MajorRadius(majorRadius), _MinorRadius(minorRadius), _VPerRadian(vPerRadian) {
  SetLimits({0, 0, Mek2PI * uPerRadian, Mek2PI * vPerRadian});
}

void MekTorus::Derive(double u, double v, int order, MekSurDerivatives& derivatives) const {
  DeriveTurned(*this, CircularMeridian(_MajorRadius, _MinorRadius, v, _VPerRadian), u, order, derivatives);
}
