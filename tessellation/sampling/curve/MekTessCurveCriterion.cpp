/*
 * Works out how far the parameter may move from a point, and rejects segments that go further or
 * bend too much. A general curve gets a zone for each point, and its segments are tested for
 * length, then angle, then distance from the end tangents. Where all points share one zone, only
 * the length is tested. For a circle that zone comes from the radius and the sampler's limits
 * before any point is evaluated. Construction order matters: the base constructor asks the curve
 * for derivatives, and sharing a zone later cancels them.
 */
#include "tessellation/sampling/curve/MekTessCurveCriterion.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/curves/MekSpecialCurves.h"
#include "platform/geometry/surfaces/MekRevolutionSurface.h"
#include "platform/math/MekMathCircle.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessCheckResult.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/curve/MekTessCurve.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"

namespace {

// An angle whose cosine is above these is so small that it was asked for on purpose, and holds on short chords too.
constexpr double kStrictAngleCosine = 0.98;
// As angles, these are about 11.48 and 11.25 degrees. A limit of 11.4 degrees therefore counts as
// strict normally, but not in adaptive mode.
constexpr double kStrictAngleCosineWhenAdaptive = 0.9807853;
// A chord is square to a tangent when the squared cosine between them is below this.
constexpr double kSquareCosineOfRightAngle = 0.001;

bool TrustsVerySlowTangents() { return InUnversionedRun(); }

// The result has unit length even where the curve stops, which the cross and dot products in
// CheckSegment rely on. On (t², t³) at t = 0 the first derivative is zero and the second is (2,
// 0), so the tangent becomes (1, 0). If both are negligible, the X axis stands in.
MekMathVector UnitTangent(const MekCrvEvalLocal& local) {
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  // This limit is compared with a squared norm, not with a speed.
  const double nullSpeed =
      TrustsVerySlowTangents() ? 100 * tolerance.GetRelativeEpsilon() : tolerance.GetDirectionEpsilon();
  if (local.GetFirstDerivative().SquareNorm() > nullSpeed) return local.GetFirstDerivative().Normalized();
  const MekMathVector& second = local.GetSecondDerivative();
  const bool accelerates = MekSquare(tolerance.GetScale()) * second.SquareNorm() > tolerance.GetDirectionEpsilon();
  return accelerates ? second.Normalized() : MekMathI;
}

// Rejects a segment that is longer, by more than the margin, than the move allowed at one of its ends.
bool RejectLongSegment(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end, double margin,
                       MekTessCheckResult& result) {
  // The absolute value allows a polyline that runs down in parameter.
  const double length = std::abs(end.GetParameter() - start.GetParameter());
  const double startMove = start.GetZone()->move, endMove = end.GetZone()->move;
  if (!(length > std::min(startMove, endMove) + margin)) return false;
  result.SetObjectIsACurve();
  // When both moves are exceeded, the first zone is named. With moves 3 and 2, a length of 2.5
  // names the second zone and a length of 4 the first.
  result.SetReasonIsZone(length > startMove ? MekTessCheckResult::kFirstZone : MekTessCheckResult::kSecondZone);
  return true;
}

// An arc of angle a on radius r has a sag of about r·a²/8, so a²·r is eight sags and
// sqrt(eightSags·r) is the longest arc within the sag. With radius 10, eightSags 0.08 and angle
// 0.5, 2.5 exceeds 0.08 and the step is sqrt(0.8), about 0.894. With angle 0.05, 0.025 does not,
// and the step is 0.5.
double ArcStep(const MekTessSamplerData& limits, double radius, double sagFactor) {
  // Zero means a factor of 1. A factor of 0.5 shortens a step set by the sag to about 0.707 of its
  // length, and leaves one set by the angle alone.
  const double share = sagFactor != 0 ? sagFactor : 1.0;
  const double eightSags = limits.Sag1DData() * share;
  const double eightMinimumSags = limits.Sag1DMinData() * share;
  const auto eightSagsAt = [radius](double angle) { return angle * angle * radius; };

  if (eightSagsAt(limits.Angle()) > eightSags) return std::sqrt(eightSags * radius);
  if (!IsAdaptiveMode() || eightSagsAt(limits.Angle()) > eightMinimumSags) return limits.Angle() * radius;
  // Reached only in adaptive mode, when the normal angle would give less than the minimum sag. The
  // step then grows until it meets that sag or the maximum angle, whichever comes first.
  if (eightSagsAt(limits.AngleMax()) > eightMinimumSags) return std::sqrt(eightMinimumSags * radius);
  return limits.AngleMax() * radius;
}

MekMathVector DirectionOrX(const MekMathVector& vector) {
  return vector.SquareNorm() > 0 ? vector.Normalized() : MekMathI;
}

// Only the support of a supported curve is examined; a profile of another kind gives false, even
// if it is itself a circle.
bool StandsOnCircle(const MekCurve* profile) {
  const MekSupportedCurve* supported = MekCast<MekSupportedCurve>(profile);
  const MekCurve* support = supported ? supported->GetSupport() : nullptr;
  const auto form = support && support->HasMathCurve() ? support->CreateMathCurve() : nullptr;
  return form && form->IsATypeOf(MekMathCurve::kCircleType);
}

bool KeepsSagOnRoundSurfaces() {
  return MekTessInfo::LocalTessellation() && MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_OutOfSag);
}

}  // namespace

