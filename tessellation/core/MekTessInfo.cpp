/*
 * Publishes the settings of a tessellation run in static members and withdraws them again.
 * Initialize takes over the values of the run and derives the triangle thresholds from the
 * confusion distance; Reset returns them to their unset state. The software configuration is
 * registered separately, and its level is cached for the checks in the header. A default
 * configuration is created on demand and kept apart from the registered one.
 */
#include "tessellation/core/MekTessInfo.h"

#include <utility>

#include "platform/system/MekSoftwareConfiguration.h"
#include "tessellation/core/MekTessParameters.h"
#include "tessellation/core/MekTessToleranceSet.h"
#include "tessellation/core/MekTessVars.h"
#include "tessellation/core/RunRules.h"

namespace {

constexpr const char* kLevelCaller = "MekTessInfo::SetRIXSoftwareConfiguration";
constexpr int kDefaultConfigurationKind = 12;

// A triangle is poor when its squared height is below this many squared confusion distances, and degenerate at a
// hundredth of that.
constexpr double kPoorFactor = 100.0;
constexpr double kDegenerateShare = 0.01;

// Clears the pointer before releasing, so a repeated call finds null and does nothing.
void Release(MekSoftwareConfiguration*& configuration) {
  if (configuration) std::exchange(configuration, nullptr)->Release();
}

}  // namespace

bool MekTessInfo::_NouvoMode = MekTessSwitches::ReadEnvironmentFlag("TESS_NEWCONFIG");

MekTessInfo::~MekTessInfo() { Release(_KvdSoftwareConfiguration); }

void MekTessInfo::Initialize(const MekTessParameters& parameters, const MekTessToleranceSet& tolerances,
                             const MekTolerance& tolerance) {
  MekTessVars::MekTessVars_Init();
  _pRefMekTolerance = &tolerance;
  _Doctor = parameters.GetDoctor();

  // Must come first: it sets HautMin1, which is then divided by the squared scale, and it writes
  // unscaled shape factors that are replaced here. With HautMin1 at 1e-4 and a scale of 10,
  // ShapeFactor1 becomes 1e-6 and ShapeFactor2 1e-8.
  InitializeQualityCriter(tolerances.GetConfusionSpace());
  const double scale = tolerance.GetScale();
  ShapeFactor1 = HautMin1 / (scale * scale);
  ShapeFactor2 = ShapeFactor1 * kDegenerateShare;

  _Sag1D = parameters.GetSag1DInForce();
  _Sag2D = parameters.GetSag2DInForce();
  _Step = parameters.IsStepActive() ? parameters.GetStepInForce() : kUnset;
  _StepMin = parameters.IsStepMinActive() ? parameters.GetStepMinInForce() : kUnset;
  _TessOutputMode = parameters.GetOutputMode();
  _IncrMode = parameters.GetIncrMode();
}

// A confusion of 0.001 gives HautMin1 = 1e-4, a height of ten confusion distances, and HautMin2 =
// 1e-6, a height of one; the areas are 5e-5 and 5e-7.
void MekTessInfo::InitializeQualityCriter(double confusion) {
  _TolXyz = confusion;
  HautMin1 = ShapeFactor1 = kPoorFactor * (confusion * confusion);
  HautMin2 = ShapeFactor2 = HautMin1 * kDegenerateShare;
  SurfTri1 = 0.5 * HautMin1;
  SurfTri2 = SurfTri1 * kDegenerateShare;
}

void MekTessInfo::Reset() {
  Release(_SoftwareConfiguration);
  _LevelConfig = _NouvoMode ? _RIXKvdLevel : 0;

  _TolXyz = _Sag1D = _Sag2D = _Step = _StepMin = kUnset;
  HautMin1 = HautMin2 = ShapeFactor1 = ShapeFactor2 = SurfTri1 = SurfTri2 = kUnset;
  _pRefMekTolerance = nullptr;
  _Doctor = 0;
  _TessOutputMode = MekTessOutputAll;
  // The off value is 3; zero would mean propagation.
  _IncrMode = MekTessIncrOff;

  SetExternalDiscretizationFunction(nullptr, nullptr);
  SetExternalSurfaceDiscretizationFunction(nullptr, nullptr);
  SetExternalFlipBarFunction(nullptr, nullptr);
  SetExternalCurveDiscretizer(nullptr);
  SetExternalSurfaceDiscretizer(nullptr);
  SetExternalSurfaceRegularizer(nullptr);
}

void MekTessInfo::SetLocalTessellation(int mode) {
  if (mode >= 0) _LocalTessellation = mode;
}

void MekTessInfo::SetGeomVisu(int mode) {
  if (mode >= 0) _GeomVisu = mode;
}

void MekTessInfo::SetTessAdaptiveQuality(int mode) {
  if (mode >= 0) _TessAdaptiveQualityOption = mode;
}

void MekTessInfo::SetTessRegularize(int mode, const double* parameters) {
  if (mode >= 0) _TessRegularizeOption = mode;
  // Mode 0 or a null array leaves the earlier two parameters in place.
  if (mode > 0 && parameters) std::copy_n(parameters, 2, _TessRegularizeParam);
}

void MekTessInfo::SetExternalDiscretizationFunction(MekTessCurveHook hook, void* context) {
  _ExternalDiscretization = hook;
  _ContextForExternalDiscretization = context;
}

void MekTessInfo::SetExternalSurfaceDiscretizationFunction(MekTessSurfaceHook hook, void* context) {
  _ExternalSurfaceDiscretization = hook;
  _ContextForExternalSurfaceDiscretization = context;
}

void MekTessInfo::SetExternalFlipBarFunction(MekTessFlipBarHook hook, void* context) {
  _ExternalFlipBarFunction = hook;
  _ContextForExternalFlipBarFunction = context;
}

void MekTessInfo::SetRIXSoftwareConfiguration(MekSoftwareConfiguration* configuration) {
  // Comes before the early return, so that passing null again still refreshes the level after the
  // mode was switched on.
  if (_NouvoMode && !configuration) _LevelConfig = _RIXKvdLevel;
  // Registering the same object again must not reach Release, which could drop the last reference
  // before AddRef.
  if (configuration == _SoftwareConfiguration) return;

  Release(_SoftwareConfiguration);
  _SoftwareConfiguration = configuration;
  if (configuration) {
    configuration->AddRef();
    _LevelConfig = GetRIXLevel(configuration, kLevelCaller);
  } else if (!_NouvoMode) {
    _LevelConfig = 0;
  }
}

MekSoftwareConfiguration* MekTessInfo::GetRIXSoftwareConfigurationEvenIfItDoesNotExist() {
  if (_SoftwareConfiguration) return _SoftwareConfiguration;
  // The default has its own slot and leaves _LevelConfig alone, so the level checks still see a
  // run without configuration.
  if (!_KvdSoftwareConfiguration) _KvdSoftwareConfiguration = MekCreateSoftwareConfiguration(kDefaultConfigurationKind);
  return _KvdSoftwareConfiguration;
}

// Asks the configuration itself, not the cached level, and may create the default one. Both ranges
// include their ends; a level between them fails.
bool InReleaseWindow() {
  const int level = GetRIXLevel(MekTessInfo::GetRIXSoftwareConfigurationEvenIfItDoesNotExist(), kLevelCaller);
  return (MekRIXVersionLevel_RIXLq1a <= level && level <= MekRIXVersionLevel_RIXLq1c) ||
         (MekRIXVersionLevel_RIXLq2a <= level && level <= MekRIXVersionLevel_RIXLq2c);
}
