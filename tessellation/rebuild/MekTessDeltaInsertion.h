#pragma once

#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"

// The texts a family prints for a vertex number out of range and for a bar that no triangle or two triangles share
// in a way that cannot be split.
struct MekTessDeltaMessages {
  const char* _NotValidSize = nullptr;
  const char* _NonManifold = nullptr;
};

// The insertion of a delta vertex into a boundary bar of a rebuilt face, shared by both families' rebuilds.
class MekTessDeltaInsertion {
 public:
  // Splits the first triangle of a's list that also uses b at the new vertex on bar (a, b), keeping its winding, and
  // appends the other half as triangle lastTriangle + 1. Triangles are three vertex numbers each, room for
  // triangleCapacity of them; lists[v] holds the numbers of the triangles at vertex v, for listCount vertices.
  // E_FAIL, with the family's error, for a vertex or triangle out of range; S_OK with nothing changed, and the
  // family's warning, when no triangle holds the bar or a and b are one vertex.
  static MekStatus AddDelta(unsigned* triangles, unsigned triangleCapacity, int newVertex, int& lastTriangle, int a,
                            int b, MekRawCollint* lists, unsigned listCount, const MekTessDeltaMessages& messages);
};
