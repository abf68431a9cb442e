#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "tessellation/rebuild/MekTessBarTangents.h"

namespace {

using Vector = std::array<double, 3>;

double Length(const Vector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

struct BarCase {
  const char* _Name;
  Vector _P0, _P1, _M, _T0, _T1;
  // What comes out.
  Vector _ExpectedT0, _ExpectedT1;
};

const double kHalfRoot2 = std::numbers::sqrt2 / 2;
// The tangent length of the cubic arc closest to a quarter circle of radius 1 at its midpoint.
const double kQuarterCircle = 4.0 / 3.0 * std::tan(std::numbers::pi / 8);

class BarTangents : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarTangents, ScaleBothDirectionsAsTheArcAsks) {
  const BarCase& c = GetParam();
  Vector t0 = c._T0, t1 = c._T1;
  EXPECT_EQ(MekTessBarTangents(c._P0.data(), c._P1.data(), c._M.data(), t0.data(), t1.data()), 0);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(t0[axis], c._ExpectedT0[axis], 1e-12 * std::max(1.0, std::abs(c._ExpectedT0[axis]))) << "T0 " << axis;
    EXPECT_NEAR(t1[axis], c._ExpectedT1[axis], 1e-12 * std::max(1.0, std::abs(c._ExpectedT1[axis]))) << "T1 " << axis;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BarTangents,
    ::testing::Values(
        // The directions cancel: each tangent is a third of the chord, whatever M is.
        BarCase{"StraightBar", {0, 0, 0}, {6, 0, 0}, {3, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {-2, 0, 0}},
        BarCase{"StraightBarAwayFromM", {0, 0, 0}, {6, 0, 0}, {3, 5, 0}, {1, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {-2, 0, 0}},
        // A direction at P0 pointing away from P1 is turned round.
        BarCase{
            "StraightBarBackwardStart", {0, 0, 0}, {6, 0, 0}, {3, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {-2, 0, 0}},
        // A quarter circle: one length for both, the known one, and M decides it.
        BarCase{"QuarterCircle",
                {1, 0, 0},
                {0, 1, 0},
                {kHalfRoot2, kHalfRoot2, 0},
                {0, 1, 0},
                {1, 0, 0},
                {0, kQuarterCircle, 0},
                {kQuarterCircle, 0, 0}},
        // Given backwards, the directions are turned first and the arc is the same.
        BarCase{"QuarterCircleBackwardDirections",
                {1, 0, 0},
                {0, 1, 0},
                {kHalfRoot2, kHalfRoot2, 0},
                {0, -1, 0},
                {-1, 0, 0},
                {0, kQuarterCircle, 0},
                {kQuarterCircle, 0, 0}},
        // M on the chord: the least-squares length is 0.
        BarCase{"QuarterCircleMOnTheChord",
                {1, 0, 0},
                {0, 1, 0},
                {0.5, 0.5, 0},
                {0, 1, 0},
                {1, 0, 0},
                {0, 0, 0},
                {0, 0, 0}},
        // Directions that nearly cancel: |w|^2 = 0.375^2 x 1.6e-5 = 2.25e-6 lies above the threshold of 1e-6, so the
        // least-squares length applies; it is large, as the midpoint hardly moves with it.
        BarCase{"NearlyCancellingAboveThreshold",
                {0, 0, 0},
                {6, 0, 0},
                {3, 1, 0},
                {1, 0.002, 0},
                {-1, 0.002, 0},
                {1 / (0.375 * 0.004), 0.002 / (0.375 * 0.004), 0},
                {-1 / (0.375 * 0.004), 0.002 / (0.375 * 0.004), 0}},
        // Half as far from cancelling, |w|^2 = 5.625e-7 is below it: thirds of the chord's projections.
        BarCase{"NearlyCancellingBelowThreshold",
                {0, 0, 0},
                {6, 0, 0},
                {3, 1, 0},
                {1, 0.001, 0},
                {-1, 0.001, 0},
                {2, 0.002, 0},
                {-2, 0.002, 0}}),
    [](const auto& info) { return std::string(info.param._Name); });

TEST(BarTangentsTest, OneLengthScalesBothUnitDirections) {
  const Vector p0{0, 0, 0}, p1{2, 0, 0}, m{1, 0.4, 0.1};
  const double root = 1 / std::sqrt(3.0);
  Vector t0{root, root, root}, t1{-root, root, -root * 0.5};
  const double norm1 = Length(t1);
  for (double& x : t1) x /= norm1;
  MekTessBarTangents(p0.data(), p1.data(), m.data(), t0.data(), t1.data());
  EXPECT_NEAR(Length(t0), Length(t1), 1e-12);
  EXPECT_GT(Length(t0), 0.1);
}

}  // namespace
