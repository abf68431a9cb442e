#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"
#include "platform/topology/MekTopologyLists.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekFace;
class MekRIXUVFaceMeshRichItf;

// A set of non-null handles by open addressing. Its table keeps its size from face to face, so that a scratch that has
// met its largest face inserts without allocating.
class MekRIXFaceBoundarySeen {
 public:
  void Clear();
  // False when the handle is in the set already.
  bool Insert(const void* handle);

 private:
  void Grow();

  std::vector<const void*> _Table;
  std::size_t _Count = 0;
};

// Scratch of ComputeFaceBoundary, kept by the caller between calls.
struct MekRIXFaceBoundaryScratch {
  MekRawCollMekUVLoopHandle _Loops;
  MekRawCollint _LoopOrientations;
  MekRawCollMekUVEdgeHandle _Edges;
  MekRawCollint _EdgeOrientations;
  MekRawCollMekUVVertexHandle _Vertices;
  // The edges output so far, when each is output once.
  MekRIXFaceBoundarySeen _Seen;

  void Clear();
};

// The one place that orders a face's boundary for the codec: an edge list and a layout. The layout holds the number of
// loops, then for each loop its edge count and one entry per edge output: the edge's 1-based position in the edge list,
// negated when the loop uses the edge against its direction. Warnings go to the trace stream.
class MekRIXFaceBoundaryQuery {
 public:
  // Walks the face through an abstract topology. With the unique flag an edge is output once. A null cell cuts its
  // loop short. Full vertices are listed in a list made on first need, which the caller then owns. Answers the
  // topology's statuses; E_FAIL for a loop of unknown orientation.
  static MekStatus ComputeFaceBoundary(MekRIXFaceBoundaryScratch& scratch, const MekRIXUVAbstractTopo& topology,
                                       MekUVFaceHandle face, bool unique, MekRawCollMekUVEdgeHandle& edges,
                                       MekRawCollint* layout = nullptr,
                                       std::unique_ptr<MekRawCollMekUVVertexHandle>* fullVertices = nullptr);

  // Walks a modeller face. With check-chain, loops that do not chain set the not-chained byte; an edge used twice
  // (with the unique flag) or a loop of edges lying in the face sets the irregular byte. A layout that these make
  // invalid is rebuilt from the face mesh, which sets the rebuilt byte; without a mesh that is E_FAIL.
  static MekStatus GetAllEdges(const MekFace& face, const MekRIXUVFaceMeshRichItf* mesh, bool unique, bool checkChain,
                               MekListPtrMekCell& edges, MekRawCollint* layout, unsigned char& notChained,
                               unsigned char& irregular, unsigned char& rebuilt,
                               std::unique_ptr<MekListPtrMekCell>* fullVertices = nullptr);

  // The short forms: unique, no layout; GetAllEdges without checks or mesh.
  static MekStatus ComputeFaceBoundary(MekRIXFaceBoundaryScratch& scratch, const MekRIXUVAbstractTopo& topology,
                                       MekUVFaceHandle face, MekRawCollMekUVEdgeHandle& edges);
  static MekStatus GetAllEdges(const MekFace& face, MekListPtrMekCell& edges,
                               std::unique_ptr<MekListPtrMekCell>* fullVertices = nullptr);
};
