#pragma once

#include <memory>

#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekRIXUVFaceWTData;

// The abstract topology over the working data of the UV cache path: a face handle is a MekRIXUVFaceWTData, a loop a
// MekRIXUVLoopWTData, an edge a MekRIXUVEdgeWTData, a vertex a MekVertex. Every answer is a field of the working data,
// which must outlive it, or a cache query on the real cell behind them, at the topology's resolution. Caches under
// the classic key are never found here. A null handle gives E_FAIL but in GetOrientationWrtCurve and GetMekEdge.
class MekRIXUVWTDataTopo : public MekRIXUVAbstractTopo {
 public:
  explicit MekRIXUVWTDataTopo(double resolution) : _Resolution(resolution) {}

  // The topology for reading a face's caches, at the resolution of the face's factory; null unless the environment
  // switch CheckNewCacheInterfaces was set when the library was loaded, or without a face.
  static std::unique_ptr<MekRIXUVWTDataTopo> MakeForFace(const MekRIXUVFaceWTData& face);
  static bool IsEnabled();

  double GetResolution() const override { return _Resolution; }
  MekStatus GetFaceId(MekUVFaceHandle face, unsigned& id) const override;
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
  // The face data's box, in the order it was stored.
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
  // S_FALSE for an empty buffer, S_OK when bytes came back, E_FAIL otherwise.
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                              const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                              const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const override;
  MekStatus GetClassicEdgeCache(MekUVEdgeHandle edge, const MekTessellateParamCache& key,
                                const MekSoftwareConfiguration* configuration,
                                MekTessEdgeDataCache*& cache) const override;
  MekStatus GetClassicEdgeCache(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                const MekSoftwareConfiguration* configuration,
                                MekTessEdgeDataCache*& cache) const override;
  // S_OK and the orientation unchanged for a null handle.
  MekStatus GetOrientationWrtCurve(MekUVEdgeHandle edge, short& orientation) const override;
  MekEdge* GetMekEdge(MekUVEdgeHandle edge) const override;

 private:
  double _Resolution;
};
