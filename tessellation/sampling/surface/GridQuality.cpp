// Measures of how far a discretisation really strays: the surface is sampled between its points, and compared with the
// segment or the plane that stands in its place and with the normals at those points.

#include <algorithm>
#include <initializer_list>

#include "platform/math/MekMathLine.h"
#include "platform/math/MekMathPlane.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/sampling/MekTessChecker.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

namespace {

// The rays of a fan, and the samples of a ray, lie at the tenths.
constexpr int kDivisions = 10;

// Below this length a chord is too short to give a dependable direction.
double ShortestSegment() { return 100 * MekTessInfo::GetMekTolerance().GetCurvatureEpsilon(); }

MekSurParam ParamOf(const MekTessPointOnSurface& point, const MekTessSurface& surface) {
  return {point.GetParamU(), point.GetParamV(), surface.GetReference()};
}

// The point at index / divisions of the way, in parameter space: index 3 of 10 lies at 0.3 in both
// U and V. The lower bound on the divisions avoids a division by zero, so that 0 samples yield the
// start alone.
MekSurParam Between(const MekSurParam& start, const MekSurParam& end, int index, int divisions) {
  const double fraction = static_cast<double>(index) / std::max(divisions, 1);
  MekSurParam param;
  param.SetParam(fraction, fraction, start, end);
  return param;
}

// Raises the sag and the angle to those of one sample, against a line or a plane and some normals.
template <class Flat>
void MeasureSample(const MekTessSurface& surface, const MekSurParam& param, const Flat& flat,
                   std::initializer_list<MekMathVector> normals, MekSurEvalLocal& local, double& sag, double& angle) {
  MekMathPoint sample;
  surface.GetPoint(param, local, sample);
  // Both results are running maxima, so a caller can pass the same two variables through many
  // samples and must set them beforehand.
  sag = std::max(sag, Distance(sample, flat));
  for (const MekMathVector& normal : normals) angle = std::max(angle, normal.GetAngleTo(local.GetNormal()));
}

}  // namespace

void MekTessSurface::VerifySegment(const MekTessPointOnSurface& start, const MekTessPointOnSurface& end,
                                   MekTessChecker& checker) const {
  // A degenerate segment adds nothing to the checker, not even the angle between its normals.
  if (start.GetSpacePoint()->DistanceTo(*end.GetSpacePoint()) < ShortestSegment()) return;
  const MekMathLine chord(*start.GetSpacePoint(), *end.GetSpacePoint());
  const int samples = checker.GetNumberOfSamples();
  // The two end normals are compared with each other first; the samples then compare the surface
  // normal with both of them.
  double sag = 0, angle = start.GetNormal().GetAngleTo(end.GetNormal());
  MekSurEvalLocal local;
  for (int index = 0; index <= samples; ++index)
    MeasureSample(*this, Between(ParamOf(start, *this), ParamOf(end, *this), index, samples), chord,
                  {start.GetNormal(), end.GetNormal()}, local, sag, angle);
  checker.AddValues(sag, angle);
}

// Sweeps the triangle with rays from the first corner to places on the opposite side, and samples
// along each ray. With 2 samples there are 3 rays of 3 places, both ends included, so the first
// corner is measured once per ray.
void MekTessSurface::VerifyTriangle(const MekTessPointOnSurface& first, const MekTessPointOnSurface& second,
                                    const MekTessPointOnSurface& third, MekTessChecker& checker) const {
  const MekMathPoint &a = *first.GetSpacePoint(), &b = *second.GetSpacePoint(), &c = *third.GetSpacePoint();
  // The norm of the cross product is twice the area. A flat triangle has no usable plane, so it is
  // left out of the statistics.
  if (Cross(c - a, b - a).Norm() < 100 * MekSquare(MekTessInfo::GetMekTolerance().GetLengthEpsilon())) return;
  const MekMathPlane plane(a, b, c);
  const MekMathVector &na = first.GetNormal(), &nb = second.GetNormal(), &nc = third.GetNormal();
  const int samples = checker.GetNumberOfSamples();
  // The widest angle between two corner normals is the floor for the samples that follow.
  double sag = 0, angle = std::max({na.GetAngleTo(nb), nb.GetAngleTo(nc), nc.GetAngleTo(na)});
  MekSurEvalLocal local;
  for (int ray = 0; ray <= samples; ++ray) {
    const MekSurParam target = Between(ParamOf(second, *this), ParamOf(third, *this), ray, samples);
    for (int index = 0; index <= samples; ++index)
      MeasureSample(*this, Between(ParamOf(first, *this), target, index, samples), plane, {na, nb, nc}, local, sag,
                    angle);
  }
  checker.AddValues(sag, angle);
}

