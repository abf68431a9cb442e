/*
 * Validates and copies a known polyline once, at construction, so that later queries can pair
 * point and parameter by index.
 */
#include "tessellation/sampling/known/MekTessEdgeCacheInterface.h"

#include <algorithm>

#include "platform/system/MekReports.h"

MekTessEdgeCacheInterface::MekTessEdgeCacheInterface(MekEdge& edge, const MekMathSetOfPointsND& points,
                                                     const MekMathSetOfPointsND& parameters)
    : _Edge(&edge) {
  const int count = points.GetNumberOfPoints();
  // Returning early leaves both members as they were initialised, so neither set is ever taken
  // without the other.
  if (points.GetDimension() != 3 || parameters.GetDimension() != 1 || count == 0 ||
      count != parameters.GetNumberOfPoints()) {
    MekRIXnull();
    return;
  }
  _Points = points;
  _Parameters = parameters;
}

void MekTessEdgeCacheInterface::GetPtCoord(int point, double* xyz) const {
  std::copy_n(_Points.GetPoint(point), 3, xyz);
}
