#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/MekTolerance.h"
#include "platform/system/MekVersionLevels.h"
#include "tessellation/core/MekTessHooks.h"
#include "tessellation/core/MekTessModes.h"
#include "tessellation/core/MekTessSwitches.h"

class MekSoftwareConfiguration;
class MekTessParameters;
class MekTessToleranceSet;

// The settings of the running tessellation, which every part of the mesher reads.
//
// All of it is process-wide and unlocked. An operator registers its configuration when it is constructed, and the
// destruction of any operator clears it, so two operators must not be in use at the same time unless they agree.
class MekTessInfo {
 public:
  // The value of a length that has not been published, or of a step that is not active.
  static constexpr double kUnset = -1.0;
  // Lies above every real level: DeprecatedCheckConfig passes it only where no level holds the run back.
  static constexpr int kAboveEveryLevel = 32000;

  // An object carries no data. Destroying one releases the default configuration.
  MekTessInfo() = default;
  ~MekTessInfo();

  // --- The values of the run ---

  // Publishes a run. The tolerance object must outlive it.
  static void Initialize(const MekTessParameters& parameters, const MekTessToleranceSet& tolerances,
                         const MekTolerance& tolerance);
  // Publishes only the confusion distance and the triangle quality criteria that follow from it.
  static void InitializeQualityCriter(double confusion);
  static void InitializeNux(double confusion) { InitializeQualityCriter(confusion); }
  // Withdraws the run, its configuration and its hooks. The local-tessellation, visualisation, regularisation and
  // adaptive-quality values stay.
  static void Reset();

  static double GetTolXyz() { return _TolXyz; }
  static double GetSag1D() { return _Sag1D; }
  static double GetSag2D() { return _Sag2D; }
  static double GetStep() { return _Step; }
  static double GetStepMin() { return _StepMin; }
  static int GetDoctor() { return _Doctor; }
  // The run's tolerance object, else the platform's default one.
  static const MekTolerance& GetMekTolerance() {
    return _pRefMekTolerance ? *_pRefMekTolerance : MekGetDefaultTolerance();
  }
  static double Get_HautMin1() { return HautMin1; }
  static double Get_HautMin2() { return HautMin2; }
  static double Get_ShapeFactor1() { return ShapeFactor1; }
  static double Get_ShapeFactor2() { return ShapeFactor2; }
  static double Get_SurfTri1() { return SurfTri1; }
  static double Get_SurfTri2() { return SurfTri2; }

  // --- Modes ---

  static bool IsIncrModeOn() { return _IncrMode != MekTessIncrOff; }
  static bool IncrPropagate() { return _IncrMode == MekTessIncrPropagate; }
  static bool IncrMarkExtraEdgePoints() { return _IncrMode == MekTessIncrMarkExtraEdgePoints || IncrDegenTriangles(); }
  static bool IncrDegenTriangles() { return _IncrMode == MekTessIncrDegenTriangles; }
  static bool OnlyTriangle() { return (_Doctor & kDoctorTrianglesOnly) || _TessOutputMode == MekTessOutputTriangles; }
  static bool OnlyStripes() { return MekTessSwitches::OnlyStripes || _TessOutputMode == MekTessOutputStripes; }
  static int IsExtrapolatedSurfaceMode() { return _Doctor & kDoctorExtrapolatedSurface; }
  static bool IsBreakFullEdgeMode() { return MekTessSwitches::BreakFullEdge; }
  static bool CanMakeDegenStripes() { return !MekTessSwitches::StripesNonDegen; }
  static bool PropagateStripes() { return MekTessSwitches::StripesPropagate; }

  // The four setters ignore a negative value.
  static int LocalTessellation() { return _LocalTessellation; }
  static void SetLocalTessellation(int mode);
  static int GeomVisu() { return _GeomVisu; }
  static void SetGeomVisu(int mode);
  static int TessAdaptiveQuality() { return _TessAdaptiveQualityOption; }
  static void SetTessAdaptiveQuality(int mode);
  static int TessRegularize() { return _TessRegularizeOption; }
  // `parameters` is null or two values, which are taken only with a mode above 0.
  static void SetTessRegularize(int mode, const double* parameters);
  static double Get_TessRegularizeParam(int index) { return _TessRegularizeParam[index]; }
  static bool KeepIsoparsBoundariesIntersectionPoints() {
    return MekTessSwitches::PreviousRegul2 || _TessRegularizeOption != kRegularizeEvenGrid;
  }

