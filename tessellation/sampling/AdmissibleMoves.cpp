// How far a parameter may move before a limit is reached, estimated from the derivatives at one point.
//
// Near a point, a curve of speed |d1| and curvature k is its osculating circle: a parameter move m gives a chord whose
// sag is k |d1|² m² / 8 and turns the tangent by an angle a with 1 - cos a = k² |d1|² m² / 2. Each limit thus bounds
// m², and the smallest bound wins. Where the speed vanishes the second derivative stands in for the first. On a surface
// the same limits are quadratic forms in (du, dv), and the admissible moves are a box inside their level curve.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/MekMathVector.h"
#include "platform/math/MekMathVector2D.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"

namespace {

// On a straight stretch whose parameterisation slows down, the curve could stop and turn back. Gives the square of the
// move after which that may happen, or infinity.
double SquareMoveToStandstill(double squareSpeed, double squareAcceleration, double speedTimesAcceleration) {
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const double scale = tolerance.GetScale();
  const double epsilon = tolerance.GetDirectionEpsilon();
  constexpr double kNever = std::numeric_limits<double>::infinity();
  const bool slowsDown = scale * scale * squareAcceleration > epsilon && scale * speedTimesAcceleration < -epsilon;
  if (!slowsDown) return kNever;
  const double squareMove = squareSpeed / squareAcceleration;
  return squareMove > scale * scale * epsilon ? squareMove : kNever;
}

// From a squared move divided by the scale. No limit stays no limit.
double MoveFromSquare(double scaledSquare, double scale) {
  return scale * MekMathInfinite > scaledSquare ? std::sqrt(scaledSquare * scale) : scaledSquare;
}

// How a segment that is too long for the moves at its ends is shared out between them.
constexpr double kMoveWeight = 1.0;
constexpr double kMoveRatioLimit = 0.5;
constexpr double kMoveRatioRounding = 0.5;
constexpr int kDefaultMoveRatio = 2;

// How many moves cover a length; a sliver of a move does not count.
double CountMoves(double length, double move) {
  constexpr double kMostMoves = std::numeric_limits<int>::max();
  const double exact = length / move;
  if (exact >= kMostMoves) return kMostMoves;
  const double whole = std::trunc(exact);
  return exact - whole < 1000 * MekTessInfo::GetMekTolerance().GetDirectionEpsilon() ? whole : whole + 1;
}

// The signed offset of the new point from the end that allows the larger move.
double OffsetFromFreerEnd(double span, double largeMove, double smallMove) {
  const double large = kMoveWeight * largeMove;
  double small = kMoveRatioLimit * large;
  int ratio = kDefaultMoveRatio;
  if (!(small > smallMove)) {
    small = kMoveWeight * smallMove;
    ratio = RoundCountDown(large / small + kMoveRatioRounding, MekTessInfo::GetMekTolerance().GetRelativeEpsilon());
  }

  const double length = std::abs(span);
  if (length > 2 * large) {
    const double moves = CountMoves(length, large);
    return std::trunc(ratio * moves / (ratio + 1)) * span / moves;
  }
  if (small + large >= length) return ratio * span / (ratio + 1);
  return span > 0 ? large : -large;
}

// a du² + 2 b du dv + g dv²
struct QuadraticForm {
  double a, b, g;

  double Determinant() const { return a * g - b * b; }

  // The definite form with the same axes and the same eigenvalues, but for their signs.
  QuadraticForm MadeDefinite() const {
    const double spread = std::sqrt(MekSquare(a - g) + 4 * b * b);
    return {(a * g - 2 * b * b - a * a) / spread, -(a + g) * b / spread, (a * g - 2 * b * b - g * g) / spread};
  }
};

// The largest box inside the ellipse where a definite form equals the bound.
MekTessSurfaceZone BoxInEllipse(const QuadraticForm& form, double bound, double unlimited) {
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const double epsilon = tolerance.GetDirectionEpsilon();
  const double a = std::abs(form.a), b = std::abs(form.b), g = std::abs(form.g);
  if (const double product = a * g; product > tolerance.GetRelativeEpsilon()) {
    const double share = bound / (b * std::sqrt(product) + product);
    return {std::sqrt(std::abs(g * share)), std::sqrt(std::abs(a * share))};
  }
  if (g > epsilon) {
    const double dv = std::sqrt(bound / (2 * g));
    return {b <= epsilon ? unlimited : g / b * dv, dv};
  }
  if (a > epsilon) {
    const double du = std::sqrt(bound / (2 * a));
    return {du, b <= epsilon ? unlimited : a / b * du};
  }
  const double side = std::sqrt(bound / (2 * b + a + g));
  return {side, side};
}

}  // namespace

