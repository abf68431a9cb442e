/*
 * Sets the parameter steps that a surface sample allows, and estimates how far a curve between two
 * samples bows away from its chord. Both work with lengths in space, which the first derivatives
 * or the space points provide.
 */
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"

#include <algorithm>

#include "platform/geometry/surfaces/MekSurEvalLocal.h"
#include "platform/geometry/surfaces/MekSurParam.h"
#include "platform/math/MekMathLine.h"
#include "tessellation/sampling/SamplingModes.h"

MekTessPointOnSurface::MekTessPointOnSurface(const MekSurParam& param, MekMathPoint* point, const MekMathVector& normal,
                                             MekTessPointOnSurface* previous, MekTessPointOnSurface* next,
                                             const MekTessSurfaceZone* zone, const MekSurEvalLocal* local)
    : MekTessSamplePoint(point, previous, next),
      _Uv{param.GetParamU(), param.GetParamV()},
      _Widths{zone ? zone->u : NoLimit(), zone ? zone->v : NoLimit()},
      _Normal(normal),
      _Zone(zone) {
  if (zone && local && LimitsAspectRatio()) LimitWidthRatio(*local);
}

// A width times the speed in its direction approximates the step's length in space. With a ratio
// of 4, widths 10 and 1 and speeds 1 and 2, the lengths are 10 and 2; the first is cut to 8, and
// so is its width. Where the speed is negligible, the bare width stands in for the length and is
// itself left alone, which avoids dividing by almost zero.
void MekTessPointOnSurface::LimitWidthRatio(const MekSurEvalLocal& local) {
  const double ratio = LargestAspectRatio();
  const double resolution = MekTessInfo::GetMekTolerance().GetResolution();
  const double speedU = local.GetFirstDerivativeU().Norm();
  const double speedV = local.GetFirstDerivativeV().Norm();
  double lengthU = speedU > resolution ? _Widths[0] * speedU : _Widths[0];
  const double lengthV = speedV > resolution ? _Widths[1] * speedV : _Widths[1];
  if (lengthU > ratio * lengthV) {
    lengthU = ratio * lengthV;
    if (speedU > resolution) _Widths[0] = lengthU / speedU;
  }
  if (lengthV > ratio * lengthU && speedV > resolution) _Widths[1] = ratio * lengthU / speedV;
}

// The tangents are copies, rescaled to a third of the chord so that only their directions count;
// if either is zero, both are used as given. For a chord of length 3 with unit tangents straight
// up at the start and straight down at the end, both samples lie 0.147 + 0.063 = 0.21 off the
// chord.
double MekTessPointOnSurface::EvalMaxDistanceToCubic(const MekTessPointOnSurface& other, MekMathVector startTangent,
                                                     MekMathVector endTangent) const {
  const MekMathPoint& start = *GetSpacePoint();
  const MekMathVector chord = *other.GetSpacePoint() - start;
  const double third = chord.Norm() / 3;
  // Points that coincide give no direction for the line below, so the tiny length itself is the
  // answer.
  if (third < MekTessInfo::GetMekTolerance().GetResolution()) return third;
  if (startTangent.SquareNorm() != 0 && endTangent.SquareNorm() != 0) {
    startTangent = third * startTangent.Normalized();
    endTangent = third * endTangent.Normalized();
  }
  // The Hermite cubic at 0.3 and at 0.7.
  const MekMathPoint early = start + 0.216 * chord + 0.147 * startTangent - 0.063 * endTangent;
  const MekMathPoint late = start + 0.784 * chord + 0.063 * startTangent - 0.147 * endTangent;
  const MekMathLine line(start, chord);
  return std::max(Distance(early, line), Distance(late, line));
}
