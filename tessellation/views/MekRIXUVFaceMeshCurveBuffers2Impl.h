#pragma once

#include <cstdint>

#include "tessellation/cache/CachePooled.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"

class MekRIXUVCompressedFaceMesh;
class MekRIXUVFaceCacheMemPool;
class MekRIXUVFaceMeshBuffers2Impl;
struct MekRIXUVFaceEdgeRecord;

// The curve buffers of one boundary edge of a decoded face view: the edge's record and its entry in the view's edge
// table. Arrays come from the pool. It reads the view, which must outlive it, and holds one reference on the pool.
class MekRIXUVFaceMeshCurveBuffers2Impl final : public MekRIXUVFaceMeshCurveBuffersItf2, public MekCachePooled {
 public:
  MekRIXUVFaceMeshCurveBuffers2Impl(const MekRIXUVAbstractTopo* topology, MekUVEdgeHandle edge, int entry,
                                    const MekRIXUVCompressedFaceMesh& mesh, const MekRIXUVTessCodeVersion& codeVersion,
                                    const MekRIXUVFaceEdgeRecord& record, const MekRIXUVFaceMeshBuffers2Impl& view,
                                    MekRIXUVFaceCacheMemPool* pool);
  ~MekRIXUVFaceMeshCurveBuffers2Impl() override;
  MekRIXUVFaceMeshCurveBuffers2Impl(const MekRIXUVFaceMeshCurveBuffers2Impl&) = delete;
  MekRIXUVFaceMeshCurveBuffers2Impl& operator=(const MekRIXUVFaceMeshCurveBuffers2Impl&) = delete;

  // Points the buffers at another edge of the same view.
  void Retarget(MekUVEdgeHandle edge, int entry, const MekRIXUVFaceEdgeRecord& record);

  unsigned GetNbVertices() const override;
  unsigned GetNbDeltaVerticesInEdge() const override;
  MekStatus GetParam(unsigned i, double& w) const override;
  // E_FAIL for explicit parameters; null and 0 for none.
  MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const override;
  // The coordinate group stays empty: the edge's own mesh holds the points.
  MekStatus GetBuffers(bool wantIndices, unsigned& indexCount, const unsigned*& indices, bool wantCoords,
                       unsigned& coordCount, const double*& coords, bool wantParams, unsigned& paramCount,
                       const double*& params, bool& callerOwns) const override;

  // Copies into the caller's arrays: the n point numbers, the n explicit parameters (E_FAIL without them).
  MekStatus CopyIndices(unsigned* out) const;
  MekStatus CopyParams(double* out) const;

  MekUVEdgeHandle GetEdge() const { return _Edge; }
  int GetEntry() const { return _Entry; }

 private:
  const MekRIXUVAbstractTopo* _Topology;
  MekUVEdgeHandle _Edge;
  int _Entry;
  const MekRIXUVCompressedFaceMesh& _Mesh;
  MekRIXUVTessCodeVersion _CodeVersion;
  const MekRIXUVFaceEdgeRecord* _Record;
  const MekRIXUVFaceMeshBuffers2Impl& _View;
  MekRIXUVFaceCacheMemPool* _Pool;
};
