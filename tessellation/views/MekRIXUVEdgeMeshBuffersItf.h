#pragma once

#include "platform/system/MekStatus.h"

class MekEdge;

// The first generation of the edge buffers view, which the builders still read: the second generation's operations
// (MekRIXUVEdgeMeshBuffersItf2) with the modeller edge.
class MekRIXUVEdgeMeshBuffersItf {
 public:
  virtual ~MekRIXUVEdgeMeshBuffersItf() = default;

  virtual MekStatus BeginAccess() = 0;
  virtual MekStatus EndAccess() = 0;
  virtual MekEdge* GetEdge() const = 0;
  virtual unsigned GetNbPoints() const = 0;
  virtual bool AreCoordsAvailable() const = 0;
  virtual bool AreTangentsAvailable() const = 0;
  virtual MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const = 0;
  virtual MekStatus GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords, bool wantTangents,
                               unsigned& tangentCount, const double*& tangents, bool wantParams, unsigned& paramCount,
                               const double*& params, bool& callerOwns) const = 0;
};
