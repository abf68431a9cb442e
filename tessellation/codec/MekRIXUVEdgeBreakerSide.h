#pragma once

#include <cstdint>
#include <span>

#include "platform/system/MekStatus.h"

class ActiveBoundary;

// How one direction of the connectivity code sees the face: the point counts of its edge uses, their end vertices,
// the flags of its boundary and its loop description. Edge uses are numbered from 0 in the order of the face's edge
// list. The encoder's side answers from the face mesh, the decoder's from the face record.
class MekRIXUVEdgeBreakerSide {
 public:
  virtual ~MekRIXUVEdgeBreakerSide() = default;

  virtual unsigned GetNbEdges() const = 0;
  virtual unsigned GetNbPointsOnEdge(unsigned edge) const = 0;
  // The vertex numbers of the edge use's points in edge direction, as stored; null before they are.
  virtual const std::uint32_t* GetVertexNumbers(unsigned edge) const = 0;
  virtual MekStatus StoreVertexNumbers(unsigned edge, std::span<const std::uint32_t> numbers) = 0;
  virtual MekStatus Prepare() = 0;
  // The encoder marks vertices visited as they get a node; the decoder has no need to.
  virtual bool KeepsVisitedVertices() const = 0;
  // Sizes the boundary's per-vertex tables.
  virtual MekStatus SetUpBoundary(ActiveBoundary& boundary) const = 0;
  virtual bool GetW0() const = 0;
  virtual bool GetW1() const = 0;
  // The loop description, in the layout's form: the loop count, then each loop's edge count and signed references.
  virtual unsigned GetNbLoopWords() const = 0;
  virtual int GetLoopWord(unsigned i) const = 0;

  // The topological vertices at the start and end of an edge, in edge direction, for boundaries numbered by vertex.
  virtual MekStatus GetEndVertices(unsigned edge, const void*& start, const void*& end) const = 0;
  // What a boundary node carries for the k-th point of an edge (in edge direction) given the vertex number: the
  // decoder's nodes carry vertex numbers, the encoder's the mesh's point numbers.
  virtual MekStatus GetNodeVertex(unsigned edge, unsigned k, std::uint32_t number, std::uint32_t& vertex) const {
    (void)edge;
    (void)k;
    vertex = number;
    return S_OK;
  }
};
