// The cache queries of the topology over modeller cells. A lookup goes cell -> cache attribute -> item list, and the
// list matches its items by key, configuration and this topology's resolution. The UV key reads the cell's UV
// attribute, the classic key its classic attribute, whose items are matched without the level check, as the classic
// accesses read them; the classic key's edge caches alone go through a classic cache access of the cell. A cell
// without the attribute has nothing cached: S_FALSE with null outputs.

#include <type_traits>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXTessCacheAttribute.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"
#include "tessellation/cache/MekTessCacheAccess.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"

namespace {

constexpr unsigned char kNoLevelCheck = 0;

// The handles are the cells themselves.
const MekCell* FaceOf(MekUVFaceHandle face) { return static_cast<const MekFace*>(face); }
const MekCell* EdgeOf(MekUVEdgeHandle edge) { return static_cast<const MekEdge*>(edge); }

// The cell's attribute of the family; S_FALSE without one, E_FAIL for a lookup that found none and said S_OK.
template <class Attribute>
MekStatus Find(const MekCell* cell, Attribute*& attribute) {
  attribute = nullptr;
  if (!cell) return E_FAIL;
  const MekStatus status = Attribute::FindOnCell(*cell, attribute);
  if (status != S_OK) return status;
  return attribute ? S_OK : E_FAIL;
}

// Both lists share these calls but for the level check of the classic one.
template <class List, class Key>
MekStatus MeshBuffer(const List& list, const Key& key, const MekSoftwareConfiguration* configuration, double resolution,
                     unsigned& byteCount, const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) {
  std::uint32_t size = 0;
  MekStatus status = S_OK;
  if constexpr (std::is_same_v<List, MekTessellateCacheItemList>)
    status = list.GetMeshBuffer(key, configuration, resolution, size, bytes, version, kNoLevelCheck);
  else
    status = list.GetMeshBuffer(key, configuration, resolution, size, bytes, version);
  byteCount = size;
  return status;
}

template <class List, class Key>
MekStatus DataCache(const List& list, const Key& key, const MekSoftwareConfiguration* configuration, double resolution,
                    const MekCell* cell, MekTessDataCache*& out) {
  if constexpr (std::is_same_v<List, MekTessellateCacheItemList>)
    return list.GetDataCache(key, configuration, resolution, cell, out, kNoLevelCheck);
  else
    return list.GetDataCache(key, configuration, resolution, cell, out);
}

// The data cache of the key, handed out with one reference when it is of the kind asked for.
template <class Cache, class Attribute, class Key>
MekStatus ClassicCache(const MekCell* cell, const Key& key, const MekSoftwareConfiguration* configuration,
                       double resolution, Cache*& cache) {
  cache = nullptr;
  Attribute* attribute = nullptr;
  const MekStatus found = Find(cell, attribute);
  if (found != S_OK) return found;
  MekTessDataCache* data = nullptr;
  const MekStatus status = DataCache(attribute->GetItemList(), key, configuration, resolution, cell, data);
  if (status != S_OK) {
    if (data) data->Release();
    return status;
  }
  cache = dynamic_cast<Cache*>(data);
  if (cache) return S_OK;
  if (data) data->Release();  // an item of another kind of cell
  return E_FAIL;
}

template <class Attribute, class Key>
MekStatus Buffer(const MekCell* cell, const Key& key, const MekSoftwareConfiguration* configuration, double resolution,
                 unsigned& byteCount, const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) {
  byteCount = 0;
  bytes = nullptr;
  Attribute* attribute = nullptr;
  const MekStatus found = Find(cell, attribute);
  if (found != S_OK) return found;
  return MeshBuffer(attribute->GetItemList(), key, configuration, resolution, byteCount, bytes, version);
}

// A compressed buffer, or else the classic cache of the same key.
template <class Cache>
MekStatus Mesh(const MekCell* cell, const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
               double resolution, unsigned& byteCount, const unsigned char*& bytes, MekRIXUVTessCodeVersion& version,
               Cache*& cache) {
  cache = nullptr;
  const MekStatus status =
      Buffer<MekRIXUVCacheAttribute>(cell, key, configuration, resolution, byteCount, bytes, version);
  if (status == S_OK) return S_OK;
  byteCount = 0;
  bytes = nullptr;
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (Find(cell, attribute) != S_OK) return status;
  return ClassicCache<Cache, MekRIXUVCacheAttribute>(cell, key, configuration, resolution, cache);
}

}  // namespace

