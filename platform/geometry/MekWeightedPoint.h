#pragma once

#include <cstddef>
#include <vector>

#include "platform/math/MekMathPoint.h"

// A pole of a B-spline in homogeneous form, or a sum of such: the position times the weight, and the weight.
struct MekWeightedPoint {
  MekMathVector _Position;
  double _Weight = 0;

  void AddMultiple(double factor, const MekWeightedPoint& other) {
    _Position += factor * other._Position;
    _Weight += factor * other._Weight;
  }
};

// No weights stands for weights of 1. Throws MekRIXInputError for a wrong count or a weight that is not positive.
std::vector<MekWeightedPoint> MekWeighPoles(const std::vector<MekMathPoint>& poles, const std::vector<double>& weights,
                                            std::size_t expectedCount);
