#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "samples/BodyBuilder.h"
#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/contour/bridges/MekTessBridge.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/face/WorkContours.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"
#include "tessellation/sampling/surface/MekTessIsoLine.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/PlaneFace.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"
#include "tests/support/Tiling.h"

using namespace MekTessTypes;

namespace {

const UvPolygon kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// A quarter turn, which takes the line u = 5 to v = 5 and keeps what is above it above.
UvPolygon Turned(UvPolygon polygon) {
  for (MekMathPoint2D& point : polygon) point = {10 - point[1], point[0]};
  return polygon;
}

class IsoCutTest : public RegimeTest {
 protected:
  static MekTessIsoCut Cut(MekTessFace& face, MekTessContour* contour, MekIsoParameter direction,
                           MekTessIsoCut cut = {}, int expected = MekTessContour::kIsoCutDone,
                           MekTessIsoLine* line = nullptr) {
    MekTessPointIsoSolver& solver = face.GetContainer()->GetPointIsoSolver();
    int error = 0;
    EXPECT_EQ(solver.Compute(contour, line, true, face.GetTolerances(), error, direction, 5, true), 0);
    MekTessAssCont* cells = face.CreateAssCont(AssContCells);
    cells->AddContour(AtHead, face.CreateContour(ContourPiece, cells));
    WorkContours work(face);
    work.Prepare(cut, contour, cells->GetContourDeb());
    EXPECT_EQ(contour->Isopare(face, face.GetTolerances(), solver, cut), expected);
    return cut;
  }
};
INSTANTIATE_FOR_ALL_REGIMES(IsoCutTest);

TEST_P(IsoCutTest, EachCycleBecomesACellOnItsOwnSide) {
  const struct {
    const char* name;
    UvPolygon outer, hole;
    int above, below;
  } cases[] = {
      {"square", kSquare, {}, 1, 1},
      {"fork", {{0, 0}, {10, 0}, {10, 3}, {2, 5}, {10, 7}, {10, 10}, {0, 10}}, {}, 2, 1},
      {"notch that touches", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 7}, {5, 5}, {0, 3}}, {}, 1, 2},
      {"step on the line", {{0, 0}, {5, 0}, {5, 4}, {10, 4}, {10, 10}, {0, 10}}, {}, 1, 1},
      {"hole", kSquare, {{3, 3}, {3, 7}, {7, 7}, {7, 3}}, 1, 1},
      {"hole that touches", kSquare, {{5, 5}, {8, 7}, {8, 3}}, 1, 1},
      {"hooked hole", kSquare, {{2, 2}, {2, 8}, {7, 8}, {7, 6}, {3, 6}, {3, 4}, {7, 4}, {7, 2}}, 1, 2},
  };
  for (const auto& [name, outer, hole, above, below] : cases)
    for (const MekIsoParameter direction : {MekIsoParamU, MekIsoParamV}) {
      SCOPED_TRACE(testing::Message() << name << ", direction " << direction);
      const auto place = [&](const UvPolygon& polygon) {
        return direction == MekIsoParamU ? polygon : Turned(polygon);
      };
      PlaneFace face;
      MekTessContour* domain = face.AddDomain(place(outer));
      if (!hole.empty()) face.AddHole(domain, place(hole));
      face.AddEdgeContours();
      const double area = TakeCensus(face).area;

      const MekTessIsoCut cut = Cut(face, domain, direction);
      ASSERT_TRUE(IsSound(face));
      EXPECT_NEAR(TakeCensus(face).area, area, 1e-2);
      EXPECT_EQ(TakeCensus(face).innerContours, 0);
      for (const int side : {MekTessIsoCut::kAbove, MekTessIsoCut::kBelow}) {
        const MekTessAssCont& cells = *cut._First[side]->GetAssCont();
        const bool isAbove = side == MekTessIsoCut::kAbove;
        EXPECT_EQ(cells.NbContour(), isAbove ? above : below);
        for (const MekTessContour* cell : cells.Contours())
          for (const MekTessBarre* bar : cell->Bars())
            EXPECT_GE((bar->GetPoint1()->GetUv()[FixedAxis(direction)] - 5) * (isAbove ? 1 : -1), 0);
      }
    }
}

// The second tooth is narrower than the tolerance where the line crosses it.
TEST_P(IsoCutTest, AStretchWithoutLengthIsMarked) {
  PlaneFace face;
  MekTessContour* domain = face.AddDomain({{0, 0}, {9, 0}, {9, 4}, {1, 5.9}, {5.01, 6}, {1, 6.1}, {0, 10}});
  face.AddEdgeContours();
  Cut(face, domain, MekIsoParamU);
  EXPECT_TRUE(IsSound(face));
  // Collapsing it would pinch the face, so it stays.
  const MekTessContour& tooth = *domain->GetAssCont()->GetContourDeb();
  EXPECT_EQ(tooth.NbBarre(), 3);
  const MekTessBarre& marked = *tooth.GetBarre()->GetBarreSuiv();
  EXPECT_EQ(marked.GetType(), GetParam() == Regime::kConfigured ? BarreDegenerate : BarreDegenerateFictitious);
  // Its ends meet in space where the survivor of the two lies. They are of one type, and the choice by type keeps the
  // crossing met later, the upper one.
  const MekTessPoint *start = marked.GetPoint1(), *end = marked.GetPoint2();
  const double upper = std::max(start->GetUv()[1], end->GetUv()[1]);
  EXPECT_GT(upper, 6);
  for (const MekTessPoint* point : {start, end}) EXPECT_EQ(point->GetXyz()[1], upper);
}

