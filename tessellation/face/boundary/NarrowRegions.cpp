// Where two edges leave a vertex at a sharp angle and bend the same way, their first chords can leave in the wrong
// order although the curves never cross. Halving both chords until the order is right tells how much finer the
// polylines must be there. The stretch over which the two sides run close together is subdivided that much, and the new
// points are proposed when the result no longer crosses.

#include <algorithm>

#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/boundary/Departure.h"
#include "tessellation/face/boundary/EdgeUseGeometry.h"
#include "tessellation/face/boundary/MekPolyLine2D.h"

namespace {

using NarrowStatus = MekPolyLine2D::NarrowStatus;

double DistanceToSegment(const MekMathPoint2D& point, const MekMathPoint2D& start, const MekMathPoint2D& end) {
  const MekMathVector2D span = end - start;
  const double fraction = span.SquareNorm() > 0 ? Dot(point - start, span) / span.SquareNorm() : 0;
  return point.DistanceTo(start + std::clamp(fraction, 0.0, 1.0) * span);
}

// One more than the number of halvings that put the chords in order; 0 when they shrink below the resolution first.
int CountSubdivisions(Departure first, Departure second) {
  int parts = 1;
  if (Dot(first._Tangent, second._Tangent) <= 0) return parts;
  const double squareResolution = MekSquare(MekTessInfo::GetMekTolerance().GetResolution());
  for (; ChordsAreSwapped(first, second); ++parts) {
    if (first.Chord().SquareNorm() < squareResolution || second.Chord().SquareNorm() < squareResolution) return 0;
    first.Halve();
    second.Halve();
  }
  return parts;
}

NarrowStatus AfterSuccess(NarrowStatus status) { return status <= 0 ? NarrowStatus(1 - status) : status; }

NarrowStatus AfterFailure(NarrowStatus status) {
  if (status == MekPolyLine2D::kNoNarrowRegion) return MekPolyLine2D::kStillTangled;
  return status == MekPolyLine2D::kTooSharp ? MekPolyLine2D::kTangledAndTooSharp : status;
}

}  // namespace

// The two sides of one vertex: the chunk that arrives there, read backwards, and the chunk that leaves.
class MekPolyLine2D::NarrowRegion {
 public:
  NarrowRegion(const MekPolyLine2D& loop, const Chunk& arriving, const Chunk& leaving)
      : _Arriving{&loop._Points[arriving._Last], -1, arriving.CountSegments()},
        _Leaving{&loop._Points[leaving._First], 1, leaving.CountSegments()} {}

  int CountParts(const MekCurve& arriving, const MekCurve& leaving) const {
    return CountSubdivisions(Departure(arriving, _Arriving[0]._W, _Arriving[1]._W),
                             Departure(leaving, _Leaving[0]._W, _Leaving[1]._W));
  }

  // Proposes the points that cut every segment of the region into so many parts, unless the sides would still cross.
  bool Subdivide(int parts, const LoopEdge& arriving, const LoopEdge& leaving, double tolerance,
                 MekEdgeCrossings& proposed) {
    FindExtent();
    MekPolyLine2D trial((_Arriving._Reached + _Leaving._Reached + 2) * (parts + 1) + 2, 2);
    MekEdgeCrossings added, crossings;
    _Leaving.AddTo(trial, leaving, parts, added);
    _Arriving.AddTo(trial, arriving, parts, added);
    if (trial.AnalyseSelfIntersecByProjection(tolerance, {}, crossings)) return false;
    proposed.insert(proposed.end(), added.begin(), added.end());
    return true;
  }

 private:
  // The points of a chunk, counted from the vertex.
  struct Side {
    const Point& operator[](int rank) const { return _Vertex[rank * _Step]; }
    const MekMathPoint2D& Here() const { return (*this)[_Reached]._Uv; }
    const MekMathPoint2D& Ahead() const { return (*this)[_Reached + 1]._Uv; }
    bool IsAtEnd() const { return _Reached == _Length; }

