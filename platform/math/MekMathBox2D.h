#pragma once

#include <algorithm>
#include <limits>

#include "platform/math/MekMathPoint2D.h"

// A closed rectangle along the axes; empty by default. Boxes that only touch, and boxes without area, do intersect.
class MekMathBox2D {
 public:
  MekMathBox2D() = default;
  // The box of two points.
  MekMathBox2D(const MekMathPoint2D& a, const MekMathPoint2D& b)
      : _Low(std::min(a[0], b[0]), std::min(a[1], b[1])), _High(std::max(a[0], b[0]), std::max(a[1], b[1])) {}

  bool IsEmpty() const { return _Low.GetX() > _High.GetX(); }
  const MekMathPoint2D& GetLow() const { return _Low; }
  const MekMathPoint2D& GetHigh() const { return _High; }

  void SetEmpty() { *this = {}; }
  void AddInside(const MekMathPoint2D& point) { Extend(point, point); }
  void AddInside(const MekMathBox2D& other) { Extend(other._Low, other._High); }

  // Moves all four sides outward. An empty box stays empty.
  void Inflate(double margin) {
    _Low = _Low - MekMathVector2D(margin, margin);
    _High = _High + MekMathVector2D(margin, margin);
  }

  bool IsIntersecting(const MekMathBox2D& other, double tolerance = 0) const {
    return _Low[0] <= other._High[0] + tolerance && other._Low[0] <= _High[0] + tolerance &&
           _Low[1] <= other._High[1] + tolerance && other._Low[1] <= _High[1] + tolerance;
  }

  // Whether the segment from a to b has a point in the box.
  bool IsIntersecting(const MekMathPoint2D& a, const MekMathPoint2D& b) const {
    if (!IsIntersecting(MekMathBox2D(a, b))) return false;
    const MekMathVector2D along = b - a;
    const auto [lowest, highest] = std::minmax({Cross(along, _Low - a), Cross(along, _High - a),
                                                Cross(along, MekMathPoint2D(_Low[0], _High[1]) - a),
                                                Cross(along, MekMathPoint2D(_High[0], _Low[1]) - a)});
    return lowest <= 0 && highest >= 0;
  }

 private:
  static constexpr double kFar = std::numeric_limits<double>::infinity();

  void Extend(const MekMathPoint2D& low, const MekMathPoint2D& high) {
    _Low = {std::min(_Low[0], low[0]), std::min(_Low[1], low[1])};
    _High = {std::max(_High[0], high[0]), std::max(_High[1], high[1])};
  }

  MekMathPoint2D _Low{kFar, kFar};
  MekMathPoint2D _High{-kFar, -kFar};
};
