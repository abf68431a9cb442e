// The curve buffers of a classic face cache: each edge of the face has a vertex index cache, the face mesh's points
// along the edge, with their parameters and the edge's subdivision when it has them. A cache whose sense flag is 0
// runs against its edge, and every list it gives is read from its end, so that callers always get the edge's own
// direction. Values are reversed, never recomputed.

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/model/MekMathPolyBuffers.h"

#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/views/MekTessClassicFaceMesh.h"
#include "tessellation/views/MekTessFaceCacheCurveBuffers.h"
#include "tessellation/views/MekTessFaceCacheCurveBuffersIter.h"

namespace {

// The line's point numbers in edge order; false when one is not a vertex of the face mesh.
bool CopyIndicesAlongEdge(const MekTessVertexIndexCache& line, unsigned vertexCount, unsigned* out) {
  const std::size_t n = line._Points.size();
  for (std::size_t i = 0; i < n; ++i) {
    // With four points and _SameSense 0, i = 0 reads _Points[3] and i = 3 reads _Points[0], so the
    // turn is made while copying and out needs no second pass.
    const int index = line._Points[line._SameSense ? i : n - 1 - i]._Index;
    // The sign is tested before the cast, since -1 is how FindClassicLine marks an offset that
    // names no vertex. When this returns false, out may be partly written, so callers must not
    // hand it on.
    if (index < 0 || static_cast<unsigned>(index) >= vertexCount) return false;
    out[i] = static_cast<unsigned>(index);
  }
  return true;
}

// Callers check HasParams first and give room for one double per point, which is the range the
// reversal covers.
void CopyParamsAlongEdge(const MekTessVertexIndexCache& line, double* out) {
  line.CopyParams(out);
  if (!line._SameSense) std::reverse(out, out + line._Points.size());
}

}  // namespace

// The cache's own record wins; only when it has none for the tag is a line put together from the
// poly buffers, in built. The result points either into the cache or at built, so it holds no
// longer than these do and only until built is filled again. Null means that neither source knows
// the edge.
const MekTessVertexIndexCache* FindClassicLine(const MekTessFaceDataCache& cache, int edgeTag,
                                               MekTessVertexIndexCache& built) {
  if (const MekTessVertexIndexCache* line = cache.GetVertexIndexCacheByTag(edgeTag)) return line;
  const MekMathPolyBuffers* buffers = cache._PolyBuffers.Get();
  const MekMathPolyBuffers::EdgeVertexLine* found = buffers ? buffers->GetEdgeVertexLine(edgeTag) : nullptr;
  if (!found) return nullptr;
  // The iterator passes the same object for edge after edge, so the points of the former edge must
  // go before new ones are appended.
  built = MekTessVertexIndexCache{};
  built._Edge = nullptr;
  built._SameSense = true;
  built._EdgeTag = edgeTag;
  // Parameters count only when there is one for each index. Otherwise the whole list is ignored
  // and every _W is 0.0, which keeps the loop below from reading past _Params.
  built._WithParams = found->_Params.size() == found->_Indices.size();
  built._Points.reserve(found->_Indices.size());
  for (std::size_t i = 0; i < found->_Indices.size(); ++i) {
    const int offset = found->_Indices[i];
    // The stored numbers are offsets into a flat coordinate array, three per vertex: 12 becomes
    // vertex 4, while 13 and -3 become -1. The bad point stays in the line, so the count is
    // unchanged and CopyIndicesAlongEdge later refuses the line as a whole.
    const int index = offset >= 0 && offset % 3 == 0 ? offset / 3 : -1;
    MekTessVertexIndexCache::Point& point = built._Points.emplace_back();
    point._Index = index;
    point._W = built._WithParams ? found->_Params[i] : 0.0;
  }
  return &built;
}

// Takes the line over. _Line refers to the object held in _OwnLine, so _OwnLine has to be
// initialised first, which depends on the order of the member declarations.
MekTessFaceCacheCurveBuffers::MekTessFaceCacheCurveBuffers(MekTessVertexIndexCache&& line, unsigned vertexCount,
                                                           MekRIXUVFaceCacheMemPool* pool)
    : _OwnLine(std::move(line)), _Line(*_OwnLine), _VertexCount(vertexCount), _Pool(pool) {
  if (_Pool) _Pool->AddRef();
}

