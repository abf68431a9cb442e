// The face codec on square grids of n x n cells, two triangles each, over a plane face: compression and decoding
// speed in triangles a second, and what a record costs. The counters give the connectivity bits per triangle (a
// triangle list of 32-bit corners takes 96), the blob's bytes per triangle against the classic face cache of the same
// mesh (points as three coordinate and three normal floats, triangles as three 32-bit corners), the bits of a
// quantised point, and the allocations of one decode once the pool and the record have met the face.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <span>
#include <vector>

#include "benchmarks/Allocations.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathBox.h"
#include "platform/topology/MekEdge.h"
#include "samples/BodyBuilder.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerDecoder.h"
#include "tessellation/codec/MekRIXUVFaceMeshCompressor.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tessellation/codec/MekRIXUVFaceRecordSide.h"
#include "tessellation/codec/MekRIXUVMemoryStreamWriter.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVEdgeMeshFetcher.h"
#include "tessellation/views/MekRIXUVEdgeMeshRichItf.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

namespace {

const MekRIXUVTessCodeVersion kLatest = MekRIXUVTessCodeVersion::L17QX4_1();

// The points along one side of the grid, in the edge's direction.
struct Side {
  // Set by MakeFace, which runs before the constructor body fills the points.
  MekEdge* _Edge;
  // Holds cells + 1 node numbers, both ends included, so a corner of the grid appears in two
  // sides.
  std::vector<unsigned> _Points;
};

class GridFaceMesh final : public MekRIXUVFaceMeshRichItf {
 public:
  // Needs at least one cell, since the walk along the sides divides by the cell count. The face
  // and its edges are made first, then the grid, the sides and the neighbour tables.
  explicit GridFaceMesh(int cells) : _Cells(cells), _Sample(MakeFace()) {
    // Nodes are numbered row by row, cells + 1 to a row: with 2 cells, node(1, 2) is 2 * 3 + 1 =
    // 7.
    const auto node = [cells](int i, int j) { return static_cast<unsigned>(j * (cells + 1) + i); };
    for (int j = 0; j <= cells; ++j)
      for (int i = 0; i <= cells; ++i) _Coords.insert(_Coords.end(), {double(i), double(j), 0});
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i) {
        // Varies the cut from cell to cell, so the connectivity is not one repeated pattern: cell
        // (0, 0) gives 0 and is cut from a to c, while cell (1, 0) gives 7 % 5 = 2 and is cut from
        // b to d.
        const bool diagonal = (i * 7 + j * 3) % 5 < 2;
        // The four nodes go counterclockwise round the cell, and both cuts keep that sense. It
        // agrees with the normal (0, 0, 1), and the search for neighbours below depends on it.
        const unsigned a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1), d = node(i, j + 1);
        for (const unsigned corner : diagonal ? std::vector{a, b, c, a, c, d} : std::vector{a, b, d, b, c, d})
          _Corners.push_back(corner);
      }
    // The first corner is repeated at the end so that the fourth side also finds its end at side +
    // 1.
    const int ends[5][2] = {{0, 0}, {cells, 0}, {cells, cells}, {0, cells}, {0, 0}};
    for (int side = 0; side < 4; ++side)
      for (int k = 0; k <= cells; ++k) {
        // The difference is 0 or plus or minus cells, so dividing first gives an exact step of 0,
        // 1 or -1. With 2 cells, side 2 goes from (2, 2) to (0, 2) through nodes 8, 7 and 6.
        const int i = ends[side][0] + (ends[side + 1][0] - ends[side][0]) / cells * k;
        const int j = ends[side][1] + (ends[side + 1][1] - ends[side][1]) / cells * k;
        _Sides[side]._Points.push_back(node(i, j));
      }
    const unsigned nbTriangles = static_cast<unsigned>(_Corners.size() / 3);
    _Opposite.assign(3 * std::size_t{nbTriangles}, -1);
    _OfPoint.assign(GetNbPoints(), {});
    std::map<std::pair<unsigned, unsigned>, unsigned> sides;
    for (unsigned t = 0; t < nbTriangles; ++t)
      for (unsigned k = 0; k < 3; ++k) {
        // Corner k faces the side that runs from corner k + 1 to corner k + 2. As the triangles
        // all turn the same way, a directed side belongs to one triangle only, and the key is
        // unique.
        sides[{_Corners[3 * t + (k + 1) % 3], _Corners[3 * t + (k + 2) % 3]}] = 3 * t + k;
        _OfPoint[_Corners[3 * t + k]].push_back(t);
      }
    // A neighbour crosses the shared side in the other direction, so the key is looked up
    // reversed. This needs a second pass, as the neighbour may have a higher number. With one
    // cell, the triangles are 0, 1, 3 and 0, 3, 2: entries 1 and 5 point to each other, and the
    // other four stay -1.
    for (unsigned t = 0; t < nbTriangles; ++t)
      for (unsigned k = 0; k < 3; ++k)
        if (const auto found = sides.find({_Corners[3 * t + (k + 2) % 3], _Corners[3 * t + (k + 1) % 3]});
            found != sides.end())
          _Opposite[3 * t + k] = static_cast<int>(found->second);
  }

  MekFace* GetFace() const override { return _Face; }
  unsigned GetNbPoints() const override { return static_cast<unsigned>(_Coords.size() / 3); }
  bool AreCoordsAvailable() const override { return true; }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override {
    x = _Coords[3 * i], y = _Coords[3 * i + 1], z = _Coords[3 * i + 2];
    return S_OK;
  }
  bool AreNormalsAvailable() const override { return true; }
  MekStatus GetNormal(unsigned, double& x, double& y, double& z) const override {
    x = 0, y = 0, z = 1;
    return S_OK;
  }
  bool AreUVsAvailable() const override { return true; }
  MekStatus GetUV(unsigned i, double& u, double& v) const override {
    // The UVs are the point's own x and y, so they run from 0 to the cell count and not from 0 to
    // 1.
    u = _Coords[3 * i], v = _Coords[3 * i + 1];
    return S_OK;
  }
  unsigned GetNbTriangles() const override { return static_cast<unsigned>(_Corners.size() / 3); }
  bool AreTrianglesOrientedAsFace() const override { return true; }
  MekStatus GetTriangleCorners(unsigned t, unsigned& a, unsigned& b, unsigned& c) const override {
    a = _Corners[3 * t], b = _Corners[3 * t + 1], c = _Corners[3 * t + 2];
    return S_OK;
  }
  bool IsOptionalDataAvailable() const override { return false; }
  MekStatus GetOptionalData() const override { return E_FAIL; }
  unsigned GetNbPointsOnEdge(MekEdge* edge) const override {
    const Side* side = Find(edge);
    // An edge that is not on the face has zero points here, while the two methods below answer it
    // with E_FAIL.
    return side ? static_cast<unsigned>(side->_Points.size()) : 0;
  }
  MekStatus GetPointOnEdge(MekEdge* edge, unsigned k, unsigned& index) const override {
    const Side* side = Find(edge);
    if (!side || k >= side->_Points.size()) return E_FAIL;
    index = side->_Points[k];
    return S_OK;
  }
  MekStatus GetPointsOnEdge(MekEdge* edge, MekRawCollMekULONG32& indices) const override {
    const Side* side = Find(edge);
    if (!side) return E_FAIL;
    // Points are added after whatever the collection already holds, in the direction of the edge.
    for (const unsigned point : side->_Points) indices.Append(point);
    return S_OK;
  }
  bool AreEdgeParamsAvailable() const override { return true; }
  MekStatus GetParamOnEdge(MekEdge*, unsigned k, double& w) const override {
    // The edge is not looked at, because the four sides have the same number of equal steps: with
    // 10 cells, k = 5 gives 0.5 on any of them.
    w = static_cast<double>(k) / _Cells;
    return S_OK;
  }
  bool AreEdgeTangentsAvailable() const override { return false; }
  MekStatus GetTangentOnEdge(MekEdge*, unsigned, double&, double&, double&) const override { return E_FAIL; }
  bool IsCrvParamSubdivisionAvailable() const override { return false; }
  MekStatus GetCrvParamSubdivision(MekEdge*, MekRIXUVParamSubdivision1D&) const override { return E_FAIL; }
  MekStatus GetOppositeCorner(unsigned t, unsigned char corner, unsigned& triangle,
                              unsigned char& oppositeCorner) const override {
    const int opposite = _Opposite[3 * std::size_t{t} + corner];
    // On the border of the grid the answer is S_FALSE and both outputs keep their old values.
    // Otherwise the entry is split again: 5 means corner 2 of triangle 1.
    if (opposite < 0) return S_FALSE;
    triangle = static_cast<unsigned>(opposite / 3);
    oppositeCorner = static_cast<unsigned char>(opposite % 3);
    return S_OK;
  }
  MekStatus GetTrianglesOfVertex(unsigned point, MekRawCollMekULONG32& triangles) const override {
    for (const unsigned t : _OfPoint[point]) triangles.Append(t);
    return S_OK;
  }
  MekStatus CheckMeshCorrectness() const override { return S_OK; }

  // Edges are compared by address, over four sides at most; null means that the edge is not one of
  // them.
  const Side* Find(const MekEdge* edge) const {
    for (const Side& side : _Sides)
      if (side._Edge == edge) return &side;
    return nullptr;
  }
  // Gives a reference into the mesh, which SideMesh keeps, so the mesh must outlive its side
  // meshes.
  const Side& GetSide(int k) const { return _Sides[k]; }

 private:
  // Runs while the members are being initialised: it reads _Cells and fills in _Face and the edges
  // of _Sides, but must not touch the members declared after _Sample.
  SampleBody MakeFace() {
    BodyBuilder builder("grid", 0.01);
    const double n = _Cells;
    // The corners come in the same order as the ends table in the constructor, so edge k and the
    // points of side k lie on the same segment.
    MekVertex* corners[4] = {&builder.AddVertex({0, 0, 0}), &builder.AddVertex({n, 0, 0}),
                             &builder.AddVertex({n, n, 0}), &builder.AddVertex({0, n, 0})};
    EdgeChain loop;
    for (int k = 0; k < 4; ++k) {
      // The edge runs from corner k to corner k + 1, as the points of its side do; the last one
      // closes the loop at corner 0.
      _Sides[k]._Edge = &builder.AddSegment(*corners[k], *corners[(k + 1) % 4]);
      loop.emplace_back(*_Sides[k]._Edge, 1);
    }
    _Face = &builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{loop}});
    return builder.FinishSheet();
  }

  // The order of these members matters. _Cells, _Sides and _Face must be declared before _Sample,
  // whose initialiser calls MakeFace; if _Face came later, its null initialiser would wipe out the
  // face just stored.
  int _Cells;
  Side _Sides[4];
  MekFace* _Face = nullptr;
  SampleBody _Sample;
  std::vector<double> _Coords;
  std::vector<unsigned> _Corners;
  // Indexed by 3 * triangle + corner, and holds the facing corner of the neighbour in the same
  // form, or -1 on the border.
  std::vector<int> _Opposite;
  // For each point, the triangles that touch it, in rising order.
  std::vector<std::vector<unsigned>> _OfPoint;
};

