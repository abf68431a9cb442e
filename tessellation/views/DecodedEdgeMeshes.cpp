// Decoded edge meshes. The buffers view decodes its compressed mesh into the pool's arrays on every request, so that
// reading many edges allocates nothing once the arrays have met the largest edge; the decoded copy keeps what one
// request gave, for the rich view that the face compressor and the comparisons read.
//
// Normalised parameters are handed out in the edge's own direction and measured along the curve: the list of an edge
// that runs against its curve descends. A subdivision is stored in the direction of the curve and is reversed for
// such an edge, never mapped through 1 - t.

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "platform/system/MekReports.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/views/MekRIXUVDecodedEdgeMesh.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVEdgeMeshView.h"

// --- The buffers view ---

MekRIXUVEdgeMeshBuffers2Impl::MekRIXUVEdgeMeshBuffers2Impl(MekUVEdgeHandle edge, const MekRIXUVAbstractTopo* topology,
                                                           MekRIXUVEdgeCacheMemPool* pool)
    : _Edge(edge), _Topology(topology), _Pool(pool) {
  if (_Pool) _Pool->AddRef();
}

MekRIXUVEdgeMeshBuffers2Impl::~MekRIXUVEdgeMeshBuffers2Impl() {
  if (_Pool) _Pool->Release();
}

// The edge and the code version are kept because decoding happens later, in GetBuffers: the edge
// decides the direction of the parameters, and the version is needed to decode the points.
MekStatus MekRIXUVEdgeMeshBuffers2Impl::Load(MekUVEdgeHandle edge, const MekRIXUVTessCodeVersion& codeVersion,
                                             const unsigned char* blob, unsigned size) {
  _Mesh.Reset();
  _CodeVersion = codeVersion;
  _Edge = edge;
  return Unbufferize(_Mesh, _CodeVersion, blob, size, _Pool);
}

// Access needs no opening or closing, since the mesh sits in _Mesh after Load; the pair exists for
// callers such as Fill that bracket their reads.
MekStatus MekRIXUVEdgeMeshBuffers2Impl::BeginAccess() { return S_OK; }

MekStatus MekRIXUVEdgeMeshBuffers2Impl::EndAccess() { return S_OK; }

unsigned MekRIXUVEdgeMeshBuffers2Impl::GetNbPoints() const { return _Mesh.GetNbPoints(); }

bool MekRIXUVEdgeMeshBuffers2Impl::AreCoordsAvailable() const {
  return _Mesh.HasFloatPoints() || _Mesh.HasQuantizedPoints();
}

bool MekRIXUVEdgeMeshBuffers2Impl::AreTangentsAvailable() const { return _Mesh.HasTangents(); }

// An edge without a subdivision gets S_OK with null and 0, where the classic view fails;
// CopyBuffers copes with both answers. A stored parameter list takes precedence over a
// subdivision, and with fewer than three points there is nothing between the ends to divide.
MekStatus MekRIXUVEdgeMeshBuffers2Impl::GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const {
  bytes = nullptr;
  byteCount = 0;
  if (GetNbPoints() >= 3 && !_Mesh.GetSubdivision().IsEmpty() && _Mesh.GetParams().IsEmpty()) {
    bytes = _Mesh.GetSubdivision().GetData();
    byteCount = _Mesh.GetSubdivision().GetCount();
  }
  return S_OK;
}

// An orientation that the topology does not give is reported, and the edge is taken to run with its curve.
bool MekRIXUVEdgeMeshBuffers2Impl::RunsAgainstCurve() const {
  // 2 stands for no answer, so a call that succeeds without setting the orientation is caught as
  // well.
  short orientation = 2;
  if (!_Topology || MekFailed(_Topology->GetOrientationWrtCurve(_Edge, orientation)) || orientation == 2) {
    MekRIXnull();
    return false;
  }
  return orientation != 1;
}

// Tries the stored list, then the subdivision, then the bare ends. _Pool is used without a test
// and count must be one that GetBuffers found parameters for, so call this only from there, after
// its checks.
MekStatus MekRIXUVEdgeMeshBuffers2Impl::DecodeParams(unsigned count, const double*& params) const {
  if (!_Mesh.GetParams().IsEmpty()) {
    // A stored list is lent from the mesh as it is, with no pool array and no reversal.
    params = _Mesh.GetParams().GetData();
    return S_OK;
  }
  double* out = _Pool->GetParameters().Request(count);
  if (!out) return E_OUTOFMEMORY;
  if (count >= 3) {
    const unsigned char* bytes = nullptr;
    unsigned size = 0;
    // The status can be ignored because this class's method always returns S_OK. The parameter
    // list is known to be empty here, so the bytes are those of the subdivision.
    GetParamSubdivision(bytes, size);
    // The decoder must yield exactly one value per point; any other result would leave part of the
    // array unset.
    if (MekPolyGenericSubdivision::ComputeFromCompactData(bytes, size, out, static_cast<int>(count)) !=
        static_cast<int>(count))
      return E_FAIL;
    // A subdivision 0, 0.25, 1 becomes 1, 0.25, 0 for an edge against its curve. Mapping through 1
    // - t would give 1, 0.75, 0 and put the middle point in the wrong place.
    if (RunsAgainstCurve()) std::reverse(out, out + count);
  } else {
    // count is 2 in this branch, since GetBuffers finds parameters for fewer points only in a
    // stored list, which was returned above.
    const bool against = RunsAgainstCurve();
    out[0] = against ? 1 : 0;
    out[1] = against ? 0 : 1;
  }
  params = out;
  return S_OK;
}