TEST_P(IsoCutTest, InnerContoursThatTheLineMissesGoToTheirCell) {
  PlaneFace face;
  MekTessContour* domain = face.AddDomain(kSquare);
  MekTessContour* low = face.AddHole(domain, {{1, 1}, {1, 2}, {2, 1}});
  MekTessContour* high = face.AddInnerPoint(domain, {8, 8});
  // Only a local run cuts along a line that has an isolated point on it.
  const MekMathPoint2D beforeLine(5, GetParam() == Regime::kLocal ? 5 : 0);
  if (beforeLine[1] > 0) face.AddInnerPoint(domain, beforeLine);
  face.AddInnerLine(domain, {{4, 7}, {6, 8}});
  face.AddEdgeContours();

  const MekTessIsoCut cut = Cut(face, domain, MekIsoParamU);
  EXPECT_TRUE(IsSound(face));
  EXPECT_EQ(TakeCensus(face).innerContours, 2);
  EXPECT_EQ(domain->GetContourIntSuiv(), high);
  EXPECT_EQ(cut._First[MekTessIsoCut::kBelow]->GetContourIntSuiv(), low);
  EXPECT_EQ(cut._InnerMoved, 1);
  EXPECT_TRUE(cut._HasInner);
  EXPECT_NE(face.FindBar(beforeLine, {5, 7.5}), nullptr);
}

TEST_P(IsoCutTest, TheModeDecidesWhatTheCutLeaves) {
  const struct {
    MekTessIsoCut::Mode mode;
    TypePoint point;
    TypeBarre bar;
  } cases[] = {{MekTessIsoCut::kParametersOnly, PointFictitious, BarreIsoU},
               {MekTessIsoCut::kFictitiousCrossings, PointFictitious, BarreIsoU},
               {MekTessIsoCut::kAuxiliaryLine, PointCrossing, BarreIsoCut},
               {MekTessIsoCut::kKeptCrossings, PointCrossing, BarreIsoU}};
  for (const auto& [mode, point, bar] : cases) {
    PlaneFace face;
    MekTessAssCont* slivers = face.CreateAssCont(AssContIsoU);
    Cut(face, face.AddDomain(kSquare), MekIsoParamU, {._Mode = mode, ._Slivers = slivers});
    ASSERT_TRUE(IsSound(face));
    EXPECT_EQ(face.FindPoint({5, 0})->GetType(), point);
    EXPECT_EQ(face.FindPoint({5, 10})->GetXyz()[1], 10);
    EXPECT_EQ(face.FindBar({5, 0}, {5, 10})->GetType(), bar);
    EXPECT_EQ(slivers->NbContour(), bar == BarreIsoU ? 2 : 0);
  }
}

// In space, the bottom side ends where the line crosses it.
TEST_P(IsoCutTest, ACrossingAtTheEndOfItsBarGetsAClosingBar) {
  for (const auto& [mode, type] : {std::pair{MekTessIsoCut::kKeptCrossings, PointCrossingDegenerate},
                                   std::pair{MekTessIsoCut::kAuxiliaryLineToEnds, PointFictitiousAtEnd}}) {
    PlaneFace face;
    MekTessContour* domain = face.AddDomain(kSquare);
    const double position[3] = {5, 0, 0};
    face.FindPoint({10, 0})->SetXyz(position);
    Cut(face, domain, MekIsoParamU, {._Mode = mode});
    ASSERT_TRUE(IsSound(face));
    EXPECT_EQ(face.FindPoint({5, 0})->GetType(), type);
    EXPECT_EQ(face.FindPoint({5, 10})->GetType(), PointCrossing);
    EXPECT_EQ(face.FindBar({5, 0}, {10, 0})->GetType(), BarreClosing);
  }
}

// The line passes through the tip of a notch, less than the tolerance in space above the bottom side. By its type alone
// a fictitious tip would give way to a kept crossing.
TEST_P(IsoCutTest, ANewCrossingYieldsToThePointThatWasThere) {
  PlaneFace face;
  const double tip[3] = {5, 0.0005, 0};
  face.PointAt({5, 1}, PointFictitious)->SetXyz(tip);
  MekTessContour* domain = face.AddDomain({{0, 0}, {10, 0}, {10, 10}, {5, 1}, {0, 0.5}});
  face.AddEdgeContours();
  Cut(face, domain, MekIsoParamU, {._Mode = MekTessIsoCut::kKeptCrossings});
  EXPECT_TRUE(IsSound(face));
  for (const MekTessPoint* point : face.Points())
    if (point->GetUv()[0] == 5) {
      EXPECT_EQ(point->GetXyz()[1], tip[1]);
    }
}

// A kept crossing moves from its chord out to its edge. In a thin ring it passes the chord of the other circle, whose
// own crossing then moves out of its way; only edges that really cross make two crossings change places.
TEST_P(IsoCutTest, CrossingsChangePlacesOnlyWhenTheirEdgesCross) {
  for (const bool edgesCross : {false, true}) {
    BodyBuilder builder("thin wall", 0.5);
    const auto circle = [&](double radius) -> MekEdge& {
      return builder.AddCircle(MekMathAxis({5, 0, 0}, {0.966, 0.259, 0}, {-0.259, 0.966, 0}), radius);
    };
    const UvPolygon corners = {{-1, -4.95}, {11, -4.95}, {11, 6}, {-1, 6}};
    std::vector<MekVertex*> at;
    for (const MekMathPoint2D& uv : corners) at.push_back(&builder.AddVertex({uv[0], uv[1], 0}));
    EdgeChain box;
    for (int side = 0; side < 4; ++side) box.emplace_back(builder.AddSegment(*at[side], *at[(side + 1) % 4]), 1);
    const EdgeChain outer = edgesCross ? box : EdgeChain{{circle(5.1), 1}};
    builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{outer, {{circle(5), -1}}}});
    const SampleBody body = builder.FinishSheet();
    const SteppedRun run(body, MekTessSettings(0.5));
    MekTessFace& face = run.Face();

    // In a configured run the crossings stay on the chords.
    const bool moves = GetParam() != Regime::kConfigured;
    Cut(face, face.FindAssCont(AssContDomain)->GetContourDeb(), MekIsoParamU, {._Mode = MekTessIsoCut::kKeptCrossings},
        edgesCross && moves ? MekTessContour::kCrossingsReordered : MekTessContour::kIsoCutDone);
    EXPECT_TRUE(IsSound(face));
    int onHole = 0;
    for (const MekTessPoint* point : face.Points())
      onHole += point->GetType() == PointCrossing && std::abs(std::abs(point->GetXyz()[1]) - 5) < 1e-3;
    EXPECT_EQ(onHole, moves && !edgesCross ? 2 : 0);
  }
}

