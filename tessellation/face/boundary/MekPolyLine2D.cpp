// Crossings between the polylines of a face's edges. Comparing all segments would be quadratic, so boxes prune the
// work at four levels: polylines, chunks, runs of a few segments, and single segments. A box test only ever leaves out
// pairs that the segment test would not report, so the answers and their order are those of the full comparison.

#include "tessellation/face/boundary/MekPolyLine2D.h"

#include <cmath>
#include <functional>

#include "platform/math/MekMathLine2D.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/boundary/Departure.h"

namespace {

using Segment = MekPolyLine2D::Segment;

// Two places depend on this answer: the sign of the margin in IntersecSegments, and whether
// IntersecOwnChunks sets the first joint flag for chunks that are not neighbours.
bool FindsCrossingsAtSegmentEnds() {
  return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_MoreAccurate2DIntersection);
}

// The line y = slope x + intercept through a segment. An upright one gets a very large slope.
struct SlopeLine {
  // Two upright segments get this same slope, so their spread is exactly 0 and the line test drops
  // them as parallel.
  static constexpr double kUprightSlope = 1e10;

  SlopeLine(const Segment& segment, double epsilon)
      : _Segment(segment),
        _Span(segment._End - segment._Start),
        _IsUpright(TolerantEqual(segment._Start[0], segment._End[0], epsilon)),
        _Slope(_IsUpright ? kUprightSlope : _Span[1] / _Span[0]),
        _Intercept(segment._Start[1] - _Slope * segment._Start[0]) {}

  // Whether the point lies strictly inside the segment's box, once that is widened by the margin.
  bool Spans(const MekMathPoint2D& point, double margin) const {
    const MekMathBox2D box(_Segment._Start, _Segment._End);
    // Both comparisons are strict and the margin may be negative, which shrinks the box: for a
    // span from 0 to 1 and a margin of -0.01, a coordinate must lie between 0.01 and 0.99.
    return box.GetLow()[0] - margin < point[0] && point[0] < box.GetHigh()[0] + margin &&
           box.GetLow()[1] - margin < point[1] && point[1] < box.GetHigh()[1] + margin;
  }

  bool EndsAt(const MekMathPoint2D& point, double epsilon) const {
    const MekMathBox2D spot(point, point);
    return spot.IsIntersecting({_Segment._Start, _Segment._Start}, epsilon) ||
           spot.IsIntersecting({_Segment._End, _Segment._End}, epsilon);
  }

  // Measures along x, or along y for an upright segment, whose x span is too small to divide by.
  // From (0, 0) to (4, 2), a point with x = 1 gives 0.25. A segment without extent divides by zero
  // here, which IntersecSegments catches with its isfinite test.
  double FractionAt(const MekMathPoint2D& point) const {
    const int axis = _IsUpright ? 1 : 0;
    return (point[axis] - _Segment._Start[axis]) / _Span[axis];
  }

  // Held by reference, so the segment has to outlive the line. Ruler copies its end points
  // instead.
  const Segment& _Segment;
  // The order of these fields matters, because they are initialised in it: the slope reads the
  // span and the upright flag, and the intercept reads the slope.
  MekMathVector2D _Span;
  bool _IsUpright;
  double _Slope;
  double _Intercept;
};

// A segment as the projection test measures it.
struct Ruler {
  // A segment of zero length has no usable direction, so ProjectSegments turns it away by _Length
  // before it measures anything.
  explicit Ruler(const Segment& segment)
      : _Start(segment._Start),
        _End(segment._End),
        _Length(_Start.DistanceTo(_End)),
        _Direction((_End - _Start).Normalized()) {}

  // A signed distance from the start, not a fraction; callers divide by _Length where they need
  // one.
  double Along(const MekMathPoint2D& point) const { return Dot(_Direction, point - _Start); }
  // The distance from the segment's line, with a sign that tells the side. ProjectSegments relies
  // on that sign to see whether two points lie on opposite sides.
  double Aside(const MekMathPoint2D& point) const { return Cross(_Direction, point - _Start); }
  bool EndsNear(const MekMathPoint2D& point, double tolerance) const {
    return _Start.DistanceTo(point) <= tolerance || _End.DistanceTo(point) <= tolerance;
  }

  MekMathPoint2D _Start;
  MekMathPoint2D _End;
  double _Length;
  MekMathVector2D _Direction;
};

// The fractions of one segment that the projection test reports.
struct Fractions {
  void Add(double fraction) { _Values[_Count++] = fraction; }
  const double* begin() const { return _Values; }
  const double* end() const { return _Values + _Count; }

