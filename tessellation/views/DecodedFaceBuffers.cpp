// What the decoded face view hands out. The connectivity and the inner and delta coordinates are decoded once per
// load; normals, surface parameters, corners and per-edge arrays on each request, into the pool's scratch arrays.
// Boundary vertices are shared with the edge meshes, which hold their coordinates.

#include <algorithm>
#include <new>
#include <span>

#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedMeshBase.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerDecoder.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tessellation/codec/MekRIXUVStreamReader.h"
#include "tessellation/views/MekRIXUVFaceEdgeIndexTable.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshTessellateFaceEdgeIter.h"
#include "tessellation/views/MekRIXUVFaceMeshTessellatePointIter.h"
#include "tessellation/views/MekRIXUVFaceMeshTessellateTrianIter.h"

// Readies a decoded face in stages and hands its parts out on request. This first stage takes the
// vertex counts from the block and the record; EnsureCoordinates builds on it, and the getters for
// points, normals and surface parameters call one or both before they size or fill an array. Edge
// data goes another way: EnsureConnectivity has to succeed before the edge table is read, and an
// entry number then leads to an edge, its record and its points. The counts are kept after the
// first success, while a failure is not remembered, so a later call tests the block again.
MekStatus MekRIXUVFaceMeshBuffers2Impl::EnsureCounts() const {
  if (_Counted) return S_OK;
  // Inner vertices are part of the total: with 8 inner of 5 in all, the boundary share would fall
  // below zero.
  if (!_Block.IsValid() || _Block.GetNbInnerVertices() > _Block.GetNbVertices()) return E_FAIL;
  MekRIXUVFaceMeshDecompressor2::GetVertexCounts(_Record, _Block.GetNbVertices(), _Block.GetNbInnerVertices(),
                                                 _Block.GetNbEdges(), _NbInner, _NbBoundary, _NbDeltas);
  _Counted = true;
  return S_OK;
}

// Into the view's own array: another view of the same pool would overwrite the pool's.
MekStatus MekRIXUVFaceMeshBuffers2Impl::EnsureCoordinates() const {
  // The outcome is remembered along with the data, so a failed decode is reported again without
  // being repeated.
  if (_CoordinatesDone) return _CoordinatesStatus;
  if (const MekStatus status = EnsureCounts(); MekFailed(status)) return status;
  // Set before the work, so that every return below is final. A failure of EnsureCounts comes
  // earlier and leaves the flag clear, so that case is tried again.
  _CoordinatesDone = true;
  const std::uint64_t count = _NbInner + _NbDeltas;
  // A face without coordinates, or with neither inner vertices nor deltas, succeeds with nothing
  // decoded; callers have to test _F1 and the counts before they use the array.
  if (!_Record._F1 || count == 0) return _CoordinatesStatus = S_OK;
  // The decoder takes the delta count in 32 bits, so a larger one is refused here and the cast
  // below loses nothing.
  if (_NbDeltas > UINT32_MAX || !_Topology) return _CoordinatesStatus = E_FAIL;
  if (MekFailed(_Coordinates.SetCount(3 * count))) return _CoordinatesStatus = E_OUTOFMEMORY;
  // One array holds both groups, inner vertices first and deltas behind them. With 10 inner
  // vertices and 4 deltas it has 42 doubles, and the deltas start at index 30.
  double* inner = _Coordinates.GetData();
  _CoordinatesStatus = MekRIXUVFaceMeshDecompressor2::DecodeFaceCoordinates(
      _Pool, _Record, _CodeVersion, _Topology->GetResolution(), _NbInner, static_cast<std::uint32_t>(_NbDeltas), inner,
      inner + 3ull * _NbInner);
  return _CoordinatesStatus;
}

