/*
 * Builds a plane face and a mesh of it whose point numbers are known beforehand, so that callers
 * can write triangles as plain index triples. The case constructor looks up loops and inner points
 * and passes them to the loop constructor, which makes the topology, numbers the points and
 * records the edges. The numbers follow the order in which places are first met.
 */
#include "tests/support/codec/EdgeBreakerFaces.h"

#include <cmath>

#include "platform/math/MekMathConstants.h"

namespace {

using Loops = std::vector<std::vector<std::array<double, 2>>>;

Loops LoopsOf(ConnectivityCase which, std::vector<std::array<double, 2>>& inner) {
  switch (which) {
    case ConnectivityCase::kTriangle: return {{{0, 0}, {1, 0}, {0, 1}}};
    case ConnectivityCase::kSquare: return {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    case ConnectivityCase::kFan: {
      std::vector<std::array<double, 2>> hexagon;
      for (int k = 0; k < 6; ++k) hexagon.push_back({std::cos(k * MekPI / 3), std::sin(k * MekPI / 3)});
      inner = {{0, 0}};
      return {hexagon};
    }
    case ConnectivityCase::kAnnulusWithInnerPoint: inner = {{1.5, 0.5}}; [[fallthrough]];
    case ConnectivityCase::kAnnulus: return {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}};
  }
  return {};
}

}  // namespace

ConnectivityFace::ConnectivityFace(ConnectivityCase which, const std::vector<std::array<unsigned, 3>>& triangles) {
  std::vector<std::array<double, 2>> inner;
  const Loops loops = LoopsOf(which, inner);
  *this = ConnectivityFace(loops, inner, triangles);
}

ConnectivityFace::ConnectivityFace(const Corners& loops, const std::vector<std::array<double, 2>>& inner,
                                   const std::vector<std::array<unsigned, 3>>& triangles) {
  _Planar = MakePlanarFace(loops);
  _Mesh._Face = _Planar._Face;
  std::vector<std::array<double, 2>> places;
  // places grows in step with the mesh's points, so a position in it is also the point's number.
  // The comparison is exact, so a repeated corner has to come with the same doubles.
  const auto pointAt = [&](const std::array<double, 2>& place) {
    for (unsigned point = 0; point < places.size(); ++point)
      if (places[point] == place) return point;
    places.push_back(place);
    return _Mesh.AddPoint({place[0], place[1], 0}, place);
  };
  // For the annulus the layout reads 2, 4, 1, 2, 3, 4, 4, 5, 6, 7, 8: the loop count, then for
  // each loop its edge count and references.
  _Layout.Append(static_cast<int>(loops.size()));
  for (std::size_t l = 0; l < loops.size(); ++l) {
    _Layout.Append(static_cast<int>(loops[l].size()));
    for (std::size_t k = 0; k < loops[l].size(); ++k) {
      MekEdge* edge = _Planar._Loops[l][k];
      _Mesh._Edges[edge] = {{pointAt(loops[l][k]), pointAt(loops[l][(k + 1) % loops[l].size()])}, {0, 1}, {}, {}};
      _Edges.Append(edge);
      _Layout.Append(_Edges.Size());
    }
  }
  for (const auto& place : inner) pointAt(place);
  _Mesh._Triangles = triangles;
  _Mesh.Finish();
}
