// The classic face's cached mesh taken into working data and handed back to the rebuild as plain arrays.
//
// A cache is untrusted: when it is taken in, every stored index is checked once against the vertices, so that the
// readers and the rebuild can index per-vertex arrays with it. Its boundary lines are compared with the edges'
// normalised parameters, which run from exactly 0 to exactly 1; the record reads the cache's buffers in place, and a
// use whose line was written with curve parameters normalises it in a copy of its own, so the cell's cache keeps the
// writer's form.
//
// The triangle reader walks isolated triangles, strips and fans. Without delta every triangle comes out separate.
// With delta, only the triangles that have a delta segment as a side (two boundary vertices between which another
// face inserted points) must come out separate, since the rebuild splits them; the other triangles of a strip or a fan
// stay together as shorter strips and fans of the same winding. A run that starts on an odd triangle of a strip has its
// first two corners the other way round, so that triangle comes out separate and the run goes on from the next.

#include <algorithm>
#include <set>
#include <utility>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekWTBuffers.h"

namespace {

bool IsOffset(int index, std::size_t vertices) {
  return index >= 0 && index % 3 == 0 && static_cast<std::size_t>(index) < 3 * vertices;
}

bool AllOffsets(const std::vector<int>& indices, std::size_t vertices) {
  return std::all_of(indices.begin(), indices.end(), [&](int index) { return IsOffset(index, vertices); });
}

// Counts that are not negative and add up to at most the indices held.
bool RunsFit(const std::vector<int>& counts, const std::vector<int>& indices) {
  std::size_t total = 0;
  for (const int n : counts) {
    if (n < 0) return false;
    total += static_cast<std::size_t>(n);
  }
  return total <= indices.size();
}

bool IsSound(const MekMathPolyBuffers& buffers) {
  const auto n = static_cast<std::size_t>(std::max(buffers.GetNbVertices(), 0));
  if (!AllOffsets(buffers.GetIsolatedTriangles(), n) || !AllOffsets(buffers.GetStripIndices(), n) ||
      !AllOffsets(buffers.GetFanIndices(), n) || !AllOffsets(buffers.GetVertexLineIndices(), n))
    return false;
  if (!RunsFit(buffers.GetStripCounts(), buffers.GetStripIndices()) ||
      !RunsFit(buffers.GetFanCounts(), buffers.GetFanIndices()) ||
      !RunsFit(buffers.GetVertexLineCounts(), buffers.GetVertexLineIndices()))
    return false;
  for (const MekMathPolyBuffers::EdgeVertexLine& line : buffers.GetEdgeVertexLines())
    if ((!line._Params.empty() && line._Indices.size() != line._Params.size()) || !AllOffsets(line._Indices, n))
      return false;
  return true;
}

}  // namespace

void MekWTNormaliseParams(std::span<double> params) {
  const std::size_t n = params.size();
  if (n < 2) return;
  const double first = params.front(), span = params.back() - params.front();
  for (std::size_t i = 1; i + 1 < n; ++i)
    params[i] = span != 0.0 ? (params[i] - first) / span : static_cast<double>(i) / static_cast<double>(n - 1);
  params.front() = 0.0;
  params.back() = 1.0;
}