// Gives one parameter for each point of the edge, from the first source that applies: the explicit
// list, the packed subdivision, or 0 and 1 for a bare two-point edge. The result lies in
// _EdgeParams, which the next call overwrites, so a caller must be done with one edge before
// asking for another. Null means that the entry is out of range, its data does not fit the record,
// or no source applies.
const double* MekRIXUVFaceMeshBuffers2Impl::GetParamsOfEntry(int entry) const {
  if (entry < 0 || static_cast<std::uint32_t>(entry) >= _Table.GetCount()) return nullptr;
  const MekRIXUVFaceEdgeRecord& record = GetEdgeRecord(entry);
  const std::uint32_t n = record._NbPoints;
  if (MekFailed(_EdgeParams.SetCount(n))) return nullptr;
  double* out = _EdgeParams.GetData();
  if (record.HasParameters()) {
    // Widened to 64 bits before the addition, so that a large offset cannot wrap round and pass
    // the test.
    if (std::uint64_t{record._Parameters} + n > _Record._EdgeParams.GetCount()) return nullptr;
    std::copy_n(_Record._EdgeParams.GetData() + record._Parameters, n, out);
    return out;
  }
  // Explicit parameters have returned by now and are never turned round. The orientation is asked
  // for just where the values below depend on it; an edge of other than two points with no
  // subdivision goes on to the null return.
  short orientation = 1;
  if (record.HasSubdivision() || n == 2)
    if (!_Topology || MekFailed(_Topology->GetOrientationWrtCurve(GetEntryEdge(entry), orientation))) return nullptr;
  if (record.HasSubdivision()) {
    if (std::uint64_t{record._Subdivision} + record._SubdivisionSize > _Record._EdgeSubdivisions.GetCount())
      return nullptr;
    // The expansion has to yield exactly one value per point; any other count would leave part of
    // the array unset.
    if (MekPolyGenericSubdivision::ComputeFromCompactData(_Record._EdgeSubdivisions.GetData() + record._Subdivision,
                                                          record._SubdivisionSize, out,
                                                          static_cast<int>(n)) != static_cast<int>(n))
      return nullptr;
    // With an orientation other than 1 the order is turned round to follow the edge: 0, 0.25, 1
    // becomes 1, 0.25, 0.
    if (orientation != 1) std::reverse(out, out + n);
    return out;
  }
  // Without stored data just the two ends are known, so an edge with points between them cannot be
  // answered.
  if (n != 2) return nullptr;
  out[0] = orientation != 1 ? 1 : 0;
  out[1] = orientation != 1 ? 0 : 1;
  return out;
}

// --- Iterators and counts ---

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*& iterator) {
  // Cleared first, so the caller holds null on each path that creates nothing. A face without
  // edges gives S_FALSE, which is kept apart from the failures.
  iterator = nullptr;
  if (MekFailed(EnsureBoundary())) return E_FAIL;
  if (_Edges.Size() == 0) return S_FALSE;
  iterator = new (std::nothrow) MekRIXUVFaceEdgesIter2Impl(_Edges);
  return iterator ? S_OK : E_OUTOFMEMORY;
}

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*& iterator) {
  iterator = nullptr;
  if (MekFailed(EnsureBoundary())) return E_FAIL;
  // A collection that was never made and one that is empty both mean that there is nothing to
  // walk.
  if (!_FullVertices || _FullVertices->Size() == 0) return S_FALSE;
  iterator = new (std::nothrow) MekRIXUVFaceFullVerticesIter2Impl(*_FullVertices);
  return iterator ? S_OK : E_OUTOFMEMORY;
}

unsigned MekRIXUVFaceMeshBuffers2Impl::GetNbPoints() const { return _Block.IsValid() ? _Block.GetNbVertices() : 0; }

// Each operation of the block stands for one triangle, so the operation count also sizes the
// corner arrays at three numbers apiece.
unsigned MekRIXUVFaceMeshBuffers2Impl::GetNbTriangles() const { return _Block.IsValid() ? _Block.GetNbOps() : 0; }

bool MekRIXUVFaceMeshBuffers2Impl::AreCoordsAvailable() const { return _Record._F1 != 0; }

bool MekRIXUVFaceMeshBuffers2Impl::AreNormalsAvailable() const { return !_Record._Normals.IsEmpty(); }

