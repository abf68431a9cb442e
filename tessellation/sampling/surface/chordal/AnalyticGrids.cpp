// The chordal grid of an analytic surface is even in both directions, and its counts follow from the radii.

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/curve/ChordalSteps.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/chordal/ParameterLists.h"

namespace {

// The side of a square cell whose diagonal is one step.
constexpr double kSidePerStep = 0.707106;

// The ends keep the order in which the limits give them. Extent takes the absolute value, so a
// reversed range still yields a positive length for the counts, while CutIn passes low and high on
// unchanged.
struct Range {
  double Extent() const { return std::abs(high - low); }
  MekRawColldouble CutIn(int intervals) const { return EvenValues(low, high, intervals); }

  double low;
  double high;
};

Range RangeU(const MekSurLimits& limits) { return {limits.GetLow().GetParamU(), limits.GetHigh().GetParamU()}; }
Range RangeV(const MekSurLimits& limits) { return {limits.GetLow().GetParamV(), limits.GetHigh().GetParamV()}; }

// Empties both lists before the first check, so a failure leaves them empty.
// ChordalGridBuilder::ApplyFormula ignores the returned code and marches the surface when valuesU
// is empty, so a formula that gives up later must also do so before it fills a list. Callers test
// the result as a condition, so kFormulaDone has to convert to false.
MekTessSurface::FormulaCode Prepare(const MekSurface* surface, const MekSurLimits* limits, MekGeometricType kind,
                                    MekRawColldouble& valuesU, MekRawColldouble& valuesV) {
  valuesU.RemoveAll();
  valuesV.RemoveAll();
  if (!surface || !limits) return MekTessSurface::kFormulaNoInput;
  return surface->IsATypeOf(kind) ? MekTessSurface::kFormulaDone : MekTessSurface::kFormulaWrongKind;
}

// The count is cut down, not rounded, so callers add 0.75 or 1 first. NaN, as from an empty range
// divided by its own zero length, has to be caught before the cast and gives one interval.
int Intervals(double count) {
  if (std::isnan(count)) return 1;
  return FitsInInt(count) ? std::max(static_cast<int>(count), 1) : kMostChordalIntervals;
}

// A step of zero or less sets no limit, and neither does the infinite step that the builder passes
// when no step is active.
double WithinStep(double length, double step) { return step > 0 ? std::min(length, step) : length; }

// Along a straight direction, a remainder of less than a quarter of a step is spread over the others.
int StraightIntervals(double extent, double longest, double step) {
  // With a step of 3, an extent of 9.5 gives 3.17 + 0.75, cut to 3 intervals, and an extent of 10
  // gives 3.33 + 0.75, cut to 4. The step is thus a target: an interval can come out up to a
  // quarter longer.
  return Intervals(extent / WithinStep(longest, step) + 0.75);
}

// Dividing by perRadian turns the range into angles, and a run of n points has n - 1 intervals.
int ArcIntervals(double radius, const Range& range, double perRadian, double sag, double angle, double step) {
  return MekTessArcNbPoints(radius, range.low / perRadian, range.high / perRadian, sag, angle, step) - 1;
}

// The parameter for each radian, where a range that sweeps the angle is either an arc length or the angle itself.
std::optional<double> ParameterPerRadian(const Range& range, double sweptAngle, double radius) {
  // For radius 5 and a sweep of 2 radians, an extent of 10 is an arc length and gives 5, an extent
  // of 2 is the angle and gives 1, and an extent of 7 fits neither. At radius 1 both readings
  // agree, so the order of the tests does not matter.
  const double epsilon = MekTessInfo::GetMekTolerance().GetDirectionEpsilon();
  if (std::abs(range.Extent() - std::abs(sweptAngle) * radius) < epsilon) return radius;
  if (std::abs(range.Extent() - std::abs(sweptAngle)) < epsilon) return 1.0;
  return std::nullopt;
}

// Compares the surface's own limits with its own angles. The limits passed to the Tesselate
// methods may cover a part of it, whose extent would not match the full sweep.
std::optional<double> UPerRadian(const MekCanonicalSurface& surface, double radius) {
  return ParameterPerRadian(RangeU(surface.GetLimits()), surface.GetEndAngle() - surface.GetStartAngle(), radius);
}

// The formula takes v for an arc length, and so lays a grid of three parallels on a half sphere whose v is the latitude
// (its area comes out 15% short). The newest runs read v as they read u, but only where it is plainly the angle.
bool MeasuresLatitudesByTheirParameter() {
  return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_TessCodeL17QX4_1);
}