// --- Bridges ---

TEST_P(IsoCutTest, ALineThatTouchesTheContourAtBothEndsCutsItInTwo) {
  PlaneFace face;
  MekTessContour* domain = face.AddDomain({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 5}});
  MekTessContour* line = face.AddInnerLine(domain, {{1e-7, 5}, {5, 6}, {10 - 1e-7, 5}});
  face.AddEdgeContours();
  MekTessContourPtIterator iterator;
  const int axes[2] = {0, 1};
  EXPECT_EQ(domain->EdgeOnFace(face, face.GetTolerances(), iterator, line, axes), MekTessContour::kJoined);

  ASSERT_TRUE(IsSound(face));
  EXPECT_EQ(domain->GetContourSuiv(), line);
  EXPECT_EQ(line->GetType(), ContourDomain);
  EXPECT_NEAR(std::min(SignedAreaUv(*domain), SignedAreaUv(*line)), 45, 1e-5);
}

// From the tip of the lower notch, the notch on the right hides both ends of the top side.
TEST_P(IsoCutTest, WhenNoCandidateIsVisibleTheBarAheadIsSplit) {
  PlaneFace face;
  MekTessContour* domain = face.AddDomain({{0, 0},
                                           {4, 0},
                                           {5, 3},
                                           {6, 0},
                                           {10, 0},
                                           {10, 4},
                                           {5.2, 6},
                                           {10, 8},
                                           {10, 10},
                                           {0, 10},
                                           {0, 8},
                                           {4.8, 6},
                                           {0, 4}});
  MekTessBarre* arriving = face.FindBar({4, 0}, {5, 3});
  MekTessBridgeSearch search{._Point = arriving->GetPoint2(),
                             ._Bar = arriving,
                             ._First = face.FindBar({6, 0}, {10, 0}),
                             ._Last = face.FindBar({0, 0}, {4, 0}),
                             ._Side = 0,
                             ._Tolerance = 1e-3};
  MekTessBridge bridge;
  MekTessContourPtIterator iterator;
  EXPECT_EQ(domain->FindBarrePtCont(face, face.GetTolerances(), iterator, search, bridge), 0);
  ASSERT_NE(bridge._Bar, nullptr);
  EXPECT_EQ(bridge._Bar->GetPoint2()->PositionUv(), MekMathPoint2D(5, 10));
  EXPECT_EQ(bridge._Bar->GetPoint2()->GetType(), PointFictitious);
  EXPECT_EQ(bridge._Target->GetPoint1(), bridge._Bar->GetPoint2());
}

// From the tip of a notch, the level meets the bottom and the top sides at points equally far. The first met along the
// searched part of the contour wins the tie, whichever end of the part the search starts from.
TEST_P(IsoCutTest, OfTwoCandidatesEquallyFarTheFirstMetWins) {
  const struct {
    MekMathPoint2D firstFrom, firstTo, lastFrom, lastTo;
    MekMathPoint2D winner;
  } cases[] = {{{0, 4.9}, {0, 0}, {0, 10}, {0, 5.1}, {5, 0}}, {{10, 0}, {10, 10}, {0, 0}, {5, 0}, {5, 10}}};
  for (const auto& [firstFrom, firstTo, lastFrom, lastTo, winner] : cases) {
    PlaneFace face;
    MekTessContour* domain =
        face.AddDomain({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}, {0, 5.1}, {5, 5}, {0, 4.9}});
    MekTessBarre* arriving = face.FindBar({0, 5.1}, {5, 5});
    MekTessBridgeSearch search{._Point = arriving->GetPoint2(),
                               ._Bar = arriving,
                               ._First = face.FindBar(firstFrom, firstTo),
                               ._Last = face.FindBar(lastFrom, lastTo),
                               ._Side = 0,
                               ._Tolerance = 1e-3};
    MekTessBridge bridge;
    MekTessContourPtIterator iterator;
    EXPECT_EQ(domain->FindBarrePtCont(face, face.GetTolerances(), iterator, search, bridge), 0);
    ASSERT_NE(bridge._Target, nullptr);
    EXPECT_EQ(bridge._Target->GetPoint1()->PositionUv(), winner);
  }
}

