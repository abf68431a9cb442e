#pragma once

// The codec road of mesh_body. The body tessellation command caches every cell of the body; then each edge mesh and
// each face mesh is read back from its cache, compressed into the cell's UV cache with the compression check on, and
// read once more through the decoded views. A face that the codec does not take is counted by the reason it gives.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "examples/FaceMesh.h"
#include "platform/math/MekMathBox.h"
#include "platform/math/MekMathPoint.h"
#include "platform/math/MekTolerance.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekHZKBodyTessellateCache.h"
#include "platform/objects/MekTie.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/SampleBody.h"
#include "tessellation/cache/MekCellCacheBinding.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAccess.h"
#include "tessellation/cache/MekRIXUVEdgeCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVFaceCacheAccess.h"
#include "tessellation/cache/MekRIXUVFaceCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerEncoder.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/modeller/MekRIXBodyCacheCommand.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/views/MekRIXUVDecodedEdgeMesh.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf2.h"
#include "tessellation/views/MekRIXUVEdgeMeshFetcher.h"
#include "tessellation/views/MekRIXUVEdgeMeshView.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf2.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"

namespace codec_road {

// A face mesh read back from its cache, with the triangle adjacency and the grid positions that the compressor asks
// for: every inner point is given by its own UV.
//
// The cache keeps one line of points for an edge, so for a seam only the side that the face meets first; the other
// side's points are other points of the mesh, at the same places. The codec takes a seam to lie inside the face mesh,
// as it does in space: its loops leave seams out. So each point of the other side is joined onto the line's point at
// its place, and the points left are numbered again in their order. A seam whose other side is not found at each of
// its points, or whose joining would fold a triangle, stays as the cache has it.
class CachedFaceMesh final : public MekRIXUVFaceMeshRichItf {
 public:
  MekStatus Fill(MekFace& face, MekRIXUVFaceMeshBuffersItf2& buffers) {
    const MekStatus filled = _Mesh.FillFromBuffers(&face, buffers);
    if (MekFailed(filled)) return filled;
    const unsigned count = _Mesh.GetNbTriangles(), nbSource = _Mesh.GetNbPoints();
    _Corners.assign(count, {});
    for (unsigned t = 0; t < count; ++t) {
      auto& [a, b, c] = _Corners[t];
      if (MekFailed(_Mesh.GetTriangleCorners(t, a, b, c)) || a >= nbSource || b >= nbSource || c >= nbSource)
        return E_FAIL;
    }
    JoinSeams(face);
    for (auto& triangle : _Corners)
      for (unsigned& corner : triangle) corner = _Number[corner];
    _Opposite.assign(count, {{{-1, -1}, {-1, -1}, {-1, -1}}});
    _TrianglesOfPoint.assign(_Source.size(), {});
    std::map<std::pair<unsigned, unsigned>, std::pair<int, int>> sides;
    for (unsigned t = 0; t < count; ++t) {
      const unsigned corners[3] = {_Corners[t][0], _Corners[t][1], _Corners[t][2]};
      for (int k = 0; k < 3; ++k) {
        _TrianglesOfPoint[corners[k]].push_back(t);
        sides[{corners[(k + 1) % 3], corners[(k + 2) % 3]}] = {static_cast<int>(t), k};
      }
    }
    for (unsigned t = 0; t < count; ++t) {
      const unsigned corners[3] = {_Corners[t][0], _Corners[t][1], _Corners[t][2]};
      for (int k = 0; k < 3; ++k)
        if (const auto found = sides.find({corners[(k + 2) % 3], corners[(k + 1) % 3]}); found != sides.end())
          _Opposite[t][k] = found->second;
    }
    return S_OK;
  }

