/*
 * Fills the process-wide switches during static initialisation, from two sources: plain
 * environment variables, and debug variables that count only while the platform's debug facility
 * is available. Changing a variable later has no effect on them.
 */
#include "tessellation/core/MekTessSwitches.h"

#include <cstdlib>

#include "platform/system/MekEnvironment.h"

bool MekTessSwitches::BypassLocalTess = ReadDebugInteger("Tess_TempBypassLocalTess") != 0;
bool MekTessSwitches::PreviousRegul2 = ReadDebugInteger("TESS_PreviousRegul2") != 0;
bool MekTessSwitches::CurvatureProfile = ReadDebugInteger("Tess_Curvature_Profile") != 0;
bool MekTessSwitches::DiscretLineCurve = ReadDebugInteger("Tess_DiscretLineCurve") != 0;
bool MekTessSwitches::DiagonalCriteria = ReadDebugFlag("MekTessDiagonalCriteria");
bool MekTessSwitches::BreakFullEdge = ReadDebugFlag("TESS_BREAK_FULLEDGE");
bool MekTessSwitches::StripesNonDegen = ReadEnvironmentFlag("TESS_STRIPES_NONDEGEN");
bool MekTessSwitches::OnlyStripes = ReadEnvironmentFlag("TESS_ONLY_STRIPES");
bool MekTessSwitches::StripesPropagate = ReadEnvironmentFlag("TESS_STRIPES_PROPAGATE");
bool MekTessSwitches::OldStrip = ReadEnvironmentFlag("MekTessOldStrip");

// Only presence counts, so a variable set to 0 still turns the flag on.
bool MekTessSwitches::ReadEnvironmentFlag(const char* name) { return MekGetEnv(name) != nullptr; }

int MekTessSwitches::ReadEnvironmentInteger(const char* name, int fallback) {
  const char* text = MekGetEnv(name);
  // The fallback covers only an absent variable: text without a leading number, such as "abc",
  // gives 0.
  return text ? std::atoi(text) : fallback;
}

bool MekTessSwitches::ReadDebugFlag(const char* name) {
  return MekRIXDebugAvailable() && MekMathDebug::_stringGetEnv(name);
}

int MekTessSwitches::ReadDebugInteger(const char* name) {
  // Without the debug facility the result is 0, which leaves the switches above off.
  return MekRIXDebugAvailable() ? MekMathDebug::_integerGetEnv(name) : 0;
}