  // Add does not check for room. Three is enough because a segment gets at most two feet and one
  // crossing, or else two touching ends.
  double _Values[3];
  int _Count = 0;
};

// Drops a perpendicular from each end of the other segment onto this one. A foot may lie up to the
// tolerance beyond either end, so a fraction can fall slightly outside 0 to 1: at length 10 and
// tolerance 0.1, a foot at -0.05 gives -0.005.
void AddFeet(const Ruler& ruler, const Ruler& other, double tolerance, Fractions& fractions) {
  for (const double foot : {ruler.Along(other._Start), ruler.Along(other._End)})
    if (-tolerance < foot && foot < ruler._Length + tolerance) fractions.Add(foot / ruler._Length);
}

// Taking the cross product with the other's direction removes the unknown position on the other
// line. For (0, 0) to (4, 0) against (1, -1) to (1, 1) this gives 1 / 4 = 0.25. The divisor is not
// zero, since the caller has found the other's ends on opposite sides of a line, which rules out
// parallels. Crossings within the tolerance of an end are left out.
void AddCrossing(const Ruler& ruler, const Ruler& other, double tolerance, Fractions& fractions) {
  const double fraction =
      Cross(other._Start - ruler._Start, other._Direction) / Cross(ruler._End - ruler._Start, other._Direction);
  const double distance = fraction * ruler._Length;
  if (tolerance < distance && distance < ruler._Length - tolerance) fractions.Add(fraction);
}

// Catches an end of the other segment that rests on the inside of this one, as in a T. An end
// level with either end of this segment gives a fraction of 0 or 1 and is not added.
void AddTouchingEnds(const Ruler& ruler, const Ruler& other, double epsilon, Fractions& fractions) {
  for (const MekMathPoint2D& end : {other._Start, other._End}) {
    const double fraction = ruler.Along(end) / ruler._Length;
    if (std::abs(ruler.Aside(end)) < epsilon && 0 < fraction && fraction < 1) fractions.Add(fraction);
  }
}

void ProjectSegments(const Ruler& first, const Ruler& second, double tolerance, bool exact, Fractions& onFirst,
                     Fractions& onSecond) {
  if (first._Length <= 0 || second._Length <= 0) return;
  // Segments that meet at a common end are neighbours rather than a crossing. Asking both ends of
  // one about both ends of the other covers all four pairs.
  if (first.EndsNear(second._Start, tolerance) || first.EndsNear(second._End, tolerance)) return;

  const MekTolerance& reference = MekTessInfo::GetMekTolerance();
  const double epsilon = reference.GetLengthEpsilon();
  // The product is negative only when the ends of the second segment lie on opposite sides of the
  // first one's line. With an epsilon of 0.001, distances of 0.002 and -0.003 give -6e-6, below
  // -1e-6, and pass; 0.01 and -0.00001 give -1e-7 and go to the touching test instead. Only the
  // second's ends are tested, so the order of the arguments matters.
  if (first.Aside(second._Start) * first.Aside(second._End) < -MekSquare(epsilon)) {
    AddFeet(first, second, tolerance, onFirst);
    AddFeet(second, first, tolerance, onSecond);
    // Without the exact flag the feet alone are reported. With it, the true crossing is added, but
    // only if at least one foot was found on either segment.
    if (!exact || onFirst._Count + onSecond._Count == 0) return;
    AddCrossing(first, second, tolerance, onFirst);
    AddCrossing(second, first, tolerance, onSecond);
  } else if (std::abs(Dot(first._Direction, second._Direction)) < 1 - reference.GetDirectionEpsilon()) {
    // Nearly parallel segments never get here, so ends that lie along an overlap are not reported
    // as touching.
    AddTouchingEnds(first, second, epsilon, onFirst);
    AddTouchingEnds(second, first, epsilon, onSecond);
  }
}

}  // namespace

MekEdgeFilter::MekEdgeFilter(const MekEdgeCrossings& crossings) {
  for (const MekEdgeCrossing& crossing : crossings) _Edges.push_back(crossing._Edge);
  // Passes searches by bisection, so the list must be sorted by the same comparison that it uses.
  // std::less gives pointers a total order, which the plain operator does not promise.
  std::sort(_Edges.begin(), _Edges.end(), std::less<>());
}

bool MekEdgeFilter::Passes(const MekEdge* edge) const {
  // An empty list lets every edge pass, so an empty filter means no restriction rather than no
  // edges.
  return _Edges.empty() || std::binary_search(_Edges.begin(), _Edges.end(), edge, std::less<>());
}

