#pragma once

#include "platform/geometry/surfaces/MekSurface.h"

// The basis surface plus the offset times its unit normal. It has the knots of its basis, and derivatives up to the
// second. An offset of an offset stands on the innermost basis.
class MekOffsetSurface final : public MekKindOf<MekSurface, MekOffsetSurfaceType> {
 public:
  MekOffsetSurface(MekSurface& basis, double offset);

  MekSurface* GetBasisSurface() const { return _Basis; }
  double GetOffset() const { return _Offset; }

  const char* GetClassName() const override { return "MekOffsetSurface"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;

 private:
  MekSurface* _Basis;
  double _Offset;
};
