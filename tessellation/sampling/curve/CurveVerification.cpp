// Measures a polyline against its curve by plain sampling, trusting none of the criterion's estimates.

#include <algorithm>
#include <utility>

#include "platform/math/MekMathLine.h"
#include "platform/system/MekScopeExit.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/sampling/MekTessChecker.h"
#include "tessellation/sampling/curve/MekTessCurve.h"

// The second derivative is requested because GetPointAndTangent may fall back on it. The guard
// puts the usual command back on every way out, so later evaluations through _Command cost no more
// than before.
bool MekTessCurve::EvalPointAndTangent(const MekCrvParam& parameter, MekMathPoint& point, MekMathVector& tangent) {
  const MekCrvEvalCommand usual = std::exchange(_Command, MekCrvEvalCommand::EvalUpToSecondDerivative);
  const MekScopeExit restore([&] { _Command = usual; });
  MekCrvEvalLocal local;
  Eval(parameter, local);
  return GetPointAndTangent(local, point, tangent);
}

bool MekTessCurve::GetPointAndTangent(const MekCrvEvalLocal& local, MekMathPoint& point, MekMathVector& tangent) {
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  point = local.GetPoint();
  // Where the first derivative vanishes, the curve leaves the point along its second derivative,
  // so that direction stands in for the tangent.
  if (100 * local.GetFirstDerivative().Norm() >= tolerance.GetDirectionEpsilon()) {
    tangent = local.GetFirstDerivative().Normalized();
    return true;
  }
  const MekMathVector& second = local.GetSecondDerivative();
  const bool accelerates = 100 * second.Norm() * tolerance.GetScale() >= tolerance.GetDirectionEpsilon();
  tangent = accelerates ? second.Normalized() : MekMathVector();
  return accelerates;
}

void MekTessCurve::VerifyPoints(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end, double& sag,
                                double& angle) {
  constexpr int kIntervals = 30;
  _Command |= MekCrvEvalCommand::EvalUpToFirstDerivative;

  MekMathPoint startPoint, endPoint;
  MekMathVector startTangent, endTangent;
  EvalPointAndTangent(ParamAt(start.GetParameter()), startPoint, startTangent);
  EvalPointAndTangent(ParamAt(end.GetParameter()), endPoint, endTangent);
  // On a closed segment the ends coincide and the chord has no direction. The line then passes
  // through the start along its tangent, and the sag is the distance from that tangent.
  const bool hasLength = 100 * startPoint.DistanceTo(endPoint) > MekTessInfo::GetMekTolerance().GetLengthEpsilon();
  const MekMathLine chord(startPoint, hasLength ? endPoint - startPoint : startTangent);

  sag = 0.0;
  angle = startTangent.GetAngleTo(endTangent);
  // Negative on a curve that runs downwards; the samples then descend from start to end as well.
  const double span = end.GetParameter() - start.GetParameter();
  for (int index = 1; index < kIntervals; ++index) {
    MekMathPoint point;
    MekMathVector tangent;
    EvalPointAndTangent(ParamAt(start.GetParameter() + index * span / kIntervals), point, tangent);
    sag = std::max(sag, Distance(point, chord));
    // Comparing each of the 29 inner tangents with both ends catches a bend that turns back: an
    // S-shaped piece can have parallel end tangents, and so a first angle of 0, yet turn
    // noticeably in between.
    angle = std::max({angle, startTangent.GetAngleTo(tangent), endTangent.GetAngleTo(tangent)});
  }
}

void MekTessCurve::VerifySegment(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end,
                                 MekTessChecker& checker) {
  double sag, angle;
  VerifyPoints(start, end, sag, angle);
  checker.AddValues(sag, angle);
}
