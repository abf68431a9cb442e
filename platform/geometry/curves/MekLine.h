/*
 * Declares the straight line in space, whose parameter is the signed arc length from the origin
 * because the direction has unit length, and which offers a mathematical form through HasMathCurve
 * and CreateMathCurve.
 */
#pragma once

#include "platform/geometry/curves/MekCurve.h"

// origin + t direction, for a unit direction.
class MekLine final : public MekKindOf<MekCurve, MekLineType> {
 public:
  MekLine(const MekMathPoint& origin, const MekMathVector& direction);

  const MekMathPoint& GetOrigin() const { return _Origin; }
  const MekMathVector& GetDirection() const { return _Direction; }

  const char* GetClassName() const override { return "MekLine"; }
  void Derive(double t, int order, MekCrvDerivatives& derivatives) const override;
  bool HasMathCurve() const override { return true; }
  std::unique_ptr<MekMathCurve> CreateMathCurve() const override;

 private:
  MekMathPoint _Origin;
  MekMathVector _Direction;
};
