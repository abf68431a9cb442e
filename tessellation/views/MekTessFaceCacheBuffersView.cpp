/*
 * Serves the mesh, boundary and iterators of one face out of its classic cache. Constructors and
 * Reset set the cache, face and orientation that the queries work from. Mesh queries wrap the
 * cache in a short-lived MekTessClassicFaceMesh and copy what they hand out into the pool's
 * arrays, while boundary queries go through EnsureBoundary, which asks the topology once per Reset
 * and keeps the answer. The curve accessors match edges to the cache's lines, and the tessellation
 * iterators are kept by the view and bound again on each request.
 */
#include "tessellation/views/MekTessFaceCacheBuffersView.h"

#include <algorithm>
#include <new>
#include <utility>

#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2Impl.h"
#include "tessellation/views/MekTessClassicFaceMesh.h"
#include "tessellation/views/MekTessFaceCacheCurveBuffers.h"
#include "tessellation/views/MekTessFaceCacheCurveBuffersIter.h"
#include "tessellation/views/MekTessFaceCacheTessellateFaceEdgeIter.h"
#include "tessellation/views/MekTessFaceCacheTessellatePointIter.h"
#include "tessellation/views/MekTessFaceCacheTessellateTrianIter.h"

// A classic face cache as a face buffers view. The cache numbers its points without telling the boundary ones apart,
// so every point is reported as an inner vertex and B is 0. The strips and fans are unrolled into triangles in the
// order of the cache: isolated triangles, strips (alternate triangles turned so that all keep the strip's sense), then
// fans. The triangles follow the surface as stored; the in-mesh-order flag turns them to follow the face, from the
// view's orientation flag and the face's orientation on its surface.

namespace {

// Writes one double for each value from the start of out, which must have room for them. An empty
// span writes nothing, and GetBuffers relies on that.
template <class Value>
void Widen(std::span<const Value> values, double* out) {
  std::ranges::transform(values, out, [](Value value) { return static_cast<double>(value); });
}

}  // namespace

MekTessFaceCacheBuffersView::MekTessFaceCacheBuffersView(const MekTessFaceDataCache* cache,
                                                         const MekRIXUVAbstractTopo& topology, MekUVFaceHandle face,
                                                         unsigned char orientation, MekRIXUVFaceCacheMemPool* pool)
    : _Cache(cache), _Topology(topology), _Face(face), _Orientation(orientation), _Pool(pool) {
  // The pool may be null; the view then still answers counts and boundary queries, but
  // GetTriangles and GetBuffers give E_FAIL.
  if (_Pool) _Pool->AddRef();
}

MekTessFaceCacheBuffersView::MekTessFaceCacheBuffersView(const MekRIXUVAbstractTopo& topology,
                                                         MekRIXUVFaceCacheMemPool* pool)
    : MekTessFaceCacheBuffersView(nullptr, topology, nullptr, 1, pool) {}

MekTessFaceCacheBuffersView::~MekTessFaceCacheBuffersView() {
  if (_Pool) _Pool->Release();
}

// Clearing the boundary state makes the next EnsureBoundary query the new face. Iterators from
// GetCurveBuffersIterator refer to _Edges itself, so they must be released before this call. The
// iterators from GetTessIterators stay bound to the old cache until that method is called again.
// The pool is kept.
void MekTessFaceCacheBuffersView::Reset(const MekTessFaceDataCache* cache, MekUVFaceHandle face,
                                        unsigned char orientation) {
  _Edges.RemoveAll();
  _FullVertices.reset();
  _Boundary = Boundary::kNotComputed;
  _Cache = MekRef<const MekTessFaceDataCache>(cache);
  _Face = face;
  _Orientation = orientation;
}

// Runs the boundary query at most once between Resets. A failure is remembered too, so later calls
// return false without asking the topology again. It is const but fills mutable members, because
// const accessors need the edge list as well.
bool MekTessFaceCacheBuffersView::EnsureBoundary() const {
  if (_Boundary == Boundary::kNotComputed) {
    _Edges.RemoveAll();
    _FullVertices.reset();
    const MekStatus status = MekRIXFaceBoundaryQuery::ComputeFaceBoundary(_BoundaryScratch, _Topology, _Face, true,
                                                                          _Edges, nullptr, &_FullVertices);
    _Boundary = MekSucceeded(status) ? Boundary::kComputed : Boundary::kFailed;
  }
  return _Boundary == Boundary::kComputed;
}

// A face without boundary edges gives S_FALSE and a null iterator, so a caller must test the
// pointer or compare with S_OK; a success test alone is not enough.
MekStatus MekTessFaceCacheBuffersView::GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*& iterator) {
  iterator = nullptr;
  if (!EnsureBoundary()) return E_FAIL;
  if (_Edges.Size() == 0) return S_FALSE;
  iterator = new (std::nothrow) MekRIXUVFaceEdgesIter2Impl(_Edges);
  return iterator ? S_OK : E_OUTOFMEMORY;
}

