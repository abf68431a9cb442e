#pragma once

#include "platform/math/MekMathPoint2D.h"

// The unbounded line through two points of a plane, with parameter 0 at the first and 1 at the second.
class MekMathLine2D {
 public:
  enum Meeting { kApart = 0, kCrossing = 1, kCoincident = 2 };

  // Raises MekRIXInputError when the points are equal.
  MekMathLine2D(const MekMathPoint2D& first, const MekMathPoint2D& second);

  // The parameter of the line's nearest point.
  double Project(const MekMathPoint2D& point) const { return Dot(point - _Origin, _Span) / _Span.SquareNorm(); }

  // Distinct parallel lines are apart. The parameters on both lines are written for a crossing only.
  Meeting Intersect(const MekMathLine2D& other, double& onThis, double& onOther) const;

 private:
  MekMathPoint2D _Origin;
  MekMathVector2D _Span;
};
