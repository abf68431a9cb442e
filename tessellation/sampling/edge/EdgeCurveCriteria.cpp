// What an edge curve prepares before it is refined: its p-curves, its first points and its criterion.
//
// The criterion only sees the ends of a segment, so it can step over a feature that lies wholly between two points.
// The first points guard against that. They go where the geometry may change: to the knots of the curve and of its
// p-curves, to the knot lines that it crosses on its faces, and all round a helix. Those that prove useless go again.

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekSpecialCurves.h"
#include "platform/geometry/surfaces/MekTabulatedSurface.h"
#include "platform/math/MekMathCircle.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/curve/KnotCrossings.h"
#include "tessellation/sampling/curve/MekTessCurveCriterion.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"
#include "tessellation/sampling/edge/MekTessEdgeCurve.h"
#include "tessellation/sampling/edge/MekTessPCurveRIX.h"

namespace {

constexpr int kMostPointsOnHelix = 600000;
constexpr int kRecursionsOverHelicalProfile = 20;

template <class... Types>
bool IsAnyKindOf(const MekIRIXObject& object, Types... types) {
  return (object.IsATypeOf(types) || ...);
}

const MekSurface& BaseSurfaceOf(const MekPCurve& pcurve) { return *pcurve.GetSurface()->GetUnderlyingSurface(); }

// --- Mappings between the edge curve and its p-curves ---

bool RatesMappings() {
  return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_EdgeCurve_SetPComplexity) || PassesEveryGeneration();
}

bool MayHaveComplexMapping(const MekPCurve& pcurve) {
  if (pcurve.IsATypeOf(MekPNurbsType)) return true;
  const MekSurface& base = BaseSurfaceOf(pcurve);
  if (IsAnyKindOf(base, MekCanonicalSurfaceType, MekBlendSurfaceType, MekBlendBaseSurfaceType, MekPlaneType,
                  MekOffsetSurfaceType))
    return false;
  return pcurve.IsATypeOf(MekPSplineType) || (pcurve.IsATypeOf(MekPLineType) && base.IsATypeOf(MekNurbsSurfaceType));
}

// A mapping that only matches the ends of two curves is loose when their middles lie apart.
bool IsLoose(const MekSetOfPointsMapX& mapping, double tolerance) {
  if (mapping.GetNbPoints() != 2) return mapping.GetNbPoints() < 2;
  const auto middleOf = [](const MekCurve& curve) { return curve.EvalPoint(curve.GetLimits().GetParamAt(0.5)); };
  bool liesApart = false;
  RunInObjectFrame([&] {
    liesApart =
        middleOf(mapping.GetFirstCurve()).SquareDistanceTo(middleOf(mapping.GetSecondCurve())) >= MekSquare(tolerance);
  });
  return liesApart;
}

// --- Knots ---

// A straight edge needs no further look at a surface on which lines are known to be harmless.
bool LeavesLineStraight(const MekSurface& base) {
  return base.IsATypeOf(MekCanonicalSurfaceType) || (MekTessSwitches::DiscretLineCurve && base.IsATypeOf(MekPlaneType));
}

bool HasHighDegree(const MekKnotVector* knots) { return knots && knots->GetDegree() > 5; }
int CountArcs(const MekKnotVector* knots) { return knots ? knots->GetNumberOfArcs() : 0; }

// An arc of high degree is cut into a piece for every three degrees. A p-curve of lower degree still bends with its
// surface, so its arcs are halved where that surface is intricate.
int InnerPointsPerArc(const MekCurve& curve) {
  constexpr int kArcsOfPlainSurface = 10;
  const int degree = curve.GetKnotVector()->GetDegree();
  if (HasHighDegree(curve.GetKnotVector())) return degree / 3 - 1;
  const MekPCurve* pcurve = MekCast<MekPCurve>(&curve);
  if (!pcurve) return 0;

  const MekSurface& base = BaseSurfaceOf(*pcurve);
  const MekKnotVector* const alongU = base.GetKnotVectorU();
  const MekKnotVector* const alongV = base.GetKnotVectorV();
  if (degree < 3) return HasHighDegree(alongU) || HasHighDegree(alongV) ? 1 : 0;
  if (const MekPLine* line = MekCast<MekPLine>(pcurve); line && !KnotCrossings(*line, base).Exist()) return 0;
  return CountArcs(alongU) + CountArcs(alongV) > kArcsOfPlainSurface ? 1 : 0;
}

