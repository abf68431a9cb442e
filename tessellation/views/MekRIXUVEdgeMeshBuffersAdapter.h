#pragma once

#include <memory>

#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf2.h"

// A second-generation edge buffers view shown through the first-generation interface, with its modeller edge. The
// adapter owns the view. Without one, the statuses are E_FAIL, the counts 0 and the queries false.
class MekRIXUVEdgeMeshBuffersAdapter final : public MekRIXUVEdgeMeshBuffersItf, public MekCachePooled {
 public:
  MekRIXUVEdgeMeshBuffersAdapter(MekEdge* edge, MekRIXUVEdgeMeshBuffersItf2* buffers);

  MekStatus BeginAccess() override;
  MekStatus EndAccess() override;
  // A null edge is reported through the null-check hook.
  MekEdge* GetEdge() const override;
  unsigned GetNbPoints() const override;
  bool AreCoordsAvailable() const override;
  bool AreTangentsAvailable() const override;
  MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const override;
  MekStatus GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords, bool wantTangents,
                       unsigned& tangentCount, const double*& tangents, bool wantParams, unsigned& paramCount,
                       const double*& params, bool& callerOwns) const override;

  MekRIXUVEdgeMeshBuffersItf2* GetBuffers2() const { return _Buffers.get(); }

 private:
  MekEdge* _Edge;
  std::unique_ptr<MekRIXUVEdgeMeshBuffersItf2> _Buffers;
};
