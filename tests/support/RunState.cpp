/*
 * Brings the mesher's process-wide settings to known values, so that what one test sets does not
 * carry over to the next. ResetRunState restores the defaults; the regime, level and run functions
 * set their values on top, so they belong after it.
 */
#include "tests/support/RunState.h"

#include "platform/system/MekReports.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/core/MekTessToleranceSet.h"

namespace {

void ResetVariables() {
  // Reading them now keeps a run from overwriting what the test sets.
  MekTessVars::MekTessVars_Init();
  MekTessVars::tessratiomodelsag = MekTessVars::TessXScaleCells = 0;
  MekTessVars::tess_double = MekTessVars::tess_settings_getdouble = 0;
  MekTessVars::tess_arrondis = MekTessVars::tess_toltests = 0;
  MekTessVars::tessprotoratio = 100000.0;
}

void ResetSwitches() {
  using Switches = MekTessSwitches;
  // The switches are listed by hand, so one missing from this list keeps its value from test to
  // test.
  for (bool* value : {&Switches::BypassLocalTess, &Switches::PreviousRegul2, &Switches::CurvatureProfile,
                      &Switches::DiscretLineCurve, &Switches::DiagonalCriteria, &Switches::BreakFullEdge,
                      &Switches::StripesNonDegen, &Switches::OnlyStripes, &Switches::StripesPropagate})
    *value = false;
}

}  // namespace

std::string ToString(Regime regime) {
  // These names end up in the names of parameterised tests, where gtest takes only letters, digits
  // and underscores.
  if (regime == Regime::kNoConfiguration) return "NoConfiguration";
  return regime == Regime::kConfigured ? "Configured" : "Local";
}

void ResetRunState() {
  MekTessInfo::DesactiveNouvoMode();
  MekTessInfo::Reset();
  MekTessInfo::_LocalTessellation = kLocalOff;
  MekTessInfo::_GeomVisu = 0;
  MekTessInfo::_TessAdaptiveQualityOption = 0;
  MekTessInfo::_TessRegularizeOption = kRegularizeOff;
  MekTessInfo::_TessRegularizeParam[0] = 1000.0;
  MekTessInfo::_TessRegularizeParam[1] = 10.0;
  ResetVariables();
  ResetSwitches();
  MekClearReports();
  // Disarms a refusal that a test left pending, which could otherwise strike the next one.
  MekFailAllocation(0);
}

MekRef<MekSoftwareConfiguration> ConfigurationOf(Regime regime) {
  if (regime == Regime::kNoConfiguration) return {};
  return MekMakeRef<MekSoftwareConfiguration>();
}

int LocalModeOf(Regime regime) { return regime == Regime::kLocal ? kLocalEdgeCaches : kLocalOff; }

void EnterRegime(Regime regime) {
  MekTessInfo::SetRIXSoftwareConfiguration(ConfigurationOf(regime).Get());
  // Both settings are written for each regime, so kNoConfiguration entered after kLocal leaves
  // nothing of it.
  MekTessInfo::SetLocalTessellation(LocalModeOf(regime));
}

void UseLevel(MekRIXLevel level) {
  // Replaces the configuration alone; the local mode is not set here.
  MekTessInfo::SetRIXSoftwareConfiguration(MekMakeRef<MekSoftwareConfiguration>(level).Get());
}

void PublishRun(double sag, int doctor) {
  MekTessSettings settings(sag);
  settings.SetDoctor(doctor);
  const MekTolerance& tolerance = MekGetDefaultTolerance();
  MekTessInfo::Initialize(settings.GetParameters(), MekTessToleranceSet::ForSag(tolerance.GetResolution(), sag, false),
                          tolerance);
}
