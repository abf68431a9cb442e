// Each bar of a rebuilt mesh stands for a cubic arc. Its end directions are known; only their lengths are chosen.
// With tangent lengths L0 and L1 the arc's midpoint is (P0 + P1) / 2 + 0.375 (L0 T0 + L1 T1). One length for both,
// fitted by least squares, brings that midpoint nearest M. When the two directions cancel each other, no length moves
// the midpoint, and each tangent becomes a third of the chord's projection on its direction instead.

#include "tessellation/rebuild/MekTessBarTangents.h"

#include <cmath>

#include "platform/math/MekTolerance.h"

namespace {

constexpr double kOneThird = 0.3333333333333333;
// The midpoint of a cubic arc moves by this much per unit of length of its two inner tangents.
constexpr double kMidpointWeight = 0.375;

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Scale(double vector[3], double factor) {
  for (int axis = 0; axis < 3; ++axis) vector[axis] *= factor;
}

}  // namespace

int MekTessBarTangents(const double p0[3], const double p1[3], const double m[3], double t0[3], double t1[3]) {
  const double chord[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const double back[3] = {-chord[0], -chord[1], -chord[2]};
  const double d0 = Dot(chord, t0) * kOneThird;
  const double d1 = Dot(back, t1) * kOneThird;
  // Each direction is turned towards the other end of the bar.
  const double s0 = d0 < 0 ? -1 : 1;
  const double s1 = d1 < 0 ? -1 : 1;
  double offset[3], miss[3];
  for (int axis = 0; axis < 3; ++axis) {
    offset[axis] = kMidpointWeight * (s0 * t0[axis] + s1 * t1[axis]);
    miss[axis] = (p0[axis] + p1[axis]) / 2 - m[axis];
  }
  const double square = Dot(offset, offset);
  // Reading the threshold reports a tolerance in error first.
  if (square > MekGetDefaultTolerance().GetSquareResolution()) {
    const double length = -Dot(miss, offset) / square;
    Scale(t0, length * s0);
    Scale(t1, length * s1);
  } else {
    Scale(t0, std::abs(d0) * s0);
    Scale(t1, std::abs(d1) * s1);
  }
  return 0;
}
