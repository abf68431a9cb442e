/*
 * Makes random polygons that do not cross themselves, drives a plane face through its
 * triangulation, and checks that the triangles it delivers fill a given area. Tiles and
 * TilesLeavingPieces first ask IsSound about the face's own structure, then judge the mesh that
 * DeliveredMesh reads through the iterators, so both are tested. The random corners are whole
 * numbers, which lets the tests for crossing and touching compare with zero exactly.
 */
#include "tests/support/Tiling.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tests/support/MeshValidator.h"

using namespace MekTessTypes;

namespace {

// Twice the signed area of the triangle: positive for a left turn, zero for points in line.
double Turn(const MekMathPoint2D& a, const MekMathPoint2D& b, const MekMathPoint2D& c) { return Cross(b - a, c - a); }

// For a point in line, the dot product is negative between the ends and zero at an end: from (0,
// 0) to (4, 0), the point (2, 0) gives -4 and (5, 0) gives 5.
bool LiesOn(const MekMathPoint2D& point, const MekMathPoint2D& start, const MekMathPoint2D& end) {
  return Turn(start, end, point) == 0 && Dot(start - point, end - point) <= 0;
}

// Reverses the stretch between two sides that cross, which shortens the polygon. False when none do.
bool Uncross(UvPolygon& polygon) {
  const std::size_t size = polygon.size();
  for (std::size_t first = 0; first < size; ++first) {
    for (std::size_t second = first + 2; second < size; ++second) {
      const MekMathPoint2D &a = polygon[first], &b = polygon[first + 1];
      const MekMathPoint2D &c = polygon[second], &d = polygon[(second + 1) % size];
      // Mere touching gives a zero and is left to DropTouchingPoint. So does the pair of first and
      // last side, which share a corner.
      if (Turn(a, b, c) * Turn(a, b, d) >= 0 || Turn(c, d, a) * Turn(c, d, b) >= 0) continue;
      // Turns (0, 0), (4, 4), (4, 0), (0, 4) into (0, 0), (4, 0), (4, 4), (0, 4). Each reversal
      // shortens the outline, so repeating it comes to an end.
      std::reverse(polygon.begin() + first + 1, polygon.begin() + second + 1);
      return true;
    }
  }
  return false;
}

bool DropTouchingPoint(UvPolygon& polygon) {
  const std::size_t size = polygon.size();
  for (std::size_t point = 0; point < size; ++point) {
    // Visits the sides that do not start or end at this corner. A repeated corner or the tip of a
    // fold is found, while a corner in line between its neighbours stays.
    for (std::size_t step = 1; step + 1 < size; ++step) {
      if (!LiesOn(polygon[point], polygon[(point + step) % size], polygon[(point + step + 1) % size])) continue;
      polygon.erase(polygon.begin() + point);
      return true;
    }
  }
  return false;
}

}  // namespace