// From the tip of a notch the nearest candidate hides behind a fold of the top side, so every candidate is tried in
// turn. The bottom point comes first and is reached. A later candidate is hidden by a hole and gives way to the point
// after it, which is reachable: that point must be strictly nearer to win. In the first case the candidate is nearer
// than the bottom point and the point after it is as far; in the second the candidate itself is as far, so it is not
// even tried, though the point after it is nearer.
TEST_P(IsoCutTest, AfterTheNearestFailsALaterCandidateEquallyFarLosesToTheFirstMet) {
  const struct {
    UvPolygon fold;
    UvPolygon hole;
    MekMathPoint2D lastFrom;
  } cases[] = {{{{2, 8}, {1, 8}, {0, 7}}, {{3.3, 6.4}, {3.3, 6.8}, {3.7, 6.8}, {3.7, 6.4}}, {0, 7}},
               {{{1, 8}, {2, 7}, {0, 6}}, {{2.4, 6.75}, {2.4, 6.95}, {2.6, 6.95}, {2.6, 6.75}}, {0, 6}}};
  for (const auto& [fold, hole, lastFrom] : cases) {
    UvPolygon outline = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {4.5, 10}, {4.5, 8.3}, {8, 8.6}, {8, 8}};
    outline.insert(outline.end(), fold.begin(), fold.end());
    outline.insert(outline.end(), {{0, 5.1}, {5, 5}, {0, 4.9}});
    PlaneFace face;
    MekTessContour* domain = face.AddDomain(outline);
    face.AddHole(domain, hole);
    MekTessBarre* arriving = face.FindBar({0, 5.1}, {5, 5});
    MekTessBridgeSearch search{._Point = arriving->GetPoint2(),
                               ._Bar = arriving,
                               ._First = face.FindBar({0, 4.9}, {0, 0}),
                               ._Last = face.FindBar(lastFrom, {0, 5.1}),
                               ._Side = 0,
                               ._Tolerance = 1e-3,
                               ._ExtraCandidates = true};
    MekTessBridge bridge;
    MekTessContourPtIterator iterator;
    const std::string name = "fold from " + ToString(fold);
    EXPECT_EQ(domain->FindBarrePtCont(face, face.GetTolerances(), iterator, search, bridge), 0) << name;
    ASSERT_NE(bridge._Target, nullptr) << name;
    EXPECT_EQ(bridge._Target->GetPoint1()->PositionUv(), MekMathPoint2D(5, 0)) << name;
  }
}

// From the tip of a notch, the level crosses the top side on its way down to the points along it, which a hole hides
// from the tip one after another. Searching for the lower end, the extra candidates are those points in turn, four in
// all; beyond them the search falls back on the far corner. Searching for the upper end, the one extra candidate is
// the point before the crossing, which here lies on the tip's own bar.
TEST_P(IsoCutTest, APointThatCannotBeReachedGivesWayToThreeNeighboursAtMost) {
  const struct {
    int side;
    UvPolygon hole;
    bool extra;
    MekMathPoint2D winner;
  } cases[] = {{0, {{7.2, 8.8}, {7.2, 9.2}, {9.6, 9.2}, {9.6, 8.8}}, true, {6, 10}},
               {0, {{7.2, 8.8}, {7.2, 9.2}, {9.6, 9.2}, {9.6, 8.8}}, false, {0, 0}},
               {0, {{6.4, 8.8}, {6.4, 9.2}, {9.6, 9.2}, {9.6, 8.8}}, true, {0, 0}},
               {1, {{14.5, 7.2}, {14.5, 7.8}, {15.5, 7.8}, {15.5, 7.2}}, true, {20, 0}}};
  for (const auto& [side, hole, extra, winner] : cases) {
    PlaneFace face;
    MekTessContour* domain = face.AddDomain({{0, 0},
                                             {20, 0},
                                             {20, 4.9},
                                             {10, 5},
                                             {20, 5.1},
                                             {20, 10},
                                             {9, 10},
                                             {8, 10},
                                             {7, 10},
                                             {6, 10},
                                             {5, 10},
                                             {0, 10}});
    face.AddHole(domain, hole);
    MekTessBarre* arriving = face.FindBar({20, 4.9}, {10, 5});
    MekTessBridgeSearch search{._Point = arriving->GetPoint2(),
                               ._Bar = arriving,
                               ._First = face.FindBar({10, 5}, {20, 5.1}),
                               ._Last = arriving->GetBarrePrec(),
                               ._Side = side,
                               ._Tolerance = 1e-3,
                               ._ExtraCandidates = extra};
    MekTessBridge bridge;
    MekTessContourPtIterator iterator;
    const std::string name =
        "side " + std::to_string(side) + ", hole from " + ToString(hole) + (extra ? ", extra" : "");
    EXPECT_EQ(domain->FindBarrePtCont(face, face.GetTolerances(), iterator, search, bridge), 0) << name;
    ASSERT_NE(bridge._Target, nullptr) << name;
    EXPECT_EQ(bridge._Target->GetPoint1()->PositionUv(), winner) << name;
  }
}

// --- Portions of edges ---

TEST_P(IsoCutTest, APortionLooksThroughFictitiousPointsAndTakesACopyInTheRightBar) {
  PlaneFace face;
  face.PointAt({4, 0}, PointFictitious);
  face.AddDomain({{0, 0}, {4, 0}, {10, 0}, {10, 10}});
  face.AddEdgeContours();
  MekTessBarre* bar = face.FindBar({0, 0}, {4, 0})->GetBarreJum();
  MekTessContour& edge = *bar->GetContour();
  edge.SetBarre(face.FindBar({10, 10}, {0, 0})->GetBarreJum());

  int portion = 0;
  MekTessPoint *first = nullptr, *last = nullptr;
  MekTessBarre* found = nullptr;
  ASSERT_EQ(edge.FindBarreOnOrigEdge(bar, portion, first, last), 0);
  EXPECT_EQ(portion, 3);
  EXPECT_EQ(first, face.FindPoint({10, 0}));
  EXPECT_EQ(last, face.FindPoint({0, 0}));
  EXPECT_EQ(edge.FindBarreOnOrigEdge(4, found, first, last), 1);
  EXPECT_THROW(edge.FindBarreOnOrigEdge(bar->GetBarreJum(), portion, first, last), MekTessInError);
  ASSERT_EQ(edge.FindBarreOnOrigEdge(3, found, first, last), 0);

  // The other face has the point a little off this one's surface.
  PlaneFace other;
  MekTessPoint* point = other.NewPoint({7, 0}, PointCrossingOnGrid);
  const double position[3] = {7, 0, 0.05};
  point->SetXyz(position);
  MekTessPoint* copy = nullptr;
  EXPECT_EQ(edge.AddPointEdge(face, face.GetTolerances(), MekTessContour::kPlainSplit, first, last, point, nullptr,
                              found, 3, nullptr, copy),
            0);
  EXPECT_TRUE(IsSound(face));
  EXPECT_NE(face.FindBar({4, 0}, {7, 0}), nullptr);
  EXPECT_EQ(copy->GetXyz()[2], 0.05);
  EXPECT_EQ(copy->GetType(), PointEdgeCopy);
  EXPECT_EQ(point->GetPtsFaceNext(), copy);
}

}  // namespace

