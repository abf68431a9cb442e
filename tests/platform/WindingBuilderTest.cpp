/*
 * Feeds closed chains of points to the winding number builder, runs it with a rule that fills
 * positive winding, and compares the loop lengths of the filled faces with the expected ones.
 * Faces and loops are compared by size alone, not by position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/math/MekPolyPolygonWNBuilder2D.h"

namespace {

using Chain = std::vector<MekMathPoint2D>;
// For each filled face, the lengths of its loops.
using Outline = std::vector<std::vector<size_t>>;

class Positive final : public MekPolyPolygonWNBuilder2D::WindingRule {
  bool IsInside(int windingNumber) const override { return windingNumber > 0; }
};

Outline FilledFacesOf(const std::vector<Chain>& chains) {
  MekPolyPolygon2D polygon;
  MekPolyPolygonWNBuilder2D builder(polygon);
  for (const Chain& chain : chains) {
    std::vector<int> vertices;
    for (const MekMathPoint2D& point : chain) vertices.push_back(builder.AddVertex(point));
    // The modulo adds the closing bar from the last point to the first, so a chain doesn't repeat
    // its first point to close.
    for (size_t i = 0; i < vertices.size(); ++i) builder.AddBar(vertices[i], vertices[(i + 1) % vertices.size()]);
  }
  builder.Run(Positive());

  Outline outline;
  for (int face = 0; face < polygon.GetNbFaces(); ++face) {
    if (polygon.IsHoleFace(face) || polygon.IsOuterHoleFace(face)) continue;
    std::vector<size_t>& lengths = outline.emplace_back();
    for (const MekPolyPolygon2D::Loop& loop : polygon.GetLoops(face)) lengths.push_back(loop.size());
    std::ranges::sort(lengths);
  }
  // Sorting here and within each face makes the result independent of the order in which the
  // builder numbers faces and loops.
  std::ranges::sort(outline);
  return outline;
}

TEST(WindingBuilder, FindsTheFilledFacesAndTheirLoops) {
  const Chain square{{0, 0}, {9, 0}, {9, 9}, {0, 9}};
  // Listed clockwise, so it adds -1 where the square adds 1: the sum 0 is not filled, and an
  // anticlockwise island inside brings it back to 1.
  const Chain hole{{1, 1}, {1, 8}, {4, 8.5}, {8, 8}, {8, 1}};
  const struct {
    const char* name;
    std::vector<Chain> chains;
    Outline expected;
  } cases[] = {
      {"square", {square}, {{4}}},
      {"clockwise", {hole}, {}},
      {"island in a hole", {{{3, 3}, {5, 3}, {4, 5}}, hole, square}, {{3}, {4, 5}}},
      {"two lobes at one vertex", {{{0, 0}, {2, -1}, {2, 1}, {0, 0}, {-2, 1}, {-2, -1}}}, {{3}, {3}}},
      {"hole touching the rim", {{{0, 0}, {1, 3}, {3, 1}, {0, 0}, {9, 0}, {9, 9}, {0, 9}}}, {{7}}},
      {"hole touching a side", {square, {{0, 4}, {2, 5}, {2, 3}}}, {{8}}},
      {"there and back", {{{0, 0}, {1, 0}, {2, 0}}}, {}},
      {"crossing", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, {}},
  };
  for (const auto& test : cases) EXPECT_EQ(FilledFacesOf(test.chains), test.expected) << test.name;
}

}  // namespace