// The capacity is more than a hint for reserving memory: AnalyseLoopOfTwoEdges compares it with 4
// to recognise two edges of one segment each.
MekPolyLine2D::MekPolyLine2D(int capacity, int chunkCount) : _Capacity(capacity) {
  _Points.reserve(capacity);
  _Chunks.reserve(chunkCount);
  _RunBoxes.reserve(capacity / kRunLength + 1);
}

void MekPolyLine2D::AddPoint(double u, double v, double w, bool newChunk, MekEdge* edge) {
  const MekMathPoint2D uv(u, v);
  const int index = static_cast<int>(_Points.size());
  _Points.push_back({uv, w});
  _Box.AddInside(uv);

  // The first point opens a chunk even when the caller does not ask for one. A new chunk begins at
  // its own point and the chunk before it ends one point earlier, so the segment between the two
  // belongs to neither.
  if (newChunk || _Chunks.empty()) _Chunks.push_back({edge, index, index, {}});
  _Chunks.back()._Last = index;
  _Chunks.back()._Box.AddInside(uv);

  // This must come before the next run is opened. A point at a run boundary then enters both
  // boxes, and the earlier box covers the segment that leads up to it. With runs of 8, point 8
  // would extend the first box and start the second.
  if (index > 0) _RunBoxes.back().AddInside(uv);
  if (index % kRunLength == 0) _RunBoxes.emplace_back(uv, uv);
}

// --- The line test ---

bool MekPolyLine2D::IntersecSegments(const Segment& first, const Segment& second, double& onFirst, double& onSecond) {
  const MekTolerance& reference = MekTessInfo::GetMekTolerance();
  const double epsilon = reference.GetLengthEpsilon();
  const SlopeLine a(first, epsilon), b(second, epsilon);
  const double spread = b._Slope - a._Slope;
  // Parallel lines have no single meeting point, and the divisions below would fail. Segments that
  // lie on each other are left to IntersecOverlappingSegments.
  if (TolerantZero(spread, reference.GetDirectionEpsilon())) return false;

  // Sets the two line equations equal. For y = x and y = -x + 2 the spread is -2, so x = (0 - 2) /
  // -2 = 1 and y = (0 - 2) / -2 = 1.
  const MekMathPoint2D meeting((a._Intercept - b._Intercept) / spread,
                               (a._Intercept * b._Slope - b._Intercept * a._Slope) / spread);
  const bool withEnds = FindsCrossingsAtSegmentEnds();
  const double margin = withEnds ? epsilon : -epsilon;
  if (!a.Spans(meeting, margin) || !b.Spans(meeting, margin)) return false;
  // A meeting at an end of both segments is a plain joint. An end of one on the inside of the
  // other still counts.
  if (withEnds && a.EndsAt(meeting, epsilon) && b.EndsAt(meeting, epsilon)) return false;

  // The outputs are written only from here on, so after an earlier false they keep whatever the
  // caller had in them.
  onFirst = a.FractionAt(meeting);
  onSecond = b.FractionAt(meeting);
  return std::isfinite(onFirst) && std::isfinite(onSecond);
}

bool MekPolyLine2D::IntersecOverlappingSegments(const Segment& first, const Segment& second) {
  const auto holds = [](const MekMathLine2D& line, const Segment& segment) {
    // The braces matter: minmax over a list returns values, while its two-argument form returns
    // references, which would not outlive the temporaries. Both projections must lie strictly
    // between 0 and 1, so 0.2 and 0.5 are held but 0.8 and 1.2, a partial overlap, are not.
    const auto [low, high] = std::minmax({line.Project(segment._Start), line.Project(segment._End)});
    return 0 < low && high < 1;
  };
  bool overlap = false;
  RunInObjectFrame([&] {
    const MekMathLine2D firstLine(first._Start, first._End), secondLine(second._Start, second._End);
    double onFirst, onSecond;
    overlap = firstLine.Intersect(secondLine, onFirst, onSecond) == MekMathLine2D::kCoincident &&
              (holds(firstLine, second) || holds(secondLine, first));
  });
  return overlap;
}