bool FollowsSurfaceKnotsOnPolylines() {
  if (!MekTessInfo::LocalTessellation()) return false;
  const int level = GetRIXLevel(MekTessInfo::GetRIXSoftwareConfigurationEvenIfItDoesNotExist(),
                                "MekTessInfo::SetRIXSoftwareConfiguration");
  return (level >= MekRIXVersionLevel_RIXLq1b && level <= MekRIXVersionLevel_RIXLq1c) ||
         (level >= MekRIXVersionLevel_RIXLq2b && level <= MekRIXVersionLevel_RIXLq2c) ||
         MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_DiscretPNurbs);
}

// For a p-curve of degree 1 that runs along an iso line, the number of knots on its way; for other curves, 0.
int CountSurfaceKnotsAlongPolyline(const MekCurve& curve) {
  const MekPCurve* pcurve = MekCast<MekPCurve>(&curve);
  if (!pcurve || curve.GetKnotVector()->GetDegree() != 1 || !FollowsSurfaceKnotsOnPolylines()) return 0;
  const MekSurface& base = BaseSurfaceOf(*pcurve);
  if (!HasKnots(base)) return 0;

  const auto countBetween = [](const MekKnotVector& vector, double low, double high) {
    const std::span<const double> knots = vector.GetKnots();
    return static_cast<int>(std::upper_bound(knots.begin(), knots.end(), high) -
                            std::lower_bound(knots.begin(), knots.end(), low));
  };
  double lowU, lowV, highU, highV;
  pcurve->GetBoxOnSurface(pcurve->GetLimits()).GetExtremities(lowU, lowV, highU, highV);
  const double resolution = MekTessInfo::GetMekTolerance().GetResolution();
  if (highU - lowU < resolution && base.GetKnotVectorV()) return countBetween(*base.GetKnotVectorV(), lowV, highV);
  if (highV - lowV < resolution && base.GetKnotVectorU()) return countBetween(*base.GetKnotVectorU(), lowU, highU);
  return 0;
}

// --- Helices ---

constexpr double kAngleSafety = 0.999;

bool LiftsPointLimitOnHelices() { return PassesEveryGeneration(); }

// The angle of the arc that has this sag; none where the circle is too small for it.
std::optional<double> AngleForSag(double radius, double sag) {
  if (!(radius > MekTessInfo::GetMekTolerance().GetResolution() && 2 * radius > sag)) return std::nullopt;
  return 2 * std::acos((radius - sag) / radius) * kAngleSafety;
}

// The angle between neighbouring points of a helix that has these radii at its two ends.
double AngleStepOnHelix(const MekTessSamplerData& data, double startRadius, double endRadius, bool mindsStep) {
  constexpr double kAngleOnThinHelix = 0.3;
  const auto angleForStep = [&](double radius) {
    const bool applies = mindsStep && data.IsStepActive() && 2 * radius > data.Step();
    return applies ? 2 * std::asin(0.5 * data.Step() / radius) * kAngleSafety : MekMathInfinite;
  };

  double angle = std::min(kAngleOnThinHelix, data.Angle());
  if (const auto forSag = AngleForSag(startRadius, data.Sag2D()))
    angle = std::min({*forSag, data.Angle(), angleForStep(startRadius)});
  if (const auto forSag = AngleForSag(endRadius, data.Sag2D()); forSag && endRadius > startRadius)
    angle = std::min({*forSag, angle, angleForStep(endRadius)});

  if (!IsAdaptiveMode()) return angle;
  const double finest = AngleForSag(std::max(startRadius, endRadius), data.Sag2DMin()).value_or(0.0);
  return std::min(data.AngleMax(), std::max(finest, angle));
}

