#pragma once

#include <array>
#include <vector>

#include "platform/geometry/MekKnotVector.h"

// The B-spline basis functions of one direction, kept as one polynomial for each arc, so that an evaluation is a
// search and a few Horner schemes.
class MekBSplineBasis {
 public:
  static constexpr int kMaxDegree = 25;

  // The degree + 1 functions that do not vanish at a parameter.
  struct Values {
    int _FirstPole;
    std::array<std::array<double, kMaxDegree + 1>, 4> _Derivatives;  // by order, then by function
  };

  // The knots are repeated by multiplicity and may be unclamped. Throws MekRIXInputError when they make no basis.
  MekBSplineBasis(int degree, const std::vector<double>& knots);

  int GetDegree() const { return _Breaks.GetDegree(); }
  int GetNumberOfPoles() const { return _NumberOfPoles; }
  const MekKnotVector& GetKnotVector() const { return _Breaks; }
  // The knots as the basis was made from, repeated by multiplicity.
  const std::vector<double>& GetKnotsWithMultiplicity() const { return _KnotsAsGiven; }

  // The values and derivatives up to the order, at most 3. The end arcs extend beyond the knots.
  void Evaluate(double t, int order, Values& values) const;

 private:
  struct Arc {
    int _FirstPole;
    double _Middle;
    double _InverseHalfLength;
  };

  MekKnotVector _Breaks;
  std::vector<double> _KnotsAsGiven;
  int _NumberOfPoles;
  std::vector<Arc> _Arcs;
  std::vector<double> _Coefficients;  // by arc, then by function, then by descending power
};
