#pragma once

// Face and edge data caches written from a body's geometry, as the stores would have left them, so that the readers
// and the rebuilds can be tried without running the mesher.
//
// A test gives, for each face, the (u, v) of its points and its triangles, and for each edge the curve parameters of
// its points; the writer evaluates positions and normals and lays them out in one of the stores' layouts and forms.
// A face's points along an edge take the edge curve's positions, as the stores make them equal to the edge's points.

#include <array>
#include <map>
#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathPoint2D.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/SampleBody.h"

struct CacheStyle {
  // The standard layout keeps the triangles counter-clockwise in (u, v) and the normals along Su x Sv, with the face's
  // orientation on its surface as orientation field. The visualisation layout turns both by the layout sign
  // s = -(orientation on the surface) x (orientation in the shell), so that they face out of the material, keeps its
  // UVs in single precision, and carries s as its layout mark.
  enum class Layout { kStandard, kVisualisation };
  // Whose orientation field a visualisation layout carries: the classic store's s, or the UV store's opposite of the
  // face's orientation in its shell.
  enum class Family { kClassic, kUV };
  // Edge parameters as 0 at the edge's start vertex to 1 at its end vertex, or as the curve's own parameters.
  enum class Params { kNormalised, kCurve };
  // Combined poly buffers, whose indices are vertex x 3, or separate records of plain vertex numbers.
  enum class Form { kCombined, kSeparate };

  Layout _Layout = Layout::kStandard;
  Family _Family = Family::kClassic;
  Params _Params = Params::kNormalised;
  Form _Form = Form::kCombined;
  bool _DoublePrecision = false;  // coordinates
  bool _WithUvs = true;
  bool _WithTangents = false;  // of edge caches: the unit derivative turned towards the end vertex
  // One normal for the whole face; by default for planes only.
  enum class Normals { kPlanesSingle, kAlwaysSingle, kPerVertex } _Normals = Normals::kPlanesSingle;
};

// A face's mesh before it is written.
struct FixtureFaceMesh {
  // The face's points along one of its edges, from the edge's start vertex to its end vertex.
  struct Line {
    const MekEdge* _Edge;
    std::vector<int> _Points;          // point numbers of the face's mesh
    std::vector<double> _CurveParams;  // on the edge's curve, one for each point
  };

  std::vector<MekMathPoint2D> _Uvs;
  std::vector<std::array<int, 3>> _Triangles;  // counter-clockwise in (u, v)
  // Strips and fans of point numbers; their triangles too run counter-clockwise in (u, v), the odd ones of a strip
  // taken with their first two corners swapped, as readers take them.
  std::vector<std::vector<int>> _Strips;
  std::vector<std::vector<int>> _Fans;
  std::vector<Line> _Lines;
  // The edge position of each point along a line, which replaces the surface's there.
  std::map<int, MekMathPoint> _OnEdges;
};

// The curve parameters of an edge's points, from its start vertex to its end vertex.
using EdgePoints = std::map<const MekEdge*, std::vector<double>>;

// The curve parameters at these fractions of the edge, 0 at its start vertex and 1 at its end vertex.
std::vector<double> ParamsAt(const MekEdge& edge, const std::vector<double>& fractions);
// n points evenly spread, ends included.
std::vector<double> EvenParams(const MekEdge& edge, int count);

// A mesh of a face of one loop, whose points are the points of its edges, each use's taken on its p-curve, and whose
// triangles fill the loop in (u, v) by cutting off the best-shaped corner again and again. An edge that the map lacks
// gets its two ends. A seam's line is that of its first use in the loop. Throws std::invalid_argument for a face with
// holes or inner cells, or a loop that cannot be filled.
FixtureFaceMesh PlanFaceMesh(const MekFace& face, const EdgePoints& points);

// The face's cache. The face's orientation in the shell comes from the body.
MekRef<MekTessFaceDataCache> WriteFaceCache(const MekBody& body, const MekFace& face, const FixtureFaceMesh& mesh,
                                            const CacheStyle& style = {});
// The edge's cache of its points at those curve parameters, as poly buffers with W.
MekRef<MekTessEdgeDataCache> WriteEdgeCache(const MekEdge& edge, const std::vector<double>& curveParams,
                                            const CacheStyle& style = {});

// The layout sign s of the face in the body.
short LayoutSignOf(const MekBody& body, const MekFace& face);

// A box of 40 x 30 x 20 and a cylinder of radius 10 and height 30 with a seam, whose faces are built with chosen
// orientations in the shell (the box's in the order bottom, top, x = 0, x = 40, y = 0, y = 30; the cylinder's wall,
// bottom, top). The planes of the box all have their Su x Sv along +x, +y or +z, so that the defaults give every pair
// of (orientation on the surface, orientation in the shell).
SampleBody FixtureBox(const std::array<short, 6>& inShell = {-1, -1, 1, 1, -1, 1});
SampleBody FixtureCylinder(const std::array<short, 3>& inShell = {1, 1, -1});

// The triangles of poly buffers as vertex numbers: the isolated ones, then each strip's, its odd ones with their
// first two corners swapped, then each fan's.
std::vector<std::array<int, 3>> TrianglesOfBuffers(const MekMathPolyBuffers& buffers);
// The position of a vertex of poly buffers, in whichever precision they hold it.
MekMathPoint PositionInBuffers(const MekMathPolyBuffers& buffers, int vertex);

// The signed volume enclosed by the caches of a body's faces, each triangle turned out of the material by the
// layout the cache says it has (its mark): positive for a closed mesh wound outwards.
double SignedVolumeOfCaches(const MekBody& body, const std::map<const MekFace*, MekRef<MekTessFaceDataCache>>& caches);

// The caches of FixtureCylinder with four intervals along both circles and the seam's two ends, its floor with one
// more point along the bottom circle (the first edge), at 0.625 of it: the wall (the first face) must then take that
// point as a delta vertex.
struct FixtureCaches {
  std::map<const MekEdge*, MekRef<MekTessEdgeDataCache>> _Edges;
  std::map<const MekFace*, MekRef<MekTessFaceDataCache>> _Faces;
};
FixtureCaches CylinderCachesWithAFloorDelta(const SampleBody& cylinder, const CacheStyle& style = {});

// The caches of FixtureCylinder with 2 points on each straight edge and 17 on each circle, its bottom lid (the second
// face) with 33 along its rim (the first circle): the wall must then take 16 delta vertices there. With each face's
// point count.
struct FinerLidCaches : FixtureCaches {
  MekEdge* _Rim = nullptr;
  std::map<const MekFace*, int> _VertexCounts;
};
FinerLidCaches CylinderCachesWithAFinerLid(const SampleBody& cylinder);

// Files the caches on their cells under the key, through an edge and a face access of either family; false when one
// is refused.
template <class EdgeAccess, class FaceAccess, class Key>
bool FileFixtureCaches(const FixtureCaches& caches, const Key& key) {
  bool filed = true;
  EdgeAccess edges;
  for (const auto& [edge, cache] : caches._Edges) {
    edges.SetCell(*const_cast<MekEdge*>(edge));
    filed = edges.AddToCache(key, nullptr, *cache) == S_OK && filed;
  }
  FaceAccess faces;
  for (const auto& [face, cache] : caches._Faces) {
    faces.SetCell(*const_cast<MekFace*>(face));
    filed = faces.AddToCache(key, nullptr, *cache) == S_OK && filed;
  }
  return filed;
}
