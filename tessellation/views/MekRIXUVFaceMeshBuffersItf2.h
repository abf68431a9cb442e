#pragma once

#include "platform/system/MekStatus.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekMathPolyBuffers;
class MekRIXTessellateFaceEdgeIter;
class MekRIXTessellatePointIter;
class MekRIXTessellateTrianIter;
class MekRIXUVFaceEdgesIter2;
class MekRIXUVFaceFullVerticesIter2;
class MekRIXUVFaceMeshCurveBuffersItf2;
class MekRIXUVFaceMeshCurveBuffersIter2;

// The buffers of one cached face mesh, as the cache accesses hand them out and the builders read them. Its B boundary
// vertices, which lie on the face's edges and are shared with their edge meshes, are numbered 0 .. B - 1, its I inner
// vertices B .. B + I - 1. When a caller-owns flag comes back false the arrays belong to the view or its memory pool
// and stay valid until the next request on that pool; when true the caller frees them. The order of the virtual
// operations is part of the interface.
class MekRIXUVFaceMeshBuffersItf2 {
 public:
  virtual ~MekRIXUVFaceMeshBuffersItf2() = default;

  // S_FALSE and null when the face has no boundary edge; the caller deletes the iterator.
  virtual MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*& iterator) = 0;
  // S_FALSE and null when the face has no vertex that is a whole loop; the caller deletes the iterator.
  virtual MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*& iterator) = 0;
  // B + I.
  virtual unsigned GetNbPoints() const = 0;
  virtual unsigned GetNbTriangles() const = 0;
  virtual bool AreCoordsAvailable() const = 0;
  virtual bool AreNormalsAvailable() const = 0;
  virtual bool AreUVsAvailable() const = 0;
  // A new iterator over the boundary edges' curve buffers, which its Release deletes; null when none can be made.
  virtual MekRIXUVFaceMeshCurveBuffersIter2* GetCurveBuffersIterator() const = 0;
  // The curve buffers of one boundary edge, which the caller deletes.
  virtual MekStatus GetCurveBuffers(MekUVEdgeHandle edge, MekRIXUVFaceMeshCurveBuffersItf2*& buffers) const = 0;
  // Three corners per triangle. When the in-mesh-order flag comes back false the caller swaps corners 1 and 2 of
  // every triangle.
  virtual MekStatus GetTriangles(unsigned& triangleCount, unsigned& boundaryCount, unsigned& innerCount,
                                 bool wantCorners, const unsigned*& corners, bool& inMeshOrder,
                                 bool& callerOwns) const = 0;
  // Coordinates and normals hold 3 doubles per vertex, UVs 2. The leading flag is ignored.
  virtual MekStatus GetBuffers(bool reserved, bool wantBoundaryCoords, unsigned& boundaryCoordCount,
                               const double*& boundaryCoords, bool wantBoundaryNormals, unsigned& boundaryNormalCount,
                               const double*& boundaryNormals, bool wantBoundaryUVs, unsigned& boundaryUVCount,
                               const double*& boundaryUVs, bool wantInnerCoords, unsigned& innerCoordCount,
                               const double*& innerCoords, bool wantInnerNormals, unsigned& innerNormalCount,
                               const double*& innerNormals, bool wantInnerUVs, unsigned& innerUVCount,
                               const double*& innerUVs, bool& callerOwns) const = 0;
  // The surface-parameter record of the inner vertices: the two compact grids, and per point its grid indices and
  // kind. E_FAIL by default.
  virtual MekStatus GetSurfParamSubdivision(unsigned& count, const unsigned char*& uBytes, unsigned& uSize,
                                            const unsigned char*& vBytes, unsigned& vSize, const unsigned*& uIndices,
                                            const unsigned*& vIndices, const unsigned*& kinds,
                                            unsigned char& callerOwns) const;
  // The combined poly buffers of a classic cache; E_FAIL by default.
  virtual MekStatus GetPolyBuffers(const MekMathPolyBuffers*& buffers) const;
  // Iterators over the cached mesh, owned by the view and reset by each call.
  virtual MekStatus GetTessIterators(MekRIXTessellatePointIter*& points, MekRIXTessellateTrianIter*& triangles,
                                     MekRIXTessellateFaceEdgeIter*& faceEdges) = 0;
  // How the cached mesh was laid out: 0 for the standard layout, else the layout sign (+1 or -1) of a mesh kept for
  // display. 0 by default.
  virtual short GetLayoutMark() const;
};
