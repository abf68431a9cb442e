#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/curves/MekEllipse.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/geometry/curves/MekNurbsCurve.h"
#include "platform/geometry/curves/MekPLine.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "tessellation/sampling/MekTessCheckResult.h"
#include "tessellation/sampling/MekTessChecker.h"
#include "tessellation/sampling/curve/MekTessCurveRIX.h"
#include "tessellation/sampling/curve/ScratchPointSets.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/sampling/CurveRun.h"
#include "tests/sampling/Helix.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;

constexpr double kNoStep = MekMathInfinite;

// Flat and straight but for one spike, which no sample at a simple fraction of its length would find.
MekNurbsCurve MakeSpike() {
  return {MekBSplineBasis(1, {0, 0, 6.1, 6.2, 6.3, 10, 10}),
          {{0, 0, 0}, {6.1, 0, 0}, {6.2, 1, 0}, {6.3, 0, 0}, {10, 0, 0}}};
}

class BareCurve : public RegimeTest {
 protected:
  ~BareCurve() override { EXPECT_EQ(MekGetReports().Count(), 0); }

  MekCircle _Circle{MekMathAxis(), 10};
  MekLine _Line{MekMathO, MekMathI};
};
INSTANTIATE_FOR_ALL_REGIMES(BareCurve);

TEST_P(BareCurve, CirclesAndLinesAreCutEvenly) {
  const struct {
    MekCurve& curve;
    double start, end, sag, step;
    int points;
  } cases[] = {{_Circle, 0, 20 * MekPI, 0.01, kNoStep, 72}, {_Circle, 20 * MekPI, 0, 1, kNoStep, 14},
               {_Circle, 0, 20 * MekPI, 1, 2, 33},          {_Circle, 0, 4, 1, kNoStep, 2},
               {_Line, 0, 100, 0.01, kNoStep, 2},           {_Line, 100, 0, 0.01, 10, 12}};
  for (const auto& [curve, start, end, sag, step, points] : cases) {
    CurveRun run(MekTessSettings(sag, step, 0.5));
    const MekTessCurve& polyline = run.Sample(curve, start, end);
    std::vector<double> even;
    for (int index = 0; index < points; ++index) even.push_back(std::lerp(start, end, index / (points - 1.0)));
    EXPECT_THAT(ParametersOf(polyline), Pointwise(DoubleNear(1e-9), even));
    EXPECT_EQ(polyline.GetCountPoints(), points);
  }
}

TEST_P(BareCurve, FittedGridsHalveInsteadOfStepping) {
  MekTessInfo::SetTessRegularize(kRegularizeFittedGrid, nullptr);
  CurveRun run(MekTessSettings(0.01, kNoStep, 0.5));
  EXPECT_EQ(run.Sample(_Circle, 0, 20 * MekPI).GetCountPoints(), 129);
}

TEST_P(BareCurve, AStepTooSmallToCountFallsBackOnBoundedSplitting) {
  CurveRun run(MekTessSettings(1, 1e-12));
  EXPECT_EQ(run.Sample(_Circle, 0, 20 * MekPI).GetCountPoints(), 1025);
}

TEST_P(BareCurve, GeneralCurvesKeepTheSagInEitherDirection) {
  MekEllipse ellipse(MekMathAxis(), 30, 4, 10);
  MekNurbsCurve spike = MakeSpike();
  Helix helix(40);
  const std::pair<MekCurve*, double> curves[] = {{&ellipse, 20 * MekPI}, {&spike, 10}, {&helix, 40}};
  for (const auto& [curve, length] : curves) {
    for (const bool upwards : {true, false}) {
      CurveRun run{MekTessSettings(0.02)};
      MekTessCurve& polyline = run.Sample(*curve, upwards ? 0 : length, upwards ? length : 0);
      const double sag = Measure(polyline, *curve).sag;
      EXPECT_LE(sag, 0.021) << polyline.GetId();

      MekTessChecker checker;
      checker.CheckCurve(&polyline);
      EXPECT_EQ(checker.GetNumberOfValues(), polyline.GetCountPoints() - 1);
      if (curve == &spike) continue;
      EXPECT_NEAR(checker.GetMaxSag(), sag, 1e-4);
      EXPECT_GT(sag, 0.01) << "far more points than needed";
    }
  }
}