// The limits are bound by reference here, so a later ChangeSamplerData on the sampler does not
// reach a criterion that already exists.
MekTessCurveCriterion::MekTessCurveCriterion(MekTessCurve& curve, const MekTessSamplerData* limits)
    : _Limits(limits ? *limits : *curve.GetCurveSampler()->GetSamplingData()),
      _ZoneArena(*curve.GetCurveSampler()->GetTemporaryMemoryManager()) {
  curve.GetCommand() |= MekCrvEvalCommand::EvalFirstDerivative | MekCrvEvalCommand::EvalSecondDerivative;
}

MekTessCurveZone MekTessCurveCriterion::ZoneAt(const MekCrvEvalLocal& local) const {
  return {_Limits.EvaluateMove(local.GetFirstDerivative(), local.GetSecondDerivative()), UnitTangent(local)};
}

// Zones come from the sampler's own arena, so a point's zone must not be read after that arena is
// reset.
MekTessCurveZone* MekTessCurveCriterion::ComputeZone(const MekCrvEvalLocal& local) {
  return _ZoneArena.Create<MekTessCurveZone>(ZoneAt(local));
}

void MekTessCurveCriterion::CheckSegment(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end,
                                         MekTessCheckResult& result) const {
  const double margin = UsesTolerantTests() ? MekTessInfo::GetMekTolerance().GetLengthEpsilon() : 0.0;
  if (RejectLongSegment(start, end, margin, result)) return;

  const MekMathVector chord = *end.GetSpacePoint() - *start.GetSpacePoint();
  const MekMathVector& startTangent = start.GetZone()->tangent;
  const MekMathVector& endTangent = end.GetZone()->tangent;
  const auto missesFarEnd = [&](const MekMathVector& tangent) {
    // As the tangent has unit length, this is the squared distance from the segment's far end to
    // the tangent line. Tangent (1, 0, 0) and chord (3, 4, 0) give 16.
    return Cross(tangent, chord).SquareNorm() > _Limits.Sag1DSquareEstimation();
  };
  if (TurnsTooMuch(startTangent, endTangent, chord)) {
    result.SetObjectIsACurve();
    result.SetReasonIsAngle();
  } else if (missesFarEnd(startTangent) || missesFarEnd(endTangent)) {
    result.SetObjectIsACurve();
    result.SetReasonIsTangent();
  }
}

// A chord of only a few sags may turn by more than the angle, unless it doubles back.
bool MekTessCurveCriterion::TurnsTooMuch(const MekMathVector& startTangent, const MekMathVector& endTangent,
                                         const MekMathVector& chord) const {
  const double cosine = Dot(startTangent, endTangent);
  // A smaller cosine is a larger angle, so only turns beyond the limit go on to the tests below.
  if (!(cosine < _Limits.AngleDotData())) return false;
  const bool isLong = chord.SquareNorm() > _Limits.Sag1DSquareEstimation();
  const bool isStrict =
      _Limits.AngleDotData() > (IsAdaptiveMode() ? kStrictAngleCosineWhenAdaptive : kStrictAngleCosine);
  // Comparing squares avoids a root and a division by the chord's length. The limit corresponds to
  // about 88.2 degrees or more from the tangent, and a chord of zero length does not count as
  // sideways.
  const bool leavesSideways =
      MekSquare(Dot(startTangent, chord)) < kSquareCosineOfRightAngle * startTangent.SquareNorm() * chord.SquareNorm();
  return isLong || isStrict || leavesSideways || cosine < 0;
}

