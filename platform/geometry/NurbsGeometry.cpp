// B-spline curves and surfaces. The weighted poles are summed with the basis functions and their derivatives, which
// gives the derivatives of A = w S and of the weight w; those of S follow from the product rule, order by order.

#include <utility>

#include "platform/geometry/curves/MekNurbsCurve.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "platform/system/MekError.h"

namespace {

// The derivatives of a weighted point with respect to one parameter.
struct WeightedDerivatives {
  // They start at zero and are running sums; an order that Add leaves out stays zero.
  MekWeightedPoint _Value, _First, _Second, _Third;

  // Order is fixed at compile time, so no basis derivative above the order asked for is read.
  template <int Order>
  void Add(const MekBSplineBasis::Values& basis, int function, const MekWeightedPoint& pole) {
    _Value.AddMultiple(basis._Derivatives[0][function], pole);
    if constexpr (Order >= 1) _First.AddMultiple(basis._Derivatives[1][function], pole);
    if constexpr (Order >= 2) _Second.AddMultiple(basis._Derivatives[2][function], pole);
    if constexpr (Order >= 3) _Third.AddMultiple(basis._Derivatives[3][function], pole);
  }
};

// Sums degree + 1 consecutive poles, starting at the first one that acts on the arc.
template <int Order>
WeightedDerivatives SumRow(const MekBSplineBasis::Values& basis, int degree, const MekWeightedPoint* poles) {
  WeightedDerivatives sum;
  for (int function = 0; function <= degree; ++function) sum.Add<Order>(basis, function, poles[function]);
  return sum;
}

template <int Order>
void DeriveCurve(const MekBSplineBasis::Values& basis, int degree, const MekWeightedPoint* poles, bool isRational,
                 MekCrvDerivatives& c) {
  const auto [a, a1, a2, a3] = SumRow<Order>(basis, degree, poles);
  // The flag decides, not the weights: without it the summed positions are already the curve and
  // its derivatives, and no division is needed.
  if (!isRational) {
    c = {a._Position, a1._Position, a2._Position, a3._Position};
    return;
  }
  // The pole weights are positive, so this sum is too wherever the basis functions are
  // non-negative and add up to 1.
  const double inverse = 1 / a._Weight;
  c[0] = a._Position * inverse;
  // From A' = w' C + w C'. In one coordinate, A = 6, w = 2, A' = 5 and w' = 1 give C = 3 and C' =
  // (5 - 1 * 3) / 2 = 1. The higher orders have binomial factors 1 2 1 and 1 3 3 1, and use the
  // lower results, so the order of these lines matters.
  if constexpr (Order >= 1) c[1] = (a1._Position - a1._Weight * c[0]) * inverse;
  if constexpr (Order >= 2) c[2] = (a2._Position - 2 * a1._Weight * c[1] - a2._Weight * c[0]) * inverse;
  if constexpr (Order >= 3)
    c[3] = (a3._Position - 3 * a1._Weight * c[2] - 3 * a2._Weight * c[1] - a3._Weight * c[0]) * inverse;
}

// The poles that act on one patch, with their basis functions at one place.
struct Patch {
  MekBSplineBasis::Values _U, _V;
  int _DegreeU, _DegreeV;
  // Points into the surface's own pole array, which must stay unchanged while the patch is in use.
  const MekWeightedPoint* _FirstPole;
  // The number of poles in v, which is the step between poles that are neighbours in u.
  int _RowLength;
  bool _IsRational;
};

template <int Order>
void DeriveSurface(const Patch& patch, MekSurDerivatives& s) {
  // Each holds one order of derivative in v, and its members the orders in u: ofAv._First is the
  // mixed derivative Auv, and ofAvv._First is Auvv.
  WeightedDerivatives ofA, ofAv, ofAvv, ofAvvv;  // with respect to u
  const MekWeightedPoint* poles = patch._FirstPole;
  for (int function = 0; function <= patch._DegreeU; ++function) {
    // Each row is summed along v first, and the row sums are then combined along u, so the work
    // along v is done once for all derivatives in u.
    const WeightedDerivatives row = SumRow<Order>(patch._V, patch._DegreeV, poles + function * patch._RowLength);
    ofA.Add<Order>(patch._U, function, row._Value);
    // The orders in u and v together never exceed Order, so each further order in v needs one
    // order less in u. For Order 2 this stops at Auv and leaves out Auuv.
    if constexpr (Order >= 1) ofAv.Add<Order - 1>(patch._U, function, row._First);
    if constexpr (Order >= 2) ofAvv.Add<Order - 2>(patch._U, function, row._Second);
    if constexpr (Order >= 3) ofAvvv.Add<0>(patch._U, function, row._Third);
  }

  // One derivative of S, from that of A and the terms of the product rule that hold lower derivatives of S.
  const double inverse = patch._IsRational ? 1 / ofA._Value._Weight : 1;
  // Solves w D = A_D - w_D S - lowerTerms for the derivative D. It reads s._S, which must be set
  // before the first call. The lower terms come as callables, so that a surface without weights
  // never computes them.
  const auto solve = [&](const MekWeightedPoint& a, auto lowerTerms) {
    return patch._IsRational ? (a._Position - a._Weight * s._S - lowerTerms()) * inverse : a._Position;
  };
  const auto none = [] { return MekMathVector(); };
  const double wu = ofA._First._Weight, wv = ofAv._Value._Weight;
  const double wuu = ofA._Second._Weight, wuv = ofAv._First._Weight, wvv = ofAvv._Value._Weight;

  // The inverse is 1 without weights, which leaves the position as summed.
  s._S = ofA._Value._Position * inverse;
  if (Order < 1) return;
  // From here on each order uses the derivatives found above it, so these assignments cannot be
  // reordered freely.
  s._Su = solve(ofA._First, none);
  s._Sv = solve(ofAv._Value, none);
  if (Order < 2) return;
  s._Suu = solve(ofA._Second, [&] { return 2 * wu * s._Su; });
  // Both first derivatives appear, as Auv = wuv S + wu Sv + wv Su + w Suv. In one coordinate, Auv
  // = 10, w = 2, wu = 1, Sv = 4 and wv = wuv = 0 give Suv = (10 - 4) / 2 = 3.
  s._Suv = solve(ofAv._First, [&] { return wu * s._Sv + wv * s._Su; });
  s._Svv = solve(ofAvv._Value, [&] { return 2 * wv * s._Sv; });
  if (Order < 3) return;
  s._Suuu = solve(ofA._Third, [&] { return 3 * (wu * s._Suu + wuu * s._Su); });
  // The factor 2 comes from differentiating twice in u; Suvv mirrors this with u and v exchanged.
  s._Suuv = solve(ofAv._Second, [&] { return wv * s._Suu + 2 * (wu * s._Suv + wuv * s._Su) + wuu * s._Sv; });
  s._Suvv = solve(ofAvv._First, [&] { return wu * s._Svv + 2 * (wv * s._Suv + wuv * s._Sv) + wvv * s._Su; });
  s._Svvv = solve(ofAvvv._Value, [&] { return 3 * (wv * s._Svv + wvv * s._Sv); });
}

// For poles that arrive already multiplied by their weights. The negated comparison also refuses a
// weight that is NaN.
void CheckWeightedPoles(const std::vector<MekWeightedPoint>& poles, std::size_t expectedCount) {
  if (poles.size() != expectedCount) MekError::Throw(MekRIXInputError("PolesDoNotSuitKnots", "MekGeometry"));
  for (const MekWeightedPoint& pole : poles)
    if (!(pole._Weight > 0)) MekError::Throw(MekRIXInputError("WeightIsNotPositive", "MekGeometry"));
}

}  // namespace