// The fewest points that keep the sag, found by stretching each chord as far as dense samples let it go.
int FewestPointsFor(const MekCurve& curve, double length, double sag) {
  constexpr int kSamples = 5000;
  const auto at = [&](int sample) { return curve.EvalPoint(curve.CreateParam(length * sample / kSamples)); };
  const auto keepsSag = [&](int first, int last) {
    const MekMathPoint start = at(first), end = at(last);
    const MekMathVector chord = end - start;
    for (int sample = first + 1; sample < last; ++sample) {
      const MekMathVector offset = at(sample) - start;
      if (Cross(chord, offset).SquareNorm() > MekSquare(sag) * chord.SquareNorm()) return false;
    }
    return true;
  };
  int points = 1;
  for (int first = 0, last = 0; last < kSamples; first = last, ++points) {
    last = first + 1;
    while (last < kSamples && keepsSag(first, last + 1)) ++last;
  }
  return points;
}

// Bisection by the criterion cannot stretch every chord to its limit, but each point that it adds must be needed.
TEST_P(BareCurve, GeneralCurvesSpendFewPointsOnTheSag) {
  MekEllipse ellipse(MekMathAxis(), 30, 4, 10);
  Helix helix(40);
  const struct {
    MekCurve& curve;
    double length;
    int most;  // Half as many again as the fewest on the ellipse, an eighth on the helix.
  } cases[] = {{ellipse, 20 * MekPI, 67}, {helix, 40, 358}};
  for (const auto& [curve, length, most] : cases) {
    CurveRun run{MekTessSettings(0.02)};
    const int points = run.Sample(curve, 0, length).GetCountPoints();
    EXPECT_LE(points, most);
    EXPECT_GE(points, FewestPointsFor(curve, length, 0.02));
  }
}

// A split falls nearer the end that allows the shorter move, so not every point lies at a power-of-two fraction.
TEST_P(BareCurve, SplitsFallWhereTheZonesPutThem) {
  MekEllipse ellipse(MekMathAxis(), 30, 4, 10);
  const double quarter = 5 * MekPI;
  CurveRun run{MekTessSettings(0.02)};
  const std::vector<double> parameters = ParametersOf(run.Sample(ellipse, 0, quarter));
  const auto isPowerOfTwoFraction = [&](double parameter) {
    const double scaled = parameter / quarter * 4096;
    return std::abs(scaled - std::round(scaled)) < 1e-6;
  };
  EXPECT_GT(parameters.size(), 8u);
  EXPECT_FALSE(std::ranges::all_of(parameters, isPowerOfTwoFraction));
}

TEST_P(BareCurve, AnIsoLineFindsTheKnotsOfItsSurfaceWhicheverWayItRuns) {
  std::vector<MekMathPoint> poles;
  for (const MekMathPoint& pole : {MekMathPoint(0, 0, 0), {6.1, 0, 0}, {6.2, 1, 0}, {6.3, 0, 0}, {10, 0, 0}})
    poles.insert(poles.end(), {pole, pole + MekMathK});
  MekNurbsSurface ridge(MekBSplineBasis(1, {0, 0, 6.1, 6.2, 6.3, 10, 10}), MekBSplineBasis(1, {0, 0, 1, 1}), poles);
  MekPLine forwards(ridge, {0, 0.5}, {1, 0}), backwards(ridge, {10, 0.5}, {-1, 0});
  for (MekPLine* line : {&forwards, &backwards}) {
    MekEdgeCurve edgeCurve(*line, 0, 10, 0);
    for (MekCurve* curve : std::initializer_list<MekCurve*>{line, &edgeCurve}) {
      for (const double start : {0, 10}) {
        CurveRun run{MekTessSettings(0.02)};
        EXPECT_LE(Measure(run.Sample(*curve, start, 10 - start), *line).sag, 0.021) << curve->GetClassName() << start;
      }
    }
  }
}

