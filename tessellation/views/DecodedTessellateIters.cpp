// The iterators over a decoded face view, which walk a cached face the way a caller walks a freshly tessellated one.
// They hold no data of their own but scratch copies of what the view's bulk operations give: a per-point or
// per-triangle getter decodes the whole face once into its scratch and then indexes it, and the scratch blocks are
// kept across resets. The boundary edges go through the view's curve-buffer iterator.

#include <algorithm>

#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshTessellateFaceEdgeIter.h"
#include "tessellation/views/MekRIXUVFaceMeshTessellatePointIter.h"
#include "tessellation/views/MekRIXUVFaceMeshTessellateTrianIter.h"

// --- Points ---

unsigned MekRIXUVFaceMeshTessellatePointIter::GetNbPoints() { return _View.GetNbPoints(); }

MekStatus MekRIXUVFaceMeshTessellatePointIter::GetAllPoints(double* out) { return _View.GetAllPoints(out); }

MekStatus MekRIXUVFaceMeshTessellatePointIter::GetAllPointsAsFloats(float* out) {
  return _View.GetAllPointsAsFloats(out);
}

MekStatus MekRIXUVFaceMeshTessellatePointIter::GetAllNormals(double* out) {
  // The view writes floats; had it any, they would be widened in place from the last one back.
  auto* floats = reinterpret_cast<float*>(out);
  const MekStatus status = _View.GetAllNormals(floats);
  if (status == S_OK)
    for (std::size_t k = 3ull * GetNbPoints(); k-- > 0;) out[k] = static_cast<double>(floats[k]);
  return status;
}

MekStatus MekRIXUVFaceMeshTessellatePointIter::GetAllNormalsAsFloats(float* out) { return _View.GetAllNormals(out); }

MekStatus MekRIXUVFaceMeshTessellatePointIter::GetAllUVs(double* out) { return _View.GetAllUVs(out); }

MekStatus MekRIXUVFaceMeshTessellatePointIter::GetAllUVsAsFloats(float* out) { return _View.GetAllUVsAsFloats(out); }

const double* MekRIXUVFaceMeshTessellatePointIter::Lookup(
    MekRIXTessellateScratch<double>& scratch, unsigned width,
    MekStatus (MekRIXUVFaceMeshTessellatePointIter::*fill)(double*)) {
  const unsigned count = GetNbPoints();
  if (_Position >= count) return nullptr;
  if (!scratch.IsFilled()) {
    if (scratch.Size(width * count) != S_OK || (this->*fill)(scratch.GetData()) != S_OK) {
      scratch.Empty();
      return nullptr;
    }
    scratch.MarkFilled();
  }
  return scratch.GetData() + std::size_t{width} * _Position;
}

const double* MekRIXUVFaceMeshTessellatePointIter::GetPointXyz() {
  return Lookup(_Coordinates, 3, &MekRIXUVFaceMeshTessellatePointIter::GetAllPoints);
}

bool MekRIXUVFaceMeshTessellatePointIter::GetPointNormal(const double*& normal) {
  const double* values = Lookup(_Normals, 3, &MekRIXUVFaceMeshTessellatePointIter::GetAllNormals);
  if (!values) return false;
  std::copy_n(values, 3, _Normal);
  normal = _Normal;
  return true;
}

const double* MekRIXUVFaceMeshTessellatePointIter::GetPointUv() {
  return Lookup(_Uvs, 2, &MekRIXUVFaceMeshTessellatePointIter::GetAllUVs);
}

void MekRIXUVFaceMeshTessellatePointIter::Reset() {
  _Position = 0;
  _Coordinates.Empty();
  _Normals.Empty();
  _Uvs.Empty();
}

// --- Triangles ---

unsigned MekRIXUVFaceMeshTessellateTrianIter::GetNbTriangles() { return _View.GetNbTriangles(); }

MekStatus MekRIXUVFaceMeshTessellateTrianIter::GetAllTriangleCorners(unsigned* out) {
  return _View.GetAllTriangleCorners(out);
}

MekStatus MekRIXUVFaceMeshTessellateTrianIter::GetTriangle(unsigned out[3]) {
  const unsigned count = GetNbTriangles();
  if (_Position >= count) return E_FAIL;
  if (!_Corners.IsFilled()) {
    if (_Corners.Size(3 * count) != S_OK) return E_OUTOFMEMORY;
    const MekStatus filled = GetAllTriangleCorners(_Corners.GetData());
    if (filled != S_OK) {
      _Corners.Empty();
      return MekFailed(filled) ? filled : E_FAIL;
    }
    _Corners.MarkFilled();
  }
  std::copy_n(_Corners.GetData() + 3 * std::size_t{_Position}, 3, out);
  return S_OK;
}

// --- Boundary edges ---

unsigned MekRIXUVFaceMeshTessellateFaceEdgeIter::GetNbPoints() {
  unsigned vertices = 0, deltas = 0;
  if (!_CurveBuffers || _CurveBuffers->GetCounts(vertices, deltas) != S_OK) return 0;
  return vertices;
}

MekEdge* MekRIXUVFaceMeshTessellateFaceEdgeIter::GetEdge() {
  return _CurveBuffers && _Topology ? _Topology->GetMekEdge(_CurveBuffers->GetEdge()) : nullptr;
}

MekStatus MekRIXUVFaceMeshTessellateFaceEdgeIter::GetIndices(unsigned* out) {
  MekRIXUVFaceMeshCurveBuffers2Impl* current = _CurveBuffers ? _CurveBuffers->GetCurrent() : nullptr;
  if (!current || !out) return E_FAIL;
  return current->CopyIndices(out);
}

MekStatus MekRIXUVFaceMeshTessellateFaceEdgeIter::GetParams(double* out) {
  MekRIXUVFaceMeshCurveBuffers2Impl* current = _CurveBuffers ? _CurveBuffers->GetCurrent() : nullptr;
  if (!current || !out) return E_FAIL;
  return current->CopyParams(out);
}

void MekRIXUVFaceMeshTessellateFaceEdgeIter::Next() {
  if (_CurveBuffers) _CurveBuffers->Next();
}

void MekRIXUVFaceMeshTessellateFaceEdgeIter::Reset() {
  if (_CurveBuffers) _CurveBuffers->Reset();
}

bool MekRIXUVFaceMeshTessellateFaceEdgeIter::IsEnd() { return !_CurveBuffers || _CurveBuffers->IsEnd(); }
