/*
 * Builds small meshed faces with features that a grid face lacks: a seam, closed circular edges,
 * an edge inside the face, and a mesh with a handle. The makers share one scheme: get the
 * topology, add points and triangles, describe the edges as lists of point numbers through
 * EdgeAlong, then call Finish. Finish derives the edge meshes from the face mesh, so it has to
 * come after all edges are filled in.
 */
#include "tests/support/codec/SpecialFaces.h"

#include <cmath>

#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathConstants.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekVertex.h"
#include "samples/BodyBuilder.h"

namespace {

// Spreads parameters evenly over the points and takes tangents from chords: the first point uses
// the chord that leaves it, the others the chord that reaches them. Three points get 0, 0.5 and 1.
// At least two points are needed, and neighbours must lie apart, or a division by zero follows.
TestFaceMesh::EdgeData EdgeAlong(const std::vector<unsigned>& points, const TestFaceMesh& mesh) {
  TestFaceMesh::EdgeData data;
  data._Points = points;
  const auto n = static_cast<double>(points.size() - 1);
  for (std::size_t k = 0; k < points.size(); ++k) {
    data._Params.push_back(static_cast<double>(k) / n);
    const std::array<double, 3>& a = mesh._Coords[points[k == 0 ? 0 : k - 1]];
    const std::array<double, 3>& b = mesh._Coords[points[k == 0 ? 1 : k]];
    const double length = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    data._Tangents.push_back({(b[0] - a[0]) / length, (b[1] - a[1]) / length, (b[2] - a[2]) / length});
  }
  return data;
}

void Finish(MeshedFace& made) {
  made._Mesh._Face = made._Face;
  made._Mesh.Finish();
  AddEdgeMeshes(made._Mesh, made._EdgeMeshes, made._Fetcher);
}

}  // namespace

// The side is unrolled to a rectangle with u as arc length, from 0 to round, and v as height. With
// splitCircles, pointsRound must be even, since a mesh point has to lie at each half-way vertex.
std::unique_ptr<MeshedFace> MakeCylinderSide(bool splitCircles, int pointsRound) {
  auto made = std::make_unique<MeshedFace>();
  const double radius = 1, height = 2, round = Mek2PI * radius;
  BodyBuilder builder("cylinder side", 0.01);
  const MekMathAxis bottomAxis({0, 0, 0}, MekMathI, MekMathJ), topAxis({0, 0, height}, MekMathI, MekMathJ);
  MekVertex& b0 = builder.AddVertex({radius, 0, 0});
  MekVertex& t0 = builder.AddVertex({radius, 0, height});
  MekEdge& seam = builder.AddSegment(b0, t0);
  // The loop goes round the unrolled rectangle counter-clockwise: up the seam at u = round, back
  // along the top, down the same seam at u = 0, then along the bottom. The seam is thus one edge
  // used twice with opposite senses.
  std::vector<EdgeUse> loop{{seam, 1, {round, 0}, {round, height}}};
  std::vector<MekEdge*> bottom, top;
  if (splitCircles) {
    MekVertex& bHalf = builder.AddVertex({-radius, 0, 0});
    MekVertex& tHalf = builder.AddVertex({-radius, 0, height});
    bottom = {&builder.AddArc(b0, bHalf, bottomAxis, radius, 0, MekPI),
              &builder.AddArc(bHalf, b0, bottomAxis, radius, MekPI, Mek2PI)};
    top = {&builder.AddArc(t0, tHalf, topAxis, radius, 0, MekPI),
           &builder.AddArc(tHalf, t0, topAxis, radius, MekPI, Mek2PI)};
    loop.emplace_back(*top[1], -1, MekMathPoint2D(round, height), MekMathPoint2D(round / 2, height));
    loop.emplace_back(*top[0], -1, MekMathPoint2D(round / 2, height), MekMathPoint2D(0, height));
  } else {
    bottom = {&builder.AddArc(b0, b0, bottomAxis, radius, 0, Mek2PI)};
    top = {&builder.AddArc(t0, t0, topAxis, radius, 0, Mek2PI)};
    loop.emplace_back(*top[0], -1, MekMathPoint2D(round, height), MekMathPoint2D(0, height));
  }
  loop.emplace_back(seam, -1, MekMathPoint2D(0, height), MekMathPoint2D(0, 0));
  for (MekEdge* arc : bottom) {
    const double from = arc == bottom.front() ? 0 : round / 2;
    const double to = arc == bottom.front() && splitCircles ? round / 2 : round;
    loop.emplace_back(*arc, 1, MekMathPoint2D(from, 0), MekMathPoint2D(to, 0));
  }
  made->_Face = &builder.AddFace(builder.Make<MekCylinder>(bottomAxis, radius), {{loop}, 1, round * height});
  made->_Body = builder.FinishSheet();

  TestFaceMesh& mesh = made->_Mesh;
  std::vector<unsigned> ringB, ringT;
  // The seam's points exist once, with u = 0. The last column of triangles therefore joins points
  // near u = round to points at u = 0.
  for (int k = 0; k < pointsRound; ++k) {
    const double angle = Mek2PI * k / pointsRound, c = std::cos(angle), s = std::sin(angle);
    ringB.push_back(mesh.AddPoint({radius * c, radius * s, 0}, {radius * angle, 0}, {c, s, 0}));
    ringT.push_back(mesh.AddPoint({radius * c, radius * s, height}, {radius * angle, height}, {c, s, 0}));
  }
  for (int k = 0; k < pointsRound; ++k) {
    const int next = (k + 1) % pointsRound;
    mesh._Triangles.push_back({ringB[k], ringB[next], ringT[next]});
    mesh._Triangles.push_back({ringB[k], ringT[next], ringT[k]});
  }
  // Both ends are included and the index wraps. With 8 points round, a whole circle takes 0 to 8,
  // so it starts and ends with ring[0]; the second half of a split one takes 4 to 8.
  const auto arcPoints = [&](const std::vector<unsigned>& ring, int from, int to) {
    std::vector<unsigned> points;
    for (int k = from; k <= to; ++k) points.push_back(ring[k % pointsRound]);
    return points;
  };
  mesh._Edges[&seam] = EdgeAlong({ringB[0], ringT[0]}, mesh);
  const int half = splitCircles ? pointsRound / 2 : pointsRound;
  for (std::size_t arc = 0; arc < bottom.size(); ++arc) {
    mesh._Edges[bottom[arc]] =
        EdgeAlong(arcPoints(ringB, static_cast<int>(arc) * half, (static_cast<int>(arc) + 1) * half), mesh);
    mesh._Edges[top[arc]] =
        EdgeAlong(arcPoints(ringT, static_cast<int>(arc) * half, (static_cast<int>(arc) + 1) * half), mesh);
  }
  Finish(*made);
  return made;
}

