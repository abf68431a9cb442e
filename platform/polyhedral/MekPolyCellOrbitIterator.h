#pragma once

#include "platform/polyhedral/MekPolyBody.h"

// Walks the points around a poly vertex: the vertex's own point, the ends of the curves that were added to it, and the
// vertices of the meshes of its faces, in the order they came to the vertex.
//   for (MekPolyCellOrbitIterator it(vertex); !it.IsDone(); it.Next()) Use(it.GetPoint());
class MekPolyCellOrbitIterator {
 public:
  explicit MekPolyCellOrbitIterator(const MekPolyVertex& vertex) : _Vertex(&vertex) {}

  void Begin() { _Current = 0; }
  bool IsDone() const { return _Current >= _Vertex->GetPoints().size(); }
  void Next() { ++_Current; }
  // Not counted: the vertex holds the point.
  MekIPolyPoint* GetPoint() const { return IsDone() ? nullptr : _Vertex->GetPoints()[_Current].Get(); }

 private:
  const MekPolyVertex* _Vertex;
  std::size_t _Current = 0;
};
