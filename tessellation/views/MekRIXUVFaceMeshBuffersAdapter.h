#pragma once

#include <memory>

#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf2.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2.h"

// Second-generation face views shown through the first-generation interfaces. Each adapter owns what it wraps and
// forwards slot by slot. Without a second-generation object, statuses are E_FAIL, counts 0, queries false and IsEnd
// true. A wrapping slot asks the second generation first: its failure, or a null object, gives E_FAIL, and an adapter
// that cannot be allocated E_OUTOFMEMORY (GetCurveBuffersIterator then answers null).
class MekRIXUVFaceMeshBuffersAdapter final : public MekRIXUVFaceMeshBuffersItf, public MekCachePooled {
 public:
  MekRIXUVFaceMeshBuffersAdapter(MekFace* face, MekRIXUVFaceMeshBuffersItf2* buffers);

  // S_OK: the second generation has no bracket.
  MekStatus BeginAccess() override;
  MekStatus EndAccess() override;
  // A null face is reported through the null-check hook.
  MekFace* GetFace() const override;
  MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter*& iterator) override;
  MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter*& iterator) override;
  unsigned GetNbPoints() const override;
  unsigned GetNbTriangles() const override;
  bool AreCoordsAvailable() const override;
  bool AreNormalsAvailable() const override;
  bool AreUVsAvailable() const override;
  MekRIXUVFaceMeshCurveBuffersIter* GetCurveBuffersIterator() override;
  // The second-generation curve buffers, handed out as they are.
  MekStatus GetCurveBuffers(MekUVEdgeHandle edge, MekRIXUVFaceMeshCurveBuffersItf*& buffers) override;
  MekStatus GetTriangles(unsigned& triangleCount, unsigned& boundaryCount, unsigned& innerCount, bool wantCorners,
                         const unsigned*& corners, bool& inMeshOrder, bool& callerOwns) const override;
  MekStatus GetBuffers(bool reserved, bool wantBoundaryCoords, unsigned& boundaryCoordCount,
                       const double*& boundaryCoords, bool wantBoundaryNormals, unsigned& boundaryNormalCount,
                       const double*& boundaryNormals, bool wantBoundaryUVs, unsigned& boundaryUVCount,
                       const double*& boundaryUVs, bool wantInnerCoords, unsigned& innerCoordCount,
                       const double*& innerCoords, bool wantInnerNormals, unsigned& innerNormalCount,
                       const double*& innerNormals, bool wantInnerUVs, unsigned& innerUVCount, const double*& innerUVs,
                       bool& callerOwns) const override;
  MekStatus GetSurfParamSubdivision(unsigned& count, const unsigned char*& uBytes, unsigned& uSize,
                                    const unsigned char*& vBytes, unsigned& vSize, const unsigned*& uIndices,
                                    const unsigned*& vIndices, const unsigned*& kinds,
                                    unsigned char& callerOwns) const override;
  MekStatus GetPolyBuffers(const MekMathPolyBuffers*& buffers) const override;
  short GetLayoutMark() const override;

  MekRIXUVFaceMeshBuffersItf2* GetBuffers2() const { return _Buffers.get(); }

 private:
  MekFace* _Face;
  std::unique_ptr<MekRIXUVFaceMeshBuffersItf2> _Buffers;
};

class MekRIXUVFaceEdgesIterAdapter final : public MekRIXUVFaceEdgesIter, public MekCachePooled {
 public:
  explicit MekRIXUVFaceEdgesIterAdapter(MekRIXUVFaceEdgesIter2* iterator) : _Iterator(iterator) {}

  void Reset() override;
  bool IsEnd() const override;
  MekUVEdgeHandle Get() const override;
  MekRIXUVFaceEdgesIter* Next() override;
  unsigned GetNbEdges() const override;

 private:
  std::unique_ptr<MekRIXUVFaceEdgesIter2> _Iterator;
};

class MekRIXUVFaceFullVerticesIterAdapter final : public MekRIXUVFaceFullVerticesIter, public MekCachePooled {
 public:
  explicit MekRIXUVFaceFullVerticesIterAdapter(MekRIXUVFaceFullVerticesIter2* iterator) : _Iterator(iterator) {}

  void Reset() override;
  bool IsEnd() const override;
  MekUVVertexHandle Get() const override;
  MekRIXUVFaceFullVerticesIter* Next() override;

 private:
  std::unique_ptr<MekRIXUVFaceFullVerticesIter2> _Iterator;
};

// Releases its iterator when destroyed.
class MekRIXUVFaceMeshCurveBuffersIterAdapter final : public MekRIXUVFaceMeshCurveBuffersIter, public MekCachePooled {
 public:
  explicit MekRIXUVFaceMeshCurveBuffersIterAdapter(MekRIXUVFaceMeshCurveBuffersIter2* iterator) : _Iterator(iterator) {}

  void Release() override;
  void Reset() override;
  MekRIXUVFaceMeshCurveBuffersIter* Next() override;
  bool IsEnd() const override;
  MekUVEdgeHandle GetEdge() const override;
  MekStatus GetCounts(unsigned& vertices, unsigned& deltaVertices) override;
  MekStatus GetBuffers(bool wantIndices, unsigned& indexCount, const unsigned*& indices, bool wantSubdivision,
                       unsigned& subdivisionSize, const unsigned char*& subdivision, bool wantFirstGroup,
                       unsigned& firstCount, const double*& firstGroup, bool wantSecondGroup, unsigned& secondCount,
                       const double*& secondGroup, bool& callerOwns) override;
  MekStatus GetParams(unsigned& count, const double*& params, bool& callerOwns) override;

 private:
  ~MekRIXUVFaceMeshCurveBuffersIterAdapter() override;

  MekRIXUVFaceMeshCurveBuffersIter2* _Iterator;
};
