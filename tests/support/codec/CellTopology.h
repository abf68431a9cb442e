/*
 * Lets the codec read faces, loops, edges and vertices straight from the modeller's cells through
 * the library's abstract interface. The cell queries keep no state of their own; what a test can
 * set is the resolution and the local edge meshes, both public and read at each call. Requests for
 * encoded mesh buffers are refused, so a reader has to work from the topology and those edge
 * meshes.
 */
#pragma once

// An abstract topology over the modeller's own cells: a face handle is a MekFace, a loop a MekDomain, an edge a
// MekEdge, a vertex a MekVertex. It holds no caches. Unlike the library's, it answers the edge evaluation slots, from
// the edges' p-curves, and the local edge meshes, from edge meshes a test gives it.

#include <map>
#include <vector>

#include "tessellation/views/MekRIXUVAbstractTopo.h"

class CellTopology : public MekRIXUVAbstractTopo {
 public:
  // One count serves both arrays, that of _Params, so _Positions must cover the same points in the
  // same order.
  struct LocalEdgeMesh {
    std::vector<double> _Params;
    std::vector<double> _Positions;
  };

  // A plain value that GetResolution hands out; it is not taken from a body or its factory, so a
  // test that needs another must set it.
  double _Resolution = 1e-3;
  std::map<const MekEdge*, LocalEdgeMesh> _LocalMeshes;

  double GetResolution() const override { return _Resolution; }
  MekStatus GetFaceId(MekUVFaceHandle face, unsigned& id) const override;
  MekStatus GetLoopsOfFace(MekUVFaceHandle face, MekRawCollMekUVLoopHandle& loops,
                           MekRawCollint& orientations) const override;
  // Both forms fail without touching the outputs, as there is no buffer here to point at.
  MekStatus GetFaceMeshBuffer(MekUVFaceHandle, const MekTessellateParamCache&, const MekSoftwareConfiguration*,
                              unsigned&, const unsigned char*&, MekRIXUVTessCodeVersion&) const override {
    return E_FAIL;
  }
  MekStatus GetFaceMeshBuffer(MekUVFaceHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*, unsigned&,
                              const unsigned char*&, MekRIXUVTessCodeVersion&) const override {
    return E_FAIL;
  }
  MekStatus Get2DBoundingBox(MekUVFaceHandle face, double box[4]) const override;
  MekStatus GetLoopId(MekUVLoopHandle loop, unsigned& id) const override;
  MekStatus GetEdgesInLoop(MekUVLoopHandle loop, MekRawCollMekUVEdgeHandle& edges,
                           MekRawCollint& orientations) const override;
  MekStatus GetVerticesInLoop(MekUVLoopHandle loop, MekRawCollMekUVVertexHandle& vertices) const override;
  MekStatus GetEdgeId(MekUVEdgeHandle edge, unsigned& id) const override;
  MekStatus GetVertices(MekUVEdgeHandle edge, MekUVVertexHandle& start, MekUVVertexHandle& end) const override;
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle, const MekTessellateParamCache&, const MekSoftwareConfiguration*,
                              unsigned&, const unsigned char*&, MekRIXUVTessCodeVersion&) const override {
    return E_FAIL;
  }
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*, unsigned&,
                              const unsigned char*&, MekRIXUVTessCodeVersion&) const override {
    return E_FAIL;
  }
  MekStatus GetOrientationWrtCurve(MekUVEdgeHandle edge, short& orientation) const override;
  // Announces the three (u, v) queries below, which work for an edge with a p-curve on the face.
  unsigned char IsEdgeEvalAvailable() const override { return 1; }
  MekStatus GetUvAtEdgeStart(MekUVEdgeHandle edge, MekUVFaceHandle face, double& u, double& v) const override;
  MekStatus GetUvAtEdgeEnd(MekUVEdgeHandle edge, MekUVFaceHandle face, double& u, double& v) const override;
  MekStatus GetUvOnEdge(MekUVEdgeHandle edge, MekUVFaceHandle face, unsigned count, const double* params,
                        double* uvs) const override;
  // One entry for any edge is enough to answer yes, so GetLocalEdgeMesh can still fail for an edge
  // that has none.
  unsigned char IsLocalEdgeMeshAvailable() const override { return !_LocalMeshes.empty(); }
  MekStatus GetLocalEdgeMesh(MekUVEdgeHandle edge, unsigned& count, const double*& params,
                             const double*& positions) const override;
  MekEdge* GetMekEdge(MekUVEdgeHandle edge) const override { return static_cast<MekEdge*>(edge); }
};
