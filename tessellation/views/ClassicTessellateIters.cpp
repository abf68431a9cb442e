// The iterators over a classic face cache. They read the cache's separate records, as a caller reads the results of a
// face just meshed: points, normals and surface parameters by position, triangles as the triangle-strip-fan record
// stands for them, and the face's edges in the order of the face boundary query with the mesh's points along each.
// A cache loaded with a model is outside input: positions and point numbers are bounded by the records they index.

#include <algorithm>

#include "tessellation/views/MekTessClassicFaceMesh.h"
#include "tessellation/views/MekTessFaceCacheTessellateFaceEdgeIter.h"
#include "tessellation/views/MekTessFaceCacheTessellatePointIter.h"
#include "tessellation/views/MekTessFaceCacheTessellateTrianIter.h"

namespace {

// Cuts an incomplete last row: ten floats with width 3 give a span of nine. The span looks into
// the vector without copying, so the vector must stay alive and unchanged.
template <class Value>
std::span<const Value> WholeRows(const std::vector<Value>& values, std::size_t width) {
  return std::span(values).first(values.size() - values.size() % width);
}

template <class From, class To>
void CopyAs(std::span<const From> values, To* out) {
  std::ranges::transform(values, out, [](From value) { return static_cast<To>(value); });
}

}  // namespace

// --- Points ---

void MekTessFaceCacheTessellatePointIter::Bind(const MekTessFaceDataCache* cache) {
  // The spans taken below point into this cache's records, so the cache must stay in place until
  // the next Bind. A null cache leaves them all empty, and every getter then fails instead of
  // reading.
  _Cache = MekRef<const MekTessFaceDataCache>(cache);
  _Points = cache ? WholeRows(cache->_Positions, 3) : std::span<const float>();
  _Normals = cache ? WholeRows(cache->_Normals, 3) : std::span<const float>();
  _SingleNormal = cache && (cache->_NormalFlags & MekTessFaceDataCache::kConstantNormal) != 0;
  _Uvs = cache ? WholeRows(cache->_Uvs, 2) : std::span<const double>();
  Reset();
}

unsigned MekTessFaceCacheTessellatePointIter::GetNbPoints() { return static_cast<unsigned>(_Points.size() / 3); }

// out needs three values for each of GetNbPoints points. The record holds floats, so this form
// widens them and the float form copies them unchanged.
MekStatus MekTessFaceCacheTessellatePointIter::GetAllPoints(double* out) {
  if (!out || _Points.empty()) return E_FAIL;
  CopyAs(_Points, out);
  return S_OK;
}

MekStatus MekTessFaceCacheTessellatePointIter::GetAllPointsAsFloats(float* out) {
  if (!out || _Points.empty()) return E_FAIL;
  std::ranges::copy(_Points, out);
  return S_OK;
}

// One normal with the single-normal flag, else the whole record; empty when the record cannot serve.
std::span<const float> MekTessFaceCacheTessellatePointIter::SelectedNormals() const {
  if (_Normals.empty()) return {};
  // Taking three values is always possible here, because WholeRows left either nothing or at least
  // one full row.
  return _SingleNormal ? _Normals.first(3) : _Normals;
}

// The amount written follows the normal record and not the point count: three values with the
// single-normal flag, otherwise three for each stored normal.
MekStatus MekTessFaceCacheTessellatePointIter::GetAllNormals(double* out) {
  const std::span<const float> normals = SelectedNormals();
  if (!out || normals.empty()) return E_FAIL;
  CopyAs(normals, out);
  return S_OK;
}

MekStatus MekTessFaceCacheTessellatePointIter::GetAllNormalsAsFloats(float* out) {
  const std::span<const float> normals = SelectedNormals();
  if (!out || normals.empty()) return E_FAIL;
  std::ranges::copy(normals, out);
  return S_OK;
}

