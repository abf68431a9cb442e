#pragma once

#include <memory>

#include "platform/math/MekMathTransformation1D.h"
#include "platform/math/MekMathTransformation2D.h"
#include "platform/polyhedral/MekPolyMath.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekStatus.h"

class MekEdgeCurve;
class MekSurface;
class MekSurLimits;

// Turns the exact geometry of the modeller into the polyhedral math objects that a rebuilt mesh or polyline carries,
// with the affine map from the modeller's parameters to the object's. Counted; the objects handed out belong to the
// caller.
class MekIRIXUVDecoder : public MekRefCounted {
 public:
  // E_FAIL without a reference surface. S_OK with a canonical surface, or S_FALSE with a surface that evaluates the
  // modeller's own; the transformation, when asked for, maps into the canonical parameters.
  virtual MekStatus ComputeApproxSurfaceFromExact(const MekSurface* surface, const MekSurLimits* limits,
                                                  std::unique_ptr<MekPolyMathQuadSurface>& result,
                                                  MekMathTransformation2D* transformation) = 0;
  // E_FAIL without a reference curve. S_OK with a canonical curve, else a curve that evaluates the edge curve.
  virtual MekStatus ComputeApproxMathCurveFromExact(const MekEdgeCurve* curve,
                                                    std::unique_ptr<MekPolyMathCurve>& result,
                                                    MekMathTransformation1D* transformation) = 0;
};
