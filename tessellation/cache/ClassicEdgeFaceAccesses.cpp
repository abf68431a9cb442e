// The classic edge and face accesses, through which the modeller-side tessellators write their meshes and the
// builders read them back. An edge goes into the classic attribute compressed, as a blob item matched without the
// level check, unless the classic-form debug option asks for a classic data cache; a face always goes in as a classic
// data cache, since a classic face has no compressed form here. Both convert with the triangles following the
// surface, which is how the classic views read a classic cache back and answer whether it follows the face. Reading
// goes through the read accesses of the classic key, which find a blob first and a classic cache when there is none.

#include <new>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXTessCacheAttribute.h"
#include "tessellation/cache/MekRIXUVCacheAccess2.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessClassicConversions.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateCacheItemList.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"

namespace {

constexpr bool kWithSubdivision = true;
constexpr bool kFollowingSurface = false;
constexpr unsigned char kCreate = 1;
// The classic accesses find and file their items whatever modeller level made them.
constexpr unsigned char kNoLevelCheck = 0;

}  // namespace

// --- Edges ---

MekStatus MekTessEdgeCacheAccess::AddToCache(const MekTessellateParamCache& key,
                                             const MekSoftwareConfiguration* configuration,
                                             const MekRIXUVEdgeMeshRichItf& mesh) {
  MekEdge* edge = MekCast<MekEdge>(GetCell());
  if (!edge) return E_FAIL;
  if (MekRIXUVCacheDbg::MekRIXUVCacheUseClassicForm != 0) {
    MekTessEdgeDataCache* cache = MakeClassicEdgeCache(mesh, kWithSubdivision);
    if (!cache) return E_OUTOFMEMORY;
    const MekStatus status = AddToCellCache(key, configuration, cache);
    cache->Release();
    return status;
  }
  // The compress driver takes a UV key, which it does not read.
  unsigned size = 0;
  unsigned char* blob = nullptr;
  MekRIXUVTessCodeVersion version;
  MekStatus status =
      MekRIXUVCacheAccess2::CompressEdgeMesh(*edge, MekRIXUVParam(), configuration, mesh, size, blob, version);
  if (status == S_OK) {
    MekRIXTessCacheAttribute* attribute = nullptr;
    status = E_FAIL;
    if (FindOrCreateAttribute(attribute, kCreate) == S_OK && attribute) {
      std::uint32_t size32 = size;
      status = attribute->GetItemList().AddOrOverwrite(edge, key, configuration, Resolution(), version, blob, size32,
                                                       kNoLevelCheck);
    }
  }
  FreeBlob(blob);
  return status;
}

MekStatus MekTessEdgeCacheAccess::AddToCache(const MekTessellateParamCache& key,
                                             const MekSoftwareConfiguration* configuration,
                                             const MekTessEdgeDataCache& cache) {
  if (!GetCell()) return E_FAIL;
  return AddToCellCache(key, configuration, const_cast<MekTessEdgeDataCache*>(&cache));
}

MekStatus MekTessEdgeCacheAccess::GetBuffersFromCache(const MekTessellateParamCache& key,
                                                      const MekSoftwareConfiguration* configuration,
                                                      MekRIXUVEdgeMeshBuffersItf*& out) const {
  return ReadBuffers(key, configuration, out);
}

MekStatus MekTessEdgeCacheAccess::GetCache(const MekTessellateParamCache& key,
                                           const MekSoftwareConfiguration* configuration,
                                           MekRIXUVEdgeMeshBasicItf*& out) const {
  MekRIXUVEdgeCacheMemPool* pool = GetMemPool();
  if (!GetCell() || !pool) return E_FAIL;
  out = nullptr;
  return InAttribute<MekRIXTessCacheAttribute>([&](const MekTessellateCacheItemList& items, double resolution) {
    return items.GetEdgeMesh(key, configuration, resolution, GetCell(), pool, out, kNoLevelCheck);
  });
}

// --- Faces ---

MekStatus MekTessFaceCacheAccess::AddToCache(const MekTessellateParamCache& key,
                                             const MekSoftwareConfiguration* configuration,
                                             const MekRIXUVEdgeMeshFetcher& /*fetcher*/,
                                             const MekRIXUVFaceMeshRichItf& mesh) {
  if (!MekCast<MekFace>(GetCell())) return E_FAIL;
  MekTessFaceDataCache* cache = MakeClassicFaceCache(mesh, kFollowingSurface);
  if (!cache) return E_OUTOFMEMORY;
  const MekStatus status = AddToCellCache(key, configuration, cache);
  cache->Release();
  return status;
}

MekStatus MekTessFaceCacheAccess::AddToCache(const MekTessellateParamCache& key,
                                             const MekSoftwareConfiguration* configuration,
                                             const MekTessFaceDataCache& cache) {
  return AddToCellCache(key, configuration, const_cast<MekTessFaceDataCache*>(&cache));
}

MekStatus MekTessFaceCacheAccess::GetBuffersFromCache(const MekTessellateParamCache& key,
                                                      const MekSoftwareConfiguration* configuration,
                                                      MekRIXUVFaceMeshBuffersItf*& out) const {
  return ReadBuffers(key, configuration, out);
}

MekStatus MekTessFaceCacheAccess::GetClassicCache(const MekTessellateParamCache& key,
                                                  const MekSoftwareConfiguration* configuration,
                                                  const MekTessFaceDataCache*& out) const {
  out = nullptr;
  return InAttribute<MekRIXTessCacheAttribute>([&](const MekTessellateCacheItemList& items, double resolution) {
    MekTessDataCache* cache = nullptr;
    const MekStatus status = items.GetDataCache(key, configuration, resolution, GetCell(), cache, kNoLevelCheck);
    return MekAsFaceCache(status, cache, out);
  });
}