MekMathPolyBuffers* MekWTCopyPolyBuffers(const MekMathPolyBuffers& from) {
  auto* copy = new MekMathPolyBuffers(from.GetNbVertices(), from.IsDoublePrecision(), from.HasSingleVector());
  const auto copyInto = [](const auto& source, auto* target) { std::copy(source.begin(), source.end(), target); };
  if (!from.GetVertexCoordinates().empty())
    copyInto(from.GetVertexCoordinates(), copy->GetVertexCoordinatesBuffer_ForUpdate());
  if (!from.GetVertexDoubleCoordinates().empty())
    copyInto(from.GetVertexDoubleCoordinates(), copy->GetVertexDoubleCoordinatesBuffer_ForUpdate());
  if (!from.GetVertexVectors().empty()) {
    float* vectors = copy->GetVertexVectorBuffer_ForUpdate();
    std::copy_n(from.GetVertexVectors().begin(),
                std::min<std::size_t>(from.GetVertexVectors().size(), copy->GetVertexVectors().size()), vectors);
  }
  if (!from.GetVertexUVs().empty()) copyInto(from.GetVertexUVs(), copy->GetVertexUVBuffer_ForUpdate());
  if (!from.GetVertexFloatUVs().empty()) copyInto(from.GetVertexFloatUVs(), copy->GetVertexFloatUVBuffer_ForUpdate());
  if (!from.GetVertexWs().empty()) copyInto(from.GetVertexWs(), copy->GetVertexWBuffer_ForUpdate());
  copy->SetOrientation(from.GetOrientation());
  copy->InitializeTriangles(from.GetNbIsolatedTriangles(), static_cast<int>(from.GetStripCounts().size()),
                            static_cast<int>(from.GetStripIndices().size()),
                            static_cast<int>(from.GetFanCounts().size()),
                            static_cast<int>(from.GetFanIndices().size()));
  copyInto(from.GetIsolatedTriangles(), copy->GetIsolatedTriangleBuffer_ForUpdate());
  copyInto(from.GetStripCounts(), copy->GetStripCountsBuffer_ForUpdate());
  copyInto(from.GetStripIndices(), copy->GetStripIndicesBuffer_ForUpdate());
  copyInto(from.GetFanCounts(), copy->GetFanCountsBuffer_ForUpdate());
  copyInto(from.GetFanIndices(), copy->GetFanIndicesBuffer_ForUpdate());
  copy->InitializeVertexLines(static_cast<int>(from.GetVertexLineCounts().size()),
                              static_cast<int>(from.GetVertexLineIndices().size()));
  copyInto(from.GetVertexLineCounts(), copy->GetVertexLineCountsBuffer_ForUpdate());
  copyInto(from.GetVertexLineIndices(), copy->GetVertexLineIndicesBuffer_ForUpdate());
  for (const MekMathPolyBuffers::EdgeVertexLine& line : from.GetEdgeVertexLines()) {
    MekMathPolyBuffers::EdgeVertexLine& made =
        copy->InitializeEdgeVertexLines(line._EdgeTag, static_cast<int>(line._Indices.size()));
    made._Indices = line._Indices;
    made._Params = line._Params;
  }
  return copy;
}

MekStatus MekFaceWTData::TakeCachedMesh(MekTessFaceDataCache& cache) {
  const MekRef<const MekMathPolyBuffers> held = MekRef<const MekMathPolyBuffers>::Adopt(cache.GetPolyBuffers());
  if (!held || held->GetNbVertices() < 0 || !IsSound(*held)) return E_FAIL;
  _NbVertices = static_cast<unsigned>(held->GetNbVertices());
  _NbTriangles = static_cast<unsigned>(held->GetNbIsolatedTriangles() + held->ComputeNbFanTriangles() +
                                       held->ComputeNbStripTriangles());
  _DataCache = MekRef<MekTessFaceDataCache>(&cache);
  _LocalBuffers = MekRef<MekMathPolyBuffers>(const_cast<MekMathPolyBuffers*>(held.Get()));
  MeshChanged(true);
  _LayoutSign = cache.GetLayoutMark();
  _TrianglesOrientedAsSurf = _LayoutSign == 0 ? 1 : 0;
  return S_OK;
}

// A cache of separate records has no buffers of its own: the record's local buffers, made from them when the cache
// was taken in, stand for them.
const MekMathPolyBuffers* MekFaceWTData::CombinedBuffers() const {
  if (!_DataCache) return nullptr;
  return _LocalBuffers ? _LocalBuffers.Get() : _DataCache->_PolyBuffers.Get();
}

MekStatus MekFaceWTData::GetPolyBuffers(const MekMathPolyBuffers*& buffers) const {
  buffers = _DataCache ? _DataCache->GetPolyBuffers() : nullptr;
  return buffers ? S_OK : E_FAIL;
}

// The triangles of the cached mesh as the rebuild reads them.
class MekFaceWTData::TriangleReader {
 public:
  TriangleReader(unsigned* array, unsigned capacity) : _Array(array), _Top(capacity) {}

  void AddSegment(int a, int b) { _Segments.insert(std::minmax(a, b)); }
  bool HasSegments() const { return !_Segments.empty(); }

  // One triangle written separately, unless degenerate.
  void AddTriangle(int a, int b, int c) {
    if (IsDegenerate(a, b, c)) return;
    _Array[3 * _Triangles] = static_cast<unsigned>(a);
    _Array[3 * _Triangles + 1] = static_cast<unsigned>(b);
    _Array[3 * _Triangles + 2] = static_cast<unsigned>(c);
    ++_Triangles;
  }

