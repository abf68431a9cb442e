// Joins the inner contours that the grid has left whole to the cells that hold them.
//
// A hole is cut open by one more iso line, through its middle. An inner edge or vertex gets bridges to its cell. What
// is left of an inner edge is a slit, and the cell is finally split at the slit's tip, so that it can be made monotone.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/MekMathBox2D.h"
#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/contour/bridges/MekTessBridge.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/face/FaceRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/WorkContours.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

bool CutsThroughInnerVertices() { return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_VertexInFace); }
int AttemptsPerHole() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1) ? 4 : 1; }

bool HoldsCells(const MekTessAssCont& group) { return IsOneOf(group.GetType(), AssContDomain, AssContCells); }

// The face's points at the ends of its inner edges.
std::vector<MekTessPoint*> InnerEdgeEnds(const MekTessFace& face) {
  std::vector<MekTessPoint*> ends;
  for (const MekTessDomain& domain : face.EdgeDomains()) {
    if (domain._Kind != MekTessDomain::kInnerEdges) continue;
    for (const MekTessEdge* edge : domain.Edges())
      for (const MekTessVertex* vertex : {edge->GetStartVertex(), edge->GetEndVertex()})
        for (MekTessPoint* point : face.PointsAt(vertex)) ends.push_back(point);
  }
  return ends;
}

bool IsOpenChain(const MekTessContour& inner) {
  return inner.GetType() == ContourInnerLine && inner.GetBarre() && !inner.GetBarre()->GetBarreJum();
}

void OrderInnerContours(MekTessContour& holder) {
  const MekTessContour* first = holder.GetContourIntSuiv();
  bool mixed = false;
  for (const MekTessContour* inner : holder.InnerContours()) mixed |= inner->GetType() != first->GetType();
  if (!mixed) return;

  std::vector<MekTessContour*> holes, lines, points;
  for (MekTessContour* inner : holder.InnerContours()) {
    const TypeContour type = inner->GetType();
    (type == ContourInnerLoop ? holes : type == ContourInnerPoint ? points : lines).push_back(inner);
  }
  // Each one goes in front of those before it.
  holder.SetContourIntSuiv(nullptr);
  const auto add = [&](MekTessContour* inner) { holder.AddContourInt(inner); };
  std::for_each(points.rbegin(), points.rend(), add);
  std::for_each(lines.rbegin(), lines.rend(), add);
  std::for_each(holes.begin(), holes.end(), add);
}

class InnerContourJoiner {
 public:
  explicit InnerContourJoiner(MekTessFace& face)
      : _Face(face),
        _Tolerances(face.GetTolerances()),
        _Surface(*face.GetTessSurface()),
        _Solver(face.GetContainer()->GetPointIsoSolver()),
        _Work(face),
        _GridDirection(_Surface.GetDirection()) {
    Turn(MekTessInfo::OnlyStripes() ? _Surface.GetNewDirection() : _GridDirection);
  }
  InnerContourJoiner(const InnerContourJoiner&) = delete;
  InnerContourJoiner& operator=(const InnerContourJoiner&) = delete;
  ~InnerContourJoiner() { Turn(_GridDirection); }

  // False when a hole cannot be cut.
  bool JoinAll() {
    std::vector<MekTessAssCont*> groups;
    for (MekTessAssCont* group : _Face.Groups())
      if (HoldsCells(*group)) groups.push_back(group);
    return std::all_of(groups.begin(), groups.end(), [this](MekTessAssCont* group) { return JoinIn(group); });
  }

  void SplitAtSpikes() {
    for (MekTessPoint* end : LineEnds())
      if (MekTessBarre* arriving = end->IsRemoved() ? nullptr : FindSpike(*end)) SplitAt(arriving);
  }

 private:
  void Turn(MekIsoParameter direction) {
    if (_Surface.GetDirection() != direction) _Surface.ChangeDirection(direction);
    _Axes[0] = FixedAxis(direction);
    _Axes[1] = RunningAxis(direction);
  }

  std::vector<MekTessPoint*> LineEnds() const {
    std::vector<MekTessPoint*> ends = InnerEdgeEnds(_Face);
    ends.insert(ends.end(), _ChainEnds.begin(), _ChainEnds.end());
    return ends;
  }

  // New cells always follow the one that was worked on, so the scan never has to go back while that one exists.
  bool JoinIn(MekTessAssCont* group) {
    MekTessContour* cell = HoldsCells(*group) ? group->GetContourDeb() : nullptr;
    while (cell) {
      MekTessContour* inner = NextInnerContour(*cell);
      if (!inner || !IsInnerContour(inner->GetType())) {
        cell = cell->GetContourSuiv();
        continue;
      }
      const bool isPoint = inner->GetType() == ContourInnerPoint;
      if (!inner->GetBarre())
        Drop(*cell, inner);
      else if (inner->GetType() == ContourInnerLine || (isPoint && !CutsThroughInnerVertices()))
        Bridge(*cell, inner);
      else if (!CutOpen(group, *cell, inner))
        return false;
      if (cell->IsRemoved() || cell->GetAssCont() != group)
        cell = HoldsCells(*group) ? group->GetContourDeb() : nullptr;
    }
    return true;
  }