// The half angle of a chord that errs by sag is acos(1 - sag / radius). A sag above the radius is
// replaced by a fifth of it: the arc is then 1.287 radii, and a full circle gives 4.88 + 1, cut to
// 5 intervals.
int TorusIntervals(double radius, double sweptAngle, double sag, double step) {
  const double arc = 2 * std::acos(1 - (sag > radius ? radius / 5 : sag) / radius) * radius;
  return Intervals(radius * sweptAngle / WithinStep(arc, step) + 1);
}

}  // namespace

MekTessSurface::FormulaCode MekTessSurface::TesselatePlane(const MekSurface* surface, const MekSurLimits* limits,
                                                           double step, MekRawColldouble& valuesU,
                                                           MekRawColldouble& valuesV) {
  if (const FormulaCode failure = Prepare(surface, limits, MekPlaneType, valuesU, valuesV)) return failure;
  const auto cut = [&](const Range& range) {
    // A plane has no sag to keep, so the step alone decides. For a step of 10 the side is 7.07,
    // and an extent of 20 gives 2.83 + 0.75, cut to 3 intervals. Without a step there is one
    // interval.
    return range.CutIn(StraightIntervals(range.Extent(), range.Extent(), kSidePerStep * step));
  };
  valuesU = cut(RangeU(*limits));
  valuesV = cut(RangeV(*limits));
  return kFormulaDone;
}

MekTessSurface::FormulaCode MekTessSurface::TesselateCylinder(const MekSurface* surface, const MekSurLimits* limits,
                                                              double sag, double step, double angle,
                                                              MekRawColldouble& valuesU, MekRawColldouble& valuesV) {
  if (const FormulaCode failure = Prepare(surface, limits, MekCylinderType, valuesU, valuesV)) return failure;
  const auto& cylinder = static_cast<const MekCylinder&>(*surface);
  const std::optional<double> uPerRadian = UPerRadian(cylinder, cylinder.GetRadius());
  if (!uPerRadian) return kFormulaUnknownParameters;
  const Range inU = RangeU(*limits), inV = RangeV(*limits);
  // Around the axis the sag, angle and step all count; along v the surface is straight, so the
  // step alone cuts it.
  valuesU = inU.CutIn(ArcIntervals(cylinder.GetRadius(), inU, *uPerRadian, sag, angle, step));
  valuesV = inV.CutIn(StraightIntervals(inV.Extent(), inV.Extent(), step));
  return kFormulaDone;
}

MekTessSurface::FormulaCode MekTessSurface::TesselateCone(const MekSurface* surface, const MekSurLimits* limits,
                                                          double sag, double step, double angle,
                                                          MekRawColldouble& valuesU, MekRawColldouble& valuesV) {
  if (const FormulaCode failure = Prepare(surface, limits, MekConeType, valuesU, valuesV)) return failure;
  const auto& cone = static_cast<const MekCone&>(*surface);
  const Range inU = RangeU(*limits), inV = RangeV(*limits);
  // A cone's radius changes linearly along it, so the widest parallel of the range lies at one of
  // its ends. A count that keeps the sag there keeps it on the narrower parallels too.
  const double radius = std::max(cone.GetRadiusAt(inV.low), cone.GetRadiusAt(inV.high));
  valuesU = inU.CutIn(ArcIntervals(radius, inU, cone.GetUPerRadian(), sag, angle, step));
  valuesV = inV.CutIn(StraightIntervals(inV.Extent(), inV.Extent() / cone.GetVScale(), step));
  return kFormulaDone;
}

