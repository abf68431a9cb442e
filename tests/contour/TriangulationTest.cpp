// Whole polygons through the dispatcher, judged by the triangles that come out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/core/MekTessInfo.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/RunState.h"
#include "tests/support/Tiling.h"
#include "tests/support/TraceCapture.h"

using namespace MekTessTypes;

namespace {

constexpr MekIsoParameter kDirections[] = {MekIsoParamU, MekIsoParamV};
constexpr MekTessOutputMode kOutputModes[] = {MekTessOutputAll, MekTessOutputTriangles, MekTessOutputStripes};

const std::map<std::string, UvPolygon> kPolygons = {
    {"convex", {{0, 0}, {4, -1}, {7, 2}, {5, 6}, {1, 5}, {-1, 2}}},
    {"notch", {{0, 0}, {6, 0}, {6, 6}, {3, 2}, {0, 6}}},
    {"stairs", {{0, 0}, {6, 0}, {6, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 6}, {0, 6}}},
    {"comb", {{0, 0}, {5, 0}, {5, 4}, {4, 4}, {4, 1}, {3, 1}, {3, 4}, {2, 4}, {2, 1}, {1, 1}, {1, 4}, {0, 4}}},
    {"cross", {{2, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 4}, {4, 4}, {4, 6}, {2, 6}, {2, 4}, {0, 4}, {0, 2}, {2, 2}}},
    {"spiral",
     {{0, 0}, {7, 0}, {7, 7}, {2, 7}, {2, 3}, {4, 3}, {4, 4}, {3, 4}, {3, 6}, {6, 6}, {6, 1}, {1, 1}, {1, 9}, {0, 9}}},
    {"runs on a square", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}}},
    {"runs on a triangle", {{0, 0}, {2, 1}, {4, 2}, {6, 3}, {4, 4}, {2, 5}, {0, 6}}},
    // Each triangle of the only way to mesh it is thinner than the tolerance: ear cutting may leave it as a piece.
    {"needles", {{23, 7.875}, {8.25, 8}, {8.125, 8}, {8, 8}}},
    // Every bar of the last slope is flat within the tolerance, and it leads from a reflex turn to the top. Its ears
    // are flat, so ear cutting may leave it as a piece.
    {"gentle slope",
     {{2, 0.03},
      {0, 0.027},
      {1, 0.009},
      {8, 0.003},
      {7, 0.03},
      {5, 0.027},
      {1, 0.027},
      {1.25, 0.02775},
      {1.5, 0.0285},
      {1.75, 0.02925}}},
};

UvPolygon Subdivided(const UvPolygon& polygon, std::mt19937& random) {
  UvPolygon points;
  for (std::size_t index = 0; index < polygon.size(); ++index) {
    const MekMathVector2D side = polygon[(index + 1) % polygon.size()] - polygon[index];
    const int parts = 1 << (random() % 3);
    for (int part = 0; part < parts; ++part) points.push_back(polygon[index] + side * (1.0 * part / parts));
  }
  return points;
}

// A column between the iso lines u = 0 and u = 1, with a grid node on each side at each whole v; the node at v = 2
// on the right side may be raised.
MekTessContour* AddColumn(PlaneFace& face, int rows, MekIsoParameter direction, double raise = 0) {
  UvPolygon corners;
  for (int row = 0; row <= rows; ++row) corners.emplace_back(1, row + (row == 2 ? raise : 0));
  for (int row = rows; row >= 0; --row) corners.emplace_back(0, row);
  if (direction == MekIsoParamV)
    for (MekMathPoint2D& corner : corners) corner = {corner[1], -corner[0]};
  MekTessContour* column = face.AddDomain(corners);
  MarkBarsAlongAxes(*column);
  for (MekTessPoint* point : face.Points()) point->SetType(PointGridNode);
  return column;
}

