// An item decodes its edge mesh through the same reading path as any other reader: a topology over the modeller's
// cells, with the resolution of the edge's factory, and an edge read access over it, which finds this item again by
// its key. The decoded copy is shared by counted reference with the view handed out.

#include <memory>
#include <new>

#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/cache/MekCellCacheBinding.h"
#include "tessellation/cache/MekRIXUVCacheItem.h"
#include "tessellation/cache/MekRIXUVEdgeCacheReadAccess2.h"
#include "tessellation/cache/MekTessellateCacheItem.h"
#include "tessellation/views/MekRIXUVDecodedEdgeMesh.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf2.h"
#include "tessellation/views/MekRIXUVEdgeMeshView.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"

namespace {

struct MeshRelease {
  void operator()(MekRIXUVDecodedEdgeMesh* mesh) const { mesh->Release(); }
};
using DecodedMesh = std::unique_ptr<MekRIXUVDecodedEdgeMesh, MeshRelease>;

constexpr bool kBracket = true;

MekStatus DecompressionFailed(const MekCell* cell) {
  MekRIXOutput::GetOut() << "Edge[" << (cell ? cell->GetPersistentTag() : 0) << "]  Mesh Decompression Failed!\n";
  return E_FAIL;
}

}  // namespace

MekStatus MekRIXUVCacheItem::GetEdgeMesh(const MekCell* cell, const MekSoftwareConfiguration* configuration,
                                         MekRIXUVEdgeCacheMemPool* /*pool*/, MekRIXUVEdgeMeshBasicItf*& out) const {
  out = nullptr;
  const DecodedMesh decoded(new (std::nothrow) MekRIXUVDecodedEdgeMesh);
  if (!decoded) return E_OUTOFMEMORY;
  MekEdge* edge = const_cast<MekEdge*>(MekCast<MekEdge>(cell));
  if (!edge) return DecompressionFailed(cell);
  MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(edge));
  MekRIXUVEdgeCacheReadAccess2 access(topology);
  access.SetEdgeHandle(edge);
  MekRIXUVEdgeMeshBuffersItf2* read = nullptr;
  const MekStatus status = access.GetBuffersFromCache(_Key, configuration, read);
  const std::unique_ptr<MekRIXUVEdgeMeshBuffersItf2> buffers(read);
  if (MekFailed(status) || !buffers || MekFailed(decoded->Fill(*buffers, kBracket))) return DecompressionFailed(cell);
  auto* view = new (std::nothrow) MekRIXUVEdgeMeshView(decoded.get(), edge);
  if (!view) return E_OUTOFMEMORY;
  out = view;
  return S_OK;
}

MekStatus MekTessellateCacheItem::GetEdgeMesh(const MekCell* cell, const MekSoftwareConfiguration* /*configuration*/,
                                              MekRIXUVEdgeCacheMemPool* /*pool*/,
                                              MekRIXUVEdgeMeshBasicItf*& out) const {
  out = nullptr;
  const DecodedMesh decoded(new (std::nothrow) MekRIXUVDecodedEdgeMesh);
  if (!decoded) return E_OUTOFMEMORY;
  const MekEdge* edge = MekCast<MekEdge>(cell);
  MekRIXUVTopoRIXImpl topology(edge ? MekCellCacheResolution(edge) : -1);
  MekRIXUVEdgeCacheReadAccess2 access(topology);
  access.SetEdgeHandle(const_cast<MekEdge*>(edge));
  return DecompressionFailed(cell);
}
