#pragma once

#include "platform/system/MekStatus.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"

class MekDomain;
class MekRIXUVEdgeWTData;
class MekRIXUVWTData;
class MekVertex;

// One domain of a face: its edges in loop order with their orientations, and its full vertices, the vertices that
// stand in the loop by themselves (a vertex lying in the face). The arrays have a fixed capacity; further additions
// are ignored.
class MekRIXUVLoopWTData {
 public:
  explicit MekRIXUVLoopWTData(unsigned tag) : _Tag(tag) {}
  MekRIXUVLoopWTData(const MekRIXUVLoopWTData&) = delete;
  MekRIXUVLoopWTData& operator=(const MekRIXUVLoopWTData&) = delete;
  virtual ~MekRIXUVLoopWTData() = default;

  void SetTag(unsigned tag) { _Tag = tag; }
  unsigned GetTag() const { return _Tag; }

  // Zeroed arrays of that capacity, replacing the previous ones; nothing for 0. E_OUTOFMEMORY when refused.
  MekStatus InitEdges(unsigned n);
  MekStatus InitFullVertices(unsigned n);
  void AddEdgeWTData(MekRIXUVEdgeWTData* edge, short orientation);
  void AddFullVertex(MekVertex* vertex);
  // From 1; null and orientation 0 outside.
  MekRIXUVEdgeWTData* GetEdgeWTData(unsigned i, short& orientation) const;
  MekVertex* GetFullVertex(unsigned i) const;
  unsigned GetNbEdges() const { return _NbEdges; }
  unsigned GetNbFullVertices() const { return _NbFullVertices; }

  // Fills the loop from a face's domain: its edges, with working data made in the container for those that have
  // none, and its vertices as full vertices.
  MekStatus Init(const MekDomain* loop, MekRIXUVWTData* container);

 private:
  unsigned _Tag;
  unsigned _NbEdges = 0;
  unsigned _EdgeCapacity = 0;
  MekRIXUVArray<MekRIXUVEdgeWTData*> _Edges;
  MekRIXUVArray<short> _Orientations;
  unsigned _NbFullVertices = 0;
  unsigned _FullVertexCapacity = 0;
  MekRIXUVArray<MekVertex*> _FullVertices;
};