// Works without a checker: it raises the caller's sag and angle and does not reset them. The
// target is a mere parameter, so its place and normal are evaluated here.
void MekTessSurface::VerifySegment(const MekTessPointOnSurface& point, const MekSurParam& target,
                                   MekSurEvalLocal& local, double& sag, double& angle) const {
  const MekMathPoint& start = *point.GetSpacePoint();
  MekMathPoint end;
  MekMathVector endNormal;
  GetPointAndNormal(target, local, end, endNormal);
  // When the target nearly coincides with the point, their difference gives no direction, so a
  // fixed one stands in and the angle is still measured.
  const MekMathLine chord(start, start.DistanceTo(end) > ShortestSegment() ? end - start : MekMathI);
  angle = std::max(angle, point.GetNormal().GetAngleTo(endNormal));
  // Both ends are left out: they lie on the chord, and their normals have just been compared.
  for (int index = 1; index < kDivisions; ++index)
    MeasureSample(*this, Between(ParamOf(point, *this), target, index, kDivisions), chord,
                  {point.GetNormal(), endNormal}, local, sag, angle);
}

void MekTessSurface::VerifyFan(const MekTessPointOnSurface& point, const MekSurParam& start, const MekSurParam& end,
                               MekSurEvalLocal& local, double& sag, double& angle) const {
  // The rays run from 1 to 9 tenths, so the two limits of the fan are not measured themselves.
  for (int ray = 1; ray < kDivisions; ++ray)
    VerifySegment(point, Between(start, end, ray, kDivisions), local, sag, angle);
}

void MekTessSurface::VerifyBox(const MekTessPointOnSurface& point, MekSurEvalLocal& local, double widthU, double widthV,
                               double& sag, double& angle) const {
  // The widths are cut at the limits of the surface, which also tames a width without limit. With
  // limits 0 to 0.6, a point at 0.5 and a width of 0.2, the box runs from 0.3 to 0.6.
  const double uLow = std::max(_Axes[0].low, point.GetParamU() - widthU);
  const double uHigh = std::min(_Axes[0].high, point.GetParamU() + widthU);
  const double vLow = std::max(_Axes[1].low, point.GetParamV() - widthV);
  const double vHigh = std::min(_Axes[1].high, point.GetParamV() + widthV);
  const MekSurParam corners[] = {
      {uLow, vLow, _Reference}, {uLow, vHigh, _Reference}, {uHigh, vLow, _Reference}, {uHigh, vHigh, _Reference}};
  for (int fan = 0; fan < 4; ++fan) VerifyFan(point, corners[fan], corners[(fan + 1) % 4], local, sag, angle);
}

void MekTessSurface::Verify(double& sag, double& angle) const {
  // The reset belongs here, at the top of the chain, because the methods below it just raise the
  // two values. The result is thus the worst over the boxes of all points on all lines.
  sag = angle = 0;
  MekSurEvalLocal local;
  for (const MekTessIsoLine* line = _FirstIsopar; line; line = line->GetNext())
    for (const MekTessPointOnSurface* point = line->GetFirstPoint(); point; point = point->GetNext())
      VerifyBox(*point, local, point->GetWidthU(), point->GetWidthV(), sag, angle);
}
