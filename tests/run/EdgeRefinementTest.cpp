/*
 * Checks how far edge polylines are refined when the coarse ones of two circles cross. The tests
 * build flat faces bounded by circles, run a tessellation operator and read the polylines that
 * NotingStore has gathered, three doubles to a point. DepthIn and SagOf turn these into distances,
 * while the last test compares numbers of points. Each test calls GetEdges after Run and before it
 * looks at the polylines.
 */
#include <algorithm>
#include <cmath>

#include "platform/geometry/surfaces/MekPlane.h"
#include "samples/BodyBuilder.h"
#include "tests/run/OperatorFixture.h"

namespace {

using EdgeRefinementTest = OperatorFixture;

constexpr double kRadius = 10, kSag = 1;

// A flat ring whose two circles start at different angles, so that their coarse polylines cross.
struct Ring {
  explicit Ring(double width) {
    BodyBuilder builder("ring", kSag);
    const MekMathAxis turned(MekMathO, {std::cos(0.3), std::sin(0.3), 0}, {-std::sin(0.3), std::cos(0.3), 0});
    outer = &builder.AddCircle(MekMathAxis(), kRadius);
    inner = &builder.AddCircle(turned, kRadius - width);
    builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{{{*outer, 1}}, {{*inner, -1}}}});
    body = builder.FinishSheet();
  }

  MekEdge *outer, *inner;
  SampleBody body;
};

// The distance by which a point lies inside a convex counter-clockwise polyline; negative outside.
double DepthIn(const std::vector<double>& polyline, double x, double y) {
  double depth = kRadius;
  for (const double* a = polyline.data(); a + 3 < polyline.data() + polyline.size(); a += 3) {
    const double dx = a[3] - a[0], dy = a[4] - a[1];
    // The cross product over the segment's length is the signed distance, positive on the left:
    // for a segment from (0, 0) to (2, 0) the point (1, 0.5) gives 2 * 0.5 / 2 = 0.5. The smallest
    // one counts, so a single segment with the point on its right makes the depth negative.
    depth = std::min(depth, (dx * (y - a[1]) - dy * (x - a[0])) / std::hypot(dx, dy));
  }
  return depth;
}

TEST_F(EdgeRefinementTest, CrossingPolylinesAreRefinedUntilTheyPart) {
  struct Case {
    const char* name;
    MekRIXLevel level;
    int localMode;
  };
  const Case cases[] = {{"configured", GetKvdRIXLevel(), kLocalOff},
                        {"local", GetKvdRIXLevel(), kLocalEdgeCaches},
                        {"face by face", GetKvdRIXLevel(), kLocalFaceByFace},
                        {"face by face, older", MekRIXVersionLevel_Tess_Alter_NarrowReg - 1, kLocalFaceByFace}};
  const Ring ring(0.05);
  for (const Case& run : cases) {
    SCOPED_TRACE(run.name);
    const auto tessOperator = MakeOperator(ring.body._Body, MekTessSettings(kSag));
    tessOperator->SetSoftwareConfiguration(MekMakeRef<MekSoftwareConfiguration>(run.level).Get());
    NotingStore store(run.localMode);
    ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    tessOperator->GetEdges(store);
    tessOperator->GetFaces(store, nullptr);
    EXPECT_THAT(store._Faces, testing::ElementsAre(ring.body._Body->GetFaces()[0]));

    const std::vector<double>& inner = store._Polylines[ring.inner];
    // The outer polyline is convex, so if the inner points are inside it, the segments between
    // them are too. They lie at radius 9.95, so a sag below 0.05 on the outer circle is enough.
    for (std::size_t i = 0; i < inner.size(); i += 3)
      ASSERT_GT(DepthIn(store._Polylines[ring.outer], inner[i], inner[i + 1]), 0.0);
  }
}