    void AddTo(MekPolyLine2D& polyline, const LoopEdge& use, int parts, MekEdgeCrossings& added) const {
      MekEdge* const edge = use._Edge.GetEdge();
      for (int rank = 0; rank <= _Reached; ++rank) {
        const Point& point = (*this)[rank];
        for (int part = 1; rank > 0 && part < parts; ++part) {
          const double from = (*this)[rank - 1]._W;
          const double w = from + part * (point._W - from) / parts;
          const MekMathPoint2D uv = use.UvAt(w);
          polyline.AddPoint(uv[0], uv[1], w, false, edge);
          added.push_back({edge, w});
        }
        polyline.AddPoint(point._Uv[0], point._Uv[1], point._W, rank == 0, edge);
      }
    }

    const Point* _Vertex;
    int _Step;
    int _Length;
    int _Reached = 0;
  };

  void FindExtent() {
    while (!_Arriving.IsAtEnd() && !_Leaving.IsAtEnd() && Advance()) continue;
    for (Side* side : {&_Arriving, &_Leaving})
      if (!side->IsAtEnd()) ++side->_Reached;
    if (Side& grown = _Arriving.IsAtEnd() ? _Leaving : _Arriving; !grown.IsAtEnd()) ++grown._Reached;
  }

  // Moves on along the side that lags, or along both, as long as the sides stay close.
  bool Advance() {
    constexpr double kWidthInResolutions = 100;
    const double width = kWidthInResolutions * MekTessInfo::GetMekTolerance().GetResolution();
    const MekMathPoint2D &a = _Arriving.Ahead(), &b = _Leaving.Ahead();
    const MekMathPoint2D &vertexOfA = _Arriving[0]._Uv, &vertexOfB = _Leaving[0]._Uv;
    const double bAlongA = Dot(a - vertexOfA, b - vertexOfA), aAlongB = Dot(b - vertexOfB, a - vertexOfB);
    if (bAlongA < 0 || aAlongB < 0) return false;

    const bool arrivingSteps = (a - vertexOfA).SquareNorm() <= bAlongA;
    const bool leavingSteps = !arrivingSteps || (b - vertexOfB).SquareNorm() <= aAlongB;
    const double gap = arrivingSteps && leavingSteps ? a.DistanceTo(b)
                       : arrivingSteps               ? DistanceToSegment(a, _Leaving.Here(), b)
                                                     : DistanceToSegment(b, _Arriving.Here(), a);
    if (gap > width) return false;
    _Arriving._Reached += arrivingSteps;
    _Leaving._Reached += leavingSteps;
    return true;
  }

  Side _Arriving;
  Side _Leaving;
};

MekPolyLine2D::NarrowStatus MekPolyLine2D::SolveNarrowRegion(const MekTessFace& face,
                                                             MekEdgeCrossings& proposed) const {
  NarrowStatus status = kNoNarrowRegion;
  const MekFace* modelFace = face.GetInFace();
  const MekTessDomain* loop = face.GetDomainFirst();
  if (!modelFace || !loop) return ReportNull(status);
  if (loop->_NbEdges != CountChunks()) return status;

  for (int after = 0; after < CountChunks(); ++after) {
    const int before = (after == 0 ? CountChunks() : after) - 1;
    const Chunk &arriving = _Chunks[before], &leaving = _Chunks[after];
    if (!arriving._Edge || !leaving._Edge || !arriving._Edge->GetCurve() || !leaving._Edge->GetCurve()) return status;
    if (arriving.CountSegments() == 0 || leaving.CountSegments() == 0) continue;

    NarrowRegion region(*this, arriving, leaving);
    const int parts = region.CountParts(*arriving._Edge->GetCurve(), *leaving._Edge->GetCurve());
    if (parts == 0) status = kTooSharp;
    if (parts <= 1) continue;

    const bool solved = region.Subdivide(parts, LoopEdge(*modelFace, *loop, before), LoopEdge(*modelFace, *loop, after),
                                         face.GetTolerances().GetMinDeltaUV(), proposed);
    status = solved ? AfterSuccess(status) : AfterFailure(status);
    if (CountChunks() == 2) break;
  }
  return status;
}
