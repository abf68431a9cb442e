#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry/surfaces/MekPlane.h"
#include "samples/BodyBuilder.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"

using namespace MekTessTypes;

namespace {

const UvPolygon kSquare = {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}};

MekTessContour& OuterOf(const MekTessFace& face) { return *face.FindAssCont(AssContDomain)->GetContourDeb(); }

int CountBars(const MekTessContour& contour, TypeBarre type) {
  int count = 0;
  for (const MekTessBarre* bar : contour.Bars()) count += bar->GetType() == type;
  return count;
}

// A plane face whose loops visit the numbered corners. A side that comes up again is the same edge, used backwards.
SampleBody MakeFaceWithCorridor(const UvPolygon& corners, const std::vector<std::vector<int>>& loops) {
  BodyBuilder builder("corridor", 0.1);
  std::vector<MekVertex*> at;
  for (const MekMathPoint2D& uv : corners) at.push_back(&builder.AddVertex({uv[0], uv[1], 0}));
  std::map<std::pair<int, int>, MekEdge*> edges;
  FacePlan plan;
  for (const std::vector<int>& loop : loops) {
    EdgeChain& chain = plan._Loops.emplace_back();
    for (std::size_t index = 0; index < loop.size(); ++index) {
      const int from = loop[index], to = loop[(index + 1) % loop.size()];
      if (edges.contains({to, from}))
        chain.emplace_back(*edges[{to, from}], -1);
      else
        chain.emplace_back(*(edges[{from, to}] = &builder.AddSegment(*at[from], *at[to])), 1);
    }
  }
  builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), plan);
  return builder.FinishSheet();
}

class BoundaryTest : public RegimeTest {};
INSTANTIATE_FOR_ALL_REGIMES(BoundaryTest);

TEST_P(BoundaryTest, EitherOrientationHasTheFaceOnTheLeft) {
  SheetPlan plan{kSquare, {{{1, 1}, {1, 3}, {3, 2}}}, {{{-6, -6}, {-4, -5}, {-4, -2}}}, {{5, -5}}};
  for (const short orientation : {1, -1}) {
    plan.orientation = orientation;
    const SampleBody body = MakeSheet(plan);
    const SteppedRun run(body, MekTessSettings(0.1));
    const MekTessFace& face = run.Face();
    ASSERT_TRUE(IsSound(face));
    EXPECT_EQ(face.GetSurfaceOrientation(), orientation);
    EXPECT_NEAR(TakeCensus(face).area, plan.Area(), 1e-9);
    EXPECT_EQ(TakeCensus(face).innerContours, 3);
    EXPECT_EQ(CountBars(OuterOf(face), BarreBoundaryU), 2);

    // Each edge, of the two-edge inner line too, runs between its own two vertices.
    for (const MekTessEdge* edge : face.Edges()) {
      const std::vector<MekTessPoint*> points = edge->GetListOfTessPoints(&face, true);
      EXPECT_EQ(std::set(points.begin(), points.end()),
                (std::set{edge->GetStartVertex()->GetPointFace(), edge->GetEndVertex()->GetPointFace()}));
    }
  }
}

TEST_P(BoundaryTest, APoleGetsAClosingBarAndASeamIsNoticed) {
  {
    const SampleBody sphere = MakeBuiltInBody("sphere");
    const SteppedRun run(sphere, MekTessSettings(sphere._Sag));
    EXPECT_TRUE(IsSound(run.Face()));
    EXPECT_EQ(run.Face().GetNbLBarDegen(), 2);
    EXPECT_EQ(CountBars(OuterOf(run.Face()), BarreClosing), 2);
    EXPECT_FALSE(run.Face().HasEdgeTwiceOnFace());
  }
  const SampleBody torus = MakeBuiltInBody("torus");
  const SteppedRun run(torus, MekTessSettings(torus._Sag));
  MekTessFace& face = run.Face();
  EXPECT_TRUE(face.HasEdgeTwiceOnFace());
  const double rectangle = TakeCensus(face).area;
  face.Run();
  EXPECT_TRUE(IsSound(face));
  EXPECT_NEAR(TakeCensus(face).finishedArea, rectangle, 1e-9 * rectangle);
}

