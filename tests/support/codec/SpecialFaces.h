#pragma once

// Meshed faces that the codec must handle apart: seams, closed edges, edges lying in the face, a face of genus one.

#include <memory>

#include "samples/SampleBody.h"
#include "tests/support/codec/CellTopology.h"
#include "tests/support/codec/GridFaces.h"

struct MeshedFace {
  SampleBody _Body;
  MekFace* _Face = nullptr;
  TestFaceMesh _Mesh;
  EdgeMeshes _EdgeMeshes;
  TestFetcher _Fetcher;
  CellTopology _Topology;
};

// The side of a cylinder with a seam, its circles each split in two arcs, or whole.
std::unique_ptr<MeshedFace> MakeCylinderSide(bool splitCircles, int pointsRound = 8);
// A disc bounded by one closed edge; with a square round it, a square face with a hole of one closed edge.
std::unique_ptr<MeshedFace> MakeDisc(bool insideSquare);
// A square of grid cells with an edge lying in it, along a grid line.
std::unique_ptr<MeshedFace> MakeFaceWithInnerEdge();
// A plane face of one square loop, with the mesh of a torus from which that square's cell was taken out.
std::unique_ptr<MeshedFace> MakeTorusWithHole(int cells = 4);
