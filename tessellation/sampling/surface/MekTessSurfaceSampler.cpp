/*
 * Grids one surface at a time: the caller sets the current surface, then Discretize hands it the
 * default point counts and asks it to build its grid, trying up to three ways in turn. The sampler
 * data is shared and not owned, so the step flag is switched off only within one call and put back
 * when it ends. Discretize needs both a surface and sampler data, and reports when either is null.
 */
#include "tessellation/sampling/surface/MekTessSurfaceSampler.h"

#include <algorithm>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekScopeExit.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

namespace {

bool IgnoresStepOn(const MekSurface* surface) {
  return FitsGridsToFaces() && surface && surface->GetUnderlyingSurface()->IsATypeOf(MekPlaneType);
}

}  // namespace

MekTessSurfaceSampler::MekTessSurfaceSampler(MekTessBodySampler* bodySampler, MekTessSamplerData* samplerData)
    : _SamplerData(samplerData), _BodySampler(bodySampler) {
  // Zeros let the initial counts of the sampler data win over the 2 that the members start from.
  // Null data is reported and leaves them at 2.
  SetDefaultNumberOfPoints(0, 0);
}

MekTessSurfaceSampler::~MekTessSurfaceSampler() = default;

void MekTessSurfaceSampler::Discretize() {
  if (!_Surface || !_SamplerData) return MekRIXnull();
  if (_Surface->IsDiscretized()) return;
  _Surface->SetDefaultNumberOfPoints(_DefaultNumberOfPointsU, _DefaultNumberOfPointsV);
  if (HasExternalSurfaceDiscretizer() && _Surface->DiscretizeByExternalFunction()) return;

  // Every face of the run shares the sampler data.
  const MekScopeExit restoreStep(
      [this, active = _SamplerData->IsStepActive()] { _SamplerData->SetStepActive(active); });
  // This must follow the guard, which reads the flag before it changes and restores it on both
  // ways out below.
  if (IgnoresStepOn(_Surface->GetSurface())) _SamplerData->SetStepActive(false);

  if (UsesChordalDiscretizers() && _Surface->DiscretizeByChordalSurfaceDiscretizer()) return;
  _Surface->Discretize();
}

void MekTessSurfaceSampler::SetDefaultNumberOfPoints(int inU, int inV) {
  if (!_SamplerData) return MekRIXnull();
  _DefaultNumberOfPointsU = std::max(inU, _SamplerData->NbPtsInitU());
  _DefaultNumberOfPointsV = std::max(inV, _SamplerData->NbPtsInitV());
}

void MekTessSurfaceSampler::ChangeSamplerData(MekTessSamplerData* samplerData) {
  _SamplerData = samplerData;
  if (_Surface) _Surface->ChangeSamplerData(samplerData);
}

MekTessMemoryManager* MekTessSurfaceSampler::GetTemporaryMemoryManager() {
  if (!_TemporaryArena) _TemporaryArena = std::make_unique<MekTessMemoryManager>(MekTessMemorySurfaceSamplerTempo);
  return _TemporaryArena.get();
}
