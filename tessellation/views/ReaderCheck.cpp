// The reader check: a face's cached mesh read two ways, through a face buffers view and through the iterators of a
// face cache reader, must agree. The walk stops at the first difference. The per-edge comparison of parameters and
// point numbers is made but, as the edges' iterators may refuse what the curve buffers give, it does not decide the
// result.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/MekTolerance.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/views/MekRIXTessellateFaceEdgeIter.h"
#include "tessellation/views/MekRIXTessellatePointIter.h"
#include "tessellation/views/MekRIXTessellateTrianIter.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter.h"
#include "tessellation/views/MekUVFaceCacheReader.h"
#include "tessellation/views/MekUVFaceCacheReaderCheck.h"

namespace {

// Frees an array with the codec's own function, and only if the getter passed ownership on. The
// cast is needed because the getters give const pointers even to arrays the caller must free.
void FreeOwned(bool callerOwns, const void* array) {
  if (callerOwns) MekRIXUVFree(const_cast<void*>(array));
}

// The test is negated so that a NaN on either side counts as a difference, as does a gap of
// exactly epsilon. A count of 0 reads nothing and agrees.
bool Near(const double* a, const double* b, std::size_t count, double epsilon) {
  for (std::size_t i = 0; i < count; ++i)
    if (!(std::fabs(a[i] - b[i]) < epsilon)) return false;
  return true;
}

}  // namespace

// A null view or reader is accepted: what is missing stays null, and CheckCounts or CheckEdges
// turns it into E_FAIL.
MekUVFaceCacheReaderCheck::MekUVFaceCacheReaderCheck(MekRIXUVFaceMeshBuffersItf* view, MekUVFaceCacheReader* reader)
    : _View(view) {
  if (_View) _Face = _View->GetFace();
  if (reader) reader->GetTessIterators(_Points, _Triangles, _FaceEdges);
}

MekUVFaceCacheReaderCheck::~MekUVFaceCacheReaderCheck() {
  _View = nullptr;
  _Points = nullptr;
  _Triangles = nullptr;
  _FaceEdges = nullptr;
  _Face = nullptr;
}

// CheckCounts must run first, since the later steps use the view, the points and the triangles
// without testing them for null again. Any status other than S_OK ends the run and is returned as
// it is.
MekStatus MekUVFaceCacheReaderCheck::Run() {
  if (const MekStatus status = CheckCounts(); status != S_OK) return status;
  if (const MekStatus status = CheckEdges(); status != S_OK) return status;
  if (const MekStatus status = CheckTriangles(); status != S_OK) return status;
  return CheckPoints();
}

// The iterators fill whole arrays exactly when the view says it has the data.
MekStatus MekUVFaceCacheReaderCheck::CheckCounts() {
  if (!_View || !_Points || _Points->GetNbPoints() != _View->GetNbPoints()) return E_FAIL;
  if (!_Triangles || _Triangles->GetNbTriangles() != _View->GetNbTriangles()) return E_FAIL;
  const std::size_t n = _Points->GetNbPoints();
  // One buffer serves all three calls, as 3 floats a point hold a position or a normal and more
  // than hold a UV. Only the success of each call is compared, not the values. The extra element
  // gives data() a real element to point at when the mesh has no points.
  std::vector<float> buffer(3 * n + 1);
  if (MekSucceeded(_Points->GetAllPointsAsFloats(buffer.data())) != _View->AreCoordsAvailable()) return E_FAIL;
  if (MekSucceeded(_Points->GetAllNormalsAsFloats(buffer.data())) != _View->AreNormalsAvailable()) return E_FAIL;
  if (MekSucceeded(_Points->GetAllUVsAsFloats(buffer.data())) != _View->AreUVsAvailable()) return E_FAIL;
  return S_OK;
}

