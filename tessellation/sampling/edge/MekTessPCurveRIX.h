/*
 * Ties one component of an edge curve to a face's surface, so that callers can go on using
 * edge-curve parameters.
 */
#pragma once

#include "tessellation/sampling/edge/MekTessPCurve.h"

class MekCrvParam;
class MekEdgeCurve;

// The p-curve over one component of a modeller edge curve.
class MekTessPCurveRIX final : public MekTessPCurve {
 public:
  MekTessPCurveRIX(const MekEdgeCurve& edgeCurve, MekPCurve& pcurve, MekTessSurface& surface);

  // Unlike in the base class, this is never null.
  MekPCurve* GetPCurve() const override { return &_PCurve; }
  void EvalSecondDerivative(double parameter, MekCrvEvalLocal& local) const override;
  void GetParamOnSurface(double parameter, MekSurParam& uv) const override;
  void EvalUpToSecondDerivative(double parameter, MekSurParam& uv, MekMathVector2D& first,
                                MekMathVector2D& second) const override;

 private:
  MekCrvParam ToPCurve(double parameter) const;

  // Neither is owned: both must outlive this object, as must the surface.
  const MekEdgeCurve& _EdgeCurve;
  MekPCurve& _PCurve;
};
