#pragma once

#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekRIXUVParam;
class MekSoftwareConfiguration;
class MekTessellateParamCache;

// Hands out the cached mesh of one edge, compressed or classic, through one buffers interface, for any abstract
// topology. It keeps its pool and views between reads, so that a caller reading edge after edge allocates nothing
// after the first few. The view operations answer for the last successful Read only.
class MekUVEdgeCacheReader {
 public:
  // A new reader over the topology, which must outlive it; null when it cannot be allocated. The caller deletes it.
  static MekUVEdgeCacheReader* Create(const MekRIXUVAbstractTopo& topology);
  virtual ~MekUVEdgeCacheReader() = default;

  virtual MekStatus Read(MekUVEdgeHandle edge, const MekTessellateParamCache& key,
                         const MekSoftwareConfiguration* configuration) = 0;
  virtual MekStatus Read(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                         const MekSoftwareConfiguration* configuration) = 0;

  virtual unsigned GetNbPoints() const = 0;
  virtual bool AreCoordsAvailable() const = 0;
  virtual bool AreTangentsAvailable() const = 0;
  virtual MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const = 0;
  virtual MekStatus GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords, bool wantTangents,
                               unsigned& tangentCount, const double*& tangents, bool wantParams, unsigned& paramCount,
                               const double*& params, bool& callerOwns) const = 0;
};
