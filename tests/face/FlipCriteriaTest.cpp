/*
 * Checks the criteria that decide whether the bar shared by two triangles should be flipped. Each
 * takes a quadrangle a, b, c, d whose present diagonal is b-d, and answers whether a-c would be
 * better. Points are built by hand without a face, but the normal criterion also reads the
 * regularisation mode from run state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/MekTessFace.h"
#include "tests/support/RunState.h"

namespace {

constexpr double kPrecisions[2] = {1e-14, 1e-14};

// The same array serves as position and as parameters, so u and v equal x and y.
MekTessPoint At(double u, double v, double z = 0, const MekMathVector& normal = MekMathK) {
  const double xyz[3] = {u, v, z}, widths[2] = {10, 10};
  return MekTessPoint(1, MekTessTypes::PointInner, xyz, false, 0, xyz, normal, widths);
}

using FlipCriteria = RunStateTest;

TEST_F(FlipCriteria, PlanarQuadrangles) {
  // The unit circle passes through a, b and d, so one floating-point step of c decides the
  // Delaunay answer. For a square the Delaunay test keeps the bar, while the shape test settles
  // the tie in favour of the rising diagonal.
  const double justInside = std::nextafter(-1.0, 0.0), justOutside = std::nextafter(-1.0, -2.0);
  const struct {
    const char* name;
    MekTessPoint a, b, c, d;
    bool delaunay, shape;
  } cases[] = {
      {"long diagonal", At(0, 1), At(-3, 0), At(0, -1), At(3, 0), true, true},
      {"short diagonal", At(0, 3), At(-1, 0), At(0, -3), At(1, 0), false, false},
      {"square, rising flip", At(1, 1), At(0, 1), At(0, 0), At(1, 0), false, true},
      {"square, falling flip", At(0, 1), At(0, 0), At(1, 0), At(1, 1), false, false},
      {"an ulp inside the circle", At(0, 1), At(-1, 0), At(0, justInside), At(1, 0), true, false},
      {"an ulp outside the circle", At(0, 1), At(-1, 0), At(0, justOutside), At(1, 0), false, false},
      {"folded, not convex", At(0, 1), At(-1, 0), At(-0.9, 0.3), At(1, 0), false, false},
  };
  for (const auto& [name, a, b, c, d, delaunay, shape] : cases) {
    double values[2];
    EXPECT_EQ(MekTessFace::NeedFlipBar_2DDelaunayCriteria(a, b, c, d), delaunay) << name;
    EXPECT_EQ(MekTessFace::NeedFlipBar_ShapeFactorCriteria(a, b, c, d, values, kPrecisions), shape) << name;
    EXPECT_FALSE(MekTessFace::NeedFlipBar_ShapeFactorCriteria(a, b, c, d, values, nullptr)) << name;
  }

  double cosine;
  EXPECT_TRUE(MekTessFace::NeedFlipBar_TriangleAngleCriteria(cases[0].a, cases[0].b, cases[0].c, cases[0].d, cosine));
  // The sharpest angle of the present pair is at b = (-3, 0), where the cosine towards (0, 1) is 3
  // / sqrt(10).
  EXPECT_DOUBLE_EQ(cosine, 3 / std::sqrt(10.0));
  EXPECT_FALSE(MekTessFace::NeedFlipBar_TriangleAngleCriteria(cases[1].a, cases[1].b, cases[1].c, cases[1].d, cosine));
}

TEST_F(FlipCriteria, NormalsPreferTheDiagonalAlongARidge) {
  const MekTessPoint top = At(0, 1), bottom = At(0, -1);
  const MekTessPoint left = At(-1, 0, -1, MekMathVector(-1, 0, 1).Normalized());
  const MekTessPoint right = At(1, 0, -1, MekMathVector(1, 0, 1).Normalized());
  double worst, gain, current, flipped;
  EXPECT_TRUE(
      MekTessFace::NeedFlipBar_NormalCriteria(top, left, bottom, right, worst, gain, current, flipped, kPrecisions));
  // Across the ridge, the triangle normal (0, -1, 1) / sqrt(2) meets the normal at left with
  // cosine 1/2. Along the ridge the worst cosine is 1 / sqrt(2), and the gain is the difference.
  EXPECT_NEAR(worst, 0.5, 1e-12);
  EXPECT_NEAR(gain, MekINVSQRT2 - 0.5, 1e-12);
  EXPECT_FALSE(
      MekTessFace::NeedFlipBar_NormalCriteria(left, bottom, right, top, worst, gain, current, flipped, kPrecisions));
}

TEST_F(FlipCriteria, ReversedPairsAreDecidedByAreaExceptOnAFittedGrid) {
  const MekTessPoint a = At(0, 1, 0, -MekMathK), b = At(-1, 0, 0, -MekMathK), c = At(0, -5, 0, -MekMathK),
                     d = At(1, 0, 0, -MekMathK);
  double worst, gain, current, flipped;
  // The triangles face against their normals with either diagonal. The flip turns areas of 1 and 5
  // into 3 and 3.
  EXPECT_TRUE(MekTessFace::NeedFlipBar_NormalCriteria(a, b, c, d, worst, gain, current, flipped, kPrecisions));
  EXPECT_EQ(gain, 1);
  MekTessInfo::SetTessRegularize(kRegularizeFittedGrid, nullptr);
  EXPECT_FALSE(MekTessFace::NeedFlipBar_NormalCriteria(a, b, c, d, worst, gain, current, flipped, kPrecisions));
  EXPECT_EQ(gain, 0);
}

}  // namespace
