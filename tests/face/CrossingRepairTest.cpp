/*
 * Builds flat faces whose chords cut or cover one another and checks how the face reports and
 * repairs that. Each test makes a sample body, hands it to a SteppedRun and works on the chords of
 * the run's face. AnalyseIntersec collects the edges involved in a list, and
 * AnalyseAndSolveIntersec has to end without crossings or give up. Counting edge points before and
 * after a call shows whether it has refined the boundary. The last two tests mesh whole bodies
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/geometry/surfaces/MekPlane.h"
#include "samples/BodyBuilder.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/face/boundary/MekPolyLine2DSet.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"

namespace {

// On the arcs of radius 10 used here, a chord within this sag may span up to 2 * acos(1 - 0.5 /
// 10), about 0.635 radians, so the arcs of the horn and the lens each fit in one chord.
constexpr double kSag = 0.5;

MekMathAxis AxisAt(double x, double y) { return {{x, y, 0}, MekMathI, MekMathJ}; }

SampleBody FinishPlane(BodyBuilder& builder, std::vector<EdgeChain> loops) {
  builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {std::move(loops)});
  return builder.FinishSheet();
}

// The hole lies so near the rim that a coarse chord of the rim cuts it.
SampleBody MakeDiscWithHoleNearRim() {
  BodyBuilder builder("disc", kSag);
  MekEdge& rim = builder.AddCircle(MekMathAxis(), 10);
  // The hole reaches out to 8.95 + 1 = 9.95, just 0.05 inside the rim, whereas a rim chord within
  // the sag may dip to 10 - 0.5 = 9.5.
  MekEdge& hole = builder.AddCircle(AxisAt(8.95 * std::cos(0.25), 8.95 * std::sin(0.25)), 1);
  return FinishPlane(builder, {{{rim, 1}}, {{hole, -1}}});
}

// Two arcs that leave the origin at a small angle and bend the same way. The outer one is the longer, so its first
// chord turns farther than that of the inner one.
SampleBody MakeHorn() {
  // At the origin the outer arc points at angle 0 and the inner one at 0.07, so the inner arc
  // starts on the left. A chord turns by half its span: the outer chord points at 0.5 / 2 = 0.25,
  // the inner one at 0.07 + 0.2 / 2 = 0.17, which swaps their order.
  constexpr double kOuterSpan = 0.5, kInnerSpan = 0.2, kOpening = 0.07;
  BodyBuilder builder("horn", kSag);
  const auto turned = [](double angle) { return MekMathVector(std::cos(angle), std::sin(angle), 0); };
  // Each centre lies 10 from the origin, square to the arc's starting direction, and the first
  // axis points back, so both arcs start at the origin at angle 0.
  const MekMathAxis outer(MekMathO + 10 * turned(MekPIBY2), turned(-MekPIBY2), turned(0));
  const MekMathAxis inner(MekMathO + 10 * turned(MekPIBY2 + kOpening), turned(kOpening - MekPIBY2), turned(kOpening));
  const auto vertexAt = [&](const MekMathAxis& axis, double angle) -> MekVertex& {
    return builder.AddVertex(axis.PointAt(10 * std::cos(angle), 10 * std::sin(angle), 0));
  };
  MekVertex &tip = builder.AddVertex(MekMathO), &outerEnd = vertexAt(outer, kOuterSpan),
            &innerEnd = vertexAt(inner, kInnerSpan), &top = builder.AddVertex({3, 5, 0});
  return FinishPlane(builder, {{{builder.AddArc(tip, outerEnd, outer, 10, 0, kOuterSpan), 1},
                                {builder.AddSegment(outerEnd, top), 1},
                                {builder.AddSegment(top, innerEnd), 1},
                                {builder.AddArc(tip, innerEnd, inner, 10, 0, kInnerSpan), -1}}});
}

// A flat arc and its chord: at a coarse sag, two segments on each other.
SampleBody MakeLens() {
  BodyBuilder builder("lens", kSag);
  // The arc rises 10 * (1 - cos(0.1)), about 0.05, above its chord, a tenth of kSag, so one
  // segment is enough for it.
  MekVertex &start = builder.AddVertex({10, 0, 0}),
            &end = builder.AddVertex({10 * std::cos(0.2), 10 * std::sin(0.2), 0});
  return FinishPlane(
      builder, {{{builder.AddArc(start, end, MekMathAxis(), 10, 0, 0.2), 1}, {builder.AddSegment(end, start), 1}}});
}

// A vertex counts once for each edge that ends there: the lens, with one segment on either edge,
// gives 2 + 2 = 4.
int CountEdgePoints(const MekTessFace& face) {
  int count = 0;
  for (const MekTessEdge* edge : face.Edges()) count += edge->GetCountPoints();
  return count;
}

bool StillCrosses(MekTessFace& face) {
  MekListPtrMekEdge edges;
  face.AnalyseIntersec(kSag / 2, edges);
  return !edges.IsEmpty();
}

using CrossingRepair = RunStateTest;

TEST_F(CrossingRepair, AHoleCutByTheRimIsReportedWithBothEdgesAndLeftAlone) {
  const SampleBody disc = MakeDiscWithHoleNearRim();
  const SteppedRun run(disc, MekTessSettings(kSag));
  const int points = CountEdgePoints(run.Face());
  MekListPtrMekEdge edges{nullptr};
  EXPECT_EQ(run.Face().AnalyseIntersec(kSag / 2, edges), MekTessFace::kCrossingsLeft);
  EXPECT_EQ(edges.Locate(nullptr), 1) << "the list is only added to";
  for (const MekTessEdge* edge : run.Face().Edges()) EXPECT_TRUE(edges.Locate(edge->GetEdge()));
  EXPECT_EQ(CountEdgePoints(run.Face()), points);
}

TEST_F(CrossingRepair, AHoleCutByTheRimIsRepairedOnRequest) {
  const SampleBody disc = MakeDiscWithHoleNearRim();
  const SteppedRun run(disc, MekTessSettings(kSag));
  const int points = CountEdgePoints(run.Face());
  MekListPtrMekEdge edges;
  EXPECT_EQ(run.Face().AnalyseIntersec(kSag / 2, edges, MekTessFace::kRepairAllCrossings), MekTessFace::kNoCrossing);
  // One new point is expected for each edge in the list, which works as a count because the list
  // started empty.
  EXPECT_EQ(CountEdgePoints(run.Face()), points + edges.Size());
  EXPECT_FALSE(StillCrosses(run.Face()));
}

TEST_F(CrossingRepair, ALoopOfTwoSegmentsIsReportedOrSplit) {
  const SampleBody lens = MakeLens();
  const SteppedRun run(lens, MekTessSettings(kSag));
  MekTessFace& face = run.Face();
  ASSERT_EQ(CountEdgePoints(face), 4);
  MekListPtrMekEdge edges;
  EXPECT_EQ(face.AnalyseIntersec(kSag, edges, MekTessFace::kSplitTwoSegmentLoops), MekTessFace::kCrossingsLeft);
  EXPECT_EQ(edges.Size(), 2);
  for (const MekTessEdge* edge : face.Edges()) EXPECT_FALSE(edge->AcceptSingleBarTessellation());

  // The list still holds the two edges of the first call, so success is read from the return value
  // and from the count, 4 + 2 = 6.
  EXPECT_EQ(face.AnalyseIntersec(kSag, edges), MekTessFace::kNoCrossing);
  EXPECT_EQ(CountEdgePoints(face), 6);
}

TEST_F(CrossingRepair, RepeatedPassesUntangleEveryShapeByAddingPoints) {
  for (const auto make : {MakeDiscWithHoleNearRim, MakeHorn, MakeLens}) {
    const SampleBody sample = make();
    const SteppedRun run(sample, MekTessSettings(kSag));
    const int points = CountEdgePoints(run.Face());
    MekListPtrMekTessCurve curves;
    EXPECT_EQ(run.Face().AnalyseAndSolveIntersec(&curves), MekTessFace::kNoCrossing) << sample._Name;
    EXPECT_TRUE(curves.IsEmpty());
    EXPECT_GT(CountEdgePoints(run.Face()), points) << sample._Name;
    EXPECT_FALSE(StillCrosses(run.Face())) << sample._Name;
  }
}

// At so small a sag, points may lie closer in (u, v) than the repair will ever put them.
TEST_F(CrossingRepair, ARealCrossingMakesTheRepairGiveUp) {
  // The side from (9, 0) to (0, 9), edge 1, is the line x + y = 9. The hole has one corner at 3 +
  // 3 = 6 and two at 12, so it really crosses that side, and since the edges are straight, more
  // points on them change nothing. Edge 0, on y = 0, is not touched.
  const SampleBody sheet = MakeSheet({{{0, 0}, {9, 0}, {0, 9}}, {{{3, 3}, {5, 7}, {7, 5}}}});
  const SteppedRun run(sheet, MekTessSettings(0.002));
  MekListPtrMekTessCurve curves;
  EXPECT_EQ(run.Face().AnalyseAndSolveIntersec(&curves), MekTessFace::kCrossingsLeft);
  EXPECT_TRUE(curves.Locate(run.Face().GetDomainFirst()->_Edges[1]));
  EXPECT_FALSE(curves.Locate(run.Face().GetDomainFirst()->_Edges[0]));
}

TEST_F(CrossingRepair, ChordsInTheWrongOrderAtASharpVertexAreSubdivided) {
  const SampleBody horn = MakeHorn();
  const SteppedRun run(horn, MekTessSettings(kSag));
  const MekTessDomain& loop = *run.Face().GetDomainFirst();
  const MekTessContour* domain = run.Face().FindAssCont(MekTessTypes::AssContDomain)->GetContourDeb();
  // The loop below pairs bars with edges by rank, which holds only while each of the four edges
  // has one bar.
  ASSERT_EQ(domain->NbBarre(), 4);
  MekPolyLine2D polyline(8, 4);
  int index = 0;
  for (const MekTessBarre* bar : domain->Bars()) {
    const MekTessEdge& edge = *loop._Edges[index];
    const double first = edge.GetFirstPoint()->GetParameter(), last = edge.GetLastPoint()->GetParameter();
    // The index moves on here, so the edge has to be fetched first. An edge of sense -1 is walked
    // backwards: its bar starts at the edge's last parameter and ends at its first.
    const bool forward = loop._Senses[index++] == 1;
    const double *from = bar->GetPoint1()->GetUv(), *to = bar->GetPoint2()->GetUv();
    polyline.AddPoint(from[0], from[1], forward ? first : last, true, edge.GetEdge());
    polyline.AddPoint(to[0], to[1], forward ? last : first, false, edge.GetEdge());
  }

  MekEdgeCrossings proposed;
  EXPECT_EQ(polyline.SolveNarrowRegion(run.Face(), proposed), MekPolyLine2D::kSolved);
  ASSERT_EQ(proposed.size(), 4u);
  // 5 / 3 is a third of the outer arc's length, 10 * 0.5 = 5. The first proposal is on the outer
  // arc and the last on the inner one, the two edges that meet at the tip.
  EXPECT_EQ(proposed.front(), (MekEdgeCrossing{loop._Edges[0]->GetEdge(), 5.0 / 3}));
  EXPECT_EQ(proposed.back()._Edge, loop._Edges[3]->GetEdge());
}

TEST_F(CrossingRepair, WholeRunsEndSoundInEveryRegime) {
  for (const auto make : {MakeDiscWithHoleNearRim, MakeHorn, MakeLens})
    for (const MeshOptions& options : {MeshOptions{}, MeshOptions{.level = GetKvdRIXLevel()},
                                       MeshOptions{.level = GetKvdRIXLevel(), .localMode = kLocalFaceByFace}}) {
      const SampleBody sample = make();
      EXPECT_EQ(FindFaceFaults(sample, MeshBody(sample, options)), std::vector<std::string>{}) << sample._Name;
    }
}

}  // namespace

// The switch is read when the library is loaded, so a second entry of the suite runs this test with it set. The two
// rulings meet at the apex with normals half a turn apart; with the switch, the apex takes the second direction of the
// cone's axis system (here the y axis, across the axis of the cone).
TEST_F(CrossingRepair, TheSwitchForConesGivesTheApexTheSecondDirectionOfTheAxes) {
  // Presence alone decides, so a value such as 0 also counts as switched on.
  const bool switched = std::getenv("MekTessVisuCone") != nullptr;
  const SampleBody cone = MakeBuiltInBody("cone");
  const BodyMesh mesh = MeshBody(cone);
  for (const int face : {0, 1}) {
    int apexes = 0;
    for (const FaceMesh::Point& point : mesh.faces[face].points) {
      if (point.position.DistanceTo(MekMathO) > 1e-9) continue;
      ++apexes;
      EXPECT_NEAR(std::abs(Dot(point.normal, MekMathJ)), switched ? 1 : 0, 1e-9) << "face " << face;
    }
    // Without this count, a face with no point at the apex would pass, as the loop would have
    // checked nothing.
    EXPECT_EQ(apexes, 1) << "face " << face;
  }
}