// Either source is enough: parameters stored for the inner vertices, or a grid block with a size
// and bytes. GetSurfParamSubdivision needs the grid block, so a true result here does not promise
// that it will succeed.
bool MekRIXUVFaceMeshBuffers2Impl::AreUVsAvailable() const {
  return !_Record._InnerParams.IsEmpty() || (_Record._GridBlockSize > 0 && !_Record._GridBlock.IsEmpty());
}

// Creates a new iterator on each call, and the caller has to release it. Null stands for a failed
// boundary as well as for a failed allocation.
MekRIXUVFaceMeshCurveBuffersIter2* MekRIXUVFaceMeshBuffers2Impl::GetCurveBuffersIterator() const {
  if (MekFailed(EnsureBoundary())) return nullptr;
  return new (std::nothrow) MekRIXUVFaceMeshCurveBuffersIter2Impl(_CodeVersion, *this, _Pool, _Edges);
}

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetCurveBuffers(MekUVEdgeHandle edge,
                                                        MekRIXUVFaceMeshCurveBuffersItf2*& buffers) const {
  buffers = nullptr;
  if (MekFailed(EnsureConnectivity()) || _Table.GetCount() == 0) return E_FAIL;
  // No position is known for an edge asked for by handle, so -1 is passed as the hint. A negative
  // result means that the edge is not in this face's table.
  const int entry = LookUpEdge(edge, -1);
  if (entry < 0) return E_FAIL;
  buffers = new (std::nothrow) MekRIXUVFaceMeshCurveBuffers2Impl(_Topology, edge, entry, _Record, _CodeVersion,
                                                                 GetEdgeRecord(entry), *this, _Pool);
  return buffers ? S_OK : E_OUTOFMEMORY;
}

// --- Triangles ---

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetTriangles(unsigned& triangleCount, unsigned& boundaryCount,
                                                     unsigned& innerCount, bool wantCorners, const unsigned*& corners,
                                                     bool& inMeshOrder, bool& callerOwns) const {
  // The corners lie in the pool's scratch array: the caller must not free them, and a later
  // request may overwrite them.
  callerOwns = false;
  // Corners are decoded just when they are wanted, and the corners argument is left alone
  // otherwise. The counts below need no decoding.
  if (wantCorners) {
    corners = nullptr;
    if (const MekStatus status = EnsureConnectivity(); MekFailed(status)) return status;
    if (!_Decoder || !_Pool) return E_FAIL;
    // Three corners to a triangle, multiplied in 64 bits: 100 triangles need 300 numbers.
    const std::uint64_t words = 3ull * GetNbTriangles();
    std::uint32_t* out = _Pool->GetTriangleCorners().Request(words);
    if (!out) return E_OUTOFMEMORY;
    const MekStatus status =
        _Decoder->DecodeTriangles(_Block, *_IndexTable, std::span<std::uint32_t>(out, static_cast<std::size_t>(words)));
    if (MekFailed(status)) return status;
    corners = out;
  }
  triangleCount = GetNbTriangles();
  // Held to the total so that the subtraction on the next line cannot go below zero.
  innerCount = _Block.IsValid() ? std::min(_Block.GetNbInnerVertices(), _Block.GetNbVertices()) : 0;
  boundaryCount = GetNbPoints() - innerCount;
  inMeshOrder = true;
  return S_OK;
}

// Decodes straight into the caller's array, which must have room for 3 * GetNbTriangles() numbers.
// The pool's corner array is not touched.
MekStatus MekRIXUVFaceMeshBuffers2Impl::GetAllTriangleCorners(unsigned* out) const {
  if (MekFailed(EnsureConnectivity()) || !_Decoder || !out) return E_FAIL;
  return _Decoder->DecodeTriangles(_Block, *_IndexTable, std::span<std::uint32_t>(out, 3ull * GetNbTriangles()));
}

