/*
 * Supplies the coordinate storage and vector algebra on which points, frames and surfaces are
 * built. Points and vectors derive from one coordinate class but get different operators, so the
 * compiler keeps them apart. The products Dot and Cross are free functions, and both angle methods
 * are defined after them because they rely on them. A direction is only another name for a vector,
 * so its unit length is a promise of the caller that no type check enforces.
 */
#pragma once

#include <cmath>

#include "platform/math/MekMathConstants.h"

// The three coordinates that points and vectors share; zero by default.
class MekMathCoordinates {
 public:
  constexpr MekMathCoordinates() = default;
  constexpr MekMathCoordinates(double x, double y, double z) : _Xyz{x, y, z} {}
  // Reads three consecutive doubles, so the pointer must not be null or lead to fewer.
  constexpr explicit MekMathCoordinates(const double* xyz) : _Xyz{xyz[0], xyz[1], xyz[2]} {}

  constexpr double GetX() const { return _Xyz[0]; }
  constexpr double GetY() const { return _Xyz[1]; }
  constexpr double GetZ() const { return _Xyz[2]; }
  // The axis is 0, 1 or 2 for x, y or z and is not checked.
  constexpr double operator[](int axis) const { return _Xyz[axis]; }
  constexpr double& operator[](int axis) { return _Xyz[axis]; }
  constexpr const double* data() const { return _Xyz; }

  // Writes x, y and z, as doubles or as floats.
  template <class Real>
  constexpr void GetCoord(Real* xyz) const {
    xyz[0] = static_cast<Real>(_Xyz[0]);
    xyz[1] = static_cast<Real>(_Xyz[1]);
    xyz[2] = static_cast<Real>(_Xyz[2]);
  }

  // Compares exactly, without a tolerance, so results that differ by rounding are unequal.
  constexpr bool operator==(const MekMathCoordinates&) const = default;

 private:
  double _Xyz[3] = {};
};

class MekMathVector : public MekMathCoordinates {
 public:
  using MekMathCoordinates::MekMathCoordinates;

  constexpr MekMathVector operator+(const MekMathVector& v) const {
    return {GetX() + v.GetX(), GetY() + v.GetY(), GetZ() + v.GetZ()};
  }
  constexpr MekMathVector operator-(const MekMathVector& v) const {
    return {GetX() - v.GetX(), GetY() - v.GetY(), GetZ() - v.GetZ()};
  }
  constexpr MekMathVector operator-() const { return {-GetX(), -GetY(), -GetZ()}; }
  constexpr MekMathVector operator*(double s) const { return {GetX() * s, GetY() * s, GetZ() * s}; }
  constexpr MekMathVector operator/(double s) const { return {GetX() / s, GetY() / s, GetZ() / s}; }
  constexpr MekMathVector& operator+=(const MekMathVector& v) { return *this = *this + v; }
  constexpr MekMathVector& operator-=(const MekMathVector& v) { return *this = *this - v; }
  constexpr MekMathVector& operator*=(double s) { return *this = *this * s; }
  constexpr MekMathVector& operator/=(double s) { return *this = *this / s; }

  constexpr double SquareNorm() const { return GetX() * GetX() + GetY() * GetY() + GetZ() * GetZ(); }
  double Norm() const { return std::sqrt(SquareNorm()); }

  // A null vector stays null.
  MekMathVector Normalized() const {
    const double norm = Norm();
    // The test avoids a division by zero.
    return norm > 0 ? *this / norm : *this;
  }
  void Normalize() { *this = Normalized(); }

  // The angle in [0, pi]; 0 when either vector is null.
  double GetAngleTo(const MekMathVector& other) const;
  // The angle in [0, 2 pi) by which this vector turns about the normal to reach the other.
  double GetAngleTo(const MekMathVector& other, const MekMathVector& normal) const;
};

constexpr MekMathVector operator*(double s, const MekMathVector& v) { return v * s; }

constexpr double Dot(const MekMathVector& a, const MekMathVector& b) {
  return a.GetX() * b.GetX() + a.GetY() * b.GetY() + a.GetZ() * b.GetZ();
}

// Right-handed: Cross(I, J) is K and Cross(J, I) is -K. Parallel or null arguments give a null
// vector.
constexpr MekMathVector Cross(const MekMathVector& a, const MekMathVector& b) {
  return {a.GetY() * b.GetZ() - a.GetZ() * b.GetY(), a.GetZ() * b.GetX() - a.GetX() * b.GetZ(),
          a.GetX() * b.GetY() - a.GetY() * b.GetX()};
}

inline double MekMathVector::GetAngleTo(const MekMathVector& other) const {
  // Sine and cosine both carry the product of the two lengths, which atan2 cancels, so neither
  // vector needs to be normalized. Unlike an arc cosine, this stays accurate near 0 and pi.
  const double sine = Cross(*this, other).Norm();
  const double cosine = Dot(*this, other);
  // A null vector can make the cosine -0.0, for which atan2(0, -0.0) would give pi; the test
  // returns 0 instead. Opposite vectors have a negative cosine and still give pi.
  return sine == 0 && cosine >= 0 ? 0 : std::atan2(sine, cosine);
}

inline double MekMathVector::GetAngleTo(const MekMathVector& other, const MekMathVector& normal) const {
  const double angle = GetAngleTo(other);
  if (Dot(Cross(*this, other), normal) >= 0) return angle;
  // For a tiny angle the difference rounds to 2 pi itself, which the half-open range excludes, so
  // it becomes 0.
  return Mek2PI - angle < Mek2PI ? Mek2PI - angle : 0;
}

// A vector that is known to have length 1.
using MekMathDirection = MekMathVector;

inline constexpr MekMathDirection MekMathI{1, 0, 0};
inline constexpr MekMathDirection MekMathJ{0, 1, 0};
inline constexpr MekMathDirection MekMathK{0, 0, 1};
