// Curves in the (u, v) of a surface.

#include <cmath>
#include <utility>

#include "platform/geometry/curves/MekPEllipse.h"
#include "platform/geometry/curves/MekPLine.h"
#include "platform/geometry/curves/MekPNurbs.h"
#include "platform/math/MekMathBox.h"
#include "platform/math/MekTolerance.h"

namespace {

// The interval is cut into 64 equal parts, which gives 63 inner samples; the two ends are added
// apart.
constexpr int kBoxSamples = 64;

// The relative difference below which a slope is nil and two half axes are equal.
constexpr double kRoundingNoise = 1e-12;

// Gives each pole a third coordinate of 0, so that MekPNurbs can hand its planar poles to a
// MekNurbsCurve, which evaluates in space.
std::vector<MekMathPoint> InPlaneZ0(const std::vector<MekMathPoint2D>& poles) {
  std::vector<MekMathPoint> lifted;
  lifted.reserve(poles.size());
  for (const MekMathPoint2D& pole : poles) lifted.emplace_back(pole.GetX(), pole.GetY(), 0);
  return lifted;
}

}  // namespace

MekSurParam MekPCurve::EvalParamOnSurface(const MekCrvParam& param) const {
  MekPCurveDerivatives uv;
  DeriveOnSurface(param.GetParam(), 0, uv);
  return _Surface->CreateParam(uv[0].GetX(), uv[0].GetY());
}

MekSurParam MekPCurve::EvalParamOnSurface(const MekCrvParam& param, MekMathVector2D& first,
                                          MekMathVector2D& second) const {
  MekPCurveDerivatives uv;
  DeriveOnSurface(param.GetParam(), 2, uv);
  first = uv[1];
  second = uv[2];
  return _Surface->CreateParam(uv[0].GetX(), uv[0].GetY());
}

// The box grows from points on the curve, so on a bent curve an extremum between two samples can
// lie outside it.
MekSurLimits MekPCurve::GetBoxOnSurface(const MekCrvLimits& limits) const {
  MekMathBox box;
  const auto add = [&](const MekCrvParam& param) {
    const MekSurParam uv = EvalParamOnSurface(param);
    box.AddInside({uv.GetParamU(), uv.GetParamV(), 0});
  };
  add(limits.GetLow());
  add(limits.GetHigh());
  // On a p-line u and v are linear in t, so the two ends already span the box.
  if (!IsATypeOf(MekPLineType))
    for (int sample = 1; sample < kBoxSamples; ++sample) add(limits.GetParamAt(double(sample) / kBoxSamples));
  // A curve of degree 1 turns only at its knots, so adding them makes its box exact. The strict
  // comparisons skip the ends and the knots outside: for limits 0 to 2 and knots 0, 0, 1, 2, 2
  // only 1 is added.
  if (const MekKnotVector* knots = GetKnotVector())
    for (const double knot : knots->GetKnots())
      if (limits.GetLow().GetParam() < knot && knot < limits.GetHigh().GetParam()) add(CreateParam(knot));
  return {box.GetLow().GetX(), box.GetLow().GetY(), box.GetHigh().GetX(), box.GetHigh().GetY(),
          _Surface->GetParamReference()};
}

// The chain rule.
void MekPCurve::Derive(double t, int order, MekCrvDerivatives& derivatives) const {
  MekPCurveDerivatives uv;
  DeriveOnSurface(t, order, uv);
  MekSurDerivatives s;
  _Surface->AnnounceEvaluation();
  _Surface->Derive(uv[0].GetX(), uv[0].GetY(), order, s);
  const auto firstForm = [&](const MekMathVector2D& a) { return a[0] * s._Su + a[1] * s._Sv; };
  // Symmetric in a and b. With a equal to b the mixed term comes out twice, as the second
  // derivative needs.
  const auto secondForm = [&](const MekMathVector2D& a, const MekMathVector2D& b) {
    return a[0] * b[0] * s._Suu + (a[0] * b[1] + a[1] * b[0]) * s._Suv + a[1] * b[1] * s._Svv;
  };
  derivatives[0] = s._S;
  if (order < 1) return;
  derivatives[1] = firstForm(uv[1]);
  if (order < 2) return;
  derivatives[2] = firstForm(uv[2]) + secondForm(uv[1], uv[1]);
  if (order < 3) return;
  const double du = uv[1][0], dv = uv[1][1];
  // The factor 3 is 1 from differentiating firstForm(uv[2]) and 2 from differentiating
  // secondForm(uv[1], uv[1]). The rest is the cubic form in du and dv, with the weights 1, 3, 3,
  // 1.
  derivatives[3] = firstForm(uv[3]) + 3 * secondForm(uv[1], uv[2]) + du * du * (du * s._Suuu + 3 * dv * s._Suuv) +
                   dv * dv * (3 * du * s._Suvv + dv * s._Svvv);
}

