#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/system/MekStatus.h"
#include "tessellation/codec/ActiveBoundary.h"

class MekRIXUVEdgeBreakerData;
class MekRIXUVEdgeBreakerSide;

// Rebuilds the triangles of a connectivity block: three vertex numbers per op, in op order, each triangle turning as
// the face does. Keep one decoder to decode many faces without allocating.
class MekRIXUVEdgeBreakerDecoder {
 public:
  // The corners must hold 3 words per op. Whatever the block holds, the result is E_FAIL or triangles whose vertex
  // numbers are below the block's vertex count.
  MekStatus DecodeTriangles(const MekRIXUVEdgeBreakerData& block, MekRIXUVEdgeBreakerSide& side,
                            std::span<std::uint32_t> corners);

 private:
  struct Split {
    std::uint32_t _Node;
    std::uint32_t _Gate;
    std::uint32_t _Rest;
  };

  ActiveBoundary _Boundary;
  std::vector<Split> _Splits;
};

// The same with a decoder of its own.
MekStatus DecodeTriangles(const MekRIXUVEdgeBreakerData& block, MekRIXUVEdgeBreakerSide& side,
                          std::span<std::uint32_t> corners);
