/*
 * Makes reproducible meshes of rectangular plane faces with block-shaped holes, together with the
 * edge meshes that a fetcher serves for them. GridMaker builds the face, places nodes, fills the
 * cells with triangles, then walks the face's edges to find the nodes on them; a table from grid
 * place to point number links these steps. One random generator, started from the plan's seed,
 * drives normals and cell splits, so adding or moving a draw changes the later ones. AddEdgeMeshes
 * makes edge meshes for a mesh built elsewhere.
 */
#include "tests/support/codec/GridFaces.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekVertex.h"

namespace {

using Point2 = std::array<double, 2>;

std::vector<unsigned char> CompactBytes(const std::vector<double>& params) {
  std::vector<unsigned char> bytes;
  MekPolyGenericSubdivision(params).ComputeCompactData(bytes);
  return bytes;
}

// Makes the corner at the shift the new first one. The second remainder brings negative shifts
// into range: for 4 corners, -1 gives (-1 + 4) % 4 = 3. An empty loop would divide by zero.
std::vector<Point2> Rotate(std::vector<Point2> loop, int shift) {
  const int size = static_cast<int>(loop.size());
  std::ranges::rotate(loop, loop.begin() + ((shift % size) + size) % size);
  return loop;
}

std::vector<Point2> OuterLoop(const GridFacePlan& plan) {
  std::vector<Point2> loop;
  const int parts = std::max(1, plan._EdgesPerSide);
  const Point2 corners[4] = {
      {0, 0}, {double(plan._Nx), 0}, {double(plan._Nx), double(plan._Ny)}, {0, double(plan._Ny)}};
  for (int side = 0; side < 4; ++side) {
    const Point2 from = corners[side], to = corners[(side + 1) % 4];
    const int length = side % 2 == 0 ? plan._Nx : plan._Ny;
    for (int k = 0; k < parts; ++k) {
      // Split points are rounded to grid nodes, because AddEdges looks up its points there. A side
      // of 6 in 4 parts is cut at 1.5, 3 and 4.5, which become 2, 3 and 5.
      const double step = std::round(static_cast<double>(length) * k / parts) / length;
      const Point2 point = {from[0] + (to[0] - from[0]) * step, from[1] + (to[1] - from[1]) * step};
      if (loop.empty() || loop.back() != point) loop.push_back(point);
    }
  }
  return Rotate(loop, plan._StartShift);
}

class GridMaker {
 public:
  GridMaker(const GridFacePlan& plan, GridFace& made) : _Plan(plan), _Made(made), _Random(plan._Seed) {}

  void Run() {
    MakeFace();
    AddNodes();
    AddCells();
    AddEdges();
    AddGrid();
    TestFaceMesh& mesh = _Made._Mesh;
    mesh._HasEdgeTangents = _Plan._Tangents;
    const bool ccw = !_Plan._StoredAgainstFace;
    if (!ccw)
      for (auto& triangle : mesh._Triangles) std::swap(triangle[1], triangle[2]);
    // Cells are written counter-clockwise, and the swap turns them clockwise. The flag compares
    // that winding with the face's orientation: orientation -1 with swapped triangles gives false
    // == false, so true.
    mesh._OrientedAsFace = ccw == (_Plan._Orientation == 1);
    mesh.Finish();
  }

 private:
  // The bounds are strict, so nodes on a hole's border count as outside and keep their point. With
  // the hole (1, 1, 3, 3), node (2, 2) is inside and node (1, 2) is not.
  bool InsideHole(double x, double y) const {
    for (const auto& [i0, j0, i1, j1] : _Plan._Holes)
      if (x > i0 && x < i1 && y > j0 && y < j1) return true;
    return false;
  }

