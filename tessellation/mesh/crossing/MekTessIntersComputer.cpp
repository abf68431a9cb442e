// Intersections in (u, v). Against an iso line a point's side is exact, since the points near the line have been moved
// onto it beforehand. Two segments are compared by their boxes first, and then by cross products with a margin.

#include "tessellation/mesh/crossing/MekTessIntersComputer.h"

#include <algorithm>

#include "platform/math/MekMathConstants.h"
#include "platform/math/MekMathPoint2D.h"
#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/mesh/crossing/MekTessPointIterator.h"

namespace {

// The comparison is exact, with no tolerance: 0 is answered for equality alone, so the product of
// two sides is negative only for points strictly on opposite sides.
int Sign(double value) { return (value > 0) - (value < 0); }

}  // namespace

// The tolerances are read when the object is built, so a walk over a polyline builds one and
// reuses it. The product margin is a square because a cross product of two lengths is compared
// with it.
struct MekTessIntersComputer::Margins {
  double _Box = 100 * MekTessInfo::GetMekTolerance().GetCurvatureEpsilon();
  double _Product = MekSquare(10 * MekTessInfo::GetMekTolerance().GetLengthEpsilon());
};

// --- Results ---

void MekTessIntersComputer::ResetResults() {
  // Clearing keeps the capacity for the next operation, but a pointer from GetCurrentResult must
  // not be used past this call.
  _Results.clear();
  _Cursor = 0;
}

// Grows by the present count, but by at least 20: the capacity goes from 0 to 20, 40 and 80.
// Growing moves the results, so pointers to them end here too.
void MekTessIntersComputer::ReallocateResults() {
  constexpr int kLeastGrowth = 20;
  _Results.reserve(Count() + std::max(kLeastGrowth, Count()));
}

void MekTessIntersComputer::AddIntersection(int arcOnFirst, int arcOnSecond, double paramOnFirst, double paramOnSecond,
                                            int sense) {
  if (_Results.size() == _Results.capacity()) ReallocateResults();
  _Results.emplace_back().Initialize({paramOnFirst, arcOnFirst}, {paramOnSecond, arcOnSecond}, sense);
}

// An overlap has sense 0 and fixed parameters instead of a place, so a reader must ask IsOverlap
// before using them.
void MekTessIntersComputer::AddOverlap(int arcOnFirst, int arcOnSecond) {
  if (_Results.size() == _Results.capacity()) ReallocateResults();
  _Results.emplace_back().InitOverlap(arcOnFirst, arcOnSecond);
}

// --- A polyline and an iso line ---

int MekTessIntersComputer::IntersectPolylineIsoparU(MekTessContourPtIterator* polyline, double u) {
  return IntersectPolylineIsopar(polyline, 0, u);
}

int MekTessIntersComputer::IntersectPolylineIsoparV(MekTessContourPtIterator* polyline, double v) {
  return IntersectPolylineIsopar(polyline, 1, v);
}

// The index `axis` is the coordinate held fixed, and the other one runs along the line. From (1,
// 0) to (3, 4) against u = 2 the sides are -1 and 1, t is 0.5, the running coordinate is 2 and the
// sense +1.
int MekTessIntersComputer::IntersectPolylineIsopar(MekTessContourPtIterator* polyline, int axis, double value) {
  if (!polyline) return ReportNull(0);
  ResetResults();
  const int running = 1 - axis;
  double from[2], to[2];
  // The walk starts where the iterator stands; it is not rewound here.
  polyline->GetPointUv(from);
  int fromSide = Sign(from[axis] - value);

  for (polyline->GoToNext(); !polyline->IsExhausted(); polyline->GoToNext()) {
    polyline->GetPointUv(to);
    const int toSide = Sign(to[axis] - value);
    // Strictly opposite sides mean the two coordinates differ, so the division below cannot be by
    // zero.
    if (fromSide * toSide < 0) {
      const double t = (value - from[axis]) / (to[axis] - from[axis]);
      AddIntersection(polyline->GetIdxLine(), 0, t, from[running] + (to[running] - from[running]) * t, toSide);
    } else if (fromSide == 0 && toSide == 0) {
      AddOverlap(polyline->GetIdxLine(), 0);
    } else if (fromSide == 0) {
      AddIntersection(polyline->GetIdxLine(), 0, 0.0, from[running], toSide);
    } else if (toSide == 0) {
      // Coming from below (-1) onto the line counts as heading up, hence the change of sign. Sides
      // -1, 0, 1 give +1 twice, while a mere touch, -1, 0, -1, gives +1 and then -1.
      AddIntersection(polyline->GetIdxLine(), 0, 1.0, to[running], -fromSide);
    }
    // The end of this segment starts the next one with the same side, so both judge a shared
    // vertex alike.
    std::copy_n(to, 2, from);
    fromSide = toSide;
  }
  return Count();
}