class TriangulationTest : public RegimeTest {
 protected:
  // A split may add a point to the boundary, and with it a triangle.
  static ::testing::AssertionResult Triangulates(const UvPolygon& polygon, MekIsoParameter direction, bool marksAxes,
                                                 bool mayLeavePieces = false) {
    PlaneFace face;
    MekTessContour* contour = face.AddDomain(polygon);
    if (marksAxes) MarkBarsAlongAxes(*contour);
    face.AddEdgeContours();
    Triangulate(face, direction);
    if (mayLeavePieces && TakeCensus(face).polygons > 0) return TilesLeavingPieces(face, AreaOf(polygon));
    if (auto tiles = Tiles(face, AreaOf(polygon)); !tiles) return tiles;
    if (TakeCensus(face).triangles != face.GetNbxPoint() - 2) return ::testing::AssertionFailure() << "points are lost";
    if (MekTessInfo::OnlyTriangle()) return ::testing::AssertionResult(CountContours(face, ContourQuad) == 0);
    face.CreStrip();
    return Tiles(face, AreaOf(polygon)) << " once in strips";
  }
};

TEST_P(TriangulationTest, TilesEachShapeFromEveryEntryBar) {
  for (auto [name, polygon] : kPolygons) {
    if (name == "gentle slope" && GetParam() == Regime::kConfigured) continue;  // There the slope is levelled.
    for (std::size_t turn = 0; turn < polygon.size(); ++turn) {
      std::rotate(polygon.begin(), polygon.begin() + 1, polygon.end());
      for (const MekTessOutputMode mode : kOutputModes) {
        MekTessInfo::_TessOutputMode = mode;
        for (const MekIsoParameter direction : kDirections)
          for (const bool marksAxes : {false, true})
            EXPECT_TRUE(Triangulates(polygon, direction, marksAxes, name == "needles" || name == "gentle slope"))
                << name << ", direction " << direction << ", output mode " << mode;
      }
    }
  }
}

TEST_P(TriangulationTest, TilesRandomPolygons) {
  constexpr int kGridSizes[] = {4, 6, 10, 1000};
  PublishRun();
  for (unsigned seed = 0; seed < 2400; ++seed) {
    std::mt19937 random(seed);
    UvPolygon polygon = RandomPolygon(random, 5 + seed % 23, kGridSizes[seed % 4]);
    if (seed % 5 == 0) polygon = Subdivided(polygon, random);
    MekTessInfo::_TessOutputMode = kOutputModes[seed % 3];
    const MekIsoParameter direction = kDirections[random() % 2];
    // The table runs a pasted row in every direction and output mode, from every entry bar.
    ASSERT_TRUE(Triangulates(polygon, direction, random() % 2)) << "into kPolygons:\n"
                                                                << TableRow("seed " + std::to_string(seed), polygon);
  }
}

TEST_P(TriangulationTest, TilesAPolygonThatPassesTwiceThroughTheEndsOfABridge) {
  const UvPolygon keyhole = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {3, 3}, {3, 6}, {6, 6}, {6, 3}, {3, 3}};
  for (const MekIsoParameter direction : kDirections) {
    PlaneFace face;
    face.AddDomain(keyhole);
    Triangulate(face, direction);
    EXPECT_TRUE(Tiles(face, 72));
  }
}

TEST_P(TriangulationTest, ACellBetweenMatchingIsoLinesIsOneStrip) {
  for (const MekIsoParameter direction : kDirections) {
    PlaneFace face;
    AddColumn(face, 5, direction);
    Triangulate(face, direction);
    EXPECT_TRUE(Tiles(face, 5));
    EXPECT_EQ(CountContours(face, ContourQuad), 5);
    EXPECT_EQ(CountGroups(face, direction == MekIsoParamU ? AssContStripU : AssContStripV), 1);
  }
}

TEST_P(TriangulationTest, AStripOnlyEntersAQuadrangleAcrossItsIsoLines) {
  PlaneFace face;
  MekTessContour* square = face.AddDomain({{1, 0}, {1, 1}, {0, 1}, {0, 0}});
  MarkBarsAlongAxes(*square);
  MekTessContourPtIterator iterator;
  MekTessAssCont* strip = nullptr;
  EXPECT_EQ(square->Triangule(face, face.GetTolerances(), iterator, *face.GetAssContTri(), AxisV, strip), 0);
  EXPECT_EQ(strip, nullptr);
  EXPECT_TRUE(Tiles(face, 1));
}