  // The triangles of a strip of vertex numbers p, each separate or in runs that stay strips.
  void AddStrip(const std::vector<int>& p) {
    const std::size_t triangles = p.size() >= 3 ? p.size() - 2 : 0;
    std::size_t k = 0;
    while (k < triangles) {
      const int* t = &p[k];
      const bool even = k % 2 == 0;
      if (IsDegenerate(t[0], t[1], t[2])) {
        ++k;
        continue;
      }
      if (!_Grouping || Touches(t[0], t[1], t[2]) || !even) {
        if (even)
          AddTriangle(t[0], t[1], t[2]);
        else
          AddTriangle(t[1], t[0], t[2]);
        ++k;
        continue;
      }
      std::size_t end = k;
      while (end < triangles && !IsDegenerate(p[end], p[end + 1], p[end + 2]) &&
             !Touches(p[end], p[end + 1], p[end + 2]))
        ++end;
      if (end - k == 1)
        AddTriangle(t[0], t[1], t[2]);
      else
        PushRun(kStrip, std::vector<int>(p.begin() + static_cast<std::ptrdiff_t>(k),
                                         p.begin() + static_cast<std::ptrdiff_t>(end + 2)));
      k = end;
    }
  }

  // The triangles (c, q_j, q_j+1) of a fan, each separate or in runs that stay fans.
  void AddFan(const std::vector<int>& f) {
    std::size_t j = 1;
    while (j + 1 < f.size()) {
      if (IsDegenerate(f[0], f[j], f[j + 1])) {
        ++j;
        continue;
      }
      if (!_Grouping || Touches(f[0], f[j], f[j + 1])) {
        AddTriangle(f[0], f[j], f[j + 1]);
        ++j;
        continue;
      }
      std::size_t end = j;
      while (end + 1 < f.size() && !IsDegenerate(f[0], f[end], f[end + 1]) && !Touches(f[0], f[end], f[end + 1])) ++end;
      if (end - j == 1) {
        AddTriangle(f[0], f[j], f[j + 1]);
      } else {
        std::vector<int> run{f[0]};
        run.insert(run.end(), f.begin() + static_cast<std::ptrdiff_t>(j),
                   f.begin() + static_cast<std::ptrdiff_t>(end + 1));
        PushRun(kFan, std::move(run));
      }
      j = end;
    }
  }

  void SetGrouping(bool grouping) { _Grouping = grouping; }

  // Shorter strips, then shorter fans, from the end of the array downwards: each its count, then its vertices.
  void WriteRuns() {
    for (const auto& run : _StripRuns) WriteRun(run);
    for (const auto& run : _FanRuns) WriteRun(run);
  }

  unsigned GetTriangleCount() const { return _Triangles; }
  unsigned GetStripCount() const { return static_cast<unsigned>(_StripRuns.size()); }
  unsigned GetStripVertexCount() const { return Vertices(_StripRuns); }
  unsigned GetFanCount() const { return static_cast<unsigned>(_FanRuns.size()); }
  unsigned GetFanVertexCount() const { return Vertices(_FanRuns); }

 private:
  enum Kind { kStrip, kFan };

  static bool IsDegenerate(int a, int b, int c) { return a == b || b == c || a == c; }
  bool HasSide(int a, int b) const { return _Segments.contains(std::minmax(a, b)); }
  bool Touches(int a, int b, int c) const { return HasSide(a, b) || HasSide(b, c) || HasSide(c, a); }
  void PushRun(Kind kind, std::vector<int> run) { (kind == kStrip ? _StripRuns : _FanRuns).push_back(std::move(run)); }
  void WriteRun(const std::vector<int>& run) {
    _Array[--_Top] = static_cast<unsigned>(run.size());
    for (const int v : run) _Array[--_Top] = static_cast<unsigned>(v);
  }
  static unsigned Vertices(const std::vector<std::vector<int>>& runs) {
    unsigned total = 0;
    for (const auto& run : runs) total += static_cast<unsigned>(run.size());
    return total;
  }

  unsigned* _Array;
  unsigned _Top;
  unsigned _Triangles = 0;
  bool _Grouping = false;
  std::set<std::pair<int, int>> _Segments;
  std::vector<std::vector<int>> _StripRuns;
  std::vector<std::vector<int>> _FanRuns;
};

