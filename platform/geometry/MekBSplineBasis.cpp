// On one arc each basis function is a polynomial. The constructor runs the recurrence that defines the functions once,
// on polynomials in place of numbers. Their variable runs from -1 to 1 over the arc, which keeps the coefficients small
// at high degrees.

#include "platform/geometry/MekBSplineBasis.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/system/MekError.h"

namespace {

using Polynomial = std::array<double, MekBSplineBasis::kMaxDegree + 1>;  // by ascending power

std::vector<double> DistinctKnotsInUse(int degree, const std::vector<double>& knots) {
  if (degree < 1 || degree > MekBSplineBasis::kMaxDegree || std::ssize(knots) < 2 * (degree + 1))
    MekError::Throw(MekRIXInputError("DegreeDoesNotSuitKnots", "MekGeometry"));
  if (!std::ranges::is_sorted(knots)) MekError::Throw(MekRIXInputError("KnotsDoNotAscend", "MekGeometry"));
  std::vector<double> distinct(knots.begin() + degree, knots.end() - degree);
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  return distinct;
}

// sum += (constant + slope x) factor, for a factor of lower degree than the given one.
void AddLinearTimes(double constant, double slope, const Polynomial& factor, int degree, Polynomial& sum) {
  for (int power = 0; power < degree; ++power) {
    sum[power] += constant * factor[power];
    sum[power + 1] += slope * factor[power];
  }
}

// The functions that live on [knots[span], knots[span + 1]], in the variable x = (t - middle) / halfLength.
std::vector<Polynomial> FunctionsOnSpan(int degree, const std::vector<double>& knots, int span, double middle,
                                        double halfLength) {
  std::vector<Polynomial> functions{Polynomial{1}};
  for (int raised = 1; raised <= degree; ++raised) {
    std::vector<Polynomial> next(raised + 1, Polynomial{});
    for (int index = 0; index < raised; ++index) {
      const double low = knots[span + 1 + index - raised];
      const double high = knots[span + 1 + index];
      const double width = high - low;
      AddLinearTimes((high - middle) / width, -halfLength / width, functions[index], raised, next[index]);
      AddLinearTimes((middle - low) / width, halfLength / width, functions[index], raised, next[index + 1]);
    }
    functions = std::move(next);
  }
  return functions;
}

// Horner's scheme with derivatives on each function. The scale is dx/dt.
template <int Order>
void EvaluateFunctions(const double* coefficient, int degree, double x, double scale, MekBSplineBasis::Values& values) {
  for (int function = 0; function <= degree; ++function) {
    double value = *coefficient++, first = 0, second = 0, third = 0;
    for (int step = 0; step < degree; ++step) {
      if constexpr (Order >= 3) third = third * x + second;
      if constexpr (Order >= 2) second = second * x + first;
      if constexpr (Order >= 1) first = first * x + value;
      value = value * x + *coefficient++;
    }
    values._Derivatives[0][function] = value;
    if constexpr (Order >= 1) values._Derivatives[1][function] = first * scale;
    if constexpr (Order >= 2) values._Derivatives[2][function] = second * (2 * scale * scale);
    if constexpr (Order >= 3) values._Derivatives[3][function] = third * (6 * scale * scale * scale);
  }
}

}  // namespace

MekBSplineBasis::MekBSplineBasis(int degree, const std::vector<double>& knots)
    : _Breaks(degree, DistinctKnotsInUse(degree, knots)),
      _KnotsAsGiven(knots),
      _NumberOfPoles(static_cast<int>(knots.size()) - degree - 1) {
  for (int span = degree; span < _NumberOfPoles; ++span) {
    if (knots[span] == knots[span + 1]) continue;
    const double halfLength = (knots[span + 1] - knots[span]) / 2;
    const double middle = knots[span] + halfLength;
    _Arcs.push_back({span - degree, middle, 1 / halfLength});
    for (const Polynomial& function : FunctionsOnSpan(degree, knots, span, middle, halfLength))
      for (int power = degree; power >= 0; --power) _Coefficients.push_back(function[power]);
  }
}

void MekBSplineBasis::Evaluate(double t, int order, Values& values) const {
  const int degree = GetDegree();
  const std::size_t index = _Breaks.GetArcIndex(t) - 1;
  const Arc& arc = _Arcs[index];
  const double* coefficients = &_Coefficients[index * (degree + 1) * (degree + 1)];
  const double scale = arc._InverseHalfLength;
  const double x = (t - arc._Middle) * scale;
  values._FirstPole = arc._FirstPole;
  switch (order) {
    case 0: return EvaluateFunctions<0>(coefficients, degree, x, scale, values);
    case 1: return EvaluateFunctions<1>(coefficients, degree, x, scale, values);
    case 2: return EvaluateFunctions<2>(coefficients, degree, x, scale, values);
    default: return EvaluateFunctions<3>(coefficients, degree, x, scale, values);
  }
}
