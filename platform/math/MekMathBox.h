#pragma once

#include <algorithm>
#include <array>
#include <limits>

#include "platform/math/MekMathPoint.h"

// A box along the axes; empty by default.
class MekMathBox {
 public:
  bool IsEmpty() const { return _Low.GetX() > _High.GetX(); }
  const MekMathPoint& GetLow() const { return _Low; }
  const MekMathPoint& GetHigh() const { return _High; }
  double Diagonal() const { return IsEmpty() ? 0 : _Low.DistanceTo(_High); }

  // The lowest and highest x, then y, then z; zeros for an empty box.
  std::array<double, 6> GetExtremities() const {
    if (IsEmpty()) return {};
    return {_Low[0], _High[0], _Low[1], _High[1], _Low[2], _High[2]};
  }

  void AddInside(const MekMathPoint& point) {
    for (int axis = 0; axis < 3; ++axis) {
      _Low[axis] = std::min(_Low[axis], point[axis]);
      _High[axis] = std::max(_High[axis], point[axis]);
    }
  }

  void AddInside(const MekMathBox& other) {
    if (other.IsEmpty()) return;
    AddInside(other._Low);
    AddInside(other._High);
  }

 private:
  static constexpr double kFar = std::numeric_limits<double>::infinity();

  MekMathPoint _Low{kFar, kFar, kFar};
  MekMathPoint _High{-kFar, -kFar, -kFar};
};
