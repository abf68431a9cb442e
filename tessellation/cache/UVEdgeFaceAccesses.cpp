// The UV accesses of edges and faces. Storing compresses the mesh through the drivers of the topology-based access
// (or converts it into a classic cache under the classic-form debug option) and files it in the cell's UV attribute;
// reading goes through a read access over a topology of modeller cells, so that cells and working data share one
// reading path. The optional compression check reads the stored entry back through a topology and a read access of
// its own and compares it with the source; a failed check leaves the entry stored.

#include <memory>
#include <new>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekCellCacheBinding.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAccess.h"
#include "tessellation/cache/MekRIXUVEdgeCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVFaceCacheAccess.h"
#include "tessellation/cache/MekRIXUVFaceCacheReadAccess2.h"
#include "tessellation/cache/MekTessClassicConversions.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVDecodedEdgeMesh.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVEdgeMeshView.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"

namespace {

// The classic form of a face follows its surface, as the classic views read it back.
constexpr bool kFollowingSurface = false;
constexpr bool kWithSubdivision = true;
constexpr unsigned char kCreate = 1;
constexpr bool kBracket = true;

struct MeshRelease {
  void operator()(MekRIXUVDecodedEdgeMesh* mesh) const { mesh->Release(); }
};

MekStatus CheckFailed(const char* kind, const MekCell& cell, const char* what) {
  MekRIXOutput::GetOut() << kind << '[' << static_cast<unsigned>(cell.GetPersistentTag()) << "]  " << what << '\n';
  return E_FAIL;
}

constexpr const char* kDummyFailed = "Mesh Dummy Decompression Failed!";
constexpr const char* kNotSame = "Mesh not same after Decompression!";

// Reads the entry just stored under the key back and compares it with the source mesh.
MekStatus CheckEdge(MekEdge& edge, const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                    const MekRIXUVEdgeMeshRichItf& source) {
  MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(&edge));
  MekRIXUVEdgeCacheReadAccess2 access(topology);
  access.SetEdgeHandle(&edge);
  MekRIXUVEdgeMeshBuffersItf2* read = nullptr;
  const MekStatus status = access.GetBuffersFromCache(key, configuration, read);
  const std::unique_ptr<MekRIXUVEdgeMeshBuffersItf2> buffers(read);
  if (MekFailed(status)) return E_FAIL;
  if (!buffers) return E_OUTOFMEMORY;
  const std::unique_ptr<MekRIXUVDecodedEdgeMesh, MeshRelease> decoded(new (std::nothrow) MekRIXUVDecodedEdgeMesh);
  if (!decoded) return E_OUTOFMEMORY;
  if (MekFailed(decoded->Fill(*buffers, kBracket))) return CheckFailed("Edge", edge, kDummyFailed);
  const MekRIXUVEdgeMeshView view(decoded.get(), &edge);
  if (!CompareEdgeMeshes(source, view)) return CheckFailed("Edge", edge, kNotSame);
  return S_OK;
}

MekStatus CheckFace(MekFace& face, const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                    const MekRIXUVFaceMeshRichItf& source) {
  MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(&face));
  MekRIXUVFaceCacheReadAccess2 access(topology);
  access.SetFaceHandle(&face);
  MekRIXUVFaceMeshBuffersItf2* read = nullptr;
  const MekStatus status = access.GetBuffersFromCache(key, configuration, read);
  const std::unique_ptr<MekRIXUVFaceMeshBuffersItf2> buffers(read);
  if (MekFailed(status) || !buffers) return E_FAIL;
  MekRIXUVFaceMeshCheckStorage storage;
  if (MekFailed(storage.FillFromBuffers(&face, *buffers))) return CheckFailed("Face", face, kDummyFailed);
  if (!MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(source, storage)) return CheckFailed("Face", face, kNotSame);
  return S_OK;
}

// Files a blob that a driver made in the cell's UV attribute, which takes it over; a blob left over is freed.
MekStatus FileBlob(MekRIXUVCacheAttribute* attribute, MekStatus found, const MekCell& cell, const MekRIXUVParam& key,
                   const MekSoftwareConfiguration* configuration, double resolution,
                   const MekRIXUVTessCodeVersion& version, unsigned char*& blob, unsigned size) {
  MekStatus status = E_FAIL;
  if (found == S_OK && attribute) {
    std::uint32_t size32 = size;
    status = attribute->GetItemList().AddOrOverwrite(&cell, key, configuration, resolution, version, blob, size32);
  }
  FreeBlob(blob);
  return status;
}

}  // namespace

// --- Edges ---