TEST_P(IsoCutTest, ALineAcrossAJoinedInnerEdgeCutsBothItsSides) {
  for (const UvPolygon& points :
       {UvPolygon{{2, 4}, {8, 6}}, UvPolygon{{8, 3}, {2, 6}}, UvPolygon{{2, 2}, {8, 3}, {3, 8}},
        UvPolygon{{2, 3}, {8, 4}, {4, 8}, {2, 3}}, UvPolygon{{2, 3}, {4, 8}, {8, 4}, {2, 3}}}) {
    SCOPED_TRACE(testing::Message() << points.size() << " points, second " << points[1][0] << " " << points[1][1]);
    PlaneFace face;
    MekTessContour* domain = face.AddDomain(kSquare);
    MekTessContour* line = face.AddInnerLine(domain, points);
    face.AddEdgeContours();
    MekTessContourPtIterator iterator;
    const int axes[2] = {0, 1};
    ASSERT_EQ(domain->EdgeOnFace(face, face.GetTolerances(), iterator, line, axes), MekTessContour::kJoined);
    ASSERT_TRUE(IsSound(face));
    const double area = TakeCensus(face).area;
    Cut(face, domain, MekIsoParamU);
    ASSERT_TRUE(IsSound(face));
    EXPECT_NEAR(TakeCensus(face).area, area, 1e-6);
  }
}

// The edge cases of the cut itself: each row changes one thing of a square cut along u = 5.
TEST_P(IsoCutTest, TheCutAnswersForItsEdgeCases) {
  // Below the third generation, a crossing that falls on the end of its bar takes that end instead, moved onto the
  // line; the second range start goes. From it on, the crossing gets a point of its own.
  for (const int level : {MekRIXVersionLevel_Tess_0003_LVL1 - 1, int{MekRIXVersionLevel_Tess_0003_LVL1}}) {
    SCOPED_TRACE(level);
    PlaneFace face;
    UseLevel(static_cast<MekRIXLevel>(level));
    MekTessContour* domain = face.AddDomain(kSquare);
    const double position[3] = {5, 0, 0};
    face.FindPoint({10, 0})->SetXyz(position);
    const bool older = level < MekRIXVersionLevel_Tess_0003_LVL1;
    const MekTessIsoCut cut = Cut(face, domain, MekIsoParamU, {._Mode = MekTessIsoCut::kKeptCrossings},
                                  older ? MekTessContour::kBarEndMovedOntoLine : MekTessContour::kIsoCutDone);
    EXPECT_EQ(cut._First[MekTessIsoCut::kBelow] == nullptr, older);
    EXPECT_EQ(face.FindPoint({5, 0}) != nullptr && face.FindPoint({10, 0}) == nullptr, older);
  }
}

TEST_P(IsoCutTest, EndsOnTwoContoursAreRefusedUntouched) {
  PlaneFace face;
  MekTessContour* domain = face.AddDomain(kSquare);
  MekTessContour* hole = face.AddHole(domain, {{3, 3}, {3, 7}, {7, 7}, {7, 3}});
  face.AddEdgeContours();
  MekTessPointIsoSolver& solver = face.GetContainer()->GetPointIsoSolver();
  solver.Reset();
  int error = 0;
  ASSERT_EQ(solver.Compute(domain, nullptr, false, face.GetTolerances(), error, MekIsoParamU, 5, true), 0);
  MekTessBarre* const bars[2] = {hole->GetBarre(), nullptr};
  const double uv[2] = {5, 3};
  solver.AddPointIso(hole, nullptr, MekIsoParamU, PointIsoInBar, uv, 1, bars);
  MekTessAssCont* cells = face.CreateAssCont(AssContCells);
  cells->AddContour(AtHead, face.CreateContour(ContourPiece, cells));
  MekTessIsoCut cut;
  WorkContours work(face);
  work.Prepare(cut, domain, cells->GetContourDeb());
  const int barsBefore = domain->NbBarre();
  EXPECT_EQ(domain->Isopare(face, face.GetTolerances(), solver, cut), MekTessContour::kEndsOnDifferentContours);
  EXPECT_EQ(domain->NbBarre(), barsBefore);
  EXPECT_TRUE(IsSound(face));
}

// The line u = 5 with samples at these values of v, those at even values on the grid.
class SampledLine {
 public:
  SampledLine(PlaneFace& face, std::initializer_list<double> samples)
      : _Line(MekIsoParamU, 5, nullptr, nullptr, -2, 12, *face.GetTessSurface(), nullptr) {
    MekMathSetOfPointsND values(1);
    for (const double value : {-2.}) values.AddPoint(&value);
    for (const double value : samples) values.AddPoint(&value);
    for (const double value : {12.}) values.AddPoint(&value);
    _Line.SetDiscretizedPoints(values, false);
    for (MekTessPointOnSurface* sample = _Line.GetFirstPoint(); sample; sample = sample->GetNext()) {
      const double along = _Line.Along(*sample);
      sample->SetType(along == std::floor(along) && std::fmod(along, 2) == 0 ? PointOnSurfaceGrid : PointOnSurfaceFree);
    }
  }
  MekTessIsoLine* operator&() { return &_Line; }

 private:
  MekTessIsoLine _Line;
};

