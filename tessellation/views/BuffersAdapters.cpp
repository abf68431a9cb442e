// The first-generation interfaces over the second: each slot forwards to the object the adapter owns, and the
// wrapping slots wrap what the second generation hands out. A missing object answers as missing data would.

#include <new>

#include "platform/system/MekReports.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"

// The code lets callers of the first-generation mesh buffer interfaces work on second-generation
// objects. A call on a buffers adapter goes to _Buffers and its status and outputs come back
// mostly unchanged; without that object, counts are 0, availability is false and data slots fail.
// Slots that hand out iterators put a second adapter around the inner iterator, which then
// forwards each step in the same way. The three methods that come first are defaults of the
// second-generation face interface, so an implementation that does not override them reports that
// it lacks the data.
MekStatus MekRIXUVFaceMeshBuffersItf2::GetSurfParamSubdivision(unsigned& /*count*/, const unsigned char*& /*uBytes*/,
                                                               unsigned& /*uSize*/, const unsigned char*& /*vBytes*/,
                                                               unsigned& /*vSize*/, const unsigned*& /*uIndices*/,
                                                               const unsigned*& /*vIndices*/,
                                                               const unsigned*& /*kinds*/,
                                                               unsigned char& /*callerOwns*/) const {
  return E_FAIL;
}

// The out pointer is left untouched, so a caller may look at it only after a success status.
MekStatus MekRIXUVFaceMeshBuffersItf2::GetPolyBuffers(const MekMathPolyBuffers*& /*buffers*/) const { return E_FAIL; }

// The face adapter also answers 0 when it has no buffers, so a mark of 0 does not tell the two
// cases apart.
short MekRIXUVFaceMeshBuffersItf2::GetLayoutMark() const { return 0; }

// --- Edge buffers ---

MekRIXUVEdgeMeshBuffersAdapter::MekRIXUVEdgeMeshBuffersAdapter(MekEdge* edge, MekRIXUVEdgeMeshBuffersItf2* buffers)
    : _Edge(edge), _Buffers(buffers) {}

// Edge access really opens on the inner object, so its failure reaches the caller; the face
// adapter further down treats the same pair of calls differently.
MekStatus MekRIXUVEdgeMeshBuffersAdapter::BeginAccess() { return _Buffers ? _Buffers->BeginAccess() : E_FAIL; }

MekStatus MekRIXUVEdgeMeshBuffersAdapter::EndAccess() { return _Buffers ? _Buffers->EndAccess() : E_FAIL; }

MekEdge* MekRIXUVEdgeMeshBuffersAdapter::GetEdge() const {
  // A missing edge is reported here, and if the report returns, the caller still receives the null
  // pointer.
  if (!_Edge) MekRIXnull();
  return _Edge;
}

unsigned MekRIXUVEdgeMeshBuffersAdapter::GetNbPoints() const { return _Buffers ? _Buffers->GetNbPoints() : 0; }

bool MekRIXUVEdgeMeshBuffersAdapter::AreCoordsAvailable() const { return _Buffers && _Buffers->AreCoordsAvailable(); }

bool MekRIXUVEdgeMeshBuffersAdapter::AreTangentsAvailable() const {
  return _Buffers && _Buffers->AreTangentsAvailable();
}

// With no inner object neither output is written, so bytes and byteCount keep whatever the caller
// put there.
MekStatus MekRIXUVEdgeMeshBuffersAdapter::GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const {
  return _Buffers ? _Buffers->GetParamSubdivision(bytes, byteCount) : E_FAIL;
}

MekStatus MekRIXUVEdgeMeshBuffersAdapter::GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords,
                                                     bool wantTangents, unsigned& tangentCount, const double*& tangents,
                                                     bool wantParams, unsigned& paramCount, const double*& params,
                                                     bool& callerOwns) const {
  // This leaves before any count, pointer or callerOwns is written; a caller that frees by
  // callerOwns has to check the status first.
  if (!_Buffers) return E_FAIL;
  // callerOwns comes straight from the inner object. The adapter neither copies nor keeps the
  // arrays, so the duty to free them passes to the caller exactly as the inner object states it.
  return _Buffers->GetBuffers(wantCoords, coordCount, coords, wantTangents, tangentCount, tangents, wantParams,
                              paramCount, params, callerOwns);
}

// --- Face buffers ---

