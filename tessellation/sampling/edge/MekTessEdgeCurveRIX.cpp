/*
 * Gives a bare edge curve its p-curves as soon as it is constructed, then hands over the result as
 * that of a curve, under the modeller curve it came from.
 */
#include "tessellation/sampling/edge/MekTessEdgeCurveRIX.h"

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/system/MekReports.h"

MekTessEdgeCurveRIX::MekTessEdgeCurveRIX(MekEdgeCurve* edgeCurve, const MekCrvParam& start, const MekCrvParam& end,
                                         MekTessCurveSampler* sampler, MekTessContainer* container)
    : MekTessEdgeCurve(edgeCurve, start, end, sampler) {
  // Null stands for any surface, so no component is left out.
  InitializeCriterion(container, nullptr);
}

const char* MekTessEdgeCurveRIX::GetId() const {
  if (GetEdgeCurve()) return Describe(*GetEdgeCurve());
  MekRIXnull();
  return nullptr;
}

void MekTessEdgeCurveRIX::GetResult(MekTessStore& store) { DeliverAsCurve(GetEdgeCurve(), store); }
