#pragma once

#include "platform/system/MekStatus.h"

// The buffers of one cached edge mesh, as the cache accesses hand them out and the builders read them. Counts are
// point counts; coordinates and tangents hold 3 doubles per point, parameters one normalised parameter per point in
// the edge's own direction. When the caller-owns flag comes back false the arrays belong to the view or its memory
// pool and stay valid until the next request on that pool; when true the caller frees them. The order of the virtual
// operations is part of the interface.
class MekRIXUVEdgeMeshBuffersItf2 {
 public:
  virtual ~MekRIXUVEdgeMeshBuffersItf2() = default;

  // Bracket a series of reads.
  virtual MekStatus BeginAccess() = 0;
  virtual MekStatus EndAccess() = 0;
  virtual unsigned GetNbPoints() const = 0;
  virtual bool AreCoordsAvailable() const = 0;
  virtual bool AreTangentsAvailable() const = 0;
  // The compact parameter subdivision; null and 0 when there is none.
  virtual MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const = 0;
  virtual MekStatus GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords, bool wantTangents,
                               unsigned& tangentCount, const double*& tangents, bool wantParams, unsigned& paramCount,
                               const double*& params, bool& callerOwns) const = 0;
};
