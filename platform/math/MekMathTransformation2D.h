#pragma once

#include <array>

// An affine map of the plane, (x, y) -> (a11 x + a12 y + b1, a21 x + a22 y + b2); the identity by default.
class MekMathTransformation2D {
 public:
  MekMathTransformation2D() = default;

  void SetCoef(double a11, double a12, double a21, double a22, double b1, double b2) {
    _Coef = {a11, a12, a21, a22, b1, b2};
  }
  // The six coefficients in the order that SetCoef takes them.
  const std::array<double, 6>& GetCoef() const { return _Coef; }

  void Apply(double x, double y, double& mappedX, double& mappedY) const {
    mappedX = _Coef[0] * x + _Coef[1] * y + _Coef[4];
    mappedY = _Coef[2] * x + _Coef[3] * y + _Coef[5];
  }

  bool operator==(const MekMathTransformation2D&) const = default;

 private:
  std::array<double, 6> _Coef{1, 0, 0, 1, 0, 0};
};
