#include <gtest/gtest.h>

#include <set>

#include "platform/geometry/MekPlane.h"
#include "samples/BodyBuilder.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/sampling/edge/MekTessEdge.h"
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
  BodyBuilder builder("slit", 0.1);
  std::vector<MekVertex*> at;
  for (const MekMathPoint2D& uv : UvPolygon{{-8, -8}, {0, -8}, {8, -8}, {8, 8}, {-8, 8}, {1, 2}})
    at.push_back(&builder.AddVertex({uv[0], uv[1], 0}));
  const auto edge = [&](int from, int to) { return EdgeUse(builder.AddSegment(*at[from], *at[to]), 1); };
  MekEdge& slit = builder.AddSegment(*at[1], *at[5]);
  builder.AddFace(builder.Make<MekPlane>(MekMathAxis()),
                  {{{edge(0, 1), {slit, 1}, {slit, -1}, edge(1, 2), edge(2, 3), edge(3, 4), edge(4, 0)}}});
  const SampleBody body = builder.FinishSheet();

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

}  // namespace
