// An edge is sampled once for all its faces, with no regard for the edges next to it. In the (u, v) of a face two
// polylines can therefore cross although their curves do not, and no domain can be built from them. Both operations
// here draw the loops as polylines, look for crossings, and add points to the edges where they are found.
//
// AnalyseIntersec makes one attempt, and only touches the edges when a trial drawing with the new points is clean.
// AnalyseAndSolveIntersec adds points at once, pass after pass, until nothing crosses or no point fits any more.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekRevolutionSurface.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/boundary/EdgeUseGeometry.h"
#include "tessellation/face/boundary/MekPolyLine2DSet.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"

namespace {

// Reported crossings become new edge points through a cycle of drawing and analysis. LoopDrawer
// walks the points of each edge use in step with their surface samples, and MekPolyLine2DSet
// analyses the resulting polylines. What it finds goes into _Crossings, which the next drawing
// reads through _Pending. The subclasses differ in DrawBetween: SingleAttempt records the extra
// points and inserts them later, while RepeatedRepair inserts them as it draws. The flag here is
// read once, when the program's statics are initialised.
const bool kFixesApexNormals = MekTessSwitches::ReadEnvironmentFlag("MekTessVisuCone");

double Resolution() { return MekTessInfo::GetMekTolerance().GetResolution(); }

int CountPoints(const MekTessDomain& loop) {
  int count = 0;
  for (const MekTessEdge* edge : loop.Edges()) count += edge->GetCountPoints();
  return count;
}

// Two edges with only their ends draw the same segment there and back: two halves of a circle
// would enclose nothing. The shared vertices count once for each edge, hence 4.
bool IsTwoSegments(const MekTessDomain& loop) { return loop._NbEdges == 2 && CountPoints(loop) == 4; }

const MekMathAxis* AxisSystemOf(const MekSurface* surface) {
  if (const auto* revolution = MekCast<MekRevolutionSurface>(surface)) return &revolution->GetAxis();
  const auto* cone = MekCast<MekCone>(surface);
  return cone ? &cone->GetAxis() : nullptr;
}

// The two edge uses that meet at an apex have different normals there. For display, both get the same one.
void FixApexNormal(const MekSurface* surface, MekTessPointOnSurface* arriving, MekTessPointOnSurface& leaving) {
  constexpr double kVisibleAngle = 0.1;
  const MekMathAxis* axis = AxisSystemOf(surface);
  if (!arriving || !axis || arriving->GetNormal().GetAngleTo(leaving.GetNormal()) <= kVisibleAngle) return;
  // Samples at the same (u, v) are left alone. At an apex the two differ, since one point in space
  // covers a whole stretch of parameters there.
  if (std::abs(arriving->GetParamU() - leaving.GetParamU()) <= Resolution() &&
      std::abs(arriving->GetParamV() - leaving.GetParamV()) <= Resolution())
    return;
  // Both samples get the second axis direction or its opposite, whichever lies on the side of the
  // leaving normal: a dot product of -0.3 picks the opposite.
  const MekMathVector direction = axis->GetSecondDirection();
  leaving.SetNormal(Dot(direction, leaving.GetNormal()) < 0 ? -direction : direction);
  arriving->SetNormal(leaving.GetNormal());
}

// Draws the loops of a face as polylines. What else goes between the points of an edge is up to the subclass.
class LoopDrawer {
 public:
  explicit LoopDrawer(MekTessFace& face) : _Face(face) {}
  virtual ~LoopDrawer() = default;

