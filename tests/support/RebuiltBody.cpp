/*
 * Rebuilds the faces of a body from its computed data and measures whether the result closes up.
 * The builder fills that data once for the whole body, then writes each face into a FaceMesh of
 * its own. The triangles go on as bare positions to WeldedTriangles, which gives equal positions
 * one number across faces and counts each bar by direction. Finish comes after the last triangle,
 * since a bar can be called open only when all its neighbours are in. Surfaces from polyhedral
 * queries can be added by the same path.
 */
#include "tests/support/RebuiltBody.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/system/MekList.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekFace.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

namespace {

using Position = std::array<double, 3>;

// The positions and triangles that a rebuild writes, nothing else.
class FaceMesh final : public MekRIXUVTessMeshStorage {
 public:
  // Sizes the table ahead; the zeros mark vertices that UpdateMeshVertices may still place.
  MekStatus BeginFaceMeshStorage(int vertexCount, int /*triangleCount*/) override {
    _Positions.assign(static_cast<std::size_t>(std::max(vertexCount, 0)), {0, 0, 0});
    return S_OK;
  }
  MekStatus StoreMeshVertex(int vertex, const double xyz[3]) override { return UpdateMeshVertex(vertex, xyz); }
  MekStatus UpdateMeshVertex(int vertex, const double xyz[3]) override {
    if (vertex < 0) return E_FAIL;
    // A vertex past the announced count makes the table grow, and any gap is filled with zeros.
    if (vertex >= static_cast<int>(_Positions.size())) _Positions.resize(static_cast<std::size_t>(vertex) + 1);
    std::copy_n(xyz, 3, _Positions[static_cast<std::size_t>(vertex)].data());
    return S_OK;
  }
  MekStatus StoreMeshVertexNormal(int, const double*, int) override { return S_OK; }
  MekStatus StoreMeshVertexUVs(int, const double*) override { return S_OK; }
  MekStatus StoreMeshTriangle(int triangle, const int corners[3], int reverse) override {
    if (triangle < 0) return E_FAIL;
    if (triangle >= static_cast<int>(_Triangles.size())) _Triangles.resize(static_cast<std::size_t>(triangle) + 1);
    // Swapping the last two corners turns the triangle over: 4, 5, 6 is kept as 4, 6, 5.
    _Triangles[static_cast<std::size_t>(triangle)] = reverse ? std::array<int, 3>{corners[0], corners[2], corners[1]}
                                                             : std::array<int, 3>{corners[0], corners[1], corners[2]};
    return S_OK;
  }
  MekStatus GetMeshVertex(int vertex, double xyz[3]) override {
    if (vertex < 0 || vertex >= static_cast<int>(_Positions.size())) return E_FAIL;
    std::copy_n(_Positions[static_cast<std::size_t>(vertex)].data(), 3, xyz);
    return S_OK;
  }
  MekStatus GetMeshTriangle(int triangle, int corners[3]) override {
    if (triangle < 0 || triangle >= static_cast<int>(_Triangles.size())) return E_FAIL;
    std::copy_n(_Triangles[static_cast<std::size_t>(triangle)].data(), 3, corners);
    return S_OK;
  }
  MekStatus UpdateMeshTriangle(int triangle, const int corners[3]) override {
    return StoreMeshTriangle(triangle, corners, 0);
  }
  MekStatus AddVerticesAndTriangles(int, int, int firstTriangle, int triangleCount, const int* corners,
                                    int reverse) override {
    // The corners lie flat, three to a triangle, so triangle 2 of the batch reads entries 6 to 8.
    for (int t = 0; t < triangleCount; ++t) StoreMeshTriangle(firstTriangle + t, corners + 3 * t, reverse);
    return S_OK;
  }
  MekStatus UpdateMeshVertices(int first, int count, const double* positions, const double*, const double*, int,
                               int) override {
    // As the library's storage does: a vertex already placed, along an edge, keeps its position.
    for (int i = 0; positions && i < count; ++i) {
      const auto vertex = static_cast<std::size_t>(first + i);
      if (vertex >= _Positions.size() || _Positions[vertex] == Position{0, 0, 0})
        UpdateMeshVertex(first + i, positions + 3 * i);
    }
    return S_OK;
  }
  MekStatus UpdateMeshVerticesAlongCurve(int count, const int* vertices, const double* positions, const double*,
                                         const double*, int, int) override {
    // Writes over whatever is there, while UpdateMeshVertices leaves placed vertices alone.
    // Positions along an edge therefore win whichever of the two calls comes first.
    for (int i = 0; positions && i < count; ++i) UpdateMeshVertex(vertices[i], positions + 3 * i);
    return S_OK;
  }
  MekStatus StoreMathSurface(const MekPolyMathSurface*, const MekMathTransformation2D&, int) override { return S_OK; }
  // Normals, UVs and the surface are not kept, so the builder is told that they are not needed.
  bool NeedNormals() override { return false; }
  bool NeedUVs() override { return false; }
  bool NeedMathSurface() override { return false; }

