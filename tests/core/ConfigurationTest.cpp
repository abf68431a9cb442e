/*
 * Checks the process-wide state that a tessellation run reads: the software level, the local,
 * new-mode and doctor switches, the published step and tolerances, and the variables taken from
 * the environment. Most tests write that state through static setters or UseLevel and then ask
 * predicates or rounding helpers about it, so the level has to be in place before the question.
 * State outlives a single check, which is why the table test resets it for each row. The last test
 * needs a new process for each of its two checks and learns the result from the exit status alone.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <limits>

#include "platform/system/MekScopeExit.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/core/MekTessToleranceSet.h"
#include "tessellation/core/RunRules.h"
#include "tests/support/RunState.h"

namespace {

using ConfigurationTest = RunStateTest;

constexpr MekRIXLevel kCurrent = GetKvdRIXLevel();
// The last level with the old rules. Together with the level one above it, it brackets the change
// exactly.
constexpr MekRIXLevel kBeforeScaleCompliance = MekRIXVersionLevel_Tess_XScaleCompliance - 1;

TEST_F(ConfigurationTest, LevelTestsFollowTheKindOfRun) {
  // Zero stands for no configuration at all: the loop then skips UseLevel instead of setting a
  // level of 0.
  constexpr MekRIXLevel kNone = 0, kSecond = MekRIXVersionLevel_Tess_0002;
  struct Case {
    const char* name;
    MekRIXLevel level;
    bool local, newMode;
    int doctor;
    // Tess_0001, Tess_0002, Tess_0003, unversioned, a named fix, the same fix when it is local only.
    std::string passes;
  };
  // Each letter answers one check, in the order of the list in the loop. The row "old" sits at
  // Tess_0002, so it passes Tess_0001 and Tess_0002 and fails the rest: "yy----". The doctor's
  // unversioned switch turns only the fourth letter, giving "yy-y--".
  const Case cases[] = {
      {"no configuration", kNone, false, false, 0, "yyyyy-"},
      {"current", kCurrent, false, false, 0, "yyy-y-"},
      {"current, local", kCurrent, true, false, 0, "yyyyyy"},
      {"old", kSecond, false, false, 0, "yy----"},
      {"old, unversioned by the doctor", kSecond, false, false, kDoctorUnversioned, "yy-y--"},
      {"local without configuration", kNone, true, false, 0, "yyyyyy"},
      {"local, old", kSecond, true, false, 0, "yy----"},
      {"the same in the new mode", kNone, true, true, 0, "yyyyyy"},
      {"new mode at its threshold", 6937, false, true, 0, "yyyyy-"},
      {"new mode below it", 6936, false, true, 0, "yyy-y-"},
      {"first generation only", kNone, false, false, kDoctorFirstGeneration, "y--yy-"},
      {"which a local run ignores", kCurrent, true, false, kDoctorFirstGeneration, "yyyyyy"},
  };
  for (const Case& run : cases) {
    ResetRunState();
    // The loop has no call that leaves the new mode, so a later row without it relies on
    // ResetRunState.
    if (run.newMode) MekTessInfo::ActiveNouvoMode();
    MekTessInfo::SetRIXSoftwareConfiguration(nullptr);
    if (run.level != kNone) UseLevel(run.level);
    MekTessInfo::SetLocalTessellation(run.local);
    PublishRun(0.1, run.doctor);

    std::string passes;
    // A braced list is evaluated from left to right, which ties each letter's position to its
    // check.
    for (const bool passed : {MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0001),
                              MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0002),
                              MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0003), InUnversionedRun(),
                              MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_Fix_BarreConf),
                              HasLocalFix(MekRIXVersionLevel_Tess_Fix_BarreConf)})
      passes += passed ? 'y' : '-';
    EXPECT_EQ(passes, run.passes) << run.name;
  }
}

TEST_F(ConfigurationTest, ReleaseWindowsIncludeTheirBounds) {
  EXPECT_FALSE(InReleaseWindow());
  UseLevel(MekRIXVersionLevel_RIXLq1c);
  EXPECT_TRUE(InReleaseWindow());
  // One level higher is already outside, so RIXLq1c is itself the last level of its window.
  UseLevel(MekRIXVersionLevel_RIXLq1c + 1);
  EXPECT_FALSE(InReleaseWindow());
  UseLevel(MekRIXVersionLevel_RIXLq2a);
  EXPECT_TRUE(InReleaseWindow());
}

TEST_F(ConfigurationTest, PublishesARunAndWithdrawsAllButItsModes) {
  const auto configuration = MekMakeRef<MekSoftwareConfiguration>();
  MekTessInfo::SetRIXSoftwareConfiguration(configuration.Get());
  // Setting the same object twice must not leave a second reference behind; the count taken after
  // Reset would show it.
  MekTessInfo::SetRIXSoftwareConfiguration(configuration.Get());
  MekTessInfo::SetLocalTessellation(kLocalEdgeCaches);
  MekTessInfo::SetTessRegularize(kRegularizeEvenGrid, nullptr);
  MekTessSettings settings(0.5, 8.0);
  settings.GetParameters().SetIncrMode(MekTessIncrPropagate);
  const MekTolerance tolerance(10.0);
  MekTessInfo::Initialize(settings.GetParameters(), MekTessToleranceSet(0.01), tolerance);

  EXPECT_EQ(MekTessInfo::GetStep(), 8.0);
  EXPECT_EQ(MekTessInfo::GetStepMin(), -1.0);
  // With the tolerance set built from 0.01, the expected 1e-4 equals its square, and the 5e-3
  // further down its half.
  EXPECT_DOUBLE_EQ(MekTessInfo::Get_HautMin2(), 1e-4);
  EXPECT_DOUBLE_EQ(MekTessInfo::Get_ShapeFactor2(), 1e-6);
  EXPECT_DOUBLE_EQ(MekTessInfo::Get_SurfTri1(), 5e-3);
  const double origin[] = {0, 0, 0}, nearby[] = {0, 0, 1e-9};
  EXPECT_TRUE(MekTessInfo::AreSamePoints(origin, nearby));

  MekTessInfo::Reset();
  // The same two points, 1e-9 apart, counted as one while the run was published. The answer
  // depends on the published tolerance, not on the points alone.
  EXPECT_FALSE(MekTessInfo::AreSamePoints(origin, nearby));
  EXPECT_EQ(MekTessInfo::GetSag1D(), -1.0);
  EXPECT_EQ(&MekTessInfo::GetMekTolerance(), &MekGetDefaultTolerance());
  EXPECT_EQ(MekTessInfo::GetRIXSoftwareConfiguration(), nullptr);
  // Release returns the count that is left, so the pair reads it without changing it. A result of
  // 1 means that only this test's own reference remains.
  configuration->AddRef();
  EXPECT_EQ(configuration->Release(), 1) << "a reference was kept";
  // The local mode set before Initialize outlives Reset, so Reset alone does not bring back a
  // fresh state.
  EXPECT_TRUE(InLocalRun());
  EXPECT_FALSE(MekTessInfo::KeepIsoparsBoundariesIntersectionPoints());
}

TEST_F(ConfigurationTest, ScaleComplianceBringsDoublesAndTolerances) {
  const MekTessSettings settings(0.1);
  const double grain = MekGetDefaultTolerance().GetDirectionEpsilon();

  UseLevel(kBeforeScaleCompliance);
  // This is 0.1 rounded to a float and widened again. Below the compliance level the sag passes
  // through single precision, so an exact comparison with 0.1 would fail.
  EXPECT_EQ(settings.GetSag(), 0.10000000149011612);
  EXPECT_FALSE(TolerantZero(1e-8, 1e-7));
  EXPECT_EQ(TolerantCompare(1.0, 1.0 + 1e-8, 1e-7), -1);
  // Without the grain, an excess of 1e-14 is enough to push 15 up to 16, and a lack of 1e-14 drops
  // it to 14. From the compliance level on, both give 15.
  EXPECT_EQ(RoundCountUp(15.0 + 1e-14, grain), 16);
  EXPECT_EQ(RoundCountDown(15.0 - 1e-14, grain), 14);

  // The variable gives GetSag its double value even at the old level, but the 2D sag in force
  // stays in single precision.
  MekTessVars::tess_settings_getdouble = 1;
  EXPECT_EQ(settings.GetSag(), 0.1);
  EXPECT_EQ(settings.GetParameters().GetSag2DInForce(), 0.10000000149011612);
  // Cleared so that the 0.1 expected next can come only from the new level.
  MekTessVars::tess_settings_getdouble = 0;

  UseLevel(MekRIXVersionLevel_Tess_XScaleCompliance);
  EXPECT_EQ(settings.GetSag(), 0.1);
  EXPECT_TRUE(TolerantZero(1e-8, 1e-7));
  EXPECT_EQ(TolerantCompare(1.0, 1.0 + 1e-8, 1e-7), 0);
  EXPECT_EQ(TolerantCompare(1.0 + 1e-6, 1.0, 1e-7), 1);
  EXPECT_EQ(RoundCountUp(15.0 + 1e-14, grain), 15);
  EXPECT_EQ(RoundCountDown(15.0 - 1e-14, grain), 15);
  // Converting infinity straight to an integer is undefined in C++, so the count has to be bounded
  // first. It must come out large, not zero or negative.
  EXPECT_GT(RoundCountUp(std::numeric_limits<double>::infinity(), grain), 1000000);
}

TEST_F(ConfigurationTest, SplitsVariableTexts) {
  std::vector<std::string> pieces;
  // Empty pieces are kept, at the end too: three separators always make four pieces.
  MekTessVars::SplitStringCCS("a,,b,", pieces, ",");
  EXPECT_THAT(pieces, testing::ElementsAre("a", "", "b", ""));

  int count = 0, values[2] = {};
  // The count includes the leading x, while the two numbers are stored last one first.
  MekTessVars::InitializeVariableData("x,16,272615424", count, values);
  EXPECT_EQ(count, 3);
  EXPECT_THAT(values, testing::ElementsAre(272615424, 16));
}

// Ends the process with 0 when the switches have the values that the test below sets.
[[noreturn]] void ExitWithSwitchCheck(bool debugging) {
  MekTessVars::MekTessVars_Init();
  const bool environmentRead = MekTessInfo::OnlyStripes() && MekTessParameters::DefaultNbPtsIsoMax == 1234;
  // Comparing with the argument tests both directions: the two debug variables must take effect in
  // one child and be ignored in the other.
  const bool debugRead = InLocalRun() == debugging && MekTessVars::tess_double == debugging;
  // Failed expectations inside the child would not reach the parent, so the verdict travels as the
  // exit code.
  std::exit(environmentRead && debugRead ? 0 : 1);
}

TEST(SwitchesDeathTest, DebugSwitchesNeedTheDebugFacility) {
  // This style starts the program afresh, so the child reads the environment as it loads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::pair<const char*, const char*> variables[] = {{"TESS_ONLY_STRIPES", ""},
                                                           {"MekTessNbPtsIsoMax", "1234"},
                                                           {"Tess_TempBypassLocalTess", "1"},
                                                           {"tess_double", "1"}};
  // Declared before the first setenv, so the variables are removed on every way out of the test
  // and later tests do not inherit them.
  const MekScopeExit restore([&] {
    for (const auto& [name, value] : variables) unsetenv(name);
    unsetenv("MekRIXDebug");
  });
  for (const auto& [name, value] : variables) setenv(name, value, 1);

  EXPECT_EXIT(ExitWithSwitchCheck(false), testing::ExitedWithCode(0), "");
  // The four variables stay as they were; this one alone makes the difference between the two
  // children.
  setenv("MekRIXDebug", "1", 1);
  EXPECT_EXIT(ExitWithSwitchCheck(true), testing::ExitedWithCode(0), "");
}

}  // namespace