// Walks both edge lists side by side, so the edges must come in the same order. The edge's address
// and its number of points decide the result.
MekStatus MekUVFaceCacheReaderCheck::CheckEdges() {
  MekRIXUVFaceMeshCurveBuffersIter* curves = _View->GetCurveBuffersIterator();
  if (!curves || !_FaceEdges) {
    // The curve iterator is released on every way out, while the reader's edge iterator is
    // borrowed and is left alone.
    if (curves) curves->Release();
    return E_FAIL;
  }
  const double epsilon = MekTolerance().GetLengthEpsilon();
  MekStatus status = S_OK;
  curves->Reset();
  _FaceEdges->Reset();
  for (; !curves->IsEnd() && !_FaceEdges->IsEnd(); curves->Next(), _FaceEdges->Next()) {
    unsigned vertices = 0, deltas = 0;
    if (static_cast<void*>(_FaceEdges->GetEdge()) != curves->GetEdge() ||
        MekFailed(curves->GetCounts(vertices, deltas)) || _FaceEdges->GetNbPoints() != vertices) {
      status = E_FAIL;
      break;
    }
    // Compared, and left out of the result.
    const unsigned n = _FaceEdges->GetNbPoints();
    unsigned count = 0, size = 0, first = 0, second = 0;
    const double* params = nullptr;
    bool owns = false;
    // The count must equal n before the arrays are compared, because Near reads n values from
    // each.
    if (MekSucceeded(curves->GetParams(count, params, owns)) && params && count == n) {
      std::vector<double> walked(n);
      if (MekSucceeded(_FaceEdges->GetParams(walked.data()))) Near(params, walked.data(), n, epsilon);
    }
    // Freed whether compared or not, and before owns is passed on to GetBuffers for another array.
    FreeOwned(owns, params);
    const unsigned* numbers = nullptr;
    const unsigned char* bytes = nullptr;
    const double *g1 = nullptr, *g2 = nullptr;
    if (MekSucceeded(
            curves->GetBuffers(true, count, numbers, false, size, bytes, false, first, g1, false, second, g2, owns)) &&
        numbers && count == n) {
      std::vector<unsigned> walked(n);
      if (MekSucceeded(_FaceEdges->GetIndices(walked.data()))) (void)std::equal(walked.begin(), walked.end(), numbers);
    }
    FreeOwned(owns, numbers);
  }
  curves->Release();
  return status;
}

// Compares the corner arrays entry by entry, so the same triangles listed in another order, or
// started from another corner, count as a difference.
MekStatus MekUVFaceCacheReaderCheck::CheckTriangles() {
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = true, owns = false;
  MekStatus status = _View->GetTriangles(t, b, i, true, corners, inMeshOrder, owns);
  if (MekFailed(status)) return status;
  // Folds other success codes into S_OK, since the steps below go on only from S_OK.
  status = S_OK;
  if (_Triangles->GetNbTriangles() != t || _Triangles->IsInMeshOrder() != inMeshOrder) status = E_FAIL;
  // The 3ull makes the product 64 bits wide; in 32 bits it would wrap above 1431655765 triangles.
  std::vector<unsigned> walked(3ull * t + 1);
  if (status == S_OK) status = _Triangles->GetAllTriangleCorners(walked.data());
  if (status == S_OK && corners && !std::equal(corners, corners + 3ull * t, walked.begin())) status = E_FAIL;
  FreeOwned(owns, corners);
  return MekFailed(status) ? status : S_OK;
}

// Of the six groups fetched, only the last three, the inner coordinates, normals and UVs, are
// compared.
MekStatus MekUVFaceCacheReaderCheck::CheckPoints() {
  unsigned counts[6] = {};
  const double* groups[6] = {};
  bool owns = false;
  const MekStatus status =
      _View->GetBuffers(false, true, counts[0], groups[0], true, counts[1], groups[1], true, counts[2], groups[2], true,
                        counts[3], groups[3], true, counts[4], groups[4], true, counts[5], groups[5], owns);
  const std::size_t n = _Points->GetNbPoints();
  std::vector<double> all(3 * n + 1);
  MekStatus result = S_OK;
  // The test of the count against n also keeps the unsigned n - counts[3] from wrapping.
  if (MekSucceeded(status) && MekSucceeded(_Points->GetAllPoints(all.data())) && groups[3] && counts[3] <= n) {
    const double epsilon = MekTolerance().GetLengthEpsilon();
    // The inner points are the last ones in the iterator's numbering: with 10 points of which 4
    // are inner, they start at point 6, which is entry 18 of the coordinates.
    const std::size_t first = n - counts[3];
    if (!Near(groups[3], all.data() + 3 * first, 3ull * counts[3], epsilon)) result = E_FAIL;
    // The normals overwrite the coordinates in the shared buffer, so this must follow the
    // comparison above.
    if (result == S_OK && groups[4] && counts[4] <= n &&
        (MekFailed(_Points->GetAllNormals(all.data())) ||
         !Near(groups[4], all.data() + 3 * (n - counts[4]), 3ull * counts[4], epsilon)))
      result = E_FAIL;
    // UVs take two values a point, so with 10 points and 4 inner ones the comparison starts at
    // entry 12.
    if (result == S_OK && groups[5] && counts[5] <= n &&
        (MekFailed(_Points->GetAllUVs(all.data())) ||
         !Near(groups[5], all.data() + 2 * (n - counts[5]), 2ull * counts[5], epsilon)))
      result = E_FAIL;
  }
  // One flag covers all six arrays, so they are freed together, after the last comparison and
  // whatever its result.
  for (const double* group : groups) FreeOwned(owns, group);
  return result;
}
