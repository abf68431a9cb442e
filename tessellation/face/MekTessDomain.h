#pragma once

#include <cstddef>
#include <span>

#include "tessellation/mesh/MeshRanges.h"

class MekTessContour;
class MekTessEdge;

// One connected part of what bounds a face. It and its three parallel arrays live in the container's arena.
struct MekTessDomain {
  enum Kind : int { kLoop = 0, kInnerEdges = 1, kInnerVertex = 2 };

  // In the order that has the face on the left in (u, v). An inner vertex has none.
  std::span<MekTessEdge* const> Edges() const { return {_Edges, static_cast<std::size_t>(_NbEdges)}; }
  MekTessDomain* GetNext() const { return _Next; }

  MekTessEdge** _Edges = nullptr;
  MekTessContour** _EdgeContours = nullptr;  // Each is null until the boundary is built.
  short* _Senses = nullptr;                  // +1 where the domain runs along the edge, else -1.
  int _NbEdges = 0;
  int _Capacity = 0;
  MekTessDomain* _Next = nullptr;
  Kind _Kind = kLoop;
};

// The domains of a chain that are made of edges.
class EdgeDomainRange : public SelfRange<EdgeDomainRange> {
 public:
  explicit EdgeDomainRange(MekTessDomain* first) { MoveTo(first); }

  MekTessDomain& operator*() const { return *_Current; }
  bool operator!=(RangeEnd) const { return _Current != nullptr; }
  void operator++() { MoveTo(_Current->_Next); }

 private:
  void MoveTo(MekTessDomain* domain) {
    while (domain && domain->_Kind == MekTessDomain::kInnerVertex) domain = domain->_Next;
    _Current = domain;
  }

  MekTessDomain* _Current = nullptr;
};

// The edges of all the domains of a chain; a seam comes twice.
class DomainEdgeRange : public SelfRange<DomainEdgeRange> {
 public:
  explicit DomainEdgeRange(const MekTessDomain* first) : _Domain(first) { SkipFinishedDomains(); }

  MekTessEdge* operator*() const { return _Domain->_Edges[_Index]; }
  bool operator!=(RangeEnd) const { return _Domain != nullptr; }
  void operator++() {
    ++_Index;
    SkipFinishedDomains();
  }

 private:
  void SkipFinishedDomains() {
    for (; _Domain && _Index >= _Domain->_NbEdges; _Index = 0) _Domain = _Domain->_Next;
  }

  const MekTessDomain* _Domain;
  int _Index = 0;
};
