#include <gtest/gtest.h>

#include <random>

#include "platform/math/MekPolyExactArithmetic.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/mesh/Facing.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/Models.h"
#include "tests/support/PlaneFace.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"
#include "tests/support/Tiling.h"

using namespace MekTessTypes;

namespace {

// The triangles from the centre to the sides of the rim, which gets an edge contour.
void LayFan(PlaneFace& face, const MekMathPoint2D& centre, const UvPolygon& rim, bool closed = true) {
  for (size_t corner = 0; corner + !closed < rim.size(); ++corner)
    face.AddTriangle({centre, rim[corner], rim[(corner + 1) % rim.size()]});
}

::testing::AssertionResult IsTiled(const MekTessFace& face, int triangles, double area) {
  if (::testing::AssertionResult sound = IsSound(face); !sound) return sound;
  const MeshCensus census = TakeCensus(face);
  if (census.triangles == triangles && census.polygons == 0 && std::abs(census.finishedArea - area) < 1e-9)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << census.triangles << " triangles of area " << census.finishedArea << " and "
                                       << census.polygons << " polygons";
}

const UvPolygon kSquare{{0, 0}, {4, 0}, {4, 4}, {0, 4}};

using Cleanup = RegimeTest;
INSTANTIATE_FOR_ALL_REGIMES(Cleanup);

TEST_P(Cleanup, ACollapseTakesTheTrianglesOnBothSidesUnlessBothEndsAreImposed) {
  PlaneFace face;
  face.PointAt({1, 1}, PointInner);
  LayFan(face, {1, 1}, kSquare);
  face.AddEdgeContours();

  EXPECT_EQ(face.RemoveBarAndMergePoints(face.FindBar({0, 0}, {4, 0}), 0), MekTessFace::kCollapseRefused);
  EXPECT_TRUE(IsTiled(face, 4, 16));
  EXPECT_EQ(face.RemoveBarAndMergePoints(face.FindBar({1, 1}, {0, 0}), 0), MekTessFace::kCollapsedWithContour);
  EXPECT_TRUE(IsTiled(face, 2, 16));
  EXPECT_FALSE(face.FindPoint({1, 1}));
}

TEST_P(Cleanup, ACollapseLeavesNoMirroredTrianglesAndNoTraceInARing) {
  PlaneFace face;
  MekTessPoint* const removed = face.PointAt({2, 2}, PointInner);
  face.PointAt({2, 0.5}, PointInner);
  LayFan(face, {2, 0.5}, {{0, 0}, {4, 0}, {2, 2}});
  LayFan(face, {2, 2}, {{4, 0}, {4, 4}, {0, 4}, {0, 0}}, false);
  face.AddEdgeContours();
  PlaneFace neighbour;
  MekTessPoint* const counterpart = neighbour.AddTriangle({{2, 2}, {3, 2}, {2, 3}})->GetBarre()->GetPoint1();
  removed->AddPtsFaceNext(removed);
  removed->AddPtsFaceNext(counterpart);

  face.RemoveBarAndMergePoints(face.FindBar({0, 0}, {2, 2}), MekTessFace::kKeepFirstEnd);
  EXPECT_TRUE(IsTiled(face, 2, 16));
  EXPECT_EQ(counterpart->RingSize(), 1);
}

TEST_P(Cleanup, MergingAcrossAPolygonSplitsItOrCutsASpikeOff) {
  PlaneFace hourglass;
  hourglass.AddPolygon({{0, 0}, {2, 0.9}, {4, 0}, {4, 2}, {2, 1.1}, {0, 2}});
  hourglass.AddEdgeContours();
  hourglass.MergePointAndClean(hourglass.FindPoint({2, 0.9}), hourglass.FindPoint({2, 1.1}));
  EXPECT_TRUE(IsSound(hourglass));
  EXPECT_EQ(hourglass.GetAssContQcq()->NbContour(), 2);

  PlaneFace spiked;
  const MekTessContour* polygon = spiked.AddPolygon({{0, 0}, {2, 0.9}, {9, 1}, {2, 1.1}, {0, 2}});
  spiked.AddEdgeContours();
  spiked.MergePointAndClean(spiked.FindPoint({2, 0.9}), spiked.FindPoint({2, 1.1}));
  EXPECT_TRUE(IsSound(spiked));
  EXPECT_EQ(polygon->NbBarre(), 3);
}

// A fan over a bar from (0, 0) to (1, 0) whose ends have the given types, the bar and its twin made degenerate
// closing bars, as the clean-up meets them.
MekTessBarre* LayFanOverADegenerateBar(PlaneFace& face, TypePoint start, TypePoint end) {
  face.PointAt({0, 0}, start);
  face.PointAt({1, 0}, end);
  LayFan(face, {2, 2}, {{0, 0}, {1, 0}, {4, 0}, {4, 4}, {0, 4}});
  face.AddEdgeContours();
  MekTessBarre* const bar = face.FindBar({0, 0}, {1, 0});
  bar->SetType(BarreClosing);
  bar->GetBarreJum()->SetType(BarreClosing);
  return bar;
}

TEST_P(Cleanup, OnlyALocalRunKeepsADegenerateBarBetweenVertices) {
  PlaneFace face;
  MekTessBarre* const bar = LayFanOverADegenerateBar(face, PointVertex, PointVertex);

  face.RemoveBarreDegen();
  EXPECT_TRUE(IsSound(face));
  EXPECT_EQ(TakeCensus(face).triangles, GetParam() == Regime::kLocal ? 5 : 4);
  EXPECT_EQ(bar->GetType(), GetParam() == Regime::kLocal ? BarreInner : BarreRemoved);
}

// Both ends must stand for vertices, snapped or not, for a local run to keep a degenerate bar of the mesh. Below the
// level at which a collapse came to weigh the points, it would collapse the bar even between two vertices.
TEST_P(Cleanup, ALocalRunKeepsADegenerateBarOnlyWhenBothEndsAreVertices) {
  const struct {
    TypePoint start, end;
    bool kept;
  } cases[] = {{PointVertexSnapped, PointVertex, true},
               {PointVertex, PointVertexSnapped, true},
               {PointVertex, PointInner, false},
               {PointInner, PointVertex, false}};
  for (const bool older : {false, true}) {
    if (older && GetParam() != Regime::kLocal) break;
    if (older) UseLevel(MekRIXVersionLevel_Tess_Fix_RempPoint - 1);
    for (const auto& [start, end, kept] : cases) {
      PlaneFace face;
      MekTessBarre* const bar = LayFanOverADegenerateBar(face, start, end);
      face.RemoveBarreDegen();
      const bool stays = kept && GetParam() == Regime::kLocal;
      EXPECT_EQ(bar->GetType(), stays ? BarreInner : BarreRemoved)
          << start << " to " << end << (older ? ", older" : "");
      EXPECT_TRUE(IsSound(face)) << start << " to " << end;
    }
  }
}

// A polygon still to be triangulated keeps a degenerate bar between two points in the newest behaviour, unless either
// end is a point that has to go anyway. Older runs collapse every such bar.
TEST_P(Cleanup, APolygonKeepsADegenerateBarUnlessAnEndMustGo) {
  const struct {
    TypePoint start, end;
    bool kept;
  } cases[] = {{PointInner, PointInner, true},
               {PointGap, PointInner, false},
               {PointInner, PointOffSurface, false},
               {PointOnDegenerateBar, PointInner, false},
               {PointInner, PointCrossingDegenerate, false},
               {PointEdgeToMerge, PointInner, false}};
  for (const auto& [start, end, kept] : cases) {
    PlaneFace face;
    face.PointAt({0, 0}, start);
    face.PointAt({1, 0}, end);
    face.AddPolygon({{0, 0}, {1, 0}, {4, 0}, {4, 4}, {0, 4}});
    face.FindBar({0, 0}, {1, 0})->SetType(BarreClosing);
    face.RemoveBarreDegen();
    // The polygon is triangulated again afterwards, with new bars.
    const bool stays = kept && GetParam() != Regime::kConfigured;
    EXPECT_EQ(face.FindPoint({0, 0}) && face.FindPoint({1, 0}), stays) << start << " to " << end;
    EXPECT_EQ(TakeCensus(face).triangles, stays ? 3 : 2) << start << " to " << end;
    EXPECT_TRUE(IsSound(face)) << start << " to " << end;
  }
}

TEST_P(Cleanup, BarsUnderTheMinimumStepGo) {
  for (const double step : {0.5, 0.51}) {
    PlaneFace face;
    face.PointAt({2, 2}, PointInner);
    face.PointAt({2.5, 2}, PointInner);
    LayFan(face, {2, 2}, {{2.5, 2}, {4, 4}, {0, 4}, {0, 0}, {4, 0}});
    face.AddTriangle({{2.5, 2}, {4, 0}, {4, 4}});
    face.AddEdgeContours();
    MekTessInfo::_StepMin = step;
    face.RemoveBarreStepMin();
    EXPECT_TRUE(IsTiled(face, step > 0.5 ? 4 : 6, 16)) << step;
  }
}

// A face thinner than ten tolerances would lose its whole width to the minimum step, so under the level that detects
// such faces their short bars stay.
TEST_P(Cleanup, AThinFaceKeepsItsBarsUnderTheMinimumStep) {
  PlaneFace face;
  face.SetFine(MekTessFace::kThinInV);
  face.PointAt({2, 2}, PointInner);
  face.PointAt({2.5, 2}, PointInner);
  LayFan(face, {2, 2}, {{2.5, 2}, {4, 4}, {0, 4}, {0, 0}, {4, 0}});
  face.AddTriangle({{2.5, 2}, {4, 0}, {4, 4}});
  face.AddEdgeContours();
  MekTessInfo::_StepMin = 0.51;
  face.RemoveBarreStepMin();
  const bool spares = MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_DetectThinFacesWithStepMin);
  EXPECT_TRUE(IsTiled(face, spares ? 6 : 4, 16));
}