MekStatus MekTessFaceCacheTessellatePointIter::GetAllUVs(double* out) {
  if (!out || _Uvs.empty()) return E_FAIL;
  std::ranges::copy(_Uvs, out);
  return S_OK;
}

// The record holds doubles, so this form rounds each value to float.
MekStatus MekTessFaceCacheTessellatePointIter::GetAllUVsAsFloats(float* out) {
  if (!out || _Uvs.empty()) return E_FAIL;
  CopyAs(_Uvs, out);
  return S_OK;
}

// The position counts from 0 here, while the edge iterators count from 1. The values are converted
// into _Point, so the next call overwrites what an earlier pointer showed.
const double* MekTessFaceCacheTessellatePointIter::GetPointXyz() {
  if (_Position >= GetNbPoints()) return nullptr;
  CopyAs(_Points.subspan(3 * std::size_t{_Position}, 3), _Point);
  return _Point;
}

bool MekTessFaceCacheTessellatePointIter::GetPointNormal(const double*& normal) {
  const std::size_t count = _Normals.size() / 3;
  std::size_t chosen = 0;
  if (count == 0) return false;
  // A record with just one normal serves every point, even without the flag. With four normals and
  // no flag, position 3 reads the last one and position 4 gives false, leaving normal untouched.
  if (!_SingleNormal && count >= 2) {
    if (_Position >= count) return false;
    chosen = _Position;
  }
  CopyAs(_Normals.subspan(3 * chosen, 3), _Normal);
  normal = _Normal;
  return true;
}

const double* MekTessFaceCacheTessellatePointIter::GetPointUv() {
  // Position 2 needs six values in the record. Widening to size_t first keeps the product from
  // wrapping at large positions.
  if (2 * std::size_t{_Position} + 2 > _Uvs.size()) return nullptr;
  // The record already holds doubles, so the pointer goes straight into it, unlike the points and
  // normals, which are converted first.
  return _Uvs.data() + 2 * std::size_t{_Position};
}

// --- Triangles ---

void MekTessFaceCacheTessellateTrianIter::Bind(MekUVFaceHandle face, const MekTessFaceDataCache* cache,
                                               unsigned char orientation) {
  _Cache = MekRef<const MekTessFaceDataCache>(cache);
  const std::uint64_t triangles =
      MekTessClassicFaceMesh(cache, MekTessClassicFaceMesh::Form::kRecords).CountTriangles();
  // The cap keeps 3 * _NbTriangles within 32 bits for GetTriangle: UINT32_MAX / 3 is 1431655765,
  // and three times that is exactly UINT32_MAX.
  _NbTriangles = static_cast<std::uint32_t>(std::min<std::uint64_t>(triangles, UINT32_MAX / 3));
  _Face = face;
  _Orientation = orientation;
  // Without this, GetTriangle would find the array still marked as filled and serve triangles of
  // the cache bound before.
  _Corners.Empty();
  Reset();
}

// True when the flag given to Bind agrees with the topology: a nonzero flag with orientation 1, or
// a zero flag with any other orientation.
bool MekTessFaceCacheTessellateTrianIter::IsInMeshOrder() {
  short orientation = 1;
  // A failed query may have changed the variable, so the default of 1 is set again.
  if (_Topology.GetOrientationWrtSurface(_Face, orientation) != S_OK) orientation = 1;
  return _Orientation ? orientation == 1 : orientation != 1;
}

// out needs room for 3 * _NbTriangles numbers. The mesh is read in the same form as in Bind, so
// the count taken there fits what is written here.
MekStatus MekTessFaceCacheTessellateTrianIter::GetAllTriangleCorners(unsigned* out) {
  if (_NbTriangles == 0 || !out || !_Cache) return E_FAIL;
  return MekTessClassicFaceMesh(_Cache.Get(), MekTessClassicFaceMesh::Form::kRecords).WriteTriangles(out, _NbTriangles);
}

