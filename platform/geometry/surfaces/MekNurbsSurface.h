#pragma once

#include <vector>

#include "platform/geometry/MekBSplineBasis.h"
#include "platform/geometry/MekWeightedPoint.h"
#include "platform/geometry/surfaces/MekSurface.h"

// A B-spline surface. The v index of the poles runs fastest; they are not multiplied by their weights, and without
// weights the surface is polynomial.
class MekNurbsSurface final : public MekKindOf<MekSurface, MekNurbsSurfaceType> {
 public:
  MekNurbsSurface(MekBSplineBasis basisU, MekBSplineBasis basisV, const std::vector<MekMathPoint>& poles,
                  const std::vector<double>& weights = {});
  // From the poles as the surface keeps them, multiplied by their weights, as a load makes it again. Throws
  // MekRIXInputError for a wrong count or a weight that is not positive.
  MekNurbsSurface(MekBSplineBasis basisU, MekBSplineBasis basisV, std::vector<MekWeightedPoint> weightedPoles,
                  bool isRational);

  const MekBSplineBasis& GetBasisU() const { return _BasisU; }
  const MekBSplineBasis& GetBasisV() const { return _BasisV; }
  const std::vector<MekWeightedPoint>& GetWeightedPoles() const { return _Poles; }
  bool IsRational() const { return _IsRational; }

  const char* GetClassName() const override { return "MekNurbsSurface"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;

 private:
  MekBSplineBasis _BasisU;
  MekBSplineBasis _BasisV;
  std::vector<MekWeightedPoint> _Poles;
  bool _IsRational;
};