MekPLine::MekPLine(MekSurface& surface, const MekMathPoint2D& origin, const MekMathVector2D& direction)
    : MekKindOf(surface), _Origin(origin.GetX(), origin.GetY()), _Direction(direction) {
  // A line has no ends of its own, so the model size bounds its parameter. That is no length in
  // (u, v): with a direction of length 2 the line reaches twice as far.
  const double reach = MekGetDefaultTolerance().GetModelSize();
  SetLimits(-reach, reach);
}

int MekPLine::GetIsoFlags() const {
  // The components are compared with each other, so the length of the direction does not matter:
  // (0, 5) gives MekIsoParamU, (3, 0) gives MekIsoParamV and (1, 1) gives MekIsoParamNone. A zero
  // direction fails both strict tests and gives MekIsoParamNone too.
  const double alongU = std::abs(_Direction.GetX()), alongV = std::abs(_Direction.GetY());
  if (alongU < kRoundingNoise * alongV) return MekIsoParamU;
  return alongV < kRoundingNoise * alongU ? MekIsoParamV : MekIsoParamNone;
}

void MekPLine::DeriveOnSurface(double t, int /*order*/, MekPCurveDerivatives& derivatives) const {
  // The order can be ignored, since the whole array is assigned and the derivatives past the first
  // are zero.
  derivatives = {_Origin + t * _Direction, _Direction, {}, {}};
}

MekPEllipse::MekPEllipse(MekSurface& surface, const MekMathPoint2D& center, const MekMathVector2D& first,
                         const MekMathVector2D& second, double paramPerRadian)
    : MekKindOf(surface),
      _Center(center.GetX(), center.GetY()),
      _First(first),
      _Second(second),
      _ParamPerRadian(paramPerRadian) {
  // One full turn: t = 2 pi k gives the angle 2 pi.
  SetLimits(0, Mek2PI * paramPerRadian);
}

bool MekPEllipse::IsATypeOf(int type) const {
  if (type != MekPCircleType) return MekKindOf::IsATypeOf(type);
  // Compares squared lengths, relative to the first: half axes of 2 and 3 differ by 5, far above
  // 4e-12, and make no circle.
  return std::abs(_First.SquareNorm() - _Second.SquareNorm()) <= kRoundingNoise * _First.SquareNorm();
}

void MekPEllipse::DeriveOnSurface(double t, int order, MekPCurveDerivatives& derivatives) const {
  const double angle = t / _ParamPerRadian;
  const double cosine = std::cos(angle), sine = std::sin(angle);
  const MekMathVector2D radial = cosine * _First + sine * _Second;
  derivatives[0] = _Center + radial;
  if (order < 1) return;
  const double rate = 1 / _ParamPerRadian;
  derivatives[1] = rate * (cosine * _Second - sine * _First);
  // Uses the radial part without the centre, which is constant and has no derivative. Each two
  // derivatives bring back the same vector times -1 / k squared, hence the next line.
  derivatives[2] = -rate * rate * radial;
  derivatives[3] = -rate * rate * derivatives[1];
}

MekPNurbs::MekPNurbs(MekSurface& surface, MekBSplineBasis basis, const std::vector<MekMathPoint2D>& poles,
                     const std::vector<double>& weights)
    : MekKindOf(surface), _Flat(std::move(basis), InPlaneZ0(poles), weights) {
  SetKnotVector(_Flat.GetKnotVector());
  // The limits pass as plain numbers, so that SetLimits ties them to this curve's parameter
  // reference and not to that of _Flat.
  SetLimits(_Flat.GetLimits().GetLow().GetParam(), _Flat.GetLimits().GetHigh().GetParam());
}

MekPNurbs::MekPNurbs(MekSurface& surface, MekBSplineBasis basis, std::vector<MekWeightedPoint> weightedPoles,
                     bool isRational)
    : MekKindOf(surface), _Flat(std::move(basis), std::move(weightedPoles), isRational) {
  SetKnotVector(_Flat.GetKnotVector());
  SetLimits(_Flat.GetLimits().GetLow().GetParam(), _Flat.GetLimits().GetHigh().GetParam());
}

void MekPNurbs::DeriveOnSurface(double t, int order, MekPCurveDerivatives& derivatives) const {
  MekCrvDerivatives flat;
  // Takes the high limit of this curve, which a later SetLimits may have moved; _Flat keeps the
  // limits it was built with.
  _Flat.Derive(OnArcInUse(t, GetLimits().GetHigh().GetParam(), GetKnotVector()), order, flat);
  for (int index = 0; index <= order; ++index) derivatives[index] = {flat[index].GetX(), flat[index].GetY()};
}