// The first call expands all the triangles into _Corners, and later ones copy three numbers from
// it, so walking the whole face expands the records only once.
MekStatus MekTessFaceCacheTessellateTrianIter::GetTriangle(unsigned out[3]) {
  if (_Position >= _NbTriangles) return E_FAIL;
  if (!_Corners.IsFilled()) {
    if (_Corners.Size(3 * _NbTriangles) != S_OK || GetAllTriangleCorners(_Corners.GetData()) != S_OK) {
      // A partly written array must not stay behind; once it is emptied, the next call starts
      // afresh.
      _Corners.Empty();
      return E_FAIL;
    }
    _Corners.MarkFilled();
  }
  std::copy_n(_Corners.GetData() + 3 * std::size_t{_Position}, 3, out);
  return S_OK;
}

// --- Boundary edges ---

MekTessFaceCacheTessellateFaceEdgeIter::MekTessFaceCacheTessellateFaceEdgeIter(const MekRIXUVAbstractTopo& topology,
                                                                               MekRIXUVFaceCacheMemPool* pool)
    : _Topology(topology), _Pool(pool) {}

MekStatus MekTessFaceCacheTessellateFaceEdgeIter::Bind(MekUVFaceHandle face, const MekTessFaceDataCache* cache) {
  _Cache = MekRef<const MekTessFaceDataCache>(cache);
  _Face = face;
  // Kept as the bound that GetIndices holds each point number against.
  _NbVertices = MekTessClassicFaceMesh(cache, MekTessClassicFaceMesh::Form::kRecords).GetNbVertices();
  _Edges.RemoveAll();
  const MekStatus status =
      MekRIXFaceBoundaryQuery::ComputeFaceBoundary(_BoundaryScratch, _Topology, face, true, _Edges);
  // Done even when the boundary query failed, because _Current may still point to a line of the
  // cache bound before.
  Reset();
  return status;
}

// The line is searched at once on every move, not on demand as in the curve buffers iterator. An
// edge without a line leaves _Current null: GetNbPoints then gives 0 and the copying getters fail.
void MekTessFaceCacheTessellateFaceEdgeIter::LookUp() {
  _Current = nullptr;
  if (_Cache && _Position <= _Edges.Size())
    _Current = _Cache->GetVertexIndexCache(_Topology.GetMekEdge(_Edges[_Position]));
}

void MekTessFaceCacheTessellateFaceEdgeIter::Reset() {
  _Position = 1;
  LookUp();
}

void MekTessFaceCacheTessellateFaceEdgeIter::Next() {
  ++_Position;
  LookUp();
}

// Answers from the boundary list and not from _Current, so an edge without points in the cache is
// still reported.
MekEdge* MekTessFaceCacheTessellateFaceEdgeIter::GetEdge() {
  return _Position >= 1 && _Position <= _Edges.Size() ? _Topology.GetMekEdge(_Edges[_Position]) : nullptr;
}

unsigned MekTessFaceCacheTessellateFaceEdgeIter::GetNbPoints() {
  return _Current ? static_cast<unsigned>(_Current->GetNbPoints()) : 0;
}

// A line whose _SameSense is 0 is refused here, not reversed, so numbers that do come out are in
// the order of the edge.
MekStatus MekTessFaceCacheTessellateFaceEdgeIter::GetIndices(unsigned* out) {
  if (!_Current || !_Current->_SameSense || !out) return E_FAIL;
  // All the numbers are checked before the first is copied, so a failure leaves out untouched.
  for (const MekTessVertexIndexCache::Point& point : _Current->_Points)
    if (point._Index < 0 || static_cast<unsigned>(point._Index) >= _NbVertices) return E_FAIL;
  _Current->CopyIndices(out);
  return S_OK;
}

MekStatus MekTessFaceCacheTessellateFaceEdgeIter::GetParams(double* out) {
  if (!_Current || !_Current->_SameSense || !_Current->HasParams() || !out) return E_FAIL;
  _Current->CopyParams(out);
  return S_OK;
}