TEST_P(Cleanup, AClosedEdgeUnderTheMinimumStepKeepsThreeBars) {
  const SampleBody cylinder = MakeBuiltInBody("cylinder");
  MekTessSettings settings(cylinder._Sag);
  settings.SetStepMin(1000);
  const SteppedRun run(cylinder, settings);
  for (int index = 0; index < run.FaceCount(); ++index) run.Face(index).Run();
  for (int index = 0; index < run.FaceCount(); ++index) {
    const MekTessDomain& loop = *run.Face(index).GetDomainFirst();
    if (loop._NbEdges != 1) continue;
    EXPECT_EQ(loop._EdgeContours[0]->NbBarre(), 3);
  }
}

using MinimumStep = RunStateTest;

TEST_F(MinimumStep, ThinsOutThePolesOfASphereAndKeepsItClosed) {
  const SampleBody sphere = MakeBuiltInBody("sphere");
  const BodyMesh mesh = MeshBody(sphere, {.minimumStep = 10});
  EXPECT_EQ(FindBodyFaults(sphere, mesh), std::vector<std::string>{});
  EXPECT_LT(mesh.TriangleCount(), MeshBody(sphere).TriangleCount());
}

// A triangle (0, 0), (4, 0), (0, 4) whose contour runs out to a point 1e-4 beyond two of its corners and back, by bars
// marked degenerate: the pass over degenerate bars must collapse both and leave the triangle's three bars.
void ExpectTheDegenerateBarsPassToLeaveTheTriangle(PlaneFace& face, MekTessContour* contour) {
  face.FindBar({4, 0}, {4, 1e-4})->SetType(BarreDegenerate);
  face.RemoveBarreDegen();
  ASSERT_FALSE(contour->IsRemoved());
  int bars = 0;
  for (const MekTessBarre* bar : contour->Bars()) {
    EXPECT_FALSE(bar->IsDegenerate()) << bar->GetPoint1()->GetUv()[0] << " " << bar->GetPoint1()->GetUv()[1];
    ++bars;
  }
  EXPECT_EQ(bars, 3);
}