  // --- Hooks; none of them is owned ---

  static void SetExternalDiscretizationFunction(MekTessCurveHook hook, void* context);
  static void SetExternalSurfaceDiscretizationFunction(MekTessSurfaceHook hook, void* context);
  static void SetExternalFlipBarFunction(MekTessFlipBarHook hook, void* context);
  static void SetExternalCurveDiscretizer(MekTessCurveDiscretizer* object) { _CurveDiscretizer = object; }
  static void SetExternalSurfaceDiscretizer(MekTessSurfaceDiscretizer* object) { _SurfaceDiscretizer = object; }
  static void SetExternalSurfaceRegularizer(MekTessSurfaceRegularizer* object) { _SurfaceRegularizer = object; }

  static MekTessCurveHook Get_ExternalDiscretization() { return _ExternalDiscretization; }
  static void* Get_ContextForExternalDiscretization() { return _ContextForExternalDiscretization; }
  static MekTessSurfaceHook Get_ExternalSurfaceDiscretization() { return _ExternalSurfaceDiscretization; }
  static void* Get_ContextForExternalSurfaceDiscretization() { return _ContextForExternalSurfaceDiscretization; }
  static MekTessFlipBarHook Get_ExternalFlipBarFunction() { return _ExternalFlipBarFunction; }
  static void* Get_ContextForExternalFlipBarFunction() { return _ContextForExternalFlipBarFunction; }
  static MekTessCurveDiscretizer* Get_CurveDiscretizer() { return _CurveDiscretizer; }
  static MekTessSurfaceDiscretizer* Get_SurfaceDiscretizer() { return _SurfaceDiscretizer; }
  static MekTessSurfaceRegularizer* Get_SurfaceRegularizer() { return _SurfaceRegularizer; }

  // --- The software configuration and its level ---

  // Takes a reference on the configuration, which may be null.
  static void SetRIXSoftwareConfiguration(MekSoftwareConfiguration* configuration);
  // Neither getter gives the caller a reference. The second falls back on a default configuration.
  static MekSoftwareConfiguration* GetRIXSoftwareConfiguration() { return _SoftwareConfiguration; }
  static MekSoftwareConfiguration* GetRIXSoftwareConfigurationEvenIfItDoesNotExist();

  // The test of a named fix: the configuration has reached the level or, without one, the running software has.
  static bool OfficialCheckConfig(int level) { return (_SoftwareConfiguration ? _LevelConfig : _RIXKvdLevel) >= level; }

  // The test of a generation level. A run without configuration passes every level. A configured local run, or one in
  // the new-configuration mode, does so only with a recent configuration.
  // A departure from the rule's first step, which judges every local run by its configuration's level alone: a local
  // run without configuration would then fail every level and take the first generation's paths everywhere, which lose
  // area and turn triangles over on real parts (electronic_d_sod_123 face by face at an angle of 11.25 degrees keeps
  // 47.8 of face 5's 66.0; over a sweep of the test bodies, 461 face-by-face settings came out unsound, against 27
  // under this rule, as many as with a configuration). Such a run is judged as an ordinary one without configuration;
  // configured local runs, whose meshes the caches keep, are judged as the rule says.
  static bool DeprecatedCheckConfig(int level) {
    if (_LocalTessellation && _LevelConfig != 0) return _LevelConfig >= std::min(level, kLevelOfAllGenerations);
    if (IsLaterGeneration(level) && (_Doctor & kDoctorFirstGeneration)) return false;
    return _LevelConfig >= level || (_NouvoMode ? _LevelConfig >= kLevelOfAllGenerations : _LevelConfig == 0);
  }

