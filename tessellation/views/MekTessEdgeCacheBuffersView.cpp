/*
 * Serves the polyline of one cached edge as arrays of doubles, whatever precision and layout the
 * cache keeps. Reset binds a cache and fixes the point count; the span getters then choose a
 * source array and cut it by that count, without copying. GetBuffers widens or copies those spans
 * into blocks requested from the pool, so it needs both a cache and a pool, while the other
 * queries need no pool.
 */
#include "tessellation/views/MekTessEdgeCacheBuffersView.h"

#include <algorithm>
#include <new>

#include "tessellation/codec/MekRIXUVCacheMemPool.h"

// An edge cache keeps its polyline in one of three forms: combined poly buffers (float or double coordinates, float
// tangents with a single-vector flag, W parameters), a single-precision record, or a double-precision record. The
// view reads the first form present. A cache loaded with a model is outside input: an array shorter than the point
// count is read as missing.

namespace {

// All or nothing: for 10 points, 30 coordinates are wanted, so 29 give an empty span and 33 give
// the first 30. The span points into the vector and is good only while that array lives unchanged.
template <class Value>
std::span<const Value> Cut(const std::vector<Value>& values, std::size_t count) {
  if (count == 0 || values.size() < count) return {};
  return std::span(values).first(count);
}

template <class Value>
void Widen(std::span<const Value> values, double* out) {
  std::ranges::transform(values, out, [](Value value) { return static_cast<double>(value); });
}

}  // namespace

// Null means either no cache or no memory. A null pool is accepted, but GetBuffers then fails.
MekTessEdgeCacheBuffersView* MekTessEdgeCacheBuffersView::Create(const MekTessEdgeDataCache* cache,
                                                                 MekRIXUVEdgeCacheMemPool* pool) {
  if (!cache) return nullptr;
  return new (std::nothrow) MekTessEdgeCacheBuffersView(*cache, pool);
}

MekTessEdgeCacheBuffersView::MekTessEdgeCacheBuffersView(const MekTessEdgeDataCache& cache,
                                                         MekRIXUVEdgeCacheMemPool* pool)
    : _Pool(pool) {
  if (_Pool) _Pool->AddRef();
  Reset(&cache);
}

void MekTessEdgeCacheBuffersView::Reset(const MekTessEdgeDataCache* cache) {
  _Cache = MekRef<const MekTessEdgeDataCache>(cache);
  // Cleared before the early return, so that a view reset to null does not keep the count of its
  // former cache.
  _NbPoints = 0;
  if (!cache) return;
  // Combined buffers win even when they hold no vertices. The division drops an incomplete last
  // point: 10 floats make 3 points. GetPositions must test the forms in the same order, or the
  // count would belong to another array.
  if (const MekMathPolyBuffers* buffers = cache->_PolyBuffers.Get())
    _NbPoints = static_cast<unsigned>(buffers->GetNbVertices());
  else if (!cache->_Positions.empty())
    _NbPoints = static_cast<unsigned>(cache->_Positions.size() / 3);
  else
    _NbPoints = static_cast<unsigned>(cache->_DoublePositions.size() / 3);
}

MekTessEdgeCacheBuffersView::~MekTessEdgeCacheBuffersView() {
  if (_Pool) _Pool->Release();
}

// At most one of the two spans returned is non-empty; GetBuffers relies on this.
MekTessEdgeCacheBuffersView::Positions MekTessEdgeCacheBuffersView::GetPositions() const {
  if (!_Cache) return {};
  const std::size_t count = 3 * static_cast<std::size_t>(_NbPoints);
  if (const MekMathPolyBuffers* buffers = _Cache->_PolyBuffers.Get()) {
    const std::span<const double> doubles = Cut(buffers->GetVertexDoubleCoordinates(), count);
    // Doubles come first only when the buffers declare double precision; otherwise floats are
    // preferred, and doubles serve when the floats are missing.
    if (buffers->IsDoublePrecision() && !doubles.empty()) return {{}, doubles};
    const std::span<const float> floats = Cut(buffers->GetVertexCoordinates(), count);
    return floats.empty() ? Positions{{}, doubles} : Positions{floats, {}};
  }
  if (!_Cache->_Positions.empty()) return {Cut(_Cache->_Positions, count), {}};
  return {{}, Cut(_Cache->_DoublePositions, count)};
}

