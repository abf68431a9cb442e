#pragma once

// Synthetic face meshes on a grid of unit cells over a plane face: holes are blocks of cells left out, each cell is
// split by a random diagonal, or round its centre (a grid point of kind 1) or round a random point (kind 2). The
// mesh tells its orientation truly, its normals are unit vectors, its grid is normalised over the face's limits, and
// its edge points run in edge direction with both ends. Each edge also gets an edge mesh, with the face's parameters
// bit for bit, from which inner points can be dropped to make deltas.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "tests/support/codec/CellTopology.h"
#include "tests/support/codec/PlanarFaces.h"
#include "tests/support/codec/TestEdgeMesh.h"
#include "tests/support/codec/TestFaceMesh.h"

struct GridFacePlan {
  int _Nx = 6, _Ny = 5;
  // Blocks of cells (i0, j0, i1, j1), i0 <= i < i1, apart from each other and from the outer loop.
  std::vector<std::array<int, 4>> _Holes;
  int _EdgesPerSide = 1;
  unsigned _Seed = 1;
  double _CentreShare = 0.2;
  double _RandomShare = 0.1;
  short _Orientation = 1;
  // Loops start this many corners further, and holes come in reverse order.
  int _StartShift = 0;
  bool _ReverseHoles = false;
  // Every other edge runs against its loop.
  bool _AlternateSenses = false;
  // The triangles are stored against the face.
  bool _StoredAgainstFace = false;
  bool _Grid = true;
  bool _Tangents = false;
  // Edge parameters as compact curve subdivisions instead of doubles.
  bool _Subdivisions = false;
  // Edge meshes lack every other inner point of their edge, which makes deltas.
  bool _Deltas = false;
};

struct GridFace {
  PlanarFace _Planar;
  TestFaceMesh _Mesh;
  std::map<const MekEdge*, std::unique_ptr<TestEdgeMesh>> _EdgeMeshes;
  TestFetcher _Fetcher;
  CellTopology _Topology;
  // The inner points of the mesh.
  std::vector<unsigned> _InnerPoints;
};

std::unique_ptr<GridFace> MakeGridFace(const GridFacePlan& plan);

// A plan of that many cells with those holes, changed further by the given function.
template <class Change = void (*)(GridFacePlan&)>
GridFacePlan GridPlan(
    int nx, int ny, std::vector<std::array<int, 4>> holes = {}, Change change = [](GridFacePlan&) {}) {
  GridFacePlan plan;
  plan._Nx = nx;
  plan._Ny = ny;
  plan._Holes = std::move(holes);
  change(plan);
  return plan;
}

// Edge meshes with exactly the face mesh's points along each edge, for the fetcher.
using EdgeMeshes = std::map<const MekEdge*, std::unique_ptr<TestEdgeMesh>>;
void AddEdgeMeshes(const TestFaceMesh& mesh, EdgeMeshes& meshes, TestFetcher& fetcher);