MekTessContour* AddTriangleWithSpikes(PlaneFace& face, const UvPolygon& polygon) {
  for (const MekMathPoint2D& corner : {MekMathPoint2D(0, 0), MekMathPoint2D(4, 0), MekMathPoint2D(0, 4)})
    face.PointAt(corner, PointVertex);
  for (const MekMathPoint2D& near : {MekMathPoint2D(1e-4, 0), MekMathPoint2D(4, 1e-4)}) face.PointAt(near, PointInner);
  return face.AddPolygon(polygon, ContourPiece, face.GetAssContTri());
}

// The contour is entered by a short spike out and back, whose way back is degenerate: its collapse takes the way out,
// where the walk started, and the contour is entered next at the bar after the spike. The walk must go round again
// from there, or the degenerate bar further on is never met.
TEST_P(Cleanup, TheDegenerateBarsPassGoesRoundAgainWhenACollapseTookTheBarItStartedFrom) {
  PlaneFace face;
  MekTessContour* contour = AddTriangleWithSpikes(face, {{0, 0}, {1e-4, 0}, {0, 0}, {4, 0}, {4, 1e-4}, {0, 4}});
  face.FindBar({1e-4, 0}, {0, 0})->SetType(BarreDegenerate);
  ExpectTheDegenerateBarsPassToLeaveTheTriangle(face, contour);
}

// Here the contour is entered by a degenerate bar itself. Its collapse moves the entry on to the next bar, and the walk
// must start again from there, at every level, to meet the degenerate bar further on.
TEST_P(Cleanup, TheDegenerateBarsPassGoesRoundAgainWhenItCollapsedTheBarItStartedFrom) {
  PlaneFace face;
  MekTessContour* contour = AddTriangleWithSpikes(face, {{0, 0}, {1e-4, 0}, {4, 0}, {4, 1e-4}, {0, 4}});
  ASSERT_EQ(contour->GetBarre(), face.FindBar({0, 0}, {1e-4, 0}));
  face.FindBar({0, 0}, {1e-4, 0})->SetType(BarreDegenerate);
  ExpectTheDegenerateBarsPassToLeaveTheTriangle(face, contour);
}

TEST_P(Cleanup, EachProcedureRemovesItsOwnKindsOfFictitiousPoint) {
  const struct {
    TypePoint type;
    bool final, goesInOlder, goesInNewer;
  } cases[] = {{PointFictitious, false, true, true},
               {PointFictitiousAtEnd, false, true, true},
               {PointOnDegenerateBar, false, false, false},
               {PointOnDegenerateBar, true, true, true},
               {PointOffSurface, false, true, false}};
  for (const auto& test : cases)
    for (const bool newer : {false, true}) {
      PlaneFace face;
      face.PointAt({1, 0}, test.type);
      LayFan(face, {1, 0}, {{4, 0}, {4, 4}, {0, 4}, {0, 0}}, false);
      face.AddEdgeContours();
      newer ? face.RemoveFictifPoint2(test.final) : face.RemoveFictifPoint(test.final);
      EXPECT_TRUE(IsTiled(face, (newer ? test.goesInNewer : test.goesInOlder) ? 2 : 3, 16)) << test.type << newer;
    }
}

TEST_P(Cleanup, AnInnerVertexOutlivesTheRunOfFictitiousPointsThatItHangsOn) {
  PlaneFace face;
  face.PointAt({3, 0}, PointFictitious);
  face.PointAt({5, 0}, PointFictitious);
  face.PointAt({4, 1}, PointVertex);
  LayFan(face, {4, 1}, {{3, 0}, {5, 0}, {4, 6}});
  face.AddTriangle({{0, 0}, {3, 0}, {4, 6}});
  face.AddTriangle({{5, 0}, {8, 0}, {4, 6}});
  face.AddEdgeContours();
  face.RemoveFictifPoint(false);
  EXPECT_NE(face.FindPoint({4, 1}), nullptr);
  // Under the local fix the two sides of the slit to the vertex make a reflex corner, and no ear of ear cutting passes
  // the inner-bar test at its tip: the polygon is left as a piece.
  EXPECT_TRUE(GetParam() == Regime::kLocal ? TilesLeavingPieces(face, 24) : IsTiled(face, 3, 24));
}

// The same run, met first at a point at the end of its crossed bar: the run stops there, and the other point is taken
// out on its own once the first polygon has been triangulated again. Under the local fix no piece is left then.
TEST_P(Cleanup, ARunOfFictitiousPointsMetAtTheEndOfItsCrossedBarStopsThere) {
  PlaneFace face;
  face.PointAt({3, 0}, PointFictitious);
  face.PointAt({5, 0}, PointFictitiousAtEnd);
  face.PointAt({4, 1}, PointVertex);
  LayFan(face, {4, 1}, {{3, 0}, {5, 0}, {4, 6}});
  face.AddTriangle({{0, 0}, {3, 0}, {4, 6}});
  face.AddTriangle({{5, 0}, {8, 0}, {4, 6}});
  face.AddEdgeContours();
  const MekTessPoint* metFirst = nullptr;
  for (const MekTessPoint* point : face.Points())
    if (!metFirst && IsFictitious(point->GetType())) metFirst = point;
  ASSERT_EQ(metFirst->GetType(), PointFictitiousAtEnd);
  face.RemoveFictifPoint(false);
  EXPECT_NE(face.FindPoint({4, 1}), nullptr);
  EXPECT_TRUE(IsTiled(face, 3, 24));
}

