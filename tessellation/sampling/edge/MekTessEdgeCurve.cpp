// The points of an edge curve and the checks of its segments.
//
// The chain in space and one chain on each p-curve's surface are kept in step: a point enters and leaves all of them at
// once, and its counterparts share its position in space. That is what makes the faces along an edge meet exactly.
//
//      on surface 0    o-----o-----o-----o
//                      |     |     |     |
//      in space        O=====O=====O=====O
//                      |     |     |     |
//      on surface 1    o-----o-----o-----o

#include "tessellation/sampling/edge/MekTessEdgeCurve.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekPCurve.h"
#include "platform/system/MekEnvironment.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessBodySampler.h"
#include "tessellation/sampling/MekTessCheckResult.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/curve/MekTessCurveCriterion.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"

namespace {

// Only the exact texts "0" and "2" select the other strategies; an unset variable or any other
// text gives kMarkLooseMappings.
MekTessEdgeCurve_GetPoint ReadStrategy() {
  using enum MekTessEdgeCurve_GetPoint;
  const char* const text = MekGetEnv("MekTessEdgeCurveGetPoint");
  // A string_view must not be built from a null pointer, which is what an unset variable yields.
  const std::string_view value = text ? text : "";
  return value == "0" ? kMarkEveryMapping : value == "2" ? kConvertWithinSag : kMarkLooseMappings;
}

// One coordinate beyond the bound is enough, on either side of zero.
bool LiesBeyond(const MekMathPoint& point, double bound) {
  return std::max({std::abs(point.GetX()), std::abs(point.GetY()), std::abs(point.GetZ())}) > bound;
}

}  // namespace

MekTessEdgeCurve::MekTessEdgeCurve(MekEdgeCurve* edgeCurve, const MekCrvParam& start, const MekCrvParam& end,
                                   MekTessCurveSampler* sampler)
    : MekTessCurve(start, end, sampler), _EdgeCurve(edgeCurve) {
  // With an external discretiser the mappings count as complex from the outset, so Convert takes
  // its complex route even when no p-curve has raised _Complexity.
  if (HasExternalCurveDiscretizer()) _Complexity = kComplex;
}

MekTessEdgeCurve_GetPoint MekTessEdgeCurve::GetEdgeCurveStrategy() {
  // Read once per process, so a change of the environment after the first call has no effect.
  static const MekTessEdgeCurve_GetPoint strategy = ReadStrategy();
  return strategy;
}

void MekTessEdgeCurve::Eval(const MekCrvParam& parameter, MekCrvEvalLocal& local) const {
  if (_EdgeCurve) _EdgeCurve->Eval(parameter, _Command, local);
}

// The result lives in the sampler's evaluation object, not in the caller's, so take what is needed
// from it before evaluating again. Without an edge curve Eval leaves that object untouched, which
// is why the inserting methods ask CanMakePoints first.
const MekCrvEvalLocal& MekTessEdgeCurve::EvalAt(double parameter) const {
  MekCrvEvalLocal& local = *_CurveSampler->GetLocalEvaluation();
  MekTessEdgeCurve::Eval(ParamAt(parameter), local);
  return local;
}

unsigned int MekTessEdgeCurve::GetTag() const { return _EdgeCurve ? _EdgeCurve->GetPersistentTag() : 0; }

// --- Adding points ---

bool MekTessEdgeCurve::CanMakePoints() const {
  // A missing sampler is refused quietly, whereas a sampler without an edge curve or without the
  // arena to be reset is also reported through MekRIXnull.
  if (!_CurveSampler) return false;
  if (_EdgeCurve && _CurveSampler->GetMemoryManagerToBeReset()) return true;
  MekRIXnull();
  return false;
}

MekTessCurveZone* MekTessEdgeCurve::CreateUnlimitedZone() const {
  return _CurveSampler->GetMemoryManager()->Create<MekTessCurveZone>(MekTessCurveZone{.move = NoLimit()});
}

