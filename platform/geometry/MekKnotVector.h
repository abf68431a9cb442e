#pragma once

#include <cmath>
#include <span>
#include <vector>

// The distinct parameters at which the polynomial pieces of a curve, or of a surface in one direction, meet.
// Knots and arcs are numbered from 1: arc n runs from knot n to knot n + 1.
class MekKnotVector {
 public:
  // At least two strictly ascending values.
  MekKnotVector(int degree, std::vector<double> knots);

  int GetDegree() const { return _Degree; }
  int GetOrder() const { return _Degree + 1; }
  int GetNumberOfKnots() const { return static_cast<int>(_Knots.size()); }
  int GetNumberOfArcs() const { return GetNumberOfKnots() - 1; }
  std::span<const double> GetKnots() const { return _Knots; }
  double ParameterAssociatedToVertexRank(int rank) const { return _Knots.at(rank - 1); }

  // The arc that holds a parameter. A knot belongs to the arc above it, unless the parameter is a high limit.
  // The end arcs take what lies outside.
  int GetArcIndex(double parameter, bool isHighLimit = false) const;

 private:
  int _Degree;
  std::vector<double> _Knots;
};

// Where to evaluate a parameter, so that geometry which is cut off at a crease keeps the derivatives of the side in
// use: just below it when it is the high limit and lies on an inner knot. The knots may be null.
inline double OnArcInUse(double parameter, double highLimit, const MekKnotVector* knots) {
  if (parameter != highLimit || !knots) return parameter;
  const bool isOnInnerKnot = knots->GetArcIndex(parameter, true) != knots->GetArcIndex(parameter);
  return isOnInnerKnot ? std::nextafter(parameter, knots->GetKnots().front()) : parameter;
}
