// The cache readers hand out one cell's cached mesh, whatever its form: a compressed blob is loaded into the
// decoded view, a classic data cache wrapped by the classic view. Both views, and the pool they decode into, live as
// long as the reader, so that reading cell after cell allocates nothing once the pool's arrays have grown. A read
// drops what the last one gave before it asks the topology.

#include <new>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekTessEdgeCacheBuffersView.h"
#include "tessellation/views/MekTessFaceCacheBuffersView.h"
#include "tessellation/views/MekUVEdgeCacheReaderImpl.h"
#include "tessellation/views/MekUVFaceCacheReaderImpl.h"

namespace {

// A reader turns one cell and a key into a current view, and its query methods then forward to
// that view. Read first asks the topology for a compressed buffer and turns to the classic cache
// only on S_FALSE. _Form records which of the two views holds the result, and Current maps it to a
// pointer, null until a read succeeds. Queries therefore make sense only after a successful Read,
// and a failed one leaves the reader empty. Edges and faces follow the same path, with a pool of
// their own kind.
constexpr int kNothingRead = -1;
constexpr int kCompressed = 0;
constexpr int kClassic = 1;
// The classic views of the readers take the cache's triangles as following the face on its surface.
constexpr unsigned char kAsStored = 1;

}  // namespace

// --- Edges ---

MekUVEdgeCacheReader* MekUVEdgeCacheReader::Create(const MekRIXUVAbstractTopo& topology) {
  // The nothrow form makes a failed allocation come back as null, which the caller has to test.
  return new (std::nothrow) MekUVEdgeCacheReaderImpl(topology);
}

// A constructor has no status to return, so a failed pool allocation only leaves _Pool null; Read
// reports it later as E_FAIL.
MekUVEdgeCacheReaderImpl::MekUVEdgeCacheReaderImpl(const MekRIXUVAbstractTopo& topology)
    : _Topology(topology), _Pool(new (std::nothrow) MekRIXUVEdgeCacheMemPool()) {}

MekUVEdgeCacheReaderImpl::~MekUVEdgeCacheReaderImpl() {
  // Both views were given the pool, so they go first; releasing the pool before them could leave
  // them with a dangling pointer while they are destroyed.
  _Compressed.reset();
  _Classic.reset();
  if (_Pool) _Pool->Release();
}

// One body serves both key types: the topology's overloads are picked by the type of Key, and
// everything after the lookups is the same.
template <class Key>
MekStatus MekUVEdgeCacheReaderImpl::ReadUnder(MekUVEdgeHandle edge, const Key& key,
                                              const MekSoftwareConfiguration* configuration) {
  // Only the cache is let go; the view object stays for the next classic cell. The compressed view
  // needs no such step, because _Form alone makes it unreachable.
  if (_Classic) _Classic->Reset(nullptr);
  // Set before any exit, so a read that fails halfway cannot leave queries answering for the
  // previous edge.
  _Form = kNothingRead;
  if (!_Pool) return E_FAIL;
  unsigned size = 0;
  const unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;
  const MekStatus found = _Topology.GetEdgeMeshBuffer(edge, key, configuration, size, bytes, version);
  if (found == S_OK) {
    // A found buffer must have both a size and bytes; without either, nothing is loaded and the
    // caller gets the memory status.
    if (size == 0 || !bytes) return E_OUTOFMEMORY;
    // Made at the first compressed edge only. Later edges reuse it, which is why Load is given the
    // edge again.
    if (!_Compressed) _Compressed.reset(new (std::nothrow) MekRIXUVEdgeMeshBuffers2Impl(edge, &_Topology, _Pool));
    if (!_Compressed) return E_OUTOFMEMORY;
    const MekStatus loaded = _Compressed->Load(edge, version, bytes, size);
    // The form is still kNothingRead here, so a blob that cannot be loaded leaves no half-decoded
    // view to query.
    if (MekFailed(loaded)) return loaded;
    _Form = kCompressed;
    return S_OK;
  }
  // S_FALSE is the one answer that leads on to the classic cache; every other status ends the read
  // as it stands.
  if (found != S_FALSE) return found;
  MekTessEdgeDataCache* cache = nullptr;
  const MekStatus classic = _Topology.GetClassicEdgeCache(edge, key, configuration, cache);
  if (classic != S_OK) {
    // A cache may come with a status other than S_OK, and its reference still has to be given
    // back.
    if (cache) cache->Release();
    // If this lookup also answers S_FALSE, that is what the caller sees: the edge has neither form
    // under this key, which is different from an error.
    return classic;
  }
  if (!cache) return E_FAIL;
  // An existing view is pointed at the new cache; otherwise the factory makes one that already
  // holds it, so no separate Reset is needed the first time.
  if (_Classic)
    _Classic->Reset(cache);
  else
    _Classic.reset(MekTessEdgeCacheBuffersView::Create(cache, _Pool));
  // The lookup's reference is dropped whether or not a view exists. The view goes on using the
  // cache, so it must hold a reference of its own.
  cache->Release();
  // Given a cache, a view fails to be made only for want of memory.
  if (!_Classic) return E_OUTOFMEMORY;
  // Set last, once the view is known to exist, so Current never returns null for a recorded form.
  _Form = kClassic;
  return S_OK;
}