// Triangulating again the polygon left round a fictitious point can bridge a notch of it to a side, and the bridge
// makes a new fictitious point where the first pass has already gone by: on the heatsink's plate, between its bores,
// at a tenth of its sag. The next pass takes it out.
using OlderRemoval = RunStateTest;

TEST_F(OlderRemoval, TakesOutInALaterPassTheFictitiousPointsThatItsTriangulationMakes) {
  if (ModelFiles().empty()) GTEST_SKIP() << "no models in " << ModelsFolder();
  const SampleBody body = LoadNamedBody("printer_heatsink");
  const SteppedRun run(body, MekTessSettings(body._Sag / 10));
  ASSERT_GT(run.FaceCount(), 15);
  MekTessFace& plate = run.Face(15);
  plate.CreBDSurface();
  int innerContours = 0, innerEdges = 0, innerVertices = 0;
  plate.CreBDContour(innerContours, innerEdges, innerVertices);
  if (innerContours != 0 || innerEdges != 0 || innerVertices != 0) plate.TakeIntCont();
  plate.TriangContour();
  const auto countFictitious = [&plate] {
    int count = 0;
    for (const MekTessPoint* point : plate.Points()) count += IsFictitious(point->GetType());
    return count;
  };
  ASSERT_GT(countFictitious(), 0);
  plate.RemoveFictifPoint(false);
  EXPECT_EQ(countFictitious(), 0);
  EXPECT_EQ(FindMeshFault(plate), "");
}

// Taken from the heatsink's plate. Once the fictitious point at the top has gone, the sweep across v meets a notch in
// the polygon, and the bridge that it throws to the long side on the left splits that side with a new fictitious point,
// which the walk over the points has already passed. A later pass takes it out.
TEST_P(Cleanup, TheOlderRemovalTakesOutInALaterPassTheFictitiousPointThatItsTriangulationMade) {
  const UvPolygon rim = {{1.61, 0.86},   {1.69, 1},     {11, 11.091}, {8, 11.1},
                         {8, 11.091497}, {7.4, 11.091}, {2, 14},      {0, 14}};
  PlaneFace face;
  face.GetTessSurface()->ChangeDirection(MekIsoParamV);
  face.PointAt({2, 14}, PointFictitious);
  face.AddPolygon(rim);
  face.AddEdgeContours();
  face.RemoveFictifPoint(false);
  int fictitious = 0;
  for (const MekTessPoint* point : face.Points()) fictitious += IsFictitious(point->GetType());
  EXPECT_EQ(fictitious, 0);
  EXPECT_TRUE(IsSound(face));
  const MeshCensus census = TakeCensus(face);
  EXPECT_EQ(census.triangles, 5);
  EXPECT_EQ(census.polygons, 0);
  // Less the corner that went with the point at the top; the point on the side goes without a trace.
  EXPECT_NEAR(census.finishedArea, AreaOf(rim) - 2.909, 1e-3);
}

TEST_P(Cleanup, APointSlidesToTheNearestEdgeNeighbourThatTurnsNoTriangleOver) {
  const auto slide = [](PlaneFace& face, const UvPolygon& rim) {
    face.PointAt({0, 0}, PointFictitious)->SetW(99);
    face.PointAt(rim.front())->SetW(10);
    face.PointAt(rim.back())->SetW(40);
    LayFan(face, {0, 0}, rim, false);
    face.AddEdgeContours();
    face.RemoveFictifPoint2(false);
    EXPECT_TRUE(IsSound(face));
  };
  PlaneFace free, halfBlocked, blocked;
  slide(free, {{2, 0}, {1, 0.5}, {-1, 0.5}, {-4, 0}});
  EXPECT_TRUE(free.FindBar({2, 0}, {-1, 0.5}));
  slide(halfBlocked, {{2, 0}, {0.5, 1}, {0.5, 3}, {-4, 0}});
  EXPECT_TRUE(halfBlocked.FindBar({-4, 0}, {0.5, 1}) || halfBlocked.FindBar({0.5, 1}, {-4, 0}));
  slide(blocked, {{2, 0}, {0.5, 1}, {0.5, 3}, {-0.5, 3}, {-0.5, 1}, {-4, 0}});
  const MekTessPoint* stayed = blocked.FindPoint({0, 0});
  ASSERT_TRUE(stayed);
  EXPECT_EQ(stayed->GetType(), PointCrossing);
  EXPECT_NEAR(stayed->GetW(), 20, 1e-12);
  EXPECT_FALSE(stayed->GetlWOk());
}

// A point that stays on an edge contour emptied by a fold takes its parameter along the twin of the bar refused last,
// the longest: its neighbours along that bar's triangle, not along the emptied contour.
TEST_P(Cleanup, APointThatStaysOnAnEmptiedEdgeTakesItsParameterAlongTheTwinOfTheRefusedBar) {
  PlaneFace face;
  MekTessPoint* const point = face.PointAt({0, 0}, PointFictitious);
  point->SetW(99);
  face.PointAt({2, 0})->SetW(10);
  face.PointAt({-0.5, 1})->SetW(30);
  face.PointAt({-4, 0})->SetW(40);
  LayFan(face, {0, 0}, {{2, 0}, {0.5, 1}, {0.5, 3}, {-0.5, 3}, {-0.5, 1}, {-4, 0}}, false);
  face.AddEdgeContours();
  MekTessContour* const edge = face.FindBar({-4, 0}, {0, 0})->GetBarreJum()->GetContour();
  ASSERT_EQ(edge->GetType(), ContourEdge);
  edge->SetType(ContourEdgeDegenerate);
  face.RemoveFictifPoint2(false);
  ASSERT_EQ(face.FindPoint({0, 0}), point);
  EXPECT_EQ(point->GetType(), PointCrossing);
  const double toNear = 4, toFar = std::hypot(0.5, 1);
  EXPECT_NEAR(point->GetW(), 40 + (30 - 40) * toNear / (toNear + toFar), 1e-12);
}