UvPolygon RandomPolygon(std::mt19937& random, int corners, int size) {
  UvPolygon polygon;
  // Starts over when fewer than four corners survive, so the number of corners asked for must be
  // at least 4, or the loop never ends.
  while (polygon.size() < 4) {
    polygon.resize(corners);
    for (MekMathPoint2D& corner : polygon) {
      const double u = random() % (size + 1), v = random() % (size + 1);
      corner = {u, v};
    }
    while (Uncross(polygon) || DropTouchingPoint(polygon)) continue;
  }
  if (AreaOf(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
  return polygon;
}

double AreaOf(const UvPolygon& polygon) {
  double twiceArea = 0;
  for (std::size_t index = 2; index < polygon.size(); ++index)
    twiceArea += Turn(polygon[0], polygon[index - 1], polygon[index]);
  return twiceArea / 2;
}

std::string ToString(const UvPolygon& polygon) {
  const auto exact = [](double value) {
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // at most 24 characters, and no terminator.
    std::array<char, 32> digits;
    return std::string(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
  };
  std::string text = "{";
  for (const MekMathPoint2D& corner : polygon)
    text += (text.size() > 1 ? ", {" : "{") + exact(corner[0]) + ", " + exact(corner[1]) + "}";
  return text + "}";
}

std::string TableRow(const std::string& name, const UvPolygon& polygon) {
  return "{\"" + name + "\", " + ToString(polygon) + "},";
}

void MarkBarsAlongAxes(MekTessContour& contour) {
  for (MekTessBarre* bar : contour.Bars()) {
    const MekMathVector2D along = bar->GetPoint2()->PositionUv() - bar->GetPoint1()->PositionUv();
    // Constant u makes a U bar and constant v a V bar; a slanting bar keeps its type.
    if (along[0] == 0) bar->SetType(BarreBoundaryU);
    if (along[1] == 0) bar->SetType(BarreBoundaryV);
  }
}

void Triangulate(PlaneFace& face, MekIsoParameter direction) {
  face.GetTessSurface()->ChangeDirection(direction);
  face.TriangContour();
}

FaceMesh DeliveredMesh(MekTessFace& face) {
  face.RenumPoint();
  MekTessPointIter points;
  MekTessStripeIter strips;
  MekTessFanIter fans;
  MekTessPolyIter polygons;
  MekTessTrianIter singles;
  points.Initialize(&face);
  strips.Initialize(&face);
  fans.Initialize(&face);
  polygons.Initialize(&face);
  singles.Initialize(&face);
  FaceMesh mesh(1, points, strips, fans, polygons, singles);
  // A triangle that names a point twice covers nothing, and would upset the count that Tiles
  // compares with the census.
  std::erase_if(mesh.triangles, [](const auto& t) { return t[0] == t[1] || t[1] == t[2] || t[2] == t[0]; });
  return mesh;
}

::testing::AssertionResult Tiles(MekTessFace& face, double area) {
  if (const auto sound = IsSound(face); !sound) return sound;
  const MeshCensus census = TakeCensus(face);
  if (census.polygons > 0) return ::testing::AssertionFailure() << census.polygons << " polygons are left";

  const FaceMesh mesh = DeliveredMesh(face);
  if (std::ssize(mesh.triangles) != census.triangles)
    return ::testing::AssertionFailure() << mesh.triangles.size() << " triangles delivered, of " << census.triangles;
  std::set<std::pair<int, int>> sides;
  double covered = 0;
  for (const auto& [a, b, c] : mesh.triangles) {
    const UvPolygon corners = {mesh.points[a].uv, mesh.points[b].uv, mesh.points[c].uv};
    covered += AreaOf(corners);
    if (AreaOf(corners) <= 0) return ::testing::AssertionFailure() << "flat or clockwise: " << ToString(corners);
    // Counter-clockwise neighbours run along their common side in opposite directions: (0, 1, 2)
    // and (0, 2, 3) use 2-0 and 0-2, while (0, 1, 3) would repeat 0-1.
    if (!sides.emplace(a, b).second || !sides.emplace(b, c).second || !sides.emplace(c, a).second)
      return ::testing::AssertionFailure() << "overlaps a neighbour: " << ToString(corners);
  }
  // Sides that are used once each can still leave gaps, which the sum of the areas reveals.
  if (std::abs(covered - area) > 1e-9 * area) return ::testing::AssertionFailure() << covered << " of " << area;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TilesLeavingPieces(MekTessFace& face, double area) {
  if (const auto sound = IsSound(face); !sound) return sound;
  double pieceArea = 0;
  int pieces = 0;
  for (const MekTessContour* contour : ContoursOf(face)) {
    if (contour->GetType() != ContourPiece || contour->GetAssCont()->GetType() != AssContPolygons) continue;
    pieceArea += SignedAreaUv(*contour);
    ++pieces;
  }
  if (pieces == 0) return ::testing::AssertionFailure() << "no piece is left";
  if (pieces != TakeCensus(face).polygons) return ::testing::AssertionFailure() << "a polygon is no piece";

  const FaceMesh mesh = DeliveredMesh(face);
  // Starts from the area of the pieces, so the triangles have to make up just the rest.
  double covered = pieceArea;
  for (const auto& [a, b, c] : mesh.triangles) {
    const UvPolygon corners = {mesh.points[a].uv, mesh.points[b].uv, mesh.points[c].uv};
    if (AreaOf(corners) <= 0) return ::testing::AssertionFailure() << "flat or clockwise: " << ToString(corners);
    covered += AreaOf(corners);
  }
  if (std::abs(covered - area) > 1e-9 * area) return ::testing::AssertionFailure() << covered << " of " << area;
  return ::testing::AssertionSuccess();
}

int CountGroups(const MekTessFace& face, TypeAssCont type) {
  int count = 0;
  for (const MekTessAssCont* group : face.Groups()) count += group->GetType() == type;
  return count;
}

int CountContours(const MekTessFace& face, TypeContour type) {
  return static_cast<int>(
      std::ranges::count_if(ContoursOf(face), [type](const MekTessContour* c) { return c->GetType() == type; }));
}
