#pragma once

#include <vector>

#include "platform/geometry/curves/MekNurbsCurve.h"
#include "platform/geometry/curves/MekPCurve.h"

// A B-spline curve in (u, v).
class MekPNurbs final : public MekKindOf<MekPCurve, MekPNurbsType> {
 public:
  MekPNurbs(MekSurface& surface, MekBSplineBasis basis, const std::vector<MekMathPoint2D>& poles,
            const std::vector<double>& weights = {});
  // From the poles of the planar curve (u, v, 0) as it keeps them, as a load makes it again.
  MekPNurbs(MekSurface& surface, MekBSplineBasis basis, std::vector<MekWeightedPoint> weightedPoles, bool isRational);

  // The curve (u, v, 0) that the p-curve evaluates.
  const MekNurbsCurve& GetPlanarCurve() const { return _Flat; }

  const char* GetClassName() const override { return "MekPNurbs"; }
  void DeriveOnSurface(double t, int order, MekPCurveDerivatives& derivatives) const override;

 private:
  MekNurbsCurve _Flat;  // (u, v, 0)
};