// --- Points ---

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetBuffers(
    bool /*reserved*/, bool wantBoundaryCoords, unsigned& boundaryCoordCount, const double*& boundaryCoords,
    bool wantBoundaryNormals, unsigned& boundaryNormalCount, const double*& boundaryNormals, bool /*wantBoundaryUVs*/,
    unsigned& boundaryUVCount, const double*& boundaryUVs, bool wantInnerCoords, unsigned& innerCoordCount,
    const double*& innerCoords, bool wantInnerNormals, unsigned& innerNormalCount, const double*& innerNormals,
    bool wantInnerUVs, unsigned& innerUVCount, const double*& innerUVs, bool& callerOwns) const {
  // Everything is zeroed before the first return, so a group that is not wanted or not stored
  // reads as empty. The boundary surface parameters stay that way in all cases.
  boundaryCoordCount = boundaryNormalCount = boundaryUVCount = innerCoordCount = innerNormalCount = innerUVCount = 0;
  boundaryCoords = boundaryNormals = boundaryUVs = innerCoords = innerNormals = innerUVs = nullptr;
  callerOwns = false;
  if (const MekStatus status = EnsureCounts(); MekFailed(status)) return status;
  if (!_Pool) return E_FAIL;
  const std::uint32_t inner = _NbInner, boundary = _NbBoundary;
  // A wish for boundary coordinates also starts the decode, so a failure there is reported ahead
  // of the refusal below.
  if (wantInnerCoords || wantBoundaryCoords) {
    if (const MekStatus status = EnsureCoordinates(); MekFailed(status)) return status;
    if (wantInnerCoords && _Record._F1 && inner > 0) {
      innerCoordCount = inner;
      // Points at the front of the view's own array; the count leaves out the deltas that follow.
      // Unlike the pool arrays, it is not reused by a request from another view.
      innerCoords = _Coordinates.GetData();
    }
  }
  // This view has no coordinates for the boundary vertices, so asking for them is an error when
  // the face has both coordinates and such vertices. Without either, the group is just empty.
  if (_Record._F1 && wantBoundaryCoords && boundary > 0) return E_FAIL;
  if (AreNormalsAvailable() && wantInnerNormals && inner > 0) {
    double* out = _Pool->GetInnerNormals().Request(3ull * inner);
    if (!out) return E_OUTOFMEMORY;
    // The stored normals run boundary first, then inner, so the boundary count is where the inner
    // ones begin: with 20 boundary vertices the first 20 normals are passed over.
    if (const MekStatus status = MekRIXUVFaceMeshDecompressor2::DecodeNormalsFrom(_Record, boundary, inner, out);
        MekFailed(status))
      return status;
    innerNormalCount = inner;
    innerNormals = out;
  }
  if (AreNormalsAvailable() && wantBoundaryNormals && boundary > 0) {
    // Has a scratch array apart from the inner normals, so one call can return both groups
    // together.
    double* out = _Pool->GetBoundaryNormals().Request(3ull * boundary);
    if (!out) return E_OUTOFMEMORY;
    if (const MekStatus status = MekRIXUVFaceMeshDecompressor2::DecodeNormals(_Record, boundary, out);
        MekFailed(status))
      return status;
    boundaryNormalCount = boundary;
    boundaryNormals = out;
  }
  if (AreUVsAvailable() && wantInnerUVs && inner > 0) {
    double* out = _Pool->GetInnerUVs().Request(2ull * inner);
    if (!out) return E_OUTOFMEMORY;
    if (!_Topology) return E_FAIL;
    if (const MekStatus status = MekRIXUVFaceMeshDecompressor2::DecodeSurfaceParams(_Pool, _Record, _CodeVersion,
                                                                                    *_Topology, _Face, inner, out);
        MekFailed(status))
      return status;
    innerUVCount = inner;
    innerUVs = out;
  }
  return S_OK;
}

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetSurfParamSubdivision(unsigned& count, const unsigned char*& uBytes,
                                                                unsigned& uSize, const unsigned char*& vBytes,
                                                                unsigned& vSize, const unsigned*& uIndices,
                                                                const unsigned*& vIndices, const unsigned*& kinds,
                                                                unsigned char& callerOwns) const {
  if (_Record._GridBlockSize == 0 || _Record._GridBlock.IsEmpty()) return E_FAIL;
  if (MekFailed(EnsureCounts())) return E_FAIL;
  // No inner vertices means no parameters to describe, which is S_FALSE and not an error.
  if (_NbInner == 0) return S_FALSE;
  // The stated size is capped by the bytes present, so the reader is not given a length past the
  // end of the block.
  const std::uint32_t size = std::min(_Record._GridBlockSize, _Record._GridBlock.GetCount());
  MekRIXUVStreamReader* reader =
      CreateReader(_CodeVersion, _Pool, MekRIXUVPoolReader::kThird, _Record._GridBlock.GetData(), size);
  if (!reader) return E_FAIL;
  MekRIXUVSurfParamSubdivision& decoder = _Pool->GetSurfParamDecoder();
  MekStatus status = decoder.Decode(*reader, _NbInner);
  // Given back before the status is tested, so the reader returns to the pool after a failed
  // decode too.
  ReleaseReader(_CodeVersion, _Pool, reader);
  if (MekFailed(status)) return E_FAIL;
  std::uint32_t n = 0, us = 0, vs = 0;
  unsigned char *u = nullptr, *v = nullptr;
  std::uint32_t *ui = nullptr, *vi = nullptr, *k = nullptr;
  // The results go to locals first, so that the caller's counts and pointers change on success
  // alone. Ownership is the exception: callerOwns is handed on directly and takes what the export
  // says, so the caller has to look at it.
  status = decoder.ExportArrays(n, u, us, v, vs, ui, vi, k, callerOwns);
  // The decoder belongs to the pool and serves other requests, so it is emptied once the arrays
  // are out, whether or not the export worked.
  decoder.Clear();
  if (MekFailed(status)) return status;
  count = n;
  uBytes = u;
  uSize = us;
  vBytes = v;
  vSize = vs;
  uIndices = ui;
  vIndices = vi;
  kinds = k;
  return status;
}