// The slide turns round the point from its first bar, which must leave it, or arrive at it with a twin that does: a
// bar arriving without one is a broken mesh, not a cue to turn from the bar after it.
TEST_P(Cleanup, APointWhoseFirstBarArrivesWithoutATwinIsAnInternalError) {
  PlaneFace face;
  MekTessPoint* const point = face.PointAt({0, 0}, PointFictitious);
  LayFan(face, {0, 0}, {{2, 0}, {1, 1}, {-2, 0}}, false);
  face.AddEdgeContours();
  MekTessBarre* const arriving = face.FindBar({-2, 0}, {0, 0});
  arriving->GetBarreJum()->SetBarreJum(nullptr);
  arriving->SetBarreJum(nullptr);
  point->SetBarre(arriving);
  EXPECT_THROW(face.RemoveFictifPoint2(false), MekTessInError);
}

// The point lies halfway between its edge neighbours, and the slide to one of them turns a triangle over. Newer runs
// then try the other neighbour, as far away; older ones only look for a longer bar and keep the point.
TEST_P(Cleanup, ASlideThatIsRefusedIsFollowedByTheOtherNeighbourAsFar) {
  const UvPolygon rims[] = {{{2, 0}, {0.5, 1}, {0.5, 3}, {-2, 0}}, {{2, 0}, {-0.5, 3}, {-0.5, 1}, {-2, 0}}};
  int kept = 0;
  for (const UvPolygon& rim : rims) {
    PlaneFace face;
    face.PointAt({0, 0}, PointFictitious);
    LayFan(face, {0, 0}, rim, false);
    face.AddEdgeContours();
    face.RemoveFictifPoint2(false);
    EXPECT_TRUE(IsSound(face));
    kept += face.FindPoint({0, 0}) != nullptr;
  }
  EXPECT_EQ(kept, GetParam() == Regime::kConfigured ? 1 : 0);
}

// The normals of the corners are set as on a strongly bent band: the rim's two ends face down, the rest up. Either
// slide would leave a long, low triangle with both ends in it, facing against the mean of its corners' normals, while
// the rating, which weighs each normal by the corner's nearness to the middle in (u, v), lets the corner nearest the
// middle decide and passes it. Newer runs keep the point; older ones slide it to its nearest neighbour.
TEST_P(Cleanup, NoSlideLeavesATriangleFacingAgainstItsCorners) {
  const UvPolygon rim{{1, 0}, {0.5, 1}, {-0.5, 1}, {-4, 0}};
  PlaneFace face;
  face.PointAt({0, 0}, PointFictitious);
  LayFan(face, {0, 0}, rim, false);
  face.AddEdgeContours();
  face.PointAt(rim.front())->SetNor({0, 0, -1});
  face.PointAt(rim.back())->SetNor({0.866, 0, -0.5});
  face.RemoveFictifPoint2(false);
  EXPECT_TRUE(IsSound(face));
  const bool slid = face.FindBar({1, 0}, {-0.5, 1}) != nullptr;
  EXPECT_EQ(slid, GetParam() == Regime::kConfigured);
  EXPECT_EQ(face.FindPoint({0, 0}) != nullptr, !slid);
}

// Every bar of the one has slivers between it and its twin in the other, so the check has to step over them.
TEST_P(Cleanup, TwoTrianglesOnTheSamePointsGoEvenWithSliversBetweenThem) {
  PlaneFace face;
  MekTessContour* const triangle = face.AddTriangle({{0, 0}, {4, 0}, {2, 3}});
  face.AddTriangle({{4, 0}, {0, 0}, {2, 3}});
  for (MekTessBarre* bar : triangle->Bars()) face.SlipSliversBetween(bar, bar->GetBarreJum());
  face.CheckForBetterTriangles();
  EXPECT_EQ(TakeCensus(face).triangles, 0);
}

TEST_P(Cleanup, AFoldedTriangleIsFlippedAway) {
  PlaneFace face;
  face.AddTriangle({{0, 0}, {4, 0}, {2, 3}});
  face.AddTriangle({{4, 0}, {0, 0}, {2, 1}});
  face.AddEdgeContours();
  face.CheckForBetterTriangles();
  EXPECT_TRUE(IsTiled(face, 2, 4));
}

using BetterTriangles = RunStateTest;

// The fan triangle t is walked first, while its one neighbour n is folded as well, so it is passed over; n is then
// flipped right with m, and only a second look at t flips it with what came in n's place.
TEST_F(BetterTriangles, AFoldedTriangleIsLookedAtAgainOnceItsFoldedNeighbourIsPutRight) {
  const MekMathPoint2D a{4, 4}, p{1, 2}, q{-2, 3}, x{-4, 4}, y{2, -3};
  PlaneFace face;
  face.AddTriangle({a, q, x});  // n
  face.AddTriangle({a, x, y});  // m
  MekTessAssCont* const fan = face.CreateAssCont(AssContFan);
  face.AddPolygon({a, p, q}, ContourFanTriangle, fan);  // t
  face.AddEdgeContours();
  face.CheckForBetterTriangles();
  EXPECT_TRUE(IsTiled(face, 3, 19.5));
  EXPECT_TRUE(face.FindBar(p, y) || face.FindBar(y, p));
}

// In space, b lies beyond a, so that (a, b, d) faces against the surface while the other diagonal a-c would make a
// pair that faces with it. In (u, v), b lies inside the triangle (a, c, d), and (a, b, c) would run clockwise there:
// the pair is kept as it is.
TEST_F(BetterTriangles, NoFlipTurnsATriangleOverInUv) {
  const MekMathPoint2D a{0, 1}, b{2, 1}, c{4, 0}, d{4, 2};
  PlaneFace face;
  MekTessPoint* const inner = face.PointAt(b, PointInner);
  face.AddTriangle({a, b, d});
  face.AddTriangle({b, c, d});
  face.AddEdgeContours();
  const double beyondA[3] = {-2, 0.9, 0};
  inner->SetXyz(beyondA);
  face.CheckForBetterTriangles();
  EXPECT_TRUE(IsTiled(face, 2, 3));
  EXPECT_TRUE(face.FindBar(b, d) || face.FindBar(d, b));
}

