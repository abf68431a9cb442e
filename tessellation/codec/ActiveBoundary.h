#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/system/MekStatus.h"

class MekRIXUVEdgeBreakerSide;

// The active boundary of one connectivity run: nodes in circular loops, numbered in creation order (the boundary loop
// by loop, then each node as the run makes it), and one handle per boundary loop. A node's number is its index. Nodes
// are never freed during a face: a removed node stays readable and is only marked dead. The tables keep their
// capacity from face to face.
class ActiveBoundary {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  struct Node {
    std::uint32_t _Vertex;
    std::uint32_t _Next;
    std::uint32_t _Prev;
    std::uint32_t _NextOfVertex;
    std::uint32_t _Loop;
    bool _Alive;
  };

  struct Loop {
    std::uint32_t _Start;
    bool _Taken;
  };

  // Empties the boundary for a face of that many vertices (the range of what nodes carry).
  void Reset(std::uint32_t nbVertices, std::uint32_t expectedNodes);

  // Builds the boundary loops from the side's loop description, numbering the boundary points; answers their count.
  MekStatus Build(MekRIXUVEdgeBreakerSide& side, std::uint32_t& nbBoundaryVertices);

  std::uint32_t NewNode(std::uint32_t vertex, std::uint32_t loop);
  void InsertAfter(std::uint32_t node, std::uint32_t added);
  // Unlinks a node; its neighbours are joined and it is marked dead.
  void Remove(std::uint32_t node);
  void Kill(std::uint32_t node) { _Nodes[node]._Alive = false; }

  Node& operator[](std::uint32_t node) { return _Nodes[node]; }
  const Node& operator[](std::uint32_t node) const { return _Nodes[node]; }
  std::uint32_t GetNbNodes() const { return static_cast<std::uint32_t>(_Nodes.size()); }
  std::uint32_t FirstNodeOf(std::uint32_t vertex) const { return _FirstOfVertex[vertex]; }
  bool HasNode(std::uint32_t vertex) const { return _FirstOfVertex[vertex] != kNone; }
  std::uint32_t GetNbVertices() const { return static_cast<std::uint32_t>(_FirstOfVertex.size()); }
  std::vector<Loop>& Loops() { return _Loops; }

  // Whether the loop through the node has at least that many nodes (checked up to 4).
  bool HasAtLeast(std::uint32_t node, int count) const;
  bool HasExactly3(std::uint32_t node) const;

 private:
  std::vector<Node> _Nodes;
  std::vector<std::uint32_t> _FirstOfVertex;
  std::vector<std::uint32_t> _LastOfVertex;
  std::vector<Loop> _Loops;
  std::vector<std::uint32_t> _Numbers;
  std::vector<std::uint32_t> _Carried;
  std::vector<std::pair<const void*, std::uint32_t>> _NumberOfVertex;
};
