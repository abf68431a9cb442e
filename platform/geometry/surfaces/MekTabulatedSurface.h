/*
 * Slides a profile curve along a fixed direction: the constructor keeps both, and Derive evaluates
 * the curve at u and adds v times the direction.
 */
#pragma once

#include "platform/geometry/curves/MekCurve.h"
#include "platform/geometry/surfaces/MekSurface.h"

// The profile at u, plus v times a unit direction.
class MekTabulatedSurface final : public MekKindOf<MekSurface, MekTabulatedSurfaceType> {
 public:
  MekTabulatedSurface(MekCurve& profile, const MekMathVector& direction);

  MekCurve* GetProfile() const { return _Profile; }
  const MekMathVector& GetDirection() const { return _Direction; }

  const char* GetClassName() const override { return "MekTabulatedSurface"; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override;
  int GetStraightIsoLines() const override { return MekIsoParamU; }

 private:
  // Derive evaluates through this pointer, so the curve must still exist whenever the surface is
  // evaluated.
  MekCurve* _Profile;
  MekMathVector _Direction;
};
