// One step of a march along a curve, by the longest chord that keeps the sag.
//
// The osculating circle gives a first guess. Samples along the chord then test it; if one strays, shorter chords to the
// samples are tried from the longest down, and the end is interpolated between the last that failed and the first that
// holds. Knots and the maximum length may shorten it further. A step that would leave only a stub before the end is
// pulled back to the middle of what remains, so that the last two chords are alike.

#include "tessellation/sampling/curve/ChordalSteps.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/geometry/curves/MekCurve.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurfaceEval.h"

namespace {

constexpr int kFewestSamples = 3, kUsualSamples = 5, kMostSamples = 9;
constexpr int kMostReductions = 100;
// A maximum length from this on is no limit.
constexpr double kUnlimitedLength = 1e10;
// Shares of the way to the end: a guess beyond the first goes all the way, and a step short of the second leaves no
// stub.
constexpr double kNearlyThere = 0.9;
constexpr double kMayLeaveStub = 0.7;

// The two things that can be marched along.
struct CurvePath {
  const MekCurve& curve;

  MekMathPoint PointAt(double parameter) const { return curve.EvalPoint(curve.CreateParam(parameter)); }
  MekTessChordalMoveCode MoveAt(double parameter, double sag, double& move) const {
    return MekTessChordalCurveMove(&curve, curve.CreateParam(parameter), sag, move);
  }
  // Skips the first knot and takes one fewer than there are arcs: for 3 arcs, the knots at indices
  // 1 and 2. A curve without a knot vector gives an empty span.
  std::span<const double> InnerKnots() const {
    const MekKnotVector* knots = curve.GetKnotVector();
    return knots ? knots->GetKnots().subspan(1, knots->GetNumberOfArcs() - 1) : std::span<const double>();
  }
};

struct IsoLinePath {
  const MekTessSurfaceEval& line;

  MekMathPoint PointAt(double parameter) const {
    MekMathPoint point;
    line.EvalIsoLinePoint(parameter, point);
    return point;
  }
  MekTessChordalMoveCode MoveAt(double parameter, double sag, double& move) const {
    return MekTessChordalIsoLineMove(&line, parameter, sag, move);
  }
  // With no knots to offer, StopAtStrayKnot has no effect on an iso line.
  std::span<const double> InnerKnots() const { return {}; }
};

// Finds the arc whose chord has the given sag on the osculating circle, then divides its length by
// the speed to get a parameter move. With radius 1, speed 1 and sag 0.02, sine is 0.199, halfAngle
// 0.2003 and move about 0.4006. move is written only for kChordalMoveFound.
MekTessChordalMoveCode MoveOnOsculatingCircle(const MekMathVector& first, const MekMathVector& second, double sag,
                                              double& move) {
  constexpr double kCusp = 1e9;
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  const double speed = first.Norm();
  if (speed <= tolerance.GetLengthEpsilon()) return kChordalMoveDegenerate;
  const double curvature = Cross(first, second).Norm() / (speed * speed * speed);
  // The negated form also catches a curvature that is not a number.
  if (!(curvature <= kCusp)) return kChordalMoveDegenerate;
  if (curvature < tolerance.GetCurvatureEpsilon()) return kChordalMoveStraight;

  const double radius = 1 / curvature;
  // A sag larger than the radius is treated as equal to it, where the chord is a diameter.
  const double depth = std::min(1.0, sag / radius);
  const double sine = std::sqrt(std::abs(2 - depth) * depth);
  // The first two terms of the arcsine series, which err on the short side: a sine of 1 gives
  // 1.167 rather than half of pi.
  const double halfAngle = sine + 0.1666666666 * sine * sine * sine;
  move = halfAngle * 2 * radius / speed;
  return kChordalMoveFound;
}

struct Station {
  double parameter;
  MekMathPoint point;
};

// From the chord's whole line, or from its start when it has no length.
double SquareDeviation(const MekMathPoint& point, const Station& start, const Station& end) {
  const MekMathVector chord = end.point - start.point, offset = point - start.point;
  if (!(chord.SquareNorm() > MekTessInfo::GetMekTolerance().GetChordEpsilon())) return offset.SquareNorm();
  // The cross product's length is the distance from the line times the chord's length, so dividing
  // the squares needs no root.
  return Cross(offset, chord).SquareNorm() / chord.SquareNorm();
}

struct StepLimits {
  double end, sag, minStep, maxStep, maxLength;
  int samples;
};

// Works out one step from _Start, with _Next as the candidate for its end. Guess sets the
// candidate, and the later stages of Take either keep it or bring it nearer to the start.
template <class Path>
class ChordalStep {
 public:
  ChordalStep(const Path& path, double start, const StepLimits& limits)
      : _Path(path), _Limits(limits), _Start(At(start)), _Next(_Start) {
    // A count outside 3 to 9 is replaced, not clamped: 12 gives 5 samples.
    if (_Limits.samples < kFewestSamples || _Limits.samples > kMostSamples) _Limits.samples = kUsualSamples;
  }