void MekPolyLine2D::IntersecChunks(const Chunk& chunk, const MekPolyLine2D& other, const Chunk& otherChunk,
                                   Joints joints, MekEdgeCrossings& found) const {
  const double margin = MekTessInfo::GetMekTolerance().GetResolution();
  // Collected apart so that the crossings on this chunk come first in the result and those on the
  // other chunk follow, in the same order of pairs.
  MekEdgeCrossings foundOnOther;
  ForEachSegmentNear(chunk, otherChunk._Box, margin, [&](int segment) {
    other.ForEachSegmentNear(otherChunk, BoxOf(segment), margin, [&](int otherSegment) {
      // AnalyseSelfIntersec pairs a lone chunk with itself, so a segment can come up against
      // itself here.
      const bool isItself = &other == this && otherSegment == segment;
      if (isItself || joints.Skips(chunk, segment, otherChunk, otherSegment)) return;
      double fraction, otherFraction;
      if (!IntersecSegments(SegmentAt(segment), other.SegmentAt(otherSegment), fraction, otherFraction)) return;
      found.push_back({chunk._Edge, ParameterAt(segment, fraction)});
      foundOnOther.push_back({otherChunk._Edge, other.ParameterAt(otherSegment, otherFraction)});
    });
  });
  found.insert(found.end(), foundOnOther.begin(), foundOnOther.end());
}

void MekPolyLine2D::IntersecOwnChunks(int first, int second, bool adjacent, MekEdgeCrossings& found) const {
  const Chunk& chunk = _Chunks[first];
  const Chunk& otherChunk = _Chunks[second];
  const size_t known = found.size();
  IntersecChunks(chunk, *this, otherChunk, {adjacent || !FindsCrossingsAtSegmentEnds(), CountChunks() == 2}, found);

  // The overlap test is a fallback for chunks that are not neighbours. The difference also turns
  // away the pair that closes the loop, where second is 0.
  if (found.size() > known || second - first <= 1) return;
  if (chunk.CountSegments() != 1 || otherChunk.CountSegments() != 1) return;
  if (!IntersecOverlappingSegments(SegmentAt(chunk._First), SegmentAt(otherChunk._First))) return;
  // An overlap has no single crossing point, so the middle of each segment stands for it.
  found.push_back({chunk._Edge, ParameterAt(chunk._First, 0.5)});
  found.push_back({otherChunk._Edge, ParameterAt(otherChunk._First, 0.5)});
}

bool MekPolyLine2D::AnalyseSelfIntersec(double tolerance, MekEdgeCrossings& found) const {
  // Crossings are appended to what the caller already holds, so success is judged by growth and
  // not by whether the list is empty.
  const size_t known = found.size();
  const int count = CountChunks();
  // The remainder pairs the last chunk with the first. With two chunks the same pair is compared
  // in both orders, so a crossing can be listed twice.
  for (int chunk = 0; chunk < count; ++chunk) IntersecOwnChunks(chunk, (chunk + 1) % count, true, found);
  // Takes the pairs that the loop above did not. With four chunks that one compares 0-1, 1-2, 2-3
  // and 3-0, which leaves 0-2 and 1-3; the shorter limit for chunk 0 keeps 0-3 from being compared
  // again.
  for (int first = 0; first + 2 < count; ++first)
    for (int second = first + 2; second < (first == 0 ? count - 1 : count); ++second)
      if (_Chunks[first]._Box.IsIntersecting(_Chunks[second]._Box, tolerance))
        IntersecOwnChunks(first, second, false, found);
  // Has to run last, because it looks in the list to see which edges are already reported.
  if (count == 2) AnalyseLoopOfTwoEdges(found);
  return found.size() > known;
}

// Two polylines that share both their ends can be wrong without crossing: they may lie on each other, or each on the
// wrong side of the other.
void MekPolyLine2D::AnalyseLoopOfTwoEdges(MekEdgeCrossings& found) const {
  const Chunk& leaving = _Chunks[0];
  const Chunk& arriving = _Chunks[1];
  const auto isReported = [&](const Chunk& chunk) {
    return std::any_of(found.begin(), found.end(), [&](const MekEdgeCrossing& at) { return at._Edge == chunk._Edge; });
  };
  const auto curveOf = [](const Chunk& chunk) { return chunk._Edge ? chunk._Edge->GetCurve() : nullptr; };
  if (isReported(leaving) && isReported(arriving)) return;
  // Each chunk needs a second point, since the departures below read the point after the first and
  // the one before the last.
  if (!curveOf(leaving) || !curveOf(arriving) || leaving.CountSegments() == 0 || arriving.CountSegments() == 0) return;

  const double firstW = _Points[leaving._First]._W, lastW = _Points[arriving._Last]._W;
  const Departure first(*curveOf(leaving), firstW, _Points[leaving._First + 1]._W);
  // Runs backwards from the end of the second chunk, where Departure turns the derivative round.
  // Both tangents therefore point away from the shared vertex and can be compared.
  const Departure second(*curveOf(arriving), lastW, _Points[arriving._Last - 1]._W);
  const MekMathVector turn = Cross(first._Tangent, second._Tangent);
  const double epsilon = MekTessInfo::GetMekTolerance().GetDirectionEpsilon();

  if (Dot(first._Tangent, second._Tangent) >= 0 && ChordsAreSwapped(first, second)) {
    found.push_back({leaving._Edge, firstW});
    found.push_back({arriving._Edge, lastW});
  } else if (_Capacity == 4 && turn.SquareNorm() > epsilon) {
    found.push_back({leaving._Edge, ParameterAt(leaving._First, 0.5)});
    found.push_back({arriving._Edge, ParameterAt(arriving._First, 0.5)});
  }
}