// Every point is a boundary vertex: each edge's local mesh gives the points along it, matched to the face mesh's
// points by their parameters normalised between the edge's first and last.
MekStatus MekRIXUVFaceMeshBuffers2Impl::GetAllPoints(double* out) const {
  if (!out || !_Record._F1 || !_Topology) return E_FAIL;
  if (const MekStatus status = EnsureCounts(); MekFailed(status)) return status;
  // Inner vertices and deltas have no place on an edge mesh, so a face with either is refused and
  // not partly filled.
  if (_NbInner > 0 || _NbDeltas > 0) return E_FAIL;
  if (const MekStatus status = EnsureConnectivity(); MekFailed(status)) return status;
  // Zeroed first, so that a point which no edge writes comes out as 0, 0, 0 and not as whatever
  // the caller's memory held.
  std::fill_n(out, 3ull * GetNbPoints(), 0.0);
  return GetBoundaryPointsFromEdges(out);
}

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetBoundaryPointsFromEdges(double* out) const {
  for (std::uint32_t entry = 0; entry < _Table.GetCount(); ++entry) {
    unsigned n = 0;
    const std::uint32_t* found = GetPointsOfEntry(static_cast<int>(entry), n);
    if (!found) return E_FAIL;
    // Taken as a local copy, so that the further calls made for this edge cannot change the
    // numbers being used.
    const std::vector<std::uint32_t> numbers(found, found + n);
    // An edge with a point outside the boundary range is passed over whole; its other points may
    // still be written by neighbouring edges.
    if (std::any_of(numbers.begin(), numbers.end(), [this](std::uint32_t p) { return p >= _NbBoundary; })) continue;
    unsigned count = 0;
    const double *localParams = nullptr, *positions = nullptr;
    if (const MekStatus status =
            _Topology->GetLocalEdgeMesh(GetEntryEdge(static_cast<int>(entry)), count, localParams, positions);
        MekFailed(status))
      return status;
    if (!positions || count < 2) return E_FAIL;
    const double* params = GetParamsOfEntry(static_cast<int>(entry));
    // Without parameters on both sides there is nothing to match by, so the points are paired by
    // position, which makes sense just when both lists are equally long.
    if (!params || !localParams) {
      if (count != n) return E_FAIL;
      for (unsigned j = 0; j < n; ++j) std::copy_n(positions + 3ull * j, 3, out + 3ull * numbers[j]);
      continue;
    }
    // Both lists normalised to run from 0 at the edge's first point to 1 at its last.
    const double firstLocal = localParams[0], spanLocal = localParams[count - 1] - localParams[0];
    // Dividing by the signed span also copes with a falling list: 1, 0.5, 0 has a span of -1 and
    // becomes 0, 0.5, 1.
    const double first = params[0], span = params[n - 1] - params[0];
    // A list that ends where it starts has no span to divide by.
    if (spanLocal == 0 || span == 0) return E_FAIL;
    // The index is kept from one point to the next and moves forward alone, which relies on both
    // normalised lists rising. On a tie the later local point wins, so repeated parameters do not
    // stop the walk. With local values 0, 0.25, 0.5, 1 and parameters 10, 15, 20 the targets are
    // 0, 0.5, 1, and the local points taken are 0, 2 and 3.
    unsigned i = 0;
    for (unsigned j = 0; j < n; ++j) {
      const double target = (params[j] - first) / span;
      const auto distance = [&](unsigned at) { return std::abs((localParams[at] - firstLocal) / spanLocal - target); };
      while (i + 1 < count && distance(i + 1) <= distance(i)) ++i;
      std::copy_n(positions + 3ull * i, 3, out + 3ull * numbers[j]);
    }
  }
  return S_OK;
}

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetAllPointsAsFloats(float* out) const {
  if (!out) return E_FAIL;
  // Works through a buffer of doubles kept in the view, sized to exactly three values per point
  // since the conversion below runs over its whole length. GetAllUVsAsFloats resizes the same
  // buffer.
  if (MekFailed(_AllPoints.SetCount(3ull * GetNbPoints()))) return E_OUTOFMEMORY;
  const MekStatus status = GetAllPoints(_AllPoints.GetData());
  if (MekFailed(status)) return status;
  std::transform(_AllPoints.GetData(), _AllPoints.GetData() + _AllPoints.GetCount(), out,
                 [](double value) { return static_cast<float>(value); });
  return status;
}

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetAllUVs(double* out) const {
  if (!out || !AreUVsAvailable() || !_Topology || !_Topology->IsEdgeEvalAvailable()) return E_FAIL;
  if (const MekStatus status = EnsureCounts(); MekFailed(status)) return status;
  // The output follows the mesh's numbering, boundary vertices first. With 20 of them the inner
  // pairs start at index 40, and GetBoundaryUVs fills the part before it. The caller's array needs
  // 2 * GetNbPoints() doubles.
  if (_NbInner > 0)
    if (const MekStatus status = MekRIXUVFaceMeshDecompressor2::DecodeSurfaceParams(
            _Pool, _Record, _CodeVersion, *_Topology, _Face, _NbInner, out + 2ull * _NbBoundary);
        MekFailed(status))
      return status;
  return GetBoundaryUVs(out);
}

