/*
 * Builds a plane line from two distinct points and classifies how two such lines meet, using cross
 * products of their spans.
 */
#include "platform/math/MekMathLine2D.h"

#include <cmath>

#include "platform/math/MekTolerance.h"
#include "platform/system/MekError.h"

MekMathLine2D::MekMathLine2D(const MekMathPoint2D& first, const MekMathPoint2D& second)
    : _Origin(first), _Span(second - first) {
  if (_Span.SquareNorm() == 0) MekError::Throw(MekRIXInputError("NullDirection", "MekPlatform"));
}

MekMathLine2D::Meeting MekMathLine2D::Intersect(const MekMathLine2D& other, double& onThis, double& onOther) const {
  const MekTolerance& tolerance = MekGetDefaultTolerance();
  const MekMathVector2D offset = other._Origin - _Origin;
  const double length = _Span.Norm();
  const double turn = Cross(_Span, other._Span);
  if (std::abs(turn) <= tolerance.GetDirectionEpsilon() * length * other._Span.Norm())
    return std::abs(Cross(_Span, offset)) <= tolerance.GetLengthEpsilon() * length ? kCoincident : kApart;
  // For (0, 0)-(2, 0) and (1, -1)-(1, 1), turn is 4 and both parameters are 2 / 4 = 0.5.
  onThis = Cross(offset, other._Span) / turn;
  onOther = Cross(offset, _Span) / turn;
  return kCrossing;
}