// The faces will show the p-curve's own image rather than the edge curve, so that has to keep the limits too.
void MekTessEdgeCurve::NarrowZoneToImage(const MekTessPCurve& pcurve, double parameter, MekTessCurveZone& zone) const {
  MekCrvEvalLocal local;
  pcurve.EvalSecondDerivative(parameter, local);
  // The zone can only shrink here: a move of 0.5 that meets images allowing 0.2 and 0.3 ends at
  // 0.2, whatever the order of the p-curves. The caller must have checked that there is a
  // criterion.
  zone.move = std::min(zone.move, _Criterion->ComputeZone(local)->move);
}

// Both ways of inserting end here and differ only in createOnSurface, which makes a counterpart
// from the parameter or from the cache. The counterparts are made first, one per p-curve and in
// the order of _PCurves, because the point in space takes their array. That array comes from the
// arena to be reset, the point itself from the other one.
template <class CreateOnSurface>
MekTessPointOnCurve* MekTessEdgeCurve::LinkPoint(double parameter, MekTessPointOnCurve* previous,
                                                 MekTessPointOnCurve* next, MekMathPoint* spacePoint,
                                                 MekTessCurveZone* zone, CreateOnSurface createOnSurface) {
  MekTessPointOnSurface** counterparts = nullptr;
  if (!_PCurves.empty())
    counterparts =
        _CurveSampler->GetMemoryManagerToBeReset()->CreateArray<MekTessPointOnSurface*>(_PCurves.size()).data();

  for (int index = 0; index < GetCountPCurves(); ++index) {
    MekTessPCurve& pcurve = *_PCurves[index];
    // The reference curve is held to the shared position without slack; the other p-curves may
    // miss it by the edge curve's tolerance.
    const double tolerance = pcurve.GetPCurve() == _EdgeCurve->GetReferenceCurve() ? 0.0 : _EdgeCurve->GetTolerance();
    const auto create = [&] {
      return createOnSurface(pcurve, index, PointOnSurfaceOf(previous, index), PointOnSurfaceOf(next, index),
                             tolerance);
    };
    // If the second attempt is refused as well, the entry stays null, so readers of the
    // counterparts have to test for that.
    counterparts[index] = create();
    // A refusal has switched the distance check off.
    if (!counterparts[index]) counterparts[index] = create();
    // This writes into the zone that was passed in, so a zone must not be shared between points
    // that should keep different limits.
    if (_Criterion && _CurveSampler->GetSamplingData()->Wysiwyg()) NarrowZoneToImage(pcurve, parameter, *zone);
  }

  MekTessPointOnCurve* const point = _CurveSampler->GetMemoryManager()->Create<MekTessPointOnEdgeCurve>(
      parameter, previous, next, spacePoint, zone, counterparts);
  ++_CountPoints;
  return point;
}

MekTessPointOnCurve* MekTessEdgeCurve::InsertPoint(double parameter, MekTessPointOnCurve* previous,
                                                   MekTessPointOnCurve* next, MekMathPoint* spacePoint,
                                                   MekTessCurveZone* zone) {
  if (!CanMakePoints()) return nullptr;
  // A caller that brings a zone must bring the space point too, since nothing is evaluated then. A
  // space point without a zone is kept as it is, and only the zone is worked out.
  if (!zone) {
    const MekCrvEvalLocal& local = EvalAt(parameter);
    if (!spacePoint) spacePoint = _CurveSampler->GetPointsCreator()->CreatePoint(local.GetPoint());
    zone = _Criterion ? _Criterion->ComputeZone(local) : CreateUnlimitedZone();
  }
  return LinkPoint(parameter, previous, next, spacePoint, zone,
                   [&](MekTessPCurve& pcurve, int, auto* before, auto* after, double tolerance) {
                     return pcurve.CreatePointOnSurface(parameter, spacePoint, before, after, tolerance);
                   });
}

MekTessPointOnCurve* MekTessEdgeCurve::InsertPoint(MekTessPointOnEdgeCache& cached, MekTessPointOnCurve* previous,
                                                   MekTessPointOnCurve* next) {
  if (!CanMakePoints()) return nullptr;
  const double parameter = cached.GetGlobalParameter();
  MekMathPoint* const spacePoint = _CurveSampler->GetPointsCreator()->CreatePoint(cached.GetSpacePoint());
  // The position comes from the cache, so the curve is evaluated only when a criterion needs it
  // for the zone.
  MekTessCurveZone* const zone = _Criterion ? _Criterion->ComputeZone(EvalAt(parameter)) : CreateUnlimitedZone();
  return LinkPoint(parameter, previous, next, spacePoint, zone,
                   [&](MekTessPCurve& pcurve, int index, auto* before, auto* after, double tolerance) {
                     return pcurve.CreatePointOnSurface(&cached, index, spacePoint, before, after, tolerance);
                   });
}

