#pragma once

#include <unordered_map>

#include "platform/polyhedral/MekIPolySurface.h"

// Numbers the vertices of a surface from 0 in the order of a vertex iterator, so that the vertex numbers of a mesh,
// which need neither start at 1 nor follow each other, become positions in flat arrays.
class MekPolySurfaceCompactVertexIndexMapper {
 public:
  // Walks the iterator once; the iterator is left past its end.
  MekPolySurfaceCompactVertexIndexMapper(const MekIPolySurface& surface, MekIPolySurfaceVertexIterator& iterator);

  // S_OK and the vertex's position; E_FAIL, leaving the position, for a number that the iterator did not give.
  MekStatus Map(int vertex, int& position) const;
  int GetNbVertices() const { return static_cast<int>(_Positions.size()); }

 private:
  std::unordered_map<int, int> _Positions;
};
