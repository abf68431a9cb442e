// The read accesses ask their topology for a compressed entry first and for a classic one only when there is none
// (S_FALSE); every other answer of the topology is passed on. A view handed out holds its own reference on the pool,
// so it outlives the access that made it.

#include <memory>
#include <new>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekXHContext.h"
#include "tessellation/cache/MekRIXUVEdgeCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVFaceCacheReadAccess2.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekTessEdgeCacheBuffersView.h"
#include "tessellation/views/MekTessFaceCacheBuffersView.h"

namespace {

// The classic face view reads the cache's triangles as following the face on its surface.
constexpr unsigned char kAsStored = 1;

// Makes the pool on first need and stores it through the reference in the access's own member, so
// later calls share it. A failed allocation leaves null there and is tried again at the next call.
template <class Pool>
Pool* MakePool(Pool*& pool) {
  if (!pool) pool = new (std::nothrow) Pool();
  return pool;
}

}  // namespace

// --- Edges ---

MekRIXUVEdgeCacheReadAccess2::MekRIXUVEdgeCacheReadAccess2(MekRIXUVAbstractTopo& topology)
    : MekRIXUVCacheAccess2(&topology) {}

MekRIXUVEdgeCacheReadAccess2::~MekRIXUVEdgeCacheReadAccess2() {
  _Edge = nullptr;
  // Gives back the access's own reference; the pool lives on while a view still holds one. The
  // pointer is null if nothing has asked for the pool yet.
  if (_Pool) _Pool->Release();
  _Pool = nullptr;
}

MekRIXUVEdgeCacheMemPool* MekRIXUVEdgeCacheReadAccess2::GetMemPool() const { return MakePool(_Pool); }

// Frees nothing: it only answers whether a pool has been made. The access's reference stays until
// the destructor.
MekStatus MekRIXUVEdgeCacheReadAccess2::ReleaseMemPool() const { return _Pool ? S_OK : E_FAIL; }

// Serves both kinds of key; the topology's overloads tell them apart. Without an edge or a pool,
// out is left untouched; past that check it is null until a view exists. The caller owns whatever
// view is in out, even when the status is a failure.
template <class Key>
MekStatus MekRIXUVEdgeCacheReadAccess2::Read(const Key& key, const MekSoftwareConfiguration* configuration,
                                             MekRIXUVEdgeMeshBuffersItf2*& out) const {
  MekRIXUVEdgeCacheMemPool* pool = GetMemPool();
  if (!_Edge || !pool) return E_FAIL;
  out = nullptr;
  const MekRIXUVAbstractTopo& topology = *GetTopology();
  unsigned size = 0;
  const unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;
  const MekStatus found = topology.GetEdgeMeshBuffer(_Edge, key, configuration, size, bytes, version);
  if (found == S_OK) {
    if (size == 0 || !bytes) return E_OUTOFMEMORY;
    auto* view = new (std::nothrow) MekRIXUVEdgeMeshBuffers2Impl(_Edge, &topology, pool);
    if (!view) return E_OUTOFMEMORY;
    // The view goes out before it is loaded, so a failing Load still leaves it with the caller,
    // who has to delete it.
    out = view;
    return view->Load(_Edge, version, bytes, size);
  }
  if (found != S_FALSE) return found;
  MekTessEdgeDataCache* cache = nullptr;
  const MekStatus classic = topology.GetClassicEdgeCache(_Edge, key, configuration, cache);
  // A cache received from the topology carries a reference to give back, even when it comes with a
  // failing status.
  if (MekFailed(classic)) {
    if (cache) cache->Release();
    return classic;
  }
  if (!cache) return E_FAIL;
  out = MekTessEdgeCacheBuffersView::Create(cache, pool);
  // Gives back the reference received from the topology, whether or not a view was made; the view
  // has to keep the cache alive by itself.
  cache->Release();
  return out ? S_OK : E_FAIL;
}

MekStatus MekRIXUVEdgeCacheReadAccess2::GetBuffersFromCache(const MekRIXUVParam& key,
                                                            const MekSoftwareConfiguration* configuration,
                                                            MekRIXUVEdgeMeshBuffersItf2*& out) const {
  return Read(key, configuration, out);
}

