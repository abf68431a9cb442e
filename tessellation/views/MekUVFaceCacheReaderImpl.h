/*
 * Puts the reader's operations over two views, one for each form of cached mesh, which Current
 * hands out as one interface type. Read comes first, since the other operations answer for the
 * mesh it found. The topology is only referred to, while the views belong to the reader and are
 * kept from one read to the next.
 */
#pragma once

#include <memory>

#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekUVFaceCacheReader.h"

class MekRIXUVFaceCacheMemPool;
class MekRIXUVFaceMeshBuffers2Impl;
class MekRIXUVFaceMeshBuffersItf2;
class MekTessFaceCacheBuffersView;

// The face reader: a counted pool made with it, and a compressed and a classic view, each made at its first read
// and reused by the later ones.
class MekUVFaceCacheReaderImpl final : public MekUVFaceCacheReader, public MekCachePooled {
 public:
  // Binds the topology by reference, so a temporary passed here would dangle as soon as the call's
  // expression ends.
  explicit MekUVFaceCacheReaderImpl(const MekRIXUVAbstractTopo& topology);
  // To be defined where both view types are complete: they are only forward declared here, and
  // unique_ptr cannot delete an incomplete type.
  ~MekUVFaceCacheReaderImpl() override;

  MekStatus Read(MekUVFaceHandle face, const MekRIXUVParam& key,
                 const MekSoftwareConfiguration* configuration) override;

  MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*& iterator) override;
  MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*& iterator) override;
  unsigned GetNbPoints() const override;
  unsigned GetNbTriangles() const override;
  bool AreCoordsAvailable() const override;
  bool AreNormalsAvailable() const override;
  bool AreUVsAvailable() const override;
  MekRIXUVFaceMeshCurveBuffersIter2* GetCurveBuffersIterator() const override;
  MekStatus GetTriangles(unsigned& triangleCount, unsigned& boundaryCount, unsigned& innerCount, bool wantCorners,
                         const unsigned*& corners, bool& inMeshOrder, bool& callerOwns) const override;
  MekStatus GetBuffers(bool wantBoundaryNormals, unsigned& boundaryNormalCount, const double*& boundaryNormals,
                       bool wantBoundaryUVs, unsigned& boundaryUVCount, const double*& boundaryUVs,
                       bool wantInnerCoords, unsigned& innerCoordCount, const double*& innerCoords,
                       bool wantInnerNormals, unsigned& innerNormalCount, const double*& innerNormals,
                       bool wantInnerUVs, unsigned& innerUVCount, const double*& innerUVs,
                       bool& callerOwns) const override;
  MekStatus GetSurfParamSubdivision(unsigned& count, const unsigned char*& uBytes, unsigned& uSize,
                                    const unsigned char*& vBytes, unsigned& vSize, const unsigned*& uIndices,
                                    const unsigned*& vIndices, const unsigned*& kinds,
                                    unsigned char& callerOwns) const override;
  MekStatus GetTessIterators(MekRIXTessellatePointIter*& points, MekRIXTessellateTrianIter*& triangles,
                             MekRIXTessellateFaceEdgeIter*& faceEdges) override;

  // -1 before a successful read, 0 compressed, 1 classic.
  int GetCurrentForm() const { return _Form; }
  // Lends the pool without adding a reference, so the caller must not release it.
  const MekRIXUVFaceCacheMemPool* GetPool() const { return _Pool; }

 private:
  // Const, yet it gives a mutable view, because the constness of the reader does not reach through
  // its pointers.
  MekRIXUVFaceMeshBuffersItf2* Current() const;

  const MekRIXUVAbstractTopo& _Topology;
  // A raw pointer, which no member destructor releases. The destructor's body runs before the
  // views below are destroyed, so a view that still needs the pool at that point must hold a
  // reference of its own.
  MekRIXUVFaceCacheMemPool* _Pool;
  std::unique_ptr<MekRIXUVFaceMeshBuffers2Impl> _Compressed;
  std::unique_ptr<MekTessFaceCacheBuffersView> _Classic;
  // Tells which view is current, which the pointers cannot: after a compressed read and then a
  // classic one both are set, and this is 1.
  int _Form = -1;
};