namespace {

// Wraps the iterator a second-generation slot handed out with its status: E_FAIL for a failure, S_FALSE or E_FAIL
// when none came, E_OUTOFMEMORY (the iterator freed) when the adapter cannot be allocated, else the slot's status.
template <class Adapter, class Inner, class Outer>
MekStatus WrapIterator(MekStatus status, Inner* inner, Outer*& iterator) {
  // Each failure code becomes E_FAIL, so callers of the first generation cannot tell the inner
  // causes apart.
  if (MekFailed(status)) return E_FAIL;
  // S_FALSE with no iterator is a valid answer, "nothing to list", and passes through; S_OK with
  // no iterator contradicts itself and becomes E_FAIL.
  if (!inner) return status == S_FALSE ? S_FALSE : E_FAIL;
  // From here the adapter answers for inner. Only Adapter is named at the call; Inner and Outer
  // are deduced from the arguments, and the adapter pointer converts to the caller's interface
  // type.
  iterator = new (std::nothrow) Adapter(inner);
  if (!iterator) {
    // No adapter exists to take over inner, so it has to be deleted here or it would leak.
    delete inner;
    return E_OUTOFMEMORY;
  }
  return status;
}

}  // namespace

MekRIXUVFaceMeshBuffersAdapter::MekRIXUVFaceMeshBuffersAdapter(MekFace* face, MekRIXUVFaceMeshBuffersItf2* buffers)
    : _Face(face), _Buffers(buffers) {}

// Opening and closing access on a face does nothing and succeeds even without buffers, so S_OK
// here does not promise that the data slots will work.
MekStatus MekRIXUVFaceMeshBuffersAdapter::BeginAccess() { return S_OK; }

MekStatus MekRIXUVFaceMeshBuffersAdapter::EndAccess() { return S_OK; }

MekFace* MekRIXUVFaceMeshBuffersAdapter::GetFace() const {
  // As for the edge adapter, a null face is reported and then returned if the report comes back.
  if (!_Face) MekRIXnull();
  return _Face;
}

MekStatus MekRIXUVFaceMeshBuffersAdapter::GetFaceEdgesIterator(MekRIXUVFaceEdgesIter*& iterator) {
  // Cleared before the first exit, so that every failing path leaves the caller with null and not
  // with a stale iterator.
  iterator = nullptr;
  if (!_Buffers) return E_FAIL;
  MekRIXUVFaceEdgesIter2* inner = nullptr;
  const MekStatus status = _Buffers->GetFaceEdgesIterator(inner);
  // The wrapper is chosen by the explicit template argument; the edge and the vertex slot differ
  // only in that type.
  return WrapIterator<MekRIXUVFaceEdgesIterAdapter>(status, inner, iterator);
}

MekStatus MekRIXUVFaceMeshBuffersAdapter::GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter*& iterator) {
  iterator = nullptr;
  if (!_Buffers) return E_FAIL;
  MekRIXUVFaceFullVerticesIter2* inner = nullptr;
  const MekStatus status = _Buffers->GetFullVerticesIterator(inner);
  // The S_FALSE case matters here: a face without full vertices can answer S_FALSE with a null
  // iterator, and that reaches the caller as it is.
  return WrapIterator<MekRIXUVFaceFullVerticesIterAdapter>(status, inner, iterator);
}

unsigned MekRIXUVFaceMeshBuffersAdapter::GetNbPoints() const { return _Buffers ? _Buffers->GetNbPoints() : 0; }

unsigned MekRIXUVFaceMeshBuffersAdapter::GetNbTriangles() const { return _Buffers ? _Buffers->GetNbTriangles() : 0; }

bool MekRIXUVFaceMeshBuffersAdapter::AreCoordsAvailable() const { return _Buffers && _Buffers->AreCoordsAvailable(); }

bool MekRIXUVFaceMeshBuffersAdapter::AreNormalsAvailable() const { return _Buffers && _Buffers->AreNormalsAvailable(); }

bool MekRIXUVFaceMeshBuffersAdapter::AreUVsAvailable() const { return _Buffers && _Buffers->AreUVsAvailable(); }

// This slot has no status, so null stands for missing buffers, for no inner iterator and for a
// failed allocation alike.
MekRIXUVFaceMeshCurveBuffersIter* MekRIXUVFaceMeshBuffersAdapter::GetCurveBuffersIterator() {
  if (!_Buffers) return nullptr;
  MekRIXUVFaceMeshCurveBuffersIter2* inner = _Buffers->GetCurveBuffersIterator();
  if (!inner) return nullptr;
  auto* iterator = new (std::nothrow) MekRIXUVFaceMeshCurveBuffersIterAdapter(inner);
  // Curve iterators are given back through Release, not delete, unlike the edge and vertex
  // iterators that WrapIterator handles.
  if (!iterator) inner->Release();
  return iterator;
}