// Gives the point at uv a normal leaning over the x axis, up by z.
void LeanNormal(PlaneFace& face, const MekMathPoint2D& uv, double z) {
  face.PointAt(uv)->SetNor({std::sqrt(1 - z * z), 0, z});
}

void ExpectEveryTriangleFacesWithItsCorners(PlaneFace& face) {
  for (const MekTessContour* triangle : ContoursOf(face)) {
    if (!IsFinished(triangle->GetType())) continue;
    const MekTessBarre* bar = triangle->GetBarre();
    EXPECT_GT(FacingOf(bar->GetPoint1(), bar->GetPoint2(), bar->GetBarreSuiv()->GetPoint2()), 0);
  }
}

// The face is flat, but its corners' normals lean as round a thin edge, and a points down: t = (a, b, d) faces against
// its corners. The flip across its first inner bar, b-d, makes (a, b, c), which does so too, while the rating of the
// new pair, by the surface at each middle, passes it; the next look flips it back and ends t's check. The flip across
// d-a, with n, makes a pair that faces with its corners. Newer runs look for such a flip first.
TEST_F(BetterTriangles, AFoldedTriangleTakesTheFlipThatLeavesNoTriangleFacingAgainstItsCorners) {
  const MekMathPoint2D a{0, 0}, b{2, 0}, c{3, 2}, d{2, 3}, x{0, 3};
  PlaneFace face;
  const auto lean = [&](const MekMathPoint2D& uv, double z) { LeanNormal(face, uv, z); };
  face.AddTriangle({a, b, d});  // t
  face.AddTriangle({b, c, d});
  face.AddTriangle({a, d, x});  // n
  face.AddEdgeContours();
  lean(a, -1);
  lean(b, 0.5);
  lean(c, 0.4);
  lean(d, 0.3);
  lean(x, 1);
  face.CheckForBetterTriangles();
  EXPECT_TRUE(IsTiled(face, 3, 7.5));
  ExpectEveryTriangleFacesWithItsCorners(face);
  EXPECT_TRUE(face.FindBar(b, x) || face.FindBar(x, b));
}

// The corners' normals lean as in the test above, and a points down. t = (a, b, d) faces against its corners, and
// its one flip, across b-d with n, leaves (a, c, d) doing so too: no flip of t leaves every triangle facing with its
// corners, so t takes that one and is sound itself, and its check ends. The walk has passed n and m already, so only a
// look after it at the neighbour that the flip changed puts (a, c, d) right, by a flip with m across c-d.
TEST_F(BetterTriangles, ANeighbourThatAFlipLeftFacingAgainstItsCornersIsLookedAtAgain) {
  const MekMathPoint2D a{1, 1}, b{0, 0}, c{1, -1}, d{2, 0}, e{2.5, -1.5};
  PlaneFace face;
  const auto lean = [&](const MekMathPoint2D& uv, double z) { LeanNormal(face, uv, z); };
  face.AddTriangle({b, c, d});  // n
  face.AddTriangle({d, c, e});  // m
  face.AddTriangle({a, b, d});  // t
  face.AddEdgeContours();
  lean(a, -1);
  lean(b, 0.5);
  lean(c, 0.55);
  lean(d, 0.4);
  lean(e, 1);
  face.CheckForBetterTriangles();
  EXPECT_TRUE(IsTiled(face, 3, 3));
  ExpectEveryTriangleFacesWithItsCorners(face);
  EXPECT_TRUE(face.FindBar(a, e) || face.FindBar(e, a));
}

using Simplification = RunStateTest;

TEST_F(Simplification, TheTwoFormsTreatSnappedPointsDifferently) {
  using Pass = void (MekTessFace::*)();
  const struct {
    Pass pass;
    TypePoint first, second;
    double offset;
    bool shortens;
  } cases[] = {
      {&MekTessFace::BoundariesSimplification, PointCrossing, PointEdge, 0, true},
      {&MekTessFace::BoundariesSimplification, PointCrossing, PointEdge, -0.2, false},
      {&MekTessFace::BoundariesSimplification, PointCrossing, PointEdgeSnapped, 0, true},
      {&MekTessFace::BoundariesSimplificationNew, PointCrossing, PointEdgeSnapped, 0, false},
      {&MekTessFace::BoundariesSimplification, PointEdgeSnapped, PointEdge, 0, false},
      {&MekTessFace::BoundariesSimplificationNew, PointEdgeSnapped, PointEdge, 0, true},
      {&MekTessFace::RemoveBarreEdgeIsoIntersection, PointCrossing, PointEdge, -0.2, true},
      {&MekTessFace::RemoveBarreEdgeIsoIntersectionNew, PointCrossing, PointEdge, -0.2, false},
      {&MekTessFace::RemoveBarreEdgeIsoIntersection, PointCrossing, PointCrossing, 0, false},
      {&MekTessFace::RemoveBarreEdgeIsoIntersection, PointEdgeSnapped, PointEdge, 0, false},
      {&MekTessFace::RemoveBarreEdgeIsoIntersectionNew, PointEdgeSnapped, PointEdge, 0, true},
  };
  MekTessInfo::SetTessRegularize(kRegularizeUniformGrid, nullptr);
  for (const auto& test : cases) {
    PlaneFace face;
    for (const MekMathPoint2D& corner : kSquare) face.PointAt(corner, PointVertex);
    face.PointAt({2, 0}, test.first);
    face.PointAt({2.2, test.offset}, test.second);
    LayFan(face, {0, 4}, {{0, 0}, {2, 0}, {2.2, test.offset}, {4, 0}, {4, 4}}, false);
    face.AddEdgeContours();
    (face.*test.pass)();
    EXPECT_TRUE(IsSound(face)) << &test - cases;
    EXPECT_EQ(TakeCensus(face).triangles, test.shortens ? 3 : 4) << &test - cases;
    EXPECT_EQ(TakeCensus(face).polygons, 0) << &test - cases;
  }
}

