/*
 * Runs the discretisation of the curve set by SetCurve, choosing between the curve's own ways of
 * doing it. Refinement starts from the two extremities, adds even points and then lets the curve
 * split segments. The sampler also hands out the arenas, its own for zones and the body sampler's
 * for points and criteria.
 */
#include "tessellation/sampling/curve/MekTessCurveSampler.h"

#include <algorithm>

#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessBodySampler.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/curve/MekTessCurve.h"

MekTessCurveSampler::MekTessCurveSampler(MekTessBodySampler* pointsCreator, MekTessSamplerData* samplerData)
    : _PointsCreator(pointsCreator), _SamplerData(samplerData) {}

// Defined here, where MekTessMemoryManager is complete, because the unique_ptr member needs the
// full type to delete it.
MekTessCurveSampler::~MekTessCurveSampler() = default;

void MekTessCurveSampler::Discretize(MekTessContainer* container) {
  if (!_Curve) return MekRIXnull();
  if (HasExternalCurveDiscretizer()) return _Curve->DiscretizeByExternalFunction(container);
  // If the chordal discretiser fails, control falls through to refinement.
  if (UsesChordalDiscretizers() && MekSucceeded(_Curve->DiscretizeByChordalDiscretizer(container))) return;
  _Curve->InitializeCriterionPartTwo();
  RefineFromEvenPoints(container);
}

void MekTessCurveSampler::ReDiscretize(MekTessContainer* container) {
  if (!_Curve) return MekRIXnull();
  _Curve->ReInitializeCriterionPartTwo();
  RefineFromEvenPoints(container);
}

void MekTessCurveSampler::RefineFromEvenPoints(MekTessContainer* container) {
  MekTessPointOnCurve* first = nullptr;
  MekTessPointOnCurve* last = nullptr;
  _Curve->GetExtremities(first, last, container);
  if (!first || !last) return MekRIXnull();
  // A count of points becomes a count of intervals: 14 points give 13. The larger of the curve's
  // and the sampler's defaults wins.
  _Curve->InsertEvenPoints(std::max(_Curve->GetDefaultNumberOfPoints(), _DefaultNumberOfPoints) - 1);
  _Curve->Discretize();
}

MekTessMemoryManager* MekTessCurveSampler::GetTemporaryMemoryManager() {
  if (!_TemporaryArena) _TemporaryArena = std::make_unique<MekTessMemoryManager>(MekTessMemoryCurveSamplerTempo);
  return _TemporaryArena.get();
}

MekTessMemoryManager* MekTessCurveSampler::GetMemoryManager() const {
  return _PointsCreator ? _PointsCreator->GetMemoryManager() : nullptr;
}

MekTessMemoryManager* MekTessCurveSampler::GetMemoryManagerToBeReset() const {
  return _PointsCreator ? _PointsCreator->GetTempoMemoryManager() : nullptr;
}
