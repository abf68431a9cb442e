#pragma once

#include <algorithm>

#include "platform/math/MekMathPoint.h"

class MekPolyTriangleUtil {
 public:
  // Side i lies opposite corner i, and the height stands on the longest side. A corner next to a side without length
  // has the cosine 1.
  static void GetBarLengthsAndHeightAndCosines(const MekMathPoint& a, const MekMathPoint& b, const MekMathPoint& c,
                                               double lengths[3], double& height, double cosines[3]) {
    const MekMathVector sides[3] = {c - b, a - c, b - a};
    for (int side = 0; side < 3; ++side) lengths[side] = sides[side].Norm();

    const double longest = std::max({lengths[0], lengths[1], lengths[2]});
    height = longest > 0 ? Cross(sides[0], sides[1]).Norm() / longest : 0;

    for (int corner = 0; corner < 3; ++corner) {
      const int arriving = (corner + 1) % 3, leaving = (corner + 2) % 3;
      const double product = lengths[arriving] * lengths[leaving];
      cosines[corner] = product > 0 ? -Dot(sides[arriving], sides[leaving]) / product : 1;
    }
  }
};
