#pragma once

#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekRIXTessellateFaceEdgeIter;
class MekRIXTessellatePointIter;
class MekRIXTessellateTrianIter;
class MekRIXUVFaceEdgesIter2;
class MekRIXUVFaceFullVerticesIter2;
class MekRIXUVFaceMeshCurveBuffersIter2;
class MekRIXUVParam;
class MekSoftwareConfiguration;

// Hands out the cached mesh of one face under a UV key, compressed or classic, through the face buffers operations,
// for any abstract topology. It keeps its pool and views between reads. The view operations answer for the last
// successful Read only; the curve buffers of one edge and the poly buffers are not offered.
class MekUVFaceCacheReader {
 public:
  // A new reader over the topology, which must outlive it; null when it cannot be allocated. The caller deletes it.
  static MekUVFaceCacheReader* Create(const MekRIXUVAbstractTopo& topology);
  virtual ~MekUVFaceCacheReader() = default;

  virtual MekStatus Read(MekUVFaceHandle face, const MekRIXUVParam& key,
                         const MekSoftwareConfiguration* configuration) = 0;

  virtual MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*& iterator) = 0;
  virtual MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*& iterator) = 0;
  virtual unsigned GetNbPoints() const = 0;
  virtual unsigned GetNbTriangles() const = 0;
  virtual bool AreCoordsAvailable() const = 0;
  virtual bool AreNormalsAvailable() const = 0;
  virtual bool AreUVsAvailable() const = 0;
  virtual MekRIXUVFaceMeshCurveBuffersIter2* GetCurveBuffersIterator() const = 0;
  virtual MekStatus GetTriangles(unsigned& triangleCount, unsigned& boundaryCount, unsigned& innerCount,
                                 bool wantCorners, const unsigned*& corners, bool& inMeshOrder,
                                 bool& callerOwns) const = 0;
  // The face buffers without the boundary coordinates, which the boundary's edge meshes give.
  virtual MekStatus GetBuffers(bool wantBoundaryNormals, unsigned& boundaryNormalCount, const double*& boundaryNormals,
                               bool wantBoundaryUVs, unsigned& boundaryUVCount, const double*& boundaryUVs,
                               bool wantInnerCoords, unsigned& innerCoordCount, const double*& innerCoords,
                               bool wantInnerNormals, unsigned& innerNormalCount, const double*& innerNormals,
                               bool wantInnerUVs, unsigned& innerUVCount, const double*& innerUVs,
                               bool& callerOwns) const = 0;
  virtual MekStatus GetSurfParamSubdivision(unsigned& count, const unsigned char*& uBytes, unsigned& uSize,
                                            const unsigned char*& vBytes, unsigned& vSize, const unsigned*& uIndices,
                                            const unsigned*& vIndices, const unsigned*& kinds,
                                            unsigned char& callerOwns) const = 0;
  virtual MekStatus GetTessIterators(MekRIXTessellatePointIter*& points, MekRIXTessellateTrianIter*& triangles,
                                     MekRIXTessellateFaceEdgeIter*& faceEdges) = 0;
};