// Borrows the line: only a reference is kept, so the record must outlive this object.
MekTessFaceCacheCurveBuffers::MekTessFaceCacheCurveBuffers(const MekTessVertexIndexCache& line, unsigned vertexCount,
                                                           MekRIXUVFaceCacheMemPool* pool)
    : _Line(line), _VertexCount(vertexCount), _Pool(pool) {
  if (_Pool) _Pool->AddRef();
}

MekTessFaceCacheCurveBuffers::~MekTessFaceCacheCurveBuffers() {
  if (_Pool) _Pool->Release();
}

// i counts from zero in edge order. In a line of five points that runs against its edge, i = 0
// reads point 4.
MekStatus MekTessFaceCacheCurveBuffers::GetParam(unsigned i, double& w) const {
  const unsigned n = GetNbVertices();
  // The range test comes before the subtraction below, because n - 1 - i would wrap for i >= n.
  if (!_Line.HasParams() || i >= n) return E_FAIL;
  w = _Line._Points[_Line._SameSense ? i : n - 1 - i]._W;
  return S_OK;
}

// The bytes are lent from the line itself, not copied, and stay valid only as long as it does. On
// failure the outputs are left as they were.
MekStatus MekTessFaceCacheCurveBuffers::GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const {
  if (!_Line.HasSubdivision()) return E_FAIL;
  bytes = _Line._Subdivision.data();
  byteCount = static_cast<unsigned>(_Line._Subdivision.size());
  return S_OK;
}

// Coordinates are never supplied, whatever is asked: coordCount stays 0 and coords null. The other
// arrays belong to the pool, hence callerOwns is false and the caller must not free them.
MekStatus MekTessFaceCacheCurveBuffers::GetBuffers(bool wantIndices, unsigned& indexCount, const unsigned*& indices,
                                                   bool /*wantCoords*/, unsigned& coordCount, const double*& coords,
                                                   bool wantParams, unsigned& paramCount, const double*& params,
                                                   bool& callerOwns) const {
  callerOwns = false;
  indexCount = coordCount = paramCount = 0;
  indices = nullptr;
  coords = params = nullptr;
  const unsigned n = GetNbVertices();
  if (!_Pool) return E_FAIL;
  if (wantIndices && n > 0) {
    std::uint32_t* out = _Pool->GetEdgeIndicesCopy().Request(n);
    if (!out) return E_OUTOFMEMORY;
    // The array is published only after every index has passed, so a refused line leaves indices
    // null and indexCount 0.
    if (!CopyIndicesAlongEdge(_Line, _VertexCount, out)) return E_FAIL;
    indices = out;
    indexCount = n;
  }
  // Asking for parameters that the line lacks is no error; paramCount 0 tells the caller.
  if (wantParams && n > 0 && _Line.HasParams()) {
    double* out = _Pool->GetEdgeParameters().Request(n);
    if (!out) return E_OUTOFMEMORY;
    CopyParamsAlongEdge(_Line, out);
    params = out;
    paramCount = n;
  }
  return S_OK;
}

MekTessFaceCacheCurveBuffersIter::MekTessFaceCacheCurveBuffersIter(const MekTessFaceDataCache& cache,
                                                                   const MekRIXUVAbstractTopo& topology,
                                                                   const MekRawCollMekUVEdgeHandle& edges)
    : _Cache(&cache), _Topology(topology), _Edges(edges) {}

// Positions count from 1, as _Edges is indexed. Moving only forgets the line; the search waits
// until Current is called.
void MekTessFaceCacheCurveBuffersIter::Reset() {
  _Position = 1;
  _LookedUp = false;
  _Current = nullptr;
}

void MekTessFaceCacheCurveBuffersIter::Next() {
  ++_Position;
  _LookedUp = false;
  _Current = nullptr;
}

bool MekTessFaceCacheCurveBuffersIter::IsEnd() const { return _Position > _Edges.Size(); }

MekUVEdgeHandle MekTessFaceCacheCurveBuffersIter::GetEdge() const { return IsEnd() ? nullptr : _Edges[_Position]; }

