/*
 * Checks that the knots ascend strictly, and finds the arc of a parameter by binary search.
 */
#include "platform/geometry/MekKnotVector.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/system/MekError.h"

MekKnotVector::MekKnotVector(int degree, std::vector<double> knots) : _Degree(degree), _Knots(std::move(knots)) {
  if (_Knots.size() < 2 || std::ranges::adjacent_find(_Knots, std::greater_equal()) != _Knots.end())
    MekError::Throw(MekRIXInputError("KnotsDoNotAscend", "MekGeometry"));
}

int MekKnotVector::GetArcIndex(double parameter, bool isHighLimit) const {
  // Searching only the inner knots keeps the result between 1 and the number of arcs. With knots
  // 0, 1, 2, parameter 1 gives arc 2, or 1 as a high limit.
  const auto firstInner = _Knots.begin() + 1;
  const auto last = _Knots.end() - 1;
  const auto arcEnd =
      isHighLimit ? std::lower_bound(firstInner, last, parameter) : std::upper_bound(firstInner, last, parameter);
  return static_cast<int>(arcEnd - _Knots.begin());
}
