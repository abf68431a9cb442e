#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/PlaneFace.h"
#include "tests/support/RunState.h"

using namespace MekTessTypes;

namespace {

constexpr double kTolerance = 1e-3;

// Squares of side 1, each cut along its rising diagonal.
void LayGrid(PlaneFace& face, int size) {
  for (double u = 0; u < size; ++u) {
    for (double v = 0; v < size; ++v) {
      face.AddTriangle({{u, v}, {u + 1, v}, {u + 1, v + 1}});
      face.AddTriangle({{u, v}, {u + 1, v + 1}, {u, v + 1}});
    }
  }
}

class BarTest : public RegimeTest {
 protected:
  // A loose bar, with its angle computed.
  MekTessBarre* Bar(const MekMathPoint2D& from, const MekMathPoint2D& to) {
    MekTessBarre* const bar = face.CreateBarre(BarreInner, face.PointAt(from), face.PointAt(to), nullptr);
    double angle;
    bar->Angle(Forward, kTolerance, angle);
    return bar;
  }

  PlaneFace face;
};

INSTANTIATE_FOR_ALL_REGIMES(BarTest);

TEST_P(BarTest, PseudoAngles) {
  const struct {
    MekMathPoint2D to;
    double angle;
  } cases[] = {{{1, 1}, 0.5},  {{-1, 1}, 1.5}, {{-3, -1}, 2.25},    {{1, -1}, 3.5},
               {{1e-6, 1}, 1}, {{-1, 0}, 2},   {{2e-6, 2e-6}, 0.5}, {{0, 0}, MekTessBarre::kNoDirection}};
  for (const auto& [to, expected] : cases) {
    MekTessBarre *bar = Bar({0, 0}, to), *twin = Bar(to, {0, 0});
    MakeTwins(bar, twin);
    bar->ResetAngle();
    double angle;
    EXPECT_EQ(bar->Angle(Backward, kTolerance, angle), expected >= 0);
    EXPECT_EQ(bar->GetAngle(), expected);
    EXPECT_EQ(angle, MekTessBarre::OppositeAngle(expected));
    EXPECT_EQ(twin->GetAngle(), angle);
  }
}

TEST_P(BarTest, TurnBetweenTwoBars) {
  const MekTessBarre* const bar = Bar({0, 0}, {1, 0});
  EXPECT_EQ(bar->AngleB1B2(Forward, Bar({1, 0}, {2, 0}), Forward), 2);
  EXPECT_EQ(bar->AngleB1B2(Forward, Bar({1, 0}, {1, 1}), Forward), 1);
  EXPECT_EQ(bar->AngleB1B2(Forward, Bar({1, -1}, {1, 0}), Backward), 3);
  EXPECT_EQ(bar->AngleB1B2(Forward, Bar({1, 0}, {0, 0}), Forward), MekTessBarre::kFoldedBack);
  EXPECT_THROW(bar->AngleB1B2(Forward, Bar({1, 0}, {1, 0}), Forward), MekTessInError);
}

TEST_P(BarTest, TurnRoundAPointMeetsEveryBarOnce) {
  LayGrid(face, 2);
  const struct {
    MekMathPoint2D point;
    unsigned barCount;
    bool isOpen;
  } cases[] = {{{1, 1}, 12, false}, {{1, 0}, 6, true}, {{2, 0}, 2, true}};
  for (const auto& [uv, barCount, isOpen] : cases) {
    for (const auto turn : {&MekTessBarre::Rotation, &MekTessBarre::RotationInverse}) {
      const MekTessPoint* const point = face.FindPoint(uv);
      MekTessBarre* bar = point->GetBarre();
      BarEnd end = bar->EndAt(point);
      bool wrapped = false;
      std::set<MekTessBarre*> met;
      for (; met.insert(bar).second; (bar->*turn)(end, bar, wrapped)) EXPECT_EQ(bar->PointAt(end), point);
      EXPECT_EQ(bar, point->GetBarre());
      EXPECT_EQ(met.size(), barCount);
      EXPECT_EQ(wrapped, isOpen);
    }
  }
}

TEST_P(BarTest, ExchangeWithNextKeepsTheShape) {
  LayGrid(face, 2);
  MekTessBarre* const bar = face.FindBar({1, 1}, {2, 1});
  EXPECT_EQ(bar->InvBarre(), 0);
  EXPECT_EQ(face.FindBar({2, 1}, {2, 2}), bar);
  EXPECT_TRUE(IsSound(face));
}

TEST_P(BarTest, DegeneracyDependsOnTypeAndRegime) {
  face.PointAt({0, 0}, PointInner);
  const MekTessContour* const contour = face.AddDomain({{0, 0}, {1e-4, 0}, {1, 0}, {1, 1e-4}, {0, 1}});
  MekTessBarre* const bar = contour->GetBarre();
  const double squareTolerance = kTolerance * kTolerance;
  for (const TypeBarre type : {BarreClosing, BarreFolded}) {
    bar->SetType(type);
    EXPECT_EQ(bar->TestDegen(squareTolerance, true), MekTessBarre::kNotDegenerate);
  }
  bar->SetType(WithMarker(BarreInner, MarkerNew));
  EXPECT_EQ(bar->TestDegen(squareTolerance, true), MekTessBarre::kDegenerate);
  EXPECT_EQ(contour->NbBarre(), 5);
  bar->SetType(BarreBoundary);
  EXPECT_EQ(bar->TestDegen(squareTolerance, true), MekTessBarre::kDegenerate);
  EXPECT_EQ(contour->NbBarre(), 4);

  const bool keepsEdgePoints = GetParam() == Regime::kLocal;
  face.FindBar({1, 0}, {1, 1e-4})->TestDegen(squareTolerance, true);
  EXPECT_EQ(contour->NbBarre(), keepsEdgePoints ? 4 : 3);
  EXPECT_TRUE(IsSound(face));
}

TEST_P(BarTest, ABarFromAPointToItselfIsRemovedOnce) {
  const MekTessContour* const contour = face.AddDomain({{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}});
  face.FindPoint({1, 1})->SetType(PointInner);
  EXPECT_EQ(face.FindBar({1, 1}, {1, 1})->TestDegen(1e-6, true), MekTessBarre::kDegenerate);
  EXPECT_EQ(contour->NbBarre(), 4);
  EXPECT_TRUE(IsSound(face));
}

TEST_P(BarTest, ConfusedBarsLieOverEachOther) {
  const MekTessBarre* const bar = Bar({0, 0}, {2, 0});
  for (const double gap : {1e-3, 2e-3}) {
    const MekTessBarre* const back = Bar({2, 0}, {1, gap});
    double squareLength = -1, backSquareLength = -1;
    EXPECT_EQ(bar->TestBarConf(Forward, back, Forward, bar->AngleB1B2(Forward, back, Forward), 1e-6, squareLength,
                               backSquareLength),
              gap == 1e-3);
    EXPECT_EQ(squareLength, 4);
  }
  // A right angle is a sharp turn, with or without a margin: a bar that leaves square to the other, well within the
  // tolerance, lies over it.
  const MekTessBarre* const up = Bar({2, 0}, {2, 2e-4});
  for (const bool exact : {false, true}) {
    if (exact) UseLevel(MekRIXVersionLevel_Tess_XScaleCompliance - 1);
    double squareLength = -1, upSquareLength = -1;
    EXPECT_TRUE(bar->TestBarConf(Forward, up, Forward, bar->AngleB1B2(Forward, up, Forward), 1e-6, squareLength,
                                 upSquareLength))
        << (exact ? "exact" : "with a margin");
  }
}

TEST_P(BarTest, StripsCrossOnlyConvexNarrowQuadrangles) {
  const auto verdict = [](const MekMathPoint2D& apex, double width) {
    PlaneFace pair;
    const MekTessBarre* const bar = pair.AddTriangle({{0, 0}, {1, 0}, apex})->GetBarre();
    pair.AddTriangle({{1, 0}, {0, 0}, {0.5, -1}});
    const double widths[2] = {width, width};
    pair.FindPoint(apex)->SetWidthUv(widths);
    return bar->VerifStripe(kTolerance);
  };
  EXPECT_EQ(verdict({0.5, 1}, 3), MekTessBarre::kStripAllowed);
  EXPECT_EQ(verdict({0.5, 1}, 1), MekTessBarre::kStripTooWide);
  EXPECT_EQ(verdict({2, 1}, 3), 3);
  EXPECT_EQ(verdict({-1, 1}, 3), 5);
}

// Whichever bar of a mesh is collapsed, two triangles go with an inner one and one with a bar of the boundary.
TEST_P(BarTest, CollapseLeavesASoundMesh) {
  const struct {
    MekMathPoint2D from, to;
    int lost;
  } cases[] = {{{1, 1}, {2, 1}, 2}, {{2, 2}, {1, 1}, 2}, {{1, 0}, {2, 0}, 1}, {{1, 0}, {1, 1}, 2}, {{2, 0}, {3, 0}, 1}};
  for (const bool withEdges : {false, true}) {
    for (const auto& [from, to, lost] : cases) {
      PlaneFace grid;
      LayGrid(grid, 3);
      if (withEdges) grid.AddEdgeContours();
      grid.FindPoint(to)->SetType(PointTakenOut);
      bool contourRemoved = false;
      grid.FindBar(from, to)->RemoveOfContour(contourRemoved);
      EXPECT_TRUE(contourRemoved);
      EXPECT_EQ(grid.FindPoint(to), nullptr);
      EXPECT_EQ(TakeCensus(grid).triangles, 18 - lost);
      EXPECT_TRUE(IsSound(grid));
    }
  }
}

bool IsOnBoundary(const MekTessPoint* point) {
  for (auto [bar, end] : point->BarsAround())
    if (IsEdgeContour(bar->ContourType())) return true;
  return false;
}

// Collapses at random make doubled bars, spikes and flat triangles. The grid is shrunk below the tolerance, so that
// only its links are judged.
TEST_P(BarTest, RandomCollapsesKeepTheLinksSound) {
  for (unsigned seed = 0; seed < 100; ++seed) {
    std::mt19937 random(seed);
    PlaneFace grid;
    LayGrid(grid, 4);
    grid.AddEdgeContours();
    for (MekTessPoint* point : grid.Points()) point->SetUv((MekMathVector2D(point->GetUv()) * 1e-4).data());

    while (grid.FindAssCont(AssContEdges)->GetContourDeb()->NbBarre() > 3) {
      std::vector<MekTessBarre*> bars;
      for (const MekTessContour* contour : ContoursOf(grid)) {
        for (MekTessBarre* bar : contour->Bars()) {
          const bool isAlongEdge = IsEdgeContour(bar->ContourType()) || IsEdgeContour(bar->TwinContourType());
          if (isAlongEdge || !IsOnBoundary(bar->GetPoint1()) || !IsOnBoundary(bar->GetPoint2())) bars.push_back(bar);
        }
      }
      bool contourRemoved;
      bars[random() % bars.size()]->RemoveOfContour(contourRemoved);
      ASSERT_TRUE(IsSound(grid)) << "seed " << seed;
    }
  }
}

}  // namespace