// Searches at most once per position. A line that FindClassicLine had to build lives in _Built and
// is overwritten by a later search, so callers must not keep the pointer across Next or Reset.
const MekTessVertexIndexCache* MekTessFaceCacheCurveBuffersIter::Current() {
  if (!_LookedUp) {
    // Set before the search, so that a failed one is remembered too and not repeated by each
    // getter.
    _LookedUp = true;
    unsigned id = 0;
    const MekUVEdgeHandle edge = GetEdge();
    _Current = edge && _Topology.GetEdgeId(edge, id) == S_OK ? FindClassicLine(*_Cache, static_cast<int>(id), _Built)
                                                             : nullptr;
  }
  return _Current;
}

MekStatus MekTessFaceCacheCurveBuffersIter::GetCounts(unsigned& vertices, unsigned& deltaVertices) {
  const MekTessVertexIndexCache* line = Current();
  if (!line) return E_FAIL;
  vertices = static_cast<unsigned>(line->GetNbPoints());
  deltaVertices = 0;
  return S_OK;
}

// Unlike the view above, this gives blocks from MekRIXUVAllocate that pass to the caller, who
// frees them with MekRIXUVFree. The two groups of doubles always come back empty.
MekStatus MekTessFaceCacheCurveBuffersIter::GetBuffers(bool wantIndices, unsigned& indexCount, const unsigned*& indices,
                                                       bool wantSubdivision, unsigned& subdivisionSize,
                                                       const unsigned char*& subdivision, bool /*wantFirstGroup*/,
                                                       unsigned& firstCount, const double*& firstGroup,
                                                       bool /*wantSecondGroup*/, unsigned& secondCount,
                                                       const double*& secondGroup, bool& callerOwns) {
  callerOwns = true;
  indexCount = subdivisionSize = firstCount = secondCount = 0;
  indices = nullptr;
  subdivision = nullptr;
  firstGroup = secondGroup = nullptr;
  const MekTessVertexIndexCache* line = Current();
  if (!line) return E_FAIL;
  const unsigned n = static_cast<unsigned>(line->GetNbPoints());
  unsigned* ownIndices = nullptr;
  if (wantIndices && n > 0) {
    ownIndices = static_cast<unsigned*>(MekRIXUVAllocate(std::uint64_t{n} * sizeof(unsigned)));
    if (!ownIndices) return E_OUTOFMEMORY;
    if (!CopyIndicesAlongEdge(*line, MekTessClassicFaceMesh(_Cache.Get()).GetNbVertices(), ownIndices)) {
      MekRIXUVFree(ownIndices);
      return E_FAIL;
    }
  }
  unsigned char* ownBytes = nullptr;
  if (wantSubdivision && line->HasSubdivision()) {
    ownBytes = static_cast<unsigned char*>(MekRIXUVAllocate(line->_Subdivision.size()));
    if (!ownBytes) {
      // The index block has not been published yet, so nobody else could free it.
      MekRIXUVFree(ownIndices);
      return E_OUTOFMEMORY;
    }
    std::memcpy(ownBytes, line->_Subdivision.data(), line->_Subdivision.size());
    subdivisionSize = static_cast<unsigned>(line->_Subdivision.size());
  }
  // The pointers are set only here, past the last failure, so no error return leaves the caller
  // with a block that was already freed.
  indices = ownIndices;
  indexCount = ownIndices ? n : 0;
  subdivision = ownBytes;
  return S_OK;
}

MekStatus MekTessFaceCacheCurveBuffersIter::GetParams(unsigned& count, const double*& params, bool& callerOwns) {
  callerOwns = true;
  count = 0;
  params = nullptr;
  const MekTessVertexIndexCache* line = Current();
  if (!line || !line->HasParams()) return E_FAIL;
  const unsigned n = static_cast<unsigned>(line->GetNbPoints());
  // A line that has parameters but no points succeeds with a null list, whereas a line without
  // parameters fails above.
  if (n == 0) return S_OK;
  auto* own = static_cast<double*>(MekRIXUVAllocate(std::uint64_t{n} * sizeof(double)));
  if (!own) return E_OUTOFMEMORY;
  CopyParamsAlongEdge(*line, own);
  params = own;
  count = n;
  return S_OK;
}