TEST_F(EdgeRefinementTest, RefinementStopsAtTheResolution) {
  const Ring ring(1e-6);
  const auto tessOperator = MakeOperator(ring.body._Body, MekTessSettings(kSag), Regime::kConfigured);
  NotingStore store;
  ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
  tessOperator->GetEdges(store);

  const double resolution = ring.body._Factory->GetTolerance().GetResolution();
  // The depth of the centre is its distance to the nearest chord, so this is the largest sag. The
  // lower bound shows where refinement stopped: one more step to a tenth would take a sag at the
  // resolution below the fifth allowed here.
  const double sag = kRadius - DepthIn(store._Polylines[ring.outer], 0, 0);
  EXPECT_LE(sag, resolution * 1.001);
  EXPECT_GT(sag, resolution / 5);
}

// How far a polyline of points on a circle about the origin strays inside it.
double SagOf(const std::vector<double>& polyline, double radius) {
  double sag = 0;
  // Takes the middle of each segment: (10, 0) and (0, 10) give (5, 5), 7.07 from the origin, so a
  // sag of 2.93 for radius 10.
  for (std::size_t i = 0; i + 5 < polyline.size(); i += 3)
    sag = std::max(sag, radius - std::hypot(polyline[i] + polyline[i + 3], polyline[i + 1] + polyline[i + 4]) / 2);
  return sag;
}

TEST_F(EdgeRefinementTest, EachRefinementTakesATenthOfTheSag) {
  // The circles are 0.3 apart: a tenth of the sag parts them, half of it or a quarter would not.
  const Ring ring(0.3);
  const auto tessOperator = MakeOperator(ring.body._Body, MekTessSettings(kSag), Regime::kConfigured);
  NotingStore store;
  ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
  tessOperator->GetEdges(store);
  // A tenth of kSag is 0.1, which takes at least 23 segments and leaves about 0.093. A second
  // refinement would bring at most 0.01 and fail the lower bound.
  EXPECT_THAT(SagOf(store._Polylines[ring.outer], kRadius), testing::AllOf(testing::Gt(0.05), testing::Le(0.1)));
}

// A disc with a hole close to its rim, whose polylines cross, and a hole far from both.
struct DiscWithHoles {
  DiscWithHoles() {
    BodyBuilder builder("holes", kSag);
    outer = &builder.AddCircle(MekMathAxis(), kRadius);
    // Across the middle of a chord of the rim.
    const double angle = MekPI / 8, centre = kRadius - 1.03;
    // The rim's coarse chord passes 9.24 from the origin if it spans an eighth of the circle, and
    // this hole reaches out to 8.97 + 1 = 9.97: past the chord, yet 0.03 inside the rim.
    near =
        &builder.AddCircle(MekMathAxis({centre * std::cos(angle), centre * std::sin(angle), 0}, MekMathI, MekMathJ), 1);
    far = &builder.AddCircle(MekMathAxis({-5, 0, 0}, MekMathI, MekMathJ), 1);
    builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{{{*outer, 1}}, {{*near, -1}}, {{*far, -1}}}});
    body = builder.FinishSheet();
  }

  MekEdge *outer, *near, *far;
  SampleBody body;
};

TEST_F(EdgeRefinementTest, OnlyOlderLevelsWithAStepRefineTheEdgesThatDoNotCross) {
  const DiscWithHoles disc;
  const auto pointsOnFarHole = [&](MekRIXLevel level, bool withStep) {
    const auto tessOperator =
        MakeOperator(disc.body._Body, MekTessSettings(kSag, withStep ? 50 : MekTessSettings::DefaultStep));
    tessOperator->SetSoftwareConfiguration(MekMakeRef<MekSoftwareConfiguration>(level).Get());
    NotingStore store;
    EXPECT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    tessOperator->GetEdges(store);
    EXPECT_GT(store._Polylines[disc.near].size(), 3 * 8u) << "the crossing edges are refined";
    return store._Polylines[disc.far].size() / 3;
  };
  const MekRIXLevel newer = MekRIXVersionLevel_Tess_MoreAccurate2DIntersection;
  const MekRIXLevel older = newer - 1;
  // The comparisons change the level and the step one at a time: neither alone adds points to the
  // far hole, only both together.
  EXPECT_EQ(pointsOnFarHole(newer, true), pointsOnFarHole(newer, false));
  EXPECT_EQ(pointsOnFarHole(older, false), pointsOnFarHole(newer, false));
  EXPECT_GT(pointsOnFarHole(older, true), pointsOnFarHole(newer, true));
}

}  // namespace
