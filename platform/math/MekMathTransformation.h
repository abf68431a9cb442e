#pragma once

#include <array>
#include <cmath>

#include "platform/math/MekMathAxis.h"
#include "platform/math/MekMathPoint.h"

// An affine map of space; the identity by default.
class MekMathTransformation {
 public:
  MekMathTransformation() = default;

  // The map that takes the world's three directions and its origin to these.
  MekMathTransformation(const std::array<MekMathVector, 3>& directions, const MekMathPoint& origin)
      : _Directions(directions), _Origin(origin) {}

  // A right-handed turn about a direction through the world's origin, followed by a translation.
  static MekMathTransformation RigidMotion(const MekMathVector& axis, double angle, const MekMathVector& translation) {
    const MekMathDirection unit = axis.Normalized();
    const auto turn = [&](const MekMathVector& vector) {
      const MekMathVector along = Dot(vector, unit) * unit;
      return along + std::cos(angle) * (vector - along) + std::sin(angle) * Cross(unit, vector);
    };
    return {{turn(MekMathI), turn(MekMathJ), turn(MekMathK)}, MekMathO + translation};
  }

  MekMathVector operator*(const MekMathVector& vector) const {
    return vector[0] * _Directions[0] + vector[1] * _Directions[1] + vector[2] * _Directions[2];
  }
  MekMathPoint operator*(const MekMathPoint& point) const { return _Origin + *this * (point - MekMathO); }

  // For rigid motions only.
  MekMathAxis operator*(const MekMathAxis& axis) const {
    return {*this * axis.GetOrigin(), *this * axis.GetFirstDirection(), *this * axis.GetSecondDirection()};
  }

  // Whether the map keeps angles. If so it gives its ratio of lengths, which is negative for a mirror image.
  bool IsSimilitude(double& ratio) const {
    constexpr double kRelativeTolerance = 1e-12;
    const double square = _Directions[0].SquareNorm();
    for (int first = 0; first < 3; ++first)
      for (int second = first; second < 3; ++second)
        if (std::abs(Dot(_Directions[first], _Directions[second]) - (first == second ? square : 0)) >=
            kRelativeTolerance * square)
          return false;
    ratio = std::copysign(std::sqrt(square), Dot(Cross(_Directions[0], _Directions[1]), _Directions[2]));
    return true;
  }

 private:
  std::array<MekMathVector, 3> _Directions{MekMathI, MekMathJ, MekMathK};
  MekMathPoint _Origin;
};