// The rim is the outer boundary of a disc or, used with sense -1, a hole in a square from -3 to 3.
std::unique_ptr<MeshedFace> MakeDisc(bool insideSquare) {
  auto made = std::make_unique<MeshedFace>();
  BodyBuilder builder("disc", 0.01);
  MekEdge& rim = builder.AddCircle(MekMathAxis(), 1);
  FacePlan plan;
  std::vector<MekEdge*> sides;
  if (insideSquare) {
    const std::array<std::array<double, 2>, 4> corners{{{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}};
    std::vector<MekVertex*> vertices;
    for (const auto& [x, y] : corners) vertices.push_back(&builder.AddVertex({x, y, 0}));
    EdgeChain outer;
    for (int k = 0; k < 4; ++k) {
      sides.push_back(&builder.AddSegment(*vertices[k], *vertices[(k + 1) % 4]));
      outer.emplace_back(*sides.back(), 1);
    }
    plan._Loops = {outer, {{rim, -1}}};
  } else {
    plan._Loops = {{{rim, 1}}};
  }
  made->_Face = &builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), plan);
  made->_Body = builder.FinishSheet();

  TestFaceMesh& mesh = made->_Mesh;
  constexpr int kRound = 8;
  std::vector<unsigned> ring;
  for (int k = 0; k < kRound; ++k) {
    const double angle = Mek2PI * k / kRound;
    ring.push_back(mesh.AddPoint({std::cos(angle), std::sin(angle), 0}, {std::cos(angle), std::sin(angle)}));
  }
  std::vector<unsigned> rimPoints = ring;
  // The closed edge names its first point again at the end, at parameter 1: nine entries for eight
  // points.
  rimPoints.push_back(ring[0]);
  mesh._Edges[&rim] = EdgeAlong(rimPoints, mesh);
  if (!insideSquare) {
    const unsigned centre = mesh.AddPoint({0, 0, 0}, {0, 0});
    for (int k = 0; k < kRound; ++k) mesh._Triangles.push_back({centre, ring[k], ring[(k + 1) % kRound]});
  } else {
    std::vector<unsigned> square;
    for (const auto& [x, y] : std::array<std::array<double, 2>, 4>{{{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}})
      square.push_back(mesh.AddPoint({x, y, 0}, {x, y}));
    for (int k = 0; k < 4; ++k) {
      mesh._Edges[sides[k]] = EdgeAlong({square[k], square[(k + 1) % 4]}, mesh);
      // The two ring points of each quarter see the corner of that quarter and the next.
      const int first = (2 * k + 5) % kRound;
      // For k = 0, first is 5, the ring point at 225 degrees, which faces corner (-3, -3). The
      // three triangles start at that corner and reach ring points 7, 6 and 5. Over the four sides
      // this gives 12 triangles, with each ring side used once.
      mesh._Triangles.push_back({square[k], square[(k + 1) % 4], ring[(first + 2) % kRound]});
      mesh._Triangles.push_back({square[k], ring[(first + 2) % kRound], ring[(first + 1) % kRound]});
      mesh._Triangles.push_back({square[k], ring[(first + 1) % kRound], ring[first]});
    }
  }
  Finish(*made);
  return made;
}

