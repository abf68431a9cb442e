#pragma once

// The invariants of a face's mesh, written down once. They hold between any two steps of the mesher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MekTessContour;
class MekTessFace;

// The first broken invariant and where it is broken, by the names of the codes: "twins are not mutual: bar 4
// BarreInner, (0, 0) [PointEdge] -> (1, 1) [PointEdge], in contour 2 ContourTriangle". Empty for a sound mesh.
std::string FindMeshFault(const MekTessFace& face);

// EXPECT_TRUE(IsSound(face)): no broken invariant, and nothing reported through the platform's hooks.
::testing::AssertionResult IsSound(const MekTessFace& face);

// Every contour of the face, inner ones included.
std::vector<MekTessContour*> ContoursOf(const MekTessFace& face);

// Positive for a contour that runs counter-clockwise in (u, v).
double SignedAreaUv(const MekTessContour& contour);

// What the contours of a face add up to.
struct MeshCensus {
  int triangles = 0;        // finished ones; a quadrangle counts two
  int polygons = 0;         // contours with bars that are still to be triangulated
  int innerContours = 0;    // still hanging on a polygon
  double finishedArea = 0;  // in (u, v)
  double area = 0;          // of finished and unfinished contours, less the holes
};
MeshCensus TakeCensus(const MekTessFace& face);