MekStatus MekRIXUVTopoRIXImpl::GetFaceMeshBuffer(MekUVFaceHandle face, const MekTessellateParamCache& key,
                                                 const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                                 const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const {
  return Buffer<MekRIXTessCacheAttribute>(FaceOf(face), key, configuration, _Resolution, byteCount, bytes, version);
}

MekStatus MekRIXUVTopoRIXImpl::GetFaceMeshBuffer(MekUVFaceHandle face, const MekRIXUVParam& key,
                                                 const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                                 const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const {
  return Buffer<MekRIXUVCacheAttribute>(FaceOf(face), key, configuration, _Resolution, byteCount, bytes, version);
}

MekStatus MekRIXUVTopoRIXImpl::GetClassicFaceCache(MekUVFaceHandle face, const MekTessellateParamCache& key,
                                                   const MekSoftwareConfiguration* configuration,
                                                   MekTessFaceDataCache*& cache) const {
  return ClassicCache<MekTessFaceDataCache, MekRIXTessCacheAttribute>(FaceOf(face), key, configuration, _Resolution,
                                                                      cache);
}

MekStatus MekRIXUVTopoRIXImpl::GetClassicFaceCache(MekUVFaceHandle face, const MekRIXUVParam& key,
                                                   const MekSoftwareConfiguration* configuration,
                                                   MekTessFaceDataCache*& cache) const {
  return ClassicCache<MekTessFaceDataCache, MekRIXUVCacheAttribute>(FaceOf(face), key, configuration, _Resolution,
                                                                    cache);
}

MekStatus MekRIXUVTopoRIXImpl::GetFaceMesh(MekUVFaceHandle face, const MekRIXUVParam& key,
                                           const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                           const unsigned char*& bytes, MekRIXUVTessCodeVersion& version,
                                           MekTessFaceDataCache*& cache) const {
  return Mesh(FaceOf(face), key, configuration, _Resolution, byteCount, bytes, version, cache);
}

MekStatus MekRIXUVTopoRIXImpl::GetEdgeMeshBuffer(MekUVEdgeHandle edge, const MekTessellateParamCache& key,
                                                 const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                                 const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const {
  return Buffer<MekRIXTessCacheAttribute>(EdgeOf(edge), key, configuration, _Resolution, byteCount, bytes, version);
}

MekStatus MekRIXUVTopoRIXImpl::GetEdgeMeshBuffer(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                                 const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                                 const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const {
  return Buffer<MekRIXUVCacheAttribute>(EdgeOf(edge), key, configuration, _Resolution, byteCount, bytes, version);
}

MekStatus MekRIXUVTopoRIXImpl::GetClassicEdgeCache(MekUVEdgeHandle edge, const MekTessellateParamCache& key,
                                                   const MekSoftwareConfiguration* configuration,
                                                   MekTessEdgeDataCache*& cache) const {
  cache = nullptr;
  if (!edge) return E_FAIL;
  // Through an access made for the cell, so that its container mode and its own resolution of the cell hold.
  MekTessCacheAccess access;
  access.SetCell(*static_cast<MekEdge*>(edge));
  const MekTessDataCache* data = nullptr;
  const MekStatus status = access.GetDataCache(key, configuration, data);
  if (status != S_OK) {
    if (data) data->Release();
    return status;
  }
  cache = const_cast<MekTessEdgeDataCache*>(dynamic_cast<const MekTessEdgeDataCache*>(data));
  if (cache) return S_OK;
  if (data) data->Release();  // a cache of another kind of cell
  return E_FAIL;
}

MekStatus MekRIXUVTopoRIXImpl::GetClassicEdgeCache(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                                   const MekSoftwareConfiguration* configuration,
                                                   MekTessEdgeDataCache*& cache) const {
  return ClassicCache<MekTessEdgeDataCache, MekRIXUVCacheAttribute>(EdgeOf(edge), key, configuration, _Resolution,
                                                                    cache);
}

MekStatus MekRIXUVTopoRIXImpl::GetEdgeMesh(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                           const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                           const unsigned char*& bytes, MekRIXUVTessCodeVersion& version,
                                           MekTessEdgeDataCache*& cache) const {
  return Mesh(EdgeOf(edge), key, configuration, _Resolution, byteCount, bytes, version, cache);
}
