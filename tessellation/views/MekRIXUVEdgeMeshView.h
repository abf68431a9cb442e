#pragma once

#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXUVEdgeMeshRichItf.h"

class MekRIXUVDecodedEdgeMesh;

// The rich edge-mesh view over a decoded edge mesh, of which it holds one reference. Getters answer E_FAIL for an
// index at or above the point count, or for data the mesh lacks.
class MekRIXUVEdgeMeshView final : public MekRIXUVEdgeMeshRichItf, public MekCachePooled {
 public:
  MekRIXUVEdgeMeshView(MekRIXUVDecodedEdgeMesh* mesh, MekEdge* edge);
  ~MekRIXUVEdgeMeshView() override;
  MekRIXUVEdgeMeshView(const MekRIXUVEdgeMeshView&) = delete;
  MekRIXUVEdgeMeshView& operator=(const MekRIXUVEdgeMeshView&) = delete;

  MekEdge* GetEdge() const override { return _Edge; }
  unsigned GetNbPoints() const override;
  bool AreCoordsAvailable() const override;
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override;
  bool AreTangentsAvailable() const override;
  MekStatus GetTangent(unsigned i, double& x, double& y, double& z) const override;
  bool AreParamsAvailable() const override;
  MekStatus GetNormalizedParam(unsigned i, double& t) const override;
  bool IsParamSubdivisionAvailable() const override;
  MekStatus GetParamSubdivision(MekRIXUVParamSubdivision1D& subdivision) const override;
  // A new view over the same mesh, which the caller deletes; null without memory.
  MekRIXUVEdgeMeshBasicItf* GetCopy() const override;

 private:
  MekRIXUVDecodedEdgeMesh* _Mesh;
  MekEdge* _Edge;
};