  // Every hand-over between cells upsets the order, and a hole or a line may hide a point from all bridges. An open
  // chain goes first of all, since the line through a hole cannot cross one.
  MekTessContour* NextInnerContour(MekTessContour& cell) const {
    if (_Face.GetNbEdgeOnFace() + _Face.GetNbVertexOnFace() == 0) return cell.GetContourIntSuiv();
    OrderInnerContours(cell);
    for (MekTessContour* inner : cell.InnerContours())
      if (IsOpenChain(*inner)) return inner;
    return cell.GetContourIntSuiv();
  }

  void Bridge(MekTessContour& cell, MekTessContour* inner) {
    if (inner->GetType() == ContourInnerLine ? BridgeSomeLine(cell) : BridgePoint(cell, inner)) return;
    if (IsOpenChain(*inner)) return AddWayBack(*inner);
    cell.RemoveContourInt(inner);
    _Face.SuppElem(inner);
  }

  // A chain needs a bridge at both ends, and holes or its own bends may hide one of them. With a second side it is an
  // inner edge like any other: the lines through the holes may cross it, and one bridge from any point will do.
  //
  //     a-->b-->c     ->     a<=>b<=>c
  void AddWayBack(MekTessContour& chain) {
    std::vector<MekTessBarre*> bars;
    for (MekTessBarre* bar : chain.Bars()) bars.push_back(bar);
    MekTessBarre* following = bars.front();
    for (MekTessBarre* bar : bars) {
      MekTessBarre* reverse = _Face.CreateBarre(bar->GetType(), bar->GetPoint2(), bar->GetPoint1(), &chain);
      MakeTwins(bar, reverse);
      bar->ResetAngle();
      LinkBars(reverse, following);
      following = reverse;
    }
    LinkBars(bars.back(), following);
    _ChainEnds.insert(_ChainEnds.end(), {bars.front()->GetPoint1(), bars.back()->GetPoint2()});
  }

  // A line that others hide can be bridged to them once they are part of the cell.
  bool BridgeSomeLine(MekTessContour& cell) {
    for (MekTessContour* inner : cell.InnerContours())
      if (inner->GetType() == ContourInnerLine && inner->GetBarre() &&
          cell.EdgeOnFace(_Face, _Tolerances, _Iterator, inner, _Axes) == MekTessContour::kJoined)
        return true;
    return false;
  }

  bool BridgePoint(MekTessContour& cell, MekTessContour* point) {
    return cell.VertexOnFace(_Face, _Tolerances, _Iterator, point, _Axes) == MekTessContour::kJoined;
  }

  static void Drop(MekTessContour& cell, MekTessContour* inner) {
    cell.RemoveContourInt(inner);
    inner->RemoveBarreAll();
  }

  // --- Holes ---

  bool CutOpen(MekTessAssCont*& group, MekTessContour& cell, MekTessContour* inner) {
    MekMathBox2D box;
    inner->GetEncUv(box);
    const double halfWidth = (box.GetHigh()[_Axes[0]] - box.GetLow()[_Axes[0]]) / 2;
    if (inner->GetType() == ContourInnerLoop && halfWidth < _Tolerances.GetMinDeltaUV())
      Turn(_Axes[0] == 0 ? MekIsoParamV : MekIsoParamU);

    double value = Midpoint(box.GetLow(), box.GetHigh())[_Axes[0]];
    int result = MekTessContour::kCrossingOnBarEnd;
    while (MekTessContour::AsksForAnotherLook(result)) {
      if (!FindLine(cell, *inner, box.GetLow()[_Axes[0]], value)) {
        // The line through a point cannot move aside, but a point can also be bridged.
        if (inner->GetType() != ContourInnerPoint) return false;
        Bridge(cell, inner);
        return true;
      }
      if (_Solver.GetNumberResult() == 0) {
        Drop(cell, inner);
        return true;
      }
      result = Cut(group, cell);
    }
    return result == MekTessContour::kIsoCutDone;
  }

  // Leaves the solver with the crossings of a line at `value` or, if that will not do, nearer to `lowest`.
  bool FindLine(MekTessContour& cell, const MekTessContour& inner, double lowest, double& value) {
    const bool avoidsInnerEdges = _Face.GetNbEdgeOnFace() != 0 && inner.GetType() == ContourInnerLoop;
    for (int attempts = AttemptsPerHole(); attempts > 0; --attempts, value = (value + lowest) / 2) {
      if (avoidsInnerEdges && !AvoidPoints(inner, lowest, value)) continue;
      MekTessIsoLine* line = _Surface.InsertIsopar(value, nullptr, nullptr, false);
      if (!line) return false;
      int error = 0;
      const int result = _Solver.Compute(&cell, line, true, _Tolerances, error, MekIsoParamNone, 0, true);
      if (result == MekTessPointIsoSolver::kSolved && error == 0 && !(avoidsInnerEdges && _Solver.IsOverlap()))
        return true;
    }
    return false;
  }

