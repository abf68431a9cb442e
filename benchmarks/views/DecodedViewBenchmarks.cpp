// The decoded face view on plane faces bounded by a regular polygon of E segment edges, its mesh a fan round the
// centre: the time to hand out a face's triangles and its point groups, the heap allocations of one read once the
// pool and the view have met the face, and the time of one edge lookup when the edges are walked in boundary order,
// which must stay flat from 10 to 10^4 edges.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "benchmarks/Allocations.h"
#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekTolerance.h"
#include "platform/topology/MekEdge.h"
#include "samples/BodyBuilder.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVFaceMeshCompressor.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVEdgeMeshFetcher.h"
#include "tessellation/views/MekRIXUVEdgeMeshRichItf.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"

namespace {

// Compressing, writing and loading the blob all take this one version; they have to agree for the
// blob to be read back.
const MekRIXUVTessCodeVersion kLatest = MekRIXUVTessCodeVersion::L17QX4_1();

// Corners 0 .. E - 1 counter-clockwise on a circle, the centre E; triangle k is (E, k, k + 1).
class FanFaceMesh final : public MekRIXUVFaceMeshRichItf {
 public:
  explicit FanFaceMesh(unsigned edges) : _NbEdges(edges), _Sample(MakeFace()) {}

  MekFace* GetFace() const override { return _Face; }
  unsigned GetNbPoints() const override { return _NbEdges + 1; }
  bool AreCoordsAvailable() const override { return true; }
  // Valid for 0 to E, where E is the centre; the index is not checked.
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override {
    x = _Xy[2 * i], y = _Xy[2 * i + 1], z = 0;
    return S_OK;
  }
  bool AreNormalsAvailable() const override { return true; }
  MekStatus GetNormal(unsigned, double& x, double& y, double& z) const override {
    x = 0, y = 0, z = 1;
    return S_OK;
  }
  bool AreUVsAvailable() const override { return true; }
  // The plane's parameters are taken to be x and y themselves, so they share the coordinate array.
  MekStatus GetUV(unsigned i, double& u, double& v) const override {
    u = _Xy[2 * i], v = _Xy[2 * i + 1];
    return S_OK;
  }
  unsigned GetNbTriangles() const override { return _NbEdges; }
  bool AreTrianglesOrientedAsFace() const override { return true; }
  MekStatus GetTriangleCorners(unsigned t, unsigned& a, unsigned& b, unsigned& c) const override {
    // The modulo closes the fan: with 10 edges, triangle 9 is (10, 9, 0).
    a = _NbEdges, b = t, c = (t + 1) % _NbEdges;
    return S_OK;
  }
  bool IsOptionalDataAvailable() const override { return false; }
  MekStatus GetOptionalData() const override { return E_FAIL; }
  unsigned GetNbPointsOnEdge(MekEdge* edge) const override { return _Index.contains(edge) ? 2 : 0; }
  // Edge e runs from corner e to corner e + 1, so k = 0 gives its start and k = 1 its end. With 10
  // edges, the end of edge 9 is corner 0. An edge of another face, or k above 1, fails and leaves
  // index alone.
  MekStatus GetPointOnEdge(MekEdge* edge, unsigned k, unsigned& index) const override {
    const auto found = _Index.find(edge);
    if (found == _Index.end() || k > 1) return E_FAIL;
    index = (found->second + k) % _NbEdges;
    return S_OK;
  }
  MekStatus GetPointsOnEdge(MekEdge* edge, MekRawCollMekULONG32& indices) const override {
    for (unsigned k = 0; k < 2; ++k) {
      unsigned index = 0;
      // An unknown edge already fails at k = 0, so nothing has been appended by then.
      if (MekFailed(GetPointOnEdge(edge, k, index))) return E_FAIL;
      indices.Append(index);
    }
    return S_OK;
  }
  bool AreEdgeParamsAvailable() const override { return true; }
  MekStatus GetParamOnEdge(MekEdge*, unsigned k, double& w) const override {
    // 0 at the start and 1 at the end of the edge, the same values that RimMesh gives for its
    // points.
    w = k;
    return S_OK;
  }
  bool AreEdgeTangentsAvailable() const override { return false; }
  MekStatus GetTangentOnEdge(MekEdge*, unsigned, double&, double&, double&) const override { return E_FAIL; }
  bool IsCrvParamSubdivisionAvailable() const override { return false; }
  MekStatus GetCrvParamSubdivision(MekEdge*, MekRIXUVParamSubdivision1D&) const override { return E_FAIL; }
  // Across the side facing the centre lies the next triangle or the one before; the rim is the boundary.
  MekStatus GetOppositeCorner(unsigned t, unsigned char corner, unsigned& triangle,
                              unsigned char& oppositeCorner) const override {
    // Corner 0 is the centre, and the side facing it is the rim edge, so there is no neighbour and
    // the outputs stay unwritten.
    if (corner == 0) return S_FALSE;
    // Corner 1 of triangle t is rim point t; the side facing it joins t + 1 to the centre and is
    // shared with triangle t + 1, where corner 2 faces it. Corner 2 is the mirror case. Adding the
    // edge count before subtracting 1 keeps the unsigned value from wrapping: with 10 edges,
    // triangle 0 has triangle 9 before it.
    triangle = corner == 1 ? (t + 1) % _NbEdges : (t + _NbEdges - 1) % _NbEdges;
    oppositeCorner = corner == 1 ? 2 : 1;
    return S_OK;
  }
  MekStatus GetTrianglesOfVertex(unsigned point, MekRawCollMekULONG32& triangles) const override {
    // The centre belongs to all triangles. A rim point p is corner 1 of triangle p and corner 2 of
    // the one before, so with 10 edges point 0 gives triangles 0 and 9.
    if (point == _NbEdges) {
      for (unsigned t = 0; t < _NbEdges; ++t) triangles.Append(t);
    } else {
      triangles.Append(point);
      triangles.Append((point + _NbEdges - 1) % _NbEdges);
    }
    return S_OK;
  }
  MekStatus CheckMeshCorrectness() const override { return S_OK; }

