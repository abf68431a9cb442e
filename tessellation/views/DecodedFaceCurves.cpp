// The per-edge side of a decoded face view: the curve buffers of one boundary edge, and the iterator that walks
// them in boundary order. Both read the view's edge table; the iterator passes its position as the lookup's hint, so
// that it finds its edge however the cursor stands.

#include <algorithm>
#include <new>

#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2Impl.h"

// --- Curve buffers ---

MekRIXUVFaceMeshCurveBuffers2Impl::MekRIXUVFaceMeshCurveBuffers2Impl(
    const MekRIXUVAbstractTopo* topology, MekUVEdgeHandle edge, int entry, const MekRIXUVCompressedFaceMesh& mesh,
    const MekRIXUVTessCodeVersion& codeVersion, const MekRIXUVFaceEdgeRecord& record,
    const MekRIXUVFaceMeshBuffers2Impl& view, MekRIXUVFaceCacheMemPool* pool)
    : _Topology(topology),
      _Edge(edge),
      _Entry(entry),
      _Mesh(mesh),
      _CodeVersion(codeVersion),
      _Record(&record),
      _View(view),
      _Pool(pool) {
  // Counts as a user of the pool for this object's lifetime, matched by the release in the
  // destructor. A null pool is accepted here, but GetBuffers then fails. The edge record is held
  // by address, so it has to outlive this object or be replaced through Retarget.
  if (_Pool) _Pool->AddRef();
}

MekRIXUVFaceMeshCurveBuffers2Impl::~MekRIXUVFaceMeshCurveBuffers2Impl() {
  if (_Pool) _Pool->Release();
}

// Moves the object to another edge in place, which lets the iterator walk a whole boundary with
// one allocation. The three values belong together: the entry is the lookup hint for the edge, and
// the record describes that same edge. The pool reference is unaffected.
void MekRIXUVFaceMeshCurveBuffers2Impl::Retarget(MekUVEdgeHandle edge, int entry,
                                                 const MekRIXUVFaceEdgeRecord& record) {
  _Edge = edge;
  _Entry = entry;
  _Record = &record;
}

unsigned MekRIXUVFaceMeshCurveBuffers2Impl::GetNbVertices() const { return _Record->_NbPoints; }

unsigned MekRIXUVFaceMeshCurveBuffers2Impl::GetNbDeltaVerticesInEdge() const { return _Record->_NbDeltas; }

// Reads one explicit parameter, with i counted from 0: for a list that starts at 40, i = 2 reads
// element 42. An edge described by a subdivision fails here, and w is left as it was.
MekStatus MekRIXUVFaceMeshCurveBuffers2Impl::GetParam(unsigned i, double& w) const {
  if (!_Record->HasParameters() || i >= _Record->_NbPoints ||
      std::uint64_t{_Record->_Parameters} + i >= _Mesh._EdgeParams.GetCount())
    return E_FAIL;
  w = _Mesh._EdgeParams[_Record->_Parameters + i];
  return S_OK;
}

MekStatus MekRIXUVFaceMeshCurveBuffers2Impl::GetParamSubdivision(const unsigned char*& bytes,
                                                                 unsigned& byteCount) const {
  // Explicit parameters and a subdivision exclude each other here. This return comes before the
  // outputs are cleared, so a caller that goes on after the failure must have set them itself.
  if (_Record->HasParameters()) return E_FAIL;
  bytes = nullptr;
  byteCount = 0;
  // An edge of two points has nothing between its ends to describe. That case, a missing
  // subdivision and a range outside the stored bytes all give S_OK with null and 0, so the caller
  // has to test the size and not just the status.
  if (_Record->_NbPoints >= 3 && _Record->HasSubdivision() &&
      std::uint64_t{_Record->_Subdivision} + _Record->_SubdivisionSize <= _Mesh._EdgeSubdivisions.GetCount()) {
    bytes = _Mesh._EdgeSubdivisions.GetData() + _Record->_Subdivision;
    byteCount = _Record->_SubdivisionSize;
  }
  return S_OK;
}