// Bringing both the position and the zone spares InsertPoint a second evaluation. The criterion's
// limits for the edge curve are left out, but under Wysiwyg LinkPoint still narrows the zone to
// the images.
MekTessPointOnCurve* MekTessEdgeCurve::InsertPointAutoAllocZone(double parameter, MekTessPointOnCurve* previous,
                                                                MekTessPointOnCurve* next) {
  if (!CanMakePoints()) return nullptr;
  MekMathPoint* const spacePoint = _CurveSampler->GetPointsCreator()->CreatePoint(EvalAt(parameter).GetPoint());
  return InsertPoint(parameter, previous, next, spacePoint, CreateUnlimitedZone());
}

// --- Dropping points ---

void MekTessEdgeCurve::RemovePoint(MekTessPointOnCurve& point) {
  // The counterparts are found through the point, so they go before the point itself leaves the
  // chain in space.
  for (int index = 0; index < GetCountPCurves(); ++index) _PCurves[index]->RemovePoint(PointOnSurfaceOf(&point, index));
  MekTessCurve::RemovePoint(point);
}

void MekTessEdgeCurve::DropPolyline() {
  MekTessCurve::DropPolyline();
  for (MekTessPCurve* pcurve : _PCurves) pcurve->ForgetPoints();
}

// Only the older arena handling has the points forget their counterparts, which went with the arena that held them.
void MekTessEdgeCurve::SuppPCurve() {
  if (InUnversionedRun()) {
    MekTessPointOnCurve* point = _FirstPoint;
    // The count bounds the walk. With three points, the step after the third yields null, but rank
    // is then 3 and the loop ends; a null met earlier means that the chain is shorter than its
    // count.
    for (int rank = 0; rank < _CountPoints; ++rank, point = point->GetNext()) {
      if (!point) {
        MekRIXnull();
        break;
      }
      // The cast holds because LinkPoint creates every point of this chain as a
      // MekTessPointOnEdgeCurve.
      static_cast<MekTessPointOnEdgeCurve*>(point)->ClearPointsOnSurface();
    }
  }
  // The list holds plain pointers to p-curves made in an arena, so clearing it destroys none of
  // them.
  _PCurves.clear();
}

// --- Checking segments ---

void MekTessEdgeCurve::CheckPoints(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end,
                                   MekTessCheckResult& result) const {
  if (!_CurveSampler) return;
  // The curve in space is judged first and the p-curves only while the result is still good. The
  // result thus keeps the first failure, and the object number tells which p-curve caused it.
  if (_Criterion) _Criterion->CheckSegment(start, end, result);
  for (int index = 0; index < GetCountPCurves() && result.IsSuccessful(); ++index) {
    _PCurves[index]->CheckPoints(PointOnSurfaceOf(&start, index), PointOnSurfaceOf(&end, index), result);
    if (!result.IsSuccessful()) result.SetObjectNumber(index);
  }
  // Where the ends and the middle practically coincide, another split gains nothing, so the
  // failure is withdrawn.
  if (!result.IsSuccessful() && IsTooShortToSplit(start, end)) result.Initialize();

  const bool isWholeCurve = &start == _FirstPoint && &end == _LastPoint;
  // Unless a single bar is accepted, a curve that passed as one segment is sent back for an inner
  // point. This follows the withdrawal above, so it applies to a tiny curve as well. No p-curve is
  // to blame, hence no object number.
  if (isWholeCurve && !_AcceptSingleBarTessellation && result.IsSuccessful()) {
    result.SetReasonIsZone(MekTessCheckResult::kBothZones);
    result.SetObjectNumber(MekTessCheckResult::kNoObjectNumber);
  }
}

