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

void SetHandle(MekRIXUVEdgeCacheReadAccess2& access, MekEdge& edge) { access.SetEdgeHandle(&edge); }
void SetHandle(MekRIXUVFaceCacheReadAccess2& access, MekFace& face) { access.SetFaceHandle(&face); }

// Reads the entry just stored under the key through a topology and a read access made for the check alone, at the
// resolution of the cell's factory, and hands the read's status and buffers to the comparison.
template <class ReadAccess, class Buffers, class Cell, class Compare>
MekStatus ReadBack(Cell& cell, const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                   Compare compare) {
  MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(&cell));
  ReadAccess access(topology);
  SetHandle(access, cell);
  Buffers* read = nullptr;
  const MekStatus status = access.GetBuffersFromCache(key, configuration, read);
  const std::unique_ptr<Buffers> buffers(read);
  return compare(status, buffers.get());
}

// How each kind of cell is stored: its classic form, its compression, and the check of what was stored, which
// decodes an edge into a decoded edge mesh and a face into a check storage before comparing with the source.
struct EdgeStore {
  MekEdge& _Edge;
  const MekRIXUVEdgeMeshRichItf& _Mesh;

  MekTessDataCache* MakeClassic() const { return MakeClassicEdgeCache(_Mesh, kWithSubdivision); }
  bool Prepare() const { return true; }
  MekStatus Compress(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, unsigned& size,
                     unsigned char*& blob, MekRIXUVTessCodeVersion& version) const {
    return MekRIXUVCacheAccess2::CompressEdgeMesh(_Edge, key, configuration, _Mesh, size, blob, version);
  }
  MekStatus Check(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration) const {
    return ReadBack<MekRIXUVEdgeCacheReadAccess2, MekRIXUVEdgeMeshBuffersItf2>(
        _Edge, key, configuration, [this](MekStatus status, MekRIXUVEdgeMeshBuffersItf2* buffers) {
          if (MekFailed(status)) return E_FAIL;
          if (!buffers) return E_OUTOFMEMORY;
          const std::unique_ptr<MekRIXUVDecodedEdgeMesh, MeshRelease> decoded(new (std::nothrow)
                                                                                  MekRIXUVDecodedEdgeMesh);
          if (!decoded) return E_OUTOFMEMORY;
          if (MekFailed(decoded->Fill(*buffers, kBracket))) return CheckFailed("Edge", _Edge, kDummyFailed);
          const MekRIXUVEdgeMeshView view(decoded.get(), &_Edge);
          if (!CompareEdgeMeshes(_Mesh, view)) return CheckFailed("Edge", _Edge, kNotSame);
          return S_OK;
        });
  }
};

struct FaceStore {
  const MekRIXUVFaceCacheAccess& _Access;
  MekFace& _Face;
  const MekRIXUVEdgeMeshFetcher& _Fetcher;
  const MekRIXUVFaceMeshRichItf& _Mesh;

  MekTessDataCache* MakeClassic() const { return MakeClassicFaceCache(_Mesh, kFollowingSurface); }
  // A compressed face needs the access's face pool.
  bool Prepare() const { return _Access.GetMemPool() != nullptr; }
  MekStatus Compress(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, unsigned& size,
                     unsigned char*& blob, MekRIXUVTessCodeVersion& version) const {
    return MekRIXUVCacheAccess2::CompressFaceMesh(_Face, key, configuration, _Fetcher, _Mesh, size, blob, version);
  }
  MekStatus Check(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration) const {
    return ReadBack<MekRIXUVFaceCacheReadAccess2, MekRIXUVFaceMeshBuffersItf2>(
        _Face, key, configuration, [this](MekStatus status, MekRIXUVFaceMeshBuffersItf2* buffers) {
          if (MekFailed(status) || !buffers) return E_FAIL;
          MekRIXUVFaceMeshCheckStorage storage;
          if (MekFailed(storage.FillFromBuffers(&_Face, *buffers))) return CheckFailed("Face", _Face, kDummyFailed);
          if (!MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(_Mesh, storage))
            return CheckFailed("Face", _Face, kNotSame);
          return S_OK;
        });
  }
};

}  // namespace

template <class Store>
MekStatus MekRIXUVCacheAccess::StoreMesh(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                         const Store& store) {
  MekStatus status = E_FAIL;
  if (MekRIXUVCacheDbg::MekRIXUVCacheUseClassicForm != 0) {
    MekTessDataCache* cache = store.MakeClassic();
    if (!cache) return E_OUTOFMEMORY;
    status = AddToCellCache(key, configuration, cache);
    cache->Release();
  } else {
    if (!store.Prepare()) return E_FAIL;
    unsigned size = 0;
    unsigned char* blob = nullptr;
    MekRIXUVTessCodeVersion version;
    status = store.Compress(key, configuration, size, blob, version);
    if (status == S_OK) {
      // The attribute's list takes the blob over; a blob left over is freed below.
      MekRIXUVCacheAttribute* attribute = nullptr;
      const MekStatus found = FindOrCreateAttribute(attribute, kCreate);
      status = E_FAIL;
      if (found == S_OK && attribute) {
        std::uint32_t size32 = size;
        status =
            attribute->GetItemList().AddOrOverwrite(GetCell(), key, configuration, Resolution(), version, blob, size32);
      }
    }
    FreeBlob(blob);
  }
  if (status == S_OK && MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression != 0) status = store.Check(key, configuration);
  return status;
}

// --- Edges ---

MekStatus MekRIXUVEdgeCacheAccess::AddToCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                              const MekRIXUVEdgeMeshRichItf& mesh) {
  MekEdge* edge = MekCast<MekEdge>(GetCell());
  if (!edge) return E_FAIL;
  return StoreMesh(key, configuration, EdgeStore{*edge, mesh});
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
  return InAttribute<MekRIXUVCacheAttribute>([&](const MekRIXUVCacheItemList& items, double resolution) {
    return items.GetEdgeMesh(key, configuration, resolution, GetCell(), pool, out);
  });
}

// --- Faces ---

MekStatus MekRIXUVFaceCacheAccess::AddToCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                              const MekRIXUVEdgeMeshFetcher& fetcher,
                                              const MekRIXUVFaceMeshRichItf& mesh) {
  MekFace* face = MekCast<MekFace>(GetCell());
  if (!face) return E_FAIL;
  return StoreMesh(key, configuration, FaceStore{*this, *face, fetcher, mesh});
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
  return InAttribute<MekRIXUVCacheAttribute>([&](const MekRIXUVCacheItemList& items, double resolution) {
    MekTessDataCache* cache = nullptr;
    const MekStatus status = items.GetDataCache(key, configuration, resolution, GetCell(), cache);
    return MekAsFaceCache(status, cache, out);
  });
}