  void MakeFace() {
    std::vector<std::vector<Point2>> loops{OuterLoop(_Plan)};
    std::vector<std::vector<Point2>> holes;
    for (const auto& [i0, j0, i1, j1] : _Plan._Holes)
      holes.push_back(Rotate(
          {{double(i0), double(j0)}, {double(i0), double(j1)}, {double(i1), double(j1)}, {double(i1), double(j0)}},
          _Plan._StartShift));
    if (_Plan._ReverseHoles) std::ranges::reverse(holes);
    loops.insert(loops.end(), holes.begin(), holes.end());
    std::vector<std::vector<short>> senses;
    for (const auto& loop : loops) {
      std::vector<short>& loopSenses = senses.emplace_back();
      for (std::size_t k = 0; k < loop.size(); ++k) loopSenses.push_back(_Plan._AlternateSenses && k % 2 == 1 ? -1 : 1);
    }
    _Made._Planar = MakePlanarFace(loops, _Plan._Orientation, senses);
    _Made._Mesh._Face = _Made._Planar._Face;
  }

  // Each point gets its grid entry here, which keeps _Grid parallel to the mesh's points. The
  // normal is (a, b, 1) divided by its length, so it leans at random but always points upwards.
  unsigned AddPoint(double x, double y, TestFaceMesh::GridPosition position) {
    std::uniform_real_distribution<double> tilt(-0.3, 0.3);
    const double a = tilt(_Random), b = tilt(_Random), length = std::sqrt(a * a + b * b + 1);
    const unsigned point = _Made._Mesh.AddPoint({x, y, 0}, {x, y}, {a / length, b / length, 1 / length});
    _Made._Mesh._Grid.push_back(position);
    return point;
  }

  void AddNodes() {
    // ~0u marks places strictly inside a hole, where no point exists.
    _Nodes.assign((_Plan._Nx + 1) * (_Plan._Ny + 1), ~0u);
    for (int j = 0; j <= _Plan._Ny; ++j)
      for (int i = 0; i <= _Plan._Nx; ++i)
        if (!InsideHole(i, j))
          _Nodes[Node(i, j)] = AddPoint(i, j, {static_cast<unsigned>(i), static_cast<unsigned>(j), 0});
  }

  int Node(int i, int j) const { return j * (_Plan._Nx + 1) + i; }

  void AddCells() {
    std::uniform_real_distribution<double> unit(0, 1);
    auto& triangles = _Made._Mesh._Triangles;
    for (int j = 0; j < _Plan._Ny; ++j)
      for (int i = 0; i < _Plan._Nx; ++i) {
        if (InsideHole(i + 0.5, j + 0.5)) continue;
        const unsigned a = _Nodes[Node(i, j)], b = _Nodes[Node(i + 1, j)], c = _Nodes[Node(i + 1, j + 1)],
                       d = _Nodes[Node(i, j + 1)];
        // One draw picks the split: with shares 0.2 and 0.1, 0.15 gives the centre, 0.25 a random
        // point and 0.4 a diagonal, which a second draw chooses.
        const double pick = unit(_Random);
        if (pick < _Plan._CentreShare + _Plan._RandomShare) {
          const bool centre = pick < _Plan._CentreShare;
          // The range 0.2 to 0.8 keeps the point off the cell's sides, so none of the four
          // triangles round it collapses.
          const double x = centre ? i + 0.5 : i + 0.2 + 0.6 * unit(_Random);
          const double y = centre ? j + 0.5 : j + 0.2 + 0.6 * unit(_Random);
          const unsigned p =
              AddPoint(x, y,
                       centre ? TestFaceMesh::GridPosition{static_cast<unsigned>(i), static_cast<unsigned>(j), 1}
                              : TestFaceMesh::GridPosition{0, 0, 2});
          _Made._InnerPoints.push_back(p);
          for (const auto& [from, to] : {std::pair{a, b}, {b, c}, {c, d}, {d, a}}) triangles.push_back({from, to, p});
        } else if (unit(_Random) < 0.5) {
          triangles.push_back({a, b, c});
          triangles.push_back({a, c, d});
        } else {
          triangles.push_back({a, b, d});
          triangles.push_back({b, c, d});
        }
      }
    // Nodes off the outer boundary and the holes' borders are inner points too. They have lower
    // numbers than the cell points but are added after them, hence the sort.
    for (int j = 1; j < _Plan._Ny; ++j)
      for (int i = 1; i < _Plan._Nx; ++i)
        if (const unsigned node = _Nodes[Node(i, j)]; node != ~0u && !OnHoleBoundary(i, j))
          _Made._InnerPoints.push_back(node);
    std::ranges::sort(_Made._InnerPoints);
  }

