#pragma once

#include <algorithm>
#include <vector>

#include "platform/math/MekMathBox2D.h"

class MekEdge;
class MekTessFace;

// A curve parameter at which an edge should get a point, so that its polyline stops crossing another.
struct MekEdgeCrossing {
  MekEdge* _Edge;
  double _W;

  bool operator==(const MekEdgeCrossing&) const = default;
};
using MekEdgeCrossings = std::vector<MekEdgeCrossing>;

// The edges that an analysis is limited to. An empty filter lets every edge pass.
class MekEdgeFilter {
 public:
  MekEdgeFilter() = default;
  explicit MekEdgeFilter(const MekEdgeCrossings& crossings);

  bool IsEmpty() const { return _Edges.empty(); }
  bool Passes(const MekEdge* edge) const;

 private:
  std::vector<const MekEdge*> _Edges;
};

// The polyline of one boundary loop in (u, v). It has one chunk of points for each edge use; a chunk starts where the
// one before it ends, and no segment joins two chunks.
//
// There are two tests. The line test reports where two segments cross. The projection test works within a tolerance,
// and reports on each segment the feet of the other one's ends. Every analysis appends to `found` and answers whether
// it appended anything.
class MekPolyLine2D {
 public:
  // `capacity` is the number of points to come.
  MekPolyLine2D(int capacity, int chunkCount);

  // The first point of a chunk sets `newChunk` and names the chunk's edge.
  void AddPoint(double u, double v, double w, bool newChunk, MekEdge* edge);
  const MekMathBox2D& GetBox() const { return _Box; }

  bool AnalyseSelfIntersec(double tolerance, MekEdgeCrossings& found) const;
  bool AnalyseIntersecWith(const MekPolyLine2D& other, MekEdgeCrossings& found) const;
  // With a filter that is not empty, the crossings themselves are reported as well.
  bool AnalyseSelfIntersecByProjection(double tolerance, const MekEdgeFilter& filter, MekEdgeCrossings& found) const;
  bool AnalyseIntersecWithByProjection(const MekPolyLine2D& other, double tolerance, const MekEdgeFilter& filter,
                                       MekEdgeCrossings& found) const;

  // For the face's first loop: at each sharp vertex whose chords leave in the wrong order, proposes points that
  // untangle the two sides. The status is positive when a vertex was solved and no later one was too sharp.
  enum NarrowStatus {
    kTangledAndTooSharp = -3,
    kStillTangled = -2,
    kTooSharp = -1,
    kNoNarrowRegion = 0,
    kSolved = 1,
    kSolvedAfterTooSharp = 2,
    kSolvedAfterTangled = 3,
    kSolvedAfterBoth = 4,
  };
  NarrowStatus SolveNarrowRegion(const MekTessFace& face, MekEdgeCrossings& proposed) const;

  struct Segment {
    MekMathPoint2D _Start;
    MekMathPoint2D _End;
  };
  // Whether two segments cross other than at a shared end, and at which fraction of each.
  static bool IntersecSegments(const Segment& first, const Segment& second, double& onFirst, double& onSecond);
  // Whether one of two segments on the same line lies strictly inside the other.
  static bool IntersecOverlappingSegments(const Segment& first, const Segment& second);

 private:
  class NarrowRegion;

  struct Point {
    MekMathPoint2D _Uv;
    double _W;
  };

  // Segment i joins the points i and i + 1, so the segments of a chunk are those from _First up to _Last, excluded.
  struct Chunk {
    MekEdge* _Edge;
    int _First;
    int _Last;
    MekMathBox2D _Box;

    int CountSegments() const { return _Last - _First; }
  };

  // The pairs of segments that meet at a vertex and are not to be tested.
  struct Joints {
    bool _LastToFirst = false;
    bool _FirstToLast = false;

    bool Skips(const Chunk& first, int segment, const Chunk& second, int otherSegment) const {
      return (_LastToFirst && segment == first._Last - 1 && otherSegment == second._First) ||
             (_FirstToLast && segment == first._First && otherSegment == second._Last - 1);
    }
  };

  static constexpr int kRunLength = 8;

  int CountChunks() const { return static_cast<int>(_Chunks.size()); }
  Segment SegmentAt(int segment) const { return {_Points[segment]._Uv, _Points[segment + 1]._Uv}; }
  MekMathBox2D BoxOf(int segment) const { return {_Points[segment]._Uv, _Points[segment + 1]._Uv}; }
  double ParameterAt(int segment, double fraction) const {
    return _Points[segment]._W + fraction * (_Points[segment + 1]._W - _Points[segment]._W);
  }

  // Visits, in order, the segments of the chunk whose boxes come within the margin of `box`.
  template <class Visit>
  void ForEachSegmentNear(const Chunk& chunk, const MekMathBox2D& box, double margin, Visit visit) const {
    for (int segment = chunk._First; segment < chunk._Last;) {
      const int run = segment / kRunLength;
      const int runEnd = std::min((run + 1) * kRunLength, chunk._Last);
      if (_RunBoxes[run].IsIntersecting(box, margin))
        for (; segment < runEnd; ++segment)
          if (BoxOf(segment).IsIntersecting(box, margin)) visit(segment);
      segment = runEnd;
    }
  }

  void IntersecChunks(const Chunk& chunk, const MekPolyLine2D& other, const Chunk& otherChunk, Joints joints,
                      MekEdgeCrossings& found) const;
  void IntersecOwnChunks(int first, int second, bool adjacent, MekEdgeCrossings& found) const;
  void IntersecChunksByProjection(double tolerance, const Chunk& chunk, const MekPolyLine2D& other,
                                  const Chunk& otherChunk, Joints joints, bool exact, MekEdgeCrossings& found) const;
  void AnalyseLoopOfTwoEdges(MekEdgeCrossings& found) const;

  int _Capacity;
  std::vector<Point> _Points;
  std::vector<Chunk> _Chunks;
  std::vector<MekMathBox2D> _RunBoxes;  // One for every kRunLength segments.
  MekMathBox2D _Box;
};