MekStatus MekRIXUVFaceMeshBuffersAdapter::GetCurveBuffers(MekUVEdgeHandle edge,
                                                          MekRIXUVFaceMeshCurveBuffersItf*& buffers) {
  buffers = nullptr;
  if (!_Buffers) return E_FAIL;
  MekRIXUVFaceMeshCurveBuffersItf2* inner = nullptr;
  const MekStatus status = _Buffers->GetCurveBuffers(edge, inner);
  if (MekFailed(status)) {
    // An object that came along with a failure is not passed on, so it is freed here; deleting
    // null does nothing.
    delete inner;
    return E_FAIL;
  }
  // A success status without an object would leave the caller with null under S_OK, so it is
  // turned into a failure.
  if (!inner) return E_FAIL;
  // No adapter is needed: the second-generation pointer converts to the first-generation
  // interface, and the caller gets the inner object itself.
  buffers = inner;
  return status;
}

MekStatus MekRIXUVFaceMeshBuffersAdapter::GetTriangles(unsigned& triangleCount, unsigned& boundaryCount,
                                                       unsigned& innerCount, bool wantCorners, const unsigned*& corners,
                                                       bool& inMeshOrder, bool& callerOwns) const {
  if (!_Buffers) return E_FAIL;
  // The corner order flag and the ownership flag are passed on as the inner object sets them; the
  // corners are not rearranged here.
  return _Buffers->GetTriangles(triangleCount, boundaryCount, innerCount, wantCorners, corners, inMeshOrder,
                                callerOwns);
}

MekStatus MekRIXUVFaceMeshBuffersAdapter::GetBuffers(
    bool reserved, bool wantBoundaryCoords, unsigned& boundaryCoordCount, const double*& boundaryCoords,
    bool wantBoundaryNormals, unsigned& boundaryNormalCount, const double*& boundaryNormals, bool wantBoundaryUVs,
    unsigned& boundaryUVCount, const double*& boundaryUVs, bool wantInnerCoords, unsigned& innerCoordCount,
    const double*& innerCoords, bool wantInnerNormals, unsigned& innerNormalCount, const double*& innerNormals,
    bool wantInnerUVs, unsigned& innerUVCount, const double*& innerUVs, bool& callerOwns) const {
  if (!_Buffers) return E_FAIL;
  // The six groups keep their order, boundary coordinates, normals and UVs, then the same three
  // for inner points. The arguments share types, so a swapped pair of groups would still compile.
  return _Buffers->GetBuffers(reserved, wantBoundaryCoords, boundaryCoordCount, boundaryCoords, wantBoundaryNormals,
                              boundaryNormalCount, boundaryNormals, wantBoundaryUVs, boundaryUVCount, boundaryUVs,
                              wantInnerCoords, innerCoordCount, innerCoords, wantInnerNormals, innerNormalCount,
                              innerNormals, wantInnerUVs, innerUVCount, innerUVs, callerOwns);
}

MekStatus MekRIXUVFaceMeshBuffersAdapter::GetSurfParamSubdivision(unsigned& count, const unsigned char*& uBytes,
                                                                  unsigned& uSize, const unsigned char*& vBytes,
                                                                  unsigned& vSize, const unsigned*& uIndices,
                                                                  const unsigned*& vIndices, const unsigned*& kinds,
                                                                  unsigned char& callerOwns) const {
  if (!_Buffers) return E_FAIL;
  // An inner object that keeps the interface's default fails here just as a missing one does.
  return _Buffers->GetSurfParamSubdivision(count, uBytes, uSize, vBytes, vSize, uIndices, vIndices, kinds, callerOwns);
}

MekStatus MekRIXUVFaceMeshBuffersAdapter::GetPolyBuffers(const MekMathPolyBuffers*& buffers) const {
  return _Buffers ? _Buffers->GetPolyBuffers(buffers) : E_FAIL;
}

short MekRIXUVFaceMeshBuffersAdapter::GetLayoutMark() const { return _Buffers ? _Buffers->GetLayoutMark() : 0; }

// --- Iterators ---

