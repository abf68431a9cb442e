#pragma once

#include "platform/system/MekStatus.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"

class MekDomain;
class MekEdgeWTData;
class MekRIXMemoryManager;
class MekVertex;
class MekWTData;

// One loop of a face in the classic working data: its edges with their orientations, and its full vertices. The
// arrays have a fixed capacity; further additions are ignored. The library makes none itself; callers may.
class MekLoopWTData {
 public:
  MekLoopWTData(MekRIXMemoryManager* memory, unsigned tag) : _MemoryManager(memory), _Tag(tag) {}
  MekLoopWTData(const MekLoopWTData&) = delete;
  MekLoopWTData& operator=(const MekLoopWTData&) = delete;
  virtual ~MekLoopWTData() = default;

  void SetTag(unsigned tag) { _Tag = tag; }
  unsigned GetTag() const { return _Tag; }
  // Zeroed arrays of that capacity; nothing for 0. E_OUTOFMEMORY when refused.
  MekStatus InitEdges(unsigned n);
  MekStatus InitFullVertices(unsigned n);
  void AddEdgeWTData(MekEdgeWTData* edge, short orientation);
  void AddFullVertex(MekVertex* vertex);
  // From 1; null (and orientation 0) outside.
  MekEdgeWTData* GetEdgeWTData(unsigned i, short& orientation) const;
  MekVertex* GetFullVertex(unsigned i) const;
  unsigned GetNbEdges() const { return _NbEdges; }
  unsigned GetNbFullVertices() const { return _NbFullVertices; }
  // The loop's edges in order with their orientations, each with a record in the container's edge table (made when
  // missing). E_FAIL without loop or container.
  MekStatus Init(const MekDomain* loop, MekWTData* container);

 private:
  MekRIXMemoryManager* _MemoryManager;
  unsigned _Tag;
  unsigned _NbEdges = 0;
  unsigned _EdgeCapacity = 0;
  MekRIXUVArray<MekEdgeWTData*> _Edges;
  MekRIXUVArray<short> _Orientations;
  unsigned _NbFullVertices = 0;
  unsigned _FullVertexCapacity = 0;
  MekRIXUVArray<MekVertex*> _FullVertices;
};
