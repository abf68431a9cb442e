#pragma once

// Face meshes captured from a mesher run on a body: the points and triangles each face delivers, and the points and
// parameters of every edge on each of its faces. Where a face uses an edge twice (a seam), the two lines of points are
// one line of the mesh, so they are joined, and the seam lies inside the face mesh as the codec expects. Each face
// gets edge meshes of exactly its own edge points.

#include <memory>
#include <vector>

#include "samples/SampleBody.h"
#include "tests/support/codec/CellTopology.h"
#include "tests/support/codec/GridFaces.h"

struct CapturedFace {
  MekFace* _Face = nullptr;
  // +1 or -1: times a triangle's turn, it faces out of the material.
  short _Side = 1;
  TestFaceMesh _Mesh;
  EdgeMeshes _EdgeMeshes;
  TestFetcher _Fetcher;
  CellTopology _Topology;
};

// The faces of the body in its order, meshed at its own sag.
std::vector<std::unique_ptr<CapturedFace>> CaptureFaces(const SampleBody& sample);