void MekRIXUVFaceEdgesIterAdapter::Reset() {
  // Resetting an adapter without an iterator does nothing; IsEnd then still answers true.
  if (_Iterator) _Iterator->Reset();
}

// A missing iterator counts as finished, so a loop that tests IsEnd first never reaches Get or
// Next.
bool MekRIXUVFaceEdgesIterAdapter::IsEnd() const { return !_Iterator || _Iterator->IsEnd(); }

MekUVEdgeHandle MekRIXUVFaceEdgesIterAdapter::Get() const { return _Iterator ? _Iterator->Get() : nullptr; }

MekRIXUVFaceEdgesIter* MekRIXUVFaceEdgesIterAdapter::Next() {
  if (_Iterator) _Iterator->Next();
  // The adapter returns itself and not the inner result, so a caller that chains on Next stays on
  // the first-generation interface.
  return this;
}

unsigned MekRIXUVFaceEdgesIterAdapter::GetNbEdges() const { return _Iterator ? _Iterator->GetNbEdges() : 0; }

void MekRIXUVFaceFullVerticesIterAdapter::Reset() {
  // Full vertices follow the same scheme as face edges, with the null test in each method.
  if (_Iterator) _Iterator->Reset();
}

bool MekRIXUVFaceFullVerticesIterAdapter::IsEnd() const { return !_Iterator || _Iterator->IsEnd(); }

MekUVVertexHandle MekRIXUVFaceFullVerticesIterAdapter::Get() const { return _Iterator ? _Iterator->Get() : nullptr; }

MekRIXUVFaceFullVerticesIter* MekRIXUVFaceFullVerticesIterAdapter::Next() {
  if (_Iterator) _Iterator->Next();
  return this;
}

MekRIXUVFaceMeshCurveBuffersIterAdapter::~MekRIXUVFaceMeshCurveBuffersIterAdapter() {
  // The inner iterator is given back through its own Release, the counterpart of the allocation
  // failure path in GetCurveBuffersIterator.
  if (_Iterator) _Iterator->Release();
}

// Release ends the adapter's life and, through the destructor, the inner iterator's use. It
// requires an adapter made with new, and the pointer must not be used afterwards.
void MekRIXUVFaceMeshCurveBuffersIterAdapter::Release() { delete this; }

void MekRIXUVFaceMeshCurveBuffersIterAdapter::Reset() {
  if (_Iterator) _Iterator->Reset();
}

MekRIXUVFaceMeshCurveBuffersIter* MekRIXUVFaceMeshCurveBuffersIterAdapter::Next() {
  if (_Iterator) _Iterator->Next();
  return this;
}

bool MekRIXUVFaceMeshCurveBuffersIterAdapter::IsEnd() const { return !_Iterator || _Iterator->IsEnd(); }

MekUVEdgeHandle MekRIXUVFaceMeshCurveBuffersIterAdapter::GetEdge() const {
  // Null is the answer without an inner iterator, so it must not be taken for an edge.
  return _Iterator ? _Iterator->GetEdge() : nullptr;
}

MekStatus MekRIXUVFaceMeshCurveBuffersIterAdapter::GetCounts(unsigned& vertices, unsigned& deltaVertices) {
  // On E_FAIL from a missing iterator both counts keep their old values.
  return _Iterator ? _Iterator->GetCounts(vertices, deltaVertices) : E_FAIL;
}

MekStatus MekRIXUVFaceMeshCurveBuffersIterAdapter::GetBuffers(
    bool wantIndices, unsigned& indexCount, const unsigned*& indices, bool wantSubdivision, unsigned& subdivisionSize,
    const unsigned char*& subdivision, bool wantFirstGroup, unsigned& firstCount, const double*& firstGroup,
    bool wantSecondGroup, unsigned& secondCount, const double*& secondGroup, bool& callerOwns) {
  if (!_Iterator) return E_FAIL;
  // The four groups are curve point indices, subdivision bytes and two arrays of doubles, and the
  // single callerOwns flag speaks for all of them.
  return _Iterator->GetBuffers(wantIndices, indexCount, indices, wantSubdivision, subdivisionSize, subdivision,
                               wantFirstGroup, firstCount, firstGroup, wantSecondGroup, secondCount, secondGroup,
                               callerOwns);
}

MekStatus MekRIXUVFaceMeshCurveBuffersIterAdapter::GetParams(unsigned& count, const double*& params, bool& callerOwns) {
  return _Iterator ? _Iterator->GetParams(count, params, callerOwns) : E_FAIL;
}
