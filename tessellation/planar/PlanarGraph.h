#pragma once

// The records and the stages of the planar triangulation; MekTessTriangulation.cpp explains the method.

#include <span>
#include <vector>

#include "platform/math/MekMathPoint2D.h"
#include "platform/system/MekList.h"
#include "platform/system/MekRIXOutput.h"

class MekTessMemoryManager;

namespace Planar {

struct Edge;
struct Trapezoid;

struct Node {
  MekMathPoint2D position;
  int index;
  int edgeCount = 0;
  Edge* edges[2] = {};
};

// The order of the sweep: by x, then by y.
inline bool ComesBefore(const MekMathPoint2D& a, const MekMathPoint2D& b) {
  return a.GetX() != b.GetX() ? a.GetX() < b.GetX() : a.GetY() < b.GetY();
}

enum Side : int { kBelow = -1, kLevel = 0, kAbove = 1 };

struct Edge {
  Node* left;
  Node* right;
  Trapezoid* trapezoid = nullptr;  // The one that the edge bounds at the sweep line,
  Side trapezoidSide = kLevel;     // and where it lies.
  bool isActive = false;

  Node* OtherEnd(const Node* end) const { return end == left ? right : left; }
  // Where a node lies; next to the edge's line, the heights of the two ends decide.
  Side SideOf(const Node& node) const;
};

// The region between two edges, from the node at which it opens to the node at which it closes.
struct Trapezoid {
  int number;
  Node* start;
  Node* end = nullptr;
  Edge* upper = nullptr;
  Edge* lower = nullptr;
  // Of two, the upper one comes first.
  Trapezoid* predecessors[2] = {};
  Trapezoid* successors[2] = {};
};

// A corner of a monotone polygon, on its lower or its upper chain; the first and the last are level.
struct ChainPoint {
  const Node* node;
  Side chain;
};

// The trace stream, or null when the trace is off.
MekRIXOutput* Trace();
MekRIXOutput ErrorStream();

// Puts the nodes in the order of the sweep, and uncouples the loops that touch at a doubled point.
void OrderNodes(std::vector<Node*>& nodes);

// Cuts the region into trapezoids. False when the input proves inconsistent.
bool Sweep(MekTessMemoryManager& arena, std::span<Node* const> nodes, std::vector<Trapezoid*>& trapezoids);

// Appends the triangles of a monotone polygon whose corners come in the order of the sweep.
void TriangulateMonotone(std::span<const ChainPoint> points, MekRawCollint& triangles);

// Write "[a,b]" for an edge's node indexes, "[x,y]" for a position, and three of those for a triangle.
MekRIXOutput& operator<<(MekRIXOutput& out, const Edge& edge);
void TraceCorners(MekRIXOutput& out, const MekMathPoint2D& a, const MekMathPoint2D& b, const MekMathPoint2D& c);

}  // namespace Planar
