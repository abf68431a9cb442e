#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"
#include "platform/topology/MekTopologyLists.h"
#include "tessellation/codec/ActiveBoundary.h"

class MekRIXUVFaceMeshRichItf;
class MekRIXUVTessCodeVersion;

// What an encoding gives: one op per triangle, the node number of each S op, the mesh point numbers of the inner
// vertices in the order the C ops bring them, the loop description used, and W0.
struct MekRIXUVEdgeBreakerResult {
  std::vector<std::uint32_t> _Ops;
  std::vector<std::uint32_t> _SplitNodes;
  std::vector<std::uint32_t> _InnerPoints;
  std::vector<int> _Loops;
  std::uint32_t _W0 = 0;
  std::uint32_t _NbBoundaryVertices = 0;

  void Clear();
};

// Encodes the triangles of a face mesh as connectivity ops, walking them from the face's boundary loops.
class MekRIXUVEdgeBreakerEncoder {
 public:
  // The edges are the face's edge list, the layout its loop description (as the face boundary query gives it). The
  // map receives, for each vertex number, the mesh's point number. The mesh is walked as the face turns.
  MekStatus EncodeFace(const MekRIXUVFaceMeshRichItf& mesh, const MekRIXUVTessCodeVersion& version,
                       const MekListPtrMekCell& edges, const MekRawCollint& layout, bool w0, bool w1,
                       std::vector<std::uint32_t>& map, MekRIXUVEdgeBreakerResult& result);

 private:
  ActiveBoundary _Boundary;
};