// Even grids put a regular subdivision in place of the parameters that a curve starts from. On the ridge's iso line the
// three knots give way to the middle, which the flat curve does not need, and the ridge itself is not found.
TEST_P(BareCurve, EvenGridsStartFromARegularSubdivision) {
  std::vector<MekMathPoint> poles;
  for (const MekMathPoint& pole : {MekMathPoint(0, 0, 0), {6.1, 0, 0}, {6.2, 1, 0}, {6.3, 0, 0}, {10, 0, 0}})
    poles.insert(poles.end(), {pole, pole + MekMathK});
  MekNurbsSurface ridge(MekBSplineBasis(1, {0, 0, 6.1, 6.2, 6.3, 10, 10}), MekBSplineBasis(1, {0, 0, 1, 1}), poles);
  MekPLine line(ridge, {0, 0.5}, {1, 0});
  for (const MekTessRegularizeMode mode : {kRegularizeOff, kRegularizeEvenGrid, kRegularizeFittedGrid}) {
    MekTessInfo::SetTessRegularize(mode, nullptr);
    CurveRun run{MekTessSettings(0.02)};
    const std::vector<double> parameters = ParametersOf(run.Sample(line, 0, 10));
    if (mode == kRegularizeOff)
      EXPECT_THAT(parameters, ::testing::IsSupersetOf({0.0, 6.1, 6.3, 10.0}));
    else
      EXPECT_THAT(parameters, ElementsAre(0, 10)) << "mode " << mode;
  }
}

TEST_P(BareCurve, AHelicalEdgeCurveStartsWithEnoughPointsForItsSag) {
  Helix helix(MekPI);
  MekEdgeCurve edgeCurve(helix, 0, MekPI, 0);
  CurveRun run(MekTessSettings(0.1, kNoStep, 1.5));
  EXPECT_EQ(run.Sample(edgeCurve, 0, MekPI).GetDefaultNumberOfPoints(), 13);

  // A minimum sag larger than the helix asks for nothing.
  MekTessInfo::SetTessAdaptiveQuality(1);
  CurveRun coarse(MekTessSettings(100));
  MekTessCurve& polyline = coarse.Sample(edgeCurve, 0, MekPI);
  coarse.Refine(polyline, 0.1, false);
  EXPECT_EQ(polyline.GetDefaultNumberOfPoints(), 17);
}

// A hook that doubles back within a chord much shorter than the sag allows. Both ends are straight, so the zones set
// no limit, and the tangents do not miss the far end: only their turn of more than a right angle keeps the tip.
TEST_P(BareCurve, ATurnBackKeepsItsTipWhateverTheLengthOfTheChord) {
  MekNurbsCurve hook(MekBSplineBasis(1, {0, 0, 5, 10, 10}), {{0, 0, 0}, {0.05, 0, 0}, {0.02, 0.01, 0}});
  CurveRun run{MekTessSettings(0.02)};
  EXPECT_LE(Measure(run.Sample(hook, 0, 10), hook).sag, 0.02);
}

// The curve stands still over its second half, where its chain keeps only the point at 5 and the end. An unversioned
// run drops what lies at one place with the end, and the end stays.
TEST_P(BareCurve, PointsAtOnePlaceInSpaceAreReducedToTheEnd) {
  MekNurbsCurve still(MekBSplineBasis(1, {0, 0, 5, 10, 10}), {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}});
  CurveRun run{MekTessSettings(0.01, 2)};
  const std::vector<double> parameters = ParametersOf(run.Sample(still, 0, 10));
  EXPECT_EQ(std::ranges::count(parameters, 5.0), InUnversionedRun() ? 0 : 1);
  EXPECT_EQ(parameters.back(), 10);
}

