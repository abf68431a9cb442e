#pragma once

#include <vector>

class MekPCurve;
class MekTessBarre;
class MekTessEdge;

// One face's bar along a piece of an edge. A change made to such a piece is repeated on every face that holds it.
struct MekTessEdgeBar {
  MekTessBarre* _Bar = nullptr;
  MekTessBarre* _Origin = nullptr;  // The bar that _Bar was matched from.
  MekPCurve* _PCurve = nullptr;     // Of the face use that holds _Bar.
  int _Sense = 1;                   // +1 when _Bar runs against _Origin, else -1.
  MekTessEdge* _Edge = nullptr;
};

// The first entry is the bar where the change starts, with its twin as origin and no p-curve or edge.
using MekTessEdgeBars = std::vector<MekTessEdgeBar>;