MekTessCurveZone* MekTessCurve3DCriterion::ComputeZone(const MekCrvEvalLocal& local) {
  // Only the first call reads the evaluation. Every point then refers to this one member, not to
  // the arena, so the zone lasts as long as the criterion.
  if (!_HasZone) ShareZone(ZoneAt(local));
  return &_Zone;
}

// The tangents must stay out of this check: a fixed-step zone is filled with a move only, and its
// tangent keeps the default value.
void MekTessCurve3DCriterion::CheckSegment(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end,
                                           MekTessCheckResult& result) const {
  RejectLongSegment(start, end, MekTessInfo::GetMekTolerance().GetResolution(), result);
}

void MekTessCurve3DCriterion::ShareZone(const MekTessCurveZone& zone) {
  _Zone = zone;
  _HasZone = true;
  // This replaces the flags instead of adding to them, so the zone has to be computed from the
  // derivatives before it is shared.
  _Curve.GetCommand() = MekCrvEvalCommand::EvalPoint;
}

MekTessFixedStepCurveCriterion::MekTessFixedStepCurveCriterion(MekTessCurve& curve, double ratio, double radius,
                                                               double sagFactor)
    : MekTessCurve3DCriterion(curve) {
  const double resolution = MekTessInfo::GetMekTolerance().GetResolution();
  double length = ArcStep(_Limits, radius, sagFactor);
  // With a resolution of 0.001, a step of 0.0004 becomes 0.002. The explicit step limit is applied
  // afterwards, so it wins over this minimum.
  if (length < resolution) length = 2 * resolution;
  if (_Limits.IsStepActive()) length = std::min(length, _Limits.Step());
  // Turns the length into a parameter move: 0.894 at a ratio of 0.1 gives 0.0894. Since the zone
  // now exists, ComputeZone never evaluates one.
  ShareZone({.move = length * ratio});
}

double AngleSweptOnCircle(const MekCurve& curve, const MekMathCircle& circle, double low, double high) {
  const auto directionAt = [&](double parameter) {
    return DirectionOrX(curve.EvalPoint(curve.CreateParam(parameter)) - circle.GetCenter());
  };
  return directionAt(low).GetAngleTo(directionAt(high), DirectionOrX(circle.GetNormal()));
}

// Measures over the first half of the limits because the ends of a full circle coincide and would
// show no angle. For radius 10 and limits 0 to 2π, the half sweep is π and the ratio π / (π·10) =
// 0.1. One ratio serves the whole curve, so the parameter must advance evenly with the angle.
double ParameterPerLength(const MekCurve& curve, const MekMathCircle& circle, double fallback) {
  const double start = curve.GetLimits().GetLow().GetParam();
  const double middle = curve.GetLimits().GetParamAt(0.5).GetParam();
  const double angle = AngleSweptOnCircle(curve, circle, start, middle);
  return angle > 0 ? (middle - start) / (angle * circle.GetRadius()) : fallback;
}

bool HalvesSagOfCirclesOn(const MekSurface& surface) {
  if (!KeepsSagOnRoundSurfaces()) return false;
  const MekSurface* base = surface.GetUnderlyingSurface();
  if (base->IsATypeOf(MekSphereType) || base->IsATypeOf(MekTorusType)) return true;
  const MekRevolutionSurface* revolution = MekCast<MekRevolutionSurface>(base);
  // A revolution counts if its iso lines are circular both ways or its profile lies on a circle;
  // one with a straight profile keeps the whole sag.
  return revolution &&
         (revolution->GetCircularIsoLines() == kBothIsoDirections || StandsOnCircle(revolution->GetProfile()));
}
