#pragma once

// The mesher keeps its run configuration in process-wide variables, some of which outlive a run. These fixtures give
// each test a fresh set.

#include <gtest/gtest.h>

#include <string>

#include "platform/system/MekSoftwareConfiguration.h"

// The three ways in which the mesher is ordinarily run.
enum class Regime {
  kNoConfiguration,  // The public front ends.
  kConfigured,       // A current configuration, outside local tessellation: the only one that is not unversioned.
  kLocal,            // A local tessellation with a current configuration, which adds the local-only fixes.
};

inline constexpr Regime kAllRegimes[] = {Regime::kNoConfiguration, Regime::kConfigured, Regime::kLocal};

std::string ToString(Regime regime);

// Puts MekTessInfo, MekTessVars and MekTessSwitches back to their defaults, and clears the platform's reports.
void ResetRunState();

// For tests that run an operator: the configuration to give it, and the store's answer to UseLocalTessellation.
MekRef<MekSoftwareConfiguration> ConfigurationOf(Regime regime);
int LocalModeOf(Regime regime);

// For tests without an operator. EnterRegime sets the configuration and the local mode, UseLevel replaces the
// configuration, and PublishRun publishes the sag and its tolerances as a run on a model of scale 1 would.
void EnterRegime(Regime regime);
void UseLevel(MekRIXLevel level);
void PublishRun(double sag = 0.1, int doctor = 0);

// Resets the run state before and after the test.
class RunStateTest : public ::testing::Test {
 protected:
  RunStateTest() { ResetRunState(); }
  ~RunStateTest() override { ResetRunState(); }
};

// Runs each TEST_P once in each regime, already entered; instantiate it with INSTANTIATE_FOR_ALL_REGIMES(Suite).
class RegimeTest : public RunStateTest, public ::testing::WithParamInterface<Regime> {
 protected:
  RegimeTest() { EnterRegime(GetParam()); }
};

#define INSTANTIATE_FOR_ALL_REGIMES(Suite)                                   \
  INSTANTIATE_TEST_SUITE_P(Regimes, Suite, ::testing::ValuesIn(kAllRegimes), \
                           [](const auto& test) { return ToString(test.param); })