// --- Segments ---

// Solves a + t (b - a) = p + s (q - p) by Cramer's rule, and divides only once the segments are known to meet. The
// margin widens the segments when the determinant is positive, and mostly narrows them when it is negative.
MekTessIntersComputer::Meeting MekTessIntersComputer::IsIntersecting(const Margins& margins, const double a[2],
                                                                     const double b[2], const double p[2],
                                                                     const double q[2]) {
  // Both boxes are widened, so a gap has to exceed twice the margin on one axis to settle the
  // matter here.
  for (const int axis : {1, 0}) {
    if (std::max(a[axis], b[axis]) + margins._Box < std::min(p[axis], q[axis]) - margins._Box ||
        std::max(p[axis], q[axis]) + margins._Box < std::min(a[axis], b[axis]) - margins._Box)
      return kApart;
  }
  // For (0, 0) to (2, 0) and (1, -1) to (1, 1) the determinant has size 4 and both numerators size
  // 2, so both parameters come out as 0.5.
  const MekMathVector2D first = MekMathPoint2D(b) - MekMathPoint2D(a), second = MekMathPoint2D(q) - MekMathPoint2D(p);
  const MekMathVector2D offset = MekMathPoint2D(p) - MekMathPoint2D(a);
  const double determinant = Cross(first, second), t = Cross(offset, second), s = Cross(offset, first);
  const double e = margins._Product;
  // A segment of no length has a zero determinant and ends here as well. The callers treat this
  // answer like kApart.
  if (determinant >= -e && determinant <= e) return kParallel;

  const bool meet = determinant > 0 ? t >= -e && t - determinant <= e && s >= -e && s - determinant <= e
                                    : t <= e && t - determinant >= e && s <= -e && s - determinant >= e;
  if (!meet) return kApart;
  // Written only for a meeting; after another answer these members still hold older values. With a
  // positive determinant a parameter may lie outside 0 to 1, because of the margin.
  _LastParams[0] = t / determinant;
  _LastParams[1] = s / determinant;
  _LastOrientation = Sign(determinant);
  return kMeeting;
}

bool MekTessIntersComputer::IntersectPolylineSegment(MekTessPointIterator* polyline, const double startUv[2],
                                                     const MekTessPoint* start, const double endUv[2],
                                                     const MekTessPoint* end) {
  if (!polyline || !start || !end) return ReportNull(false);
  ResetResults();
  const Margins margins;
  double fromUv[2], toUv[2];
  polyline->GetPointUv(fromUv);
  const MekTessPoint* from = polyline->GetPoint();
  if (!from) return ReportNull(false);

  for (polyline->GoToNext(); !polyline->IsExhausted(); polyline->GoToNext()) {
    polyline->GetPointUv(toUv);
    const MekTessPoint* const to = polyline->GetPoint();
    // Points are compared by identity, not by coordinates: neighbours that join at a mesh point
    // are no crossing, but two different mesh points at one place are still tested.
    const bool sharesPoint = from == start || from == end || to == start || to == end;
    if (!sharesPoint && IsIntersecting(margins, startUv, endUv, fromUv, toUv) == kMeeting) {
      AddIntersection(polyline->GetIdxLine(), 0, _LastParams[0], _LastParams[1], _LastOrientation);
      return true;
    }
    std::copy_n(toUv, 2, fromUv);
    from = to;
  }
  return false;
}

// Leaves the list of results and its cursor alone, so it can be called while the results of a
// polyline operation are being read.
bool MekTessIntersComputer::IntersectSegmentSegment(const double startUv[2], const MekTessPoint* start,
                                                    const double endUv[2], const MekTessPoint* end,
                                                    const double otherStartUv[2], const MekTessPoint* otherStart,
                                                    const double otherEndUv[2], const MekTessPoint* otherEnd) {
  if (!start || !end || !otherStart || !otherEnd) return ReportNull(false);
  if (start == otherStart || start == otherEnd || end == otherStart || end == otherEnd) return false;
  return IsIntersecting(Margins(), startUv, endUv, otherStartUv, otherEndUv) == kMeeting;
}