  // The outputs are written only when a step is taken.
  MekTessChordalStepCode Take(MekMathPoint& point, double& parameter, double& distance) {
    if (TolerantZero(_Limits.maxLength, MekTessInfo::GetMekTolerance().GetLengthEpsilon())) return kChordalNullLength;
    Guess();
    if (!FitSag()) return kChordalNoSignChange;
    StopAtStrayKnot();
    if (!FitLength()) return kChordalStillTooLong;

    distance = Length();
    // Exact comparison is enough, because a candidate that goes all the way carries _Limits.end
    // itself.
    const bool reachedEnd = _Next.parameter == _Limits.end;
    if (!reachedEnd) AvoidStub(distance);
    point = _Next.point;
    parameter = _Next.parameter;
    return reachedEnd ? kChordalEndReached : kChordalStepTaken;
  }

 private:
  Station At(double parameter) const { return {parameter, _Path.PointAt(parameter)}; }
  double Length() const { return _Start.point.DistanceTo(_Next.point); }
  bool IsTooLong() const { return _Limits.maxLength < kUnlimitedLength && Length() > _Limits.maxLength; }
  double SquareSag() const { return MekSquare(_Limits.sag); }
  // How much of the way to the end a parameter is.
  double Progress(double parameter) const { return (parameter - _Start.parameter) / (_Limits.end - _Start.parameter); }

  // Samples cut the interval into samples + 1 equal parts and leave out both ends: 5 samples
  // between 0 and 6 lie at 1, 2, 3, 4 and 5.
  double Sample(const Station& start, const Station& end, int rank) const {
    return start.parameter + rank * (end.parameter - start.parameter) / (_Limits.samples + 1);
  }

  double WorstSquareDeviation(const Station& start, const Station& end) const {
    double worst = 0.0;
    for (int rank = 1; rank <= _Limits.samples; ++rank)
      worst = std::max(worst, SquareDeviation(_Path.PointAt(Sample(start, end, rank)), start, end));
    return worst;
  }

  // A straight place puts no bound on the move and takes maxStep; a degenerate one, for which no
  // move was computed, takes minStep.
  double LocalMove(double parameter) const {
    double move = 0.0;
    const MekTessChordalMoveCode code = _Path.MoveAt(parameter, _Limits.sag, move);
    if (code == kChordalMoveStraight) return _Limits.maxStep;
    return std::min(code == kChordalMoveDegenerate ? _Limits.minStep : move, _Limits.maxStep);
  }

  // Scales the parameter step, which the chord's length follows only roughly, so a caller that
  // needs a given length has to measure again.
  void Shorten(double share) { _Next = At(_Start.parameter + std::abs(_Next.parameter - _Start.parameter) * share); }

  void Guess() {
    // minStep is applied last and so wins over a smaller maxStep.
    const double guess = _Start.parameter + std::max(LocalMove(_Start.parameter), _Limits.minStep);
    // Comparing with the end first keeps Progress from dividing by 0 when the march starts there.
    // From 0 towards 10, a guess of 9.2 becomes 10.
    _Next = At(guess >= _Limits.end || Progress(guess) > kNearlyThere ? _Limits.end : guess);
    if (IsTooLong()) Shorten(_Limits.maxLength / Length());
  }