MekStatus MekUVEdgeCacheReaderImpl::Read(MekUVEdgeHandle edge, const MekTessellateParamCache& key,
                                         const MekSoftwareConfiguration* configuration) {
  return ReadUnder(edge, key, configuration);
}

MekStatus MekUVEdgeCacheReaderImpl::Read(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                         const MekSoftwareConfiguration* configuration) {
  return ReadUnder(edge, key, configuration);
}

// The form decides and not the pointers, because after a few reads both views can exist while only
// one holds the current edge.
const MekRIXUVEdgeMeshBuffersItf2* MekUVEdgeCacheReaderImpl::Current() const {
  if (_Form == kCompressed) return _Compressed.get();
  if (_Form == kClassic) return _Classic.get();
  return nullptr;
}

// 0 is returned both before a successful read and for an edge without points; the status of Read
// tells them apart.
unsigned MekUVEdgeCacheReaderImpl::GetNbPoints() const { return Current() ? Current()->GetNbPoints() : 0; }

bool MekUVEdgeCacheReaderImpl::AreCoordsAvailable() const { return Current() && Current()->AreCoordsAvailable(); }

bool MekUVEdgeCacheReaderImpl::AreTangentsAvailable() const { return Current() && Current()->AreTangentsAvailable(); }

MekStatus MekUVEdgeCacheReaderImpl::GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const {
  // The bytes belong to the current view's data, so they are to be used before the next Read.
  return Current() ? Current()->GetParamSubdivision(bytes, byteCount) : E_FAIL;
}

MekStatus MekUVEdgeCacheReaderImpl::GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords,
                                               bool wantTangents, unsigned& tangentCount, const double*& tangents,
                                               bool wantParams, unsigned& paramCount, const double*& params,
                                               bool& callerOwns) const {
  // Nothing is written to the outputs when no edge is current, so callerOwns has no meaning after
  // this failure.
  if (!Current()) return E_FAIL;
  return Current()->GetBuffers(wantCoords, coordCount, coords, wantTangents, tangentCount, tangents, wantParams,
                               paramCount, params, callerOwns);
}

// --- Faces ---

MekUVFaceCacheReader* MekUVFaceCacheReader::Create(const MekRIXUVAbstractTopo& topology) {
  return new (std::nothrow) MekUVFaceCacheReaderImpl(topology);
}

// As for edges, a missing pool shows up only when Read is called.
MekUVFaceCacheReaderImpl::MekUVFaceCacheReaderImpl(const MekRIXUVAbstractTopo& topology)
    : _Topology(topology), _Pool(new (std::nothrow) MekRIXUVFaceCacheMemPool()) {}

MekUVFaceCacheReaderImpl::~MekUVFaceCacheReaderImpl() {
  // The same order as in the edge reader: views first, then the pool they were built on.
  _Compressed.reset();
  _Classic.reset();
  if (_Pool) _Pool->Release();
}

MekStatus MekUVFaceCacheReaderImpl::Read(MekUVFaceHandle face, const MekRIXUVParam& key,
                                         const MekSoftwareConfiguration* configuration) {
  // With a null cache and a null face the view keeps nothing of the last face; the third argument
  // is needed only to complete the call.
  if (_Classic) _Classic->Reset(nullptr, nullptr, kAsStored);
  _Form = kNothingRead;
  if (!_Pool) return E_FAIL;
  unsigned size = 0;
  const unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;
  const MekStatus found = _Topology.GetFaceMeshBuffer(face, key, configuration, size, bytes, version);
  if (found == S_OK) {
    if (size == 0 || !bytes) return E_OUTOFMEMORY;
    // The face view is made without a face, unlike the edge one, and learns it from Load each
    // time.
    if (!_Compressed) _Compressed.reset(new (std::nothrow) MekRIXUVFaceMeshBuffers2Impl(&_Topology, _Pool));
    if (!_Compressed) return E_OUTOFMEMORY;
    const MekStatus loaded = _Compressed->Load(face, version, bytes, size);
    // A failed load returns while the form still says that nothing was read, so the queries stay
    // empty.
    if (MekFailed(loaded)) return loaded;
    _Form = kCompressed;
    return S_OK;
  }
  // Only S_FALSE, no compressed form, goes on. An error here is not hidden by trying the classic
  // cache.
  if (found != S_FALSE) return found;
  MekTessFaceDataCache* cache = nullptr;
  const MekStatus classic = _Topology.GetClassicFaceCache(face, key, configuration, cache);
  if (classic != S_OK) {
    if (cache) cache->Release();
    return classic;
  }
  if (!cache) return E_FAIL;
  // The face view is made empty and then filled by the Reset that follows, so the first classic
  // face and later ones take the same path.
  if (!_Classic) _Classic.reset(new (std::nothrow) MekTessFaceCacheBuffersView(_Topology, _Pool));
  if (_Classic) _Classic->Reset(cache, face, kAsStored);
  // This comes after Reset, which has to take the view's own hold on the cache, and before the
  // null test, so that a failed allocation does not leak the reference.
  cache->Release();
  if (!_Classic) return E_OUTOFMEMORY;
  _Form = kClassic;
  return S_OK;
}

