#pragma once

#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"

class MekEdge;
class MekRIXUVParam;
class MekRIXUVTessCodeVersion;
class MekSoftwareConfiguration;
class MekTessEdgeDataCache;
class MekTessFaceDataCache;
class MekTessellateParamCache;

// Cells of an abstract topology are untyped handles; which kind a handle is depends on the operation it is passed to.
using MekUVFaceHandle = void*;
using MekUVLoopHandle = void*;
using MekUVEdgeHandle = void*;
using MekUVVertexHandle = void*;

// Growable 1-based arrays of handles. Orientations travel beside them in a MekRawCollint.
using MekRawCollMekUVLoopHandle = MekList<MekUVLoopHandle>;
using MekRawCollMekUVEdgeHandle = MekList<MekUVEdgeHandle>;
using MekRawCollMekUVVertexHandle = MekList<MekUVVertexHandle>;

// The topology through which the codec, the decoded views and the cache readers walk a face and fetch cached meshes,
// without touching modeller cells. It has no data. The order of the virtual operations is part of the interface: keep
// it when adding one. Every operation answers a status (S_OK, S_FALSE, E_FAIL) unless it names another result.
class MekRIXUVAbstractTopo {
 public:
  virtual ~MekRIXUVAbstractTopo() = default;

  virtual double GetResolution() const = 0;
  virtual MekStatus GetFaceId(MekUVFaceHandle face, unsigned& id) const = 0;
  virtual MekStatus GetLoopsOfFace(MekUVFaceHandle face, MekRawCollMekUVLoopHandle& loops,
                                   MekRawCollint& orientations) const = 0;
  virtual MekStatus GetFaceMeshBuffer(MekUVFaceHandle face, const MekTessellateParamCache& key,
                                      const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                      const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const = 0;
  virtual MekStatus GetFaceMeshBuffer(MekUVFaceHandle face, const MekRIXUVParam& key,
                                      const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                      const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const = 0;
  virtual MekStatus GetClassicFaceCache(MekUVFaceHandle face, const MekTessellateParamCache& key,
                                        const MekSoftwareConfiguration* configuration,
                                        MekTessFaceDataCache*& cache) const;
  virtual MekStatus GetClassicFaceCache(MekUVFaceHandle face, const MekRIXUVParam& key,
                                        const MekSoftwareConfiguration* configuration,
                                        MekTessFaceDataCache*& cache) const;
  virtual MekStatus GetFaceMesh(MekUVFaceHandle face, const MekRIXUVParam& key,
                                const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                const unsigned char*& bytes, MekRIXUVTessCodeVersion& version,
                                MekTessFaceDataCache*& cache) const;
  // (umin, vmin, umax, vmax) of the face.
  virtual MekStatus Get2DBoundingBox(MekUVFaceHandle face, double box[4]) const = 0;
  virtual MekStatus GetOrientationWrtSurface(MekUVFaceHandle face, short& orientation) const;

  virtual MekStatus GetLoopId(MekUVLoopHandle loop, unsigned& id) const = 0;
  virtual MekStatus GetEdgesInLoop(MekUVLoopHandle loop, MekRawCollMekUVEdgeHandle& edges,
                                   MekRawCollint& orientations) const = 0;
  virtual MekStatus GetVerticesInLoop(MekUVLoopHandle loop, MekRawCollMekUVVertexHandle& vertices) const = 0;

  virtual MekStatus GetEdgeId(MekUVEdgeHandle edge, unsigned& id) const = 0;
  virtual MekStatus GetVertices(MekUVEdgeHandle edge, MekUVVertexHandle& start, MekUVVertexHandle& end) const = 0;
  virtual MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle edge, const MekTessellateParamCache& key,
                                      const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                      const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const = 0;
  virtual MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                      const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                      const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const = 0;
  virtual MekStatus GetClassicEdgeCache(MekUVEdgeHandle edge, const MekTessellateParamCache& key,
                                        const MekSoftwareConfiguration* configuration,
                                        MekTessEdgeDataCache*& cache) const;
  virtual MekStatus GetClassicEdgeCache(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                        const MekSoftwareConfiguration* configuration,
                                        MekTessEdgeDataCache*& cache) const;
  virtual MekStatus GetEdgeMesh(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                const unsigned char*& bytes, MekRIXUVTessCodeVersion& version,
                                MekTessEdgeDataCache*& cache) const;
  virtual MekStatus GetOrientationWrtCurve(MekUVEdgeHandle edge, short& orientation) const = 0;

  // Whether the topology can place points of an edge on a face (the three operations that follow).
  virtual unsigned char IsEdgeEvalAvailable() const;
  virtual MekStatus GetUvAtEdgeStart(MekUVEdgeHandle edge, MekUVFaceHandle face, double& u, double& v) const;
  virtual MekStatus GetUvAtEdgeEnd(MekUVEdgeHandle edge, MekUVFaceHandle face, double& u, double& v) const;
  // Writes count (u, v) pairs for the given normalised edge parameters.
  virtual MekStatus GetUvOnEdge(MekUVEdgeHandle edge, MekUVFaceHandle face, unsigned count, const double* params,
                                double* uvs) const;

  // Whether the topology holds edge meshes of its own (the operation that follows).
  virtual unsigned char IsLocalEdgeMeshAvailable() const;
  // Arrays of count parameters and 3 x count positions, owned by the topology.
  virtual MekStatus GetLocalEdgeMesh(MekUVEdgeHandle edge, unsigned& count, const double*& params,
                                     const double*& positions) const;
  virtual MekEdge* GetMekEdge(MekUVEdgeHandle edge) const;
};