TEST_P(TriangulationTest, NoSliceStartsAtAFictitiousPoint) {
  PlaneFace face;
  AddColumn(face, 5, MekIsoParamU);
  face.FindPoint({0, 2})->SetType(PointFictitious);
  Triangulate(face, MekIsoParamU);
  EXPECT_TRUE(Tiles(face, 5));
  for (const auto [bar, end] : face.FindPoint({0, 2})->BarsAround()) EXPECT_EQ(bar->ContourType(), ContourTriangle);
}

// The cell leans and has a dent, so that neither chain follows an iso line, and slicing alone would not know where to
// cut.
TEST_P(TriangulationTest, WantedIsoLinesBecomeSidesWithOrWithoutTriangles) {
  for (const double dent : {0.0, 1.5}) {
    for (const bool wantsTriangles : {true, false}) {
      PlaneFace face;
      const UvPolygon cell = {{0, 0}, {3, 0}, {4, 1}, {5 - dent, 2}, {6, 3}, {7, 4}, {4, 4}, {3, 3}, {2, 2}, {1, 1}};
      face.AddDomain(cell);
      for (MekTessPoint* point : face.Points()) point->SetType(PointCrossingOnGrid);
      face.SetCalIso(true);
      face.SetCalTrian(wantsTriangles);
      Triangulate(face, MekIsoParamU);

      EXPECT_TRUE(wantsTriangles ? Tiles(face, AreaOf(cell)) : IsSound(face));
      EXPECT_EQ(TakeCensus(face).polygons, wantsTriangles ? 0 : 4);
      for (const int row : {1, 2, 3}) {
        const MekTessBarre* line = face.FindBar(cell[1 + row], cell[10 - row]);
        ASSERT_NE(line, nullptr) << "row " << row << ", dent " << dent;
        EXPECT_EQ(line->GetType(), BarreIsoV);
        EXPECT_EQ(line->GetBarreJum()->GetType(), BarreIsoV);
      }
    }
  }
}

TEST_P(TriangulationTest, AHoleThatTouchesTheSideIsNoWaist) {
  const UvPolygon cell = {{-4, -4}, {0, -4}, {0, 0}, {-1, -3}, {-3, 0}, {0, 0}, {0, 4}, {-4, 4}, {-4, 0}};
  for (const bool wantsTriangles : {true, false}) {
    PlaneFace face;
    face.AddDomain(cell);
    for (MekTessPoint* point : face.Points()) point->SetType(PointVertexOnGrid);
    face.SetCalIso(true);
    face.SetCalTrian(wantsTriangles);
    Triangulate(face, MekIsoParamU);
    EXPECT_TRUE(wantsTriangles ? Tiles(face, AreaOf(cell)) : IsSound(face));
  }
}

TEST_P(TriangulationTest, TheLowestPointMayBeTheTipOfAHoleThatTouchesTheSide) {
  UvPolygon cell = {{9, 5}, {7, 5}, {6, 3}, {3, 1}, {1, 2}, {0, 4}, {0.5, 5}, {0, 5}, {0, 4}, {0, 0}, {9, 0}};
  for (std::size_t turn = 0; turn < cell.size(); ++turn) {
    std::rotate(cell.begin(), cell.begin() + 1, cell.end());
    PlaneFace face;
    face.AddDomain(cell);
    Triangulate(face, MekIsoParamV);
    // No ear of the corner between the hole's tip and the side passes the inner-bar test, so a piece is left there.
    EXPECT_TRUE(TilesLeavingPieces(face, AreaOf(cell))) << "turn " << turn;
  }
}

TEST_P(TriangulationTest, AWaistThinnerThanTheToleranceIsPinchedShut) {
  PlaneFace face;
  face.AddDomain({{-2, 0}, {2, 0}, {2e-4, 2}, {2, 4}, {-2, 4}, {-2e-4, 2}});
  for (MekTessPoint* point : face.Points()) point->SetType(PointInner);
  face.AddEdgeContours();
  Triangulate(face, MekIsoParamU);
  EXPECT_TRUE(Tiles(face, 8));
  EXPECT_EQ(face.GetNbxPoint(), 5);
}