bool MekPolyLine2D::AnalyseIntersecWith(const MekPolyLine2D& other, MekEdgeCrossings& found) const {
  const double margin = MekTessInfo::GetMekTolerance().GetResolution();
  const size_t known = found.size();
  for (const Chunk& chunk : _Chunks) {
    // One test against the box of the whole other polyline saves going through its chunks.
    if (!chunk._Box.IsIntersecting(other._Box, margin)) continue;
    for (const Chunk& otherChunk : other._Chunks)
      if (chunk._Box.IsIntersecting(otherChunk._Box, margin)) IntersecChunks(chunk, other, otherChunk, {}, found);
  }
  return found.size() > known;
}

// --- The projection test ---

void MekPolyLine2D::IntersecChunksByProjection(double tolerance, const Chunk& chunk, const MekPolyLine2D& other,
                                               const Chunk& otherChunk, Joints joints, bool exact,
                                               MekEdgeCrossings& found) const {
  MekEdgeCrossings foundOnOther;
  ForEachSegmentNear(chunk, otherChunk._Box, 2 * tolerance, [&](int segment) {
    MekMathBox2D reach = BoxOf(segment);
    reach.Inflate(tolerance);
    // The margin is 0 because the box has already been inflated by the tolerance.
    other.ForEachSegmentNear(otherChunk, reach, 0, [&](int otherSegment) {
      const Segment candidate = other.SegmentAt(otherSegment);
      if (joints.Skips(chunk, segment, otherChunk, otherSegment)) return;
      // The search by boxes may still offer segments out of reach, so each candidate is tested
      // itself before the costlier projection.
      if (!reach.IsIntersecting(candidate._Start, candidate._End)) return;
      Fractions fractions, otherFractions;
      ProjectSegments(Ruler(SegmentAt(segment)), Ruler(candidate), tolerance, exact, fractions, otherFractions);
      for (const double fraction : fractions) found.push_back({chunk._Edge, ParameterAt(segment, fraction)});
      for (const double fraction : otherFractions)
        foundOnOther.push_back({otherChunk._Edge, other.ParameterAt(otherSegment, fraction)});
    });
  });
  found.insert(found.end(), foundOnOther.begin(), foundOnOther.end());
}

bool MekPolyLine2D::AnalyseSelfIntersecByProjection(double tolerance, const MekEdgeFilter& filter,
                                                    MekEdgeCrossings& found) const {
  const size_t known = found.size();
  for (int first = 0; first < CountChunks(); ++first) {
    const Chunk& chunk = _Chunks[first];
    if (!filter.Passes(chunk._Edge)) continue;
    // Starts after first, so a pair of chunks is compared once and a chunk is never compared with
    // itself.
    for (int second = first + 1; second < CountChunks(); ++second) {
      const Chunk& otherChunk = _Chunks[second];
      if (!chunk._Box.IsIntersecting(otherChunk._Box, tolerance) || !filter.Passes(otherChunk._Edge)) continue;
      // The second flag marks the pair that closes the loop. With just two chunks both flags are
      // set, as they meet at both ends.
      const Joints joints{second == first + 1, first == 0 && second == CountChunks() - 1};
      // Naming edges in the filter also switches on the exact crossings; an unrestricted search
      // reports feet and touching ends only.
      IntersecChunksByProjection(tolerance, chunk, *this, otherChunk, joints, !filter.IsEmpty(), found);
    }
  }
  return found.size() > known;
}

bool MekPolyLine2D::AnalyseIntersecWithByProjection(const MekPolyLine2D& other, double tolerance,
                                                    const MekEdgeFilter& filter, MekEdgeCrossings& found) const {
  const size_t known = found.size();
  for (const Chunk& chunk : _Chunks) {
    if (!chunk._Box.IsIntersecting(other._Box, tolerance) || !filter.Passes(chunk._Edge)) continue;
    for (const Chunk& otherChunk : other._Chunks)
      if (chunk._Box.IsIntersecting(otherChunk._Box, tolerance) && filter.Passes(otherChunk._Edge))
        IntersecChunksByProjection(tolerance, chunk, other, otherChunk, {}, false, found);
  }
  return found.size() > known;
}