MekStatus MekRIXUVFaceMeshCurveBuffers2Impl::GetBuffers(bool wantIndices, unsigned& indexCount,
                                                        const unsigned*& indices, bool /*wantCoords*/,
                                                        unsigned& coordCount, const double*& coords, bool wantParams,
                                                        unsigned& paramCount, const double*& params,
                                                        bool& callerOwns) const {
  callerOwns = false;
  // Coordinates are never supplied by this call: their count stays 0 and their pointer null,
  // whatever is asked.
  indexCount = coordCount = paramCount = 0;
  indices = nullptr;
  coords = params = nullptr;
  if (!_Pool || MekFailed(_View.EnsureConnectivity())) return E_OUTOFMEMORY;
  unsigned n = 0;
  // The stored entry is passed as a hint beside the edge itself.
  const std::uint32_t* numbers = _View.GetPointsOfEntry(_View.LookUpEdge(_Edge, _Entry), n);
  if (!numbers) return E_OUTOFMEMORY;
  // Set even if the indices are not wanted, so a caller can learn the size first and fetch later.
  // The parameter count below works the same way.
  indexCount = n;
  if (wantIndices && n > 0) {
    // The caller gets a copy in the pool's scratch array, which a later request may overwrite,
    // perhaps one made for another edge.
    std::uint32_t* copy = _Pool->GetEdgeIndicesCopy().Request(n);
    if (!copy) return E_OUTOFMEMORY;
    std::copy_n(numbers, n, copy);
    indices = copy;
  }
  const unsigned char* bytes = nullptr;
  unsigned size = 0;
  // The status can be ignored because both outputs were preset: for explicit parameters the call
  // fails and leaves null and 0, and the next line tests the record for that case.
  GetParamSubdivision(bytes, size);
  const bool hasParams = _Record->HasParameters() || (n >= 3 && size > 0 && bytes);
  paramCount = hasParams ? n : 0;
  if (!wantParams || paramCount == 0) return S_OK;
  if (_Record->HasParameters()) {
    if (std::uint64_t{_Record->_Parameters} + n > _Mesh._EdgeParams.GetCount()) return E_FAIL;
    // Points into the stored mesh data with no copy and no reversal, whereas the subdivision
    // branch below fills a pool array.
    params = _Mesh._EdgeParams.GetData() + _Record->_Parameters;
    return S_OK;
  }
  double* out = _Pool->GetEdgeParameters().Request(n);
  if (!out) return E_OUTOFMEMORY;
  // Fewer or more values than points would no longer line up with the indices, so anything but n
  // is a failure.
  if (MekPolyGenericSubdivision::ComputeFromCompactData(bytes, size, out, static_cast<int>(n)) != static_cast<int>(n))
    return E_FAIL;
  // Starts at a value other than 1, so the order is kept just when the topology reports 1.
  // Otherwise the values are turned round to run with the edge: 0, 0.5, 0.75, 1 becomes 1, 0.75,
  // 0.5, 0.
  short orientation = 2;
  if (!_Topology) return E_FAIL;
  if (const MekStatus status = _Topology->GetOrientationWrtCurve(_Edge, orientation); MekFailed(status)) return status;
  if (orientation != 1) std::reverse(out, out + n);
  params = out;
  return S_OK;
}

// Writes into the caller's array with no size check. GetBuffers gives the needed length as
// indexCount, even with wantIndices false.
MekStatus MekRIXUVFaceMeshCurveBuffers2Impl::CopyIndices(unsigned* out) const {
  if (!out || MekFailed(_View.EnsureConnectivity())) return E_FAIL;
  unsigned n = 0;
  const std::uint32_t* numbers = _View.GetPointsOfEntry(_View.LookUpEdge(_Edge, _Entry), n);
  if (!numbers) return E_FAIL;
  std::copy_n(numbers, n, out);
  return S_OK;
}

// Serves explicit parameters alone. Those of a subdivided edge have to be computed, which
// GetBuffers does.
MekStatus MekRIXUVFaceMeshCurveBuffers2Impl::CopyParams(double* out) const {
  if (!out || !_Record->HasParameters() ||
      std::uint64_t{_Record->_Parameters} + _Record->_NbPoints > _Mesh._EdgeParams.GetCount())
    return E_FAIL;
  std::copy_n(_Mesh._EdgeParams.GetData() + _Record->_Parameters, _Record->_NbPoints, out);
  return S_OK;
}

// --- The iterator ---

MekRIXUVFaceMeshCurveBuffersIter2Impl::MekRIXUVFaceMeshCurveBuffersIter2Impl(const MekRIXUVTessCodeVersion& codeVersion,
                                                                             const MekRIXUVFaceMeshBuffers2Impl& view,
                                                                             MekRIXUVFaceCacheMemPool* pool,
                                                                             const MekRawCollMekUVEdgeHandle& edges)
    : _CodeVersion(codeVersion), _View(view), _Pool(pool), _Edges(edges) {
  // The iterator takes a pool reference of its own, apart from the one held by the curve buffers
  // it creates.
  if (_Pool) _Pool->AddRef();
}

MekRIXUVFaceMeshCurveBuffersIter2Impl::~MekRIXUVFaceMeshCurveBuffersIter2Impl() {
  // The curve buffers release their pool reference as they are destroyed; dropping them first
  // makes the iterator's own reference the later of the two to go.
  _Current.reset();
  if (_Pool) _Pool->Release();
}

// The object frees itself, so it must have been created with new, and no pointer to it may be used
// afterwards.
void MekRIXUVFaceMeshCurveBuffersIter2Impl::Release() { delete this; }

// Positions count from 1. Clearing _Targeted makes GetCurrent look the edge up again, while the
// buffers object itself is kept for reuse.
void MekRIXUVFaceMeshCurveBuffersIter2Impl::Reset() {
  _Position = 1;
  _Targeted = false;
}

void MekRIXUVFaceMeshCurveBuffersIter2Impl::Next() {
  ++_Position;
  _Targeted = false;
}