  // In the new-configuration mode, having no configuration means having the running level.
  static void ActiveNouvoMode() { _NouvoMode = true; }
  static void DesactiveNouvoMode() { _NouvoMode = false; }
  static bool GetNouvoModeValue() { return _NouvoMode; }

  // --- Comparisons ---

  // Exact equality of three coordinates; in an incremental run, a distance below the confusion distance.
  static bool AreSamePoints(const double* a, const double* b) {
    if (!IsIncrModeOn()) return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz < _TolXyz * _TolXyz;
  }

  // -1, 0 or 1 as a is below, near or above b. Near is within `epsilon` or within the tolerance's relative margin.
  static int TessCompareDist_d(double a, double b, double epsilon) {
    return Compare(a, b, GetMekTolerance().GetCurvatureEpsilon(), epsilon);
  }
  static int TessCompareDist_f(float a, float b, float epsilon) {
    return Compare(a, b, GetMekTolerance().GetLengthEpsilon(), epsilon);
  }
  static int TessCompareAngle_d(double a, double b, double epsilon) {
    return Compare(a, b, GetMekTolerance().GetAngularFactor(), epsilon);
  }

  // --- The values themselves ---

  static inline double _TolXyz = kUnset;
  static inline double _Sag1D = kUnset;
  static inline double _Sag2D = kUnset;
  static inline double _Step = kUnset;
  static inline double _StepMin = kUnset;
  static inline MekTessIncrMode _IncrMode = MekTessIncrOff;
  static inline MekTessOutputMode _TessOutputMode = MekTessOutputAll;
  static inline int _Doctor = 0;
  static inline const MekTolerance* _pRefMekTolerance = nullptr;

  // Squared height, shape factor and area under which a triangle is poor (1) or degenerate (2).
  static inline double HautMin1 = kUnset;
  static inline double HautMin2 = kUnset;
  static inline double ShapeFactor1 = kUnset;
  static inline double ShapeFactor2 = kUnset;
  static inline double SurfTri1 = kUnset;
  static inline double SurfTri2 = kUnset;

  static inline MekSoftwareConfiguration* _SoftwareConfiguration = nullptr;
  static inline MekSoftwareConfiguration* _KvdSoftwareConfiguration = nullptr;
  static inline MekRIXLevel _LevelConfig = 0;
  static inline MekRIXLevel _RIXKvdLevel = GetKvdRIXLevel();

  static inline int _LocalTessellation = kLocalOff;
  static inline int _GeomVisu = 0;
  static inline int _TessRegularizeOption = kRegularizeOff;
  static inline double _TessRegularizeParam[2] = {1000.0, 10.0};
  static inline int _TessAdaptiveQualityOption = 0;

  static inline MekTessCurveHook _ExternalDiscretization = nullptr;
  static inline void* _ContextForExternalDiscretization = nullptr;
  static inline MekTessSurfaceHook _ExternalSurfaceDiscretization = nullptr;
  static inline void* _ContextForExternalSurfaceDiscretization = nullptr;
  static inline MekTessFlipBarHook _ExternalFlipBarFunction = nullptr;
  static inline void* _ContextForExternalFlipBarFunction = nullptr;
  static inline MekTessCurveDiscretizer* _CurveDiscretizer = nullptr;
  static inline MekTessSurfaceDiscretizer* _SurfaceDiscretizer = nullptr;
  static inline MekTessSurfaceRegularizer* _SurfaceRegularizer = nullptr;

 private:
  static constexpr int kLevelOfAllGenerations = 6937;

  static bool IsLaterGeneration(int level) {
    return level == MekRIXVersionLevel_Tess_0002 || level == MekRIXVersionLevel_Tess_0003 ||
           level == MekRIXVersionLevel_Tess_0004 || level == MekRIXVersionLevel_Tess_0005 ||
           level == MekRIXVersionLevel_Tess_RatioParamCylinderCriter;
  }

  template <class Real>
  static int Compare(Real a, Real b, double relative, double epsilon) {
    const double margin = std::max(std::max(std::abs(a), std::abs(b)) * relative, epsilon);
    const double difference = a - b;
    return (difference > margin) - (difference < -margin);
  }

  static bool _NouvoMode;
};
