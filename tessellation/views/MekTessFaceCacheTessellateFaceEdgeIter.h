#pragma once

#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/cache/CachePooled.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/views/MekRIXTessellateFaceEdgeIter.h"

class MekRIXUVFaceCacheMemPool;

// The boundary edges of a classic face cache, in the order of the face boundary query, each with its vertex index
// cache. Indices and parameters are given only for a cache that runs along its edge. It holds one reference on the
// cache it is bound to; the topology and the pool must outlive it.
class MekTessFaceCacheTessellateFaceEdgeIter final : public MekRIXTessellateFaceEdgeIter, public MekCachePooled {
 public:
  MekTessFaceCacheTessellateFaceEdgeIter(const MekRIXUVAbstractTopo& topology, MekRIXUVFaceCacheMemPool* pool);

  // Lists the face's edges again; answers the boundary query's status, and a failed query leaves the list short.
  MekStatus Bind(MekUVFaceHandle face, const MekTessFaceDataCache* cache);

  unsigned GetNbPoints() override;
  MekEdge* GetEdge() override;
  // E_FAIL without a vertex index cache, for one that runs against its edge, without the values or output, or for a
  // point number that is not a vertex of the face mesh.
  MekStatus GetIndices(unsigned* out) override;
  MekStatus GetParams(double* out) override;
  void Next() override;
  void Reset() override;
  bool IsEnd() override { return !_Current || _Position > _Edges.Size(); }

 private:
  void LookUp();

  const MekRIXUVAbstractTopo& _Topology;
  MekRef<const MekTessFaceDataCache> _Cache;
  MekUVFaceHandle _Face = nullptr;
  MekRIXUVFaceCacheMemPool* _Pool;
  MekRawCollMekUVEdgeHandle _Edges;
  const MekTessVertexIndexCache* _Current = nullptr;
  int _Position = 1;
  unsigned _NbVertices = 0;
  MekRIXFaceBoundaryScratch _BoundaryScratch;
};
