// The kind of a surface decides how its grid is laid.
//
//   kind            criterion                lines run along           all lines alike
//   plane           none, or the step        the longer side           yes
//   cylinder        one zone                 the circles               yes
//   tabulated       derivatives              the profile               yes
//   sphere, torus   one zone                 the meridians             yes
//   revolution      derivatives              the profile               yes
//   cone            normal curvature         the rulings               yes
//   constant blend  its radius, curvature    the cross sections        no
//   any other       derivatives              the higher degree         no

#include <algorithm>
#include <cmath>

#include "platform/geometry/curves/MekSpecialCurves.h"
#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekRevolutionSurface.h"
#include "platform/geometry/surfaces/MekSpecialSurfaces.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessAngularIsoparManager.h"
#include "tessellation/sampling/surface/MekTessSurfaceRIX.h"
#include "tessellation/sampling/surface/criteria/CircularSectionCriteria.h"
#include "tessellation/sampling/surface/criteria/FixedZoneCriteria.h"

namespace {

// The sine of one degree: a cone flatter than that is treated like any surface.
constexpr double kFlatConeCosine = 0.0174524;

// What a free-form surface spends of the sag along a grid direction; the rest is left for the diagonals.
constexpr double kFreeFormSagShare = 0.75;

// A cell that bends both ways strays on its diagonal by the sum of the two sags.
bool HalvesSagOfDoubleCurvature() { return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_OutOfSag); }

bool LaysLinesAlongRulings() {
  return MekTessInfo::LocalTessellation() &&
         (InReleaseWindow() || MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_RemFictPtRuledSurface));
}

const MekTessSamplerData& ForDoubleCurvature(const MekTessSamplerData& data, MekTessMemoryManager& arena) {
  if (!HalvesSagOfDoubleCurvature()) return data;
  return *arena.Create<MekTessSamplerData>(data, 0.5, MekTessSamplerData::kKeepStep, true);
}

// The direction of the lines that cross the lines of constant u if those are in the set, else of those themselves.
MekIsoParameter AcrossLinesIn(int isoDirections) { return isoDirections & MekIsoParamU ? MekIsoParamV : MekIsoParamU; }

bool HasCircularProfile(const MekRevolutionSurface& revolution) {
  if (revolution.GetCircularIsoLines() == kBothIsoDirections) return true;
  const MekCurve* profile = revolution.GetProfile();
  if (const auto* const supported = MekCast<MekSupportedCurve>(profile)) profile = supported->GetSupport();
  const auto form = profile ? profile->CreateMathCurve() : nullptr;
  return form && form->IsATypeOf(MekMathCurve::kCircleType);
}

// The largest distance from the axis within the torus's limits.
double ReachOf(const MekTorus& torus) {
  const double major = torus.GetMajorRadius(), minor = torus.GetMinorRadius();
  const MekSurLimits& limits = torus.GetLimits();
  if (limits.IsInfinite() || limits.IsEmpty()) return major + minor;
  const double start = limits.GetLow().GetParamV() / torus.GetVPerRadian();
  const double end = limits.GetHigh().GetParamV() / torus.GetVPerRadian();
  const auto distanceAt = [&](double angle) { return std::abs(major + minor * std::cos(angle)); };
  // Between the ends, the distance peaks on the two equators, which lie at the multiples of pi.
  const double equator = std::ceil(start / MekPI) * MekPI;
  const double reach = std::max({distanceAt(start), distanceAt(end), distanceAt(std::min(equator, end)),
                                 distanceAt(std::min(equator + MekPI, end))});
  return reach > 0 ? reach : major + minor;
}

int OrderOf(const MekKnotVector* knots) { return knots ? knots->GetOrder() : 0; }

}  // namespace

void MekTessSurfaceRIX::InitializeSpecificity(const MekSurLimits& limits) {
  const double radiusFactor = LookThroughTransformation();
  const auto [criterion, direction, linesAreAlike] = ChooseSpecificity(limits, radiusFactor);
  MekTessMemoryManager& arena = *GetMemoryManager();
  MekTessIsoparManager* const manager = linesAreAlike
                                            ? arena.Create<MekTessAngularIsoparManager>(*this, criterion, direction)
                                            : arena.Create<MekTessIsoparManager>(*this, criterion, direction);
  SetSamplingData(manager, limits, criterion, direction);
}

