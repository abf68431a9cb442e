#pragma once

#include "platform/system/MekStatus.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekFace;
class MekMathPolyBuffers;
class MekRIXUVFaceEdgesIter;
class MekRIXUVFaceFullVerticesIter;
class MekRIXUVFaceMeshCurveBuffersItf;
class MekRIXUVFaceMeshCurveBuffersIter;

// The first generation of the face buffers view, which the builders still read: the second generation's operations
// (MekRIXUVFaceMeshBuffersItf2, whose comments hold) with an access bracket and the modeller face.
class MekRIXUVFaceMeshBuffersItf {
 public:
  virtual ~MekRIXUVFaceMeshBuffersItf() = default;

  virtual MekStatus BeginAccess() = 0;
  virtual MekStatus EndAccess() = 0;
  virtual MekFace* GetFace() const = 0;
  virtual MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter*& iterator) = 0;
  virtual MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter*& iterator) = 0;
  virtual unsigned GetNbPoints() const = 0;
  virtual unsigned GetNbTriangles() const = 0;
  virtual bool AreCoordsAvailable() const = 0;
  virtual bool AreNormalsAvailable() const = 0;
  virtual bool AreUVsAvailable() const = 0;
  virtual MekRIXUVFaceMeshCurveBuffersIter* GetCurveBuffersIterator() = 0;
  virtual MekStatus GetCurveBuffers(MekUVEdgeHandle edge, MekRIXUVFaceMeshCurveBuffersItf*& buffers) = 0;
  virtual MekStatus GetTriangles(unsigned& triangleCount, unsigned& boundaryCount, unsigned& innerCount,
                                 bool wantCorners, const unsigned*& corners, bool& inMeshOrder,
                                 bool& callerOwns) const = 0;
  virtual MekStatus GetBuffers(bool reserved, bool wantBoundaryCoords, unsigned& boundaryCoordCount,
                               const double*& boundaryCoords, bool wantBoundaryNormals, unsigned& boundaryNormalCount,
                               const double*& boundaryNormals, bool wantBoundaryUVs, unsigned& boundaryUVCount,
                               const double*& boundaryUVs, bool wantInnerCoords, unsigned& innerCoordCount,
                               const double*& innerCoords, bool wantInnerNormals, unsigned& innerNormalCount,
                               const double*& innerNormals, bool wantInnerUVs, unsigned& innerUVCount,
                               const double*& innerUVs, bool& callerOwns) const = 0;
  virtual MekStatus GetSurfParamSubdivision(unsigned& count, const unsigned char*& uBytes, unsigned& uSize,
                                            const unsigned char*& vBytes, unsigned& vSize, const unsigned*& uIndices,
                                            const unsigned*& vIndices, const unsigned*& kinds,
                                            unsigned char& callerOwns) const = 0;
  virtual MekStatus GetPolyBuffers(const MekMathPolyBuffers*& buffers) const = 0;
  // The layout mark of the cached mesh: 0 for the standard layout, else the layout sign of a mesh kept for display.
  virtual short GetLayoutMark() const { return 0; }
};
