// Making the points of a surface: each is evaluated once, for all that the criterion needs to give it a zone.

#include <algorithm>
#include <vector>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessBodySampler.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"
#include "tessellation/sampling/surface/MekTessIsoparManager.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/criteria/MekTessStandardSurfaceCriterion.h"

namespace {

bool UsesUniformZones() { return MekTessInfo::TessRegularize() == kRegularizeUniformGrid; }

// Without a criterion the normal is still asked for, because the new point stores it.
MekSurEvalCommand CommandFor(const MekTessSurfaceCriterion* criterion) {
  return MekSurEvalCommand::EvalPoint | (criterion ? int{criterion->GetFlags()} : MekSurEvalCommand::EvalNormal);
}

// The zones of analytic surfaces have their aspect ratio limited from the start.
bool NeedsAspectRatioLimit(const MekTessSurfaceCriterion& criterion) {
  return AsksForEvenGrid() && !criterion.IsSphereCriterion() && !criterion.IsTorusCriterion() &&
         !criterion.IsCylinderCriterion() && !criterion.IsStepCriterion();
}

// The low limit, then four samples in each patch up to the high limit, but none in a piece shorter than four steps.
std::vector<double> SamplesByPatch(double low, double high, const MekKnotVector* knots, double smallestStep) {
  // With limits 0 and 8 and a knot at 4, the samples are 0, 1, 2, ... 8. Without knots the whole
  // range is one patch and gives five samples.
  std::vector<double> samples{low};
  double start = low;
  const auto sampleUpTo = [&](double end) {
    const double step = (end - start) / 4;
    if (step > smallestStep) samples.insert(samples.end(), {start + step, start + 2 * step, start + 3 * step, end});
    // The start moves on even when a piece was too short to sample, so its length is not added to
    // the next piece. A short last piece leaves the high limit out.
    start = end;
  };
  if (knots)
    for (int patch = knots->GetArcIndex(low); patch < knots->GetArcIndex(high, true); ++patch)
      sampleUpTo(knots->ParameterAssociatedToVertexRank(patch + 1));
  sampleUpTo(high);
  return samples;
}

}  // namespace

// Returns null when the surface is not set up or when the checked point lies too far away. A zone
// passed in is kept; otherwise the choice is an infinite zone where the normal is lacking, then
// the uniform one if that grid is asked for, then the criterion's own. Without a criterion the
// zone may stay null.
MekTessPointOnSurface* MekTessSurface::CreatePoint(const MekSurParam& param, MekTessPointOnSurface* previous,
                                                   MekTessPointOnSurface* next, bool temporary, MekMathPoint* point,
                                                   const MekTessSurfaceZone* zone, bool check, double tolerance) {
  if (!IsSetUp()) {
    MekRIXnull();
    return nullptr;
  }
  // The distance check, LacksNormal and PlacePoint all read _Local, so it has to hold this
  // evaluation until the point is placed.
  Eval(param, CommandFor(_Criterion), _Local);
  if (check && point && IsTooFarFrom(*point, tolerance * MekTessInfo::GetMekTolerance().GetScale())) return nullptr;

  const MekSurEvalLocal* derivatives = nullptr;
  if (!zone && _Criterion) {
    if (LacksNormal())
      zone = _Criterion->CreateInfiniteZone();
    else if (UsesUniformZones())
      zone = CreateUniformZone();
    // Also reached when the uniform zone could not be made. Derivatives are passed on only with a
    // zone computed here, never with a given, infinite or uniform one.
    if (!zone) {
      zone = _Criterion->GetZone(_Local);
      if (NeedsAspectRatioLimit(*_Criterion)) derivatives = &_Local;
    }
  }
  return PlacePoint(param, _Local.GetNormal(), previous, next, temporary, point, zone, derivatives);
}

// The parameters, the normal and the zone widths come from the cache, so the surface is evaluated
// only for the position and the first derivatives. Where the normal is lacking, the infinite zone
// replaces even a zone passed in. A null cache returns null without a report.
MekTessPointOnSurface* MekTessSurface::CreatePoint(const MekTessPointOnEdgeCache* cache, int pcurve,
                                                   MekTessPointOnSurface* previous, MekTessPointOnSurface* next,
                                                   bool temporary, MekMathPoint* point, const MekTessSurfaceZone* zone,
                                                   bool check, double tolerance) {
  if (!cache) return nullptr;
  if (!IsSetUp()) {
    MekRIXnull();
    return nullptr;
  }
  const MekTessPointOnEdgeCache::SurfaceData cached = cache->GetPointsOnSurface(pcurve);
  const MekSurParam param(cached.u, cached.v, _Reference);
  Eval(param, MekSurEvalCommand::EvalUpToFirstDerivatives, _Local);
  if (check && point && IsTooFarFrom(*point, tolerance)) return nullptr;

  if (_Criterion && LacksNormal())
    zone = _Criterion->CreateInfiniteZone();
  else if (_Criterion && !zone)
    zone = _Criterion->CreateZone(cached.widthU, cached.widthV);
  return PlacePoint(param, MekMathVector(cached.normal.data()), previous, next, temporary, point, zone, nullptr);
}