namespace {

// The runs of a strip or fan buffer as vertex numbers; runs that do not fit the indices are left out.
template <class Each>
void ForEachRun(const std::vector<int>& counts, const std::vector<int>& indices, Each each) {
  std::size_t start = 0;
  std::vector<int> run;  // one array for every run
  for (const int n : counts) {
    if (n < 0 || start + static_cast<std::size_t>(n) > indices.size()) return;
    run.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) run[static_cast<std::size_t>(i)] = indices[start + static_cast<std::size_t>(i)] / 3;
    each(run);
    start += static_cast<std::size_t>(n);
  }
}

}  // namespace

MekStatus MekFaceWTData::GetDataAsTriangles(const unsigned*& array, unsigned& capacity, unsigned& triangleCount,
                                            unsigned& stripCount, unsigned& stripVertexCount, unsigned& fanCount,
                                            unsigned& fanVertexCount, unsigned& vertexCount,
                                            unsigned char& orientedAsSurface, unsigned char& callerOwns,
                                            unsigned char withDelta) const {
  array = nullptr;
  capacity = triangleCount = stripCount = stripVertexCount = fanCount = fanVertexCount = vertexCount = 0;
  orientedAsSurface = 0;
  callerOwns = 0;
  const MekMathPolyBuffers* buffers = CombinedBuffers();
  if (!buffers || !_MemoryManager) return E_FAIL;
  const MekRef<const MekMathPolyBuffers> held(buffers);
  vertexCount = static_cast<unsigned>(std::max(buffers->GetNbVertices(), 0));
  orientedAsSurface = buffers->GetOrientation() == 1 ? 1 : 0;
  const std::size_t total = static_cast<std::size_t>(buffers->GetNbIsolatedTriangles()) +
                            static_cast<std::size_t>(buffers->ComputeNbFanTriangles()) +
                            static_cast<std::size_t>(buffers->ComputeNbStripTriangles());
  if (total == 0) return S_OK;
  auto* corners = _MemoryManager->AllocateArray<unsigned>(3 * total);
  // Without the array the face would be rebuilt with no triangle, as if it had none.
  if (!corners) return E_OUTOFMEMORY;
  capacity = static_cast<unsigned>(3 * total);

  TriangleReader reader(corners, capacity);
  if (withDelta) {
    for (unsigned i = 0; i < _NbUses; ++i) {
      const MekEdgeCurveWTData* use = _Uses[i];
      const MekEdgeWTData* edge = use ? use->GetEdgeWTData() : nullptr;
      const double* merged = nullptr;
      int nW = 0;
      if (!edge || MekFailed(edge->GetWTParams(merged, nW))) continue;
      // The line as the use reads it: normalised and snapped by the merge.
      const double* lp = nullptr;
      const int* indices = nullptr;
      int count = 0, vertices = 0;
      if (MekFailed(use->GetLocalVerticeIndices(indices, vertices)) || vertices < 2 || vertices == nW) continue;
      use->GetLocalParams(lp, count);
      // A line without parameters has only its two ends in common with the edge.
      if (count == 0) {
        if (vertices == 2 && nW > 2) reader.AddSegment(indices[0] / 3, indices[1] / 3);
        continue;
      }
      for (int j = 0; j + 1 < count; ++j) {
        const double low = std::min(lp[j], lp[j + 1]), high = std::max(lp[j], lp[j + 1]);
        if (std::any_of(merged, merged + nW, [&](double w) { return w > low && w < high; }))
          reader.AddSegment(indices[j] / 3, indices[j + 1] / 3);
      }
    }
    reader.SetGrouping(true);
  }
  const std::vector<int>& isolated = buffers->GetIsolatedTriangles();
  for (std::size_t t = 0; t + 2 < isolated.size(); t += 3)
    reader.AddTriangle(isolated[t] / 3, isolated[t + 1] / 3, isolated[t + 2] / 3);
  ForEachRun(buffers->GetStripCounts(), buffers->GetStripIndices(),
             [&](const std::vector<int>& s) { reader.AddStrip(s); });
  ForEachRun(buffers->GetFanCounts(), buffers->GetFanIndices(), [&](const std::vector<int>& f) { reader.AddFan(f); });
  reader.WriteRuns();
  array = corners;
  triangleCount = reader.GetTriangleCount();
  stripCount = reader.GetStripCount();
  stripVertexCount = reader.GetStripVertexCount();
  fanCount = reader.GetFanCount();
  fanVertexCount = reader.GetFanVertexCount();
  return S_OK;
}

