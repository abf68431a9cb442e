#pragma once

// Small plane faces for the connectivity code: their points are the loops' corners in loop order, then the inner
// points, and every edge has just its two ends.

#include <array>
#include <vector>

#include "platform/system/MekList.h"
#include "platform/topology/MekTopologyLists.h"
#include "tests/support/codec/PlanarFaces.h"
#include "tests/support/codec/TestFaceMesh.h"

enum class ConnectivityCase {
  kTriangle,               // 0, 1, 2
  kSquare,                 // 0 -> 1 -> 2 -> 3
  kFan,                    // a hexagon 0 -> ... -> 5 round the inner point 6
  kAnnulus,                // 0 -> 1 -> 2 -> 3 round the hole 4 -> 5 -> 6 -> 7
  kAnnulusWithInnerPoint,  // the same, with the inner point 8
};

using Corners = std::vector<std::vector<std::array<double, 2>>>;

struct ConnectivityFace {
  ConnectivityFace(ConnectivityCase which, const std::vector<std::array<unsigned, 3>>& triangles);
  // Corners at one place are one point and one vertex.
  ConnectivityFace(const Corners& loops, const std::vector<std::array<double, 2>>& inner,
                   const std::vector<std::array<unsigned, 3>>& triangles);

  PlanarFace _Planar;
  TestFaceMesh _Mesh;
  // The edges in loop order, and the loop description that references them +1 ... +E.
  MekListPtrMekCell _Edges;
  MekRawCollint _Layout;
};
