// The face's mesh handed back to the builders as plain arrays.
//
// Triangles come from the isolated triangles, the strips and the fans of the poly buffers, every offset divided by 3.
// A strip's k-th triangle alternates its first two corners, so that all of them face one way; triangles with two
// equal corners are left out.

#include "platform/model/MekMathPolyBuffers.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"

namespace {

// Writes triangles into an array owned by the caller, which must have room for each triangle
// passed to Add. Dropped triangles leave no gap, so the count may end below that room and is what
// the reader must go by.
class TriangleList {
 public:
  explicit TriangleList(unsigned* corners) : _Corners(corners) {}
  void Add(int a, int b, int c) {
    // Strips can repeat a vertex to join separate pieces, which yields triangles without area. The
    // comparison on offsets is enough, since equal offsets mean equal vertices.
    if (a == b || b == c || a == c) return;
    _Corners[_Count * 3] = static_cast<unsigned>(a / 3);
    _Corners[_Count * 3 + 1] = static_cast<unsigned>(b / 3);
    _Corners[_Count * 3 + 2] = static_cast<unsigned>(c / 3);
    ++_Count;
  }
  unsigned GetCount() const { return _Count; }

 private:
  unsigned* _Corners;
  unsigned _Count = 0;
};

// Cuts one flat index list into runs by their lengths. A run of fewer than three entries, or one
// that would pass the end of the list, is skipped, but start still moves on by its length so that
// the following runs keep their place. A negative length counts as 0.
template <class Each>
void ForEachRun(const std::vector<int>& counts, const std::vector<int>& indices, Each each) {
  std::size_t start = 0;
  for (const int n : counts) {
    if (n > 2 && start + static_cast<std::size_t>(n) <= indices.size()) each(&indices[start], n);
    start += static_cast<std::size_t>(std::max(n, 0));
  }
}

}  // namespace

// On success the buffers come with a reference that the caller must give back, as the callers here
// do by adopting the pointer or by calling Release. The face's own cache is asked first, then the
// face mesh.
MekStatus MekRIXUVFaceWTData::GetPolyBuffers(const MekMathPolyBuffers*& buffers) const {
  // A cache in separate records answers with buffers made from them, so that either form reads alike.
  buffers = _DataCache ? _DataCache->GetPolyBuffers() : nullptr;
  if (buffers) return S_OK;
  if (_FaceMesh) return _FaceMesh->GetPolyBuffers(buffers);
  return E_FAIL;
}

short MekRIXUVFaceWTData::GetLayoutMark() const {
  if (_DataCache) return _DataCache->GetLayoutMark();
  return _FaceMesh ? _FaceMesh->GetLayoutMark() : 0;
}

MekStatus MekRIXUVFaceWTData::GetDataAsTriangles(unsigned& triangleCount, MekRIXUVArray<unsigned>& triangles,
                                                 unsigned& vertexCount, unsigned char& orientedAsSurface,
                                                 unsigned char& callerOwns) const {
  const MekMathPolyBuffers* found = nullptr;
  if (MekFailed(GetPolyBuffers(found)) || !found) return E_FAIL;
  const MekRef<const MekMathPolyBuffers> buffers = MekRef<const MekMathPolyBuffers>::Adopt(found);
  callerOwns = 1;
  triangleCount = 0;
  triangles.reset();
  // The vertex count and the orientation are set before the test for an empty mesh, so a face
  // without triangles still reports them together with S_OK.
  vertexCount = static_cast<unsigned>(buffers->GetNbVertices());
  orientedAsSurface = buffers->GetOrientation() == 1 ? 1 : 0;
  const auto total = static_cast<std::size_t>(buffers->GetNbIsolatedTriangles()) +
                     static_cast<std::size_t>(buffers->ComputeNbFanTriangles()) +
                     static_cast<std::size_t>(buffers->ComputeNbStripTriangles());
  if (total == 0) return S_OK;
  // The total is an upper bound, because degenerate triangles are counted in it and then dropped
  // by the list. The array keeps that size; triangleCount tells how much of it is filled.
  MekRIXUVArray<unsigned> corners = MekRIXUVNewArray<unsigned>(3 * total);
  if (!corners) return E_OUTOFMEMORY;
  TriangleList list(corners.get());
  const std::vector<int>& isolated = buffers->GetIsolatedTriangles();
  for (std::size_t t = 0; t + 2 < isolated.size(); t += 3) list.Add(isolated[t], isolated[t + 1], isolated[t + 2]);
  ForEachRun(buffers->GetStripCounts(), buffers->GetStripIndices(), [&](const int* s, int n) {
    // A strip with offsets 0, 3, 6, 9 gives the triangles (0, 1, 2) and (2, 1, 3). Without the
    // exchange at odd k, the second would face the other way.
    for (int k = 2; k < n; ++k) {
      if (k % 2 == 0)
        list.Add(s[k - 2], s[k - 1], s[k]);
      else
        list.Add(s[k - 1], s[k - 2], s[k]);
    }
  });
  ForEachRun(buffers->GetFanCounts(), buffers->GetFanIndices(), [&](const int* f, int n) {
    // The fan's first entry is a corner of every triangle: offsets 0, 3, 6, 9 give (0, 1, 2) and
    // (0, 2, 3).
    for (int k = 1; k + 1 < n; ++k) list.Add(f[0], f[k], f[k + 1]);
  });
  triangleCount = list.GetCount();
  triangles = std::move(corners);
  return S_OK;
}

