/*
 * Gives the sampling tests a curve whose point and derivatives are known in closed form.
 */
#pragma once

#include <cmath>

#include "platform/geometry/curves/MekSpecialCurves.h"

// Radius 10, one radian for each unit of parameter.
class Helix final : public MekHelix {
 public:
  explicit Helix(double turn) { SetLimits(0, turn); }
  MekMathLine GetAxis() const override { return {MekMathO, MekMathK}; }
  double GetAngleAt(const MekCrvParam& param) const override { return param.GetParam(); }
  const char* GetClassName() const override { return "Helix"; }
  // Fills the point and both derivatives whatever order is asked; z climbs 0.01 per radian, so its
  // second derivative is 0.
  void Derive(double t, int, MekCrvDerivatives& derivatives) const override {
    const double x = 10 * std::cos(t), y = 10 * std::sin(t);
    derivatives = {MekMathVector(x, y, 0.01 * t), MekMathVector(-y, x, 0.01), MekMathVector(-x, -y, 0)};
  }
};
