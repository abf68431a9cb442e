#pragma once

// Polygons to triangulate, and the judge of the result as a caller would receive it.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "examples/FaceMesh.h"
#include "tests/support/PlaneFace.h"

// A simple, counter-clockwise polygon of at most `corners` points of the integer grid from 0 to `size`. No point
// touches a side, but a small grid gives many that are level or in line.
UvPolygon RandomPolygon(std::mt19937& random, int corners, int size);

double AreaOf(const UvPolygon& polygon);
// The polygon as a test writes it, `{{0, 0}, {4, -1}}`, each coordinate in the shortest digits that read back exactly.
std::string ToString(const UvPolygon& polygon);
// A row of a table of named polygons, `{"name", {{0, 0}, {4, -1}}},`, to paste a failing case back into its test.
std::string TableRow(const std::string& name, const UvPolygon& polygon);

// Types the boundary bars that run along an axis as such, like the builder of a real boundary.
void MarkBarsAlongAxes(MekTessContour& contour);

// Triangulates every polygon of the face, with iso lines of the given direction.
void Triangulate(PlaneFace& face, MekIsoParameter direction);

// The strips, fans and triangles of the face, unrolled. Those of a strip that name a point twice are left out.
FaceMesh DeliveredMesh(MekTessFace& face);

// The mesh is sound, and its delivered triangles cover the area exactly once: each runs counter-clockwise and is not
// flat, no two have a side in the same direction, and no polygon is left.
::testing::AssertionResult Tiles(MekTessFace& face, double area);

// The same, but the general triangulation may have left pieces, polygons that a caller receives as they are: the
// triangles and the pieces together cover the area exactly once. It fails when no piece is left, so that a case which
// comes out whole is told by Tiles.
::testing::AssertionResult TilesLeavingPieces(MekTessFace& face, double area);

int CountGroups(const MekTessFace& face, MekTessTypes::TypeAssCont type);
int CountContours(const MekTessFace& face, MekTessTypes::TypeContour type);