  MekFace* GetFace() const override { return _Mesh.GetFace(); }
  unsigned GetNbPoints() const override { return static_cast<unsigned>(_Source.size()); }
  bool AreCoordsAvailable() const override { return _Mesh.AreCoordsAvailable(); }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override {
    return i < _Source.size() ? _Mesh.GetCoords(_Source[i], x, y, z) : E_FAIL;
  }
  bool AreNormalsAvailable() const override { return _Mesh.AreNormalsAvailable(); }
  MekStatus GetNormal(unsigned i, double& x, double& y, double& z) const override {
    return i < _Source.size() ? _Mesh.GetNormal(_Source[i], x, y, z) : E_FAIL;
  }
  bool AreUVsAvailable() const override { return _Mesh.AreUVsAvailable(); }
  MekStatus GetUV(unsigned i, double& u, double& v) const override {
    return i < _Source.size() ? _Mesh.GetUV(_Source[i], u, v) : E_FAIL;
  }
  unsigned GetNbTriangles() const override { return static_cast<unsigned>(_Corners.size()); }
  bool AreTrianglesOrientedAsFace() const override { return _Mesh.AreTrianglesOrientedAsFace(); }
  MekStatus GetTriangleCorners(unsigned t, unsigned& a, unsigned& b, unsigned& c) const override {
    if (t >= _Corners.size()) return E_FAIL;
    std::tie(a, b, c) = std::tuple(_Corners[t][0], _Corners[t][1], _Corners[t][2]);
    return S_OK;
  }
  bool IsOptionalDataAvailable() const override { return false; }
  MekStatus GetOptionalData() const override { return E_FAIL; }
  unsigned GetNbPointsOnEdge(MekEdge* edge) const override { return _Mesh.GetNbPointsOnEdge(edge); }
  MekStatus GetPointOnEdge(MekEdge* edge, unsigned k, unsigned& index) const override {
    const MekStatus status = _Mesh.GetPointOnEdge(edge, k, index);
    if (MekFailed(status)) return status;
    if (index >= _Number.size()) return E_FAIL;
    index = _Number[index];
    return status;
  }
  MekStatus GetPointsOnEdge(MekEdge* edge, MekRawCollMekULONG32& indices) const override {
    MekRawCollMekULONG32 source;
    const MekStatus status = _Mesh.GetPointsOnEdge(edge, source);
    if (MekFailed(status)) return status;
    for (const unsigned point : source) {
      if (point >= _Number.size()) return E_FAIL;
      indices.Append(_Number[point]);
    }
    return status;
  }
  bool AreEdgeParamsAvailable() const override { return _Mesh.AreEdgeParamsAvailable(); }
  // The cache holds the parameters of the edge's curve; the codec takes them from 0 at the start vertex to 1 at the
  // end.
  MekStatus GetParamOnEdge(MekEdge* edge, unsigned k, double& w) const override {
    const MekStatus status = _Mesh.GetParamOnEdge(edge, k, w);
    if (MekFailed(status) || !edge || !edge->GetStartPoint() || !edge->GetEndPoint()) return status;
    const double start = edge->GetStartPoint()->GetParam().GetParam(), end = edge->GetEndPoint()->GetParam().GetParam();
    if (end == start) return E_FAIL;
    w = (w - start) / (end - start);
    return status;
  }
  bool AreEdgeTangentsAvailable() const override { return _Mesh.AreEdgeTangentsAvailable(); }
  MekStatus GetTangentOnEdge(MekEdge* edge, unsigned k, double& x, double& y, double& z) const override {
    return _Mesh.GetTangentOnEdge(edge, k, x, y, z);
  }
  bool IsCrvParamSubdivisionAvailable() const override { return _Mesh.IsCrvParamSubdivisionAvailable(); }
  bool IsCrvParamSubdivisionAvailableForEdge(MekEdge& edge) const override {
    return _Mesh.HasCrvParamSubdivision(edge);
  }
  MekStatus GetCrvParamSubdivision(MekEdge* edge, MekRIXUVParamSubdivision1D& subdivision) const override {
    return _Mesh.GetCrvParamSubdivision(edge, subdivision);
  }
  MekStatus GetPositionOnGrid(unsigned i, unsigned& iu, unsigned& iv, unsigned& kind) const override {
    if (i >= GetNbPoints()) return E_FAIL;
    iu = iv = 0;
    kind = 2;
    return S_OK;
  }
  MekStatus GetOppositeCorner(unsigned t, unsigned char corner, unsigned& oppositeTriangle,
                              unsigned char& oppositeCorner) const override {
    if (t >= _Opposite.size() || corner > 2) return E_FAIL;
    const auto [triangle, k] = _Opposite[t][corner];
    if (triangle < 0) return S_FALSE;
    oppositeTriangle = static_cast<unsigned>(triangle);
    oppositeCorner = static_cast<unsigned char>(k);
    return S_OK;
  }
  MekStatus GetTrianglesOfVertex(unsigned point, MekRawCollMekULONG32& triangles) const override {
    if (point >= _TrianglesOfPoint.size()) return E_FAIL;
    for (const unsigned t : _TrianglesOfPoint[point]) triangles.Append(t);
    return S_OK;
  }

 private:
  // The edges that the face uses twice.
  static std::vector<MekEdge*> SeamsOf(const MekFace& face) {
    std::vector<MekEdge*> met, seams;
    for (const auto [domain, location] : face.GetBoundaries())
      if (domain)
        for (const auto [cell, orientation] : domain->GetCells())
          if (auto* edge = MekCast<MekEdge>(cell)) {
            if (std::ranges::find(met, edge) == met.end())
              met.push_back(edge);
            else if (std::ranges::find(seams, edge) == seams.end())
              seams.push_back(edge);
          }
    return seams;
  }

  // Joins the other side of each seam onto its line, then numbers the points that are left.
  void JoinSeams(const MekFace& face) {
    const unsigned nbSource = _Mesh.GetNbPoints();
    std::vector<unsigned> joined(nbSource);
    std::iota(joined.begin(), joined.end(), 0u);
    const std::vector<MekEdge*> seams = SeamsOf(face);
    if (!seams.empty() && _Mesh.AreCoordsAvailable()) {
      const std::vector<unsigned> boundary = BoundaryPoints(nbSource);
      const double tolerance = MekCellCacheResolution(&face);
      for (MekEdge* seam : seams) {
        MekRawCollMekULONG32 line;
        if (MekFailed(_Mesh.GetPointsOnEdge(seam, line)) || line.Size() < 2) continue;
        std::vector<unsigned> tried = joined;
        bool found = true;
        for (int k = 1; k <= line.Size() && found; ++k) {
          const std::vector<unsigned> others = OtherPointsAt(line[k], line, boundary, tolerance);
          found = !others.empty();
          for (const unsigned other : others) tried[RootOf(tried, other)] = RootOf(tried, line[k]);
        }
        if (found && NoTriangleFolds(tried)) joined = std::move(tried);
      }
    }
    _Source.clear();
    _Number.assign(nbSource, 0);
    for (unsigned point = 0; point < nbSource; ++point)
      if (RootOf(joined, point) == point) {
        _Number[point] = static_cast<unsigned>(_Source.size());
        _Source.push_back(point);
      }
    for (unsigned point = 0; point < nbSource; ++point) _Number[point] = _Number[RootOf(joined, point)];
  }

  static unsigned RootOf(const std::vector<unsigned>& joined, unsigned point) {
    while (joined[point] != point) point = joined[point];
    return point;
  }