  // After two passes that found no chord within the sag, the shortest one tried has to do.
  bool FitSag() {
    // The second pass starts from the shortest chord of the first: with 5 samples they go down to
    // 1/6 and then 1/36 of the guess.
    for (int pass = 0; pass < 2; ++pass) {
      // Copied because the samples stay spread over this chord while _Next changes.
      const Station longest = _Next;
      double failed = WorstSquareDeviation(_Start, longest);
      if (failed <= SquareSag()) return true;
      for (int rank = _Limits.samples; rank >= 1; --rank) {
        const Station shorter = At(Sample(_Start, longest, rank));
        const double deviation = WorstSquareDeviation(_Start, shorter);
        // At this point failed belongs to _Next, the chord one rank longer, as Interpolate
        // expects.
        if (deviation < SquareSag()) return Interpolate(shorter.parameter, deviation, failed);
        failed = deviation;
        _Next = shorter;
      }
    }
    return true;
  }

  // Between a chord that holds and the present one, which fails.
  bool Interpolate(double holding, double holdingSquareDeviation, double failingSquareDeviation) {
    // Roots are taken so that the interpolation works on lengths. With a sag of 0.1, a chord to 2
    // that strays by 0.06 and one to 3 that strays by 0.14 give -0.04 and 0.04, hence an end at
    // 2.5.
    const double below = std::sqrt(holdingSquareDeviation) - _Limits.sag;
    const double above = std::sqrt(failingSquareDeviation) - _Limits.sag;
    if (below * above > 0) return false;
    // After the sign test, equal values can only both be 0, which would make the quotient 0 / 0.
    _Next = At(above == below ? holding : (holding * above - below * _Next.parameter) / (above - below));
    return true;
  }

  // A corner at a knot can hide between the samples.
  void StopAtStrayKnot() {
    const std::span<const double> knots = _Path.InnerKnots();
    // Relies on knots in ascending order. A knot at the start itself is passed over, since
    // stopping there would give a step of no length.
    for (auto knot = std::upper_bound(knots.begin(), knots.end(), _Start.parameter);
         knot != knots.end() && *knot < _Next.parameter; ++knot) {
      const Station corner = At(*knot);
      if (SquareDeviation(corner.point, _Start, _Next) > SquareSag()) {
        _Next = corner;
        return;
      }
    }
  }

  bool FitLength() {
    // Aims 1 % below the limit because length need not shrink in proportion to the parameter. With
    // a limit of 10 and a chord of 12, the share is 0.825.
    for (int reduction = 0; reduction < kMostReductions && IsTooLong(); ++reduction)
      Shorten(_Limits.maxLength / Length() * 0.99);
    return !IsTooLong();
  }

  void AvoidStub(double& distance) {
    // The rest can be a stub only if most of the way is done and the local move from the candidate
    // reaches the end.
    if (Progress(_Next.parameter) < kMayLeaveStub || _Next.parameter + LocalMove(_Next.parameter) < _Limits.end) return;
    const Station end = At(_Limits.end);
    if (WorstSquareDeviation(_Next, end) > SquareSag()) return;
    const bool hasLength = distance >= MekTessInfo::GetMekTolerance().GetResolution();
    // A remainder at least half as long as this step is no stub. On a straight line from 0 to 10
    // at unit speed, a step to 8 leaves 2, less than 4, so the step ends at 5 instead.
    if (hasLength && end.point.DistanceTo(_Next.point) >= 0.5 * distance) return;

    const Station middle = At((_Start.parameter + _Limits.end) / 2);
    if (WorstSquareDeviation(middle, end) > SquareSag()) return;
    _Next = middle;
    distance = middle.point.DistanceTo(end.point);
  }

  // _Start is computed through At, which reads _Path, so _Path must stay declared first.
  Path _Path;
  StepLimits _Limits;
  Station _Start;
  Station _Next;
};

}  // namespace

MekTessChordalStepCode MekTessChordalCurveStep(const MekCurve* curve, const MekCrvLimits* limits,
                                               const MekCrvParam& current, double sag, double minStep, double maxStep,
                                               MekMathPoint& point, MekCrvParam& next, double& distance, int samples,
                                               double maxLength) {
  if (!curve) return kChordalNoCurve;
  if (!limits) return kChordalNoLimits;
  const StepLimits stepLimits{limits->GetHigh().GetParam(), sag, minStep, maxStep, maxLength, samples};
  // Seeded with the caller's value, so a failed step leaves that parameter as it was, though next
  // still takes current's reference.
  double parameter = next.GetParam();
  const auto code = ChordalStep(CurvePath{*curve}, current.GetParam(), stepLimits).Take(point, parameter, distance);
  next = MekCrvParam(parameter, current.GetReference());
  return code;
}