// The ends of each edge from the topology's vertices, the points between from its evaluation at the explicit
// parameters.
MekStatus MekRIXUVFaceMeshBuffers2Impl::GetBoundaryUVs(double* out) const {
  if (const MekStatus status = EnsureConnectivity(); MekFailed(status)) return status;
  for (std::uint32_t entry = 0; entry < _Table.GetCount(); ++entry) {
    const MekUVEdgeHandle edge = GetEntryEdge(static_cast<int>(entry));
    unsigned n = 0;
    const std::uint32_t* found = GetPointsOfEntry(static_cast<int>(entry), n);
    if (!found || n < 2) return E_FAIL;
    const std::vector<std::uint32_t> numbers(found, found + n);
    double* start = out + 2ull * numbers[0];
    double* end = out + 2ull * numbers[n - 1];
    // Written straight into the output. A vertex shared by several edges is written by each, and
    // the last one stands; on an edge whose two ends are the same vertex, the end value replaces
    // the start value.
    if (const MekStatus status = _Topology->GetUvAtEdgeStart(edge, _Face, start[0], start[1]); MekFailed(status))
      return status;
    if (const MekStatus status = _Topology->GetUvAtEdgeEnd(edge, _Face, end[0], end[1]); MekFailed(status))
      return status;
    // A two-point edge is complete with its ends and needs no parameters.
    if (n < 3) continue;
    const MekRIXUVFaceEdgeRecord& record = GetEdgeRecord(static_cast<int>(entry));
    if (!record.HasParameters() || std::uint64_t{record._Parameters} + n > _Record._EdgeParams.GetCount())
      return E_FAIL;
    if (MekFailed(_EdgeUVs.SetCount(2ull * (n - 2)))) return E_OUTOFMEMORY;
    // The ends are already placed, so the parameter list is entered one past its first value and n
    // - 2 are evaluated. For 5 points that is parameters 1 to 3, whose pairs land at 0 to 2 in
    // _EdgeUVs; hence the k - 1 in the copy.
    if (const MekStatus status = _Topology->GetUvOnEdge(
            edge, _Face, n - 2, _Record._EdgeParams.GetData() + record._Parameters + 1, _EdgeUVs.GetData());
        MekFailed(status))
      return status;
    for (unsigned k = 1; k + 1 < n; ++k) std::copy_n(_EdgeUVs.GetData() + 2ull * (k - 1), 2, out + 2ull * numbers[k]);
  }
  return S_OK;
}

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetAllUVsAsFloats(float* out) const {
  if (!out) return E_FAIL;
  // Borrows the buffer of GetAllPointsAsFloats, here with two values per point.
  if (MekFailed(_AllPoints.SetCount(2ull * GetNbPoints()))) return E_OUTOFMEMORY;
  const MekStatus status = GetAllUVs(_AllPoints.GetData());
  std::transform(_AllPoints.GetData(), _AllPoints.GetData() + _AllPoints.GetCount(), out,
                 [](double value) { return static_cast<float>(value); });
  return status;
}