// With 4 edges, positions 1 to 4 are valid and 5 is the end. An empty collection is at its end
// from the start, since 1 is greater than 0.
bool MekRIXUVFaceMeshCurveBuffersIter2Impl::IsEnd() const { return _Position > static_cast<unsigned>(_Edges.Size()); }

MekUVEdgeHandle MekRIXUVFaceMeshCurveBuffersIter2Impl::GetEdge() const {
  return IsEnd() ? nullptr : _Edges[static_cast<int>(_Position)];
}

// Looks the edge up on first use at each position and answers from _Current until Next or Reset.
// One object is moved from edge to edge, so a pointer obtained earlier describes the new edge
// after the cursor has moved on and this is called again.
MekRIXUVFaceMeshCurveBuffers2Impl* MekRIXUVFaceMeshCurveBuffersIter2Impl::GetCurrent() {
  if (_Targeted) return _Current.get();
  // Set before the lookup, so a null outcome is remembered too and not tried again until the
  // cursor moves.
  _Targeted = true;
  // The table counts from 0 and the cursor from 1, so position 3 passes 2 as the hint.
  const int entry = IsEnd() || MekFailed(_View.EnsureConnectivity())
                        ? -1
                        : _View.LookUpEdge(GetEdge(), static_cast<int>(_Position) - 1);
  if (entry < 0) {
    // Dropped so that the next call at this position returns null and not the buffers of the
    // previous edge.
    _Current.reset();
    return nullptr;
  }
  if (_Current)
    _Current->Retarget(GetEdge(), entry, _View.GetEdgeRecord(entry));
  else
    _Current.reset(new (std::nothrow)
                       MekRIXUVFaceMeshCurveBuffers2Impl(_View.GetTopology(), GetEdge(), entry, _View.GetRecord(),
                                                         _CodeVersion, _View.GetEdgeRecord(entry), _View, _Pool));
  return _Current.get();
}

// Both numbers come from the edge's record. At the end of the walk the call fails and leaves the
// arguments unchanged.
MekStatus MekRIXUVFaceMeshCurveBuffersIter2Impl::GetCounts(unsigned& vertices, unsigned& deltaVertices) {
  const MekRIXUVFaceMeshCurveBuffers2Impl* current = GetCurrent();
  if (!current) return E_FAIL;
  vertices = current->GetNbVertices();
  deltaVertices = current->GetNbDeltaVerticesInEdge();
  return S_OK;
}

MekStatus MekRIXUVFaceMeshCurveBuffersIter2Impl::GetBuffers(
    bool wantIndices, unsigned& indexCount, const unsigned*& indices, bool wantSubdivision, unsigned& subdivisionSize,
    const unsigned char*& subdivision, bool /*wantFirstGroup*/, unsigned& firstCount, const double*& firstGroup,
    bool /*wantSecondGroup*/, unsigned& secondCount, const double*& secondGroup, bool& callerOwns) {
  // The two coordinate groups stay empty whatever is asked; this call delivers indices and the
  // packed subdivision.
  indexCount = subdivisionSize = firstCount = secondCount = 0;
  indices = nullptr;
  subdivision = nullptr;
  firstGroup = secondGroup = nullptr;
  callerOwns = false;
  const MekRIXUVFaceMeshCurveBuffers2Impl* current = GetCurrent();
  if (!current) return E_FAIL;
  unsigned coordCount = 0, paramCount = 0;
  const double *coords = nullptr, *params = nullptr;
  bool owns = false;
  // Asks for no parameters, so no subdivision is expanded just to walk the edges. The parameter
  // count that comes back is dropped; GetParams is the call for the values.
  const MekStatus status =
      current->GetBuffers(wantIndices, indexCount, indices, false, coordCount, coords, false, paramCount, params, owns);
  // This interface reports callerOwns as false, so an array that the caller would have to free
  // cannot be passed on.
  if (owns) return E_FAIL;
  if (MekFailed(status)) return status;
  // An edge of explicit parameters has no subdivision, which is no failure of the walk.
  if (wantSubdivision && MekFailed(current->GetParamSubdivision(subdivision, subdivisionSize))) {
    subdivision = nullptr;
    subdivisionSize = 0;
  }
  return status;
}

// Gives the current edge's parameters, explicit or expanded from the subdivision. An edge with
// neither returns success with a count of 0 and null, so the count has to be tested. Expanded
// values lie in the pool's scratch array and should be used before the next edge is asked for.
MekStatus MekRIXUVFaceMeshCurveBuffersIter2Impl::GetParams(unsigned& count, const double*& params, bool& callerOwns) {
  count = 0;
  params = nullptr;
  callerOwns = false;
  const MekRIXUVFaceMeshCurveBuffers2Impl* current = GetCurrent();
  if (!current) return E_FAIL;
  unsigned indexCount = 0, coordCount = 0;
  const unsigned* indices = nullptr;
  const double* coords = nullptr;
  const MekStatus status =
      current->GetBuffers(false, indexCount, indices, false, coordCount, coords, true, count, params, callerOwns);
  if (callerOwns) return E_FAIL;
  return status;
}
