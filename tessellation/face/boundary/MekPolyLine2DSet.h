#pragma once

#include <utility>
#include <vector>

#include "tessellation/face/boundary/MekPolyLine2D.h"

// The polylines of a face's loops. A flag on each says that the loop is unsettled: it took part in a crossing, so a
// repair must build it again and analyse it again.
class MekPolyLine2DSet {
 public:
  enum Test { kLineTest = 0, kProjectionTest = 1 };

  // Every flag starts set.
  MekPolyLine2DSet(int capacity, double tolerance);

  void Append(MekPolyLine2D polyline) { _Polylines.push_back(std::move(polyline)); }
  // Answers false, and leaves the polyline with the caller, when the slot is empty.
  bool Replace(int slot, MekPolyLine2D& polyline);

  // -1 beyond the capacity.
  int GetFlag(int slot) const { return slot < static_cast<int>(_Flags.size()) ? _Flags[slot] : -1; }
  void SetFlags(bool unsettled) { _Flags.assign(_Flags.size(), unsettled); }

  // Both replace `crossings` by what they find, flag exactly the loops concerned, and answer whether there are any. The
  // projection test looks only at flagged loops and, when `crossings` comes in filled, only at the edges named there.
  bool AnalyseSelfIntersec(MekEdgeCrossings& crossings, Test test);
  bool AnalyseMutualIntersec(MekEdgeCrossings& crossings, Test test);

  // Replaces `proposed` by the points that untangle the sharp vertices of the first loop. Answers the polyline's status
  // when it is positive, else 0.
  int SolveNarrowRegion(const MekTessFace& face, MekEdgeCrossings& proposed) const;

 private:
  std::vector<std::pair<int, int>> PairsOfNearbyLoops(double margin) const;

  double _Tolerance;
  std::vector<MekPolyLine2D> _Polylines;
  std::vector<bool> _Flags;
};