  // Whether every triangle keeps three points apart once the points are joined.
  bool NoTriangleFolds(const std::vector<unsigned>& joined) const {
    for (const auto& [a, b, c] : _Corners) {
      const unsigned ra = RootOf(joined, a), rb = RootOf(joined, b), rc = RootOf(joined, c);
      if (ra == rb || rb == rc || ra == rc) return false;
    }
    return true;
  }

  // The points on a side that only one triangle has.
  std::vector<unsigned> BoundaryPoints(unsigned nbSource) const {
    std::map<std::pair<unsigned, unsigned>, int> uses;
    for (const auto& triangle : _Corners)
      for (int k = 0; k < 3; ++k) ++uses[std::minmax(triangle[k], triangle[(k + 1) % 3])];
    std::vector<bool> onBoundary(nbSource, false);
    for (const auto& [side, count] : uses)
      if (count == 1) onBoundary[side.first] = onBoundary[side.second] = true;
    std::vector<unsigned> points;
    for (unsigned point = 0; point < nbSource; ++point)
      if (onBoundary[point]) points.push_back(point);
    return points;
  }

  // The boundary points off the seam's line that lie at the point's place.
  std::vector<unsigned> OtherPointsAt(unsigned point, const MekRawCollMekULONG32& line,
                                      const std::vector<unsigned>& boundary, double tolerance) const {
    double at[3], there[3];
    std::vector<unsigned> found;
    if (MekFailed(_Mesh.GetCoords(point, at[0], at[1], at[2]))) return found;
    for (const unsigned candidate : boundary)
      if (std::find(line.begin(), line.end(), candidate) == line.end() &&
          MekSucceeded(_Mesh.GetCoords(candidate, there[0], there[1], there[2])) &&
          std::hypot(there[0] - at[0], there[1] - at[1], there[2] - at[2]) <= tolerance)
        found.push_back(candidate);
    return found;
  }

  MekRIXUVFaceMeshCheckStorage _Mesh;
  // The cache's number of each point of this mesh, and this mesh's number of each point of the cache.
  std::vector<unsigned> _Source, _Number;
  std::vector<std::array<unsigned, 3>> _Corners;
  std::vector<std::array<std::pair<int, int>, 3>> _Opposite;
  std::vector<std::vector<unsigned>> _TrianglesOfPoint;
};

struct DecodedEdgeRelease {
  void operator()(MekRIXUVDecodedEdgeMesh* mesh) const { mesh->Release(); }
};

// An edge mesh read back from its cache, which also gives the box of its points that the compressor asks for.
class CachedEdgeMesh final : public MekRIXUVEdgeMeshRichItf {
 public:
  CachedEdgeMesh(MekRIXUVDecodedEdgeMesh* mesh, MekEdge* edge) : _View(mesh, edge) {}

  MekEdge* GetEdge() const override { return _View.GetEdge(); }
  unsigned GetNbPoints() const override { return _View.GetNbPoints(); }
  bool AreCoordsAvailable() const override { return _View.AreCoordsAvailable(); }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override {
    return _View.GetCoords(i, x, y, z);
  }
  MekStatus GetCoordsBoundingBox(MekMathBox& box) const override {
    box = {};
    for (unsigned i = 0; i < GetNbPoints(); ++i) {
      double x = 0, y = 0, z = 0;
      if (MekFailed(GetCoords(i, x, y, z))) return E_FAIL;
      box.AddInside(MekMathPoint(x, y, z));
    }
    return GetNbPoints() == 0 ? E_FAIL : S_OK;
  }
  bool AreTangentsAvailable() const override { return _View.AreTangentsAvailable(); }
  MekStatus GetTangent(unsigned i, double& x, double& y, double& z) const override {
    return _View.GetTangent(i, x, y, z);
  }
  bool AreParamsAvailable() const override { return _View.AreParamsAvailable(); }
  MekStatus GetNormalizedParam(unsigned i, double& t) const override { return _View.GetNormalizedParam(i, t); }
  bool IsParamSubdivisionAvailable() const override { return _View.IsParamSubdivisionAvailable(); }
  MekStatus GetParamSubdivision(MekRIXUVParamSubdivision1D& subdivision) const override {
    return _View.GetParamSubdivision(subdivision);
  }

 private:
  MekRIXUVEdgeMeshView _View;
};

// The edge meshes of the body read back from their caches, handed to the face compressor.
class CachedEdges final : public MekRIXUVEdgeMeshFetcher {
 public:
  const MekRIXUVEdgeMeshRichItf* FetchEdgeMesh(MekEdge* edge) const override {
    const auto found = _Views.find(edge);
    return found == _Views.end() ? nullptr : found->second.get();
  }
  void Add(MekEdge& edge, std::unique_ptr<CachedEdgeMesh> view) { _Views[&edge] = std::move(view); }

 private:
  std::map<const MekEdge*, std::unique_ptr<CachedEdgeMesh>> _Views;
};

// Captures the trace stream while it lives.
class TraceText {
 public:
  TraceText() : _Sink(_Text), _Earlier(MekRIXOutput::SetOut(&_Sink)) {}
  ~TraceText() { MekRIXOutput::SetOut(_Earlier); }
  TraceText(const TraceText&) = delete;
  TraceText& operator=(const TraceText&) = delete;
  const std::string& Text() const { return _Text; }