TEST_P(TriangulationTest, TheWalkSkipsASuccessorThatTheWorkRemoved) {
  PlaneFace face;
  // The two polygons share a bar without length, whose removal flattens the triangle.
  MekTessContour* first = face.AddPolygon({{0, 0}, {2, 0}, {2, 1}, {2, 1.5}, {2, 3}, {0, 3}});
  face.AddPolygon({{2, 1.5}, {2, 1}, {4, 1}});
  MekTessContour* third = face.AddPolygon({{9, 0}, {10, 0}, {9, 1}});
  face.AddEdgeContours();
  face.FindPoint({2, 1.5})->SetType(PointInner);
  face.FindPoint({2, 1.5})->SetUv(face.FindPoint({2, 1})->GetUv());

  MekTessContourPtIterator iterator;
  MekTessContour* next = nullptr;
  EXPECT_EQ(first->TrianDec(face, face.GetTolerances(), iterator, *face.GetAssContTri(), MekIsoParamU, next), 0);
  EXPECT_EQ(next, third);
  EXPECT_TRUE(IsSound(face));
}

TEST_P(TriangulationTest, EarCuttingAloneTilesRandomPolygons) {
  for (unsigned seed = 0; seed < 300; ++seed) {
    std::mt19937 random(seed);
    const UvPolygon polygon = RandomPolygon(random, 14, 6);
    PlaneFace face;
    MekTessContourPtIterator iterator;
    EXPECT_EQ(face.AddPolygon(polygon)->TrianQcq(face, face.GetTolerances(), iterator, AxisU, *face.GetAssContTri()),
              0);
    ASSERT_TRUE(Tiles(face, AreaOf(polygon))) << ToString(polygon);
  }
}

TEST_P(TriangulationTest, EarCuttingGivesUpOnAFoldThatCannotBeRepaired) {
  PlaneFace face;
  MekTessContour* flat = face.AddDomain({{0, 0}, {1, 0}, {3, 0}, {2, 0}});
  for (MekTessBarre* bar : flat->Bars()) bar->SetType(BarreClosing);
  for (MekTessPoint* point : face.Points()) point->SetType(PointVertex);
  UseLevel(MekRIXVersionLevel_Tess_Fix_BarreConf - 1);
  MekTessContourPtIterator iterator;
  EXPECT_EQ(flat->TrianQcq(face, face.GetTolerances(), iterator, AxisU, *face.GetAssContTri()), MekTessContour::kNoEar);
  EXPECT_EQ(flat->GetType(), ContourPiece);
  EXPECT_TRUE(IsSound(face));
}

INSTANTIATE_FOR_ALL_REGIMES(TriangulationTest);

using OldLevelTest = RunStateTest;

TEST_F(OldLevelTest, TilesRandomPolygonsInEveryGenerationWithOrWithoutTheDoctor) {
  for (const MekRIXLevel level : {50, 100, 200, 300, 400}) {
    UseLevel(level);
    for (unsigned seed = 0; seed < 300; ++seed) {
      std::mt19937 random(seed);
      const UvPolygon polygon = RandomPolygon(random, 16, 8);
      PlaneFace face;
      MekTessInfo::_Doctor = seed % 3 == 0 ? kDoctorUnversioned : 0;
      MarkBarsAlongAxes(*face.AddDomain(polygon));
      Triangulate(face, kDirections[seed % 2]);
      ASSERT_TRUE(Tiles(face, AreaOf(polygon))) << "level " << level << ": " << ToString(polygon);
    }
  }
}

// In the first generation a slice chooses its entry bar again, and the first slice of the column is entered from its
// bottom, which the walk marked as running along a slice. The next slice then meets it across both their far bars, so
// that first slice becomes a strip of its own, and the other four make one strip as before.
// A fold that cannot be repaired leaves the contour a piece at every attempt, and it is given three. Nothing else tells
// the attempts apart, so they are counted by the chain checks that open each analysis, which only a run with the
// contour checks switched on writes.
TEST_F(OldLevelTest, AContourThatStaysAPieceIsAttemptedThreeTimes) {
  if (!std::getenv("MekRIXDebug") || !std::getenv("MekTessCheckData")) GTEST_SKIP() << "the contour checks are off";
  PlaneFace face;
  MekTessContour* flat = face.AddDomain({{0, 0}, {1, 0}, {3, 0}, {2, 0}});
  for (MekTessBarre* bar : flat->Bars()) bar->SetType(BarreClosing);
  for (MekTessPoint* point : face.Points()) point->SetType(PointVertex);
  UseLevel(MekRIXVersionLevel_Tess_Fix_BarreConf - 1);
  MekTessContourPtIterator iterator;
  MekTessContour* next = nullptr;
  const TraceCapture trace;
  EXPECT_EQ(flat->TrianDec(face, face.GetTolerances(), iterator, *face.GetAssContTri(), MekIsoParamU, next),
            MekTessContour::kNoEar);
  EXPECT_EQ(flat->GetType(), ContourPiece);
  int analyses = 0;
  for (std::size_t at = trace.Text().find("AVANT TrianDecExt"); at != std::string::npos;
       at = trace.Text().find("AVANT TrianDecExt", at + 1))
    ++analyses;
  EXPECT_EQ(analyses, 3);
}