MekTessSurface::FormulaCode MekTessSurface::TesselateSphere(const MekSurface* surface, const MekSurLimits* limits,
                                                            double sag, double step, double angle,
                                                            MekRawColldouble& valuesU, MekRawColldouble& valuesV) {
  if (const FormulaCode failure = Prepare(surface, limits, MekSphereType, valuesU, valuesV)) return failure;
  const auto& sphere = static_cast<const MekSphere&>(*surface);
  const double radius = sphere.GetRadius(), south = sphere.GetStartLatitude(), north = sphere.GetEndLatitude();
  const std::optional<double> uPerRadian = UPerRadian(sphere, radius);
  if (!uPerRadian) return kFormulaUnknownParameters;
  const double vPerRadian = MeasuresLatitudesByTheirParameter()
                                ? ParameterPerRadian(RangeV(sphere.GetLimits()), north - south, radius).value_or(radius)
                                : radius;

  // Clamping 0 picks the latitude nearest the equator: 0 if the sphere's range spans it, else the
  // nearer end. Latitudes 0.5 to 1.2 give cos 0.5, or 0.88 of the radius. South must not exceed
  // north, as std::clamp requires.
  const double widestParallel = radius * std::cos(std::clamp(0.0, south, north));
  // With radius 10, sag 0.1 and the equator in range, the half angle is acos(0.99) = 0.1415 and
  // the arc 2.83. A full equator of 62.83 then gives 22.2 + 1, cut to 23 intervals, if neither
  // angle nor step is tighter.
  double halfAngle = widestParallel > sag ? std::acos(1 - sag / widestParallel) : MekPI;
  if (angle > 0) halfAngle = std::min(halfAngle, angle / 2);
  const double arc = WithinStep(2 * halfAngle * radius, kSidePerStep * step);

  const Range inU = RangeU(*limits), inV = RangeV(*limits);
  // Both lengths are arcs at the full radius, whatever the parameters measure: the factor is 1
  // where they are arc lengths and the radius where they are angles.
  const double lengthU = inU.Extent() * (radius / *uPerRadian), lengthV = inV.Extent() * (radius / vPerRadian);
  const bool needsMiddleU = sag >= widestParallel || lengthU / widestParallel > angle;
  const bool needsMiddleV = lengthV / radius > angle;
  // The minimum of two matters when the range is shorter than one arc, where the formula alone
  // would give a single interval.
  valuesU = inU.CutIn(std::max(Intervals(lengthU / arc + 1), needsMiddleU ? 2 : 1));
  valuesV = inV.CutIn(std::max(Intervals(lengthV / arc + 1), needsMiddleV ? 2 : 1));
  return kFormulaDone;
}

MekTessSurface::FormulaCode MekTessSurface::TesselateTorus(const MekSurface* surface, const MekSurLimits* limits,
                                                           double sag, double step, MekRawColldouble& valuesU,
                                                           MekRawColldouble& valuesV) {
  if (const FormulaCode failure = Prepare(surface, limits, MekTorusType, valuesU, valuesV)) return failure;
  const auto& torus = static_cast<const MekTorus&>(*surface);
  const double major = torus.GetMajorRadius(), minor = torus.GetMinorRadius();
  // A tube wider than the major radius makes the torus cross itself. It is refused while the lists
  // are still empty, so the builder marches it instead.
  if (minor > major) return kFormulaWrongKind;
  const Range inU = RangeU(*limits), inV = RangeV(*limits);
  // The outer equator, of radius major + minor, is the largest circle in u, so its count is enough
  // for the smaller ones. Dividing by the parameter per radian gives the swept angle that
  // TorusIntervals expects.
  valuesU = inU.CutIn(TorusIntervals(major + minor, inU.Extent() / torus.GetUPerRadian(), sag, step));
  valuesV = inV.CutIn(TorusIntervals(minor, inV.Extent() / torus.GetVPerRadian(), sag, step));
  return kFormulaDone;
}
