#pragma once

// Plane faces over z = 0, where (u, v) is (x, y), bounded by polygons whose sides are segment edges.

#include <array>
#include <vector>

#include "samples/SampleBody.h"

struct PlanarFace {
  SampleBody _Body;
  MekFace* _Face = nullptr;
  // The corners of every loop, in the order given, and the edge from each corner to the next, in loop order.
  std::vector<std::vector<MekVertex*>> _Corners;
  std::vector<std::vector<MekEdge*>> _Loops;
  // The edges of all loops in loop order.
  std::vector<MekEdge*> AllEdges() const;
};

// The outer loop runs counter-clockwise, the holes clockwise. Corners at one place are one vertex. Edges run along
// their loop, except where the sense given for that corner's side is -1.
PlanarFace MakePlanarFace(const std::vector<std::vector<std::array<double, 2>>>& loops, short orientation = 1,
                          const std::vector<std::vector<short>>& senses = {});
