#pragma once

#include "platform/topology/MekTopologyLists.h"

class MekBody;

// Tessellates faces of a body into plain arrays, for display.
class MekTessTool {
 public:
  enum Result : int { kDone = 0, kNoInput = 1, kNoMemoryForTables = 2, kNoMemoryForFace = 666 };

  virtual ~MekTessTool() = default;

  // Answers a Result. Asked again for the same faces, step and sag, it only rewrites the coordinates and the normals.
  // The body and the list must stay alive and unchanged until the next call. A sag that is not positive throws.
  virtual int ComputeTessellation(MekBody* body, MekListPtrMekCell* faces, double step, double sag) = 0;

  // Each table has an entry for every face of the list, from 0; an array with a count of 0 is null. Normals point out
  // of the material, and triangles, strips and fans wind round them. Every index is three times a point's row. The
  // arrays belong to the tool, and last until it next tessellates.
  virtual void GetTessellation(int& faceCount, float (**&coordinates)[3], float (**&normals)[3], int (**&triangles)[3],
                               int**& stripNumbers, int**& stripLengths, int**& fanNumbers, int**& fanLengths,
                               int*& pointCounts, int*& triangleCounts, int*& stripCounts, int*& fanCounts) const = 0;
};