 protected:
  // After a failure, `_Failure` holds the answer of the whole operation.
  std::optional<MekPolyLine2D> Draw(const MekTessDomain& loop, int extraPoints) {
    MekPolyLine2D polyline(CountPoints(loop) + extraPoints, loop._NbEdges);
    for (int index = 0; index < loop._NbEdges; ++index) {
      const LoopEdge use(*_Face.GetInFace(), loop, index);
      if (use._Edge.GetCountPoints() == 0) continue;
      if (!use.StartPoint() || !use.EndPoint()) {
        MekRIXnull();
        return std::nullopt;
      }
      MekTessPointOnSurface* const sample = use.StartSample();
      if (!sample) {
        _Failure = MekTessFace::kNoSurfacePoint;
        return std::nullopt;
      }
      if (kFixesApexNormals && &loop == _Face.GetDomainFirst()) {
        const LoopEdge previous(*_Face.GetInFace(), loop, (index == 0 ? loop._NbEdges : index) - 1);
        FixApexNormal(_Face.GetSurface(), previous._Edge.GetCountPoints() ? previous.EndSample() : nullptr, *sample);
      }
      DrawUse(use, sample, polyline);
    }
    return polyline;
  }

  virtual void DrawUse(const LoopEdge& use, const MekTessPointOnSurface* sample, MekPolyLine2D& polyline) {
    // Has to be set before ListPending, whose sort relies on ComesBefore.
    _Direction = use.StartPoint()->GetParameter() < use.EndPoint()->GetParameter() ? 1 : -1;
    ListPending(use);
    MekTessPointOnCurve* point = use.StartPoint();
    for (bool first = true; point && sample; first = false) {
      polyline.AddPoint(sample->GetParamU(), sample->GetParamV(), point->GetParameter(), first, use._Edge.GetEdge());
      // Both successors are fetched before DrawBetween, which may insert points after this one.
      // Fetched later, the walk could meet an inserted point, draw it twice and fall out of step
      // with the samples.
      MekTessPointOnCurve* const next = use.After(*point);
      sample = use.After(*sample);
      if (next && sample) DrawBetween(use, point, *next, polyline);
      point = next;
    }
  }

  virtual void DrawBetween(const LoopEdge& use, MekTessPointOnCurve* point, MekTessPointOnCurve& next,
                           MekPolyLine2D& polyline) = 0;

  // Order along the use, not by value: where the parameter falls, 5 comes before 3, since -5 < -3.
  // Of two equal parameters, neither comes before the other.
  bool ComesBefore(double w, double other) const { return _Direction * w < _Direction * other; }

  static void DrawAt(const LoopEdge& use, double w, MekPolyLine2D& polyline) {
    const MekMathPoint2D uv = use.UvAt(w);
    polyline.AddPoint(uv[0], uv[1], w, false, use._Edge.GetEdge());
  }

  // The first loops of the chain of domains.
  template <class Visit>
  bool ForEachLoop(Visit visit) const {
    const MekTessDomain* loop = _Face.GetDomainFirst();
    for (int slot = 0; loop && slot < _Face.GetNbLoop(); ++slot, loop = loop->_Next)
      if (!visit(slot, *loop)) return false;
    return true;
  }

  MekTessFace& _Face;
  MekEdgeCrossings _Crossings;
  // The parameters that `_Crossings` has for the use being drawn; the next one along the use is at the back.
  std::vector<double> _Pending;
  MekTessFace::CrossingResult _Failure = MekTessFace::kNoCrossing;

 private:
  void ListPending(const LoopEdge& use) {
    _Pending.clear();
    // Matches by edge, not by use, so an edge that the face uses twice has the parameter pending
    // in both uses.
    for (const MekEdgeCrossing& crossing : _Crossings)
      if (crossing._Edge == use._Edge.GetEdge()) _Pending.push_back(crossing._W);
    // Sorted backwards so that pop_back takes the nearest one: 0.2 and 0.7 on a rising use are
    // stored as 0.7, 0.2.
    std::sort(_Pending.begin(), _Pending.end(), [&](double a, double b) { return ComesBefore(b, a); });
  }

  int _Direction = 1;
};

class SingleAttempt final : public LoopDrawer {
 public:
  SingleAttempt(MekTessFace& face, double sag, int mode, MekListPtrMekEdge& edges)
      : LoopDrawer(face), _Sag(sag), _Mode(mode), _Edges(edges) {}