// Has the reference of a transformed surface analysed in its place, and answers by how much its radii grow.
double MekTessSurfaceRIX::LookThroughTransformation() {
  const auto* const transformed = MekCast<MekTransformedSurface>(_Surface);
  if (!transformed || !transformed->GetReferenceSurface()) return 1.0;
  _Analysed = transformed->GetReferenceSurface();
  const MekMathTransformation* const transformation = transformed->GetTransformation();
  double ratio = 1.0;
  return transformation && transformation->IsSimilitude(ratio) ? std::abs(ratio) : 1.0;
}

// The criterion and the direction of the iso lines for the kind of surface: an analytic one by its radii, its lines
// set by its straight or circular iso lines or fixed; a free form by its own analysis.
MekTessSurfaceRIX::Specificity MekTessSurfaceRIX::ChooseSpecificity(const MekSurLimits& limits, double radiusFactor) {
  MekTessMemoryManager& arena = *GetMemoryManager();
  const MekTessSamplerData& data = *GetSamplingData();
  if (_Analysed->IsATypeOf(MekPlaneType)) return {CreatePlaneCriterion(), ComputeIsoparDirection(limits)};

  if (const auto* const cylinder = MekCast<MekCylinder>(_Analysed))
    return {arena.Create<MekTessRadiusSurfaceCriterion>(cylinder->GetRadius() * radiusFactor, this,
                                                        cylinder->GetUCoefficient(), arena, data),
            AcrossLinesIn(cylinder->GetStraightIsoLines())};

  if (IsTabulated())
    return {arena.Create<MekTessStandardSurfaceCriterion>(this, arena, data),
            AcrossLinesIn(_Analysed->GetStraightIsoLines())};

  if (const auto* const sphere = MekCast<MekSphere>(_Analysed))
    return {
        arena.Create<MekTessSphereSurfaceCriterion>(sphere->GetRadius() * radiusFactor, this, sphere->GetUCoefficient(),
                                                    sphere->GetVCoefficient(), arena, ForDoubleCurvature(data, arena)),
        MekIsoParamU};

  if (const auto* const torus = MekCast<MekTorus>(_Analysed))
    return {arena.Create<MekTessTorusSurfaceCriterion>(
                torus->GetMajorRadius() * radiusFactor, torus->GetMinorRadius() * radiusFactor, ReachOf(*torus),
                torus->GetUPerRadian(), torus->GetVPerRadian(), this, arena, ForDoubleCurvature(data, arena)),
            MekIsoParamU};

  if (const auto* const revolution = MekCast<MekRevolutionSurface>(_Analysed)) {
    const bool isTorusLike = HalvesSagOfDoubleCurvature() && HasCircularProfile(*revolution);
    return {arena.Create<MekTessStandardSurfaceCriterion>(this, arena,
                                                          isTorusLike ? ForDoubleCurvature(data, arena) : data),
            AcrossLinesIn(revolution->GetCircularIsoLines())};
  }

  if (_Analysed->IsATypeOf(MekConeType) || _Analysed->IsATypeOf(MekConeLikeSurfaceType)) return ConeSpecificity();

  const auto* const blend = MekCast<MekBlendSurface>(_Surface);
  if (blend && blend->HasConstantRadius() && _Analysed->IsATypeOf(MekBlendBaseSurfaceType))
    return {arena.Create<MekTessFixedValueSurfaceCriterion>(blend->GetRadius(), this, arena, data), MekIsoParamU,
            false};

  return FreeFormSpecificity(limits);
}

