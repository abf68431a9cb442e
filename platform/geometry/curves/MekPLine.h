#pragma once

#include "platform/geometry/curves/MekPCurve.h"

// origin + t direction in (u, v); the direction has any length.
class MekPLine final : public MekKindOf<MekPCurve, MekPLineType> {
 public:
  MekPLine(MekSurface& surface, const MekMathPoint2D& origin, const MekMathVector2D& direction);

  // The MekIsoParameter that stays constant along the line, or 0 for a slanted one.
  int GetIsoFlags() const;

  MekMathPoint2D GetOrigin() const { return {_Origin.GetX(), _Origin.GetY()}; }
  const MekMathVector2D& GetDirection() const { return _Direction; }

  const char* GetClassName() const override { return "MekPLine"; }
  void DeriveOnSurface(double t, int order, MekPCurveDerivatives& derivatives) const override;

 private:
  MekMathVector2D _Origin;
  MekMathVector2D _Direction;
};
