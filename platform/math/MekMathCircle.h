#pragma once

#include "platform/math/MekMathCurve.h"
#include "platform/math/MekMathPoint.h"

// A circle that turns from its first direction towards its second; the two are orthonormal.
class MekMathCircle final : public MekMathCurve {
 public:
  MekMathCircle(const MekMathPoint& center, const MekMathDirection& first, const MekMathDirection& second,
                double radius)
      : _Center(center), _First(first), _Second(second), _Radius(radius) {}
  // For a curve whose parameter t gives the arc length from the first direction as scale x t + shift.
  MekMathCircle(const MekMathPoint& center, const MekMathDirection& first, const MekMathDirection& second,
                double radius, double scale, double shift)
      : _Center(center), _First(first), _Second(second), _Radius(radius), _Scale(scale), _Shift(shift) {}

  std::string_view IsA() const override { return "MekMathCircle"; }
  bool IsATypeOf(unsigned type) const override { return type == kCircleType; }

  const MekMathPoint& GetCenter() const { return _Center; }
  double GetRadius() const { return _Radius; }
  double GetScale() const { return _Scale; }
  double GetShift() const { return _Shift; }
  MekMathDirection GetNormal() const { return Cross(_First, _Second).Normalized(); }
  void GetDirections(MekMathDirection& first, MekMathDirection& second) const {
    first = _First;
    second = _Second;
  }

 private:
  MekMathPoint _Center;
  MekMathDirection _First;
  MekMathDirection _Second;
  double _Radius;
  double _Scale = 1;
  double _Shift = 0;
};
