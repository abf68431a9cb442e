/*
 * Runs Triangulate on nested, touching, nearly straight, random and broken loops. ExpectTiling
 * flattens loops into coordinates and index pairs, triangulates them and compares the summed
 * triangle area with the one the test expects. It leaves the smallest triangle in a static that
 * the next tiling overwrites. The fixture collects printed output in a string while a test lives,
 * so that messages can be checked too.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "platform/math/MekMathConstants.h"
#include "platform/math/MekMathPoint2D.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekReports.h"
#include "tessellation/planar/MekTessTriangulation.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::HasSubstr;
using Loop = std::vector<MekMathPoint2D>;

// Sums signed triangles fanned from the first point, so a concave loop comes out right and a
// clockwise one negative. Fewer than three points give 0.
double AreaOf(const Loop& loop) {
  double area = 0;
  for (std::size_t rank = 2; rank < loop.size(); ++rank)
    area += Cross(loop[rank - 1] - loop[0], loop[rank] - loop[0]) / 2;
  return area;
}

Loop Rectangle(double left, double bottom, double right, double top) {
  return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

Loop Reversed(const Loop& loop) { return {loop.rbegin(), loop.rend()}; }

class PlanarTriangulation : public RunStateTest {
 protected:
  // The sink is registered by address, so the destructor must unregister it before the member is
  // destroyed.
  PlanarTriangulation() { MekRIXOutput::SetOut(&_Sink); }
  ~PlanarTriangulation() override { MekRIXOutput::SetOut(nullptr); }

  // Answers the number of triangles.
  static int ExpectTiling(const std::vector<Loop>& loops, double area) {
    std::vector<double> xy;
    std::vector<int> edges;
    for (const Loop& loop : loops) {
      const int first = static_cast<int>(xy.size() / 2), size = static_cast<int>(loop.size());
      for (int rank = 0; rank < size; ++rank) {
        xy.insert(xy.end(), {loop[rank][0], loop[rank][1]});
        // The modulo closes the loop on its own first point: a second loop of four points gives
        // 4-5, 5-6, 6-7 and 7-4.
        edges.insert(edges.end(), {first + rank, first + (rank + 1) % size});
      }
    }
    MekRawCollint corners;
    Triangulate(nullptr, static_cast<int>(xy.size() / 2), xy.data(), edges.data(), corners);

    double covered = 0;
    const auto at = [&](int place) { return MekMathPoint2D(&xy[2 * corners[place]]); };
    _SmallestTriangle = area;
    // Corners are read from place 1, three to a triangle; each is a point index counted from 0.
    for (int place = 1; place < corners.Size(); place += 3) {
      const double triangle = AreaOf({at(place), at(place + 1), at(place + 2)});
      // Triangles must run counter-clockwise whatever the loops do; a negative one could otherwise
      // cancel an overlap in the sum.
      EXPECT_GE(triangle, 0);
      covered += triangle;
      _SmallestTriangle = std::min(_SmallestTriangle, triangle);
    }
    EXPECT_NEAR(covered, area, 1e-9 * area);
    EXPECT_EQ(MekGetReports().Count(), 0);
    return corners.Size() / 3;
  }

  static inline double _SmallestTriangle = 0;  // Of the last tiling.
  std::string _Output;
  MekRIXOutput _Sink{_Output};
};

TEST_F(PlanarTriangulation, TilesLoopsWhicheverWayTheyRun) {
  const Loop outer = Rectangle(0, 0, 4, 4), hole = Rectangle(1, 1, 3, 3);
  EXPECT_EQ(ExpectTiling({outer, hole}, 12), 8);
  EXPECT_EQ(ExpectTiling({Reversed(outer), hole}, 12), 8);
  // Nesting decides what is filled, so the island in the hole counts again: 16 - 4 + 1 + 1 = 14,
  // with 8 + 2 + 2 triangles.
  EXPECT_EQ(ExpectTiling({outer, Reversed(hole), Rectangle(1.5, 1.5, 2.5, 2.5), Rectangle(5, 0, 6, 1)}, 14), 12);
  // Points along straight sides are kept as corners, so eight points still give six triangles.
  EXPECT_EQ(ExpectTiling({{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {0, 2}, {0, 1}}}, 6), 6);
  EXPECT_EQ(ExpectTiling({}, 0), 0);
  EXPECT_EQ(_Output, "");
}

TEST_F(PlanarTriangulation, APointNearlyInLineWithItsNeighboursMakesNoTriangleWithThem) {
  // The third point of the lower chain is lifted by less than a hundred times the squared resolution of 1e-6, or more.
  const struct {
    double lift;
    bool formsTriangle;
  } cases[] = {{0, false}, {1e-5, false}, {-1e-5, false}, {2e-4, true}};
  for (const auto& [lift, formsTriangle] : cases) {
    // With a lift of 2e-4 the triangle of the first three points has an area of 1e-4, below the
    // 1e-3 that marks a sliver here.
    const Loop loop = {{0, 0}, {1, 0}, {2, lift}, {3, 0}, {4, 1}, {2, 2}};
    ExpectTiling({loop}, AreaOf(loop));
    EXPECT_EQ(_SmallestTriangle < 1e-3, formsTriangle) << lift;
  }
}

TEST_F(PlanarTriangulation, TilesRandomPolygonsWithHoles) {
  std::mt19937 random(7);
  const auto star = [&](MekMathPoint2D centre, double low, double high, int corners, bool onGrid) {
    Loop loop;
    for (int corner = 0; corner < corners; ++corner) {
      const double radius = low + (high - low) * (random() % 1000) / 1000, turn = Mek2PI * corner / corners;
      const MekMathPoint2D point = centre + MekMathVector2D(std::cos(turn), std::sin(turn)) * radius;
      loop.push_back(onGrid ? MekMathPoint2D(std::round(point[0]), std::round(point[1])) : point);
    }
    return loop;
  };
  for (int round = 0; round < 1000; ++round) {
    std::vector<Loop> loops{star({0, 0}, 50, 90, 8 + round % 30, round % 2)};
    double area = AreaOf(loops[0]);
    // An outline of n points takes n - 2 triangles and a hole of m points adds m + 2: 8 points
    // give 6, and a hole of 3 makes it 11.
    int expected = static_cast<int>(loops[0].size()) - 2;
    for (int cell = 0; cell < 9; ++cell) {
      if (random() % 2) continue;
      // Hole radii stay below 9 about centres 20 apart, so holes keep clear of each other and of
      // the outline, whose radii start at 50.
      loops.push_back(star({20.0 * (cell % 3 - 1), 20.0 * (cell / 3 - 1)}, 4, 9, 3 + cell % 6, round % 2));
      area -= AreaOf(loops.back());
      expected += static_cast<int>(loops.back().size()) + 2;
    }
    ASSERT_EQ(ExpectTiling(loops, area), expected) << "round " << round;
  }
}

TEST_F(PlanarTriangulation, SaysWhereLoopsTouchEvenWithoutTheTrace) {
  // Points are numbered through all loops: (1, 1) is number 2 in the first square and number 4 as
  // the start of the second.
  ExpectTiling({Rectangle(0, 0, 1, 1), Rectangle(1, 1, 2, 2)}, 2);
  EXPECT_EQ(_Output, "Deux noeuds identiques 4 et 2\n");

  TriangulateSetTrace(1);
  ExpectTiling({{{0, 0}, {4, -4}, {4, 4}}, {{0, 0}, {3, -1}, {3, 1}}}, 13);
  // The trace setting outlasts the call, so it is switched off again here.
  TriangulateSetTrace(0);
  EXPECT_THAT(_Output, ::testing::AllOf(HasSubstr("Tenaille entre 2 loops"), HasSubstr("Resultat (par indice)")));
}

// Two sectors about one point, side by side or one within the other; on their own, or cut out of a square.
TEST_F(PlanarTriangulation, TilesLoopsThatTouchAtAnyAngles) {
  constexpr int kSpokes = 12;
  const auto sector = [](int firstSpoke, int lastSpoke, double radius) {
    Loop loop{{0, 0}};
    for (int spoke = firstSpoke; spoke <= lastSpoke; ++spoke) {
      const double turn = Mek2PI * spoke / kSpokes;
      loop.emplace_back(std::round(radius * std::cos(turn)), std::round(radius * std::sin(turn)));
    }
    return loop;
  };
  const Loop square = Rectangle(-300, -300, 300, 300);
  std::mt19937 random(7);
  for (int round = 0; round < 500 && !HasFailure(); ++round) {
    std::array<int, 4> spokes{static_cast<int>(random() % kSpokes)};
    for (int rank = 1; rank < 4; ++rank) spokes[rank] = spokes[rank - 1] + 1 + static_cast<int>(random() % 7);
    // Spoke numbers may pass 12 and wrap round through the cosine: 10, 12, 15, 20 is kept, with
    // spoke 12 lying on spoke 0. A span of 12 or more would let the last sector meet or overlap
    // the first.
    if (spokes[3] - spokes[0] >= kSpokes) continue;
    SCOPED_TRACE(::testing::PrintToString(spokes));

    const Loop left = sector(spokes[0], spokes[1], 200), right = sector(spokes[2], spokes[3], 100);
    ExpectTiling({left, right}, AreaOf(left) + AreaOf(right));
    ExpectTiling({square, Reversed(left), right}, AreaOf(square) - AreaOf(left) - AreaOf(right));
    const Loop outer = sector(spokes[0], spokes[3], 200), inner = sector(spokes[1], spokes[2], 100);
    ExpectTiling({outer, Reversed(inner)}, AreaOf(outer) - AreaOf(inner));
    ExpectTiling({square, inner, outer}, AreaOf(square) - AreaOf(outer) + AreaOf(inner));
  }
}

// The right corner of a triangle lies on an edge of another loop, which the sweep line holds above the corner's edges
// or below them. A strip further down keeps an edge below the corner in the sweep line.
TEST_F(PlanarTriangulation, TilesALoopWhoseCornerTouchesAnEdgeOfAnother) {
  // The corner (2, 1) lies halfway along the edge from (1, 3) to (3, -1).
  const Loop corner = {{0, 0}, {2, 1}, {0, 2}}, touched = {{1, 3}, {3, -1}, {4, 4}};
  const Loop strip = Rectangle(-1, -5, 5, -3);
  const auto mirrored = [](const Loop& loop) {
    Loop image;
    for (const MekMathPoint2D& point : loop) image.emplace_back(point[0], -point[1]);
    return image;
  };
  for (const bool isMirrored : {false, true}) {
    const auto place = [&](const Loop& loop) { return isMirrored ? mirrored(loop) : loop; };
    const std::vector<Loop> loops{place(corner), place(touched), place(strip)};
    // The touching corner does not split the edge it lies on: one triangle for each of the two
    // loops and two for the strip.
    EXPECT_EQ(ExpectTiling(loops, 2 + 7 + 12), 4) << isMirrored;
    EXPECT_EQ(ExpectTiling({place(corner), place(touched)}, 2 + 7), 2) << isMirrored;
  }
}

TEST_F(PlanarTriangulation, SurvivesBrokenInput) {
  const double samePoint[] = {1, 1, 1, 1, 1, 1};
  const int loop[] = {0, 1, 1, 2, 2, 0}, outOfRange[] = {0, 1, 1, 3, 2, 0}, openLoop[] = {0, 1, 0, 1, 0, 2};
  MekRawCollint corners{1, 2, 3};
  // Index 3 is out of range for three points: the corners passed in are emptied and one null
  // pointer is counted.
  Triangulate(nullptr, 3, samePoint, outOfRange, corners);
  EXPECT_TRUE(corners.IsEmpty());
  EXPECT_EQ(MekGetReports().nullPointers, 1);
  // For coinciding points, and for edges that do not close at point 2, the test asks only that
  // nothing is thrown, not which corners result.
  EXPECT_NO_THROW(Triangulate(nullptr, 3, samePoint, loop, corners));
  EXPECT_NO_THROW(Triangulate(nullptr, 3, samePoint, openLoop, corners));
}

}  // namespace
