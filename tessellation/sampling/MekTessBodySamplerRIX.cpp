/*
 * Builds the sampler data before the two samplers, which receive its address and that of this
 * object, and then lends both samplers to the container.
 */
#include "tessellation/sampling/MekTessBodySamplerRIX.h"

#include "platform/system/MekReports.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"
#include "tessellation/sampling/surface/MekTessSurfaceSampler.h"

MekTessBodySamplerRIX::MekTessBodySamplerRIX(const MekTessSettings& settings, const MekTessToleranceSet& tolerances,
                                             MekTessContainer* container)
    : _SamplerData(settings, tolerances),
      _CurveSampler(std::make_unique<MekTessCurveSampler>(this, &_SamplerData)),
      _SurfaceSampler(std::make_unique<MekTessSurfaceSampler>(this, &_SamplerData)) {
  // Until this line the scale is 1.0, even while the samplers are being constructed.
  _SamplerData.SetScale(settings.GetScale());
  // The container gets plain pointers; ownership stays here.
  if (container)
    container->SetSamplers(_CurveSampler.get(), _SurfaceSampler.get());
  else
    MekRIXnull();
}

MekTessBodySamplerRIX::~MekTessBodySamplerRIX() = default;