// The samples inside the face become new points of the line: on a node of the grid or not. The marks of the cut are
// gone from every point once it returns.
TEST_P(IsoCutTest, TheSamplesOfTheLineBecomeItsInnerPoints) {
  PlaneFace face;
  MekTessContour* domain = face.AddDomain(kSquare);
  face.AddEdgeContours();
  SampledLine line(face, {4, 7});
  Cut(face, domain, MekIsoParamU, {}, MekTessContour::kIsoCutDone, &line);
  ASSERT_TRUE(IsSound(face));
  EXPECT_EQ(face.FindPoint({5, 4})->GetType(), PointGridNode);
  EXPECT_EQ(face.FindPoint({5, 7})->GetType(), PointInner);
  EXPECT_EQ(face.FindBar({5, 4}, {5, 7})->GetType(), BarreIsoU);
  for (const MekTessPoint* point : face.Points()) EXPECT_LT(point->GetType(), MarkerNew);
}

// A sample of the line that lies off the grid and too near the boundary for the measures of the cut is dropped
// once the bars are made, at both ends of the line; one a little farther in stays. Before the third generation the
// measure is four times the crossing's own sag, which the plane does not have, and the nearer sample stays too.
TEST_P(IsoCutTest, ASampleNearTheBoundaryIsDropped) {
  const struct {
    MekRIXLevel level;  // Of the configuration; none keeps the regime's own.
    double gap;
    bool stays;
  } cases[] = {{0, 0.0011, false}, {0, 0.0101, true}, {250, 0.0011, true}};
  for (const auto& [level, gap, stays] : cases) {
    if (level) UseLevel(level);
    PlaneFace face;
    MekTessContour* domain = face.AddDomain(kSquare);
    face.AddEdgeContours();
    SampledLine line(face, {gap, 5, 10 - gap});
    Cut(face, domain, MekIsoParamU, {}, MekTessContour::kIsoCutDone, &line);
    ASSERT_TRUE(IsSound(face));
    EXPECT_EQ(face.FindPoint({5, gap}) != nullptr, stays) << level << ", " << gap;
    EXPECT_EQ(face.FindPoint({5, 10 - gap}) != nullptr, stays) << level << ", " << gap;
    EXPECT_NE(face.FindPoint({5, 5}), nullptr);
  }
}

// The first step from the starting crossing has no length in space: its sample goes, and both work contours say that
// their segment collapsed, even though the rest of the line is cut. The bottom side is lifted to v = 1 in space.
TEST_P(IsoCutTest, AFirstStepWithoutLengthCollapsesTheWorkContours) {
  for (const double sample : {1.0, 3.0}) {
    SCOPED_TRACE(sample);
    PlaneFace face;
    MekTessContour* domain = face.AddDomain(kSquare);
    face.AddEdgeContours();
    for (const MekMathPoint2D& corner : {MekMathPoint2D{0, 0}, MekMathPoint2D{10, 0}}) {
      const double lifted[3] = {corner[0], 1, 0};
      face.FindPoint(corner)->SetXyz(lifted);
    }
    SampledLine line(face, {sample, 5});
    MekTessPointIsoSolver& solver = face.GetContainer()->GetPointIsoSolver();
    int error = 0;
    ASSERT_EQ(solver.Compute(domain, &line, true, face.GetTolerances(), error, MekIsoParamU, 5, true), 0);
    MekTessAssCont* cells = face.CreateAssCont(AssContCells);
    cells->AddContour(AtHead, face.CreateContour(ContourPiece, cells));
    MekTessIsoCut cut;
    WorkContours work(face);
    work.Prepare(cut, domain, cells->GetContourDeb());
    ASSERT_EQ(domain->Isopare(face, face.GetTolerances(), solver, cut), MekTessContour::kIsoCutDone);
    ASSERT_TRUE(IsSound(face));
    const bool collapsed = sample == 1;
    for (const MekTessContour* contour : cut._Work)
      EXPECT_EQ(contour->GetType(), collapsed ? ContourCollapsedCell : ContourCell);
    if (collapsed) {
      EXPECT_EQ(face.FindPoint({5, sample}), nullptr);
    }
    EXPECT_NE(face.FindPoint({5, 5}), nullptr);
  }
}

