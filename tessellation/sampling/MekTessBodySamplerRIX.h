#pragma once

#include <memory>

#include "tessellation/sampling/MekTessBodySampler.h"
#include "tessellation/sampling/MekTessSamplerData.h"

class MekTessContainer;
class MekTessCurveSampler;
class MekTessSurfaceSampler;

// The body sampler of one run: it owns the run's sampler data and its curve and surface samplers.
class MekTessBodySamplerRIX final : public MekTessBodySampler {
 public:
  // Registers both samplers with the container.
  MekTessBodySamplerRIX(const MekTessSettings& settings, const MekTessToleranceSet& tolerances,
                        MekTessContainer* container);
  ~MekTessBodySamplerRIX() override;

  MekTessCurveSampler* GetCurveSampler() const { return _CurveSampler.get(); }
  MekTessSurfaceSampler* GetSurfaceSampler() const { return _SurfaceSampler.get(); }
  MekTessSamplerData* GetSamplingData() { return &_SamplerData; }

 private:
  MekTessSamplerData _SamplerData;
  std::unique_ptr<MekTessCurveSampler> _CurveSampler;
  std::unique_ptr<MekTessSurfaceSampler> _SurfaceSampler;
};