 private:
  std::string _Text;
  MekRIXOutput _Sink;
  MekRIXOutput* _Earlier;
};

// Switches the compression check on for the road and puts the earlier value back.
class CheckingCompression {
 public:
  CheckingCompression() : _Earlier(MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression) {
    MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression = 1;
  }
  ~CheckingCompression() { MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression = _Earlier; }
  CheckingCompression(const CheckingCompression&) = delete;
  CheckingCompression& operator=(const CheckingCompression&) = delete;

 private:
  int _Earlier;
};

struct Report {
  std::size_t faces = 0, failed = 0, triangles = 0, blobBytes = 0, checkFailed = 0;
  std::map<std::string, std::size_t> refused;  // faces and edges by the reason the codec gave
  double ms = std::numeric_limits<double>::infinity();
  bool cached = false;
  std::vector<FaceMesh> meshes;  // when asked for: a mesh a face, as the decoded views give it back; empty if refused
  std::map<std::size_t, std::string> failedFaces;  // what failed, by the face's index in the body
  std::string outOfMemory;                         // the step that ran out of memory outside a face, when one did
};

// What a read of a face's mesh answered, in words.
inline std::string Answered(const std::string& what, MekStatus answer) {
  if (answer == E_OUTOFMEMORY) return what + ": out of memory";
  char code[16];
  std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(answer));
  return what + " (" + code + ")";
}

// The reason that a failed store wrote first, in one word, or a plain one when it wrote nothing.
inline std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (const std::size_t at = line.find("]  "); at != std::string::npos) line = line.substr(at + 3);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  for (char& letter : line)
    if (letter == ' ') letter = '_';
  return line.empty() ? "not_compressed" : line;
}

// Whether each loop of the layout closes on the face mesh: every edge use starts at the point where the one before
// it ends, and the last ends where the first starts.
inline bool LoopsClose(const MekRIXUVFaceMeshRichItf& mesh, const MekListPtrMekCell& edges,
                       const MekRawCollint& layout) {
  for (int loop = 0, at = 2; loop < layout[1] && at <= layout.Size(); ++loop) {
    const int count = layout[at++];
    std::optional<unsigned> first, last;
    for (int k = 0; k < count && at <= layout.Size(); ++k, ++at) {
      const int position = std::abs(layout[at]);
      MekRawCollMekULONG32 line;
      if (position < 1 || position > edges.Size() ||
          MekFailed(mesh.GetPointsOnEdge(MekCast<MekEdge>(edges[position]), line)) || line.Size() < 2)
        return false;
      const bool reversed = layout[at] < 0;
      const unsigned start = reversed ? line[line.Size()] : line[1], end = reversed ? line[1] : line[line.Size()];
      if (last && *last != start) return false;
      if (!first) first = start;
      last = end;
    }
    if (first && *first != *last) return false;
  }
  return true;
}

// The genus of the face mesh, from its Euler characteristic and its number of boundary loops.
inline int GenusOf(const MekRIXUVFaceMeshRichItf& mesh) {
  std::map<std::pair<unsigned, unsigned>, int> uses;
  for (unsigned t = 0; t < mesh.GetNbTriangles(); ++t) {
    unsigned corners[3];
    if (MekFailed(mesh.GetTriangleCorners(t, corners[0], corners[1], corners[2]))) return 0;
    for (int k = 0; k < 3; ++k) ++uses[std::minmax(corners[k], corners[(k + 1) % 3])];
  }
  std::vector<unsigned> parent(mesh.GetNbPoints());
  std::iota(parent.begin(), parent.end(), 0u);
  const auto root = [&](unsigned point) {
    while (parent[point] != point) point = parent[point] = parent[parent[point]];
    return point;
  };
  std::vector<unsigned> onBoundary;
  for (const auto& [side, count] : uses)
    if (count == 1 && side.second < parent.size()) {
      parent[root(side.first)] = root(side.second);
      onBoundary.push_back(side.first);
    }
  std::vector<unsigned> loops;
  for (const unsigned point : onBoundary) loops.push_back(root(point));
  std::ranges::sort(loops);
  const long nbLoops = std::unique(loops.begin(), loops.end()) - loops.begin();
  const long euler =
      static_cast<long>(mesh.GetNbPoints()) - static_cast<long>(uses.size()) + static_cast<long>(mesh.GetNbTriangles());
  return static_cast<int>((2 - nbLoops - euler) / 2);
}