TEST_F(OldLevelTest, TheFirstSliceOfAColumnIsAStripOfItsOwnInTheFirstGeneration) {
  UseLevel(MekRIXVersionLevel_Tess_0001);
  for (const MekIsoParameter direction : kDirections) {
    PlaneFace face;
    MekTessContour* const column = AddColumn(face, 5, direction);
    // The column lies inside the face, between two lines of the grid, on a bar that a walk found along a slice.
    for (MekTessBarre* bar : column->Bars())
      bar->SetType(bar->GetType() == BarreBoundaryU   ? BarreIsoU
                   : bar->GetType() == BarreBoundaryV ? BarreIsoV
                                                      : bar->GetType());
    face.FindBar({0, 0}, direction == MekIsoParamU ? MekMathPoint2D(1, 0) : MekMathPoint2D(0, -1))
        ->SetType(BarreSliceBoundary);
    Triangulate(face, direction);
    EXPECT_TRUE(Tiles(face, 5)) << direction;
    EXPECT_EQ(CountContours(face, ContourQuad), 5) << direction;
    EXPECT_EQ(CountGroups(face, direction == MekIsoParamU ? AssContStripU : AssContStripV), 2) << direction;
  }
}

// The sweep gives up on this flat polygon and leaves it an inner bar for its entry. The newest behaviour enters ear
// cutting again at the bar before an iso line, and the cutting goes through; from the inner bar it would leave a piece.
TEST_F(OldLevelTest, EarCuttingAfterTheSweepStartsAtTheBarBeforeAnIsoLine) {
  const UvPolygon flat = {{3, 0.003}, {5, 0.006}, {3, 0.008}, {2, 0.006}, {1, 0.008},
                          {0, 0.006}, {0, 0.004}, {0, 0},     {2, 0.004}, {2, 0.003}};
  for (const bool marksAxes : {false, true}) {
    PlaneFace face;
    MekTessContour* contour = face.AddDomain(flat);
    if (marksAxes) MarkBarsAlongAxes(*contour);
    face.AddEdgeContours();
    Triangulate(face, MekIsoParamU);
    EXPECT_TRUE(Tiles(face, AreaOf(flat))) << marksAxes;
  }
}

// The newest behaviour rates each triangle of the sweep against the surface. On this flat polygon the fan from
// (3, 0.002) would go on to a needle that turns wide at (6, 0.001); the rating stops the fan before it, and the last
// two triangles take (8, 0.005) for their apex instead.
TEST_F(OldLevelTest, TheSweepStopsAFanAtATriangleThatItRatesBadly) {
  const UvPolygon flat = {{8, 0.005}, {3, 0.002}, {1, 0}, {4, 0.001}, {6, 0.001}};
  for (const MekIsoParameter direction : kDirections) {
    PlaneFace face;
    face.AddDomain(flat);
    face.AddEdgeContours();
    Triangulate(face, direction);
    EXPECT_TRUE(Tiles(face, AreaOf(flat))) << direction;
    EXPECT_EQ(face.FindBar({3, 0.002}, {6, 0.001}), nullptr) << direction;
    EXPECT_NE(face.FindBar({4, 0.001}, {8, 0.005}), nullptr) << direction;
  }
}