// The crossings of a line across the face go into its boundary without cutting. With a group, every crossing ends on
// the kept line, and every other passage, from the first on, gets a marker contour; a point inside a bar takes the
// type of the mode otherwise.
TEST_P(IsoCutTest, TheCrossingsOfALineGoIntoTheBoundary) {
  const struct {
    MekTessIsoCut::Mode mode;
    bool group;
    bool hole;
    TypePoint type;
    int markers;
  } cases[] = {
      {MekTessIsoCut::kKeptCrossings, true, false, PointCrossingOnGrid, 1},
      {MekTessIsoCut::kKeptCrossings, true, true, PointCrossingOnGrid, 2},
      {MekTessIsoCut::kKeptCrossings, false, false, PointCrossing, 0},
      {MekTessIsoCut::kFictitiousCrossings, false, false, PointFictitious, 0},
      {MekTessIsoCut::kFictitiousCrossings, true, false, PointCrossingOnGrid, 1},
      {MekTessIsoCut::kParametersOnly, false, true, PointFictitious, 0},
  };
  for (const auto& [mode, withGroup, withHole, type, markers] : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << mode << (withGroup ? ", group" : "") << (withHole ? ", hole" : ""));
    PlaneFace face;
    MekTessContour* domain = face.AddDomain(kSquare);
    if (withHole) face.AddHole(domain, {{3, 3}, {3, 7}, {7, 7}, {7, 3}});
    face.AddEdgeContours();
    MekTessPointIsoSolver& solver = face.GetContainer()->GetPointIsoSolver();
    int error = 0;
    ASSERT_EQ(solver.Compute(domain, nullptr, true, face.GetTolerances(), error, MekIsoParamU, 5, true), 0);
    MekTessAssCont* group = withGroup ? face.CreateAssCont(AssContIsoV) : nullptr;
    EXPECT_EQ(domain->AddPointIso(face, face.GetTolerances(), solver, mode, group), 0);
    ASSERT_TRUE(IsSound(face));
    const std::vector<MekMathPoint2D> crossings = withHole
                                                      ? std::vector<MekMathPoint2D>{{5, 0}, {5, 3}, {5, 7}, {5, 10}}
                                                      : std::vector<MekMathPoint2D>{{5, 0}, {5, 10}};
    for (const MekMathPoint2D& uv : crossings) {
      ASSERT_NE(face.FindPoint(uv), nullptr) << uv[1];
      EXPECT_EQ(face.FindPoint(uv)->GetType(), type) << uv[1];
    }
    EXPECT_EQ(group ? group->NbContour() : 0, markers);
    // Counted from the solver's last record: the passages at v = 0 and, with the hole, v = 7.
    for (const MekTessContour* marker : group ? group->Contours() : MekTessContour::Chain(nullptr)) {
      EXPECT_EQ(marker->GetType(), ContourSliverU);
      ASSERT_EQ(marker->NbBarre(), 1);
      const MekTessBarre& bar = *marker->GetBarre();
      EXPECT_EQ(bar.GetType(), BarreIsoMarker);
      EXPECT_EQ(bar.GetPoint1(), bar.GetPoint2());
      EXPECT_EQ(bar.GetBarreSuiv(), &bar);
      EXPECT_TRUE(bar.GetPoint1() == face.FindPoint({5, 0}) || bar.GetPoint1() == face.FindPoint({5, 7}))
          << bar.GetPoint1()->GetUv()[1];
    }
  }
}

// Below the second generation, a crossing whose projection falls on an end of its bar takes that end, moved onto the
// line, and a marker only where that end was not on a kept line yet.
TEST_P(IsoCutTest, AnOlderCrossingOnTheEndOfItsBarTakesThatEnd) {
  for (const int level : {MekRIXVersionLevel_Tess_0002_LVL1 - 1, int{MekRIXVersionLevel_Tess_0002_LVL1}})
    for (const TypePoint end : {PointEdge, PointEdgeOnGrid}) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", end " << NameOf(end));
      PlaneFace face;
      UseLevel(static_cast<MekRIXLevel>(level));
      MekTessContour* domain = face.AddDomain(kSquare);
      face.AddEdgeContours();
      MekTessPoint* corner = face.FindPoint({10, 0});
      const double position[3] = {5, 0, 0};
      corner->SetXyz(position);
      corner->SetType(end);
      MekTessPointIsoSolver& solver = face.GetContainer()->GetPointIsoSolver();
      int error = 0;
      ASSERT_EQ(solver.Compute(domain, nullptr, true, face.GetTolerances(), error, MekIsoParamU, 5, true), 0);
      MekTessAssCont* group = face.CreateAssCont(AssContIsoV);
      domain->AddPointIso(face, face.GetTolerances(), solver, MekTessIsoCut::kKeptCrossings, group);
      ASSERT_TRUE(IsSound(face));
      const bool older = level < MekRIXVersionLevel_Tess_0002_LVL1;
      EXPECT_EQ(face.FindPoint({10, 0}) == nullptr, older);
      ASSERT_NE(face.FindPoint({5, 0}), nullptr);
      EXPECT_EQ(face.FindPoint({5, 0})->GetType(), older ? PointEdgeOnGrid : PointCrossingDegenerate);
      EXPECT_EQ(group->NbContour(), older && end == PointEdgeOnGrid ? 0 : 1);
    }
}

// Each bar of the group's direction that has a length gets a pair of slivers between it and its twin.
TEST_P(IsoCutTest, SliversGoAlongEachIsoBarOfTheirDirection) {
  const struct {
    TypeAssCont group;
    TypeBarre bars;
    int slivers;
  } cases[] = {{AssContIsoU, BarreIsoU, 4}, {AssContIsoV, BarreIsoV, 4}, {AssContIsoU, BarreIsoV, 0}};
  for (const auto& [groupType, barType, slivers] : cases) {
    PlaneFace face;
    MekTessContour* cell = face.AddDomain({{2, 0}, {5, 0}, {5, 10}, {2, 10}});
    face.AddEdgeContours();
    for (const auto& [from, to] : {std::pair<MekMathPoint2D, MekMathPoint2D>{{5, 0}, {5, 10}}, {{2, 10}, {2, 0}}}) {
      face.FindBar(from, to)->SetType(barType);
      face.FindBar(from, to)->GetBarreJum()->SetType(barType);
    }
    MekTessAssCont* group = face.CreateAssCont(groupType);
    cell->CreContIso(face, *group);
    EXPECT_EQ(group->NbContour(), slivers);
    for (const MekTessContour* sliver : group->Contours()) EXPECT_EQ(sliver->NbBarre(), 1);
    EXPECT_TRUE(IsSound(face));
  }
}

TEST_P(IsoCutTest, OnlyASliverContourRebuildsItsSlivers) {
  PlaneFace face;
  MekTessContour* cell = face.AddDomain(kSquare);
  EXPECT_THROW(cell->GenContourIso(face), MekTessInError);
  MekTessContour* marker = face.CreateContour(ContourSliverU, face.CreateAssCont(AssContIsoU));
  EXPECT_EQ(marker->GenContourIso(face), 0);
}