// The method is const but returns a view that can be changed, since the iterator slots of the face
// interface are not all const.
MekRIXUVFaceMeshBuffersItf2* MekUVFaceCacheReaderImpl::Current() const {
  if (_Form == kCompressed) return _Compressed.get();
  if (_Form == kClassic) return _Classic.get();
  return nullptr;
}

MekStatus MekUVFaceCacheReaderImpl::GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*& iterator) {
  // Cleared first, so the caller holds null when no face is current or the view fails without
  // writing.
  iterator = nullptr;
  return Current() ? Current()->GetFaceEdgesIterator(iterator) : E_FAIL;
}

MekStatus MekUVFaceCacheReaderImpl::GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*& iterator) {
  iterator = nullptr;
  return Current() ? Current()->GetFullVerticesIterator(iterator) : E_FAIL;
}

unsigned MekUVFaceCacheReaderImpl::GetNbPoints() const { return Current() ? Current()->GetNbPoints() : 0; }

unsigned MekUVFaceCacheReaderImpl::GetNbTriangles() const { return Current() ? Current()->GetNbTriangles() : 0; }

bool MekUVFaceCacheReaderImpl::AreCoordsAvailable() const { return Current() && Current()->AreCoordsAvailable(); }

bool MekUVFaceCacheReaderImpl::AreNormalsAvailable() const { return Current() && Current()->AreNormalsAvailable(); }

bool MekUVFaceCacheReaderImpl::AreUVsAvailable() const { return Current() && Current()->AreUVsAvailable(); }

MekRIXUVFaceMeshCurveBuffersIter2* MekUVFaceCacheReaderImpl::GetCurveBuffersIterator() const {
  // With no status to return, null covers both "no face read" and "the view has no iterator".
  return Current() ? Current()->GetCurveBuffersIterator() : nullptr;
}

MekStatus MekUVFaceCacheReaderImpl::GetTriangles(unsigned& triangleCount, unsigned& boundaryCount, unsigned& innerCount,
                                                 bool wantCorners, const unsigned*& corners, bool& inMeshOrder,
                                                 bool& callerOwns) const {
  if (!Current()) return E_FAIL;
  return Current()->GetTriangles(triangleCount, boundaryCount, innerCount, wantCorners, corners, inMeshOrder,
                                 callerOwns);
}

// The reader offers five of the view's six groups: boundary coordinates are left out of its
// signature.
MekStatus MekUVFaceCacheReaderImpl::GetBuffers(
    bool wantBoundaryNormals, unsigned& boundaryNormalCount, const double*& boundaryNormals, bool wantBoundaryUVs,
    unsigned& boundaryUVCount, const double*& boundaryUVs, bool wantInnerCoords, unsigned& innerCoordCount,
    const double*& innerCoords, bool wantInnerNormals, unsigned& innerNormalCount, const double*& innerNormals,
    bool wantInnerUVs, unsigned& innerUVCount, const double*& innerUVs, bool& callerOwns) const {
  if (!Current()) return E_FAIL;
  // The view's slot still demands a count and a pointer for boundary coordinates; these locals
  // fill those places, and the false flag asks for no such data.
  unsigned discardedCount = 0;
  const double* discarded = nullptr;
  return Current()->GetBuffers(false, false, discardedCount, discarded, wantBoundaryNormals, boundaryNormalCount,
                               boundaryNormals, wantBoundaryUVs, boundaryUVCount, boundaryUVs, wantInnerCoords,
                               innerCoordCount, innerCoords, wantInnerNormals, innerNormalCount, innerNormals,
                               wantInnerUVs, innerUVCount, innerUVs, callerOwns);
}

MekStatus MekUVFaceCacheReaderImpl::GetSurfParamSubdivision(unsigned& count, const unsigned char*& uBytes,
                                                            unsigned& uSize, const unsigned char*& vBytes,
                                                            unsigned& vSize, const unsigned*& uIndices,
                                                            const unsigned*& vIndices, const unsigned*& kinds,
                                                            unsigned char& callerOwns) const {
  if (!Current()) return E_FAIL;
  // Whether this works depends on the form that was read: a view that keeps the interface's
  // default answers E_FAIL.
  return Current()->GetSurfParamSubdivision(count, uBytes, uSize, vBytes, vSize, uIndices, vIndices, kinds, callerOwns);
}

MekStatus MekUVFaceCacheReaderImpl::GetTessIterators(MekRIXTessellatePointIter*& points,
                                                     MekRIXTessellateTrianIter*& triangles,
                                                     MekRIXTessellateFaceEdgeIter*& faceEdges) {
  // All three are cleared together, so that a failure does not leave one stale iterator beside two
  // null ones.
  points = nullptr;
  triangles = nullptr;
  faceEdges = nullptr;
  return Current() ? Current()->GetTessIterators(points, triangles, faceEdges) : E_FAIL;
}