// A decoded view keeps its normals packed and gives none through the iterators.
MekStatus MekRIXUVFaceMeshBuffers2Impl::GetAllNormals(float* out) const {
  if (!out || !AreNormalsAvailable()) return E_FAIL;
  return E_FAIL;
}

MekStatus MekRIXUVFaceMeshBuffers2Impl::GetTessIterators(MekRIXTessellatePointIter*& points,
                                                         MekRIXTessellateTrianIter*& triangles,
                                                         MekRIXTessellateFaceEdgeIter*& faceEdges) {
  points = nullptr;
  triangles = nullptr;
  faceEdges = nullptr;
  // The three iterators are made once and stay the view's property, so the caller must not delete
  // them. One that could not be allocated is still null and is tried again on the next call.
  if (!_PointIter) _PointIter.reset(new (std::nothrow) MekRIXUVFaceMeshTessellatePointIter(*this));
  if (!_TrianIter) _TrianIter.reset(new (std::nothrow) MekRIXUVFaceMeshTessellateTrianIter(*this));
  if (!_FaceEdgeIter) _FaceEdgeIter.reset(new (std::nothrow) MekRIXUVFaceMeshTessellateFaceEdgeIter(_Topology));
  if (_PointIter) {
    // Rewound on each call, which also rewinds the pointer that an earlier caller may still hold.
    _PointIter->Reset();
    points = _PointIter.get();
  }
  if (_TrianIter) {
    _TrianIter->Reset();
    triangles = _TrianIter.get();
  }
  if (!_FaceEdgeIter) return E_FAIL;
  // Detached before the next line destroys the curve iterator of the previous call; otherwise the
  // edge iterator would for a moment hold a pointer to a deleted object.
  _FaceEdgeIter->SetCurveBuffersIterator(nullptr);
  _GivenCurveBuffers.reset(GetCurveBuffersIterator());
  // The cast holds because GetCurveBuffersIterator creates this type or returns null, and null
  // stays null.
  _FaceEdgeIter->SetCurveBuffersIterator(static_cast<MekRIXUVFaceMeshCurveBuffersIter2Impl*>(_GivenCurveBuffers.get()));
  faceEdges = _FaceEdgeIter.get();
  // A missing part makes the whole call fail, though the pointers that could be set remain set.
  return points && triangles && _GivenCurveBuffers ? S_OK : E_FAIL;
}