MekTessChordalStepCode MekTessChordalIsoLineStep(const MekTessSurfaceEval* line, const double* limits, double current,
                                                 double sag, double minStep, double maxStep, MekMathPoint& point,
                                                 double& next, double& distance, int samples, double maxLength) {
  if (!line) return kChordalNoCurve;
  if (!limits) return kChordalNoLimits;
  const StepLimits stepLimits{limits[1], sag, minStep, maxStep, maxLength, samples};
  return ChordalStep(IsoLinePath{*line}, current, stepLimits).Take(point, next, distance);
}

MekTessChordalMoveCode MekTessChordalCurveMove(const MekCurve* curve, const MekCrvParam& parameter, double sag,
                                               double& move) {
  // Cleared first, so that move is 0 whenever no move is found.
  move = 0.0;
  if (!curve) return kChordalMoveNoCurve;
  MekCrvEvalLocal local;
  curve->Eval(parameter, MekCrvEvalCommand::EvalUpToSecondDerivative, local);
  return MoveOnOsculatingCircle(local.GetFirstDerivative(), local.GetSecondDerivative(), sag, move);
}

MekTessChordalMoveCode MekTessChordalIsoLineMove(const MekTessSurfaceEval* line, double parameter, double sag,
                                                 double& move) {
  move = 0.0;
  if (!line) return kChordalMoveNoCurve;
  MekMathVector first, second;
  line->EvalIsoLineFirstDeriv(parameter, first);
  line->EvalIsoLineSecondDeriv(parameter, second);
  return MoveOnOsculatingCircle(first, second, sag, move);
}

// Counts the points, both ends included, that divide an arc within the sag, angle and step; an
// angle or step of 0 sets no limit. For radius 10, sag 0.1 and a quarter turn, turn is 0.283 and
// intervals 6.55, so 6 intervals and 7 points.
int MekTessArcNbPoints(double radius, double startAngle, double endAngle, double sag, double angle, double step) {
  constexpr int kIntervalsOnOverflow = 1500;
  // A sag over twice the radius would leave the arc cosine's domain, so any sag above the radius
  // counts as a fifth of it.
  double turn = 2 * std::acos(1 - (sag > radius ? 0.2 : sag / radius));
  if (angle > 0) turn = std::min(angle, turn);
  if (step > 0 && turn * radius > step) turn = step / radius;
  const double sweep = std::abs(endAngle - startAngle);
  const double intervals = sweep > 0 ? sweep / turn + 1 : 1.0;
  // With a sag of 0, turn is 0 and the quotient infinite, so the result is 1501.
  return (FitsInInt(intervals) ? static_cast<int>(intervals) : kIntervalsOnOverflow) + 1;
}

// Measures from the segment, not from its whole line as SquareDeviation does. For a segment from
// (0, 0, 0) to (4, 0, 0) and the point (6, 1, 0), along is 1.5, so the end is nearest and the
// result is 5.
double MekTessSquareDistToSegment(const MekMathPoint& point, const MekMathPoint& start, const MekMathPoint& end) {
  const MekMathVector segment = end - start;
  if (segment.SquareNorm() < MekTessInfo::GetMekTolerance().GetChordEpsilon()) return point.SquareDistanceTo(start);
  const double along = Dot(segment, point - start) / segment.SquareNorm();
  return point.SquareDistanceTo(along < 0 ? start : along > 1 ? end : start + along * segment);
}

// The normal is twice as long as the triangle's area; when its square is below threshold, the
// points are too nearly in line to span a plane. The result is then -1 with a distance of 0, which
// only the return value tells apart from a point on the plane.
int MekTessSquareDistToPlane(const MekMathPoint& point, const MekMathPoint& first, const MekMathPoint& second,
                             const MekMathPoint& third, double threshold, double& squareDistance) {
  const MekMathVector normal = Cross(second - first, third - first);
  const bool spansPlane = normal.SquareNorm() >= threshold;
  squareDistance = spansPlane ? MekSquare(Dot(first - point, normal)) / normal.SquareNorm() : 0.0;
  return spansPlane ? 0 : -1;
}
