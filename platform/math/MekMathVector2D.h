#pragma once

#include <cmath>

// The two coordinates that points and vectors of a plane share; zero by default. In parameter space x is u, y is v.
class MekMathCoordinates2D {
 public:
  constexpr MekMathCoordinates2D() = default;
  constexpr MekMathCoordinates2D(double x, double y) : _Xy{x, y} {}
  constexpr explicit MekMathCoordinates2D(const double* xy) : _Xy{xy[0], xy[1]} {}

  constexpr double GetX() const { return _Xy[0]; }
  constexpr double GetY() const { return _Xy[1]; }
  constexpr double operator[](int axis) const { return _Xy[axis]; }
  constexpr double& operator[](int axis) { return _Xy[axis]; }
  constexpr const double* data() const { return _Xy; }

  constexpr bool operator==(const MekMathCoordinates2D&) const = default;

 private:
  double _Xy[2] = {};
};

class MekMathVector2D : public MekMathCoordinates2D {
 public:
  using MekMathCoordinates2D::MekMathCoordinates2D;

  constexpr MekMathVector2D operator+(const MekMathVector2D& v) const { return {GetX() + v.GetX(), GetY() + v.GetY()}; }
  constexpr MekMathVector2D operator-(const MekMathVector2D& v) const { return {GetX() - v.GetX(), GetY() - v.GetY()}; }
  constexpr MekMathVector2D operator-() const { return {-GetX(), -GetY()}; }
  constexpr MekMathVector2D operator*(double s) const { return {GetX() * s, GetY() * s}; }
  constexpr MekMathVector2D operator/(double s) const { return {GetX() / s, GetY() / s}; }

  constexpr double SquareNorm() const { return GetX() * GetX() + GetY() * GetY(); }
  double Norm() const { return std::sqrt(SquareNorm()); }

  // A null vector stays null.
  MekMathVector2D Normalized() const {
    const double norm = Norm();
    return norm > 0 ? *this / norm : *this;
  }
};

constexpr MekMathVector2D operator*(double s, const MekMathVector2D& v) { return v * s; }

constexpr double Dot(const MekMathVector2D& a, const MekMathVector2D& b) {
  return a.GetX() * b.GetX() + a.GetY() * b.GetY();
}

// Positive when b points to the left of a.
constexpr double Cross(const MekMathVector2D& a, const MekMathVector2D& b) {
  return a.GetX() * b.GetY() - a.GetY() * b.GetX();
}