MekTessPointOnSurface* MekTessSurface::PlacePoint(const MekSurParam& param, const MekMathVector& normal,
                                                  MekTessPointOnSurface* previous, MekTessPointOnSurface* next,
                                                  bool temporary, MekMathPoint* point, const MekTessSurfaceZone* zone,
                                                  const MekSurEvalLocal* local) {
  // One test covers all three components, since a NaN or an infinity in any of them carries into
  // the sum.
  if (!MekMathIsAGoodNumber(normal[0] + normal[1] + normal[2]))
    MekSysCheckFailure("ExpressionCheck:MekMathIsAGoodNumber(normal)");
  // A point passed in keeps its own coordinates; the temporary flag matters only when a new one is
  // made.
  if (!point) point = _BodySampler->CreatePoint(_Local.GetPoint(), temporary);
  return _BodySampler->GetTempoMemoryManager()->Create<MekTessPointOnSurface>(param, point, normal, previous, next,
                                                                              zone, local);
}

// These two speak of the point last evaluated.
bool MekTessSurface::IsTooFarFrom(const MekMathPoint& point, double tolerance) const {
  return PassesEveryGeneration() && _Local.GetPoint().SquareDistanceTo(point) > 100 * tolerance;
}

// The two derivatives are parallel. This is not looked for where all lines are alike.
bool MekTessSurface::LacksNormal() const {
  if (_Manager->IsAngular()) return false;
  const double epsilon = MekTessInfo::GetMekTolerance().GetDirectionEpsilon();
  const MekMathVector &su = _Local.GetFirstDerivativeU(), &sv = _Local.GetFirstDerivativeV();
  // The squared cross product is the product of both squared lengths and the squared sine of the
  // angle: lengths 2 and 3 give 36 times that square. A derivative that vanishes, as at a pole,
  // would make it zero without being parallel, so both lengths are tested first.
  return su.SquareNorm() > epsilon && sv.SquareNorm() > epsilon && Cross(su, sv).SquareNorm() < epsilon;
}

// --- The uniform grid ---

const MekTessSurfaceZone* MekTessSurface::CreateUniformZone() {
  UniformDiscretisation();
  const auto& [inU, inV] = _Axes;
  // Counts below 2 mean that no uniform grid could be worked out, and null sends the caller back
  // to the criterion's zone. The counts are of points, hence the minus one: an extent of 10 with 6
  // points gives a width of 2.
  if (inU.uniformCount < 2 || inV.uniformCount < 2) return nullptr;
  return _Criterion->CreateZone(inU.Extent() / (inU.uniformCount - 1), inV.Extent() / (inV.uniformCount - 1));
}

void MekTessSurface::UniformDiscretisation() {
  const auto& [inU, inV] = _Axes;
  // The counts are worked out once and kept, since every new point may ask for them.
  if (inU.uniformCount >= 2 && inV.uniformCount >= 2) return;
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  // A direction without extent has no intervals to count, so both counts are left as they are.
  for (const Axis& axis : _Axes)
    if (TolerantCompare(axis.Extent(), 0.0, tolerance.GetLengthEpsilon()) <= 0) return;
  if (!GetSurface() || !_SamplerData) return;

  const MekSurface& surface = *GetSurface();
  const auto samplesOf = [&](const Axis& axis, const MekKnotVector* knots) {
    return surface.IsATypeOf(MekNurbsSurfaceType)
               ? SamplesByPatch(axis.low, axis.high, knots, _SamplerData->EpsilonUV())
               : SamplesByPatch(axis.low, axis.high, nullptr, 0.0);
  };
  const std::vector<double> samplesV = samplesOf(inV, surface.GetKnotVectorV());
  double tightest[2] = {NoLimit(), NoLimit()};
  // A separate result object, because this runs in the middle of CreatePoint, which still needs
  // _Local afterwards.
  MekSurEvalLocal local;
  for (const double u : samplesOf(inU, surface.GetKnotVectorU())) {
    for (const double v : samplesV) {
      surface.Eval(surface.CreateParam(u, v), MekSurEvalCommand::EvalUpToSecondDerivatives, local);
      const auto zone = MekTessStandardSurfaceCriterion::ComputeZone(local, *_SamplerData, _SagEstimationRatio);
      // The smallest zone met at any sample sets the width for the whole surface, separately in
      // each direction.
      tightest[0] = std::min(tightest[0], zone.u);
      tightest[1] = std::min(tightest[1], zone.v);
    }
  }
  for (int axis : {0, 1}) {
    // A zone of width zero makes this infinite, and converting that to int would be undefined, so
    // a number that does not fit takes the maximum count instead.
    const double intervals = _Axes[axis].Extent() / tightest[axis];
    const int count =
        FitsInInt(intervals) ? RoundCountDown(intervals, tolerance.GetRelativeEpsilon()) + 1 : MaxCount(axis);
    // At least the two ends are kept, which also lets the test at the top recognise the counts as
    // done.
    _Axes[axis].uniformCount = std::max(count, 2);
  }
}