  bool OnHoleBoundary(int i, int j) const {
    for (const auto& [i0, j0, i1, j1] : _Plan._Holes)
      if (i >= i0 && i <= i1 && j >= j0 && j <= j1) return true;
    return false;
  }

  void AddEdges() {
    for (MekEdge* edge : _Made._Planar.AllEdges()) {
      const MekMathPoint& from = edge->GetStartVertex()->GetPoint()->GetMathPoint();
      const MekMathPoint& to = edge->GetEndVertex()->GetPoint()->GetMathPoint();
      const int dx = static_cast<int>(std::lround(to[0] - from[0])),
                dy = static_cast<int>(std::lround(to[1] - from[1]));
      // Edges run along one grid axis, so the larger difference is the number of cells passed, and
      // dx / steps is -1, 0 or 1. From (6, 0) to (2, 0) there are 4 steps and i counts down from 6
      // to 2.
      const int steps = std::max(std::abs(dx), std::abs(dy));
      TestFaceMesh::EdgeData data;
      auto edgeMesh = std::make_unique<TestEdgeMesh>();
      edgeMesh->_Edge = edge;
      const std::array<double, 3> tangent = {double(dx) / steps, double(dy) / steps, 0};
      for (int k = 0; k <= steps; ++k) {
        const int i = static_cast<int>(std::lround(from[0])) + dx / steps * k;
        const int j = static_cast<int>(std::lround(from[1])) + dy / steps * k;
        const double param = static_cast<double>(k) / steps;
        data._Points.push_back(_Nodes[Node(i, j)]);
        data._Params.push_back(param);
        data._Tangents.push_back(tangent);
        // The face mesh keeps this point and the edge mesh goes without it. With 3 steps just k =
        // 1 is left out, since k = 3 is odd but is an end. Parameters stay k / steps in both, so
        // shared points match exactly.
        if (_Plan._Deltas && k % 2 == 1 && k < steps) continue;
        edgeMesh->_Coords.push_back({double(i), double(j), 0});
        edgeMesh->_Params.push_back(param);
        if (_Plan._Tangents) edgeMesh->_Tangents.push_back(tangent);
      }
      if (_Plan._Subdivisions) {
        data._Subdivision = CompactBytes(data._Params);
        edgeMesh->_Subdivision = CompactBytes(edgeMesh->_Params);
      }
      _Made._Mesh._Edges[edge] = std::move(data);
      _Made._Fetcher._Meshes[edge] = edgeMesh.get();
      _Made._EdgeMeshes[edge] = std::move(edgeMesh);
    }
  }

  void AddGrid() {
    if (!_Plan._Grid) return;
    std::vector<double> u, v;
    for (int i = 0; i <= _Plan._Nx; ++i) u.push_back(static_cast<double>(i) / _Plan._Nx);
    for (int j = 0; j <= _Plan._Ny; ++j) v.push_back(static_cast<double>(j) / _Plan._Ny);
    _Made._Mesh._USubdivision = CompactBytes(u);
    _Made._Mesh._VSubdivision = CompactBytes(v);
  }

  const GridFacePlan& _Plan;
  GridFace& _Made;
  std::mt19937 _Random;
  std::vector<unsigned> _Nodes;
};

}  // namespace

// Copies all points of an edge, so no deltas arise here. The fetcher gets bare pointers to objects
// that meshes owns, so meshes must live as long as the fetcher is used.
void AddEdgeMeshes(const TestFaceMesh& mesh, EdgeMeshes& meshes, TestFetcher& fetcher) {
  for (const auto& [edge, data] : mesh._Edges) {
    auto edgeMesh = std::make_unique<TestEdgeMesh>();
    edgeMesh->_Edge = const_cast<MekEdge*>(edge);
    for (const unsigned point : data._Points) edgeMesh->_Coords.push_back(mesh._Coords[point]);
    edgeMesh->_Params = data._Params;
    edgeMesh->_Tangents = data._Tangents;
    fetcher._Meshes[edge] = edgeMesh.get();
    meshes[edge] = std::move(edgeMesh);
  }
}

std::unique_ptr<GridFace> MakeGridFace(const GridFacePlan& plan) {
  auto made = std::make_unique<GridFace>();
  GridMaker(plan, *made).Run();
  return made;
}
