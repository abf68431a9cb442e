#pragma once

#include <vector>

#include "platform/geometry/MekBSplineBasis.h"
#include "platform/geometry/MekWeightedPoint.h"
#include "platform/geometry/curves/MekCurve.h"

// A B-spline curve. The poles are not multiplied by their weights; without weights the curve is polynomial.
class MekNurbsCurve final : public MekKindOf<MekCurve, MekNurbsCurveType> {
 public:
  MekNurbsCurve(MekBSplineBasis basis, const std::vector<MekMathPoint>& poles, const std::vector<double>& weights = {});
  // From the poles as the curve keeps them, multiplied by their weights, as a load makes it again. Throws
  // MekRIXInputError for a wrong count or a weight that is not positive.
  MekNurbsCurve(MekBSplineBasis basis, std::vector<MekWeightedPoint> weightedPoles, bool isRational);

  const MekBSplineBasis& GetBasis() const { return _Basis; }
  const std::vector<MekWeightedPoint>& GetWeightedPoles() const { return _Poles; }
  bool IsRational() const { return _IsRational; }

  const char* GetClassName() const override { return "MekNurbsCurve"; }
  void Derive(double t, int order, MekCrvDerivatives& derivatives) const override;

 private:
  MekBSplineBasis _Basis;
  std::vector<MekWeightedPoint> _Poles;
  bool _IsRational;
};
