#pragma once

#include <array>

#include "platform/geometry/curves/MekCurve.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathPoint2D.h"
#include "platform/math/MekMathVector2D.h"

// The (u, v) of a p-curve's point, then its derivatives by order.
using MekPCurveDerivatives = std::array<MekMathVector2D, 4>;

// A curve drawn in the (u, v) of a surface. As a MekCurve it evaluates to its image in space.
class MekPCurve : public MekKindOf<MekCurve, MekPCurveType> {
 public:
  explicit MekPCurve(MekSurface& surface) : _Surface(&surface) {}

  MekSurface* GetSurface() const { return _Surface; }

  MekSurParam EvalParamOnSurface(const MekCrvParam& param) const;

  // The same with the first and second derivatives of (u, v).
  MekSurParam EvalParamOnSurface(const MekCrvParam& param, MekMathVector2D& first, MekMathVector2D& second) const;

  // The box of the curve's (u, v) over an interval; exact on p-lines and p-curves of degree 1, sampled on others.
  MekSurLimits GetBoxOnSurface(const MekCrvLimits& limits) const;

  virtual void DeriveOnSurface(double t, int order, MekPCurveDerivatives& derivatives) const = 0;
  void Derive(double t, int order, MekCrvDerivatives& derivatives) const override;

 private:
  MekSurface* _Surface;
};
