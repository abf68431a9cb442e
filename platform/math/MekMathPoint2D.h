/*
 * Gives the plane the same split between positions and displacements as in space: a difference of
 * points is a vector, and a point moved by a vector is a point. Distances are norms of such
 * differences.
 */
#pragma once

#include "platform/math/MekMathVector2D.h"

class MekMathPoint2D : public MekMathCoordinates2D {
 public:
  using MekMathCoordinates2D::MekMathCoordinates2D;

  constexpr MekMathVector2D operator-(const MekMathPoint2D& p) const { return {GetX() - p.GetX(), GetY() - p.GetY()}; }
  constexpr MekMathPoint2D operator+(const MekMathVector2D& v) const { return {GetX() + v.GetX(), GetY() + v.GetY()}; }
  constexpr MekMathPoint2D operator-(const MekMathVector2D& v) const { return *this + -v; }

  /* Needs no square root, so it suits comparisons of distances. */
  constexpr double SquareDistanceTo(const MekMathPoint2D& other) const { return (other - *this).SquareNorm(); }
  double DistanceTo(const MekMathPoint2D& other) const { return (other - *this).Norm(); }
};

constexpr MekMathPoint2D Midpoint(const MekMathPoint2D& a, const MekMathPoint2D& b) {
  return {(a.GetX() + b.GetX()) / 2, (a.GetY() + b.GetY()) / 2};
}