// A view of one side as an edge mesh. It reads its coordinates and parameters through the face
// mesh, so the edge and the face agree exactly on the points they share.
class SideMesh final : public MekRIXUVEdgeMeshRichItf {
 public:
  SideMesh(const GridFaceMesh& face, const Side& side) : _Face(face), _Side(side) {}
  MekEdge* GetEdge() const override { return _Side._Edge; }
  unsigned GetNbPoints() const override { return static_cast<unsigned>(_Side._Points.size()); }
  bool AreCoordsAvailable() const override { return true; }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override {
    return _Face.GetCoords(_Side._Points[i], x, y, z);
  }
  bool AreTangentsAvailable() const override { return false; }
  MekStatus GetTangent(unsigned, double&, double&, double&) const override { return E_FAIL; }
  bool AreParamsAvailable() const override { return true; }
  MekStatus GetNormalizedParam(unsigned i, double& t) const override { return _Face.GetParamOnEdge(_Side._Edge, i, t); }
  bool IsParamSubdivisionAvailable() const override { return false; }
  MekStatus GetParamSubdivision(MekRIXUVParamSubdivision1D&) const override { return E_FAIL; }

 private:
  // Both references are borrowed from the grid mesh, which must stay alive and in place.
  const GridFaceMesh& _Face;
  const Side& _Side;
};