bool HalvesSagOfCircle(const MekEdgeCurve& edgeCurve) {
  const auto components = edgeCurve.GetComponents();
  return std::any_of(components.begin(), components.end(), [](const MekCurve* component) {
    const MekPCurve* pcurve = MekCast<MekPCurve>(component);
    return pcurve && HalvesSagOfCirclesOn(*pcurve->GetSurface());
  });
}

}  // namespace

// --- The p-curves ---

void MekTessEdgeCurve::InitializeCriterion(MekTessContainer* container, MekSurface* surface) {
  if (!_EdgeCurve || !_CurveSampler || !container) return;
  bool onTabulated = false, onBlend = false;
  _PCurves.reserve(_EdgeCurve->GetComponents().size());
  for (MekCurve* component : _EdgeCurve->GetComponents()) {
    MekPCurve* const pcurve = MekCast<MekPCurve>(component);
    if (!pcurve || (surface && pcurve->GetSurface() != surface)) continue;

    MekTessSurface& tessSurface = *container->GetSurface(*pcurve->GetSurface(), nullptr);
    AddPCurve(*_CurveSampler->GetMemoryManager()->Create<MekTessPCurveRIX>(*_EdgeCurve, *pcurve, tessSurface));
    EvalAndSetMappingComplexity(*_PCurves.back());
    onTabulated |= BaseSurfaceOf(*pcurve).IsATypeOf(MekTabulatedSurfaceType);
    onBlend |= IsAnyKindOf(BaseSurfaceOf(*pcurve), MekBlendSurfaceType, MekBlendBaseSurfaceType);
  }
  if (onTabulated && onBlend) _Complexity += kComplex;
}

void MekTessEdgeCurve::EvalAndSetMappingComplexity(MekTessPCurve& pcurve) {
  if (!HasDoctor(kDoctorQualityMesh) && !HasComplexMapping(pcurve.GetPCurve())) return;
  pcurve.SetMappingComplexity(MekTessPCurve::kComplexMapping);
  ++_Complexity;
}

bool MekTessEdgeCurve::HasComplexMapping(const MekPCurve* pcurve) const {
  if (!RatesMappings() || !_EdgeCurve || !pcurve || !MayHaveComplexMapping(*pcurve)) return false;
  const MekSetOfPointsMapX* const mapping = _EdgeCurve->GetPointMapping(*pcurve);
  if (!mapping || !mapping->IsOfKind(MekSetOfPointsMapX::kInterpolatedKind)) return false;
  return GetEdgeCurveStrategy() != MekTessEdgeCurve_GetPoint::kMarkLooseMappings ||
         IsLoose(*mapping, _CurveSampler->GetSamplingData()->ApproximateResolution());
}

MekCrvParam MekTessEdgeCurve::Convert(double parameter, const MekCurve& from, const MekCurve& to) const {
  const bool isComplex = _Complexity >= kComplex;
  if (isComplex && GetEdgeCurveStrategy() == MekTessEdgeCurve_GetPoint::kConvertWithinSag) {
    const double tolerance = _CurveSampler->GetSamplingData()->ApproximateResolution();
    return _EdgeCurve->ConvertParamWithin(from.CreateParam(parameter), from, to, tolerance);
  }
  return _EdgeCurve->ConvertParam(from.CreateParam(parameter), from, to, isComplex);
}

// --- The criterion ---

void MekTessEdgeCurve::InitializeCriterionPartTwo() {
  if (!_EdgeCurve || !CanMakePoints()) return;
  MekTessMemoryManager& arena = *_CurveSampler->GetMemoryManagerToBeReset();
  const auto form = _EdgeCurve->HasMathCurve() ? _EdgeCurve->CreateMathCurve() : nullptr;

  if (const auto* circle = dynamic_cast<const MekMathCircle*>(form.get())) {
    using FixedStep = MekTessFixedStepCurveCriterion;
    PreferInitPointsToMiddlePoint();
    SetCriterion(arena.Create<FixedStep>(*this, ParameterPerLength(*_EdgeCurve, *circle, 1.0), circle->GetRadius(),
                                         HalvesSagOfCircle(*_EdgeCurve) ? FixedStep::kHalfSag : FixedStep::kWholeSag));
    return;
  }

  const bool isPlainLine = TakeHintsFromComponents(form && form->IsATypeOf(MekMathCurve::kLineType));
  PreferInitPointsToMiddlePoint();
  if (isPlainLine && MekTessSwitches::DiscretLineCurve)
    SetCriterion(arena.Create<MekTessCurve3DCriterion>(*this));
  else
    SetCriterion(arena.Create<MekTessCurveCriterion>(*this));
}