// The counts tell what the mesh has, whether or not it was asked for. A pointer is written only
// when its data is both wanted and present, so callers should set the pointers to null beforehand,
// as CopyBuffers does.
MekStatus MekRIXUVEdgeMeshBuffers2Impl::GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords,
                                                   bool wantTangents, unsigned& tangentCount, const double*& tangents,
                                                   bool wantParams, unsigned& paramCount, const double*& params,
                                                   bool& callerOwns) const {
  callerOwns = false;
  const unsigned n = GetNbPoints();
  coordCount = AreCoordsAvailable() ? n : 0;
  tangentCount = AreTangentsAvailable() ? n : 0;
  // An edge of two points always has parameters, the two ends, even if nothing is stored. Three or
  // more points need a list or a subdivision.
  const bool hasParams = n == 2 || !_Mesh.GetParams().IsEmpty() || (n >= 3 && !_Mesh.GetSubdivision().IsEmpty());
  paramCount = hasParams ? n : 0;
  if (!_Pool) return E_FAIL;
  if (wantCoords && coordCount > 0) {
    // The 3ull makes the product 64 bits wide, so a large point count cannot wrap to a small
    // request.
    double* out = _Pool->GetCoordinates().Request(3ull * n);
    if (!out) return E_OUTOFMEMORY;
    const double resolution = _Topology ? _Topology->GetResolution() : _Pool->GetResolution();
    if (const MekStatus status = DecodeEdgePoints(_Pool, _Mesh, _CodeVersion, resolution, out); MekFailed(status))
      return status;
    coords = out;
  }
  if (wantTangents && tangentCount > 0) {
    double* out = _Pool->GetTangents().Request(3ull * n);
    if (!out) return E_OUTOFMEMORY;
    if (const MekStatus status = DecodeEdgeTangents(_Mesh, out); MekFailed(status)) return status;
    tangents = out;
  }
  if (wantParams && paramCount > 0)
    if (const MekStatus status = DecodeParams(n, params); MekFailed(status)) return status;
  return S_OK;
}

// --- The decoded copy ---

namespace {

// count is in points of three doubles each. The result is null when memory runs out, and otherwise
// belongs to the caller.
double* CopyPoints(const double* values, unsigned count) {
  auto* copy = static_cast<double*>(MekRIXUVAllocate(3ull * count * sizeof(double)));
  if (copy) std::memcpy(copy, values, 3ull * count * sizeof(double));
  return copy;
}

}  // namespace

MekRIXUVDecodedEdgeMesh::~MekRIXUVDecodedEdgeMesh() {
  MekRIXUVFree(_Coords);
  MekRIXUVFree(_Tangents);
}

int MekRIXUVDecodedEdgeMesh::Release() {
  // The count is taken into a local because the object may be gone by the time it is returned.
  const int left = --_References;
  if (left == 0) delete this;
  return left;
}

// Pass bracket as false when access is already open. Use it once per object: the copy appends to
// _Params and sets the array pointers without freeing earlier ones.
MekStatus MekRIXUVDecodedEdgeMesh::Fill(MekRIXUVEdgeMeshBuffersItf2& buffers, bool bracket) {
  if (bracket && MekFailed(buffers.BeginAccess())) return E_FAIL;
  const MekStatus status = CopyBuffers(buffers);
  // Access is closed even if the copy failed, and a failure to close replaces the status of the
  // copy.
  if (bracket && MekFailed(buffers.EndAccess())) return E_FAIL;
  return status;
}

