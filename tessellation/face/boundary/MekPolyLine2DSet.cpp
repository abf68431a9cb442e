/*
 * Keeps the loops of one face by slot and runs the crossing tests over them, first within each
 * loop, then between loops whose boxes come near each other. The flags carry state from one call
 * to the next: the projection test reads them to pick its loops, and each analysis rewrites them.
 * Slots index polylines and flags alike.
 */
#include "tessellation/face/boundary/MekPolyLine2DSet.h"

#include <algorithm>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/MekTessFace.h"

// The flags get their full size here and never grow, so no more than `capacity` polylines may be
// appended.
MekPolyLine2DSet::MekPolyLine2DSet(int capacity, double tolerance) : _Tolerance(tolerance), _Flags(capacity, true) {
  _Polylines.reserve(capacity);
}

bool MekPolyLine2DSet::Replace(int slot, MekPolyLine2D& polyline) {
  if (slot >= static_cast<int>(_Polylines.size())) return false;
  _Polylines[slot] = std::move(polyline);
  // Without the flag, the next projection test would pass over the new polyline.
  _Flags[slot] = true;
  return true;
}

bool MekPolyLine2DSet::AnalyseSelfIntersec(MekEdgeCrossings& crossings, Test test) {
  // `crossings` is both input and output, so its edges must be taken before it is cleared.
  const MekEdgeFilter filter(crossings);
  crossings.clear();
  for (size_t slot = 0; slot < _Polylines.size(); ++slot) {
    if (test == kLineTest)
      _Flags[slot] = _Polylines[slot].AnalyseSelfIntersec(_Tolerance, crossings);
    else if (_Flags[slot])
      _Flags[slot] = _Polylines[slot].AnalyseSelfIntersecByProjection(_Tolerance, filter, crossings);
  }
  return !crossings.empty();
}

bool MekPolyLine2DSet::AnalyseMutualIntersec(MekEdgeCrossings& crossings, Test test) {
  const MekEdgeFilter filter(crossings);
  crossings.clear();
  // The projection test needs the flags as they came in: a pair is tested only when both its loops
  // were unsettled.
  const std::vector<bool> unsettled = _Flags;
  SetFlags(false);

  const double margin = test == kLineTest ? MekTessInfo::GetMekTolerance().GetResolution() : _Tolerance;
  for (const auto& [first, second] : PairsOfNearbyLoops(margin)) {
    const MekPolyLine2D& polyline = _Polylines[first];
    const bool cross = test == kLineTest ? polyline.AnalyseIntersecWith(_Polylines[second], crossings)
                                         : unsettled[first] && unsettled[second] &&
                                               polyline.AnalyseIntersecWithByProjection(_Polylines[second], _Tolerance,
                                                                                        filter, crossings);
    // Flags are only raised here, since a later pair without a crossing must not settle a loop
    // that crossed earlier.
    if (cross) _Flags[first] = _Flags[second] = true;
  }
  return !crossings.empty();
}

// A sweep along u over the boxes of the loops. The pairs come in ascending order, the lower slot first.
std::vector<std::pair<int, int>> MekPolyLine2DSet::PairsOfNearbyLoops(double margin) const {
  std::vector<std::pair<int, int>> pairs;
  if (_Polylines.size() < 2) return pairs;

  struct Loop {
    MekMathBox2D _Box;
    int _Slot;
  };
  std::vector<Loop> loops;
  loops.reserve(_Polylines.size());
  for (const MekPolyLine2D& polyline : _Polylines) loops.push_back({polyline.GetBox(), static_cast<int>(loops.size())});
  std::sort(loops.begin(), loops.end(),
            [](const Loop& a, const Loop& b) { return a._Box.GetLow()[0] < b._Box.GetLow()[0]; });

  for (auto loop = loops.begin(); loop != loops.end(); ++loop) {
    // With a box from 0 to 2 in u and a margin of 0.5, a loop starting at 2.4 is still compared;
    // one at 2.6 ends the search, as those after it start no earlier.
    const double reach = loop->_Box.GetHigh()[0] + margin;
    for (auto other = loop + 1; other != loops.end() && other->_Box.GetLow()[0] <= reach; ++other)
      if (loop->_Box.IsIntersecting(other->_Box, margin)) pairs.push_back(std::minmax(loop->_Slot, other->_Slot));
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

int MekPolyLine2DSet::SolveNarrowRegion(const MekTessFace& face, MekEdgeCrossings& proposed) const {
  proposed.clear();
  if (!face.GetTessSurface() || !face.GetSurface() || _Polylines.empty()) return ReportNull(0);
  const MekGeometryLock lock(face.GetSurface());
  // Negative statuses become 0, yet `proposed` may then still hold points from a vertex solved
  // before a too sharp one.
  return std::max<int>(_Polylines.front().SolveNarrowRegion(face, proposed), 0);
}