  const std::vector<MekEdge*>& GetEdges() const { return _Edges; }

 private:
  // Fills _Xy, _Edges, _Index and _Face as it builds the body, so those members must already be
  // initialised when it runs.
  SampleBody MakeFace() {
    BodyBuilder builder("fan", 0.01);
    std::vector<MekVertex*> corners;
    for (unsigned k = 0; k < _NbEdges; ++k) {
      const double angle = 2 * std::numbers::pi * k / _NbEdges;
      _Xy.insert(_Xy.end(), {100 * std::cos(angle), 100 * std::sin(angle)});
      corners.push_back(&builder.AddVertex({_Xy[2 * k], _Xy[2 * k + 1], 0}));
    }
    // The centre goes in after the rim points and so gets number E, which the triangle corners
    // rely on.
    _Xy.insert(_Xy.end(), {0, 0});
    EdgeChain loop;
    for (unsigned k = 0; k < _NbEdges; ++k) {
      // Edges follow the corners counter-clockwise and the last one returns to corner 0, so the
      // loop is closed and its edges share one sense.
      _Edges.push_back(&builder.AddSegment(*corners[k], *corners[(k + 1) % _NbEdges]));
      _Index[_Edges.back()] = k;
      loop.emplace_back(*_Edges.back(), 1);
    }
    _Face = &builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{loop}});
    return builder.FinishSheet();
  }

  unsigned _NbEdges;
  std::vector<double> _Xy;
  std::vector<MekEdge*> _Edges;
  // Maps an edge to the number of its first corner, which is also the number of the triangle on
  // it.
  std::map<const MekEdge*, unsigned> _Index;
  MekFace* _Face = nullptr;
  // Must stay the last member: its initialiser calls MakeFace, which writes into the members
  // above. Declared earlier, it would run before they are constructed, and the null initialiser of
  // _Face would then wipe the face it had set.
  SampleBody _Sample;
};

// The two corners of each rim edge.
class RimMesh final : public MekRIXUVEdgeMeshRichItf {
 public:
  RimMesh(const FanFaceMesh& face, MekEdge* edge) : _Face(face), _Edge(edge) {}
  MekEdge* GetEdge() const override { return _Edge; }
  unsigned GetNbPoints() const override { return 2; }
  bool AreCoordsAvailable() const override { return true; }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override {
    unsigned point = 0;
    // The coordinates come from the face's own points, so an edge's ends match the face mesh
    // exactly, with no rounding between them.
    if (MekFailed(_Face.GetPointOnEdge(_Edge, i, point))) return E_FAIL;
    return _Face.GetCoords(point, x, y, z);
  }
  bool AreTangentsAvailable() const override { return false; }
  MekStatus GetTangent(unsigned, double&, double&, double&) const override { return E_FAIL; }
  bool AreParamsAvailable() const override { return true; }
  MekStatus GetNormalizedParam(unsigned i, double& t) const override {
    t = i;
    return S_OK;
  }
  bool IsParamSubdivisionAvailable() const override { return false; }
  MekStatus GetParamSubdivision(MekRIXUVParamSubdivision1D&) const override { return E_FAIL; }

 private:
  const FanFaceMesh& _Face;
  MekEdge* _Edge;
};

class RimFetcher final : public MekRIXUVEdgeMeshFetcher {
 public:
  explicit RimFetcher(const FanFaceMesh& face) {
    // The meshes are made up front, so a fetch only searches. Map nodes do not move, and the
    // pointers handed out stay valid while the fetcher lives.
    for (MekEdge* edge : face.GetEdges()) _Meshes.emplace(edge, RimMesh(face, edge));
  }
  const MekRIXUVEdgeMeshRichItf* FetchEdgeMesh(MekEdge* edge) const override {
    const auto found = _Meshes.find(edge);
    return found == _Meshes.end() ? nullptr : &found->second;
  }

 private:
  std::map<const MekEdge*, RimMesh> _Meshes;
};