// The rule that refused a face, found by taking the compressor's steps again in its order:
//   boundary_query_failed   the face boundary query, with the checks that the compressor asks for, failed;
//   no_loop                 the face has no loop, and the coding only reaches triangles from the face's loops;
//   loop_not_closed         the edge uses of a loop do not meet head to tail on the face mesh;
//   end_op_on_longer_loop   the coding came to a triangle that closes no loop of three (the mesh is of genus one
//                           or more, which the coding cannot walk); walk_failed for any other failed walk;
//   no_edge_mesh            an edge use that the record leaves to its edge mesh has none;
//   edge_mesh_longer        an edge mesh has more points than the face mesh along that edge;
//   edge_points_unmatched   the face's points along an edge are not the edge mesh's points and the deltas;
//   fewer_than_two_edges    the record needs two edge uses at least;
//   loop_of_one_edge        the loop description holds each loop's count less two, so a loop needs two edge uses;
// else the reason that the codec wrote. The last two are checked when the record is complete, after the edge meshes;
// the steps between that read only the face mesh's own data are not taken again.
inline std::string RefusalRule(MekFace& face, const MekRIXUVFaceMeshRichItf& mesh,
                               const MekRIXUVEdgeMeshFetcher& fetcher, const std::string& trace) {
  MekListPtrMekCell edges;
  MekRawCollint layout;
  unsigned char notChained = 0, irregular = 0, rebuilt = 0;
  if (MekFailed(MekRIXFaceBoundaryQuery::GetAllEdges(face, &mesh, true, true, edges, &layout, notChained, irregular,
                                                     rebuilt)) ||
      layout.Size() < 1)
    return "boundary_query_failed";
  if (layout[1] == 0) return "no_loop";
  if (!LoopsClose(mesh, edges, layout)) return "loop_not_closed";
  MekRIXUVEdgeBreakerEncoder encoder;
  std::vector<std::uint32_t> map;
  MekRIXUVEdgeBreakerResult result;
  if (MekFailed(encoder.EncodeFace(mesh, MekRIXUVTessCodeVersion::Latest(), edges, layout, notChained != 0,
                                   irregular != 0, map, result)))
    return GenusOf(mesh) > 0 ? "end_op_on_longer_loop" : "walk_failed";
  // With edges that no loop names, only the named ones rely on their edge meshes; the others list their points.
  std::set<int> named;
  for (int loop = 0, at = 2; irregular && loop < layout[1] && at <= layout.Size(); ++loop, at += layout[at] + 1)
    for (int k = 1; k <= layout[at] && at + k <= layout.Size(); ++k) named.insert(std::abs(layout[at + k]));
  std::vector<const MekRIXUVEdgeMeshRichItf*> edgeMeshes(edges.Size() + 1, nullptr);
  for (int position = 1; position <= edges.Size(); ++position)
    if (!irregular || named.contains(position))
      if (!(edgeMeshes[position] = fetcher.FetchEdgeMesh(MekCast<MekEdge>(edges[position])))) return "no_edge_mesh";
  const double relative = MekGetDefaultTolerance().GetRelativeEpsilon();
  for (int position = 1; position <= edges.Size(); ++position) {
    const MekRIXUVEdgeMeshRichItf* edgeMesh = edgeMeshes[position];
    if (!edgeMesh) continue;
    MekEdge* edge = MekCast<MekEdge>(edges[position]);
    const unsigned m = edgeMesh->GetNbPoints(), n = mesh.GetNbPointsOnEdge(edge);
    if (m > n) return "edge_mesh_longer";
    if (m == n) continue;
    // The face's inner points along the edge, each the edge mesh's next inner point when their parameters agree, else
    // a delta.
    unsigned next = 1, deltas = 0;
    for (unsigned j = 1; j + 1 < n; ++j) {
      double onFace = 0, onEdge = 0;
      if (MekFailed(mesh.GetParamOnEdge(edge, j, onFace)) ||
          (next + 2 <= m && MekFailed(edgeMesh->GetNormalizedParam(next, onEdge))))
        return FirstLine(trace);
      if (next + 2 <= m &&
          std::fabs(onFace - onEdge) <= (std::max(std::fabs(onFace), std::fabs(onEdge)) + 1) * relative)
        ++next;
      else
        ++deltas;
    }
    if (n != m + deltas) return "edge_points_unmatched";
  }
  if (edges.Size() < 2) return "fewer_than_two_edges";
  for (int loop = 0, at = 2; loop < layout[1] && at <= layout.Size(); ++loop, at += layout[at] + 1)
    if (layout[at] < 2) return "loop_of_one_edge";
  return FirstLine(trace);
}

inline bool IsCheckFailure(const std::string& text) {
  return text.find("after Decompression") != std::string::npos ||
         text.find("Decompression Failed") != std::string::npos;
}

// A blob that the codec filed on a cell, copied out of its cache.
struct Blob {
  MekCell* cell = nullptr;
  MekRIXUVTessCodeVersion version;
  std::vector<unsigned char> bytes;
};

// The keys of the road: the one under which the body command files its caches, and the one under which the road
// files the compressed meshes. They hold the latest registered configuration while they live.
class Keys {
 public:
  explicit Keys(const MekTessSettings& settings)
      : _Configuration(MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig()),
        _Parameter(_Configuration, settings.GetSag(), MekTessellateParam::Classic),
        _CodecKey(settings.GetSag(), settings.GetMaxAngle(), settings.GetStep(), MekTessellateParam::Compressed, 0) {
    MekRIXBodyCacheCommand::FillParameters(settings, _Parameter);
    _Parameter.GetTessellateParamCache(_CommandKey);
  }
  ~Keys() { _Configuration->Release(); }
  Keys(const Keys&) = delete;
  Keys& operator=(const Keys&) = delete;

  MekSoftwareConfiguration* Configuration() const { return _Configuration; }
  const MekTessellateParam& Parameter() const { return _Parameter; }
  const MekTessellateParamCache& CommandKey() const { return _CommandKey; }
  const MekRIXUVParam& CodecKey() const { return _CodecKey; }

 private:
  MekSoftwareConfiguration* _Configuration;
  MekTessellateParam _Parameter;
  MekTessellateParamCache _CommandKey;
  MekRIXUVParam _CodecKey;
};

