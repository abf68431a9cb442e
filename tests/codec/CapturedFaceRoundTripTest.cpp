// Every face that the mesher makes of the built-in and the shared bodies goes through the codec and back, or is
// refused because a loop of its boundary is one closed edge, which the loop description cannot hold, or because its
// mesh, once its seams lie inside it, is of genus one (a torus), which its boundary cannot start. A closed body whose
// faces all come back keeps its volume.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <numeric>
#include <set>
#include <string>

#include "platform/topology/MekFace.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/codec/CapturedFaces.h"
#include "tests/support/codec/FaceRoundTrip.h"

namespace {

// How many of the face's loops, as the compressor would describe them, are a single edge; and whether others are not.
int OneEdgeLoops(const CapturedFace& face, bool& others) {
  MekListPtrMekCell edges;
  MekRawCollint layout;
  unsigned char notChained = 0, irregular = 0, rebuilt = 0;
  if (MekFailed(MekRIXFaceBoundaryQuery::GetAllEdges(*face._Face, &face._Mesh, true, true, edges, &layout, notChained,
                                                     irregular, rebuilt)))
    return 0;
  int single = 0;
  for (int word = 2, loop = 0; loop < layout[1] && word <= layout.Size(); ++loop) {
    single += layout[word] < 2;
    others = others || layout[word] >= 2;
    word += layout[word] + 1;
  }
  return single;
}

// The genus of the face mesh, from its Euler characteristic and the number of its boundary loops.
int GenusOf(const TestFaceMesh& mesh) {
  std::map<std::pair<unsigned, unsigned>, int> sides;
  for (const auto& triangle : mesh._Triangles)
    for (int k = 0; k < 3; ++k) ++sides[std::minmax(triangle[k], triangle[(k + 1) % 3])];
  std::vector<unsigned> parent(mesh.GetNbPoints());
  std::iota(parent.begin(), parent.end(), 0u);
  const auto root = [&](unsigned point) {
    while (parent[point] != point) point = parent[point] = parent[parent[point]];
    return point;
  };
  std::set<unsigned> onBoundary;
  for (const auto& [side, uses] : sides)
    if (uses == 1) {
      parent[root(side.first)] = root(side.second);
      onBoundary.insert(side.first);
      onBoundary.insert(side.second);
    }
  std::set<unsigned> loops;
  for (const unsigned point : onBoundary) loops.insert(root(point));
  const long euler = static_cast<long>(mesh.GetNbPoints()) - static_cast<long>(sides.size()) +
                     static_cast<long>(mesh.GetNbTriangles());
  return static_cast<int>((2 - static_cast<long>(loops.size()) - euler) / 2);
}

// The signed volume under the triangles, each turned to face out of the material.
double VolumeOf(const TestFaceMesh& mesh, short outwards) {
  double volume = 0;
  for (unsigned t = 0; t < mesh.GetNbTriangles(); ++t) {
    unsigned a = 0, b = 0, c = 0;
    mesh.GetOrientedTriangleCorners(1, t, a, b, c);
    const auto& p = mesh._Coords[a];
    const auto& q = mesh._Coords[b];
    const auto& r = mesh._Coords[c];
    volume +=
        outwards *
        (p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) + p[2] * (q[0] * r[1] - q[1] * r[0])) /
        6;
  }
  return volume;
}

class CapturedFaceRoundTripTest : public testing::TestWithParam<std::string> {};

TEST_P(CapturedFaceRoundTripTest, EveryFaceComesBackOrHasALoopOfOneClosedEdge) {
  const SampleBody sample = LoadNamedBody(GetParam());
  const auto faces = CaptureFaces(sample);
  int besideOthers = 0, onlyOneEdgeLoops = 0, ofGenusOne = 0;
  bool everyFaceBack = true;
  double sourceVolume = 0, decodedVolume = 0, area = 0;
  for (std::size_t number = 0; number < faces.size(); ++number) {
    const CapturedFace& face = *faces[number];
    ASSERT_GT(face._Mesh.GetNbTriangles(), 0u) << "face " << number;
    const auto trip = RunFaceRoundTrip(face._Mesh, face._Fetcher, face._Topology, MekRIXUVTessCodeVersion::L17QX4_1());
    if (MekFailed(trip->_Compressed)) {
      bool others = false;
      const bool oneEdgeLoop = OneEdgeLoops(face, others) > 0, genusOne = GenusOf(face._Mesh) > 0;
      EXPECT_TRUE(oneEdgeLoop || genusOne) << "face " << number << " is refused for another reason";
      besideOthers += oneEdgeLoop && others;
      onlyOneEdgeLoops += oneEdgeLoop && !others;
      ofGenusOne += !oneEdgeLoop && genusOne;
      everyFaceBack = false;
      continue;
    }
    ASSERT_TRUE(trip->Succeeded()) << "face " << number;
    EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face._Mesh, trip->_Decoded->_Mesh))
        << "face " << number;
    const short outwards = static_cast<short>(face._Side * face._Face->GetOrientation());
    sourceVolume += VolumeOf(face._Mesh, outwards);
    decodedVolume += VolumeOf(trip->_Decoded->_Mesh, outwards);
    for (unsigned t = 0; t < face._Mesh.GetNbTriangles(); ++t) {
      unsigned a = 0, b = 0, c = 0;
      face._Mesh.GetTriangleCorners(t, a, b, c);
      const auto& p = face._Mesh._Coords[a];
      const auto& q = face._Mesh._Coords[b];
      const auto& r = face._Mesh._Coords[c];
      const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, v[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
      area += std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]) / 2;
    }
  }
  if (sample._IsSolid && everyFaceBack) {
    EXPECT_NEAR(decodedVolume, sourceVolume, 1e-3 * area);
  }
  if (besideOthers + onlyOneEdgeLoops + ofGenusOne > 0)
    std::cout << GetParam() << ": of " << faces.size() << " faces, refused " << besideOthers
              << " with a loop of one closed edge beside others, " << onlyOneEdgeLoops
              << " with loops of one closed edge only, " << ofGenusOne << " of genus one\n";
}

INSTANTIATE_TEST_SUITE_P(Bodies, CapturedFaceRoundTripTest, testing::ValuesIn(AllBodyNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
