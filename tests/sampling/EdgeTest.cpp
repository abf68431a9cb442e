/*
 * Samples whole edges and checks the polylines that result against the exact curves and surfaces.
 * Edges come from sample bodies or from MakeEdge; CurveRun prepares a mesh object for each,
 * samples it and in some tests refines it, after which ParametersOf, Measure and ExpectConsistent
 * read the chains. Regularization, adaptive quality, local tessellation and external discretizers
 * are set through MekTessInfo, outside the run, so a test sets them before the sampling they are
 * meant to affect. The fixture repeats its tests for the regimes and fails a test that leaves a
 * report behind.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/curves/MekEllipse.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/geometry/curves/MekPLine.h"
#include "platform/geometry/curves/MekPNurbs.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "samples/BodyReader.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/sampling/curve/MekTessCurveCriterion.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"
#include "tests/sampling/CurveRun.h"
#include "tests/support/Models.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::ElementsAre;

// The chain in space and the chains on the surfaces are in step, and each (u, v) lies at its point.
void ExpectConsistent(const MekTessEdge& edge, double tolerance) {
  const std::vector<double> parameters = ParametersOf(edge);
  ASSERT_EQ(edge.GetCountPoints(), std::ssize(parameters));
  const bool upwards = parameters.front() < parameters.back();
  // Strict comparison also rejects two points at one parameter. The direction is taken from the
  // ends, since an edge may run down its curve.
  for (std::size_t index = 1; index < parameters.size(); ++index)
    ASSERT_TRUE(upwards ? parameters[index - 1] < parameters[index] : parameters[index - 1] > parameters[index]);

  for (const MekTessPCurve* pcurve : edge.GetPCurves()) {
    const MekSurface& surface = *pcurve->GetPCurve()->GetSurface();
    const MekTessPointOnSurface* sample = edge.GetFirstPointOnSurface(pcurve->GetPCurve());
    for (const MekTessPointOnCurve* point = edge.GetFirstPoint(); point; point = point->GetNext()) {
      // Both chains must share the very same space point object, not just equal coordinates; a
      // sample missing or out of step fails here.
      ASSERT_TRUE(sample && sample->GetSpacePoint() == point->GetSpacePoint());
      const MekMathPoint image = surface.EvalPoint(surface.CreateParam(sample->GetParamU(), sample->GetParamV()));
      ASSERT_LE(image.DistanceTo(*point->GetSpacePoint()), tolerance);
      sample = sample->GetNext();
    }
    // A surface chain longer than the chain in space would otherwise pass unnoticed.
    ASSERT_EQ(sample, nullptr);
  }
}

// Samples every edge, and gives the worst sag and the longest segment.
PolylineMeasures SampleAllEdges(const SampleBody& body, const MekTessSettings& settings) {
  CurveRun run(settings);
  std::vector<MekTessEdge*> edges;
  // All edges are sampled before the first is measured, so damage that a later edge does to an
  // earlier one is seen too. The pointers are used only while the run is alive.
  for (MekEdge* edge : body._Body->GetEdges()) edges.push_back(&run.Sample(run.Prepare(*edge)));

  PolylineMeasures worst;
  for (const MekTessEdge* edge : edges) {
    // The tolerance follows the body's own sag and stays the same when the run uses a finer one.
    ExpectConsistent(*edge, body._Sag / 5);
    const PolylineMeasures measures = Measure(*edge, *edge->GetEdgeCurve());
    worst.sag = std::max(worst.sag, measures.sag);
    worst.longestSegment = std::max(worst.longestSegment, measures.longestSegment);
  }
  return worst;
}

void ExpectLimitsKept(const SampleBody& body, double sagAllowance) {
  // The measured sag is divided by the requested one, so an allowance of 1.05 means 5% over at
  // either size.
  for (const double sag : {body._Sag, body._Sag / 10})
    EXPECT_LE(SampleAllEdges(body, MekTessSettings(sag)).sag / sag, sagAllowance) << body._Name << " at " << sag;
  // In adaptive mode the minimum sag outranks the step.
  if (MekTessInfo::TessAdaptiveQuality()) return;
  const double step = 30 * body._Sag;
  EXPECT_LE(SampleAllEdges(body, MekTessSettings(body._Sag, step)).longestSegment / step, 1.05) << body._Name;
}

class Edges : public RegimeTest {
 protected:
  ~Edges() override { EXPECT_EQ(MekGetReports().Count(), 0); }

  // An edge without faces, from one parameter of the curve to another.
  MekEdge& MakeEdge(MekCurve& curve, double start, double end) {
    // The edge curve takes its limits in ascending order, so the direction of the edge lies only
    // in its vertices and points: 50 to 0 gives limits [0, 50] and an edge that starts at 50.
    MekEdgeCurve& edgeCurve = *_Factory.Create<MekEdgeCurve>(curve, std::min(start, end), std::max(start, end), 0.0);
    const auto vertexAt = [&](double parameter) -> MekVertex& {
      return *_Factory.Create<MekVertex>(
          *_Factory.Create<MekGatheredPoint>(curve.EvalPoint(curve.CreateParam(parameter))));
    };
    return *_Factory.Create<MekEdge>(vertexAt(start), *_Factory.Create<MekPointOnEdgeCurve>(edgeCurve, start),
                                     vertexAt(end), *_Factory.Create<MekPointOnEdgeCurve>(edgeCurve, end));
  }

  // On both curves 10 units of the parameter make one radian, so 0 to 20 * MekPI closes the circle
  // and 0 to 50 covers 5 radians.
  MekCircle _Circle{MekMathAxis(), 10};
  MekEllipse _Ellipse{MekMathAxis(), 30, 8, 10};
  MekLine _Line{MekMathO, MekMathI};
  // Declared last and therefore destroyed before the curves above, on which its edges may rest.
  MekGeoFactory _Factory;
};
INSTANTIATE_FOR_ALL_REGIMES(Edges);

TEST_P(Edges, OfBuiltInBodiesKeepSagAndStepInEveryMode) {
  for (const std::string& name : BuiltInBodyNames()) {
    const SampleBody body = MakeBuiltInBody(name);
    // Relies on the modes being consecutive numbers.
    for (int mode = kRegularizeOff; mode <= kRegularizeChordalGrid; ++mode) {
      SCOPED_TRACE(mode);
      MekTessInfo::SetTessRegularize(mode, nullptr);
      // Set anew in each pass, which also switches it off again for the modes after the triangles.
      MekTessInfo::SetTessAdaptiveQuality(mode == kRegularizeTriangles);
      // The march interpolates its last correction without testing it.
      ExpectLimitsKept(body, mode == kRegularizeChordalGrid ? 1.1 : 1.05);
    }
  }
}

TEST_P(Edges, OfRealModelsKeepSagAndStep) {
  if (ModelFiles().empty()) GTEST_SKIP() << "no models";
  // The criterion reads a segment at its ends only. One edge of each of these has a segment whose curvature (the
  // propeller) or parametric speed (the others) peaks well inside it.
  const std::map<std::string, double> allowances = {
      {"sample_propeller", 2.7}, {"sample_crankarm", 1.09}, {"sample_piston", 1.06}};
  for (const auto& file : ModelFiles()) {
    // The names are file stems, and a model that is not listed gets the usual 5%. The allowance
    // covers the sag alone; the limit on the step is not relaxed.
    const auto allowance = allowances.find(file.stem());
    ExpectLimitsKept(ReadBodyFile(file), allowance == allowances.end() ? 1.05 : allowance->second);
  }
}

TEST_P(Edges, ASeamHasTwoPointsOnItsSurfaceAPeriodApart) {
  const SampleBody torus = MakeBuiltInBody("torus");
  CurveRun run(MekTessSettings(torus._Sag));
  for (MekEdge* seam : torus._Body->GetEdges()) {
    const MekTessEdge& edge = run.Sample(run.Prepare(*seam));
    ASSERT_EQ(edge.GetCountPCurves(), 2);
    EXPECT_TRUE(edge.AllPCurvesIsopars());
    const auto gapAt = [](const MekTessPointOnCurve* point) {
      const double *first = PointOnSurfaceOf(point, 0)->GetUv(), *second = PointOnSurfaceOf(point, 1)->GetUv();
      return std::hypot(first[0] - second[0], first[1] - second[1]);
    };
    // The distance at the first point serves as the period. It has to exceed 1, or two p-curves
    // lying on top of each other would pass with a constant gap of zero.
    const double period = gapAt(edge.GetFirstPoint());
    EXPECT_GT(period, 1);
    for (const MekTessPointOnCurve* point = edge.GetFirstPoint(); point; point = point->GetNext())
      EXPECT_NEAR(gapAt(point), period, 1e-9);
  }
}

TEST_P(Edges, RefinementAddsPointsWhetherOrNotItKeepsTheOldOnes) {
  for (MekCurve* curve : std::initializer_list<MekCurve*>{&_Circle, &_Ellipse}) {
    for (const double start : {0, 50}) {
      for (const bool keep : {false, true}) {
        CurveRun run{MekTessSettings(0.1)};
        // The end is 50 - start, so the two starts give the same arc upwards and downwards.
        MekTessEdge& edge = run.Sample(run.Prepare(MakeEdge(*curve, start, 50 - start)));
        const std::vector<double> coarse = ParametersOf(edge);
        run.Refine(edge, 0.1, keep);
        // The factor 0.1 brings the sag from 0.1 to 0.01. Chord length goes with the square root
        // of the sag, so about 3.2 times as many segments are needed; on the circle's 5 radians
        // that is 18 against 56.
        EXPECT_GT(edge.GetCountPoints(), 2 * std::ssize(coarse));
        EXPECT_LE(Measure(edge, *curve).sag, 0.0105);
        if (keep) {
          // The parameters are compared exactly, so a kept point may not be moved even slightly.
          EXPECT_THAT(ParametersOf(edge), ::testing::IsSupersetOf(coarse));
        }

        // The criterion outlives the limits that it was made from.
        MekTessPointOnCurve* const first = edge.GetFirstPoint();
        const double middle = MekTessEdge::EvaluateParameter(*first, *first->GetNext());
        EXPECT_LT(edge.InsertPoint(middle, first, first->GetNext())->GetZone()->move, 3);
        ExpectConsistent(edge, 0);
      }
    }
  }
}

TEST_P(Edges, AStraightEdgeGetsAMiddlePointOnlyForAReason) {
  CurveRun run{MekTessSettings(0.1)};
  EXPECT_THAT(ParametersOf(run.Sample(run.Prepare(MakeEdge(_Line, 0, 8)))), ElementsAre(0, 8));

  MekTessEdge& halfOfALoop = run.Prepare(MakeEdge(_Line, 0, 8));
  // Has to come between Prepare and Sample, as it decides whether the two ends alone are enough.
  halfOfALoop.AcceptSingleBarTessellation(false);
  EXPECT_THAT(ParametersOf(run.Sample(halfOfALoop)), ElementsAre(0, 4, 8));

  const double far = 2 * _Factory.GetInfinity();
  // The ends lie four times the factory's infinity apart, and that length alone earns a straight
  // edge its middle point.
  EXPECT_THAT(ParametersOf(run.Sample(run.Prepare(MakeEdge(_Line, -far, far)))), ElementsAre(-far, 0, far));
}

TEST_P(Edges, ChordalModeSamplesClosedAndDownwardCurves) {
  MekTessInfo::SetTessRegularize(kRegularizeChordalGrid, nullptr);
  const struct {
    MekCurve& curve;
    double start, end;
  } cases[] = {{_Circle, 0, 20 * MekPI}, {_Circle, 50, 0}, {_Circle, 5, 0}, {_Ellipse, 0, 50}, {_Ellipse, 50, 0}};
  for (const auto& [curve, start, end] : cases) {
    CurveRun run{MekTessSettings(0.01)};
    const MekTessEdge& edge = run.Sample(run.Prepare(MakeEdge(curve, start, end)));
    ExpectConsistent(edge, 0);
    // The window is 0.0085 to 0.0105, so a polyline much finer than asked fails as well. The arc
    // from 5 to 0 is half a radian and needs 0.5 / 0.0894 = 5.6 chords; six of them sag by 0.0087,
    // close to the lower bound.
    EXPECT_THAT(Measure(edge, curve).sag, ::testing::DoubleNear(0.0095, 0.001)) << start << " to " << end;
  }
}

TEST_P(Edges, ChordalModeDividesACircleEvenlyByTheCountOfItsArc) {
  MekTessInfo::SetTessRegularize(kRegularizeChordalGrid, nullptr);
  const struct {
    double start, end, sweep;
  } cases[] = {{0, 20 * MekPI, Mek2PI}, {0, 5 * MekPI, MekPI / 2}, {15 * MekPI, 0, 1.5 * MekPI}};
  for (const auto& [start, end, sweep] : cases) {
    SCOPED_TRACE(testing::Message() << start << " to " << end);
    CurveRun run{MekTessSettings(0.01)};
    const MekTessSamplerData& data = *run.Sampler().GetSamplingData();
    const std::vector<double> parameters = ParametersOf(run.Sample(run.Prepare(MakeEdge(_Circle, start, end))));
    // The expected count includes both ends, and the gaps below are one fewer. It uses the limits
    // held by the sampler, which need not equal the plain settings.
    ASSERT_EQ(std::ssize(parameters), MekTessArcNbPoints(10, 0, sweep, data.Sag1D(), data.Angle(), data.Step()));
    // The expected gap carries the sign of the direction, so the case from 15 * MekPI to 0 checks
    // negative differences.
    for (std::size_t index = 1; index < parameters.size(); ++index)
      EXPECT_NEAR(parameters[index] - parameters[index - 1], (end - start) / (parameters.size() - 1), 1e-9);
  }
}

// Sampled again at thirty times the sag, with its points kept as initial ones. A local run also keeps each point that
// lies off the chord of its neighbours by more than its own sag.
TEST_P(Edges, ACoarserSagDropsThePointsThatItNoLongerNeeds) {
  CurveRun coarse{MekTessSettings(0.03)};
  // The yardstick is a fresh sampling at 0.03, the sag that 0.001 reaches after the factor of 30.
  const int fresh = coarse.Sample(coarse.Prepare(MakeEdge(_Ellipse, 0, 50))).GetCountPoints();
  for (const int local : {kLocalOff, kLocalKeepContainer}) {
    CurveRun run{MekTessSettings(0.001)};
    MekTessEdge& edge = run.Sample(run.Prepare(MakeEdge(_Ellipse, 0, 50)));
    const int fine = edge.GetCountPoints();
    // Switched after the fine sampling, so it governs the refinement of this edge. A chord over
    // two segments sags about four times as much as one, so points sampled near 0.001 stand about
    // 0.004 off it, and a local run keeps nearly all of them.
    MekTessInfo::SetLocalTessellation(local);
    run.Refine(edge, 30, true);
    if (local == kLocalOff)
      EXPECT_LE(edge.GetCountPoints(), fresh);
    else
      EXPECT_GT(edge.GetCountPoints(), 0.9 * fine);
  }
}

TEST_P(Edges, AFailedMarchFallsBackOnTheCriterion) {
  MekTessInfo::SetTessRegularize(kRegularizeChordalGrid, nullptr);
  // The second setting is the step. At 1e-9 this arc, roughly 106 long, would take about 1e11
  // points, which the march cannot deliver; only the sag is checked afterwards.
  CurveRun run(MekTessSettings(0.01, 1e-9));
  const MekTessEdge& edge = run.Sample(run.Prepare(MakeEdge(_Ellipse, 0, 50)));
  ExpectConsistent(edge, 0);
  EXPECT_LE(Measure(edge, _Ellipse).sag, 0.0105);
}

// The gap that the edge's tolerance admits hides a bend of the curve that the face will show.
TEST_P(Edges, WysiwygAlsoFollowsTheImageOfThePCurve) {
  MekPlane plane{MekMathAxis()};
  plane.SetLimits({0, -1, 10, 1});
  // The middle of the bow is at v = 0.5, half a unit from the straight edge and fifty times the
  // sag, so its image cannot pass for a single segment.
  MekPNurbs bow(plane, MekBSplineBasis(2, {0, 0, 0, 10, 10, 10}), {{0, 0}, {5, 1}, {10, 0}});
  MekEdge& edge = MakeEdge(_Line, 0, 10);
  edge.GetCurve()->AddComponent(bow);
  for (const bool wysiwyg : {false, true}) {
    MekTessSettings settings(0.01);
    settings.SetWysiwyg(wysiwyg);
    CurveRun run(settings);
    EXPECT_EQ(run.Sample(run.Prepare(edge)).GetCountPoints() > 2, wysiwyg);
  }
}

TEST_P(Edges, ASegmentTooShortToSplitStaysWhole) {
  // Arcs of two radians, with a sag above the run's: the chord and the middle lie within sqrt(8) resolutions of the
  // start only on the smaller one.
  const struct {
    // At 0.001 the chord is about 0.0016 and the sag about 0.0004, still four times the sag of the
    // run. At 0.01 both are ten times larger.
    double radius;
    bool staysWhole;
  } cases[] = {{0.001, true}, {0.01, false}};
  for (const auto& [radius, staysWhole] : cases) {
    MekEllipse arc(MekMathAxis(), radius, 0.9 * radius, 1);
    CurveRun run{MekTessSettings(1e-4)};
    EXPECT_EQ(run.Sample(run.Prepare(MakeEdge(arc, 0, 2))).GetCountPoints() == 2, staysWhole) << radius;
  }
}

// An even grid puts a regular subdivision in place of the knots an edge starts from, and a sag this large keeps its
// points on the face. One gap between the knots asks for two intervals, three or four gaps for four; nothing halves
// them afterwards on this straight edge, so a count one short shows.
TEST_P(Edges, AnEvenGridCutsAnEdgeInTheLargestPowerOfTwoNotAboveItsKnotGapsPlusOne) {
  MekTessInfo::SetTessRegularize(kRegularizeEvenGrid, nullptr);
  MekPlane plane{MekMathAxis()};
  plane.SetLimits({-1, -1, 11, 1});
  const struct {
    std::vector<double> knots;
    std::vector<double> parameters;
  } cases[] = {{{0, 0, 3, 4, 10, 10}, {0, 5, 10}},
               {{0, 0, 3, 4, 5, 6, 10, 10}, {0, 2.5, 5, 7.5, 10}},
               {{0, 0, 3, 4, 5, 6, 7, 10, 10}, {0, 2.5, 5, 7.5, 10}}};
  for (const auto& [knots, parameters] : cases) {
    std::vector<MekMathPoint> poles;
    std::vector<MekMathPoint2D> drawnPoles;
    // Skips the first and last knot, which leaves one pole per knot as degree 1 requires, so x and
    // u equal the parameter.
    for (std::size_t index = 1; index + 1 < knots.size(); ++index) {
      poles.emplace_back(knots[index], 0, 0);
      drawnPoles.emplace_back(knots[index], 0);
    }
    MekNurbsCurve straight(MekBSplineBasis(1, knots), poles);
    MekPNurbs drawn(plane, MekBSplineBasis(1, knots), drawnPoles);
    MekEdge& edge = MakeEdge(straight, 0, 10);
    edge.GetCurve()->AddComponent(drawn);
    CurveRun run(MekTessSettings(10));
    EXPECT_THAT(ParametersOf(run.Sample(run.Prepare(edge))),
                ::testing::Pointwise(::testing::DoubleNear(1e-9), parameters))
        << knots.size();
  }
}

// Points where the p-curve stands still have one (u, v): all but one of them go, the last point of the edge never.
TEST_P(Edges, PointsAtOnePlaceOfAFaceAreReducedToOne) {
  MekPlane plane{MekMathAxis()};
  plane.SetLimits({0, -1, 10, 1});
  const MekBSplineBasis basis(1, {0, 0, 5, 10, 10});
  const struct {
    std::vector<MekMathPoint2D> poles;
    std::vector<double> parameters;
  } cases[] = {{{{0, 0}, {0, 0}, {10, 0}}, {0, 35, 40, 45, 50, 55, 60}},
               {{{0, 0}, {10, 0}, {10, 0}}, {0, 5, 10, 15, 20, 25, 60}}};
  for (const auto& [poles, parameters] : cases) {
    MekPNurbs still(plane, basis, poles);
    MekEdge& edge = MakeEdge(_Line, 0, 10);
    edge.GetCurve()->AddComponent(still);
    // The step cuts the edge in twelve; the parameters are in sixths.
    CurveRun run(MekTessSettings(0.01, 2));
    std::vector<double> sixths = ParametersOf(run.Sample(run.Prepare(edge)));
    for (double& parameter : sixths) parameter *= 6;
    EXPECT_THAT(sixths, ::testing::Pointwise(::testing::DoubleNear(1e-9), parameters));
  }
}

// The curve and its p-curve put knots at 5 and a little after it. A first point that comes closer than the gap, a
// hundred thousandth on this edge, to one already in the chain is left out; one farther away is taken.
TEST_P(Edges, AFirstPointWithinTheGapOfAnotherIsLeftOut) {
  MekPlane plane{MekMathAxis()};
  plane.SetLimits({-1, -2, 11, 2});
  MekNurbsCurve wave(MekBSplineBasis(2, {0, 0, 0, 5, 10, 10, 10}), {{0, 0, 0}, {3, 3, 0}, {7, -3, 0}, {10, 0, 0}});
  // With 5e-6 the chain keeps 5 and leaves out 5.000005. With 2e-5 the point at 5.00002 is taken,
  // and 5 itself is not in the finished polyline.
  for (const double offset : {5e-6, 2e-5}) {
    MekPNurbs drawn(plane, MekBSplineBasis(2, {0, 0, 0, 5 + offset, 10, 10, 10}), {{0, 0}, {3, 1}, {7, -1}, {10, 0}});
    MekEdge& edge = MakeEdge(wave, 0, 10);
    edge.GetCurve()->AddComponent(drawn);
    CurveRun run(MekTessSettings(0.01));
    const std::vector<double> parameters = ParametersOf(run.Sample(run.Prepare(edge)));
    const bool isLeftOut = offset < 1e-5;
    // Counted by exact equality, so a knot has to reach the polyline without rounding.
    EXPECT_EQ(std::ranges::count(parameters, 5.0), isLeftOut ? 1 : 0) << offset;
    EXPECT_EQ(std::ranges::count(parameters, 5 + offset), isLeftOut ? 0 : 1) << offset;
  }
}

TEST_P(Edges, APCurveFarFromItsEdgeStillGetsItsPoints) {
  MekPlane plane{MekMathAxis()};
  plane.SetLimits({0, 0, 10, 2});
  MekPLine beside(plane, {0, 1}, {1, 0});
  MekEdge& edge = MakeEdge(_Line, 0, 10);
  edge.GetCurve()->AddComponent(beside);
  // The p-line's image runs at y = 1, one unit from the edge and far outside this tolerance, which
  // is why the check below allows exactly 1.
  edge.GetCurve()->SetTolerance(1e-6);
  CurveRun run(MekTessSettings(0.01, 3));
  ExpectConsistent(run.Sample(run.Prepare(edge)), 1);
}

class QuarterPoints final : public MekTessCurveDiscretizer {
 public:
  // Hands the new set over through the reference and keeps no hold on it. Parameters go from the
  // low limit to the high one whatever way the edge runs, and the sampler turns them round for the
  // edge from 8 to 0.
  int Discretize(const MekCurve*, const MekCrvLimits& limits, MekMathSetOfPointsND*& points) override {
    points = new MekMathSetOfPointsND(1);
    for (const double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      const double parameter = limits.GetParamAt(fraction).GetParam();
      points->AddPoint(&parameter);
    }
    return 1;
  }
};

TEST_P(Edges, TheCallersDiscretizerDecidesAndItsFunctionComesFirst) {
  CurveRun run{MekTessSettings(0.01)};
  QuarterPoints discretizer;
  MekTessInfo::SetExternalCurveDiscretizer(&discretizer);
  EXPECT_THAT(ParametersOf(run.Sample(run.Prepare(MakeEdge(_Circle, 0, 8)))), ElementsAre(0, 2, 4, 6, 8));
  EXPECT_THAT(ParametersOf(run.Sample(run.Prepare(MakeEdge(_Circle, 8, 0)))), ElementsAre(8, 6, 4, 2, 0));

  // Returns 0 and leaves the set alone, and the edge then keeps just its ends. Neither the
  // discretizer, with its three inner points, nor the criterion steps in, although 0.8 radians at
  // this sag would need nine segments.
  MekTessInfo::SetExternalDiscretizationFunction(
      [](void*, const MekCurve*, const MekCrvLimits&, MekMathSetOfPointsND*&) { return 0; }, this);
  EXPECT_THAT(ParametersOf(run.Sample(run.Prepare(MakeEdge(_Circle, 0, 8)))), ElementsAre(0, 8));
}

TEST_P(Edges, ACachedPolylineReplacesOnlyADifferentOne) {
  const SampleBody cylinder = MakeBuiltInBody("cylinder");
  CurveRun run(MekTessSettings(cylinder._Sag));
  MekTessEdge& edge = run.Sample(run.Prepare(*cylinder._Body->GetEdges().front()));
  const std::vector<double> parameters = ParametersOf(edge);

  // Full size from the start, because the items are linked by their addresses and the vector must
  // not grow afterwards.
  std::vector<MekTessPointOnEdgeCache> chain(parameters.begin(), parameters.end());
  std::vector<double> fractions;
  const MekTessPointOnCurve* point = edge.GetFirstPoint();
  for (MekTessPointOnEdgeCache& item : chain) {
    item.SetSpacePoint(*point->GetSpacePoint());
    for (int pcurve = 0; pcurve < edge.GetCountPCurves(); ++pcurve) {
      const MekTessPointOnSurface& sample = *PointOnSurfaceOf(point, pcurve);
      item.SetPointsOnSurface(pcurve, {sample.GetParamU(), sample.GetParamV(), 1, 1, {0, 0, 1}});
    }
    // The same polyline in its second form: positions along the edge as fractions from 0 to 1.
    fractions.push_back((point->GetParameter() - parameters.front()) / (parameters.back() - parameters.front()));
    // The last item gets no successor, as the chain in space ends with it.
    if ((point = point->GetNext())) item.SetNext(&item + 1);
  }

  const MekTessPointOnCurve* const first = edge.GetFirstPoint();
  const int count = edge.GetCountPoints();
  // A matching polyline, given as linked items or as fractions, leaves the present one alone, so
  // the first point below is still the same object.
  EXPECT_EQ(edge.SetDiscretizationFromCache(chain.data(), 0, nullptr), MekTessEdge::kPolylineComplete);
  EXPECT_EQ(edge.SetDiscretizationFromCache(nullptr, count, fractions.data()), MekTessEdge::kPolylineComplete);
  EXPECT_EQ(edge.GetFirstPoint(), first);

  // One point fewer makes the fractions differ. The old points are dropped and the edge is left
  // empty, until the linked items restore it with exactly the same parameters.
  EXPECT_EQ(edge.SetDiscretizationFromCache(nullptr, count - 1, fractions.data()), MekTessEdge::kPolylineToRebuild);
  EXPECT_EQ(edge.GetCountPoints(), 0);
  EXPECT_EQ(edge.SetDiscretizationFromCache(chain.data(), 0, nullptr), MekTessEdge::kPolylineComplete);
  EXPECT_EQ(ParametersOf(edge), parameters);
  ExpectConsistent(edge, 1e-9);
}

}  // namespace