bool MekTessEdgeCacheBuffersView::HasConstantTangent() const {
  if (!_Cache) return false;
  if (const MekMathPolyBuffers* buffers = _Cache->_PolyBuffers.Get()) return buffers->HasSingleVector();
  // Three floats also fit a polyline of one point with its own tangent; GetTangents cuts to 3
  // either way.
  return _Cache->_Tangents.size() == 3;
}

std::span<const float> MekTessEdgeCacheBuffersView::GetTangents() const {
  // Also covers a view without a cache, whose count is 0, so _Cache can be dereferenced below.
  if (_NbPoints == 0) return {};
  const std::size_t count = HasConstantTangent() ? 3 : 3 * static_cast<std::size_t>(_NbPoints);
  if (const MekMathPolyBuffers* buffers = _Cache->_PolyBuffers.Get()) return Cut(buffers->GetVertexVectors(), count);
  return Cut(_Cache->_Tangents, count);
}

std::span<const double> MekTessEdgeCacheBuffersView::GetWs() const {
  if (!_Cache) return {};
  if (const MekMathPolyBuffers* buffers = _Cache->_PolyBuffers.Get()) return Cut(buffers->GetVertexWs(), _NbPoints);
  return Cut(_Cache->_Ws, _NbPoints);
}

bool MekTessEdgeCacheBuffersView::AreCoordsAvailable() const {
  const Positions positions = GetPositions();
  return !positions._Floats.empty() || !positions._Doubles.empty();
}

bool MekTessEdgeCacheBuffersView::AreTangentsAvailable() const { return !GetTangents().empty(); }

MekStatus MekTessEdgeCacheBuffersView::GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const {
  if (!_Cache || _Cache->_Subdivision.empty()) return E_FAIL;
  // Points into the cache itself, not into the pool, so the bytes must not be used after the view
  // lets the cache go.
  bytes = _Cache->_Subdivision.data();
  byteCount = static_cast<unsigned>(_Cache->_Subdivision.size());
  return S_OK;
}

MekStatus MekTessEdgeCacheBuffersView::GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords,
                                                  bool wantTangents, unsigned& tangentCount, const double*& tangents,
                                                  bool wantParams, unsigned& paramCount, const double*& params,
                                                  bool& callerOwns) const {
  callerOwns = false;
  // Clearing first lets a missing array show as null with count 0, while the call still returns
  // S_OK.
  coordCount = tangentCount = paramCount = 0;
  coords = tangents = params = nullptr;
  if (!_Cache || !_Pool) return E_FAIL;
  if (wantCoords) {
    const Positions positions = GetPositions();
    // One span is empty, so the sum is the size of the other, and of the two copies below one
    // writes nothing.
    const std::size_t size = positions._Floats.size() + positions._Doubles.size();
    if (size > 0) {
      double* out = _Pool->GetCoordinates().Request(size);
      if (!out) return E_OUTOFMEMORY;
      Widen(positions._Floats, out);
      std::ranges::copy(positions._Doubles, out);
      coords = out;
      // Counts are in points, not doubles: 4 points fill 12 doubles and give 4.
      coordCount = _NbPoints;
    }
  }
  if (wantTangents) {
    const std::span<const float> values = GetTangents();
    if (!values.empty()) {
      double* out = _Pool->GetTangents().Request(values.size());
      // Coordinates already handed out stay set when this fails.
      if (!out) return E_OUTOFMEMORY;
      Widen(values, out);
      tangents = out;
      // A constant tangent gives 1 here, however many points the edge has.
      tangentCount = static_cast<unsigned>(values.size() / 3);
    }
  }
  if (wantParams) {
    const std::span<const double> values = GetWs();
    if (!values.empty()) {
      double* out = _Pool->GetParameters().Request(values.size());
      if (!out) return E_OUTOFMEMORY;
      std::ranges::copy(values, out);
      params = out;
      paramCount = _NbPoints;
    }
  }
  return S_OK;
}