class SideFetcher final : public MekRIXUVEdgeMeshFetcher {
 public:
  explicit SideFetcher(const GridFaceMesh& face) {
    for (int k = 0; k < 4; ++k) _Meshes.emplace_back(face, face.GetSide(k));
  }
  // The pointer stays valid as long as the fetcher, since the list is not changed after
  // construction. An edge of another face gives null.
  const MekRIXUVEdgeMeshRichItf* FetchEdgeMesh(MekEdge* edge) const override {
    for (const SideMesh& mesh : _Meshes)
      if (mesh.GetEdge() == edge) return &mesh;
    return nullptr;
  }

 private:
  std::vector<SideMesh> _Meshes;
};

// A grid of n x n cells has 2n² triangles, and n is rounded down. Asking for 10000 gives 70 cells
// and 9800 triangles, which is why the counters use the mesh's own count and not the argument.
int CellsFor(std::int64_t triangles) { return static_cast<int>(std::sqrt(static_cast<double>(triangles) / 2)); }

void SetCounters(benchmark::State& state, const GridFaceMesh& mesh, const MekRIXUVCompressedFaceMesh& record,
                 std::uint32_t blobSize) {
  const double triangles = mesh.GetNbTriangles();
  // The connectivity is written once more, alone, into a memory stream, because the blob's size
  // does not tell its share.
  MekRIXUVMemoryStreamWriter writer;
  MekRIXUVBitStream bits(writer);
  // The block works on a non-const reference to the record's bytes, hence the cast; here it is
  // only written out.
  MekRIXUVEdgeBreakerData(const_cast<MekRIXUVGrowableByteArray&>(record._EdgeBreaker)).WriteToBitStream(bits);
  // Must come before the length is read, so that the last bits are counted.
  bits.Finish();
  state.counters["connectivity_bits_per_triangle"] = 8.0 * static_cast<double>(writer.GetLength()) / triangles;
  state.counters["blob_bytes_per_triangle"] = blobSize / triangles;
  // A point takes six 4-byte floats, 24 bytes, and a triangle three 4-byte corners, 12 bytes. With
  // 70 cells, 5041 points and 9800 triangles give about 24.3 bytes a triangle.
  state.counters["classic_bytes_per_triangle"] = (24.0 * mesh.GetNbPoints() + 12 * triangles) / triangles;
  state.counters["bits_per_quantised_point"] = record._QBitsPerPoint;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * triangles));
}

