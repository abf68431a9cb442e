/*
 * Pins the edge cases of the math helpers: angle ranges, boxes that touch, parallel lines, and
 * predicates whose sign must be exact. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MekMathBox2D.h"
#include "platform/math/MekMathLine2D.h"
#include "platform/math/MekMathVector.h"
#include "platform/math/MekPolyExactArithmetic.h"

namespace {

TEST(Vectors, AnglesStayInTheirRanges) {
  EXPECT_DOUBLE_EQ(MekMathI.GetAngleTo(-MekMathJ), MekPIBY2);
  EXPECT_DOUBLE_EQ(MekMathI.GetAngleTo(-MekMathJ, MekMathK), 3 * MekPIBY2);
  EXPECT_DOUBLE_EQ(MekMathI.GetAngleTo(-MekMathI), MekPI);
  EXPECT_DOUBLE_EQ(MekMathI.GetAngleTo({1, 1e-12, 0}), 1e-12);
  // The true angle is 1e-20 short of a full turn, which rounds to Mek2PI itself, so adding a turn
  // to the negative angle would leave the range.
  EXPECT_LT(MekMathI.GetAngleTo({1, -1e-20, 0}, MekMathK), Mek2PI);
  EXPECT_EQ(MekMathVector().GetAngleTo(-MekMathI), 0);
}

TEST(Boxes2D, MeetWhenTheyOnlyTouch) {
  const MekMathBox2D square({0, 0}, {1, 1});
  EXPECT_TRUE(square.IsIntersecting(MekMathBox2D({1, 1}, {1, 5})));
  EXPECT_FALSE(square.IsIntersecting(MekMathBox2D({1.1, 0}, {2, 1})));
  EXPECT_TRUE(square.IsIntersecting(MekMathBox2D({1.1, 0}, {2, 1}), 0.2));
  EXPECT_FALSE(square.IsIntersecting(MekMathBox2D(), 1e9));
  EXPECT_TRUE(square.IsIntersecting({0, 2}, {2, 0}));
  // The segment runs along x + y = 2.5 and misses the corner (1, 1), though its bounding box
  // overlaps the square.
  EXPECT_FALSE(square.IsIntersecting({0.5, 2}, {2, 0.5}));
}

TEST(Lines2D, TellCoincidentFromParallel) {
  const MekMathLine2D line({1, 0}, {3, 0});
  double onLine = 0, onOther = 0;
  EXPECT_EQ(line.Intersect({{7, 0}, {5, 0}}, onLine, onOther), MekMathLine2D::kCoincident);
  EXPECT_EQ(line.Intersect({{7, 1}, {5, 1}}, onLine, onOther), MekMathLine2D::kApart);
  EXPECT_EQ(line.Intersect({{2, -1}, {2, 3}}, onLine, onOther), MekMathLine2D::kCrossing);
  // x = 2 lies halfway from 1 to 3, and y = 0 a quarter of the way from -1 to 3.
  EXPECT_EQ(onLine, 0.5);
  EXPECT_EQ(onOther, 0.25);
  EXPECT_EQ(line.Project({3, 9}), 1);
}

TEST(ExactPredicates, SeeASingleBit) {
  // Doubles from 0.5 to 1 are 0x1p-53 apart, so each step of i or j is the smallest possible move.
  for (int i = 0; i < 32; ++i)
    for (int j = 0; j < 32; ++j)
      EXPECT_EQ(MekPolyExactArithmetic::Orientation2D({0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53}, {12, 12}, {24, 24}),
                (j > i) - (j < i));

  // The corners of a rectangle lie on a circle whatever their coordinates.
  const double left = 0.1, right = 1000.7, bottom = -0.3, top = 1.0 / 3;
  const auto inCircle = [&](double x) {
    return MekPolyExactArithmetic::InCircle({left, bottom}, {right, bottom}, {right, top}, {x, top});
  };
  EXPECT_EQ(inCircle(left), 0);
  EXPECT_EQ(inCircle(std::nextafter(left, 1)), 1);
  EXPECT_EQ(inCircle(std::nextafter(left, 0)), -1);
}

}  // namespace
