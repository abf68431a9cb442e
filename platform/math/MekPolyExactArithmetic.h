#pragma once

#include "platform/math/MekMathPoint2D.h"

// Plane predicates whose sign (-1, 0 or 1) is exact as long as no product overflows or underflows.
class MekPolyExactArithmetic {
 public:
  // 1 when a, b, c run counter-clockwise, 0 when they are aligned.
  static int Orientation2D(const MekMathPoint2D& a, const MekMathPoint2D& b, const MekMathPoint2D& c);

  // For counter-clockwise a, b, c: 1 when the point lies inside their circle, 0 on it. Clockwise reverses the sign.
  static int InCircle(const MekMathPoint2D& a, const MekMathPoint2D& b, const MekMathPoint2D& c,
                      const MekMathPoint2D& point);
};
