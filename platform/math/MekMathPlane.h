#pragma once

#include <cmath>

#include "platform/math/MekMathPoint.h"

// A plane with an orthonormal pair of directions U and V in it; its normal is U x V.
class MekMathPlane {
 public:
  // Directions U and V are chosen in the plane so that U x V is the normal.
  MekMathPlane(const MekMathPoint& origin, const MekMathVector& normal)
      : _Origin(origin), _Normal(normal.Normalized()) {
    const MekMathVector helper = std::abs(_Normal.GetX()) < 0.6 ? MekMathVector(1, 0, 0) : MekMathVector(0, 1, 0);
    _U = Cross(helper, _Normal).Normalized();
    _V = Cross(_Normal, _U);
  }
  // U must be a unit vector and V a unit vector square to it.
  MekMathPlane(const MekMathPoint& origin, const MekMathDirection& u, const MekMathDirection& v)
      : _Origin(origin), _Normal(Cross(u, v)), _U(u), _V(v) {}
  // The plane through three points; its normal is null when they are aligned.
  MekMathPlane(const MekMathPoint& a, const MekMathPoint& b, const MekMathPoint& c)
      : MekMathPlane(a, Cross(b - a, c - a)) {}

  const MekMathPoint& GetOrigin() const { return _Origin; }
  const MekMathDirection& GetNormal() const { return _Normal; }
  void GetDirections(MekMathDirection& u, MekMathDirection& v) const {
    u = _U;
    v = _V;
  }
  // Keeps the normal equal to U x V.
  void SetDirections(const MekMathDirection& u, const MekMathDirection& v) {
    _U = u;
    _V = v;
    _Normal = Cross(u, v);
  }

 private:
  MekMathPoint _Origin;
  MekMathDirection _Normal;
  MekMathDirection _U;
  MekMathDirection _V;
};

inline double Distance(const MekMathPoint& point, const MekMathPlane& plane) {
  return std::abs(Dot(point - plane.GetOrigin(), plane.GetNormal()));
}