// Two short bars in a row beside a crossing: the older pass collapses both, the newer one leaves the second, which
// touches the point that the first collapse kept.
TEST_F(Simplification, TheNewerPassCollapsesNoBarAtThePointThatItHasJustKept) {
  MekTessInfo::SetTessRegularize(kRegularizeUniformGrid, nullptr);
  for (const bool newer : {false, true}) {
    PlaneFace face;
    for (const MekMathPoint2D& corner : kSquare) face.PointAt(corner, PointVertex);
    face.PointAt({2, 0}, PointCrossing);
    LayFan(face, {0, 4}, {{0, 0}, {2, 0}, {2.2, 0}, {2.4, 0}, {4, 0}, {4, 4}}, false);
    face.AddEdgeContours();
    if (newer)
      face.RemoveBarreEdgeIsoIntersectionNew();
    else
      face.RemoveBarreEdgeIsoIntersection();
    EXPECT_TRUE(IsSound(face)) << newer;
    EXPECT_EQ(TakeCensus(face).triangles, newer ? 4 : 3) << newer;
  }
}

TEST_F(Simplification, APointThatTheGridNeedsIsNotUseless) {
  PlaneFace face;
  MekTessPoint *before = face.PointAt({0, 0}), *middle = face.PointAt({0, 1}), *after = face.PointAt({0, 3});
  EXPECT_TRUE(MekTessFace::IsMiddleUseless(before, middle, after, 0));
  EXPECT_FALSE(MekTessFace::IsMiddleUseless(before, after, middle, 0));
  const double widths[2] = {9, 2.5};
  after->SetWidthUv(widths);
  EXPECT_FALSE(MekTessFace::IsMiddleUseless(before, middle, after, 0));
}

using Regularization = RunStateTest;

TEST_F(Regularization, PlanarFacesEndUpDelaunayInBothProcedures) {
  for (unsigned seed = 0; seed < 40; ++seed) {
    std::mt19937 random(seed);
    SheetPlan plan = RandomSheet(random, false);
    plan.support = SheetPlan::kPlane;
    const SampleBody sheet = MakeSheet(plan);
    MekTessSettings settings(0.1);
    settings.SetOutputMode(MekTessOutputTriangles);
    const SteppedRun run(sheet, settings);
    MekTessFace& face = run.Face();
    face.Run();

    face.RegularizeTriangles();
    ASSERT_EQ(FindSheetFault(plan, face), "") << seed;
    face.RegularizeTrianglesNew();
    ASSERT_EQ(FindSheetFault(plan, face), "") << seed;
    EXPECT_EQ(face.GetAssContTri()->NbContour(), TakeCensus(face).triangles);
    for (const MekTessContour* triangle : face.GetAssContTri()->Contours())
      for (const MekTessBarre* bar : triangle->Bars()) {
        if (bar->GetType() != BarreInner) continue;
        EXPECT_LE(MekPolyExactArithmetic::InCircle(bar->GetPoint1()->PositionUv(), bar->GetPoint2()->PositionUv(),
                                                   bar->GetBarreSuiv()->GetPoint2()->PositionUv(),
                                                   bar->GetBarreJum()->GetBarreSuiv()->GetPoint2()->PositionUv()),
                  0)
            << seed;
      }
  }
}

TEST_F(Regularization, TheOlderProcedureHeedsTheStepAndOnAPlaneIgnoresTheHook) {
  int calls = 0;
  MekTessInfo::SetExternalFlipBarFunction(
      [](void* counter, MekSurface*, double*, double*, double*) { return ++*static_cast<int*>(counter), 0; }, &calls);
  for (const double minimumStep : {0.0, 2.5}) {
    PlaneFace face;
    face.AddTriangle({{-3, 0}, {3, 0}, {0, 1}});
    face.AddTriangle({{3, 0}, {-3, 0}, {0, -1}});
    MekTessInfo::_StepMin = minimumStep;
    face.RegularizeTriangles();
    EXPECT_TRUE(IsTiled(face, 2, 6));
    EXPECT_EQ(face.FindBar({0, 1}, {0, -1}) != nullptr, minimumStep == 0);
  }
  EXPECT_EQ(calls, 0);

  const SampleBody patch = MakeSheet({.outer = kSquare, .support = SheetPlan::kSphere});
  MekTessSettings settings(0.02);
  settings.SetOutputMode(MekTessOutputTriangles);
  const SteppedRun run(patch, settings);
  run.Face().Run();
  run.Face().RegularizeTriangles();
  EXPECT_GT(calls, 0);
}

// The pair meets on a slope across the plane, where the corners' normals stand square to the slope: the pair is flat on
// the surface its corners tell of, while the flipped pair is measured against the plane and tilts by the slope. A flip
// that tilts the pair further is refused only past half the fold angle; below it, the angles decide.
TEST_F(Regularization, TheOlderProcedureRefusesAFlipThatTiltsThePairOnlyPastHalfTheFoldAngle) {
  const struct {
    double slope;  // in half turns
    bool newest;
    bool flipped;
  } cases[] = {{0.2, true, true}, {0.2, false, true}, {0.4, false, false}, {0.3, false, true}, {0.4, true, false}};
  for (const auto& [slope, newest, flipped] : cases) {
    ResetRunState();
    if (!newest) UseLevel(MekRIXVersionLevel_Tess_0001);
    PlaneFace face;
    face.AddTriangle({{-3, 0}, {3, 0}, {0, 1}});
    face.AddTriangle({{3, 0}, {-3, 0}, {0, -1}});
    const double rise = std::tan(slope * MekPI);
    const MekMathVector normal = MekMathVector(0, -rise, 1).Normalized();
    for (MekTessPoint* point : face.Points()) {
      const double xyz[3] = {point->GetUv()[0], point->GetUv()[1], rise * point->GetUv()[1]};
      point->SetXyz(xyz);
      point->SetNor(normal);
    }
    face.RegularizeTriangles();
    EXPECT_TRUE(IsTiled(face, 2, 6)) << slope;
    EXPECT_EQ(face.FindBar({0, 1}, {0, -1}) != nullptr, flipped) << slope << (newest ? ", newest" : ", older");
  }
}