MekStatus MekRIXUVEdgeCacheReadAccess2::GetBuffersFromCache(const MekTessellateParamCache& key,
                                                            const MekSoftwareConfiguration* configuration,
                                                            MekRIXUVEdgeMeshBuffersItf2*& out) const {
  return Read(key, configuration, out);
}

// --- Faces ---

MekRIXUVFaceCacheReadAccess2::MekRIXUVFaceCacheReadAccess2(MekRIXUVAbstractTopo& topology)
    : MekRIXUVCacheAccess2(&topology) {}

MekRIXUVFaceCacheReadAccess2::~MekRIXUVFaceCacheReadAccess2() {
  _Face = nullptr;
  if (_Pool) _Pool->Release();
  _Pool = nullptr;
}

MekRIXUVFaceCacheMemPool* MekRIXUVFaceCacheReadAccess2::GetMemPool() const { return MakePool(_Pool); }

// As for edges, this reports the pool's presence and leaves the pool in place.
MekStatus MekRIXUVFaceCacheReadAccess2::ReleaseMemPool() const { return _Pool ? S_OK : E_FAIL; }

// Takes the same steps as the edge read, except that an empty compressed entry gives E_FAIL here
// and E_OUTOFMEMORY there, and that the load runs inside a modeller error frame.
template <class Key>
MekStatus MekRIXUVFaceCacheReadAccess2::Read(const Key& key, const MekSoftwareConfiguration* configuration,
                                             MekRIXUVFaceMeshBuffersItf2*& out) const {
  MekRIXUVFaceCacheMemPool* pool = GetMemPool();
  if (!_Face || !pool) return E_FAIL;
  out = nullptr;
  const MekRIXUVAbstractTopo& topology = *GetTopology();
  unsigned size = 0;
  const unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;
  const MekStatus found = topology.GetFaceMeshBuffer(_Face, key, configuration, size, bytes, version);
  if (found == S_OK) {
    if (size == 0 || !bytes) return E_FAIL;
    std::unique_ptr<MekRIXUVFaceMeshBuffers2Impl> view(new (std::nothrow)
                                                           MekRIXUVFaceMeshBuffers2Impl(&topology, pool));
    if (!view) return E_OUTOFMEMORY;
    // A modeller error of the load ends in the frame, and the view is deleted; running out of memory reaches the
    // caller, the view deleted on the way out.
    MekStatus loaded = E_FAIL;
    if (!MekXHContext::Run([&] { loaded = view->Load(_Face, version, bytes, size); })) return E_FAIL;
    // Ownership passes to the caller once the frame has ended normally, even when loaded holds a
    // failing status. After an error caught by the frame, out stays null.
    out = view.release();
    return loaded;
  }
  if (found != S_FALSE) return found;
  MekTessFaceDataCache* cache = nullptr;
  const MekStatus classic = topology.GetClassicFaceCache(_Face, key, configuration, cache);
  if (MekFailed(classic)) {
    if (cache) cache->Release();
    return classic;
  }
  if (!cache) return E_FAIL;
  // If the allocation fails, the constructor does not run; the release below still gives back the
  // reference received, and the caller gets E_FAIL with a null out.
  out = new (std::nothrow) MekTessFaceCacheBuffersView(cache, topology, _Face, kAsStored, pool);
  cache->Release();
  return out ? S_OK : E_FAIL;
}

MekStatus MekRIXUVFaceCacheReadAccess2::GetBuffersFromCache(const MekRIXUVParam& key,
                                                            const MekSoftwareConfiguration* configuration,
                                                            MekRIXUVFaceMeshBuffersItf2*& out) const {
  return Read(key, configuration, out);
}

// Differs from the overload above only in the key type, which selects the topology's lookups for
// compressed and classic entries.
MekStatus MekRIXUVFaceCacheReadAccess2::GetBuffersFromCache(const MekTessellateParamCache& key,
                                                            const MekSoftwareConfiguration* configuration,
                                                            MekRIXUVFaceMeshBuffersItf2*& out) const {
  return Read(key, configuration, out);
}
