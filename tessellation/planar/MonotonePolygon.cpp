// The corners of a monotone polygon are met from left to right. Those that still lack triangles form a concave chain,
// kept on a stack. A corner on the other chain sees all of them; one on the same chain cuts off the last few.

#include <algorithm>
#include <utility>

#include "tessellation/core/MekTessInfo.h"
#include "tessellation/planar/PlanarGraph.h"

namespace Planar {
namespace {

class MonotonePolygon {
 public:
  MonotonePolygon(std::span<const ChainPoint> points, MekRawCollint& triangles)
      : _Points(points), _Last(static_cast<int>(points.size()) - 1), _Triangles(triangles) {}

  void Triangulate() {
    if (_Last == 2) return AddTriangle(0, 1, 2);
    int lastOnLower = 0, lastOnUpper = 0;
    _Stack = {0, 1};
    for (int corner = 1; corner < _Last; ++corner) {
      const int predecessor = std::exchange(_Points[corner].chain == kBelow ? lastOnLower : lastOnUpper, corner);
      if (corner == 1) continue;
      if (predecessor == _Stack.front()) {
        JoinToWholeStack(corner);
        _Stack = {_Stack.back(), corner};
      } else if (predecessor == _Stack.back()) {
        CutOffConvexCorners(corner);
        _Stack.push_back(corner);
      }
    }
    if (_Last > 2) JoinToWholeStack(_Last);
    if (_TriangleCount != _Last - 1) ReportWrongCount();
  }

 private:
  const MekMathPoint2D& At(int corner) const { return _Points[corner].node->position; }

  void JoinToWholeStack(int corner) {
    for (std::size_t rank = 1; rank < _Stack.size(); ++rank) AddTriangle(_Stack[rank - 1], corner, _Stack[rank]);
  }

  void CutOffConvexCorners(int corner) {
    const double flat = 100 * MekTessInfo::GetMekTolerance().GetSquareResolution();
    for (; _Stack.size() >= 2; _Stack.pop_back()) {
      const int before = _Stack[_Stack.size() - 2], top = _Stack.back();
      const auto [left, right] = std::minmax(At(before), At(top), ComesBefore);
      const double height = Cross(right - left, At(corner) - left);
      const bool turnsInward = _Points[corner].chain == kAbove ? height < -flat : height > flat;
      // Left on the stack, a doubled point would hide the turn that the chain makes there.
      const bool isDoubled = At(top) == At(before) || At(top) == At(corner);
      if (!turnsInward && !isDoubled) return;
      AddTriangle(before, corner, top);
    }
  }

  void AddTriangle(int a, int b, int c) {
    if (!(Cross(At(b) - At(a), At(c) - At(b)) > 0)) std::swap(a, c);
    for (const int corner : {a, b, c}) _Triangles.Append(_Points[corner].node->index);
    ++_TriangleCount;
    if (MekRIXOutput* trace = Trace()) {
      *trace << "Triangle [" << _Points[a].node->index << ',' << _Points[b].node->index << ',' << _Points[c].node->index
             << "] ";
      TraceCorners(*trace, At(a), At(b), At(c));
    }
  }

  // Writes the polygon in a form that can be pasted into a test.
  void ReportWrongCount() const {
    MekRIXOutput errors = ErrorStream();
    errors << "Probleme dans la triangulation monotone\nnPts=" << _Last + 1 << "\nnTri=" << _TriangleCount << '\n';
    errors << "double pts[] = {" << At(0)[0] << ", " << At(0)[1];
    for (int corner = 1; corner <= _Last; ++corner)
      if (_Points[corner].chain != kAbove) errors << ", " << At(corner)[0] << ", " << At(corner)[1];
    for (int corner = _Last; corner > 0; --corner)
      if (_Points[corner].chain == kAbove) errors << ", " << At(corner)[0] << ", " << At(corner)[1];
    errors << "};\n";
  }

  std::span<const ChainPoint> _Points;
  int _Last;
  MekRawCollint& _Triangles;
  int _TriangleCount = 0;
  std::vector<int> _Stack;
};

}  // namespace

void TriangulateMonotone(std::span<const ChainPoint> points, MekRawCollint& triangles) {
  if (MekRIXOutput* trace = Trace()) *trace << "Triangulate Monotone sur " << points.size() << " points\n";
  MonotonePolygon(points, triangles).Triangulate();
}

}  // namespace Planar