std::unique_ptr<MeshedFace> MakeFaceWithInnerEdge() {
  auto made = std::make_unique<MeshedFace>();
  BodyBuilder builder("inner edge", 0.01);
  constexpr int kCells = 4;
  std::vector<MekVertex*> corners;
  for (const auto& [x, y] : std::array<std::array<double, 2>, 4>{{{0, 0}, {kCells, 0}, {kCells, kCells}, {0, kCells}}})
    corners.push_back(&builder.AddVertex({x, y, 0}));
  EdgeChain outer;
  std::vector<MekEdge*> sides;
  for (int k = 0; k < 4; ++k) {
    sides.push_back(&builder.AddSegment(*corners[k], *corners[(k + 1) % 4]));
    outer.emplace_back(*sides.back(), 1);
  }
  MekEdge& inner = builder.AddSegment(builder.AddVertex({1, 2, 0}), builder.AddVertex({3, 2, 0}));
  FacePlan plan{{outer}};
  // The inner line is kept apart from the outer loop, as it bounds nothing: the mesh has triangles
  // on both sides of it.
  plan._InnerLines = {{{inner, 1}}};
  made->_Face = &builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), plan);
  made->_Body = builder.FinishSheet();

  TestFaceMesh& mesh = made->_Mesh;
  std::vector<unsigned> nodes;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) nodes.push_back(mesh.AddPoint({double(i), double(j), 0}, {double(i), double(j)}));
  const auto node = [&](int i, int j) { return nodes[j * (kCells + 1) + i]; };
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      mesh._Triangles.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
      mesh._Triangles.push_back({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
    }
  const std::array<std::array<int, 2>, 4> cornerNodes{{{0, 0}, {kCells, 0}, {kCells, kCells}, {0, kCells}}};
  for (int k = 0; k < 4; ++k) {
    const auto [i0, j0] = cornerNodes[k];
    const auto [i1, j1] = cornerNodes[(k + 1) % 4];
    std::vector<unsigned> points;
    for (int step = 0; step <= kCells; ++step)
      points.push_back(node(i0 + (i1 - i0) / kCells * step, j0 + (j1 - j0) / kCells * step));
    mesh._Edges[sides[k]] = EdgeAlong(points, mesh);
  }
  // The inner edge lies on grid row j = 2, so its points are existing nodes and triangle sides
  // follow it.
  mesh._Edges[&inner] = EdgeAlong({node(1, 2), node(2, 2), node(3, 2)}, mesh);
  Finish(*made);
  return made;
}

// The face is a plane unit square that lends its four edges, while the mesh points lie on a torus.
// With 4 cells each way there are 16 points, 47 triangle sides and 30 triangles, and 16 - 47 + 30
// = -1, as for a torus with one opening. With 2 cells, the neighbours on either side of a node
// would be the same point.
std::unique_ptr<MeshedFace> MakeTorusWithHole(int cells) {
  auto made = std::make_unique<MeshedFace>();
  PlanarFace planar = MakePlanarFace({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
  made->_Face = planar._Face;
  made->_Body = std::move(planar._Body);
  TestFaceMesh& mesh = made->_Mesh;
  const auto node = [cells](int i, int j) {
    return static_cast<unsigned>(((j + cells) % cells) * cells + (i + cells) % cells);
  };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const double a = Mek2PI * i / cells, b = Mek2PI * j / cells;
      // Points must be added in the order in which node counts them, with i running fastest.
      mesh.AddPoint({(3 + std::cos(b)) * std::cos(a), (3 + std::cos(b)) * std::sin(a), std::sin(b)}, {a, b});
    }
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      if (i == 0 && j == 0) continue;
      mesh._Triangles.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
      mesh._Triangles.push_back({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
    }
  // The taken cell's side runs round it clockwise, with the rest of the torus on its left.
  const std::array<unsigned, 4> hole{node(0, 0), node(0, 1), node(1, 1), node(1, 0)};
  // planar still has its loops, since just the body was moved out. Edge k of the square takes side
  // k of the opening, so both must go round in step for consecutive edges to share a point.
  for (int k = 0; k < 4; ++k) mesh._Edges[planar._Loops[0][k]] = EdgeAlong({hole[k], hole[(k + 1) % 4]}, mesh);
  Finish(*made);
  return made;
}
