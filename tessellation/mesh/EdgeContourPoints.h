#pragma once

#include <vector>

class MekTessBarre;
class MekTessContour;
class MekTessPoint;

// A mesh point along one face use of an edge.
struct EdgeContourPoint {
  MekTessPoint* point;
  MekTessBarre* bar;  // The one that reaches the point; for the first point, the one that leaves it.
  int index;          // From 1. Points that are left out count, and bars that are left out do not.
};

enum class EdgeContourFilter {
  kRealPoints,  // Without the ends of degenerate and gap bars, and without points that only served to cut the face.
  kAllPoints,
};

// The points along an edge contour, or along the whole chain that a segment contour is part of. None for null.
std::vector<EdgeContourPoint> PointsAlongEdgeContour(const MekTessContour* contour,
                                                     EdgeContourFilter filter = EdgeContourFilter::kRealPoints);

// Whether two points, of any faces, stand at one place in space. False when either is null.
bool AreAtSamePlace(const MekTessPoint* first, const MekTessPoint* second);