class NeverSatisfied final : public MekTessCurve3D {
 public:
  using MekTessCurve3D::MekTessCurve3D;
  void CheckPoints(const MekTessPointOnCurve&, const MekTessPointOnCurve&, MekTessCheckResult& result) const override {
    result.SetReasonIsAngle();
  }
};

TEST_P(BareCurve, SplittingStopsAtTheDepthOrThePointLimit) {
  for (const auto& [limit, points] : {std::pair(60000, 1025), std::pair(100, 100), std::pair(2, 2)}) {
    MekTessSettings settings(0.1);
    settings.SetNbPtsIsoMax(limit, limit);
    CurveRun run(settings);
    NeverSatisfied curve(&_Line, _Line.CreateParam(0), _Line.CreateParam(100), &run.Sampler());
    curve.InitializeCriterion();
    EXPECT_EQ(run.Sample(curve).GetCountPoints(), points);
  }
}

class CurveStore final : public MekTessStore {
 public:
  void StoreCurve(MekCurve*, int count, float* xyz) override { Note("floats", count, xyz[3 * count - 3]); }
  void StoreCurve(MekCurve*, int count, double* xyz) override { Note("doubles", count, xyz[3 * count - 3]); }
  void StoreCurve(MekCurve*, int count, MekMathSetOfPointsND* points, MekMathSetOfPointsND* parameters) override {
    Note("sets", points->GetNumberOfPoints(), *parameters->GetPoint(count - 1));
  }

  std::vector<std::string> _Calls;

 private:
  void Note(const std::string& form, int count, double lastValue) {
    _Calls.push_back(form + " " + std::to_string(count) + " " + std::to_string(std::lround(lastValue)));
  }
};

TEST_P(BareCurve, ResultsComeInTheFormatAskedFor) {
  CurveRun run(MekTessSettings(0.1, 30));
  MekTessCurve& polyline = run.Sample(_Line, 0, 100);
  CurveStore store;
  for (const auto ask : {&MekTessStore::AskForCurveDataAsPoints, &MekTessStore::AskForCurveDataAsFloats,
                         &MekTessStore::AskForCurveDataAsPointsFaceD, &MekTessStore::AskForCurveDataAsFloatsUV,
                         &MekTessStore::AskForCurveDataAsPointsFaceP}) {
    (store.*ask)();
    polyline.GetResult(store);
  }
  EXPECT_THAT(store._Calls, ElementsAre("sets 5 100", "floats 5 100", "doubles 5 100", "sets 5 100"));

  MekRIXManageMemory::CollectGarbage(MekRIXGarbagePack);
  EXPECT_EQ(_MekTessParams.GetNumberOfPoints(), 5);
  MekRIXManageMemory::CollectGarbage(MekRIXGarbageReset);
  EXPECT_EQ(_MekTessParams.GetNumberOfPoints(), 0);
}

// --- Chordal steps ---

using ChordalSteps = RunStateTest;

TEST_F(ChordalSteps, OneStep) {
  const MekCircle circle(MekMathAxis(), 10);
  const MekLine line(MekMathO, MekMathI);
  const MekNurbsCurve spike = MakeSpike();
  const struct {
    const char* name;
    const MekCurve& curve;
    double end, maxStep, maxLength;
    MekTessChordalStepCode code;
    double next;
  } cases[] = {
      {"the sag decides", circle, 30, 30, kNoStep, kChordalStepTaken, 20 * std::acos(0.99)},
      {"a stub is shared out", circle, 3.5, 30, kNoStep, kChordalStepTaken, 1.75},
      {"stretched to a near end", line, 10, 9.5, kNoStep, kChordalEndReached, 10},
      {"the length decides", line, 10, 10, 3, kChordalStepTaken, 3},
      {"a corner between the samples", spike, 10, 10, kNoStep, kChordalStepTaken, 6.2},
      {"no length allowed", line, 10, 10, 0, kChordalNullLength, 0},
  };
  for (const auto& [name, curve, end, maxStep, maxLength, code, expected] : cases) {
    const MekCrvLimits limits(0, end);
    MekMathPoint point;
    MekCrvParam next;
    double distance = 0;
    EXPECT_EQ(MekTessChordalCurveStep(&curve, &limits, limits.GetLow(), 0.1, 0.01, maxStep, point, next, distance, 0,
                                      maxLength),
              code)
        << name;
    EXPECT_NEAR(next.GetParam(), expected, 1e-3) << name;
  }
}