MekStatus MekTessFaceCacheBuffersView::GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*& iterator) {
  iterator = nullptr;
  if (!EnsureBoundary()) return E_FAIL;
  // The query may leave the vertex list unmade; that counts as an empty list and gives S_FALSE,
  // not a failure.
  if (!_FullVertices || _FullVertices->Size() == 0) return S_FALSE;
  iterator = new (std::nothrow) MekRIXUVFaceFullVerticesIter2Impl(*_FullVertices);
  return iterator ? S_OK : E_OUTOFMEMORY;
}

unsigned MekTessFaceCacheBuffersView::GetNbPoints() const {
  return MekTessClassicFaceMesh(_Cache.Get()).GetNbVertices();
}

// The 64-bit count is clamped, not wrapped: 5000000000 triangles are reported as 4294967295.
// GetTriangles refuses counts well below that, so a count from here does not promise corners.
unsigned MekTessFaceCacheBuffersView::GetNbTriangles() const {
  const std::uint64_t triangles = MekTessClassicFaceMesh(_Cache.Get()).CountTriangles();
  return static_cast<unsigned>(std::min<std::uint64_t>(triangles, UINT32_MAX));
}

bool MekTessFaceCacheBuffersView::AreCoordsAvailable() const {
  return MekTessClassicFaceMesh(_Cache.Get()).HasPositions();
}

bool MekTessFaceCacheBuffersView::AreNormalsAvailable() const {
  return !MekTessClassicFaceMesh(_Cache.Get()).GetNormals().empty();
}

bool MekTessFaceCacheBuffersView::AreUVsAvailable() const {
  return !MekTessClassicFaceMesh(_Cache.Get()).GetUVs().empty();
}

// Unlike GetFaceEdgesIterator, a face with no edges still gets an iterator here; null means no
// cache, a failed boundary query or a failed allocation.
MekRIXUVFaceMeshCurveBuffersIter2* MekTessFaceCacheBuffersView::GetCurveBuffersIterator() const {
  if (!_Cache || !EnsureBoundary()) return nullptr;
  return new (std::nothrow) MekTessFaceCacheCurveBuffersIter(*_Cache, _Topology, _Edges);
}

MekStatus MekTessFaceCacheBuffersView::GetCurveBuffers(MekUVEdgeHandle edge,
                                                       MekRIXUVFaceMeshCurveBuffersItf2*& buffers) const {
  buffers = nullptr;
  if (!_Cache) return E_FAIL;
  unsigned id = 0;
  if (_Topology.GetEdgeId(edge, id) != S_OK) return E_FAIL;
  MekTessVertexIndexCache built{};
  built._Edge = nullptr;
  const MekTessVertexIndexCache* line = FindClassicLine(*_Cache, static_cast<int>(id), built);
  if (!line) return E_FAIL;
  // The address tells who owns the line. One read into the local would die on return, so it is
  // moved into the new object; one found in the cache is only referred to, so the face cache must
  // outlive those curve buffers.
  if (line == &built)
    buffers = new (std::nothrow) MekTessFaceCacheCurveBuffers(std::move(built), GetNbPoints(), _Pool);
  else
    buffers = new (std::nothrow) MekTessFaceCacheCurveBuffers(*line, GetNbPoints(), _Pool);
  return buffers ? S_OK : E_OUTOFMEMORY;
}

MekStatus MekTessFaceCacheBuffersView::GetTriangles(unsigned& triangleCount, unsigned& boundaryCount,
                                                    unsigned& innerCount, bool /*wantCorners*/,
                                                    const unsigned*& corners, bool& inMeshOrder,
                                                    bool& callerOwns) const {
  callerOwns = false;
  triangleCount = boundaryCount = 0;
  corners = nullptr;
  if (!_Cache || !_Pool) return E_FAIL;
  short orientation = 0;
  if (_Topology.GetOrientationWrtSurface(_Face, orientation) != S_OK) return E_FAIL;
  // True when the two orientations agree. A face along its surface (1) with the flag set gives
  // true, a reversed face with the flag set gives false, and a reversed face with the flag clear
  // gives true again. Values other than 1 count as reversed.
  inMeshOrder = orientation == 1 ? _Orientation != 0 : _Orientation == 0;
  const MekTessClassicFaceMesh mesh(_Cache.Get());
  // Set before the return for zero triangles, so a cache with points but no triangles still
  // reports its points.
  innerCount = mesh.GetNbVertices();
  const std::uint64_t triangles = mesh.CountTriangles();
  if (triangles == 0) return S_OK;
  // Strip counts of a damaged cache can claim more triangles than its indices hold: writing finds that out.
  if (triangles > UINT32_MAX / 3) return E_FAIL;
  // The largest count let through, 1431655765, needs 4294967295 corners, so the number of corners
  // still fits in 32 bits.
  std::uint32_t* out = _Pool->GetTriangleCorners().Request(3 * triangles);
  if (!out) return E_OUTOFMEMORY;
  if (mesh.WriteTriangles(out, triangles) != S_OK) return E_FAIL;
  // The outputs are filled only after the whole write succeeds, so a failed one leaves a zero
  // count and null corners.
  triangleCount = static_cast<unsigned>(triangles);
  corners = out;
  return S_OK;
}

