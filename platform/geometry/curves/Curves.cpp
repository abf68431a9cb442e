// Curves in space other than B-splines.

#include <algorithm>
#include <cmath>

#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekEllipse.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/math/MekMathCircle.h"
#include "platform/math/MekMathLine.h"
#include "platform/math/MekTolerance.h"

namespace {

// center + cos(t / k) first + sin(t / k) second.
void DeriveEllipse(const MekMathPoint& center, const MekMathVector& first, const MekMathVector& second,
                   double paramPerRadian, double t, int order, MekCrvDerivatives& derivatives) {
  // With the radius as paramPerRadian, t is the arc length of a circle.
  const double angle = t / paramPerRadian;
  const double cosine = std::cos(angle), sine = std::sin(angle);
  const MekMathVector radial = cosine * first + sine * second;
  derivatives[0] = center - MekMathO + radial;
  // For order 0 the other entries keep what they held. From order 1 on all are filled, since the
  // higher ones are only multiples of vectors already at hand.
  if (order < 1) return;
  const double rate = 1 / paramPerRadian;
  // Each derivative brings one more factor 1 / k. A circle of radius 2 at t = 0 gets a first
  // derivative of length 0.5 * 2 = 1 and a second of length 0.25 * 2 = 0.5, its curvature.
  derivatives[1] = rate * (cosine * second - sine * first);
  derivatives[2] = -rate * rate * radial;
  // Differentiating twice more only scales by -rate squared, so the third derivative follows from
  // the first, which must be set before.
  derivatives[3] = -rate * rate * derivatives[1];
}

}  // namespace

MekMathPoint MekCurve::EvalPoint(const MekCrvParam& param) const {
  MekCrvEvalLocal local;
  Eval(param, MekCrvEvalCommand::EvalPoint, local);
  return local.GetPoint();
}

MekMathVector MekCurve::EvalFirstDeriv(const MekCrvParam& param) const {
  MekCrvEvalLocal local;
  Eval(param, MekCrvEvalCommand::EvalFirstDerivative, local);
  return local.GetFirstDerivative();
}

MekLine::MekLine(const MekMathPoint& origin, const MekMathVector& direction) : _Origin(origin), _Direction(direction) {
  // A line has no natural ends, so it gets the model size on both sides of the origin. This is
  // measured in the parameter: a direction of length 2 reaches twice as far in space.
  const double reach = MekGetDefaultTolerance().GetModelSize();
  SetLimits(-reach, reach);
}

void MekLine::Derive(double t, int /*order*/, MekCrvDerivatives& derivatives) const {
  // The order can be ignored, since everything above the first derivative vanishes.
  derivatives = {_Origin - MekMathO + t * _Direction, _Direction, {}, {}};
}

std::unique_ptr<MekMathCurve> MekLine::CreateMathCurve() const {
  return std::make_unique<MekMathLine>(_Origin, _Direction, _Direction.Norm());
}

MekCircle::MekCircle(const MekMathAxis& axis, double radius) : _Axis(axis), _Radius(radius) {
  // One full turn by arc length: radius 2 gives 0 to about 12.57.
  SetLimits(0, Mek2PI * radius);
}

void MekCircle::Derive(double t, int order, MekCrvDerivatives& derivatives) const {
  DeriveEllipse(_Axis.GetOrigin(), _Radius * _Axis.GetFirstDirection(), _Radius * _Axis.GetSecondDirection(), _Radius,
                t, order, derivatives);
}

std::unique_ptr<MekMathCurve> MekCircle::CreateMathCurve() const {
  return std::make_unique<MekMathCircle>(_Axis.GetOrigin(), _Axis.GetFirstDirection(), _Axis.GetSecondDirection(),
                                         _Radius);
}

MekEllipse::MekEllipse(const MekMathAxis& axis, double firstRadius, double secondRadius, double paramPerRadian)
    : _Center(axis.GetOrigin()),
      _First(firstRadius * axis.GetFirstDirection()),
      _Second(secondRadius * axis.GetSecondDirection()),
      _ParamPerRadian(paramPerRadian) {
  SetLimits(0, Mek2PI * paramPerRadian);
}