namespace {

// The first count values as doubles in a new array, or null when there are fewer; refused is set when the values are
// there but their array was refused memory.
template <class From>
const double* Widened(MekRIXMemoryManager& memory, const std::vector<From>& values, std::size_t count, bool& refused) {
  if (count == 0 || values.size() < count) return nullptr;
  double* array = memory.AllocateArray<double>(count);
  if (array)
    std::copy_n(values.begin(), count, array);
  else
    refused = true;
  return array;
}

}  // namespace

MekStatus MekFaceWTData::GetDataGeometry(unsigned char wantPositions, unsigned& positionCount, const double*& positions,
                                         unsigned char wantNormals, unsigned& normalCount, const double*& normals,
                                         unsigned char wantUvs, unsigned& uvCount, const double*& uvs,
                                         unsigned char& callerOwns) const {
  positionCount = normalCount = uvCount = 0;
  positions = normals = uvs = nullptr;
  callerOwns = 0;
  const MekMathPolyBuffers* buffers = CombinedBuffers();
  if (!buffers || !_MemoryManager) return E_FAIL;
  const MekRef<const MekMathPolyBuffers> held(buffers);
  const auto n = static_cast<std::size_t>(std::max(buffers->GetNbVertices(), 0));
  bool refused = false;
  if (wantPositions) {
    positions = buffers->GetVertexDoubleCoordinates().size() >= 3 * n && n > 0
                    ? Widened(*_MemoryManager, buffers->GetVertexDoubleCoordinates(), 3 * n, refused)
                    : Widened(*_MemoryManager, buffers->GetVertexCoordinates(), 3 * n, refused);
    if (positions) positionCount = static_cast<unsigned>(n);
  }
  if (wantNormals) {
    const std::size_t vectors = buffers->HasSingleVector() ? 1 : n;
    normals = Widened(*_MemoryManager, buffers->GetVertexVectors(), 3 * vectors, refused);
    if (normals) normalCount = static_cast<unsigned>(vectors);
  }
  if (wantUvs) {
    uvs = buffers->GetVertexUVs().size() >= 2 * n && n > 0
              ? Widened(*_MemoryManager, buffers->GetVertexUVs(), 2 * n, refused)
              : Widened(*_MemoryManager, buffers->GetVertexFloatUVs(), 2 * n, refused);
    if (uvs) uvCount = static_cast<unsigned>(n);
  }
  // A face read without the arrays it has would be rebuilt without its positions, normals or parameters.
  return refused ? E_OUTOFMEMORY : S_OK;
}

int MekFaceWTData::GetNbIsoVertexLines() const {
  const MekMathPolyBuffers* buffers = CombinedBuffers();
  return buffers ? static_cast<int>(buffers->GetVertexLineCounts().size()) : 0;
}

MekRIXUVArray<int> MekFaceWTData::GetIsoVertexLineIndicesBuffer(int i, int& count) const {
  count = 0;
  const MekMathPolyBuffers* buffers = CombinedBuffers();
  if (!buffers || i < 1 || i > GetNbIsoVertexLines()) return {};
  const std::vector<int>& counts = buffers->GetVertexLineCounts();
  std::size_t start = 0;
  for (int line = 1; line < i; ++line) start += static_cast<std::size_t>(std::max(counts[line - 1], 0));
  const int length = counts[static_cast<std::size_t>(i - 1)];
  const std::vector<int>& indices = buffers->GetVertexLineIndices();
  if (length < 1 || start + static_cast<std::size_t>(length) > indices.size()) return {};
  // A line refused its memory keeps its length beside no array, so that the caller does not take it for empty.
  count = length;
  MekRIXUVArray<int> line = MekRIXUVNewArray<int>(static_cast<std::size_t>(length));
  if (!line) return {};
  for (int k = 0; k < length; ++k) line[k] = indices[start + static_cast<std::size_t>(k)] / 3;
  return line;
}

// The buffers are counted and may be the cell cache's own: the record lets its references go rather than emptying
// arrays that others still read.
MekStatus MekFaceWTData::EmptyLocalDataTessellation() {
  _LocalBuffers = {};
  _DataCache = {};
  MeshChanged();
  return S_OK;
}
