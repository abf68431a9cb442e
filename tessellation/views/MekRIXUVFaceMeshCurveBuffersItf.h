#pragma once

#include "platform/system/MekStatus.h"

// The curve buffers of one boundary edge of a cached face mesh: the face mesh's vertices along the edge, in the
// edge's direction, and their parameters, explicit or as a compact subdivision. The order of the virtual operations
// is part of the interface.
class MekRIXUVFaceMeshCurveBuffersItf {
 public:
  virtual ~MekRIXUVFaceMeshCurveBuffersItf() = default;

  // The edge's vertices in the face mesh.
  virtual unsigned GetNbVertices() const = 0;
  // The vertices of the face mesh along the edge that the edge's own mesh lacks.
  virtual unsigned GetNbDeltaVerticesInEdge() const { return 0; }
  // Explicit parameter i; E_FAIL when the edge has none.
  virtual MekStatus GetParam(unsigned i, double& w) const = 0;
  virtual MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const = 0;
  // Mesh-vertex indices, coordinates (3 per vertex) and normalised parameters. Arrays that the caller-owns flag
  // gives the caller are freed by it.
  virtual MekStatus GetBuffers(bool wantIndices, unsigned& indexCount, const unsigned*& indices, bool wantCoords,
                               unsigned& coordCount, const double*& coords, bool wantParams, unsigned& paramCount,
                               const double*& params, bool& callerOwns) const = 0;
};

// The second generation adds nothing.
class MekRIXUVFaceMeshCurveBuffersItf2 : public MekRIXUVFaceMeshCurveBuffersItf {};
