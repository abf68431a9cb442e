/*
 * Checks how settings, global modes and environment variables turn into the limits of the sampler
 * data, and how those limits become moves, split positions and boxes. The DataFor helpers build
 * fresh data for a check, because modes and debug variables set beforehand shape the limits during
 * construction. Expected values are closed formulas for circles, straight runs and quadratic
 * forms. The last test covers the text that the checker writes about its collected values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/math/MekMathVector.h"
#include "platform/math/MekMathVector2D.h"
#include "platform/system/MekScopeExit.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/core/MekTessToleranceSet.h"
#include "tessellation/sampling/MekTessChecker.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tests/support/RunState.h"

namespace {

using SamplerData = RunStateTest;

MekTessSamplerData DataFor(const MekTessSettings& settings) { return {settings, MekTessToleranceSet(0.001)}; }

MekTessSamplerData DataFor(double sag, double step = MekTessSettings::DefaultStep, double angle = MekPIBY4) {
  return DataFor(MekTessSettings(sag, step, angle));
}

TEST_F(SamplerData, ModesReshapeTheLimits) {
  MekTessSettings settings(0.1, 1.0, 0.1);
  MekTessInfo::SetTessAdaptiveQuality(1);
  // The adaptive mode raises the angle of 0.1 to about 0.196, and the smallest sag is a quarter of
  // the sag: 0.1 / 4 = 0.025.
  EXPECT_EQ(DataFor(settings).Angle(), 0.19634954631328583);
  EXPECT_EQ(DataFor(settings).Sag2DMin(), 0.025);

  // The external discretiser replaces the sags but not their minima; the diagonal switch then halves all four.
  int context = 0;
  MekTessInfo::SetExternalSurfaceDiscretizationFunction(
      [](void*, const MekSurface*, const MekSurLimits&, int, MekMathSetOfPointsND*&, MekMathSetOfPointsND**&) {
        return 0;
      },
      &context);
  settings.SetTargetSagForMesh0(0.5);
  EXPECT_DOUBLE_EQ(DataFor(settings).Sag2D(), 5);
  settings.SetTargetSagForMesh0(0.01);
  MekTessSwitches::DiagonalCriteria = true;
  EXPECT_DOUBLE_EQ(DataFor(settings).Sag1D(), 0.1);
  // Halved by the switch: 0.025 / 2 = 0.0125, and below it the step, 1 / 2 = 0.5.
  EXPECT_DOUBLE_EQ(DataFor(settings).Sag1DMin(), 0.0125);
  EXPECT_DOUBLE_EQ(DataFor(settings).SquareStep(), 0.5);
}

TEST_F(SamplerData, DebugVariablesAreReadAtEachConstruction) {
  // Environment variables belong to the process, so they would leak into later tests if an
  // assertion or exception ended this one early.
  const MekScopeExit restore([] {
    for (const char* name : {"MekRIXDebug", "MekTessellationEnableSagMin", "MekTessellationEnableAngleMinValue"})
      unsetenv(name);
  });
  setenv("MekTessellationEnableAngleMinValue", "1", 1);
  // The angle variable alone changes nothing; it takes effect once MekRIXDebug is set as well.
  EXPECT_EQ(DataFor(2).Angle(), MekPIBY4);
  setenv("MekRIXDebug", "1", 1);
  EXPECT_EQ(DataFor(2).Angle(), 0.19634954631328583);

  // The variable is a ratio of the sag, here 2: 0.5 gives 1 and 1 gives 2. Ratios above 1,
  // negative ones and text that is no number give no minimum.
  for (const auto& [ratio, minimum] : {std::pair("0.5", 1), {"1", 2}, {"1.5", 0}, {"-1", 0}, {"half", 0}}) {
    setenv("MekTessellationEnableSagMin", ratio, 1);
    EXPECT_EQ(DataFor(2).Sag1DMin(), minimum) << ratio;
  }
}

TEST_F(SamplerData, ScaledCopyRefinesOnlyWhatItIsAskedTo) {
  MekTessSamplerData source = DataFor(1);
  source.SetMaxRecursionsOnCurve(20);
  const MekTessSamplerData finer(source, 0.25, MekTessSamplerData::kKeepStep, false);
  EXPECT_EQ(finer.Sag1DData(), 2);
  EXPECT_EQ(finer.Sag2D(), 1);
  EXPECT_EQ(finer.SquareStep(), MekMathInfinite);
  // The limit of 20 set on the source is not carried over. The last constructor argument decides
  // whether the surface sag shrinks too: it stays 1 here and becomes 0.25 below.
  EXPECT_EQ(finer.MaxRecursionsOnCurve(), 9);

  const MekTessSamplerData stepped(source, 0.25, 0, true);
  EXPECT_EQ(stepped.Sag2D(), 0.25);
  EXPECT_TRUE(stepped.IsStepActive());
}

TEST_F(SamplerData, TheTightestLimitSetsTheMove) {
  // A circle of radius 10, run through at speed 2.
  const MekMathVector speed(2, 0, 0), bend(0, 0.4, 0), none;
  // A chord of sag s on radius r is √(8·s·r) long, here √0.8 ≈ 0.894; divided by the speed of 2 it
  // is a move of 0.447. With a sag of 5 the angle of π/4 is tighter, with a move of 3.83, and a
  // step of 3 is tighter still: 3 / 2 = 1.5.
  EXPECT_NEAR(DataFor(0.01).EvaluateMove(speed, bend), std::sqrt(8 * 0.01 * 10) / 2, 1e-12);
  EXPECT_NEAR(DataFor(0.01).EvaluateMove2D({2, 0}, {0, 0.4}), std::sqrt(8 * 0.01 * 10) / 2, 1e-12);
  EXPECT_NEAR(DataFor(5).EvaluateMove(speed, bend), 10 * std::sin(MekPI / 8), 1e-12);
  EXPECT_EQ(DataFor(5, 3).EvaluateMove(speed, bend), 1.5);
  EXPECT_EQ(DataFor(5).EvaluateMove(speed, none), MekMathInfinite);
  // The speed of 2 is used up by a deceleration of 0.5 after 2 / 0.5 = 4.
  EXPECT_EQ(DataFor(5).EvaluateMove(speed, {-0.5, 0, 0}), 4) << "a straight run that slows to a standstill";
  // Without speed the bend alone sets the move: 2 · 0.2² / 8 = 0.01, the sag.
  EXPECT_NEAR(DataFor(0.01).EvaluateMove(none, {2, 0, 0}), 0.2, 1e-12) << "a cusp";

  // The adaptive angle would give 0.98, but stops asking once the sag is a quarter of its limit.
  MekTessInfo::SetTessAdaptiveQuality(1);
  // A quarter of the sag is 0.2, and √(8 · 0.2 · 10) / 2 = 2.
  EXPECT_NEAR(DataFor(0.8).EvaluateMove(speed, bend), 2, 1e-12);
}

TEST_F(SamplerData, SplitsAWholeNumberOfMovesFromTheFreerEnd) {
  // The larger move marks the freer end, and whole moves are counted from there: 6 is three moves
  // of 2 from the start, while 4 in the second case is 10 − 3 · 2. A segment of 3 is too short for
  // moves of 2 from both ends and is halved, as is one whose moves are 0.
  const struct {
    double start, end, startMove, endMove, position;
  } cases[] = {{0, 10, 2, 0.5, 6},
               {0, 10, 0.5, 2, 4},
               {10, 0, 2, 0.5, 4},
               {0, 3, 2, 2, 1.5},
               {0, 3.9, 2, 1.5, 2},
               {3.9, 0, 1.5, 2, 2},
               {0, 10, 0, 0, 5},
               // Of two equal moves, the one at the start counts as the freer, whichever way the segment runs.
               {0, 10, 2, 2, 4},
               {10, 0, 2, 2, 6}};
  const MekTessSamplerData data = DataFor(0.1);
  // Once with the margin of tolerant comparisons, and once exactly, where no margin settles a tie.
  for (const bool exact : {false, true}) {
    if (exact) UseLevel(MekRIXVersionLevel_Tess_XScaleCompliance - 1);
    for (const auto& [start, end, startMove, endMove, position] : cases)
      EXPECT_DOUBLE_EQ(data.EvaluatePosition(start, end, startMove, endMove), position)
          << start << " to " << end << (exact ? ", exact" : "");
  }

  // The data were built before this mode was set, so the mode is read at the call. A fitted grid
  // halves the segment whatever its moves, which keeps its parameters on common halvings.
  MekTessInfo::SetTessRegularize(kRegularizeFittedGrid, nullptr);
  EXPECT_EQ(data.EvaluatePosition(0, 10, 2, 0.5), 5);
}

TEST_F(SamplerData, BoxesKeepTheFormWithinItsBound) {
  const auto boxOf = [](const std::array<double, 3>& form) {
    // EvaluateBox narrows the zone it is given, so the huge start values show which sides it left
    // alone. For {4, 0, 0} the side u is √(1 / 4) = 0.5 and v stays 1e9.
    MekTessSurfaceZone zone{1e9, 1e9};
    DataFor(0.1).EvaluateBox(form, 1, zone, MekTessSamplerData::kLengthForm, true);
    return zone;
  };
  const std::array<double, 3> forms[] = {{4, 0, 1}, {4, 1, 1}, {4, 0, -1}, {1, 3, -2}, {0, 2, 0}, {1, 3, 0}};
  for (const auto& [a, b, g] : forms) {
    const auto [du, dv] = boxOf({a, b, g});
    // The sides of the box are what the bound is for; the diagonal may reach twice as far.
    for (const double sign : {-1, 1}) EXPECT_LE(std::abs(a * du * du + 2 * sign * b * du * dv + g * dv * dv), 2 + 1e-9);
    EXPECT_LE(std::max(std::abs(a) * du * du, std::abs(g) * dv * dv), 1 + 1e-9);
    // Without this lower bound, a box shrunk to nothing would pass the checks above.
    EXPECT_GT(du * dv, 0.1);
  }
  EXPECT_EQ(boxOf({4, 0, 0}).u, 0.5);
  EXPECT_EQ(boxOf({4, 0, 0}).v, 1e9);
  // The twist counts twice in the form: 2 · 5e-9 · 1e4 · 1e4 = 1, the bound.
  EXPECT_NEAR(boxOf({0, 5e-9, 0}).v, 1e4, 1e-6) << "a faint twist alone";
}

TEST(Checker, WritesItsStatistics) {
  MekTessChecker checker;
  std::ostringstream text;
  checker.DumpStream(text, 1, 0);
  checker.AddValues(0.1, MekPIBY2);
  checker.AddValues(0.3, 0.1);
  checker.DumpStream(text, 1, 1);
  // The deviation divides by the number of values, not by one less: both lie 0.1 from the average
  // of 0.2, which gives 0.1.
  EXPECT_EQ(text.str(),
            " MekTessChecker :: No data to display.\n"
            "  Maximum Sag   :       0.3\n"
            "  Minimum Sag   :       0.1\n"
            "  Average Sag   :       0.2\t Number of data :         2\n"
            "  Std Deviation :       0.1\n"
            "  Maximum Angle :       0.5 * Pi.\n");
}

}  // namespace
