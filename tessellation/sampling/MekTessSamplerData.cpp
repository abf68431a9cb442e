/*
 * Turns settings into sag, angle and step limits, each stored with its derived forms so that these
 * are worked out once. One constructor reads the settings, the other rescales an existing set for
 * refinement. Both pass steps through ActivateStep, which keeps the step, its square and the
 * active flag in agreement.
 */
#include "tessellation/sampling/MekTessSamplerData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/system/MekEnvironment.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/core/MekTessToleranceSet.h"
#include "tessellation/sampling/SamplingModes.h"

namespace {

// A tangent that misses the far end of a chord by more than this many sags betrays a bend that the moves overlooked.
constexpr double kTangentOffsetPerSag = 9.2893121;
// Rounded to float precision, so it does not equal the double MekPI / 16 exactly.
constexpr double kAdaptiveAngle = static_cast<float>(MekPI / 16);
constexpr double kAdaptiveMinimumSagRatio = 0.25;

// Outside adaptive mode the ratio comes from the environment and counts only above 0 and up to 1:
// "0.5" gives 0.5, while "2" or unreadable text gives 0, which means no floor.
double MinimumSagRatio() {
  if (IsAdaptiveMode()) return kAdaptiveMinimumSagRatio;
  const char* text = MekMathDebug::_stringGetEnv("MekTessellationEnableSagMin");
  const double ratio = text ? std::atof(text) : 0.0;
  return ratio > 0 && ratio <= 1 ? ratio : 0.0;
}

bool UsesAdaptiveAngle() {
  return IsAdaptiveMode() || MekMathDebug::_integerGetEnv("MekTessellationEnableAngleMinValue") != 0;
}

// An external surface discretiser refines a coarse first mesh towards its target sag.
double SagOfFirstMesh(double targetSag) {
  // With a scale of 0.1, a target of 0.001 is fine and gives 10 * 3 * 0.001 = 0.03.
  const bool isFine = 0.1 * MekTessInfo::GetMekTolerance().GetScale() >= targetSag;
  // Without a target the formula tends to 0, which the logarithm would turn into not-a-number.
  return isFine && targetSag > 0 ? 10 * std::abs(std::log10(targetSag)) * targetSag : 10 * targetSag;
}

}  // namespace

// squareEstimation reads the member estimation, so their order of declaration matters. A sag of
// 0.1 gives 0.8, 0.929 and 0.863.
MekTessSamplerData::SagForms::SagForms(double sag)
    : value(sag),
      data(std::abs(8 * sag)),
      estimation(kTangentOffsetPerSag * sag),
      squareEstimation(MekSquare(estimation)) {}

MekTessSamplerData::AngleForms::AngleForms(double angle)
    : value(angle),
      data(1 - std::cos(angle)),
      cosine(std::cos(angle)),
      tangent(std::abs(std::tan(angle))),
      inverseTangent(1 / tangent) {}

MekTessSamplerData::MekTessSamplerData(const MekTessSettings& settings, const MekTessToleranceSet& tolerances)
    : _Angle(UsesAdaptiveAngle() ? kAdaptiveAngle : settings.GetParameters().GetMaxAngleInForce()),
      _AngleMax(InPrecision(MekPIBY4)),
      _Step(NoLimit()),
      _SquareStep(NoLimit()),
      _EpsilonUV(tolerances.GetMinDeltaUV()),
      _Wysiwyg(settings.GetWysiwyg() != 0) {
  ReadSags(settings);
  // Must follow ReadSags, which sets the sag it copies.
  _ApproximateResolution = Sag1D();
  if (settings.IsStepActive()) ActivateStep(settings.GetParameters().GetStepInForce());
  settings.GetNbPtsIsoMax(_MaxPtsUOnSurface, _MaxPtsVOnSurface);

  const bool drawsIsoLines = settings.GetCalIsopare() == 1 || settings.GetCalIsopare() == 2;
  if (drawsIsoLines) {
    _NbPtsInitU += settings.GetNbIsoU();
    _NbPtsInitV += settings.GetNbIsoV();
  }
}

// The source's sags already include the diagonal share, but step is taken raw: passing the
// source's own Step() would shrink it again under DiagonalCriteria.
MekTessSamplerData::MekTessSamplerData(const MekTessSamplerData& source, double sagFactor, double step, bool scaleSag2D)
    : MekTessSamplerData(source) {
  _Sag1D = SagForms(sagFactor * Sag1D());
  _Sag1DMin = SagForms(sagFactor * Sag1DMin());
  if (scaleSag2D) {
    _Sag2D = SagForms(sagFactor * Sag2D());
    _Sag2DMin = SagForms(sagFactor * Sag2DMin());
  }
  if (step >= 0) ActivateStep(step);
  _MaxRecursionsOnCurve = _MaxRecursionsOnSurface = kDefaultMaxRecursions;
  _Scale = 1.0;
  _ApproximateResolution = Sag1D();
}

void MekTessSamplerData::ReadSags(const MekTessSettings& settings) {
  const MekTessParameters& parameters = settings.GetParameters();
  // A cell's diagonal strays about twice as far as its sides.
  const double share = MekTessSwitches::DiagonalCriteria ? 0.5 : 1.0;
  double sag1D = parameters.GetSag1DInForce();
  double sag2D = parameters.GetSag2DInForce();

  const double minimumRatio = MinimumSagRatio();
  // The floors come from the sags in force, before an external discretiser replaces those by
  // coarser ones.
  _Sag1DMin = SagForms(minimumRatio * sag1D * share);
  _Sag2DMin = SagForms(minimumRatio * sag2D * share);

  if (HasExternalSurfaceDiscretizer()) sag1D = sag2D = SagOfFirstMesh(InPrecision(parameters.GetTargetSagForMesh0_d()));
  _Sag1D = SagForms(sag1D * share);
  _Sag2D = SagForms(sag2D * share);
}

void MekTessSamplerData::ActivateStep(double step) {
  _StepActive = true;
  // A square cell with sides of 7.07 has a diagonal of 10, so a step of 10 becomes 7.07.
  _Step = MekTessSwitches::DiagonalCriteria ? step * MekINVSQRT2 : step;
  _SquareStep = MekSquare(_Step);
}