  std::vector<Position> _Positions;
  std::vector<std::array<int, 3>> _Triangles;
};

}  // namespace

void WeldedTriangles::Add(const MekIPolySurface& surface) {
  MekRawCollint corners;
  // Facets and their corners count from 1, the array below from 0.
  for (int facet = 1; facet <= surface.GetNbFacets(); ++facet) {
    surface.GetFacetVertices(facet, corners);
    // Facets with any other number of corners are left out of all the sums.
    if (corners.Size() != 3) continue;
    std::array<Position, 3> triangle{};
    for (int k = 1; k <= 3; ++k) {
      MekMathPoint point;
      surface.GetVertexPosition(corners[k], point);
      triangle[static_cast<std::size_t>(k - 1)] = {point.GetX(), point.GetY(), point.GetZ()};
    }
    Add(triangle);
  }
}

// A new position gets the next free number and a known one gives back its own. Faces therefore
// join only where their positions are equal; there is no tolerance.
void WeldedTriangles::Add(const std::array<Position, 3>& corners) {
  std::array<int, 3> ids{};
  for (std::size_t k = 0; k < 3; ++k)
    ids[k] = _Welded.emplace(corners[k], static_cast<int>(_Welded.size())).first->second;
  // Two corners welded into one leave no area, only a bar that goes out and back, so the triangle
  // is not counted.
  if (ids[0] == ids[1] || ids[1] == ids[2] || ids[0] == ids[2]) return;
  ++_Triangles;
  // Corners 0, 1, 2 count the bars 0-1, 1-2 and 2-0; a neighbour turned the same way counts the
  // shared bar in reverse.
  for (std::size_t k = 0; k < 3; ++k) ++_Bars[{ids[k], ids[(k + 1) % 3]}];
  const Position &a = corners[0], &b = corners[1], &c = corners[2];
  // The signed volume of the tetrahedron between the origin and the triangle: unit points on x, y
  // and z give 1/6. Over a closed mesh facing outwards these add up to the volume it encloses.
  _SignedVolume +=
      (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0])) /
      6;
}

void WeldedTriangles::Finish(RebuiltBody& body) const {
  body.triangles = _Triangles;
  body.signedVolume = _SignedVolume;
  // A bar is closed when it and its reverse each occur exactly once. If 4-7 occurs twice and 7-4
  // once, both entries count as open, and the text for the first would read "4-7 x2".
  for (const auto& [bar, count] : _Bars) {
    const auto twin = _Bars.find({bar.second, bar.first});
    if (count == 1 && twin != _Bars.end() && twin->second == 1) continue;
    if (body.openBars++ == 0)
      body.firstOpenBar = std::to_string(bar.first) + "-" + std::to_string(bar.second) + " x" + std::to_string(count);
  }
}

RebuiltBody RebuildFromCaches(MekBody& body, const MekTessellateParam& parameter) {
  RebuiltBody rebuilt;
  MekRIXTessBuilder builder(parameter);
  MekRIXUVWTData data;
  // Has to come before the loop, which asks this data for each face. A face without data is
  // counted as failed and passed over.
  builder.ComputeWTData(body, data, 0);
  WeldedTriangles welded;
  for (MekFace* face : body.GetFaces()) {
    ++rebuilt.faces;
    MekRIXUVFaceWTData* faceData = data.GetFaceWTData(face);
    FaceMesh mesh;
    if (!faceData || MekFailed(builder.GetFaceTessellation(*face, *faceData, mesh, nullptr, nullptr, 0))) {
      ++rebuilt.failedFaces;
      continue;
    }
    for (const std::array<int, 3>& triangle : mesh._Triangles) {
      std::array<Position, 3> corners{};
      for (std::size_t k = 0; k < 3; ++k) {
        const auto corner = static_cast<std::size_t>(triangle[k]);
        // A corner without a position ends the whole rebuild, not just this face. Finish is then
        // not reached, so triangles, volume and open bars are not filled in.
        if (corner >= mesh._Positions.size()) return ++rebuilt.failedFaces, rebuilt;
        corners[k] = mesh._Positions[corner];
      }
      welded.Add(corners);
    }
  }
  welded.Finish(rebuilt);
  return rebuilt;
}
