#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"

class MekEdge;
class MekFace;
class MekRIXUVFaceMeshRichItf;
class MekVertex;

// One closed loop: its edges in order, each with its orientation in the loop.
using RebuiltLoop = std::vector<std::pair<const MekEdge*, int>>;

// Rebuilds closed loops of a face whose loops are not simple (a seam, a vertex met twice, edges that do not chain),
// for one call of the face boundary query. Simple loops are kept as they are; otherwise the loops are grown edge by
// edge, and where more than two edges meet at a vertex the face mesh tells which one follows (the fan order).
class LoopRebuilder {
 public:
  // The not-chained byte is cleared, and set again when a vertex ends two edges of the face.
  LoopRebuilder(const MekFace& face, const MekRIXUVFaceMeshRichItf& mesh, unsigned char& notChained);

  MekStatus Rebuild(std::vector<RebuiltLoop>& loops);

 private:
  struct VertexRecord {
    std::vector<const MekEdge*> _Edges;
    // The fan order: each edge that ends here followed by the edge that leaves after it; computed on demand.
    std::vector<const MekEdge*> _Fan;
    bool _FanDone = false;
    MekStatus _FanStatus = S_OK;
  };

  MekStatus TakeSimpleLoops(std::vector<RebuiltLoop>& loops);
  MekStatus GrowLoops(std::vector<RebuiltLoop>& loops);
  MekStatus NextEdge(const MekEdge& current, const MekEdge*& next);
  MekStatus ComputeFan(const MekVertex& vertex, VertexRecord& record);
  MekStatus FindPartner(const MekVertex& vertex, const VertexRecord& record, const MekEdge& incoming,
                        const MekEdge*& partner);
  void GroupMeshVertices();
  int Orientation(const MekEdge& edge) const;
  const MekVertex* StartInLoop(const MekEdge& edge) const;
  const MekVertex* EndInLoop(const MekEdge& edge) const;

  const MekFace& _Face;
  const MekRIXUVFaceMeshRichItf& _Mesh;
  unsigned char& _NotChained;
  std::vector<const MekEdge*> _EdgeList;
  std::map<const MekEdge*, int> _Orientations;
  std::vector<std::pair<const MekVertex*, VertexRecord>> _Records;
  std::map<const MekVertex*, int> _RecordOfVertex;
  // Groups of edges whose vertex lines begin or end with a mesh vertex, by mesh vertex.
  std::vector<std::vector<const MekEdge*>> _Groups;
  std::map<unsigned, int> _GroupOfMeshVertex;
  bool _GroupsDone = false;
};