// A curve that turns sharply just after its start, but only by 0.05 in all: the bend allows a move of 2.83 only,
// yet the minimum step of 5 makes the first guess 5, and every sample of that chord lies within the sag.
TEST_F(ChordalSteps, TheFirstGuessIsAtLeastTheMinimumStep) {
  const MekNurbsCurve hook(MekBSplineBasis(2, {0, 0, 0, 0.1, 10, 10, 10}),
                           {{0, 0, 0}, {0.05, 0, 0}, {0.05, 0.05, 0}, {10, 0.05, 0}});
  const MekCrvLimits limits(0, 10);
  MekMathPoint point;
  MekCrvParam next;
  double distance = 0;
  EXPECT_EQ(MekTessChordalCurveStep(&hook, &limits, limits.GetLow(), 0.1, 5, 10, point, next, distance, 0, kNoStep),
            kChordalStepTaken);
  EXPECT_NEAR(next.GetParam(), 5, 1e-9);
}

// A line that bends at 6: from 0 the step looks straight, and the first guess runs to the end, 11. Three samples split
// it at 2.75, 5.5 and 8.25. The chord to the sample at 8.25 still strays 0.938 from its own three samples, the chord to
// 5.5 not at all, and the step is found between the two where the deviation would be the sag:
// 5.5 + (8.25 - 5.5) * 0.1 / 0.938.
TEST_F(ChordalSteps, ABendIsFoundBetweenEvenlySpacedSamples) {
  const MekNurbsCurve bend(MekBSplineBasis(1, {0, 0, 6, 11, 11}), {{0, 0, 0}, {6, 0, 0}, {10, 3, 0}});
  const MekCrvLimits limits(0, 11);
  MekMathPoint point;
  MekCrvParam next;
  double distance = 0;
  EXPECT_EQ(MekTessChordalCurveStep(&bend, &limits, limits.GetLow(), 0.1, 0.01, 10, point, next, distance, 3, kNoStep),
            kChordalStepTaken);
  EXPECT_NEAR(next.GetParam(), 5.5 + 2.75 * 0.1 / 0.938, 1e-3);

  // Nine samples are the most that a step takes; more count as the usual five.
  const auto stepWith = [&](int samples) {
    MekTessChordalCurveStep(&bend, &limits, limits.GetLow(), 0.1, 0.01, 10, point, next, distance, samples, kNoStep);
    return next.GetParam();
  };
  EXPECT_NEAR(stepWith(9), 5.834, 1e-3);
  EXPECT_EQ(stepWith(10), stepWith(5));
}

TEST_F(ChordalSteps, PointsOnAnArc) {
  EXPECT_EQ(MekTessArcNbPoints(2, 0, MekPI, 0.05, 0, 0), 9);
  EXPECT_EQ(MekTessArcNbPoints(2, 0, MekPI, 0.05, 0.25, 0), 14);
  EXPECT_EQ(MekTessArcNbPoints(2, MekPI, 0, 0.05, 0.25, 0.1), 64);
  EXPECT_EQ(MekTessArcNbPoints(2, 0, MekPI, 5, 0, 0), 4) << "a sag above the radius counts as a fifth of it";
  EXPECT_EQ(MekTessArcNbPoints(2, 0, MekPI, 0.05, 0, 1e-12), 1501);
}

}  // namespace