// Errors are gathered in status instead of returned at once, so that arrays handed over by the
// source are freed on every path.
MekStatus MekRIXUVDecodedEdgeMesh::CopyBuffers(MekRIXUVEdgeMeshBuffersItf2& buffers) {
  _NbPoints = buffers.GetNbPoints();
  unsigned coordCount = 0, tangentCount = 0, paramCount = 0;
  const double *coords = nullptr, *tangents = nullptr, *params = nullptr;
  bool callerOwns = false;
  MekStatus status =
      buffers.GetBuffers(true, coordCount, coords, true, tangentCount, tangents, true, paramCount, params, callerOwns);
  // A count without an array is treated as a failure, since the copies below would read through
  // null.
  if (MekSucceeded(status) &&
      ((coordCount > 0 && !coords) || (tangentCount > 0 && !tangents) || (paramCount > 0 && !params)))
    status = E_FAIL;
  if (MekSucceeded(status) && coordCount > 0) {
    _Coords = CopyPoints(coords, coordCount);
    _NbCoords = _Coords ? coordCount : 0;
    if (!_Coords) status = E_OUTOFMEMORY;
  }
  if (MekSucceeded(status) && tangentCount > 0) {
    // A constant tangent, one for the whole edge, is given to every point.
    const unsigned count = tangentCount == 1 ? std::max(_NbPoints, 1u) : tangentCount;
    // For one tangent and 40 points, 40 copies are made. The lower limit of 1 above keeps the
    // tangent even when the edge reports no points.
    _Tangents = static_cast<double*>(MekRIXUVAllocate(3ull * count * sizeof(double)));
    if (!_Tangents) status = E_OUTOFMEMORY;
    for (unsigned i = 0; _Tangents && i < count; ++i)
      std::memcpy(_Tangents + 3ull * i, tangents + (tangentCount == 1 ? 0 : 3ull * i), 3 * sizeof(double));
    _NbTangents = _Tangents ? count : 0;
  }
  if (MekSucceeded(status))
    for (unsigned i = 0; i < paramCount; ++i) _Params.Append(params[i]);
  // Classic iterators and pool views differ in who owns the arrays, so the flag decides. By now
  // everything needed has been copied.
  if (callerOwns) {
    MekRIXUVFree(const_cast<double*>(coords));
    MekRIXUVFree(const_cast<double*>(tangents));
    MekRIXUVFree(const_cast<double*>(params));
  }
  if (MekFailed(status)) return status;
  const unsigned char* bytes = nullptr;
  unsigned size = 0;
  // Classic views answer E_FAIL for an edge without a subdivision.
  status = buffers.GetParamSubdivision(bytes, size);
  if (status == E_FAIL) return S_OK;
  if (MekFailed(status)) return status;
  return _Subdivision.CopyFrom(size, bytes);
}

// --- The rich view ---

MekRIXUVEdgeMeshView::MekRIXUVEdgeMeshView(MekRIXUVDecodedEdgeMesh* mesh, MekEdge* edge) : _Mesh(mesh), _Edge(edge) {
  // The view shares the decoded mesh and holds one reference to it, given back in the destructor.
  // A null mesh is allowed, and the getters then report nothing available.
  if (_Mesh) _Mesh->AddRef();
}

MekRIXUVEdgeMeshView::~MekRIXUVEdgeMeshView() {
  if (_Mesh) _Mesh->Release();
}

unsigned MekRIXUVEdgeMeshView::GetNbPoints() const { return _Mesh ? _Mesh->GetNbPoints() : 0; }

bool MekRIXUVEdgeMeshView::AreCoordsAvailable() const { return _Mesh && _Mesh->GetCoords(); }

MekStatus MekRIXUVEdgeMeshView::GetCoords(unsigned i, double& x, double& y, double& z) const {
  // Both limits are needed, because the number of stored coordinates comes from the source's own
  // count and may differ from the number of points.
  if (!AreCoordsAvailable() || i >= _Mesh->GetNbCoords() || i >= GetNbPoints()) return E_FAIL;
  const double* point = _Mesh->GetCoords() + 3ull * i;
  x = point[0];
  y = point[1];
  z = point[2];
  return S_OK;
}

bool MekRIXUVEdgeMeshView::AreTangentsAvailable() const { return _Mesh && _Mesh->GetTangents(); }

MekStatus MekRIXUVEdgeMeshView::GetTangent(unsigned i, double& x, double& y, double& z) const {
  if (!AreTangentsAvailable() || i >= _Mesh->GetNbTangents() || i >= GetNbPoints()) return E_FAIL;
  const double* tangent = _Mesh->GetTangents() + 3ull * i;
  x = tangent[0];
  y = tangent[1];
  z = tangent[2];
  return S_OK;
}

bool MekRIXUVEdgeMeshView::AreParamsAvailable() const { return _Mesh && _Mesh->GetParams().Size() > 0; }

MekStatus MekRIXUVEdgeMeshView::GetNormalizedParam(unsigned i, double& t) const {
  // Widened so that i + 1 cannot wrap for the largest unsigned i. With three parameters, i = 2
  // passes and i = 3 fails.
  if (!_Mesh || static_cast<long long>(_Mesh->GetParams().Size()) < static_cast<long long>(i) + 1) return E_FAIL;
  // i counts from 0 but the list from 1, so i = 0 reads entry 1.
  t = _Mesh->GetParams()[static_cast<int>(i) + 1];
  return S_OK;
}

bool MekRIXUVEdgeMeshView::IsParamSubdivisionAvailable() const {
  return _Mesh && _Mesh->GetSubdivision().GetBufferSize() > 0;
}

// The caller gets its own copy, which does not depend on the life of the view or its mesh.
MekStatus MekRIXUVEdgeMeshView::GetParamSubdivision(MekRIXUVParamSubdivision1D& subdivision) const {
  if (!_Mesh) return E_FAIL;
  return subdivision.CopyFrom(_Mesh->GetSubdivision());
}

// Only the view is new: it shares the same decoded mesh, whose reference count the constructor
// raises, so no points are copied. Null when memory runs out.
MekRIXUVEdgeMeshBasicItf* MekRIXUVEdgeMeshView::GetCopy() const {
  return new (std::nothrow) MekRIXUVEdgeMeshView(_Mesh, _Edge);
}