  MekTessFace::CrossingResult Run() {
    if (_Mode == MekTessFace::kSplitTwoSegmentLoops && ReportTwoSegmentLoop()) return MekTessFace::kCrossingsLeft;
    if (!DrawAll()) return _Failure;
    // Loops are compared with each other only once none crosses itself. Points from a repair
    // within loops are in the edges by then, so a second trial drawing still has them.
    const bool crosses = StillCrosses(Scope::kWithinLoops) || StillCrosses(Scope::kBetweenLoops);
    return crosses ? MekTessFace::kCrossingsLeft : MekTessFace::kNoCrossing;
  }

 private:
  enum class Scope { kWithinLoops, kBetweenLoops };

  // A point of the trial drawing, between two points that were neighbours on the edge.
  struct Insertion {
    MekTessEdge* _Edge;
    double _W;
    MekTessPointOnCurve* _Previous;
    MekTessPointOnCurve* _Next;
  };

  bool ReportTwoSegmentLoop() {
    return !ForEachLoop([&](int, const MekTessDomain& loop) {
      if (!IsTwoSegments(loop)) return true;
      for (MekTessEdge* edge : loop.Edges()) {
        edge->AcceptSingleBarTessellation(false);
        _Edges.Append(edge->GetEdge());
      }
      return false;
    });
  }

  bool DrawAll() {
    _Loops.emplace(_Face.GetNbLoop(), _Sag);
    // Insertions belong to one drawing; those left from an earlier one would be put into the edges
    // again.
    _Insertions.clear();
    return ForEachLoop([&](int, const MekTessDomain& loop) {
      std::optional<MekPolyLine2D> polyline = Draw(loop, static_cast<int>(_Crossings.size()));
      if (polyline) _Loops->Append(std::move(*polyline));
      return polyline.has_value();
    });
  }

  // Whether crossings are left after the analysis and, where allowed, one repair.
  bool StillCrosses(Scope scope) {
    if (!Analyse(scope, _Crossings)) return false;
    // The caller's list gets these edges even if the repair below succeeds.
    for (const MekEdgeCrossing& crossing : _Crossings) _Edges.Append(crossing._Edge);

    MekEdgeCrossings left;
    // A trial drawing that fails or still crosses counts as crossings left, and this repair has
    // not touched the edges.
    if (!MayRepair(scope) || !DrawAll() || Analyse(scope, left)) return true;
    for (const Insertion& insertion : _Insertions) Insert(insertion);
    return false;
  }

  bool Analyse(Scope scope, MekEdgeCrossings& found) {
    return scope == Scope::kWithinLoops ? _Loops->AnalyseSelfIntersec(found, MekPolyLine2DSet::kLineTest)
                                        : _Loops->AnalyseMutualIntersec(found, MekPolyLine2DSet::kLineTest);
  }

  bool MayRepair(Scope scope) const {
    const bool repairsAll = _Mode == MekTessFace::kRepairAllCrossings;
    if (scope == Scope::kBetweenLoops) return repairsAll;
    // Two entries pass even if they name one edge. With more, A, B, C passes, but A, B, A only
    // with kRepairAllCrossings.
    return InUnversionedRun() && (_Crossings.size() == 2 || repairsAll || !NamesAnEdgeTwice());
  }

  bool NamesAnEdgeTwice() const {
    for (auto crossing = _Crossings.begin(); crossing != _Crossings.end(); ++crossing)
      if (std::any_of(_Crossings.begin(), crossing, [&](const auto& other) { return other._Edge == crossing->_Edge; }))
        return true;
    return false;
  }

  void DrawBetween(const LoopEdge& use, MekTessPointOnCurve* point, MekTessPointOnCurve& next,
                   MekPolyLine2D& polyline) override {
    for (; !_Pending.empty() && ComesBefore(_Pending.back(), next.GetParameter()); _Pending.pop_back()) {
      const double w = _Pending.back();
      // A parameter equal to that of `next` waits for the following span, where it equals that of
      // `point` and is dropped here: the edge already has a point there.
      if (!ComesBefore(point->GetParameter(), w)) continue;
      DrawAt(use, w, polyline);
      // An insertion is held in edge order, so a use that runs backwards swaps its neighbours.
      // `point` stays an original point of the edge, so several insertions in one span share both
      // neighbours.
      _Insertions.push_back({&use._Edge, w, use._Forward ? point : &next, use._Forward ? &next : point});
    }
  }