std::vector<MekWeightedPoint> MekWeighPoles(const std::vector<MekMathPoint>& poles, const std::vector<double>& weights,
                                            std::size_t expectedCount) {
  // Must come before the loop, which indexes the weights without a check of its own.
  if (poles.size() != expectedCount || (!weights.empty() && weights.size() != expectedCount))
    MekError::Throw(MekRIXInputError("PolesDoNotSuitKnots", "MekGeometry"));
  std::vector<MekWeightedPoint> weighted;
  weighted.reserve(poles.size());
  for (std::size_t index = 0; index < poles.size(); ++index) {
    const double weight = weights.empty() ? 1 : weights[index];
    if (!(weight > 0)) MekError::Throw(MekRIXInputError("WeightIsNotPositive", "MekGeometry"));
    // A pole at (2, 0, 0) with weight 3 is stored as (6, 0, 0) and 3.
    weighted.push_back({weight * (poles[index] - MekMathO), weight});
  }
  return weighted;
}

// The pole count is read from _Basis, as the argument has been moved from by then; _Basis must
// therefore be declared before _Poles.
MekNurbsCurve::MekNurbsCurve(MekBSplineBasis basis, const std::vector<MekMathPoint>& poles,
                             const std::vector<double>& weights)
    : _Basis(std::move(basis)),
      _Poles(MekWeighPoles(poles, weights, _Basis.GetNumberOfPoles())),
      _IsRational(!weights.empty()) {
  const MekKnotVector& knots = _Basis.GetKnotVector();
  // The address is that of the knots in the member _Basis, not in the argument, which ends with
  // the constructor.
  SetKnotVector(&knots);
  SetLimits(knots.GetKnots().front(), knots.GetKnots().back());
}