namespace {

// Copies values into a new double array and counts items, not numbers: 12 floats with 3 per item
// give a count of 4. The status is written on failure and otherwise left alone, so several calls
// can share one status without a later success hiding an earlier refusal.
template <class From>
MekRIXUVArray<double> Widened(const std::vector<From>& values, unsigned& count, unsigned perItem, MekStatus& status) {
  count = 0;
  if (values.empty()) return {};
  MekRIXUVArray<double> array = MekRIXUVNewArray<double>(values.size());
  if (!array) {
    status = E_OUTOFMEMORY;
    return {};
  }
  std::copy(values.begin(), values.end(), array.get());
  count = static_cast<unsigned>(values.size() / perItem);
  return array;
}

}  // namespace

MekStatus MekRIXUVFaceWTData::GetDataGeometry(bool wantPositions, unsigned& positionCount,
                                              MekRIXUVArray<double>& positions, bool wantNormals, unsigned& normalCount,
                                              MekRIXUVArray<double>& normals, bool wantUvs, unsigned& uvCount,
                                              MekRIXUVArray<double>& uvs, unsigned char& callerOwns) const {
  const MekMathPolyBuffers* found = nullptr;
  if (MekFailed(GetPolyBuffers(found)) || !found) return E_FAIL;
  const MekRef<const MekMathPolyBuffers> buffers = MekRef<const MekMathPolyBuffers>::Adopt(found);
  callerOwns = 1;
  positionCount = normalCount = uvCount = 0;
  positions.reset();
  normals.reset();
  uvs.reset();
  MekStatus status = S_OK;
  // Single precision positions win when present, and the double ones serve as the fallback. An
  // array that the buffers lack comes back null with count 0 and is no error, so the caller has to
  // compare the counts with what it needs.
  if (wantPositions)
    positions = buffers->GetVertexCoordinates().empty()
                    ? Widened(buffers->GetVertexDoubleCoordinates(), positionCount, 3, status)
                    : Widened(buffers->GetVertexCoordinates(), positionCount, 3, status);
  if (wantNormals) normals = Widened(buffers->GetVertexVectors(), normalCount, 3, status);
  if (wantUvs)
    uvs = buffers->GetVertexUVs().empty() ? Widened(buffers->GetVertexFloatUVs(), uvCount, 2, status)
                                          : Widened(buffers->GetVertexUVs(), uvCount, 2, status);
  return status;
}

int MekRIXUVFaceWTData::GetNbIsoVertexLines() const {
  // Reads the buffers held directly by the cache, without the fallbacks of GetPolyBuffers, so a
  // face without such buffers has no iso lines.
  const MekMathPolyBuffers* buffers = _DataCache ? _DataCache->_PolyBuffers.Get() : nullptr;
  return buffers ? static_cast<int>(buffers->GetVertexLineCounts().size()) : 0;
}

MekRIXUVArray<int> MekRIXUVFaceWTData::GetIsoVertexLineIndicesBuffer(int i, int& count) const {
  count = 0;
  const MekMathPolyBuffers* buffers = _DataCache ? _DataCache->_PolyBuffers.Get() : nullptr;
  if (!buffers || i < 1 || i > GetNbIsoVertexLines()) return {};
  const std::vector<int>& counts = buffers->GetVertexLineCounts();
  std::size_t start = 0;
  for (int line = 1; line < i; ++line) start += static_cast<std::size_t>(std::max(counts[line - 1], 0));
  const int length = counts[static_cast<std::size_t>(i - 1)];
  const std::vector<int>& indices = buffers->GetVertexLineIndices();
  if (length < 1 || start + static_cast<std::size_t>(length) > indices.size()) return {};
  // A line refused its memory keeps its length beside no array, so that the caller does not take it for empty.
  count = length;
  MekRIXUVArray<int> line = MekRIXUVNewArray<int>(static_cast<std::size_t>(count));
  if (!line) return {};
  for (int k = 0; k < count; ++k) line[k] = indices[start + static_cast<std::size_t>(k)] / 3;
  return line;
}