  // Where other points have gone in before, this one must keep its distance from its new neighbours.
  static void Insert(const Insertion& insertion) {
    const double w = insertion._W;
    const bool ascends = insertion._Previous->GetParameter() < insertion._Next->GetParameter();
    MekTessPointOnCurve* previous = insertion._Previous;
    // Moves past points inserted earlier: with neighbours at 0 and 10 and a point at 4 already in,
    // 6 goes between 4 and 10. On an edge whose parameters fall, the comparison turns round.
    while (previous->GetNext() != insertion._Next && (previous->GetNext()->GetParameter() < w) == ascends)
      previous = previous->GetNext();
    MekTessPointOnCurve* const next = previous->GetNext();

    // The first point of a span goes in without the distance test. A repeated parameter finds no
    // room and is left out.
    const bool isFirst = previous == insertion._Previous && next == insertion._Next;
    const double room = std::min(std::abs(w - previous->GetParameter()), std::abs(w - next->GetParameter()));
    if (isFirst || room > Resolution()) insertion._Edge->InsertPoint(w, previous, next);
  }

  double _Sag;
  int _Mode;
  MekListPtrMekEdge& _Edges;
  std::optional<MekPolyLine2DSet> _Loops;
  std::vector<Insertion> _Insertions;
};

class RepeatedRepair final : public LoopDrawer {
 public:
  explicit RepeatedRepair(MekTessFace& face)
      : LoopDrawer(face), _Loops(face.GetNbLoop(), face.GetTolerances().GetMinDeltaUV()) {}

  MekTessFace::CrossingResult Run(MekListPtrMekTessCurve* curves) {
    do {
      if (!RedrawUnsettledLoops()) return _Failure;
      // The drawing must account for each reported crossing once, as inserted or skipped, with at
      // least one inserted. Of 3 crossings, 2 inserted and 1 skipped go on; 0 and 3 give up, as
      // there was no room for a new point.
      if (!_Crossings.empty() && (_Inserted == 0 || _Inserted + _Skipped != _Crossings.size())) return GiveUp(curves);
    } while (FindMorePoints());
    return MekTessFace::kNoCrossing;
  }

 private:
  enum class Phase { kWithinLoops, kNarrowRegions, kBetweenLoops };

  bool RedrawUnsettledLoops() {
    _Inserted = _Skipped = 0;
    return ForEachLoop([&](int slot, const MekTessDomain& loop) {
      if (!_Loops.GetFlag(slot)) return true;
      // Decided before the loop is drawn, so both edges are split although the first new point
      // already takes the count past 4. Each split needs one extra place in the polyline.
      _SplitsEveryEdge = IsTwoSegments(loop);
      std::optional<MekPolyLine2D> polyline = Draw(loop, static_cast<int>(_Crossings.size()) + 2 * _SplitsEveryEdge);
      if (polyline && !_Loops.Replace(slot, *polyline)) _Loops.Append(std::move(*polyline));
      return polyline.has_value();
    });
  }

  // Within a phase, each analysis looks only at the edges that the one before it reported.
  bool FindMorePoints() {
    if (_Phase == Phase::kWithinLoops) {
      if (_Loops.AnalyseSelfIntersec(_Crossings, MekPolyLine2DSet::kProjectionTest)) return true;
      _Phase = Phase::kNarrowRegions;
      _Loops.SetFlags(true);
      if (_Loops.SolveNarrowRegion(_Face, _Crossings) > 0) return true;
    } else if (_Phase == Phase::kNarrowRegions) {
      // Entries left from the narrow regions would limit the analysis between loops to their
      // edges.
      _Crossings.clear();
    }
    // The phases only move forward: from here on, loops are not tested against themselves again.
    _Phase = Phase::kBetweenLoops;
    return _Loops.AnalyseMutualIntersec(_Crossings, MekPolyLine2DSet::kProjectionTest);
  }