// After the cut, a marker at a point of the line follows its bars and slips a pair of slivers along each, the first
// in the marker's own contour. The group then reads as the line, a pair at a time, from its far end back to the
// marker. A marker with nothing to follow goes.
TEST_P(IsoCutTest, AMarkerRebuildsTheSliversOfItsLine) {
  const struct {
    const char* name;
    MekMathPoint2D at;
    bool onItsOwn;  // a point without bars
    std::initializer_list<double> samples;
    int pairs;
  } cases[] = {
      {"one bar", {5, 0}, false, {}, 1},       {"one bar, from its end", {5, 10}, false, {}, 1},
      {"two bars", {5, 0}, false, {4}, 2},     {"three bars", {5, 10}, false, {3, 6}, 3},
      {"no line there", {0, 0}, false, {}, 0}, {"no bar at all", {5, 5}, true, {}, 0},
  };
  for (const auto& [name, at, onItsOwn, samples, pairs] : cases) {
    SCOPED_TRACE(name);
    PlaneFace face;
    MekTessContour* domain = face.AddDomain(kSquare);
    face.AddEdgeContours();
    SampledLine line(face, samples);
    Cut(face, domain, MekIsoParamU, {._Mode = MekTessIsoCut::kKeptCrossings}, MekTessContour::kIsoCutDone, &line);
    MekTessAssCont* group = face.CreateAssCont(AssContIsoU);
    MekTessContour* marker = face.CreateContour(ContourSliverU, group);
    group->AddContour(AtHead, marker);
    MekTessPoint* point = onItsOwn ? face.NewPoint(at, PointInner) : face.FindPoint(at);
    marker->SetBarre(face.CreateBarre(BarreIsoMarker, point, point, marker));
    LinkBars(marker->GetBarre(), marker->GetBarre());

    EXPECT_EQ(marker->GenContourIso(face), 0);
    EXPECT_EQ(marker->IsRemoved(), pairs == 0);
    if (pairs == 0) continue;
    ASSERT_TRUE(IsSound(face));
    ASSERT_EQ(group->NbContour(), 2 * pairs);
    std::vector<const MekTessBarre*> slivers;
    for (const MekTessContour* sliver : group->Contours()) {
      EXPECT_EQ(sliver->GetType(), ContourSliverU);
      ASSERT_EQ(sliver->NbBarre(), 1);
      slivers.push_back(sliver->GetBarre());
    }
    EXPECT_EQ(slivers.back(), marker->GetBarre());
    const MekTessPoint* tip = slivers[0]->GetPoint1();
    EXPECT_EQ(tip->GetUv()[1], 10 - at[1]);
    for (std::size_t pair = 0; pair < slivers.size(); pair += 2) {
      const MekTessBarre &back = *slivers[pair], &onward = *slivers[pair + 1];
      EXPECT_EQ(back.GetType(), BarreSliverU);
      EXPECT_EQ(back.GetPoint1(), tip);
      EXPECT_EQ(onward.GetPoint1(), back.GetPoint2());
      EXPECT_EQ(onward.GetPoint2(), back.GetPoint1());
      for (const MekTessBarre* sliver : {&back, &onward}) {
        ASSERT_NE(sliver->GetBarreJum(), nullptr);
        EXPECT_EQ(sliver->GetBarreJum()->GetType(), BarreIsoU);
      }
      tip = back.GetPoint2();
    }
    EXPECT_EQ(tip, point);
  }
}

// A second marker on a line that has its slivers already walks no bar twice: it goes, and the line keeps one pair of
// slivers a bar.
TEST_P(IsoCutTest, AWalkStopsAtABarThatHasItsSlivers) {
  PlaneFace face;
  MekTessContour* domain = face.AddDomain(kSquare);
  face.AddEdgeContours();
  SampledLine line(face, {4});
  Cut(face, domain, MekIsoParamU, {._Mode = MekTessIsoCut::kKeptCrossings}, MekTessContour::kIsoCutDone, &line);
  MekTessAssCont* group = face.CreateAssCont(AssContIsoU);
  std::vector<MekTessContour*> markers;
  for (const MekMathPoint2D& at : {MekMathPoint2D{5, 0}, MekMathPoint2D{5, 10}}) {
    MekTessContour* marker = face.CreateContour(ContourSliverU, group);
    group->AddContour(AtTail, marker);
    MekTessPoint* point = face.FindPoint(at);
    marker->SetBarre(face.CreateBarre(BarreIsoMarker, point, point, marker));
    LinkBars(marker->GetBarre(), marker->GetBarre());
    markers.push_back(marker);
  }
  for (MekTessContour* marker : markers) EXPECT_EQ(marker->GenContourIso(face), 0);
  EXPECT_FALSE(markers[0]->IsRemoved());
  EXPECT_TRUE(markers[1]->IsRemoved());
  EXPECT_EQ(group->NbContour(), 4);
  EXPECT_TRUE(IsSound(face));
}

// The line meets an inner line that it crosses, or that runs along it for a while and then turns away.
TEST_P(IsoCutTest, ALineThatMeetsAnInnerLineLeavesEachOfItsBarsInACell) {
  for (const UvPolygon& points : {UvPolygon{{4, 2}, {6, 4}, {4, 7}}, UvPolygon{{4, 2}, {6, 4}},
                                  UvPolygon{{6, 2}, {6, 4}, {4, 7}}, UvPolygon{{5, 2}, {5, 5}, {4, 8}},
                                  UvPolygon{{5, 2}, {5, 5}, {6, 8}}, UvPolygon{{4, 1}, {5, 2}, {5, 5}, {4, 8}}}) {
    SCOPED_TRACE(testing::Message() << points.size() << " " << points[0][0] << " " << points.back()[0]);
    PlaneFace face;
    MekTessContour* domain = face.AddDomain(kSquare);
    face.AddInnerLine(domain, points);
    face.AddEdgeContours();
    ASSERT_TRUE(IsSound(face));
    Cut(face, domain, MekIsoParamU);
    ASSERT_TRUE(IsSound(face));
  }
}