  // Moves the line off the points of the hole and the ends of the inner edges. False when it runs out of room.
  bool AvoidPoints(const MekTessContour& hole, double lowest, double& value) const {
    const double tolerance = _Tolerances.GetMinDeltaUV();
    const auto isOnLine = [&](const MekTessPoint* point) {
      return std::abs(point->GetUv()[_Axes[0]] - value) <= tolerance;
    };
    for (const MekTessBarre* bar : hole.Bars())
      if (isOnLine(bar->GetPoint1())) {
        value = (value + lowest) / 2;
        break;
      }
    const std::vector<MekTessPoint*> ends = LineEnds();
    for (; std::any_of(ends.begin(), ends.end(), isOnLine); value = (value + lowest) / 2)
      if (value - lowest <= tolerance) return false;
    return true;
  }

  // The cells below the line are made in a group of their own, and then follow `cell`.
  int Cut(MekTessAssCont*& group, MekTessContour& cell) {
    MekTessAssCont* lower = _Face.CreateAssCont(AssContPolygons);
    MekTessContour* below = _Face.CreateContour(ContourPiece, lower);
    lower->AddContour(AtHead, below);

    MekTessIsoCut cut;
    _Work.Prepare(cut, &cell, below);
    int result = MekTessContour::kCrossingsReordered;
    while (result == MekTessContour::kCrossingsReordered) result = cell.Isopare(_Face, _Tolerances, _Solver, cut);
    if (MekTessContour::AsksForAnotherLook(result)) _Face.SuppElem(below);
    if (result != MekTessContour::kIsoCutDone) return result;

    if (cut._First[MekTessIsoCut::kBelow]) {
      if (!HoldsCells(*group))
        group = lower;
      else
        cell.IsRemoved() ? group->AddContour(AtHead, lower) : group->AddContour(&cell, lower);
      group->SetType(AssContDomain);
    }
    return result;
  }

  // --- The tips of inner edges ---

  // The bar of a cell that arrives at the point and is followed by its own reverse.
  MekTessBarre* FindSpike(const MekTessPoint& tip) const {
    if (!tip.GetBarre() || tip.GetBarre()->EndAt(&tip) == NeitherEnd) ThrowInternalError();
    for (const auto [bar, end] : tip.BarsAround()) {
      const MekTessAssCont* group = bar->GetContour()->GetAssCont();
      if (!group || !AwaitsTriangulation(group->GetType()) || IsInnerContour(bar->ContourType())) continue;
      MekTessBarre* arriving = end == AtStart ? bar->GetBarrePrec() : bar;
      const MekTessBarre* leaving = arriving ? arriving->GetBarreSuiv() : nullptr;
      if (leaving && leaving->GetPoint2() == arriving->GetPoint1()) return arriving;
    }
    return nullptr;
  }

  void SplitAt(MekTessBarre* arriving) {
    MekTessContour& cell = *arriving->GetContour();
    cell.SetConvexite(CvxStale);
    int status = MekTessContour::kContourUnchanged;
    cell.GetConvexite(_Tolerances, status);
    if (status == MekTessContour::kContourVanished || arriving->IsRemoved()) return;

    bool split = false, removed = false;
    cell.SplitAtNonMonotonicPoint(_Face, _Tolerances, _Iterator, arriving, arriving, arriving->GetBarrePrec(),
                                  static_cast<Axis>(_Axes[1]), MekTessBridgeSearch::kAnySide, split, removed);
  }

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessSurface& _Surface;
  MekTessPointIsoSolver& _Solver;
  MekTessContourPtIterator _Iterator;
  WorkContours _Work;
  std::vector<MekTessPoint*> _ChainEnds;  // Of the open chains that were given a second side.
  const MekIsoParameter _GridDirection;
  int _Axes[2] = {};  // The coordinate that the cutting lines hold constant, and the other.
};

}  // namespace

void MekTessFace::TakeIntCont() {
  if (!_FaceOK) return;
  if (!_Container || !_TessSurface) return MekRIXnull();

  InnerContourJoiner joiner(*this);
  if (!MergesVerticesBeforeCutting() && MergePointSurMemeVertex()) TestIntersex();
  _FaceOK = joiner.JoinAll();
  if (_FaceOK && _NbEdgeOnFace != 0) joiner.SplitAtSpikes();
}

void MekTessFace::ReordonneContourInterne(MekTessContour* first) {
  for (MekTessContour* contour : MekTessContour::Chain(first)) OrderInnerContours(*contour);
}