// Caches every cell through the body command, as the modeller asks it to, and sends every edge and face mesh through
// the codec with the compression check on, leaving the compressed meshes in the cells' caches.
inline Report Compress(SampleBody& sample, MekTessSettings& settings, const Keys& keys) {
  Report report;
  MekBody& body = *sample._Body;
  report.faces = body.GetFaces().size();

  const MekTieCreator factory = MekFindTieInDictionary("MekRIXBodyTessellateCache", IID_MekHZKBodyTessellateCache);
  MekIRIXBaseUnknown* made = factory ? factory(sample._Body, nullptr) : nullptr;
  if (auto* command = dynamic_cast<MekHZKBodyTessellateCache*>(made)) {
    const MekStatus updated = command->Update(&settings);
    report.cached = !MekFailed(updated);
    if (updated == E_OUTOFMEMORY) report.outOfMemory = "the body command cached the body";
    Tie_Release(*command);
  }

  MekSoftwareConfiguration* configuration = keys.Configuration();
  const CheckingCompression checking;
  MekRIXUVTopoRIXImpl topology(body.GetFaces().empty() ? -1 : MekCellCacheResolution(*body.GetFaces().begin()));
  CachedEdges edges;
  MekRIXUVEdgeCacheAccess edgeAccess;
  for (MekEdge* edge : body.GetEdges()) {
    MekRIXUVEdgeCacheReadAccess2 reading(topology);
    reading.SetEdgeHandle(edge);
    MekRIXUVEdgeMeshBuffersItf2* read = nullptr;
    const MekStatus found = reading.GetBuffersFromCache(keys.CommandKey(), configuration, read);
    const std::unique_ptr<MekRIXUVEdgeMeshBuffersItf2> buffers(read);
    if (MekFailed(found) || !buffers) continue;
    const std::unique_ptr<MekRIXUVDecodedEdgeMesh, DecodedEdgeRelease> decoded(new MekRIXUVDecodedEdgeMesh);
    if (MekFailed(decoded->Fill(*buffers, true))) continue;
    auto view = std::make_unique<CachedEdgeMesh>(decoded.get(), edge);
    edgeAccess.SetCell(*edge);
    const TraceText trace;
    const MekStatus stored = edgeAccess.AddToCache(keys.CodecKey(), configuration, *view);
    if (stored == E_OUTOFMEMORY) {
      if (report.outOfMemory.empty()) report.outOfMemory = "the codec compressed an edge's mesh";
    } else if (MekFailed(stored)) {
      if (IsCheckFailure(trace.Text()))
        ++report.checkFailed;
      else
        ++report.refused["edge:" + FirstLine(trace.Text())];
    }
    edges.Add(*edge, std::move(view));
  }

  MekRIXUVFaceCacheAccess faceAccess;
  for (std::size_t index = 0; MekFace * face : body.GetFaces()) {
    const std::size_t number = index++;
    MekRIXUVFaceCacheReadAccess2 reading(topology);
    reading.SetFaceHandle(face);
    MekRIXUVFaceMeshBuffersItf2* read = nullptr;
    const MekStatus found = reading.GetBuffersFromCache(keys.CommandKey(), configuration, read);
    const std::unique_ptr<MekRIXUVFaceMeshBuffersItf2> buffers(read);
    CachedFaceMesh mesh;
    const MekStatus filled = MekFailed(found) || !buffers ? found : mesh.Fill(*face, *buffers);
    if (MekFailed(found) || !buffers || MekFailed(filled)) {
      ++report.failed;
      report.failedFaces[number] = Answered(
          MekFailed(found) || !buffers ? "no mesh in the body command's cache" : "its cached mesh could not be read",
          MekFailed(filled) ? filled : E_FAIL);
      continue;
    }
    faceAccess.SetCell(*face);
    const TraceText trace;
    const MekStatus stored = faceAccess.AddToCache(keys.CodecKey(), configuration, edges, mesh);
    if (stored == E_OUTOFMEMORY) {
      ++report.failed;
      report.failedFaces[number] = Answered("its mesh could not be compressed", stored);
    } else if (MekFailed(stored)) {
      if (IsCheckFailure(trace.Text()))
        ++report.checkFailed;
      else
        ++report.refused["face:" + RefusalRule(*face, mesh, edges, trace.Text())];
    }
  }
  return report;
}

// The blob of a cell's compressed mesh and the code version it was written in, or null when the codec took none for
// the cell.
inline const unsigned char* CompressedBlob(MekCell& cell, const Keys& keys, unsigned& size,
                                           MekRIXUVTessCodeVersion& version) {
  const unsigned char* blob = nullptr;
  size = 0;
  return MekRIXUVCacheAccess::GetMeshBufferOfCell(&cell, keys.CodecKey(), keys.Configuration(),
                                                  MekCellCacheResolution(&cell), size, blob, version) == S_OK
             ? blob
             : nullptr;
}

// The points of each edge mesh that the codec took, as its decoded view gives them back, from the edge's start, and
// their parameters from 0 at the start vertex to 1 at the end (none when the view gives none).
struct EdgePoints {
  std::vector<MekMathPoint> points;
  std::vector<double> params;
};
using DecodedEdgePoints = std::map<const MekEdge*, EdgePoints>;

inline DecodedEdgePoints DecodeEdgePoints(MekBody& body, const Keys& keys, MekRIXUVAbstractTopo& topology) {
  DecodedEdgePoints points;
  for (MekEdge* edge : body.GetEdges()) {
    MekRIXUVEdgeCacheReadAccess2 reading(topology);
    reading.SetEdgeHandle(edge);
    MekRIXUVEdgeMeshBuffersItf2* read = nullptr;
    const MekStatus found = reading.GetBuffersFromCache(keys.CodecKey(), keys.Configuration(), read);
    const std::unique_ptr<MekRIXUVEdgeMeshBuffersItf2> buffers(read);
    if (found != S_OK || !buffers) continue;
    const std::unique_ptr<MekRIXUVDecodedEdgeMesh, DecodedEdgeRelease> decoded(new MekRIXUVDecodedEdgeMesh);
    if (MekFailed(decoded->Fill(*buffers, true)) || !decoded->GetCoords()) continue;
    EdgePoints& line = points[edge];
    const MekRIXUVEdgeMeshView view(decoded.get(), edge);
    for (unsigned k = 0; k < decoded->GetNbPoints(); ++k) {
      const double* at = decoded->GetCoords() + 3 * k;
      line.points.emplace_back(at[0], at[1], at[2]);
      double w = 0;
      if (view.AreParamsAvailable() && view.GetNormalizedParam(k, w) == S_OK) line.params.push_back(w);
    }
    if (line.params.size() != line.points.size()) line.params.clear();
  }
  return points;
}