TEST_P(BoundaryTest, AnEdgeWithoutLengthIsKeptOnlyUntilTheCleanUp) {
  const SheetPlan plan{{{-8, -8}, {8, -8}, {8, 8}, {8 - 2e-8, 8 + 2e-8}, {-8, 8}}};
  const SampleBody body = MakeSheet(plan);
  const SteppedRun run(body, MekTessSettings(0.1));
  MekTessFace& face = run.Face();
  // A local run never collapses a bar between two vertices.
  if (GetParam() != Regime::kLocal) {
    EXPECT_EQ(face.GetNbLBarDegenEdge(), 1);
    EXPECT_EQ(face.GetDomainFirst()->_EdgeContours[2]->GetType(), ContourEdgeDegenerate);
  }
  face.Run();
  EXPECT_EQ(FindSheetFault(plan, face), "");
  EXPECT_EQ(TakeCensus(face).triangles, 2);
}

TEST_P(BoundaryTest, AFlatHoleIsSetAside) {
  BodyBuilder builder("flat hole", 0.1);
  const auto loop = [&](const UvPolygon& corners) {
    std::vector<MekVertex*> vertices;
    for (const MekMathPoint2D& corner : corners) vertices.push_back(&builder.AddVertex({corner[0], corner[1], 0}));
    EdgeChain chain;
    for (std::size_t index = 0; index < vertices.size(); ++index)
      chain.emplace_back(builder.AddSegment(*vertices[index], *vertices[(index + 1) % vertices.size()]), 1);
    return chain;
  };
  builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{loop(kSquare), loop({{0, 0}, {1, 1e-8}, {2, 0}})}});
  const SampleBody body = builder.FinishSheet();
  const SteppedRun run(body, MekTessSettings(0.1));
  EXPECT_EQ(TakeCensus(run.Face()).innerContours, 0);
  EXPECT_EQ(TakeCensus(run.Face()).polygons, 2);
}

TEST_P(BoundaryTest, OnlyTheInnerVertexThatIsNotOnTheSurfaceIsDropped) {
  const SheetPlan plan{kSquare, {}, {}, {{1, 2}}};
  const SampleBody body = MakeSheet(plan);
  MekGeoFactory& factory = *body._Factory;
  MekFace& model = *body._Body->GetFaces().front();
  const auto addVertex = [&](MekPoint& point) {
    model.AddBoundary(*factory.Create<MekVertexLoop>(*factory.Create<MekVertex>(point)), MekLocationInside);
  };
  addVertex(*factory.Create<MekGatheredPoint>(MekMathPoint(3, 3, 0)));
  MekGatheredPoint& placed = *factory.Create<MekGatheredPoint>(MekMathPoint(-3, 4, 0));
  placed.Gather(*factory.Create<MekPointOnSurface>(*model.GetSurface(), -3.0, 4.0));
  addVertex(placed);

  const SteppedRun run(body, MekTessSettings(0.1));
  EXPECT_EQ(run.Face().GetNbVertexOnFace(), 2);
  run.Face().Run();
  EXPECT_EQ(FindSheetFault({kSquare, {}, {}, {{1, 2}, {-3, 4}}}, run.Face()), "");
}

TEST_P(BoundaryTest, AThinFaceGetsNoIsoLines) {
  const SampleBody body = MakeSheet({{{0, 0}, {5, 0}, {5, 0.005}, {0, 0.005}}});
  MekTessSettings settings(0.1);
  settings.SetCalIsopare(1);
  const SteppedRun run(body, settings);
  EXPECT_EQ(run.Face().GetFine(), MekTessFace::kThinInV);
  EXPECT_FALSE(run.Face().GetCalIso());
}