MekTessSurfaceCriterion* MekTessSurfaceRIX::CreatePlaneCriterion() {
  MekTessMemoryManager& arena = *GetMemoryManager();
  const MekTessSamplerData& data = *GetSamplingData();
  const bool hasStep = data.IsStepActive();
  const bool isEven = MekTessInfo::TessRegularize() == kRegularizeEvenGrid;
  if (MekTessSwitches::DiscretLineCurve ? hasStep || isEven : hasStep && isEven)
    return arena.Create<MekTessStepSurfaceCriterion>(this, arena, data);
  return hasStep ? arena.Create<MekTessStandardSurfaceCriterion>(this, arena, data) : nullptr;
}

// The criterion sees the normal curvature, which is that of the circles times the cosine of the cone's angle.
MekTessSurfaceRIX::Specificity MekTessSurfaceRIX::ConeSpecificity() {
  MekTessMemoryManager& arena = *GetMemoryManager();
  const MekIsoParameter direction = _Analysed->GetCircularIsoLines() & MekIsoParamV ? MekIsoParamU : MekIsoParamV;
  if (const auto* const cone = MekCast<MekCone>(_Analysed)) {
    const double cosine = std::abs(std::cos(cone->GetConeAngle()));
    if (cosine >= kFlatConeCosine)
      _SagEstimationRatio = cosine;
    else if (cosine > 0)
      return {arena.Create<MekTessStandardSurfaceCriterion>(this, arena, *GetSamplingData()), direction};
  }
  return {arena.Create<MekTessPlainSurfaceCriterion>(this, arena, *GetSamplingData()), direction};
}

MekTessSurfaceRIX::Specificity MekTessSurfaceRIX::FreeFormSpecificity(const MekSurLimits& limits) {
  // With that switch the sampler data has already set half of the sag aside.
  _SagEstimationRatio = MekTessSwitches::DiagonalCriteria ? 1.0 : kFreeFormSagShare;
  MekTessMemoryManager& arena = *GetMemoryManager();
  auto* const criterion = arena.Create<MekTessStandardSurfaceCriterion>(this, arena, *GetSamplingData());
  const int circles = _Analysed->GetCircularIsoLines();
  if (circles == 0) return {criterion, ComputeIsoparDirection(limits), false};

  const MekIsoParameter direction = circles & MekIsoParamU ? MekIsoParamU : MekIsoParamV;
  _Axes[FixedAxis(direction)].defaultCount = 3;
  return {criterion, direction, false};
}

MekIsoParameter MekTessSurfaceRIX::ComputeIsoparDirection(const MekSurLimits& limits) const {
  if (MekTessInfo::IsExtrapolatedSurfaceMode()) return MekIsoParamU;
  const int orderU = OrderOf(_Analysed->GetKnotVectorU()), orderV = OrderOf(_Analysed->GetKnotVectorV());
  if (orderU == orderV) return DirectionOfLongerSide(limits);

  const MekIsoParameter alongHigherOrder = orderV > orderU ? MekIsoParamU : MekIsoParamV;
  const bool isRuledSweep = std::min(orderU, orderV) == 2 && _Analysed->IsATypeOf(MekNurbsSurfaceType) &&
                            _Surface->IsATypeOf(MekSweepSurfaceType);
  return isRuledSweep && LaysLinesAlongRulings() ? OtherDirection(alongHigherOrder) : alongHigherOrder;
}

MekIsoParameter MekTessSurfaceRIX::DirectionOfLongerSide(const MekSurLimits& limits) const {
  const MekSurLimits& box = limits.IsInfinite() ? _Analysed->GetLimits() : limits;
  if (box.IsInfinite()) return MekIsoParamU;
  bool isLongerInU = false;
  RunInObjectFrame([&] {
    const MekMathPoint corner = _Surface->EvalPoint(box.GetLow());
    const double sideU = corner.DistanceTo(_Surface->EvalPoint(box.GetParamAt(1, 0)));
    const double sideV = corner.DistanceTo(_Surface->EvalPoint(box.GetParamAt(0, 1)));
    isLongerInU = PassesEveryGeneration()
                      ? MekTessInfo::TessCompareDist_d(sideU, sideV, GetSamplingData()->EpsilonUV()) > 0
                      : sideU > sideV;
  });
  return isLongerInU ? MekIsoParamV : MekIsoParamU;
}