// A fan face stored as a blob, and a view over it.
struct StoredFan {
  // The fetcher and the record are needed only while compressing; what the benchmarks read later
  // is the blob. The blob is written only after a successful compression, and _Status keeps the
  // first failure, so callers must check it before loading.
  explicit StoredFan(unsigned edges) : _Mesh(edges) {
    const RimFetcher fetcher(_Mesh);
    MekRIXUVCompressedFaceMesh record;
    _Status = MekRIXUVFaceMeshCompressor::CompressFace(_Mesh, fetcher, kLatest, record);
    if (_Status == S_OK) _Status = Bufferize(record, kLatest, _Blob, _Size);
  }
  // A view made on this fan's pool and blob has to be gone first; the benchmarks ensure it by
  // declaring the view after the fan.
  ~StoredFan() {
    FreeBlob(_Blob);
    _Pool->Release();
  }

  MekStatus Load(MekRIXUVFaceMeshBuffers2Impl& view) const { return view.Load(_Mesh.GetFace(), kLatest, _Blob, _Size); }

  // Stays ahead of _Topology, whose initialiser asks this mesh for its face.
  FanFaceMesh _Mesh;
  MekRIXUVTopoRIXImpl _Topology{_Mesh.GetFace()->GetFactory()->GetTolerance().GetResolution()};
  MekRIXUVFaceCacheMemPool* _Pool = new MekRIXUVFaceCacheMemPool;
  unsigned char* _Blob = nullptr;
  std::uint32_t _Size = 0;
  MekStatus _Status = E_FAIL;
};

MekStatus ReadAll(const MekRIXUVFaceMeshBuffers2Impl& view, bool triangles, bool points) {
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  MekStatus status = S_OK;
  if (triangles) status = view.GetTriangles(t, b, i, true, corners, inMeshOrder, owns);
  unsigned counts[6] = {};
  const double* groups[6] = {};
  // The point groups are asked for only if the triangles, when wanted, came back well, so the
  // first failure is the one returned.
  if (points && status == S_OK)
    status =
        view.GetBuffers(false, false, counts[0], groups[0], true, counts[1], groups[1], false, counts[2], groups[2],
                        true, counts[3], groups[3], true, counts[4], groups[4], true, counts[5], groups[5], owns);
  benchmark::DoNotOptimize(corners);
  benchmark::DoNotOptimize(groups[3]);
  return status;
}

// One face read again and again through one view: each read loads the blob and hands out the asked groups.
void ViewRead(benchmark::State& state, bool triangles, bool points) {
  const StoredFan fan(static_cast<unsigned>(state.range(0)));
  if (fan._Status != S_OK) return state.SkipWithError("the fan does not compress");
  MekRIXUVFaceMeshBuffers2Impl view(&fan._Topology, fan._Pool);
  // These reads bring the pool and the view to their steady size and also check the status, which
  // the timed loop does not look at.
  for (int warm = 0; warm < 3; ++warm)
    if (fan.Load(view) != S_OK || ReadAll(view, triangles, points) != S_OK)
      return state.SkipWithError("the fan does not read back");
  long allocations = 0;
  for (auto _ : state) {
    const long before = gAllocations;
    fan.Load(view);
    ReadAll(view, triangles, points);
    // Assigned, not summed: the counter reports the last read alone, its load included.
    allocations = gAllocations - before;
  }
  state.counters["heap_allocations_per_read"] = static_cast<double>(allocations);
  state.SetItemsProcessed(state.iterations());
}

void ViewTriangles(benchmark::State& state) { ViewRead(state, true, false); }
void ViewBuffers(benchmark::State& state) { ViewRead(state, false, true); }

// The view's lookups when the edges come in boundary order: each finds its edge at the cursor or just after it.
void ViewEdgeLookupInOrder(benchmark::State& state) {
  const StoredFan fan(static_cast<unsigned>(state.range(0)));
  if (fan._Status != S_OK) return state.SkipWithError("the fan does not compress");
  MekRIXUVFaceMeshBuffers2Impl view(&fan._Topology, fan._Pool);
  // The connectivity is built here so that the timed loop holds nothing but lookups.
  if (fan.Load(view) != S_OK || view.EnsureConnectivity() != S_OK)
    return state.SkipWithError("the fan does not read back");
  const std::vector<MekEdge*>& edges = fan._Mesh.GetEdges();
  for (auto _ : state)
    for (MekEdge* edge : edges) benchmark::DoNotOptimize(view.LookUpEdge(edge, -1));
  // Items are lookups, one for each edge in every iteration, so the rate can be compared between
  // polygon sizes.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * edges.size()));
}

}  // namespace

// The argument is the number of rim edges and so of triangles: 10 gives 10 triangles on 11 points.
BENCHMARK(ViewTriangles)->Name("Views/DecodedFaceTriangles")->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(ViewBuffers)->Name("Views/DecodedFaceBuffers")->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(ViewEdgeLookupInOrder)->Name("Views/EdgeLookupInOrder")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