double MekTessSamplerData::EvaluateMove(const MekMathVector& first, const MekMathVector& second) const {
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const double scale = tolerance.GetScale(), squareScale = scale * scale;
  const double epsilon = tolerance.GetDirectionEpsilon();
  const double noLimit = scale * MekMathInfinite;

  const double squareSpeed = first.SquareNorm();
  const double squareAcceleration = second.SquareNorm();
  const bool hasSpeed = squareSpeed > epsilon;
  const double squareCurvature =
      hasSpeed ? Cross(first, second).SquareNorm() / (squareSpeed * squareSpeed * squareSpeed) : 0.0;

  // The sag moves are squared and divided by the scale; the angle moves are squared.
  double sagMove = noLimit, minimumSagMove = 0.0;
  const double squareBend = hasSpeed ? squareCurvature : squareAcceleration;
  if (squareScale * squareBend > tolerance.GetRelativeEpsilon()) {
    const double bend = scale * std::sqrt(squareBend) * (hasSpeed ? squareSpeed : 1.0);
    sagMove = Sag1DData() / bend;
    minimumSagMove = Sag1DMinData() / bend;
  }

  const double turn = hasSpeed ? squareCurvature * squareSpeed / 2 : std::sqrt(squareAcceleration) / scale;
  const bool turns = turn * squareScale >= epsilon;
  double angleMove = turns ? AngleData() / turn : noLimit * scale;
  double maximumAngleMove = turns ? AngleDataMax() / turn : noLimit * scale;
  if (hasSpeed && squareScale * squareCurvature < tolerance.GetRelativeEpsilon()) {
    const double standstill = SquareMoveToStandstill(squareSpeed, squareAcceleration, Dot(first, second));
    angleMove = std::min(angleMove, standstill);
    maximumAngleMove = std::min(maximumAngleMove, standstill);
  }

  if (sagMove * scale > angleMove && angleMove > squareScale * epsilon) sagMove = angleMove / scale;
  double move = MoveFromSquare(sagMove, scale);

  if (_StepActive) {
    double stepMove = noLimit;
    if (squareSpeed >= epsilon)
      stepMove = _Step / std::sqrt(squareSpeed);
    else if (squareScale * squareAcceleration >= epsilon)
      stepMove = std::sqrt(_Step / std::sqrt(squareAcceleration));
    if (move > stepMove && stepMove > tolerance.GetResolution()) move = stepMove;
  }

  if (!IsAdaptiveMode()) return move;
  const double minimumMove = MoveFromSquare(minimumSagMove, scale);
  if (minimumMove <= move) return move;
  return maximumAngleMove > squareScale * epsilon ? std::min(std::sqrt(maximumAngleMove), minimumMove) : minimumMove;
}

double MekTessSamplerData::EvaluateMove2D(const MekMathVector2D& first, const MekMathVector2D& second) const {
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const double scale = tolerance.GetScale();
  const double epsilon = tolerance.GetDirectionEpsilon();
  const double noLimit = scale * MekMathInfinite;

  const double squareSpeed = first.SquareNorm();
  const bool hasSpeed = squareSpeed > epsilon;
  const double curvature = hasSpeed ? std::abs(Cross(first, second)) / (std::sqrt(squareSpeed) * squareSpeed) : 0.0;
  const double bend = hasSpeed ? curvature : second.Norm();
  double sagMove = scale * bend > epsilon ? Sag2DData() / (hasSpeed ? bend * squareSpeed : bend) : noLimit;

  const double turn = hasSpeed ? curvature * curvature * squareSpeed / 2 : bend / scale;
  double angleMove = turn * scale * scale >= epsilon ? AngleData() / turn : noLimit * scale;
  if (hasSpeed && scale * curvature < tolerance.GetRelativeEpsilon()) {
    const double standstill = SquareMoveToStandstill(squareSpeed, second.SquareNorm(), Dot(first, second));
    if (angleMove * scale * scale > standstill) angleMove = standstill;
  }

  if (sagMove * scale > angleMove && angleMove > scale * tolerance.GetResolution()) sagMove = angleMove;
  return MoveFromSquare(sagMove, scale);
}

double MekTessSamplerData::EvaluatePosition(double start, double end, double startMove, double endMove) const {
  const double largestMove = std::max(startMove, endMove);
  if (MakesGridsRegular() || largestMove > NoLimit() || !(largestMove > 0)) return (start + end) / 2;

  const double margin = UsesTolerantTests() ? MekTessInfo::GetMekTolerance().GetLengthEpsilon() : 0.0;
  const bool startIsFreer = startMove >= endMove - margin && startMove > 0;
  return startIsFreer ? start + OffsetFromFreerEnd(end - start, startMove, endMove)
                      : end - OffsetFromFreerEnd(end - start, endMove, startMove);
}

void MekTessSamplerData::EvaluateBox(const std::array<double, 3>& coefficients, double bound, MekTessSurfaceZone& zone,
                                     int mode, bool takeMinimum) const {
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const double weight = mode == kLengthForm ? _Scale : mode == kAngleForm ? _Scale * _Scale : -1.0;
  if (mode == kLengthForm) bound /= _Scale;
  const auto scaled = [&](double coefficient) {
    return std::abs(weight * coefficient) < tolerance.GetDirectionEpsilon() ? 0.0 : weight * coefficient;
  };
  const auto merge = [&](double& width, double step) {
    width = takeMinimum ? std::min(width, step * _Scale) : std::max(width, step * _Scale);
  };

  const QuadraticForm form{scaled(coefficients[0]), scaled(coefficients[1]), scaled(coefficients[2])};
  const double determinant = form.Determinant();
  if (std::abs(determinant) > tolerance.GetRelativeEpsilon()) {
    const MekTessSurfaceZone box =
        BoxInEllipse(determinant < 0 ? form.MadeDefinite() : form, bound, NoLimit() / _Scale);
    merge(zone.u, box.u);
    merge(zone.v, box.v);
  } else if (form.b != 0) {
    // The form is flat along an oblique direction, which no box can exploit.
    const double trace = std::abs(form.a) + std::abs(form.g);
    const double side = std::sqrt(std::abs(bound / (trace > 0 ? trace : 2 * form.b)));
    merge(zone.u, side);
    merge(zone.v, side);
  } else if (form.a != 0) {
    merge(zone.u, std::sqrt(std::abs(bound / form.a)));
  } else if (form.g != 0) {
    merge(zone.v, std::sqrt(std::abs(bound / form.g)));
  }
}
