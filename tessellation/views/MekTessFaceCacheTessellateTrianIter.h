#pragma once

#include <cstdint>

#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXTessellateScratch.h"
#include "tessellation/views/MekRIXTessellateTrianIter.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

// The triangles of a classic face cache, from its triangle-strip-fan record as stored: isolated triangles, then the
// strips, then the fans. A cache that keeps its triangles only in the combined buffers gives none. It holds one
// reference on the cache it is bound to; the topology must outlive it.
class MekTessFaceCacheTessellateTrianIter final : public MekRIXTessellateTrianIter, public MekCachePooled {
 public:
  explicit MekTessFaceCacheTessellateTrianIter(const MekRIXUVAbstractTopo& topology) : _Topology(topology) {}

  // The orientation flag as the face view was given it.
  void Bind(MekUVFaceHandle face, const MekTessFaceDataCache* cache, unsigned char orientation);

  unsigned GetNbTriangles() override { return _NbTriangles; }
  // With the flag set, whether the face runs along its surface; with it clear, the opposite.
  bool IsInMeshOrder() override;
  // E_FAIL without triangles or output, or when a run or a point number does not fit the cache.
  MekStatus GetAllTriangleCorners(unsigned* out) override;
  // E_FAIL past the last triangle or when the corners cannot be had.
  MekStatus GetTriangle(unsigned out[3]) override;
  void GoToNext() override { ++_Position; }
  void Reset() override { _Position = 0; }
  bool IsExhausted() override { return _Position >= _NbTriangles; }

 private:
  const MekRIXUVAbstractTopo& _Topology;
  MekRef<const MekTessFaceDataCache> _Cache;
  std::uint32_t _NbTriangles = 0;
  std::uint32_t _Position = 0;
  MekUVFaceHandle _Face = nullptr;
  unsigned char _Orientation = 1;
  MekRIXTessellateScratch<unsigned> _Corners;
};