void MekTessEdgeCurve::ReInitializeCriterionPartTwo() {
  if (!_EdgeCurve || !CanMakePoints()) return;
  if (!_InitPoints) {
    for (const MekCurve* component : _EdgeCurve->GetComponents()) {
      if (const MekPCurve* pcurve = MekCast<MekPCurve>(component))
        TakeHintsFromKnots(*pcurve);
      else
        TakeHintsFromSpaceCurve(*component, Pass::kRefinement);
    }
    PreferInitPointsToMiddlePoint();
  }
  // The limits of a refinement pass end with it, whereas points may still be added through the criterion later.
  MekTessMemoryManager& arena = *_CurveSampler->GetMemoryManagerToBeReset();
  const MekTessSamplerData* limits = arena.Create<MekTessSamplerData>(*_CurveSampler->GetSamplingData());
  SetCriterion(arena.Create<MekTessCurveCriterion>(*this, limits));
}

// --- The first points ---

// Answers whether the curve is still a line that none of its surfaces disturbs.
bool MekTessEdgeCurve::TakeHintsFromComponents(bool isLine) {
  for (const MekCurve* component : _EdgeCurve->GetComponents()) {
    const MekPCurve* const pcurve = MekCast<MekPCurve>(component);
    if (!pcurve) {
      TakeHintsFromSpaceCurve(*component, Pass::kFirst);
    } else if (!isLine || !LeavesLineStraight(BaseSurfaceOf(*pcurve))) {
      isLine = false;
      if (!TakeHintsFromKnots(*pcurve)) TakeHintsFromProfile(*pcurve);
    }
  }
  return isLine;
}

// False when neither the p-curve nor its surface has any.
bool MekTessEdgeCurve::TakeHintsFromKnots(const MekPCurve& pcurve) {
  if (pcurve.GetKnotVector())
    InitializeNurbsCriterion(pcurve);
  else if (HasKnots(*pcurve.GetSurface()))
    GetSpecificPoints(pcurve, *pcurve.GetSurface(), false);
  else
    return false;
  return true;
}

// On a tabulated surface, a curve that is not a ruling bends as the profile does. The profile may itself be drawn on a
// tabulated surface, and so on.
void MekTessEdgeCurve::TakeHintsFromProfile(const MekPCurve& pcurve) {
  const MekTabulatedSurface* tabulated = MekCast<MekTabulatedSurface>(&BaseSurfaceOf(pcurve));
  const MekPLine* const line = MekCast<MekPLine>(&pcurve);
  if (tabulated && line && line->GetIsoFlags() == tabulated->GetStraightIsoLines()) return;

  while (tabulated) {
    const MekCurve& profile = *std::exchange(tabulated, nullptr)->GetProfile();
    if (const MekKnotVector* knots = profile.GetKnotVector()) {
      _DefaultNumberOfPoints = knots->GetNumberOfArcs();
    } else if (const MekPCurve* drawn = MekCast<MekPCurve>(&profile)) {
      const MekSurface& support = BaseSurfaceOf(*drawn);
      tabulated = MekCast<MekTabulatedSurface>(&support);
      if (!tabulated && HasKnots(support)) GetSpecificPoints(*drawn, support, true);
    } else if (profile.IsATypeOf(MekHelixType)) {
      _CurveSampler->GetSamplingData()->SetMaxRecursionsOnCurve(kRecursionsOverHelicalProfile);
    }
  }
}

void MekTessEdgeCurve::TakeHintsFromSpaceCurve(const MekCurve& curve, Pass pass) {
  InitializeNurbsCriterion(curve);
  if (const MekHelix* helix = MekCast<MekHelix>(&curve)) CountPointsOnHelix(*helix, pass);
}