// The middle tells a short segment from a loop that comes back to where it started.
bool MekTessEdgeCurve::IsTooShortToSplit(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end) const {
  // Compared with squared distances: a resolution of 0.001 gives 8e-6, a distance of about 0.0028.
  // On a closed circle the ends pass this test, but the middle lies a diameter away, so the circle
  // can still be split.
  const double limit = 8 * MekTessInfo::GetMekTolerance().GetSquareResolution();
  const MekMathPoint& origin = *start.GetSpacePoint();
  return origin.SquareDistanceTo(*end.GetSpacePoint()) < limit &&
         origin.SquareDistanceTo(EvalAt(EvaluateParameter(start, end)).GetPoint()) < limit;
}

// Compares surface parameters, not positions in space, and both u and v must agree. One such
// surface is enough; a missing counterpart is reported and the remaining surfaces are still tried.
bool MekTessEdgeCurve::CoincideOnSomeSurface(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end) const {
  const double epsilon = MekTessInfo::GetMekTolerance().GetLengthEpsilon();
  for (int index = 0; index < GetCountPCurves(); ++index) {
    const MekTessPointOnSurface* const first = PointOnSurfaceOf(&start, index);
    const MekTessPointOnSurface* const second = PointOnSurfaceOf(&end, index);
    if (!first || !second)
      MekRIXnull();
    else if (TolerantZero(second->GetParamU() - first->GetParamU(), epsilon) &&
             TolerantZero(second->GetParamV() - first->GetParamV(), epsilon))
      return true;
  }
  return false;
}

void MekTessEdgeCurve::CheckPointsUv() {
  if (_CountPoints < 3) return;
  // The walk goes on from a point that may just have been removed, so RemovePoint must leave its
  // next link usable. The following point is then compared with the last survivor: if B and C both
  // coincide with A, B goes first and C is measured against A.
  for (MekTessPointOnCurve* point = _FirstPoint->GetNext(); point != _LastPoint; point = point->GetNext())
    if (CoincideOnSomeSurface(*point->GetPrevious(), *point)) RemovePoint(*point);
  // The last point must stay, so its predecessor gives way instead. The count is tested again
  // because the loop may have left only the two ends, and then that predecessor is the first
  // point.
  if (_CountPoints >= 3 && CoincideOnSomeSurface(*_LastPoint->GetPrevious(), *_LastPoint))
    RemovePoint(*_LastPoint->GetPrevious());
}

// An axis that runs from infinity to infinity gets a point that a viewer can see.
void MekTessEdgeCurve::CheckInfiniteAxisLine() {
  if (_CountPoints != 2 || !_EdgeCurve || !_EdgeCurve->HasMathCurve() || !_EdgeCurve->GetFactory()) return;
  const double infinity = _EdgeCurve->GetFactory()->GetInfinity();
  // Both ends must lie beyond infinity; a line with one finite end stays as it is.
  if (!LiesBeyond(*_FirstPoint->GetSpacePoint(), infinity) || !LiesBeyond(*_LastPoint->GetSpacePoint(), infinity))
    return;
  const auto form = _EdgeCurve->CreateMathCurve();
  if (form && form->IsATypeOf(MekMathCurve::kLineType))
    InsertPoint(EvaluateParameter(*_FirstPoint, *_LastPoint), _FirstPoint, _LastPoint);
}

// --- Points that an even grid wants kept ---

void MekTessEdgeCurve::MarkPointsAsOnGrid() {
  for (const MekTessPointOnCurve* point = _FirstPoint; point; point = point->GetNext()) {
    for (int index = 0; index < GetCountPCurves(); ++index) {
      MekTessPointOnSurface* const counterpart = PointOnSurfaceOf(point, index);
      // Points with any type other than plain keep it, so marking does not erase a more specific
      // role.
      if (counterpart && counterpart->GetType() == MekTessTypes::PointOnSurfacePlain)
        counterpart->SetType(MekTessTypes::PointOnSurfaceGrid);
    }
  }
}

bool MekTessEdgeCurve::IsOnGrid(const MekTessPointOnCurve& point) const {
  // The first p-curve answers for all: a point whose counterpart there is missing or has kept
  // another type counts as off the grid, even if other surfaces have it marked.
  const MekTessPointOnSurface* const counterpart = PointOnSurfaceOf(&point, 0);
  return counterpart && counterpart->GetType() == MekTessTypes::PointOnSurfaceGrid;
}
