#pragma once

#include <cmath>

#include "platform/math/MekMathPoint.h"

class MekMathPlane {
 public:
  MekMathPlane(const MekMathPoint& origin, const MekMathVector& normal)
      : _Origin(origin), _Normal(normal.Normalized()) {}
  // The plane through three points; its normal is null when they are aligned.
  MekMathPlane(const MekMathPoint& a, const MekMathPoint& b, const MekMathPoint& c)
      : MekMathPlane(a, Cross(b - a, c - a)) {}

  const MekMathPoint& GetOrigin() const { return _Origin; }
  const MekMathDirection& GetNormal() const { return _Normal; }

 private:
  MekMathPoint _Origin;
  MekMathDirection _Normal;
};

inline double Distance(const MekMathPoint& point, const MekMathPlane& plane) {
  return std::abs(Dot(point - plane.GetOrigin(), plane.GetNormal()));
}
