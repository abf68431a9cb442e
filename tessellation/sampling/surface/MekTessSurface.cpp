/*
 * Keeps the state on which a surface's grid is built: the sampler's data and arenas, limits and
 * counts for each axis, and the ends of the chain of lines. The constructor takes what the sampler
 * offers, and SetSamplingData then attaches the manager and criterion, followed by the direction
 * and the limits. Evaluation goes through the subclass's Eval.
 */
#include "tessellation/sampling/surface/MekTessSurface.h"

#include <algorithm>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/system/MekReports.h"
#include "tessellation/sampling/MekTessBodySampler.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/surface/MekTessIsoparManager.h"
#include "tessellation/sampling/surface/MekTessSurfaceSampler.h"
#include "tessellation/sampling/surface/criteria/MekTessSurfaceCriterion.h"

MekTessSurface::MekTessSurface(MekTessSurfaceSampler* sampler) {
  // With anything missing, the pointers stay null and IsSetUp answers false.
  if (!sampler || !sampler->GetPointsCreator() || !sampler->GetSamplingData()) {
    MekRIXnull();
    return;
  }
  _BodySampler = sampler->GetPointsCreator();
  _SamplerData = sampler->GetSamplingData();
  _Arena = _BodySampler->GetMemoryManager();
  // The subclass is not built yet, so its override cannot run from here; the qualified call makes
  // that plain.
  MekTessSurface::ComputeMinimumDistanceUV();
}

bool MekTessSurface::IsSetUp() const {
  // The criterion is left out, since a surface may do without one.
  return _Manager && _SamplerData && _Arena && _BodySampler && _BodySampler->GetTempoMemoryManager();
}

void MekTessSurface::SetSamplingData(MekTessIsoparManager* manager, const MekSurLimits& limits,
                                     MekTessSurfaceCriterion* criterion, MekIsoParameter direction) {
  // The manager has to be in place first, because ChangeDirection passes the direction on to it
  // and gives up without it.
  SetSamplingData(manager, criterion);
  ChangeDirection(direction);
  AddLimits(limits);
  _Reference = limits.GetReference();
}

void MekTessSurface::AddLimits(const MekSurLimits& limits) {
  // The uniform counts were found for the old limits, so they are dropped even when the new ones
  // are empty.
  _Axes[0].uniformCount = _Axes[1].uniformCount = 0;
  if (limits.IsEmpty()) return;
  double low[2], high[2];
  limits.GetExtremities(low[0], low[1], high[0], high[1]);
  for (int axis : {0, 1}) {
    // The first limits replace the initial zeros instead of being merged with them: 2..5 stays
    // 2..5 and not 0..5, and a later 4..9 widens it to 2..9.
    _Axes[axis].low = _HasLimits ? std::min(_Axes[axis].low, low[axis]) : low[axis];
    _Axes[axis].high = _HasLimits ? std::max(_Axes[axis].high, high[axis]) : high[axis];
  }
  _HasLimits = true;
}

void MekTessSurface::ChangeDirection(MekIsoParameter direction) {
  if (!_Manager || !_SamplerData) return MekRIXnull();
  _Manager->SetDirection(direction);
  _Direction = direction;
  _OtherDirection = OtherDirection(direction);
  // Lines of constant u are spaced in u and have their points in v, so the largest number of lines
  // comes from u and that of points from v.
  _MaxIsopars = MaxCount(FixedAxis(direction));
  _MaxPointsByIsopar = MaxCount(RunningAxis(direction));
}

// Only drops pointers and frees nothing. Limits, default counts and direction survive, so a grid
// can be laid again, and the emptied specific lists are found anew on the next request.
void MekTessSurface::ForgetGrid(MekTessMemoryManager* nextArena) {
  _FirstIsopar = _LastIsopar = nullptr;
  _CountIsopars = 0;
  _Axes[0].specific = _Axes[1].specific = {};
  _Arena = nextArena;
  if (_Manager) _Manager->ForgetLines();
}

int MekTessSurface::MaxCount(int axis) const {
  return axis == 0 ? _SamplerData->MaxPtsUOnSurface() : _SamplerData->MaxPtsVOnSurface();
}

// The criterion gets the same data, so both judge by one set of settings. The minimum distance and
// the largest counts keep their values until ComputeMinimumDistanceUV and ChangeDirection run
// again.
void MekTessSurface::ChangeSamplerData(const MekTessSamplerData* samplerData) {
  _SamplerData = samplerData;
  if (_Criterion) _Criterion->ChangeSamplerData(samplerData);
}

void MekTessSurface::SetDefaultNumberOfPoints(int inU, int inV) {
  _Axes[0].defaultCount = std::max(_Axes[0].defaultCount, inU);
  _Axes[1].defaultCount = std::max(_Axes[1].defaultCount, inV);
}

void MekTessSurface::ComputeMinimumDistanceUV() {
  if (!_SamplerData) return MekRIXnull();
  _MinimumDistanceUV = 10 * _SamplerData->EpsilonUV();
}

bool MekTessSurface::IsTwisted() const { return _Manager && _Manager->IsTwisted(); }

// The default for surfaces without a test of their own: the manager then notes the surface as
// smooth and refinement goes on.
bool MekTessSurface::IsTwisted(double, double, double, double) const { return false; }

const MekTolerance& MekTessSurface::GetSurfaceTolerance() const {
  const MekGeoFactory* const factory = GetSurface() ? GetSurface()->GetFactory() : nullptr;
  return factory ? factory->GetTolerance() : MekGetDefaultTolerance();
}

// The normal is evaluated along with the point because GetPointAndNormal reads it from the same
// local result afterwards.
void MekTessSurface::GetPoint(const MekSurParam& param, MekSurEvalLocal& local, MekMathPoint& point) const {
  Eval(param, MekSurEvalCommand::EvalPoint | MekSurEvalCommand::EvalNormal, local);
  point = local.GetPoint();
}

void MekTessSurface::GetPointAndNormal(const MekSurParam& param, MekSurEvalLocal& local, MekMathPoint& point,
                                       MekMathVector& normal) const {
  GetPoint(param, local, point);
  normal = local.GetNormal();
}
