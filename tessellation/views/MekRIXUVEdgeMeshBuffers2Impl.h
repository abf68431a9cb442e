#pragma once

#include "tessellation/cache/CachePooled.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf2.h"

class MekRIXUVEdgeCacheMemPool;

// The edge buffers view over one compressed edge mesh read from a cache blob. Every GetBuffers decodes afresh into
// the pool's arrays, which the next request on the same pool array overwrites; the explicit parameters and the
// subdivision bytes are the view's own. The view holds one reference on its pool.
class MekRIXUVEdgeMeshBuffers2Impl final : public MekRIXUVEdgeMeshBuffersItf2, public MekCachePooled {
 public:
  MekRIXUVEdgeMeshBuffers2Impl(MekUVEdgeHandle edge, const MekRIXUVAbstractTopo* topology,
                               MekRIXUVEdgeCacheMemPool* pool);
  ~MekRIXUVEdgeMeshBuffers2Impl() override;
  MekRIXUVEdgeMeshBuffers2Impl(const MekRIXUVEdgeMeshBuffers2Impl&) = delete;
  MekRIXUVEdgeMeshBuffers2Impl& operator=(const MekRIXUVEdgeMeshBuffers2Impl&) = delete;

  // Decodes the blob; the result of the decoding.
  MekStatus Load(MekUVEdgeHandle edge, const MekRIXUVTessCodeVersion& codeVersion, const unsigned char* blob,
                 unsigned size);

  // S_OK.
  MekStatus BeginAccess() override;
  MekStatus EndAccess() override;
  unsigned GetNbPoints() const override;
  bool AreCoordsAvailable() const override;
  bool AreTangentsAvailable() const override;
  // The subdivision bytes of a mesh of three points or more without explicit parameters; else null and 0. S_OK.
  MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const override;
  // Counts are set before the arrays are made; a failed decode answers its failure, a failed pool request
  // E_OUTOFMEMORY, and the arrays not yet made stay untouched.
  MekStatus GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords, bool wantTangents,
                       unsigned& tangentCount, const double*& tangents, bool wantParams, unsigned& paramCount,
                       const double*& params, bool& callerOwns) const override;

  MekUVEdgeHandle GetEdgeHandle() const { return _Edge; }
  const MekRIXUVCompressedEdgeMesh& GetMesh() const { return _Mesh; }

 private:
  MekStatus DecodeParams(unsigned count, const double*& params) const;
  bool RunsAgainstCurve() const;

  MekUVEdgeHandle _Edge;
  const MekRIXUVAbstractTopo* _Topology;
  MekRIXUVCompressedEdgeMesh _Mesh;
  MekRIXUVTessCodeVersion _CodeVersion;
  MekRIXUVEdgeCacheMemPool* _Pool;
};
