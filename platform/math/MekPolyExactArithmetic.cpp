// Each determinant is first worked out in plain doubles, with a bound on its rounding error. Only when the result is
// smaller than that bound is it worked out again without any rounding, as a sum of doubles that do not overlap.

#include "platform/math/MekPolyExactArithmetic.h"

#include <array>
#include <cmath>
#include <span>

namespace {

constexpr double kRoundoff = 0x1p-53;

int Sign(double value) { return (value > 0) - (value < 0); }

// A number held exactly as a sum of at most Capacity doubles: none zero, none overlapping, the smallest first.
template <int Capacity>
class ExactSum {
 public:
  std::span<const double> Terms() const { return {_Terms.data(), _Count}; }
  int GetSign() const { return _Count == 0 ? 0 : Sign(_Terms[_Count - 1]); }

  // Carries the value up through the terms, leaving behind what each addition rounds away.
  void Add(double value) {
    if (value == 0) return;
    std::size_t kept = 0;
    for (const double term : Terms()) {
      const double sum = value + term;
      const double termShare = sum - value;
      const double lost = (value - (sum - termShare)) + (term - termShare);
      if (lost != 0) _Terms[kept++] = lost;
      value = sum;
    }
    if (value != 0) _Terms[kept++] = value;
    _Count = kept;
  }

  void AddProduct(double sign, const auto& left, const auto& right) {
    for (const double a : left.Terms())
      for (const double b : right.Terms()) {
        const double product = a * b;
        Add(sign * std::fma(a, b, -product));
        Add(sign * product);
      }
  }

 private:
  std::array<double, Capacity> _Terms;
  std::size_t _Count = 0;
};

struct ExactVector {
  ExactVector(const MekMathPoint2D& from, const MekMathPoint2D& to) {
    x.Add(to.GetX());
    x.Add(-from.GetX());
    y.Add(to.GetY());
    y.Add(-from.GetY());
  }

  ExactSum<2> x, y;
};

ExactSum<16> ExactCross(const ExactVector& a, const ExactVector& b) {
  ExactSum<16> cross;
  cross.AddProduct(1, a.x, b.y);
  cross.AddProduct(-1, a.y, b.x);
  return cross;
}

ExactSum<16> ExactSquareNorm(const ExactVector& v) {
  ExactSum<16> norm;
  norm.AddProduct(1, v.x, v.x);
  norm.AddProduct(1, v.y, v.y);
  return norm;
}

// The size of the two products that a cross product subtracts.
double CrossMagnitude(const MekMathVector2D& a, const MekMathVector2D& b) {
  return std::abs(a.GetX() * b.GetY()) + std::abs(a.GetY() * b.GetX());
}

}  // namespace

int MekPolyExactArithmetic::Orientation2D(const MekMathPoint2D& a, const MekMathPoint2D& b, const MekMathPoint2D& c) {
  const double estimate = Cross(b - a, c - a);
  if (std::abs(estimate) > 4 * kRoundoff * CrossMagnitude(b - a, c - a)) return Sign(estimate);
  return ExactCross({a, b}, {a, c}).GetSign();
}

int MekPolyExactArithmetic::InCircle(const MekMathPoint2D& a, const MekMathPoint2D& b, const MekMathPoint2D& c,
                                     const MekMathPoint2D& point) {
  const MekMathVector2D rays[3] = {a - point, b - point, c - point};
  double estimate = 0, magnitude = 0;
  for (int i = 0; i < 3; ++i) {
    estimate += rays[i].SquareNorm() * Cross(rays[(i + 1) % 3], rays[(i + 2) % 3]);
    magnitude += rays[i].SquareNorm() * CrossMagnitude(rays[(i + 1) % 3], rays[(i + 2) % 3]);
  }
  if (std::abs(estimate) > 12 * kRoundoff * magnitude) return Sign(estimate);

  const ExactVector exactRays[3] = {{point, a}, {point, b}, {point, c}};
  ExactSum<3 * 2 * 16 * 16> determinant;
  for (int i = 0; i < 3; ++i)
    determinant.AddProduct(1, ExactSquareNorm(exactRays[i]),
                           ExactCross(exactRays[(i + 1) % 3], exactRays[(i + 2) % 3]));
  return determinant.GetSign();
}
