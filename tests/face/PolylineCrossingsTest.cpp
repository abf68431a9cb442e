#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/math/MekMathConstants.h"
#include "tessellation/face/boundary/MekPolyLine2DSet.h"
#include "tests/support/RunState.h"

namespace {

using Chunk = std::vector<MekMathPoint2D>;
using Parameters = std::vector<double>;

// The parameter of a point is ten times the rank of its chunk, plus its own rank there.
MekPolyLine2D Draw(const std::vector<Chunk>& chunks) {
  MekPolyLine2D polyline(0, 0);
  for (size_t chunk = 0; chunk < chunks.size(); ++chunk)
    for (size_t rank = 0; rank < chunks[chunk].size(); ++rank)
      polyline.AddPoint(chunks[chunk][rank][0], chunks[chunk][rank][1], 10.0 * chunk + rank, rank == 0, nullptr);
  return polyline;
}

Parameters ParametersOf(const MekEdgeCrossings& crossings) {
  Parameters parameters;
  for (const MekEdgeCrossing& crossing : crossings) parameters.push_back(std::round(crossing._W * 1e4) / 1e4);
  return parameters;
}

Parameters SelfCrossings(const std::vector<Chunk>& chunks) {
  MekEdgeCrossings found;
  Draw(chunks).AnalyseSelfIntersec(0.01, found);
  return ParametersOf(found);
}

using PolylineCrossings = RunStateTest;

TEST_F(PolylineCrossings, LineTestWithinOneLoop) {
  const struct {
    const char* name;
    std::vector<Chunk> chunks;
    Parameters expected;
  } cases[] = {
      {"triangle", {{{0, 0}, {2, 0}, {4, 0}}, {{4, 0}, {0, 4}}, {{0, 4}, {0, 0}}}, {}},
      {"bow tie", {{{0, 0}, {4, 4}}, {{4, 4}, {4, 0}}, {{4, 0}, {0, 4}}, {{0, 4}, {0, 0}}}, {0.5, 20.5}},
      {"one edge, folded", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}}}, {0.5, 2.5, 2.5, 0.5}},
      {"upright and level", {{{0, 0}, {4, 0}}, {{4, 0}, {1, 1}, {1, -3}}, {{1, -3}, {0, 0}}}, {0.25, 11.25}},
      {"an edge without length",
       {{{0, 0}, {2, 2}}, {{2, 2}, {3, 0}, {1, 1}, {1, 1}, {0, 3}}, {{0, 3}, {0, 0}}},
       {0.5, 0.5, 12, 13}},
      {"one segment inside another",
       {{{0, 0}, {4, 0}}, {{4, 0}, {3, 0}}, {{3, 0}, {1, 0}}, {{1, 0}, {0, 0}}},
       {0.5, 20.5}},
  };
  for (const auto& test : cases) EXPECT_EQ(SelfCrossings(test.chunks), test.expected) << test.name;

  UseLevel(MekRIXVersionLevel_Tess_MoreAccurate2DIntersection - 1);
  EXPECT_EQ(SelfCrossings(cases[2].chunks), cases[2].expected);
  EXPECT_EQ(SelfCrossings(cases[1].chunks), Parameters{}) << "a last and a first segment count as neighbours";
  EXPECT_EQ(SelfCrossings(cases[3].chunks), Parameters{});
}

TEST_F(PolylineCrossings, ProjectionTestReportsFeetAndOnRequestTheCrossing) {
  const auto analyse = [](const Chunk& second, const MekEdgeFilter& filter) {
    MekEdgeCrossings found;
    Draw({{{0, 0}, {4, 0}}, {{50, 0}, {60, 0}}, second, {{70, 0}, {80, 0}}})
        .AnalyseSelfIntersecByProjection(0.01, filter, found);
    return ParametersOf(found);
  };
  const MekEdgeFilter filter({{nullptr, 0}});
  EXPECT_EQ(analyse({{1, -0.3}, {2, 0.1}}, {}), (Parameters{0.25, 0.5}));
  EXPECT_EQ(analyse({{1, -0.3}, {2, 0.1}}, filter), (Parameters{0.25, 0.5, 0.4375, 20.75}));
  EXPECT_EQ(analyse({{1, 0}, {2, 1}}, {}), Parameters{0.25}) << "an end on the other segment";
  EXPECT_EQ(analyse({{3.999, -0.001}, {2, 1}}, {}), Parameters{}) << "ends within the tolerance";
}

TEST_F(PolylineCrossings, BoxesHideNoCrossingBetweenLoops) {
  constexpr int kLoops = 60, kSegments = 21;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(0, 30);
  std::vector<Chunk> loops(kLoops);
  MekPolyLine2DSet set(kLoops, 0.01);
  for (Chunk& loop : loops) {
    const double u = place(random), v = place(random);
    for (int rank = 0; rank <= kSegments; ++rank)
      loop.push_back({u + std::cos(Mek2PI * rank / kSegments), v + std::sin(Mek2PI * rank / kSegments)});
    set.Append(Draw({loop}));
  }

  MekEdgeCrossings expected, found;
  std::vector<int> expectedFlags(kLoops);
  for (int first = 0; first < kLoops; ++first)
    for (int second = first + 1; second < kLoops; ++second) {
      MekEdgeCrossings onSecond;
      for (int i = 0; i < kSegments; ++i)
        for (int j = 0; j < kSegments; ++j) {
          double s, t;
          if (!MekPolyLine2D::IntersecSegments({loops[first][i], loops[first][i + 1]},
                                               {loops[second][j], loops[second][j + 1]}, s, t))
            continue;
          expected.push_back({nullptr, i + s});
          onSecond.push_back({nullptr, j + t});
          expectedFlags[first] = expectedFlags[second] = 1;
        }
      expected.insert(expected.end(), onSecond.begin(), onSecond.end());
    }

  ASSERT_TRUE(set.AnalyseMutualIntersec(found, MekPolyLine2DSet::kLineTest));
  EXPECT_EQ(found, expected);
  for (int slot = 0; slot < kLoops; ++slot) EXPECT_EQ(set.GetFlag(slot), expectedFlags[slot]);
  EXPECT_EQ(set.GetFlag(kLoops), -1);
}

}  // namespace