// A lid is a plane bounded by a circle, and is judged by the shapes of the triangles, not by the Delaunay rule. Its rim
// points lie on the circle, so the two ways of meshing four of them tie; where u and v fall together along the rim
// both diagonals rise, and the tie rule flips each pair back again. The walk then runs to its limit, and the old
// group keeps the triangles it had not passed on, still sound and whole. The Delaunay rule would flip nothing there.
TEST_F(Regularization, ALidBoundedByACircleIsJudgedByShapesAndStopsAtTheLimitOfTheWalk) {
  const SampleBody cylinder = MakeBuiltInBody("cylinder");
  MekTessSettings settings(cylinder._Sag);
  settings.SetOutputMode(MekTessOutputTriangles);
  const SteppedRun run(cylinder, settings);
  ASSERT_EQ(run.FaceCount(), 3);
  MekTessFace& lid = run.Face(1);
  ASSERT_TRUE(lid.IsPlanar());
  lid.Run();
  const MeshCensus before = TakeCensus(lid);
  lid.RegularizeTrianglesNew();
  EXPECT_TRUE(IsTiled(lid, before.triangles, before.finishedArea));
  int groups = 0, held = 0;
  for (const MekTessAssCont* group : lid.Groups())
    if (group->GetType() == AssContTriangles) ++groups, held += group->NbContour();
  EXPECT_EQ(groups, 2);
  EXPECT_EQ(held, before.triangles);
  EXPECT_LT(lid.GetAssContTri()->NbContour(), before.triangles / 2);
}

TEST_F(Regularization, TheTipOfAConeIsNotFlippedFlat) {
  const SampleBody cone = MakeBuiltInBody("cone");
  EXPECT_EQ(FindBodyFaults(cone, MeshBody(cone, {.regularization = kRegularizeEvenGrid})), std::vector<std::string>{});
}

int CountHuggedCorners(const MekTessFace& face) {
  int count = 0;
  for (const MekTessContour* contour : face.FindAssCont(AssContEdges)->Contours())
    for (const MekTessBarre* bar : contour->Bars()) count += bar->TwinContour() == bar->GetBarreSuiv()->TwinContour();
  return count;
}

using HuggedCorners = RunStateTest;

TEST_F(HuggedCorners, GetAnInnerBarExceptAtTheVerticesOfATurnedSurface) {
  int before = 0, after = 0;
  for (unsigned seed = 0; seed < 60; ++seed) {
    std::mt19937 random(seed);
    const SheetPlan plan = RandomSheet(random, seed % 2);
    const SampleBody sheet = MakeSheet(plan);
    MekTessSettings settings(0.1);
    if (seed % 3 == 0) settings.SetStep(4.001);
    const SteppedRun run(sheet, settings);
    MekTessFace& face = run.Face();
    face.Run();
    const int hugged = CountHuggedCorners(face);

    face.SplitTrianglesOnEdge();
    ASSERT_EQ(FindSheetFault(plan, face), "") << seed;
    if (plan.support != SheetPlan::kPlane) continue;
    before += hugged;
    after += CountHuggedCorners(face);
  }
  EXPECT_LT(after, before / 5);

  const SampleBody patch = MakeSheet({.outer = kSquare, .support = SheetPlan::kCylinder});
  const SteppedRun run(patch, MekTessSettings(0.5));
  run.Face().Run();
  const int hugged = CountHuggedCorners(run.Face());
  run.Face().SplitTrianglesOnEdge();
  EXPECT_GT(hugged, 0);
  EXPECT_EQ(CountHuggedCorners(run.Face()), hugged);
}

// A face meshed alone without a configuration takes the generations of an ordinary run without one. Under the first
// generation alone, a split bar's far piece is not cut back into triangles, keeps four bars in its fan or triangle
// group, which read only three of them, and the face loses area.
TEST_F(HuggedCorners, LeaveEveryPieceWholeInAFaceMeshedAloneWithoutAConfiguration) {
  MekTessInfo::SetLocalTessellation(kLocalFaceByFace);
  const SampleBody body = MakeBuiltInBody("extruded_spline");
  const SteppedRun run(body, MekTessSettings(body._Sag));
  for (int index = 0; index < run.FaceCount(); ++index) {
    run.Face(index).Run();
    EXPECT_EQ(FindMeshFault(run.Face(index)), "") << "face " << index;
  }
}

// A local run splits triangles on the edges of curved faces only, so a plane keeps its hugged corners.
TEST_F(HuggedCorners, AreLeftOnAPlaneByALocalRun) {
  EnterRegime(Regime::kLocal);
  int before = 0, after = 0;
  for (unsigned seed = 0; seed < 20; ++seed) {
    std::mt19937 random(seed);
    SheetPlan plan = RandomSheet(random, seed % 2);
    plan.support = SheetPlan::kPlane;
    const SampleBody sheet = MakeSheet(plan);
    const SteppedRun run(sheet, MekTessSettings(0.1));
    MekTessFace& face = run.Face();
    face.Run();
    before += CountHuggedCorners(face);
    face.SplitTrianglesOnEdge();
    after += CountHuggedCorners(face);
  }
  EXPECT_LT(after, before / 5);
}

}  // namespace