// The loop runs into the face along an edge and back out again.
TEST_P(BoundaryTest, TheTwoSidesOfASlitAreSewnTogether) {
  const SampleBody body =
      MakeFaceWithCorridor({{-8, -8}, {0, -8}, {8, -8}, {8, 8}, {-8, 8}, {1, 2}}, {{0, 1, 5, 1, 2, 3, 4}});
  const SteppedRun run(body, MekTessSettings(0.1, 3));
  MekTessFace& face = run.Face();
  face.SimpCont2EdgesIdent();
  ASSERT_TRUE(IsSound(face));
  const MekTessEdge& sewn = *face.GetDomainFirst()->_Edges[1];
  const auto pointsOf = [&](int use) {
    std::set<const MekTessPoint*> points;
    for (const MekTessBarre* bar : sewn.GetContourEdge(use)->Bars())
      points.insert({bar->GetPoint1(), bar->GetPoint2()});
    return points;
  };
  EXPECT_GT(pointsOf(1).size(), 3u);
  EXPECT_EQ(pointsOf(1), pointsOf(2));
  face.Run();
  EXPECT_EQ(FindSheetFault({kSquare}, face), "");
}

// An edge used twice at one place in (u, v) is either a cut that leads to a hole, with the face on both sides of it, or
// a corridor without width between two parts of the face. Only the corridor pinches the domain.
TEST_P(BoundaryTest, ADomainIsSplitWhereASeamPinchesIt) {
  const UvPolygon dumbbell = {{-2, 0}, {2, 0}, {8, -4}, {8, 4},  {-8, 4},  {-8, -4},
                              {6, -1}, {6, 1}, {7, 0},  {-6, 1}, {-6, -1}, {-7, 0}};
  const struct {
    const char* name;
    UvPolygon corners;
    std::vector<std::vector<int>> loops;
    int parts;
    double area;
  } cases[] = {
      {"keyhole",
       {{-8, -8}, {-2, -1}, {0, 3}, {2, -1}, {8, -8}, {8, 8}, {-8, 8}},
       {{0, 1, 2, 3, 1, 0, 4, 5, 6}},
       1,
       248},
      {"dumbbell", dumbbell, {{0, 1, 2, 3, 1, 0, 4, 5}}, 2, 48},
      {"dumbbell with holes", dumbbell, {{0, 1, 2, 3, 1, 0, 4, 5}, {6, 7, 8}, {9, 10, 11}}, 2, 46},
  };
  for (const auto& [name, corners, loops, parts, area] : cases)
    for (const double step : {MekTessSettings::DefaultStep, 1.5}) {
      SCOPED_TRACE(testing::Message() << name << ", step " << step);
      const SampleBody body = MakeFaceWithCorridor(corners, loops);
      const SteppedRun run(body, MekTessSettings(0.1, step));
      MekTessFace& face = run.Face();
      face.SimpCont2EdgesIdent();
      EXPECT_TRUE(IsSound(face));
      const auto isPart = [](const MekTessContour* contour) {
        return !IsSliverOrEdge(contour->GetType()) && SignedAreaUv(*contour) > 1e-9;
      };
      EXPECT_EQ(std::ranges::count_if(ContoursOf(face), isPart), parts);
      face.Run();
      EXPECT_TRUE(face.GetFaceOK());
      EXPECT_TRUE(IsSound(face));
      EXPECT_NEAR(TakeCensus(face).finishedArea, area, 1e-2);
    }
}

// In (u, v) one side runs on past its corner, so the closing bar to the next side folds back over it.
TEST_P(BoundaryTest, ALocalRunRemovesAClosingBarThatFoldsBack) {
  constexpr double kOvershoot = 0.005;
  for (const int side : {0, 3})
    for (const bool atEnd : {true, false}) {
      SCOPED_TRACE(testing::Message() << "side " << side << ", at its end " << atEnd);
      BodyBuilder builder("overshoot", 0.1);
      std::vector<MekVertex*> at;
      for (const MekMathPoint2D& uv : kSquare) at.push_back(&builder.AddVertex({uv[0], uv[1], 0}));
      EdgeChain loop;
      for (int index = 0; index < 4; ++index) {
        MekMathPoint2D from = kSquare[index], to = kSquare[(index + 1) % 4];
        const MekMathVector2D excess = (to - from).Normalized() * (index == side ? kOvershoot : 0);
        loop.emplace_back(builder.AddSegment(*at[index], *at[(index + 1) % 4]), 1, atEnd ? from : from - excess,
                          atEnd ? to + excess : to);
      }
      builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{loop}});
      const SampleBody body = builder.FinishSheet();

      const SteppedRun run(body, MekTessSettings(0.1));
      MekTessFace& face = run.Face();
      EXPECT_TRUE(IsSound(face));
      // A configured run takes so small a gap for none.
      EXPECT_EQ(CountBars(OuterOf(face), BarreClosing), GetParam() == Regime::kNoConfiguration ? 1 : 0);
      for (const MekTessEdge* edge : face.Edges()) EXPECT_EQ(face.PointsAt(edge->GetStartVertex()).size(), 1u);
      face.Run();
      EXPECT_TRUE(IsSound(face));
      EXPECT_EQ(TakeCensus(face).triangles, 2);
    }
}

