#pragma once

// The gates, comparisons and roundings that the whole mesher shares.

#include <algorithm>
#include <cmath>

#include "tessellation/core/MekTessInfo.h"
#include "tessellation/core/MekTessVars.h"

// --- Gates ---

inline bool HasDoctor(MekTessDoctorBit bit) { return (MekTessInfo::GetDoctor() & bit) != 0; }

// No generation level holds the run back: it has no configuration, or it is local (or in the new-configuration mode)
// with a recent one. The doctor bit is not looked at.
inline bool PassesEveryGeneration() { return MekTessInfo::DeprecatedCheckConfig(MekTessInfo::kAboveEveryLevel); }

// The run passes every generation, or the doctor bit asks for the same code paths.
inline bool InUnversionedRun() { return HasDoctor(kDoctorUnversioned) || PassesEveryGeneration(); }

// The run passes one generation level, or the doctor bit stands in for it.
inline bool HasGenerationOrDoctor(int level) {
  return HasDoctor(kDoctorUnversioned) || MekTessInfo::DeprecatedCheckConfig(level);
}

// The run is a local tessellation, or the debug switch extends the fixes of local runs to all runs.
inline bool InLocalRun() { return MekTessInfo::LocalTessellation() != kLocalOff || MekTessSwitches::BypassLocalTess; }

// A named fix that applies only in local runs is active.
inline bool HasLocalFix(int level) { return InLocalRun() && MekTessInfo::OfficialCheckConfig(level); }

// Unlike HasLocalFix, this ignores the debug switch that extends local fixes to all runs.
inline bool HasFixInLocalTessellation(int level) {
  return MekTessInfo::LocalTessellation() != kLocalOff && MekTessInfo::OfficialCheckConfig(level);
}

// The run's level lies in one of the two ranges of releases that received some fixes early.
bool InReleaseWindow();

inline bool IsScaleCompliant() { return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_XScaleCompliance); }

// --- The precision in force ---

inline bool UsesDoublePrecision() { return IsScaleCompliant() || MekTessVars::tess_double == 1; }

// A length or angle as the run uses it: unchanged, or rounded to single precision.
inline double InPrecision(double value) { return UsesDoublePrecision() ? value : static_cast<float>(value); }

// --- Tolerant comparisons; exact unless UsesTolerantTests ---

inline bool UsesTolerantTests() { return IsScaleCompliant() || MekTessVars::tess_toltests == 1; }

// How far a and b may differ and still be equal, given the absolute part of the margin. Not gated.
inline double ComparisonMargin(double a, double b, double absolute) {
  return std::max(std::abs(a), std::abs(b)) * MekGetDefaultTolerance().GetRelativeEpsilon() + absolute;
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int TolerantCompare(double a, double b, double absolute) {
  const double margin = UsesTolerantTests() ? ComparisonMargin(a, b, absolute) : 0.0;
  return (a - b > margin) - (a - b < -margin);
}

// The same, with the margin in every run.
inline int CompareWithMargin(double a, double b, double absolute) {
  const double margin = ComparisonMargin(a, b, absolute);
  return (a - b > margin) - (a - b < -margin);
}

inline bool TolerantEqual(double a, double b, double absolute) {
  return UsesTolerantTests() ? std::abs(a - b) <= ComparisonMargin(a, b, absolute) : a == b;
}

inline bool TolerantZero(double x, double absolute) { return TolerantEqual(x, 0.0, absolute); }

// --- Rounding of point counts ---

inline bool UsesTolerantRounding() { return IsScaleCompliant() || MekTessVars::tess_arrondis == 1; }

// Truncates to an int that leaves room for a few more points. Not a number gives 0.
inline int ToCount(double x) {
  constexpr double kLargestCount = 2.0e9;
  return std::isnan(x) ? 0 : static_cast<int>(std::clamp(x, -kLargestCount, kLargestCount));
}

// The ceiling of x. Tolerant rounding first snaps x to a multiple of `grain`, so that noise adds no point.
inline int RoundCountUp(double x, double grain) {
  return ToCount(std::ceil(UsesTolerantRounding() ? std::ceil(x / grain - 0.5) * grain : x));
}

// x truncated. Tolerant rounding first snaps x to a multiple of `grain`, so that noise drops no point.
inline int RoundCountDown(double x, double grain) {
  return ToCount(UsesTolerantRounding() ? std::floor(std::floor(x / grain + 0.5) * grain) : x);
}