// Each inner group is handled on its own: one not asked for, or lacking in the cache, stays null
// with a zero count and the call still gives S_OK. If a later group runs out of memory, the groups
// before it remain filled, so callers must check the status first.
MekStatus MekTessFaceCacheBuffersView::GetBuffers(
    bool /*reserved*/, bool /*wantBoundaryCoords*/, unsigned& boundaryCoordCount, const double*& boundaryCoords,
    bool /*wantBoundaryNormals*/, unsigned& boundaryNormalCount, const double*& boundaryNormals,
    bool /*wantBoundaryUVs*/, unsigned& boundaryUVCount, const double*& boundaryUVs, bool wantInnerCoords,
    unsigned& innerCoordCount, const double*& innerCoords, bool wantInnerNormals, unsigned& innerNormalCount,
    const double*& innerNormals, bool wantInnerUVs, unsigned& innerUVCount, const double*& innerUVs,
    bool& callerOwns) const {
  callerOwns = false;
  boundaryCoordCount = boundaryNormalCount = boundaryUVCount = innerCoordCount = innerNormalCount = innerUVCount = 0;
  boundaryCoords = boundaryNormals = boundaryUVs = innerCoords = innerNormals = innerUVs = nullptr;
  if (!_Cache || !_Pool) return E_FAIL;
  const MekTessClassicFaceMesh mesh(_Cache.Get());
  const std::uint32_t vertices = mesh.GetNbVertices();
  if (wantInnerCoords && mesh.HasPositions()) {
    // The 3ull factor makes the product 64-bit: 2000000000 points need 6000000000 values, which
    // would wrap in 32 bits.
    double* out = _Pool->GetPointCoordinates().Request(3ull * vertices);
    if (!out) return E_OUTOFMEMORY;
    // Both this line and the next write from the start of out, and an empty span leaves it
    // untouched, so whichever precision the mesh holds fills the array.
    Widen(mesh.GetFloatPositions(), out);
    std::ranges::copy(mesh.GetDoublePositions(), out);
    innerCoords = out;
    innerCoordCount = vertices;
  }
  if (wantInnerNormals && !mesh.GetNormals().empty()) {
    // Sized per point even for a single normal: with 4 points the array takes 12 values, the same
    // three written four times.
    double* out = _Pool->GetInnerNormals().Request(3ull * vertices);
    if (!out) return E_OUTOFMEMORY;
    if (mesh.HasSingleNormal()) {
      // One normal for the face: every point gets it, as callers read three values per point.
      for (std::uint32_t point = 0; point < vertices; ++point) Widen(mesh.GetNormals().first(3), out + 3 * point);
    } else {
      Widen(mesh.GetNormals(), out);
    }
    innerNormals = out;
    innerNormalCount = vertices;
  }
  if (wantInnerUVs && !mesh.GetUVs().empty()) {
    double* out = _Pool->GetInnerUVs().Request(2ull * vertices);
    if (!out) return E_OUTOFMEMORY;
    // Surface parameters are already doubles, two per point; copying them gives this group the
    // same lifetime as the widened ones.
    std::ranges::copy(mesh.GetUVs(), out);
    innerUVs = out;
    innerUVCount = vertices;
  }
  return S_OK;
}

// E_FAIL also covers a cache that keeps separate records instead of combined buffers; GetBuffers
// can still serve such a cache.
MekStatus MekTessFaceCacheBuffersView::GetPolyBuffers(const MekMathPolyBuffers*& buffers) const {
  buffers = _Cache ? _Cache->GetPolyBuffers() : nullptr;
  return buffers ? S_OK : E_FAIL;
}

MekStatus MekTessFaceCacheBuffersView::GetTessIterators(MekRIXTessellatePointIter*& points,
                                                        MekRIXTessellateTrianIter*& triangles,
                                                        MekRIXTessellateFaceEdgeIter*& faceEdges) {
  points = nullptr;
  triangles = nullptr;
  faceEdges = nullptr;
  if (!_Cache) return E_FAIL;
  // The view owns the three iterators, so callers must not delete them, and a second call rebinds
  // the very objects handed out by the first. If one cannot be allocated, all outputs stay null,
  // and those already made are kept for the next call.
  if (!_PointIter) _PointIter.reset(new (std::nothrow) MekTessFaceCacheTessellatePointIter());
  if (!_TrianIter) _TrianIter.reset(new (std::nothrow) MekTessFaceCacheTessellateTrianIter(_Topology));
  if (!_FaceEdgeIter) _FaceEdgeIter.reset(new (std::nothrow) MekTessFaceCacheTessellateFaceEdgeIter(_Topology, _Pool));
  if (!_PointIter || !_TrianIter || !_FaceEdgeIter) return E_FAIL;
  _PointIter->Bind(_Cache.Get());
  _TrianIter->Bind(_Face, _Cache.Get(), _Orientation);
  _FaceEdgeIter->Bind(_Face, _Cache.Get());
  points = _PointIter.get();
  triangles = _TrianIter.get();
  faceEdges = _FaceEdgeIter.get();
  return S_OK;
}