// The walk follows the edges against the domain, so it takes the rail at v = 8 upwards, and of its points the one at
// u = 3 is a corner. On the way back along the other rail the cursor stays above the points, which get no line.
TEST_P(BoundaryTest, ARuledFaceHasALineThroughEachPointOfTheRailThatTheWalkTakesUpwards) {
  const SampleBody body =
      MakeSheet({{{-8, -8}, {-5, -8}, {1, -8}, {8, -8}, {8, 2}, {3, 8}, {2, 8}, {1, 8}, {-3, 8}, {-8, 8}}});
  const SteppedRun run(body, MekTessSettings(0.1));
  MekTessFace& face = run.Face();
  face.CreBDSurface();
  EXPECT_EQ(face.SyncEdgesOnSweepSurf(MekIsoParamU), 0);
  std::vector<double> lines;
  for (const MekTessIsoLine* line = face.GetTessSurface()->GetFirstIsopar(); line; line = line->GetNext())
    if (line->GetPrevious() && line->GetNext()) lines.push_back(line->GetParameter());
  const std::vector<double> expected = {-3, 1, 2};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t index = 0; index < lines.size(); ++index) EXPECT_NEAR(lines[index], expected[index], 1e-9);
}

// A gap more than a hundred gap tolerances long is far, as across a pole: from the level at which that came in, the
// point on its near side is marked, and the gap point beyond stays as it is. A configured run takes its gap tolerance
// from the step, so that at a larger sag the same gap is a near one.
using FarGapTest = RunStateTest;

TEST_F(FarGapTest, ThePointBeforeAFarGapIsMarked) {
  const SampleBody sphere = MakeBuiltInBody("sphere");  // Its two gaps, one at each pole, are 47 long in (u, v).
  const struct {
    Regime regime;
    int level;  // 0 for the regime's own
    double sag;
    bool marked;
  } cases[] = {{Regime::kNoConfiguration, 0, 1.2, true},
               {Regime::kConfigured, 0, 0.8, true},
               {Regime::kConfigured, 0, 1.2, false},
               {Regime::kConfigured, MekRIXVersionLevel_Tess_0003_LVL1, 0.8, false}};
  for (const auto& [regime, level, sag, marked] : cases) {
    ResetRunState();
    EnterRegime(regime);
    if (level) UseLevel(static_cast<MekRIXLevel>(level));
    const SteppedRun run(sphere, MekTessSettings(sag));
    const std::string name = ToString(regime) + " at level " + std::to_string(level) + ", sag " + std::to_string(sag);
    // The walk bridges one gap from the point that it has reached, and the gap that closes the loop to its first point.
    const MekTessContour& outer = OuterOf(run.Face());
    const MekTessPoint* first = outer.GetBarre()->GetPoint1();
    int closing = 0, typed = 0;
    for (const MekTessBarre* bar : outer.Bars()) {
      if (bar->GetType() != BarreClosing) continue;
      ++closing;
      const bool closesLoop = bar->GetPoint2() == first;
      const MekTessPoint *nearSide = closesLoop ? bar->GetPoint2() : bar->GetPoint1(),
                         *farSide = closesLoop ? bar->GetPoint1() : bar->GetPoint2();
      EXPECT_EQ(nearSide->GetType() == PointVertexAtGap, marked) << name;
      EXPECT_EQ(farSide->GetType(), PointGap) << name;
    }
    EXPECT_EQ(closing, 2) << name;
    for (const MekTessPoint* point : run.Face().Points()) typed += point->GetType() == PointVertexAtGap;
    EXPECT_EQ(typed, marked ? 2 : 0) << name;
  }
}

}  // namespace