void FaceCompress(benchmark::State& state) {
  // The grid, its face and the fetcher are built before the loop and so are not timed.
  const GridFaceMesh mesh(CellsFor(state.range(0)));
  const SideFetcher fetcher(mesh);
  MekRIXUVCompressedFaceMesh record;
  std::uint32_t size = 0;
  for (auto _ : state) {
    MekRIXUVFaceMeshCompressor::CompressFace(mesh, fetcher, kLatest, record);
    unsigned char* blob = nullptr;
    Bufferize(record, kLatest, blob, size);
    FreeBlob(blob);
  }
  SetCounters(state, mesh, record, size);
}

// Reads the blob, rebuilds the triangles and decodes the inner points, normals and UVs, into the pool's arrays.
void FaceDecode(benchmark::State& state) {
  const GridFaceMesh mesh(CellsFor(state.range(0)));
  const SideFetcher fetcher(mesh);
  MekRIXUVCompressedFaceMesh record;
  MekRIXUVFaceMeshCompressor::CompressFace(mesh, fetcher, kLatest, record);
  unsigned char* blob = nullptr;
  std::uint32_t size = 0;
  Bufferize(record, kLatest, blob, size);
  auto* pool = new MekRIXUVFaceCacheMemPool;
  // A second record, so that decoding starts from the blob and not from what compression left
  // behind.
  MekRIXUVCompressedFaceMesh read;
  // The block and the side are bound to the record once, while it is still empty; their contents
  // come from Unbufferize, which therefore goes first in each pass.
  MekRIXUVEdgeBreakerData block(read._EdgeBreaker);
  MekRIXUVFaceRecordSide side(read, block);
  MekRIXUVEdgeBreakerDecoder decoder;
  long allocations = 0;
  for (auto _ : state) {
    const long before = gAllocations;
    Unbufferize(read, kLatest, blob, size, pool);
    // These counts belong to the blob just read and size the arrays below.
    const std::uint32_t v = read.GetNbVertices(), inner = read.GetNbInnerVertices();
    // Room for one triangle, three corners, per operation of the block.
    std::uint32_t* corners = pool->GetTriangleCorners().Request(3ull * block.GetNbOps());
    decoder.DecodeTriangles(block, side, std::span(corners, 3ull * block.GetNbOps()));
    // Sized by the inner points alone, while the normals below are sized by all the vertices; each
    // size must match the count handed to its decoder.
    double* points = pool->GetPointCoordinates().Request(3ull * inner);
    MekRIXUVFaceMeshDecompressor2::DecodeFaceCoordinates(pool, read, kLatest, 0.001, inner, 0, points, nullptr);
    double* normals = pool->GetInnerNormals().Request(3ull * v);
    MekRIXUVFaceMeshDecompressor2::DecodeNormals(read, v, normals);
    benchmark::DoNotOptimize(corners[0] + points[0] + normals[0]);
    // Assigned and not summed, so the counter shows the last pass. The first pass, in which the
    // pool's arrays have to grow, drops out as soon as there is a second.
    allocations = gAllocations - before;
  }
  state.counters["allocations_per_decode"] = static_cast<double>(allocations);
  // Reads the record that was filled through the pool, so it comes before the pool is released.
  SetCounters(state, mesh, read, size);
  pool->Release();
  FreeBlob(blob);
}

BENCHMARK(FaceCompress)->Name("Codec/FaceCompress")->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FaceDecode)->Name("Codec/FaceDecode")->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