// Places the face's points along one of its edges. The face mesh names them in the edge's direction; they are the
// edge mesh's own points when it has as many. Otherwise each point at a parameter of the edge mesh is that point, and
// a point that the face added (a delta) lies on the edge's curve at the parameter that the face mesh gives, from 0 at
// the start vertex to 1 at the end. False when the points cannot be had.
inline bool PlaceEdgePoints(MekRIXUVFaceMeshCurveBuffersItf& curve, const MekEdge& edge,
                            const DecodedEdgePoints& edgePoints, FaceMesh& mesh, std::vector<bool>& placed) {
  unsigned indexCount = 0, coordCount = 0, paramCount = 0;
  const unsigned* indices = nullptr;
  const double *coords = nullptr, *params = nullptr;
  bool owns = false;
  if (MekFailed(
          curve.GetBuffers(true, indexCount, indices, false, coordCount, coords, true, paramCount, params, owns)) ||
      owns || (indexCount > 0 && !indices))
    return false;
  const auto found = edgePoints.find(&edge);
  const EdgePoints* line = found == edgePoints.end() ? nullptr : &found->second;
  const bool fromEdgeMesh = line && line->points.size() == indexCount;
  const bool fromCurve = edge.GetCurve() && edge.GetStartPoint() && edge.GetEndPoint() &&
                         ((params && paramCount == indexCount) || indexCount == 2);
  if (!fromEdgeMesh && !fromCurve) return false;
  for (unsigned k = 0; k < indexCount; ++k) {
    if (indices[k] >= placed.size()) return false;
    const double w = params && paramCount == indexCount ? params[k] : k;
    const auto same = line ? std::find_if(line->params.begin(), line->params.end(),
                                          [w](double t) { return std::abs(t - w) <= 1e-12; })
                           : std::vector<double>::const_iterator();
    if (fromEdgeMesh) {
      mesh.points[indices[k]].position = line->points[k];
    } else if (line && same != line->params.end()) {
      mesh.points[indices[k]].position = line->points[static_cast<std::size_t>(same - line->params.begin())];
    } else {
      const double start = edge.GetStartPoint()->GetParam().GetParam(), end = edge.GetEndPoint()->GetParam().GetParam();
      mesh.points[indices[k]].position = edge.GetCurve()->EvalPoint(MekCrvParam(start + w * (end - start)));
    }
    placed[indices[k]] = true;
  }
  return true;
}

// A decoded face mesh as plain triangles that face out of the material: the boundary points first, as the face's
// edges give them, then the inner ones, as the view numbers them. Empty when the view does not give them all.
inline FaceMesh ReadDecodedFace(MekRIXUVFaceMeshBuffersItf& buffers, const MekBody& body, MekFace& face,
                                const DecodedEdgePoints& edgePoints) {
  FaceMesh mesh;
  unsigned triangleCount = 0, boundaryCount = 0, innerCount = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = true, ownsCorners = false;
  if (MekFailed(
          buffers.GetTriangles(triangleCount, boundaryCount, innerCount, true, corners, inMeshOrder, ownsCorners)) ||
      ownsCorners || !corners)
    return mesh;
  std::vector<std::array<int, 3>> triangles(triangleCount);
  for (unsigned t = 0; t < triangleCount; ++t)
    triangles[t] = {static_cast<int>(corners[3 * t]), static_cast<int>(corners[3 * t + (inMeshOrder ? 1 : 2)]),
                    static_cast<int>(corners[3 * t + (inMeshOrder ? 2 : 1)])};
  unsigned counts[6] = {};
  const double* arrays[6] = {};
  bool owns = false;
  if (MekFailed(buffers.GetBuffers(false, false, counts[0], arrays[0], true, counts[1], arrays[1], false, counts[2],
                                   arrays[2], true, counts[3], arrays[3], true, counts[4], arrays[4], false, counts[5],
                                   arrays[5], owns)) ||
      owns || counts[3] != innerCount || (innerCount > 0 && !arrays[3]))
    return mesh;
  mesh.points.resize(boundaryCount + innerCount);
  std::vector<bool> placed(mesh.points.size(), false);
  for (unsigned k = 0; k < innerCount; ++k) {
    const double* position = arrays[3] + 3 * k;
    mesh.points[boundaryCount + k].position = MekMathPoint(position[0], position[1], position[2]);
    placed[boundaryCount + k] = true;
  }
  MekRIXUVFaceEdgesIter* read = nullptr;
  if (boundaryCount > 0 && (MekFailed(buffers.GetFaceEdgesIterator(read)) || !read)) return {};
  const std::unique_ptr<MekRIXUVFaceEdgesIter> faceEdges(read);
  for (faceEdges ? faceEdges->Reset() : void(); faceEdges && !faceEdges->IsEnd(); faceEdges->Next()) {
    MekRIXUVFaceMeshCurveBuffersItf* made = nullptr;
    const MekStatus got = buffers.GetCurveBuffers(faceEdges->Get(), made);
    const std::unique_ptr<MekRIXUVFaceMeshCurveBuffersItf> curve(made);
    const auto* edge = static_cast<const MekEdge*>(faceEdges->Get());
    if (MekFailed(got) || !curve || !edge || !PlaceEdgePoints(*curve, *edge, edgePoints, mesh, placed)) return {};
  }
  if (std::find(placed.begin(), placed.end(), false) != placed.end()) return {};
  // The normals where the view gives them: the boundary ones, then the inner ones.
  for (unsigned k = 0; k < mesh.points.size(); ++k) {
    const bool inner = k >= boundaryCount;
    const unsigned at = inner ? k - boundaryCount : k;
    if (counts[inner ? 4 : 1] > at && arrays[inner ? 4 : 1]) {
      const double* normal = arrays[inner ? 4 : 1] + 3 * at;
      mesh.points[k].normal = MekMathVector(normal[0], normal[1], normal[2]);
    }
  }
  // The view's triangles face as the face does on its surface; the face may lie the other way round in its body.
  mesh.orientation = static_cast<short>(face.GetOrientationInBody(body).value_or(1));
  for (std::array<int, 3>& triangle : triangles) {
    if (std::any_of(triangle.begin(), triangle.end(),
                    [&](int corner) { return corner < 0 || static_cast<std::size_t>(corner) >= mesh.points.size(); }))
      return {};
    if (mesh.orientation < 0) std::swap(triangle[1], triangle[2]);
  }
  for (FaceMesh::Point& point : mesh.points) point.normal = point.normal * mesh.orientation;
  mesh.triangles = std::move(triangles);
  return mesh;
}

