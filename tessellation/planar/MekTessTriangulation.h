#pragma once

#include "platform/system/MekList.h"

class MekHLRMemoryManager;
class MekTessMemoryManager;

// Triangulates the region that closed loops bound in a plane: outlines, holes in them, islands in the holes.
//
// `xy` holds x and y of `count` points, and `edges` the two ends of as many edges, as point indexes from 0. Every point
// must have two edges; the loops may run either way and must not cross. Two may touch at a point that each has a copy
// of, which can give triangles without area there. `triangles` is replaced by three indexes for each counter-clockwise
// triangle, and is left empty when an index is out of range. `memory` is not used.
void Triangulate(MekHLRMemoryManager* memory, int count, const double* xy, const int* edges, MekRawCollint& triangles);

// Non-zero makes every triangulation describe its work on the trace stream, as the debug switch DebugTRI does.
extern "C" void TriangulateSetTrace(int value);

class MekTessTriangulation {
 public:
  MekTessTriangulation() = delete;

  // As Triangulate, with the working records in the caller's arena.
  static void Run(MekTessMemoryManager* arena, int count, const double* xy, const int* edges, MekRawCollint& triangles);
};