  MekTessFace::CrossingResult GiveUp(MekListPtrMekTessCurve* curves) const {
    const MekEdgeFilter crossing(_Crossings);
    for (MekTessEdge* edge : _Face.Edges()) {
      // The criterion is cleared on all edges of the face, while only the crossed ones go into the
      // list.
      edge->SetCriterion(nullptr);
      if (curves && crossing.Passes(edge->GetEdge())) curves->Append(edge);
    }
    return MekTessFace::kCrossingsLeft;
  }

  void DrawUse(const LoopEdge& use, const MekTessPointOnSurface* sample, MekPolyLine2D& polyline) override {
    LoopDrawer::DrawUse(use, sample, polyline);
    // Parameters that the walk did not reach count as skipped, so that the sum in Run comes out.
    _Skipped += _Pending.size();
  }

  void DrawBetween(const LoopEdge& use, MekTessPointOnCurve* point, MekTessPointOnCurve& next,
                   MekPolyLine2D& polyline) override {
    if (_SplitsEveryEdge) point = Insert(use, MekTessEdge::EvaluateParameter(*point, next), *point, next, polyline);
    // Unlike in SingleAttempt, a parameter equal to that of `next` is taken here; it has no room
    // and is counted as skipped.
    for (; !_Pending.empty() && !ComesBefore(next.GetParameter(), _Pending.back()); _Pending.pop_back()) {
      const double w = _Pending.back();
      // `point` moves up to each new point, so new points keep their distance from each other too:
      // between 0 and 10, 4 goes in, and 6 then has min(2, 4) = 2 of room.
      const double room = std::min(std::abs(w - point->GetParameter()), std::abs(w - next.GetParameter()));
      const bool fits = ComesBefore(point->GetParameter(), w) && room > Resolution();
      if (fits) point = Insert(use, w, *point, next, polyline);
      ++(fits ? _Inserted : _Skipped);
    }
  }

  // Answers the new point, or `point` when the edge refuses.
  static MekTessPointOnCurve* Insert(const LoopEdge& use, double w, MekTessPointOnCurve& point,
                                     MekTessPointOnCurve& next, MekPolyLine2D& polyline) {
    DrawAt(use, w, polyline);
    MekTessPointOnCurve* const added = use._Forward ? use._Edge.InsertPointAutoAllocZone(w, &point, &next)
                                                    : use._Edge.InsertPointAutoAllocZone(w, &next, &point);
    return added ? added : &point;
  }

  MekPolyLine2DSet _Loops;
  Phase _Phase = Phase::kWithinLoops;
  bool _SplitsEveryEdge = false;
  size_t _Inserted = 0;
  size_t _Skipped = 0;
};

bool HasLoopsToAnalyse(const MekTessFace& face) {
  // Having no loops is a normal case, but loops without an in-face are signalled as an error.
  // Either way the callers answer kNoCrossing.
  if (face.GetNbLoop() > 0 && !face.GetInFace()) MekRIXnull();
  return face.GetNbLoop() > 0 && face.GetInFace();
}

}  // namespace

int MekTessFace::AnalyseIntersec(double sag, MekListPtrMekEdge& edges, int mode) {
  if (!HasLoopsToAnalyse(*this)) return kNoCrossing;
  const CrossingResult result = SingleAttempt(*this, sag, mode, edges).Run();
  if (result == kNoSurfacePoint) _FaceOK = false;
  return result;
}

int MekTessFace::AnalyseAndSolveIntersec(MekListPtrMekTessCurve* curves) {
  if (!HasLoopsToAnalyse(*this)) return kNoCrossing;
  const CrossingResult result = RepeatedRepair(*this).Run(curves);
  if (result == kNoSurfacePoint) _FaceOK = false;
  return result;
}
