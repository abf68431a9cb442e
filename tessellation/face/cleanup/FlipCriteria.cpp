// Four ways to choose between the two diagonals of a quadrangle.
//
//        a                 a
//       / \               /|\       The current triangles are (a, b, d) and (b, c, d),
//      b---d     or      b | d      the flipped ones (a, b, c) and (a, c, d).
//       \ /               \|/
//        c                 c

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/math/MekPolyExactArithmetic.h"
#include "platform/math/MekPolyTriangleUtil.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"

namespace {

class Triangle {
 public:
  Triangle(const MekTessPoint& a, const MekTessPoint& b, const MekTessPoint& c)
      : _A(a), _B(b), _C(c), _Cross(Cross(b.Position() - a.Position(), c.Position() - a.Position())) {}

  double TwiceArea() const { return _Cross.Norm(); }

  // 1 for an equilateral triangle, 0 for a flat one.
  double ShapeFactor(double smallestSquareSum) const {
    const double squareSum = _A.SquareDistPtXyz(&_B) + _B.SquareDistPtXyz(&_C) + _C.SquareDistPtXyz(&_A);
    return squareSum > smallestSquareSum ? 2 * std::numbers::sqrt3 * TwiceArea() / squareSum : 0;
  }

  // The cosine of the largest angle between its normal and those of its corners.
  double Agreement() const {
    const MekMathVector normal = _Cross.Normalized();
    return std::min({Dot(normal, _A.GetNor()), Dot(normal, _B.GetNor()), Dot(normal, _C.GetNor())});
  }

  double CosineOfSharpestAngle() const {
    double lengths[3], height, cosines[3];
    MekPolyTriangleUtil::GetBarLengthsAndHeightAndCosines(_A.Position(), _B.Position(), _C.Position(), lengths, height,
                                                          cosines);
    return std::max({cosines[0], cosines[1], cosines[2]});
  }

 private:
  const MekTessPoint& _A;
  const MekTessPoint& _B;
  const MekTessPoint& _C;
  MekMathVector _Cross;
};

bool IsClearlyBelow(double value, double other, double absolute) {
  return other - value > ComparisonMargin(value, other, absolute);
}

// How well two triangles follow the normals of the surface.
struct PairAgreement {
  PairAgreement(const Triangle& first, const Triangle& second, double tolerance) {
    const double ofFirst = first.Agreement(), ofSecond = second.Agreement();
    _Worst = std::min(ofFirst, ofSecond);
    _Sum = ofFirst + ofSecond;
    _AreaOfWorse = (IsClearlyBelow(ofFirst, ofSecond, tolerance) ? first : second).TwiceArea();
  }

  bool IsReversed() const {
    constexpr double kCosineUpsideDown = 0.001 - 1;
    return IsClearlyBelow(_Worst, kCosineUpsideDown, 0);
  }

  double _Worst;
  double _Sum;
  double _AreaOfWorse;
};

}  // namespace

bool MekTessFace::NeedFlipBar_2DDelaunayCriteria(const MekTessPoint& a, const MekTessPoint& b, const MekTessPoint& c,
                                                 const MekTessPoint& d) {
  const MekMathPoint2D uvA(a.GetUv()), uvB(b.GetUv()), uvC(c.GetUv()), uvD(d.GetUv());
  return MekPolyExactArithmetic::InCircle(uvA, uvB, uvD, uvC) > 0 &&
         MekPolyExactArithmetic::Orientation2D(uvA, uvC, uvD) * MekPolyExactArithmetic::Orientation2D(uvA, uvB, uvC) >
             0;
}

bool MekTessFace::NeedFlipBar_TriangleAngleCriteria(const MekTessPoint& a, const MekTessPoint& b, const MekTessPoint& c,
                                                    const MekTessPoint& d, double& value) {
  const double current = std::max(Triangle(a, b, d).CosineOfSharpestAngle(), Triangle(b, c, d).CosineOfSharpestAngle());
  const double flipped = std::max(Triangle(a, b, c).CosineOfSharpestAngle(), Triangle(a, c, d).CosineOfSharpestAngle());
  value = std::max(current, flipped);
  return current > flipped;
}

bool MekTessFace::NeedFlipBar_ShapeFactorCriteria(const MekTessPoint& a, const MekTessPoint& b, const MekTessPoint& c,
                                                  const MekTessPoint& d, double values[2], const double* parameters) {
  if (!parameters) return false;
  const double tolerance = parameters[0], smallest = parameters[1];
  const double current = std::min(Triangle(a, b, d).ShapeFactor(smallest), Triangle(b, c, d).ShapeFactor(smallest));
  const double flipped = std::min(Triangle(a, b, c).ShapeFactor(smallest), Triangle(a, c, d).ShapeFactor(smallest));

  // A tie goes to the diagonal that rises in both u and v, so that a regular grid is cut alike everywhere.
  const bool isTie = std::abs(current - flipped) < tolerance;
  const bool flip = isTie ? (c.GetUv()[1] - a.GetUv()[1]) * (c.GetUv()[0] - a.GetUv()[0]) > 0 : current < flipped;
  values[0] = flip && !isTie ? flipped : current;
  values[1] = flip ? current : flipped;
  return flip;
}

bool MekTessFace::NeedFlipBar_NormalCriteria(const MekTessPoint& a, const MekTessPoint& b, const MekTessPoint& c,
                                             const MekTessPoint& d, double& worst, double& gain, double& sumCurrent,
                                             double& sumFlipped, const double* parameters) {
  if (!parameters) return false;
  const double tolerance = parameters[0], areaTolerance = parameters[1];
  const PairAgreement current({a, b, d}, {b, c, d}, tolerance), flipped({a, b, c}, {a, c, d}, tolerance);
  sumCurrent = current._Sum;
  sumFlipped = flipped._Sum;

  // Where either diagonal leaves a triangle upside down, the smaller such triangle is the lesser evil.
  if (MekTessInfo::TessRegularize() != kRegularizeFittedGrid && current.IsReversed() && flipped.IsReversed()) {
    const bool flip = IsClearlyBelow(flipped._AreaOfWorse, current._AreaOfWorse, areaTolerance);
    worst = flip ? flipped._Worst : current._Worst;
    gain = 1;
    return flip;
  }

  const bool flip = IsClearlyBelow(current._Worst, flipped._Worst, tolerance);
  const bool differ = flip || IsClearlyBelow(flipped._Worst, current._Worst, tolerance);
  worst = std::min(current._Worst, flipped._Worst);
  gain = differ ? std::abs(current._Worst - flipped._Worst) : 0;
  return flip;
}