// Reads every face that the codec took through the decoded views: adds the blobs' bytes and the faces' triangles to
// the report, and counts a face as failed when its blob does not decode. When blobs is given, it also receives a copy
// of each face's blob; when meshes is set, the report keeps the mesh of each face that the views give back. A reader
// that reads the body many times keeps one access, whose pool then serves every read.
inline void DecodeFaces(MekBody& body, const Keys& keys, Report& report, MekRIXUVFaceCacheAccess& faceAccess,
                        std::vector<Blob>* blobs = nullptr, bool meshes = false) {
  MekRIXUVTopoRIXImpl topology(body.GetFaces().empty() ? -1 : MekCellCacheResolution(*body.GetFaces().begin()));
  const DecodedEdgePoints edgePoints = meshes ? DecodeEdgePoints(body, keys, topology) : DecodedEdgePoints();
  if (meshes) report.meshes.assign(body.GetFaces().size(), {});
  for (std::size_t number = 0; MekFace * face : body.GetFaces()) {
    const std::size_t index = number++;
    unsigned size = 0;
    MekRIXUVTessCodeVersion version;
    const unsigned char* blob = CompressedBlob(*face, keys, size, version);
    if (!blob) continue;
    report.blobBytes += size;
    if (blobs) blobs->push_back({face, version, {blob, blob + size}});
    faceAccess.SetCell(*face);
    MekRIXUVFaceMeshBuffersItf* read = nullptr;
    const MekStatus decoded = faceAccess.GetBuffersFromCache(keys.CodecKey(), keys.Configuration(), read);
    const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> buffers(read);
    if (MekFailed(decoded) || !buffers) {
      ++report.failed;
      report.failedFaces[index] = Answered("its compressed mesh did not decode", MekFailed(decoded) ? decoded : E_FAIL);
      continue;
    }
    report.triangles += buffers->GetNbTriangles();
    if (meshes) report.meshes[index] = ReadDecodedFace(*buffers, body, *face, edgePoints);
  }
}

inline void DecodeFaces(MekBody& body, const Keys& keys, Report& report, std::vector<Blob>* blobs = nullptr,
                        bool meshes = false) {
  MekRIXUVFaceCacheAccess faceAccess;
  DecodeFaces(body, keys, report, faceAccess, blobs, meshes);
}

// Takes the road's caches off the body, so that it is as it came.
inline void Clear(SampleBody& sample, const Keys& keys) {
  MekBody& body = *sample._Body;
  MekRIXZorTessellator cleaner(keys.Parameter(), sample._Factory.get());
  cleaner.ClearBodyCache(body);
  MekRIXUVEdgeCacheAccess edgeAccess;
  for (MekEdge* edge : body.GetEdges()) {
    edgeAccess.SetCell(*edge);
    edgeAccess.RemoveFromCache(keys.CodecKey(), keys.Configuration());
  }
  MekRIXUVFaceCacheAccess faceAccess;
  for (MekFace* face : body.GetFaces()) {
    faceAccess.SetCell(*face);
    faceAccess.RemoveFromCache(keys.CodecKey(), keys.Configuration());
  }
}

// Runs the codec road on the sample at the settings given. When blobs is given, it also receives a copy of every
// blob that the codec filed, edges first, before the caches go; when meshes is set, the report keeps the decoded
// meshes.
inline Report Run(SampleBody& sample, MekTessSettings& settings, std::vector<Blob>* blobs = nullptr,
                  bool meshes = false) {
  const Keys keys(settings);
  Report report = Compress(sample, settings, keys);
  for (MekEdge* edge : sample._Body->GetEdges()) {
    unsigned size = 0;
    MekRIXUVTessCodeVersion version;
    const unsigned char* blob = CompressedBlob(*edge, keys, size, version);
    if (!blob) continue;
    report.blobBytes += size;
    if (blobs) blobs->push_back({edge, version, {blob, blob + size}});
  }
  const auto start = std::chrono::steady_clock::now();
  DecodeFaces(*sample._Body, keys, report, blobs, meshes);
  report.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Clear(sample, keys);
  return report;
}

}  // namespace codec_road
