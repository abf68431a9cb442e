/*
 * Separates positions from displacements in space: subtracting two points gives a vector, and
 * adding or subtracting a vector gives a point. Points have no sum or scaling of their own, so
 * such formulas go through a vector or through coordinates.
 */
#pragma once

#include "platform/math/MekMathVector.h"

class MekMathPoint : public MekMathCoordinates {
 public:
  using MekMathCoordinates::MekMathCoordinates;

  constexpr MekMathVector operator-(const MekMathPoint& p) const {
    return {GetX() - p.GetX(), GetY() - p.GetY(), GetZ() - p.GetZ()};
  }
  constexpr MekMathPoint operator+(const MekMathVector& v) const {
    return {GetX() + v.GetX(), GetY() + v.GetY(), GetZ() + v.GetZ()};
  }
  constexpr MekMathPoint operator-(const MekMathVector& v) const { return *this + -v; }
  constexpr MekMathPoint& operator+=(const MekMathVector& v) { return *this = *this + v; }

  constexpr double SquareDistanceTo(const MekMathPoint& other) const { return (other - *this).SquareNorm(); }
  double DistanceTo(const MekMathPoint& other) const { return (other - *this).Norm(); }
};

// The origin.
inline constexpr MekMathPoint MekMathO;

// Works by coordinate because two points cannot be added; (0, 0, 2) and (4, 0, 4) give (2, 0, 3).
constexpr MekMathPoint Midpoint(const MekMathPoint& a, const MekMathPoint& b) {
  return {(a.GetX() + b.GetX()) / 2, (a.GetY() + b.GetY()) / 2, (a.GetZ() + b.GetZ()) / 2};
}
