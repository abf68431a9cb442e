#pragma once

#include <memory>

#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/cache/CachePooled.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf2.h"

class MekRIXUVFaceCacheMemPool;
class MekTessFaceCacheTessellateFaceEdgeIter;
class MekTessFaceCacheTessellatePointIter;
class MekTessFaceCacheTessellateTrianIter;

// The face buffers view over a classic face data cache. A classic cache numbers its points without telling boundary
// from inner ones: the view reports B = 0 and every point in the inner groups. Single precision is widened into the
// pool's arrays, which stay valid until the next request on them. It holds one reference on its cache and one on the
// pool; the topology must outlive it.
class MekTessFaceCacheBuffersView final : public MekRIXUVFaceMeshBuffersItf2, public MekCachePooled {
 public:
  // The orientation flag says whether the triangles as the cache stores them follow the face (1) when the face
  // runs along its surface; the read accesses give 1.
  MekTessFaceCacheBuffersView(const MekTessFaceDataCache* cache, const MekRIXUVAbstractTopo& topology,
                              MekUVFaceHandle face, unsigned char orientation, MekRIXUVFaceCacheMemPool* pool);
  // Without a cache, for a reader that re-targets it with Reset.
  MekTessFaceCacheBuffersView(const MekRIXUVAbstractTopo& topology, MekRIXUVFaceCacheMemPool* pool);
  ~MekTessFaceCacheBuffersView() override;

  // The cache read, or null.
  const MekTessFaceDataCache* GetCache() const { return _Cache.Get(); }
  // Forgets the boundary and holds the new cache instead of the old.
  void Reset(const MekTessFaceDataCache* cache, MekUVFaceHandle face, unsigned char orientation);

  MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*& iterator) override;
  MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*& iterator) override;
  unsigned GetNbPoints() const override;
  unsigned GetNbTriangles() const override;
  bool AreCoordsAvailable() const override;
  bool AreNormalsAvailable() const override;
  bool AreUVsAvailable() const override;
  // Computes the boundary on first need; null when it fails.
  MekRIXUVFaceMeshCurveBuffersIter2* GetCurveBuffersIterator() const override;
  MekStatus GetCurveBuffers(MekUVEdgeHandle edge, MekRIXUVFaceMeshCurveBuffersItf2*& buffers) const override;
  // Corners are always given, whatever the want flag; T = 0 gives S_OK without corners.
  MekStatus GetTriangles(unsigned& triangleCount, unsigned& boundaryCount, unsigned& innerCount, bool wantCorners,
                         const unsigned*& corners, bool& inMeshOrder, bool& callerOwns) const override;
  // A face cache with one normal for all points gives it to every point.
  MekStatus GetBuffers(bool reserved, bool wantBoundaryCoords, unsigned& boundaryCoordCount,
                       const double*& boundaryCoords, bool wantBoundaryNormals, unsigned& boundaryNormalCount,
                       const double*& boundaryNormals, bool wantBoundaryUVs, unsigned& boundaryUVCount,
                       const double*& boundaryUVs, bool wantInnerCoords, unsigned& innerCoordCount,
                       const double*& innerCoords, bool wantInnerNormals, unsigned& innerNormalCount,
                       const double*& innerNormals, bool wantInnerUVs, unsigned& innerUVCount, const double*& innerUVs,
                       bool& callerOwns) const override;
  // The cache's combined poly buffers with one more reference, which the caller releases.
  MekStatus GetPolyBuffers(const MekMathPolyBuffers*& buffers) const override;
  // The cache's own mark.
  short GetLayoutMark() const override { return _Cache ? _Cache->GetLayoutMark() : 0; }
  // The classic iterators, made on the first call and bound to the current cache on each.
  MekStatus GetTessIterators(MekRIXTessellatePointIter*& points, MekRIXTessellateTrianIter*& triangles,
                             MekRIXTessellateFaceEdgeIter*& faceEdges) override;

 private:
  enum class Boundary : unsigned char { kNotComputed = 0, kComputed = 1, kFailed = 2 };
  bool EnsureBoundary() const;

  MekRef<const MekTessFaceDataCache> _Cache;
  const MekRIXUVAbstractTopo& _Topology;
  MekUVFaceHandle _Face = nullptr;
  mutable Boundary _Boundary = Boundary::kNotComputed;
  unsigned char _Orientation = 1;
  mutable MekRawCollMekUVEdgeHandle _Edges;
  mutable std::unique_ptr<MekRawCollMekUVVertexHandle> _FullVertices;
  MekRIXUVFaceCacheMemPool* _Pool;
  std::unique_ptr<MekTessFaceCacheTessellatePointIter> _PointIter;
  std::unique_ptr<MekTessFaceCacheTessellateTrianIter> _TrianIter;
  std::unique_ptr<MekTessFaceCacheTessellateFaceEdgeIter> _FaceEdgeIter;
  mutable MekRIXFaceBoundaryScratch _BoundaryScratch;
};
