#pragma once

#include "tessellation/sampling/edge/MekTessEdgeCurve.h"

// The mesh object of a bare edge curve, with p-curves on all its surfaces.
class MekTessEdgeCurveRIX final : public MekTessEdgeCurve {
 public:
  MekTessEdgeCurveRIX(MekEdgeCurve* edgeCurve, const MekCrvParam& start, const MekCrvParam& end,
                      MekTessCurveSampler* sampler, MekTessContainer* container);

  const char* GetId() const override;
  void GetResult(MekTessStore& store) override;
};