// The two vectors carry their own lengths, and the formula in DeriveEllipse does not need them to
// be perpendicular.
MekEllipse::MekEllipse(const MekMathPoint& center, const MekMathVector& first, const MekMathVector& second,
                       double paramPerRadian)
    : _Center(center), _First(first), _Second(second), _ParamPerRadian(paramPerRadian) {
  SetLimits(0, Mek2PI * paramPerRadian);
}

void MekEllipse::Derive(double t, int order, MekCrvDerivatives& derivatives) const {
  DeriveEllipse(_Center, _First, _Second, _ParamPerRadian, t, order, derivatives);
}

// The reference curve is the first component and lends its knots, so the edge curve starts out
// with the same parameter. Only its address is kept, so it must outlive the edge curve.
MekEdgeCurve::MekEdgeCurve(MekCurve& reference, double low, double high, double tolerance)
    : _Components{&reference}, _Tolerance(tolerance) {
  SetKnotVector(reference.GetKnotVector());
  SetLimits(low, high);
}

bool MekEdgeCurve::HasComponent(const MekCurve* curve) const {
  return std::ranges::find(_Components, curve) != _Components.end();
}

// The parameter map of one component, offered to callers as a mapping of points. It refers to both
// curves without owning them. Two points are enough to fix an affine map.
class MekEdgeCurve::AffineMapping final : public MekSetOfPointsMapX {
 public:
  AffineMapping(const MekEdgeCurve& edgeCurve, const MekCurve& component, const MekParamMap& map)
      : _EdgeCurve(edgeCurve), _Component(component), _Map(map) {}

  bool IsOfKind(int kind) const override { return kind == kInterpolatedKind; }
  int GetNbPoints() const override { return 2; }
  const MekCurve& GetFirstCurve() const override { return _EdgeCurve; }
  const MekCurve& GetSecondCurve() const override { return _Component; }

  const MekEdgeCurve& _EdgeCurve;
  const MekCurve& _Component;
  MekParamMap _Map;
};

// Defined here because destroying the mappings needs the complete AffineMapping.
MekEdgeCurve::~MekEdgeCurve() = default;

void MekEdgeCurve::SetParamMap(const MekCurve& component, const MekParamMap& map) {
  // Removing the old mapping first keeps at most one for each component, and makes an identity map
  // a way to clear it. A pointer that GetPointMapping gave for this component is invalid
  // afterwards.
  std::erase_if(_Mappings, [&](const auto& mapping) { return &mapping->_Component == &component; });
  if (!map.IsIdentity()) _Mappings.push_back(std::make_unique<AffineMapping>(*this, component, map));
}

// Compares curves by address. Null means that no map other than the identity was set.
const MekEdgeCurve::AffineMapping* MekEdgeCurve::FindMapping(const MekCurve& component) const {
  const auto found = std::ranges::find(_Mappings, &component, [](const auto& mapping) { return &mapping->_Component; });
  return found == _Mappings.end() ? nullptr : found->get();
}

MekParamMap MekEdgeCurve::GetParamMap(const MekCurve& component) const {
  const AffineMapping* mapping = FindMapping(component);
  // The default map stands in for the identity that SetParamMap does not store.
  return mapping ? mapping->_Map : MekParamMap();
}

const MekSetOfPointsMapX* MekEdgeCurve::GetPointMapping(const MekCurve& component) const {
  return FindMapping(component);
}

// Through the edge curve's parameter. Where neither curve has a map of its own, the value passes as it stands.
MekCrvParam MekEdgeCurve::Convert(const MekCrvParam& param, const MekCurve& from, const MekCurve& to) const {
  // CreateParam is called on the target curve, so that the result is tied to the target and not to
  // the source.
  if (_Mappings.empty()) return to.CreateParam(param.GetParam());
  const MekParamMap fromMap = GetParamMap(from), toMap = GetParamMap(to);
  if (fromMap.IsIdentity() && toMap.IsIdentity()) return to.CreateParam(param.GetParam());
  // If 3 on the source lies at 5 on the edge curve, and the target has 9 there, then 3 becomes 9.
  // A curve without a mapping, such as the reference at first, uses the edge curve's value
  // directly.
  return to.CreateParam(toMap.ToComponent(fromMap.ToEdge(param.GetParam())));
}
