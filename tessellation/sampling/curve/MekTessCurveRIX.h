#pragma once

#include "tessellation/sampling/curve/MekTessCurve3D.h"

// The mesh object of a bare curve, ready for the curve sampler.
class MekTessCurveRIX final : public MekTessCurve3D {
 public:
  MekTessCurveRIX(MekCurve* curve, const MekCrvParam& start, const MekCrvParam& end, MekTessCurveSampler* sampler)
      : MekTessCurve3D(curve, start, end, sampler) {
    InitializeCriterion();
  }
};
