#pragma once

#include "platform/polyhedral/MekPolyBody.h"

// Walks the curves of a poly edge: its own polyline first, when it has one, then the lines of its faces.
//   for (MekPolyEdgeCurveIterator it(edge); !it.IsDone(); it.Next()) Use(it.GetCurve());
class MekPolyEdgeCurveIterator {
 public:
  explicit MekPolyEdgeCurveIterator(const MekPolyEdge& edge) : _Edge(&edge) {}

  void Begin() { _Current = 0; }
  bool IsDone() const { return _Current >= _Edge->GetCurves().size(); }
  void Next() { ++_Current; }
  // Not counted: the edge holds the curve.
  MekIPolyCurve* GetCurve() const { return IsDone() ? nullptr : _Edge->GetCurves()[_Current].Get(); }

 private:
  const MekPolyEdge* _Edge;
  std::size_t _Current = 0;
};