// A grid node on one side is raised, so that a slice is cut off obliquely below it. Older configurations give the
// rest a bar of the grid across the cut, so the slice above it goes on in the strip that follows; the newest
// behaviour gives it an inner bar, and that slice starts a strip of its own.
TEST_F(OldLevelTest, AnObliqueCutLeavesTheRestABarOfTheGridInOlderConfigurations) {
  for (const auto& [level, strips] : {std::pair{MekRIXVersionLevel_Tess_0001, 3}, {0, 4}}) {
    if (level)
      UseLevel(level);
    else
      EnterRegime(Regime::kNoConfiguration);
    for (const MekIsoParameter direction : kDirections) {
      PlaneFace face;
      AddColumn(face, 5, direction, 0.4);
      Triangulate(face, direction);
      EXPECT_TRUE(Tiles(face, 5)) << level << ", " << direction;
      EXPECT_EQ(CountContours(face, ContourQuad), 5) << level << ", " << direction;
      EXPECT_EQ(CountGroups(face, direction == MekIsoParamU ? AssContStripU : AssContStripV), strips)
          << level << ", " << direction;
    }
  }
}

// --- The fill ---

std::vector<double> AreasOfFill(const UvPolygon& polygon) {
  PlaneFace face;
  MekTessContour* contour = face.AddPolygon(polygon);
  MekTessContour* following = face.AddPolygon({{50, 0}, {51, 0}, {50, 1}});
  MekTessContour* next = nullptr;
  EXPECT_EQ(contour->TrianFill(face, *face.GetAssContTri(), next), MekTessContour::kFilled);
  EXPECT_EQ(next, following);
  EXPECT_TRUE(IsSound(face));
  std::vector<double> areas;
  for (const MekTessContour* triangle : face.GetAssContTri()->Contours()) areas.push_back(SignedAreaUv(*triangle));
  std::ranges::sort(areas);
  return areas;
}

using FillTest = RunStateTest;

TEST_F(FillTest, CutsTheLeftmostEarFirst) {
  PlaneFace face;
  MekTessContour* next = nullptr;
  face.AddPolygon({{0, 0}, {2, 0}, {2, 1}, {0, 1}})->TrianFill(face, *face.GetAssContTri(), next);
  EXPECT_TRUE(Tiles(face, 2));
  const MekTessBarre* diagonal = face.FindBar({2, 0}, {0, 1});
  ASSERT_NE(diagonal, nullptr);
  EXPECT_EQ(diagonal->GetType(), BarreInner);
  EXPECT_EQ(diagonal->GetContour(), face.GetAssContTri()->GetContourFin());
}

TEST_F(FillTest, SplitsOnlyTowardsAPointInsideTheEar) {
  EXPECT_EQ(AreasOfFill({{0, 0}, {1, 0}, {4, 1}, {1, 3}, {2, 1}}), (std::vector{0.5, 1.0, 2.0}));
  for (unsigned seed = 0; seed < 300; ++seed) {
    std::mt19937 random(seed);
    const UvPolygon polygon = RandomPolygon(random, 15, 30);
    const std::vector<double> areas = AreasOfFill(polygon);
    ASSERT_EQ(areas.size(), polygon.size() - 2);
    ASSERT_GE(areas.front(), 0) << ToString(polygon);
  }
}

using FacingPointsTest = RunStateTest;

// Going up from the right side's point at 1 and the left side's at 1.9, the right side is behind and catches up to its
// point at 2.05; that passes 1.9, so the left side catches up in turn, to its point at 2.1.
TEST_F(FacingPointsTest, TheChainBehindCatchesUpAndThenTheOther) {
  PlaneFace face;
  face.AddDomain({{0, 0}, {1, 0}, {1, 1}, {1, 2.05}, {1, 3}, {0, 3}, {0, 2.1}, {0, 1.9}});
  const MekTessContour::ChainBars pair =
      MekTessContour::TrianIsoPointC(1e-6, {face.FindBar({1, 0}, {1, 1}), face.FindBar({0, 1.9}, {0, 0})},
                                     {face.FindBar({1, 2.05}, {1, 3}), face.FindBar({0, 3}, {0, 2.1})}, AxisV);
  EXPECT_EQ(pair._Rising, face.FindBar({1, 1}, {1, 2.05}));
  EXPECT_EQ(pair._Falling, face.FindBar({0, 2.1}, {0, 1.9}));
}

}  // namespace