// A refinement pass counts over the whole helix, and leaves the step to the criterion.
void MekTessEdgeCurve::CountPointsOnHelix(const MekHelix& helix, Pass pass) {
  const bool isFirst = pass == Pass::kFirst;
  if (isFirst && LiftsPointLimitOnHelices()) _MaxNbPoints = kMostPointsOnHelix;
  const MekCrvParam start = isFirst ? Convert(_StartParameter, *_EdgeCurve, helix) : helix.GetLimits().GetLow();
  const MekCrvParam end = isFirst ? Convert(_EndParameter, *_EdgeCurve, helix) : helix.GetLimits().GetHigh();

  const MekMathLine axis = helix.GetAxis();
  const double angleStep = AngleStepOnHelix(*_CurveSampler->GetSamplingData(), Distance(helix.EvalPoint(start), axis),
                                            Distance(helix.EvalPoint(end), axis), isFirst);
  const double intervals = std::abs(helix.GetAngleAt(end) - helix.GetAngleAt(start)) / angleStep;
  if (!FitsInInt(intervals)) {
    _DefaultNumberOfPoints = _MaxNbPoints;
    return;
  }
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  _DefaultNumberOfPoints =
      RoundCountUp(intervals, isFirst ? tolerance.GetDirectionEpsilon() : tolerance.GetRelativeEpsilon()) + 1;
  if (_DefaultNumberOfPoints > _MaxNbPoints) _MaxNbPoints = ToCount(1.25 * _DefaultNumberOfPoints);
}

void MekTessEdgeCurve::InitializeNurbsCriterion(const MekCurve& curve) {
  const MekKnotVector* const knots = curve.GetKnotVector();
  if (!_EdgeCurve || !_CurveSampler || !knots) return;
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const double margin = 10 * tolerance.GetLengthEpsilon();
  InitPointWalk walk(*this, margin, margin / tolerance.GetScale());
  if (MekTessInfo::IsExtrapolatedSurfaceMode()) return walk.OfferKnots(knots->GetKnots());

  const int innerPoints = InnerPointsPerArc(curve);
  const int surfaceKnots = innerPoints == 0 ? CountSurfaceKnotsAlongPolyline(curve) : 0;
  if (surfaceKnots == 0) return walk.OfferKnots(knots->GetKnots(), innerPoints);
  for (int index = 1; index < surfaceKnots - 1; ++index)
    walk.Offer(walk.GetLow() + index * (walk.GetHigh() - walk.GetLow()) / (surfaceKnots - 1));
}

void MekTessEdgeCurve::GetSpecificPoints(const MekPCurve& pcurve, const MekSurface& surface, bool isProfile) {
  if (!_EdgeCurve || !_CurveSampler) return;
  if (const MekPLine* line = MekCast<MekPLine>(&pcurve); line && !isProfile) return GetSpecificOnPLine(*line, surface);
  const bool isComponent = !isProfile || _EdgeCurve->HasComponent(&pcurve);
  const MekCrvParam start = isComponent ? Convert(_StartParameter, *_EdgeCurve, pcurve) : pcurve.GetLimits().GetLow();
  const MekCrvParam end = isComponent ? Convert(_EndParameter, *_EdgeCurve, pcurve) : pcurve.GetLimits().GetHigh();
  RaiseDefaultPointsForKnots(surface, pcurve.EvalParamOnSurface(start), pcurve.EvalParamOnSurface(end));
}

void MekTessEdgeCurve::GetSpecificOnPLine(const MekPLine& line, const MekSurface& surface) {
  const KnotCrossings crossings(line, surface);
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  InitPointWalk walk(*this, tolerance.GetResolution(), tolerance.GetResolution() / tolerance.GetScale());
  if (!_EdgeCurve || !_CurveSampler || !crossings.Exist() || !walk.HasRoom()) return;
  crossings.Walk(Convert(LowParameter(), *_EdgeCurve, line), Convert(HighParameter(), *_EdgeCurve, line),
                 [&](double onLine) { return walk.Offer(Convert(onLine, line, *_EdgeCurve).GetParam()); });
  if (crossings.HasSingleArc() && !MekTessInfo::IsExtrapolatedSurfaceMode()) _DefaultNumberOfPoints = kEndsAndMiddle;
}
