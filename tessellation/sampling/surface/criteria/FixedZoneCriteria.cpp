#include "tessellation/sampling/surface/criteria/FixedZoneCriteria.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

namespace {

// Whether a cylinder's u is plainly no arc length, an angle say, in a run at the newest level. Its runs would take an
// arc for a step in u then, and lay a grid that misses the sag by far (58 sags on an angular cylinder of radius 10); so
// they allow for the factor too, but only where an arc length's rounding cannot change a mesh.
bool AllowsForAnotherPace(double lengthPerU) {
  return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_TessCodeL17QX4_1) &&
         std::abs(lengthPerU - 1) > MekTessInfo::GetMekTolerance().GetRelativeEpsilon();
}

// The u of a cylinder for each unit of arc length. An unversioned run allows for it not being 1, and so do the newest
// where it is far from 1.
double UPerLength(const MekTessSurface* surface, double lengthPerU) {
  if (!surface || !surface->GetSurface()) return 1.0;
  if (!InUnversionedRun() && !AllowsForAnotherPace(lengthPerU)) return 1.0;
  return std::abs(lengthPerU) > surface->GetSurfaceTolerance().GetCurvatureEpsilon() ? 1 / lengthPerU : 1.0;
}

// The tangent of an angle near a right one sets no limit, nor does a sag beyond the radius. A circle must keep three
// sides all the same, or a grid would leap from one end of a closed surface to the other.
double WithinWidestTurn(double arcLength, double radius) { return std::min(arcLength, Mek2PI / 3 * radius); }

}  // namespace

MekTessFixedZoneSurfaceCriterion::MekTessFixedZoneSurfaceCriterion(const MekTessSurface* surface,
                                                                   MekTessMemoryManager& arena,
                                                                   const MekTessSamplerData& samplerData)
    : MekTessStandardSurfaceCriterion(surface, arena, samplerData) {
  _Flags = MekSurEvalCommand::EvalUpToNormal;
}

double MekTessFixedZoneSurfaceCriterion::LongestChord(double radius, double outerRadius) const {
  const auto chordOfSag = [&](double sagData) { return std::sqrt(sagData * outerRadius) * (radius / outerRadius); };
  const double chord = std::min(_SamplerData->AngleTangentData() * radius, chordOfSag(SagData()));
  if (!IsAdaptiveMode()) return WithinWidestTurn(chord, radius);
  return WithinWidestTurn(
      std::min(_SamplerData->AngleTangentDataMax() * radius, std::max(chordOfSag(MinSagData()), chord)), radius);
}

double MekTessFixedZoneSurfaceCriterion::WithinStep(double length) const {
  return _SamplerData->IsStepActive() ? std::min(length, _Scale * _SamplerData->Step()) : length;
}

void MekTessFixedZoneSurfaceCriterion::LimitAspectRatio() {
  if (!LimitsAspectRatio()) return;
  _Zone.u = std::min(_Zone.u, LargestAspectRatio() * _Zone.v);
  _Zone.v = std::min(_Zone.v, LargestAspectRatio() * _Zone.u);
}

MekTessStepSurfaceCriterion::MekTessStepSurfaceCriterion(const MekTessSurface* surface, MekTessMemoryManager& arena,
                                                         const MekTessSamplerData& samplerData)
    : MekTessFixedZoneSurfaceCriterion(surface, arena, samplerData) {
  _Zone.u = _Zone.v = WithinStep(NoLimit());
}

MekTessRadiusSurfaceCriterion::MekTessRadiusSurfaceCriterion(double radius, const MekTessSurface* surface,
                                                             double coefficientU, MekTessMemoryManager& arena,
                                                             const MekTessSamplerData& samplerData)
    : MekTessFixedZoneSurfaceCriterion(surface, arena, samplerData) {
  _Zone = {UPerLength(surface, radius * coefficientU) * WithinStep(LongestArc(radius)), WithinStep(NoLimit())};
  LimitAspectRatio();
}

double MekTessRadiusSurfaceCriterion::LongestArc(double radius) const {
  const double angle = _SamplerData->Angle(), maxAngle = _SamplerData->AngleMax();
  if (radius * MekSquare(angle) > SagData()) return std::sqrt(SagData() * radius);
  if (!IsAdaptiveMode() || radius * MekSquare(angle) > MinSagData()) return angle * radius;
  return radius * MekSquare(maxAngle) > MinSagData() ? std::sqrt(MinSagData() * radius) : maxAngle * radius;
}

MekTessSphereSurfaceCriterion::MekTessSphereSurfaceCriterion(double radius, const MekTessSurface* surface,
                                                             double coefficientU, double coefficientV,
                                                             MekTessMemoryManager& arena,
                                                             const MekTessSamplerData& samplerData)
    : MekTessFixedZoneSurfaceCriterion(surface, arena, samplerData) {
  const double chord = WithinStep(LongestChord(radius, radius));
  _Zone = {chord / (radius * coefficientU), chord / (radius * coefficientV)};
  LimitAspectRatio();
}

MekTessTorusSurfaceCriterion::MekTessTorusSurfaceCriterion(double majorRadius, double minorRadius, double reach,
                                                           double uPerRadian, double vPerRadian,
                                                           const MekTessSurface* surface, MekTessMemoryManager& arena,
                                                           const MekTessSamplerData& samplerData)
    : MekTessFixedZoneSurfaceCriterion(surface, arena, samplerData) {
  // The outer equator decides, unless the part in use is far closer to the axis.
  const double equatorRadius = majorRadius + minorRadius;
  const double outerRadius = 100 * reach > equatorRadius ? equatorRadius : reach;
  double chordU = LongestChord(majorRadius, outerRadius);
  if (samplerData.IsStepActive()) chordU = std::min(chordU, samplerData.Step() * majorRadius / outerRadius);
  const double chordV = WithinStep(LongestChord(minorRadius, minorRadius));
  _Zone = {chordU * uPerRadian / majorRadius, chordV * vPerRadian / minorRadius};
  LimitAspectRatio();
}