MekStatus MekRIXUVEdgeCacheAccess::AddToCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                              const MekRIXUVEdgeMeshRichItf& mesh) {
  MekEdge* edge = MekCast<MekEdge>(GetCell());
  if (!edge) return E_FAIL;
  MekStatus status = S_OK;
  if (MekRIXUVCacheDbg::MekRIXUVCacheUseClassicForm != 0) {
    MekTessEdgeDataCache* cache = MakeClassicEdgeCache(mesh, kWithSubdivision);
    if (!cache) return E_OUTOFMEMORY;
    status = AddToCellCache(key, configuration, cache);
    cache->Release();
  } else {
    unsigned size = 0;
    unsigned char* blob = nullptr;
    MekRIXUVTessCodeVersion version;
    status = MekRIXUVCacheAccess2::CompressEdgeMesh(*edge, key, configuration, mesh, size, blob, version);
    if (status != S_OK) {
      FreeBlob(blob);
      return status;
    }
    MekRIXUVCacheAttribute* attribute = nullptr;
    const MekStatus found = FindOrCreateAttribute(attribute, kCreate);
    status = FileBlob(attribute, found, *edge, key, configuration, Resolution(), version, blob, size);
  }
  if (status == S_OK && MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression != 0)
    status = CheckEdge(*edge, key, configuration, mesh);
  return status;
}

MekStatus MekRIXUVEdgeCacheAccess::AddToCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                              const MekTessEdgeDataCache& cache) {
  if (!GetCell()) return E_FAIL;
  return AddToCellCache(key, configuration, const_cast<MekTessEdgeDataCache*>(&cache));
}

MekStatus MekRIXUVEdgeCacheAccess::GetBuffersFromCache(const MekRIXUVParam& key,
                                                       const MekSoftwareConfiguration* configuration,
                                                       MekRIXUVEdgeMeshBuffersItf*& out) const {
  return ReadBuffers(key, configuration, out);
}

MekStatus MekRIXUVEdgeCacheAccess::GetCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                            MekRIXUVEdgeMeshBasicItf*& out) const {
  MekRIXUVEdgeCacheMemPool* pool = GetMemPool();
  if (!GetCell() || !pool) return E_FAIL;
  out = nullptr;
  auto* self = const_cast<MekRIXUVEdgeCacheAccess*>(this);
  MekRIXUVCacheAttribute* attribute = nullptr;
  const MekStatus found = self->FindAttribute(attribute);
  if (MekFailed(found)) return found;
  if (!attribute) return found == S_OK ? E_FAIL : found;
  return attribute->GetItemList().GetEdgeMesh(key, configuration, self->Resolution(), GetCell(), pool, out);
}

// --- Faces ---

MekStatus MekRIXUVFaceCacheAccess::AddToCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                              const MekRIXUVEdgeMeshFetcher& fetcher,
                                              const MekRIXUVFaceMeshRichItf& mesh) {
  MekFace* face = MekCast<MekFace>(GetCell());
  if (!face) return E_FAIL;
  MekStatus status = S_OK;
  if (MekRIXUVCacheDbg::MekRIXUVCacheUseClassicForm != 0) {
    MekTessFaceDataCache* cache = MakeClassicFaceCache(mesh, kFollowingSurface);
    if (!cache) return E_OUTOFMEMORY;
    status = AddToCellCache(key, configuration, cache);
    cache->Release();
  } else {
    if (!GetMemPool()) return E_FAIL;
    unsigned size = 0;
    unsigned char* blob = nullptr;
    MekRIXUVTessCodeVersion version;
    status = MekRIXUVCacheAccess2::CompressFaceMesh(*face, key, configuration, fetcher, mesh, size, blob, version);
    if (status != S_OK) {
      FreeBlob(blob);
      return status;
    }
    MekRIXUVCacheAttribute* attribute = nullptr;
    const MekStatus found = FindOrCreateAttribute(attribute, kCreate);
    status = FileBlob(attribute, found, *face, key, configuration, Resolution(), version, blob, size);
  }
  if (status == S_OK && MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression != 0)
    status = CheckFace(*face, key, configuration, mesh);
  return status;
}

MekStatus MekRIXUVFaceCacheAccess::AddToCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                              const MekTessFaceDataCache& cache) {
  if (!GetCell()) return E_FAIL;
  return AddToCellCache(key, configuration, const_cast<MekTessFaceDataCache*>(&cache));
}

MekStatus MekRIXUVFaceCacheAccess::GetBuffersFromCache(const MekRIXUVParam& key,
                                                       const MekSoftwareConfiguration* configuration,
                                                       MekRIXUVFaceMeshBuffersItf*& out) const {
  return ReadBuffers(key, configuration, out);
}

MekStatus MekRIXUVFaceCacheAccess::GetClassicCache(const MekRIXUVParam& key,
                                                   const MekSoftwareConfiguration* configuration,
                                                   const MekTessFaceDataCache*& out) const {
  out = nullptr;
  auto* self = const_cast<MekRIXUVFaceCacheAccess*>(this);
  MekRIXUVCacheAttribute* attribute = nullptr;
  const MekStatus found = self->FindAttribute(attribute);
  if (MekFailed(found)) return found;
  if (!attribute) return found == S_OK ? E_FAIL : found;
  MekTessDataCache* cache = nullptr;
  const MekStatus status =
      attribute->GetItemList().GetDataCache(key, configuration, self->Resolution(), GetCell(), cache);
  if (status != S_OK) {
    if (cache) cache->Release();
    return status;
  }
  out = dynamic_cast<const MekTessFaceDataCache*>(cache);
  if (out) return S_OK;
  if (cache) cache->Release();  // the item of an edge
  return E_FAIL;
}