MekNurbsCurve::MekNurbsCurve(MekBSplineBasis basis, std::vector<MekWeightedPoint> weightedPoles, bool isRational)
    : _Basis(std::move(basis)), _Poles(std::move(weightedPoles)), _IsRational(isRational) {
  CheckWeightedPoles(_Poles, static_cast<std::size_t>(_Basis.GetNumberOfPoles()));
  const MekKnotVector& knots = _Basis.GetKnotVector();
  SetKnotVector(&knots);
  SetLimits(knots.GetKnots().front(), knots.GetKnots().back());
}

void MekNurbsCurve::Derive(double t, int order, MekCrvDerivatives& derivatives) const {
  MekBSplineBasis::Values basis;
  _Basis.Evaluate(t, order, basis);
  const MekWeightedPoint* poles = &_Poles[basis._FirstPole];
  const int degree = _Basis.GetDegree();
  switch (order) {
    case 0: return DeriveCurve<0>(basis, degree, poles, _IsRational, derivatives);
    case 1: return DeriveCurve<1>(basis, degree, poles, _IsRational, derivatives);
    case 2: return DeriveCurve<2>(basis, degree, poles, _IsRational, derivatives);
    // Any other order is answered with three derivatives, the most that the array holds.
    default: return DeriveCurve<3>(basis, degree, poles, _IsRational, derivatives);
  }
}

MekNurbsSurface::MekNurbsSurface(MekBSplineBasis basisU, MekBSplineBasis basisV, const std::vector<MekMathPoint>& poles,
                                 const std::vector<double>& weights)
    : _BasisU(std::move(basisU)),
      _BasisV(std::move(basisV)),
      _Poles(MekWeighPoles(poles, weights,
                           static_cast<std::size_t>(_BasisU.GetNumberOfPoles()) * _BasisV.GetNumberOfPoles())),
      _IsRational(!weights.empty()) {
  // Must come first, as the limits are taken from the knot vectors read back through the getters.
  SetKnotVectors(&_BasisU.GetKnotVector(), &_BasisV.GetKnotVector());
  const auto knotsU = GetKnotVectorU()->GetKnots(), knotsV = GetKnotVectorV()->GetKnots();
  SetLimits({knotsU.front(), knotsV.front(), knotsU.back(), knotsV.back()});
}

MekNurbsSurface::MekNurbsSurface(MekBSplineBasis basisU, MekBSplineBasis basisV,
                                 std::vector<MekWeightedPoint> weightedPoles, bool isRational)
    : _BasisU(std::move(basisU)),
      _BasisV(std::move(basisV)),
      _Poles(std::move(weightedPoles)),
      _IsRational(isRational) {
  // The cast comes before the product, so that a large grid of poles does not overflow int.
  CheckWeightedPoles(_Poles, static_cast<std::size_t>(_BasisU.GetNumberOfPoles()) * _BasisV.GetNumberOfPoles());
  SetKnotVectors(&_BasisU.GetKnotVector(), &_BasisV.GetKnotVector());
  const auto knotsU = GetKnotVectorU()->GetKnots(), knotsV = GetKnotVectorV()->GetKnots();
  SetLimits({knotsU.front(), knotsV.front(), knotsU.back(), knotsV.back()});
}

void MekNurbsSurface::Derive(double u, double v, int order, MekSurDerivatives& derivatives) const {
  Patch patch;
  _BasisU.Evaluate(OnPatchInUseU(u), order, patch._U);
  _BasisV.Evaluate(OnPatchInUseV(v), order, patch._V);
  patch._DegreeU = _BasisU.GetDegree();
  patch._DegreeV = _BasisV.GetDegree();
  patch._RowLength = _BasisV.GetNumberOfPoles();
  // The poles are stored row by row with v running fastest. With 5 poles in v, first poles 2 in u
  // and 1 in v give index 2 * 5 + 1 = 11.
  patch._FirstPole = &_Poles[static_cast<std::size_t>(patch._U._FirstPole) * patch._RowLength + patch._V._FirstPole];
  patch._IsRational = _IsRational;
  switch (order) {
    case 0: return DeriveSurface<0>(patch, derivatives);
    case 1: return DeriveSurface<1>(patch, derivatives);
    case 2: return DeriveSurface<2>(patch, derivatives);
    default: return DeriveSurface<3>(patch, derivatives);
  }
}
