// One reading path for the edge and face accesses of both families: the read access finds the cell's compressed
// entry or, failing that, its classic one, and the view it hands out is shown through the first-generation interface
// together with the modeller cell. The pool, the topology and the read access outlive each read, so that decoding
// reuses the pool's arrays from cell to cell.

#include "tessellation/cache/MekCellMeshReading.h"

#include <memory>
#include <new>

#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXUVEdgeCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVFaceCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"

namespace {

// How a read access of the kind takes its cell, and what its views are shown through.
template <class Kind>
struct Handing;

template <>
struct Handing<MekEdgeMeshCells> {
  using Buffers2 = MekRIXUVEdgeMeshBuffersItf2;
  using Adapter = MekRIXUVEdgeMeshBuffersAdapter;
  static void Set(MekRIXUVEdgeCacheReadAccess2& access, MekEdge* edge) { access.SetEdgeHandle(edge); }
};

template <>
struct Handing<MekFaceMeshCells> {
  using Buffers2 = MekRIXUVFaceMeshBuffersItf2;
  using Adapter = MekRIXUVFaceMeshBuffersAdapter;
  static void Set(MekRIXUVFaceCacheReadAccess2& access, MekFace* face) { access.SetFaceHandle(face); }
};

}  // namespace

template <class Kind>
MekCellMeshReading<Kind>::~MekCellMeshReading() {
  if (_Pool) _Pool->Release();
  _Pool = nullptr;
  delete _ReadAccess;
  _ReadAccess = nullptr;
  delete _Topology;
  _Topology = nullptr;
}

template <class Kind>
typename Kind::Pool* MekCellMeshReading<Kind>::GetMemPool() const {
  if (!_Pool) _Pool = new (std::nothrow) Pool();
  return _Pool;
}

template <class Kind>
MekRIXUVTopoRIXImpl* MekCellMeshReading<Kind>::MakeTopology(double resolution) {
  return new (std::nothrow) MekRIXUVTopoRIXImpl(resolution);
}

template <class Kind>
typename Kind::ReadAccess* MekCellMeshReading<Kind>::GetReadAccess2(MekRIXUVTopoRIXImpl* topology) const {
  if (!topology) return nullptr;
  if (!_ReadAccess) _ReadAccess = new (std::nothrow) ReadAccess(*topology);
  return _ReadAccess;
}

template <class Kind>
template <class Key>
MekStatus MekCellMeshReading<Kind>::Read(MekCell* cell, ReadAccess* access, const Key& key,
                                         const MekSoftwareConfiguration* configuration, Buffers*& out) const {
  using Buffers2 = typename Handing<Kind>::Buffers2;
  using Adapter = typename Handing<Kind>::Adapter;
  out = nullptr;
  Cell* bound = MekCast<Cell>(cell);
  if (!bound || !access) return E_FAIL;
  Handing<Kind>::Set(*access, bound);
  Buffers2* read = nullptr;
  const MekStatus status = access->GetBuffersFromCache(key, configuration, read);
  std::unique_ptr<Buffers2> buffers(read);
  if (MekFailed(status)) return status;
  if (!buffers) return S_OK;
  auto* adapter = new (std::nothrow) Adapter(bound, buffers.get());
  if (!adapter) return E_FAIL;
  buffers.release();
  out = adapter;
  return status;
}

template <class Kind>
MekStatus MekCellMeshReading<Kind>::GetBuffersFromCache(MekCell* cell, ReadAccess* access, const MekRIXUVParam& key,
                                                        const MekSoftwareConfiguration* configuration,
                                                        Buffers*& out) const {
  return Read(cell, access, key, configuration, out);
}

template <class Kind>
MekStatus MekCellMeshReading<Kind>::GetBuffersFromCache(MekCell* cell, ReadAccess* access,
                                                        const MekTessellateParamCache& key,
                                                        const MekSoftwareConfiguration* configuration,
                                                        Buffers*& out) const {
  return Read(cell, access, key, configuration, out);
}

MekStatus MekAsFaceCache(MekStatus status, MekTessDataCache* cache, const MekTessFaceDataCache*& out) {
  out = nullptr;
  if (status != S_OK) {
    if (cache) cache->Release();
    return status;
  }
  out = dynamic_cast<const MekTessFaceDataCache*>(cache);
  if (out) return S_OK;
  if (cache) cache->Release();
  return E_FAIL;
}

template class MekCellMeshReading<MekEdgeMeshCells>;
template class MekCellMeshReading<MekFaceMeshCells>;
