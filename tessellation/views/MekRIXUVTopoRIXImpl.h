#pragma once

#include "tessellation/views/MekRIXUVAbstractTopo.h"

// The abstract topology over the modeller's own cells: a face handle is a MekFace, a loop one of its domains, an edge
// a MekEdge, a vertex a MekVertex. Its cache queries read the cache attributes of the cells, matching items with the
// resolution it is made with. A null handle gives E_FAIL everywhere but in GetOrientationWrtCurve; nothing is printed.
class MekRIXUVTopoRIXImpl : public MekRIXUVAbstractTopo {
 public:
  explicit MekRIXUVTopoRIXImpl(double resolution) : _Resolution(resolution) {}

  double GetResolution() const override { return _Resolution; }
  MekStatus GetFaceId(MekUVFaceHandle face, unsigned& id) const override;
  // Each domain with the location that the face gives it.
  MekStatus GetLoopsOfFace(MekUVFaceHandle face, MekRawCollMekUVLoopHandle& loops,
                           MekRawCollint& orientations) const override;
  MekStatus GetFaceMeshBuffer(MekUVFaceHandle face, const MekTessellateParamCache& key,
                              const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                              const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const override;
  MekStatus GetFaceMeshBuffer(MekUVFaceHandle face, const MekRIXUVParam& key,
                              const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                              const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const override;
  MekStatus GetClassicFaceCache(MekUVFaceHandle face, const MekTessellateParamCache& key,
                                const MekSoftwareConfiguration* configuration,
                                MekTessFaceDataCache*& cache) const override;
  MekStatus GetClassicFaceCache(MekUVFaceHandle face, const MekRIXUVParam& key,
                                const MekSoftwareConfiguration* configuration,
                                MekTessFaceDataCache*& cache) const override;
  MekStatus GetFaceMesh(MekUVFaceHandle face, const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                        unsigned& byteCount, const unsigned char*& bytes, MekRIXUVTessCodeVersion& version,
                        MekTessFaceDataCache*& cache) const override;
  MekStatus Get2DBoundingBox(MekUVFaceHandle face, double box[4]) const override;
  MekStatus GetOrientationWrtSurface(MekUVFaceHandle face, short& orientation) const override;

  MekStatus GetLoopId(MekUVLoopHandle loop, unsigned& id) const override;
  MekStatus GetEdgesInLoop(MekUVLoopHandle loop, MekRawCollMekUVEdgeHandle& edges,
                           MekRawCollint& orientations) const override;
  MekStatus GetVerticesInLoop(MekUVLoopHandle loop, MekRawCollMekUVVertexHandle& vertices) const override;

  MekStatus GetEdgeId(MekUVEdgeHandle edge, unsigned& id) const override;
  MekStatus GetVertices(MekUVEdgeHandle edge, MekUVVertexHandle& start, MekUVVertexHandle& end) const override;
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle edge, const MekTessellateParamCache& key,
                              const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                              const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const override;
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                              const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                              const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const override;
  // With the key of the classic caches, through a classic cache access made for the cell, so that the access's
  // container mode and resolution hold.
  MekStatus GetClassicEdgeCache(MekUVEdgeHandle edge, const MekTessellateParamCache& key,
                                const MekSoftwareConfiguration* configuration,
                                MekTessEdgeDataCache*& cache) const override;
  MekStatus GetClassicEdgeCache(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                const MekSoftwareConfiguration* configuration,
                                MekTessEdgeDataCache*& cache) const override;
  MekStatus GetEdgeMesh(MekUVEdgeHandle edge, const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                        unsigned& byteCount, const unsigned char*& bytes, MekRIXUVTessCodeVersion& version,
                        MekTessEdgeDataCache*& cache) const override;
  // S_OK and the orientation unchanged for a null handle.
  MekStatus GetOrientationWrtCurve(MekUVEdgeHandle edge, short& orientation) const override;

  unsigned char IsEdgeEvalAvailable() const override { return 1; }
  MekEdge* GetMekEdge(MekUVEdgeHandle edge) const override;

  virtual MekStatus GetVertexId(MekUVVertexHandle vertex, unsigned& id) const;

 private:
  double _Resolution;
};
