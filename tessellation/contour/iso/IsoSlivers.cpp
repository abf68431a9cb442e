// Keeps the iso lines of the grid findable in the finished mesh.
//
// A bar of such a line and its twin get a pair of one-bar sliver contours between them, listed in the group of that
// direction. The lines that cut the domain get theirs at once. The lines across them only exist after triangulation:
// until then, a marker contour remembers each point at which one of them enters the face.
//
//     a ------> b    bar
//     a <------ b    } slivers
//     a ------> b    }
//     a <------ b    twin

#include <vector>

#include "tessellation/contour/bridges/InnerLines.h"
#include "tessellation/contour/iso/IsoCrossings.h"
#include "tessellation/contour/iso/MekTessIsoCut.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"

using namespace MekTessTypes;

namespace {

bool PutsGridCrossingsOnEdges() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

// The codes of one direction.
struct SliverKind {
  TypeContour _Contour;
  TypeBarre _Sliver;
  TypeBarre _Iso;
};
constexpr SliverKind kAlongU = {ContourSliverU, BarreSliverU, BarreIsoU};
constexpr SliverKind kAlongV = {ContourSliverV, BarreSliverV, BarreIsoV};

MekTessBarre* AddOneBarContour(MekTessFace& face, MekTessAssCont& group, TypeContour contourType, TypeBarre barType,
                               MekTessPoint* start, MekTessPoint* end) {
  MekTessContour* contour = face.CreateContour(contourType, &group);
  group.AddContour(AtHead, contour);
  contour->SetBarre(face.CreateBarre(barType, start, end, contour));
  return contour->GetBarre();
}

// Slips the two sliver bars between `bar` and its twin: `along` runs as `bar` does and takes over its twin, `back`
// runs the other way and becomes its twin.
void SlipSlivers(MekTessBarre* bar, MekTessBarre* along, MekTessBarre* back) {
  LinkBars(along, back);
  LinkBars(back, along);
  MakeTwins(along, bar->GetBarreJum());
  MakeTwins(back, bar);
  // The cached directions are shared with the twin, which has changed.
  bar->ResetAngle();
  along->ResetAngle();
}

void AddSlivers(MekTessFace& face, MekTessAssCont& group, const SliverKind& kind, MekTessBarre* bar) {
  MekTessBarre* along = AddOneBarContour(face, group, kind._Contour, kind._Sliver, bar->GetPoint1(), bar->GetPoint2());
  MekTessBarre* back = AddOneBarContour(face, group, kind._Contour, kind._Sliver, bar->GetPoint2(), bar->GetPoint1());
  SlipSlivers(bar, along, back);
}

// Puts the crossings of one line into the boundary, from the solver's last record back to its first.
class CrossingInserter {
 public:
  CrossingInserter(MekTessFace& face, const MekTessToleranceSet& tolerances, int mode, MekTessAssCont* markers)
      : _Face(face), _Tolerances(tolerances), _Mode(mode), _Markers(markers) {}

  void Add(MekTessPointIso& crossing) {
    _ReusedMarkedEnd = false;
    if (IsInsideBar(crossing.GetType()))
      Insert(crossing);
    else if (IsAtContourPoint(crossing.GetType()) && crossing.GetPoint())
      MarkExisting(*crossing.GetPoint(), crossing.GetType());

    MekTessPoint* point = crossing.GetPoint();
    if (!_Markers || !point) return;
    SetFinalType(crossing, *point);
    // A contact turns back, so it leaves the count of passages alone.
    const bool counted = IsCrossing(crossing.GetType()) && crossing.GetType() != PointIsoContact;
    if (counted && ++_Passages % 2 == 1 && !_ReusedMarkedEnd) AddMarker(*point, crossing.GetIsoparDir());
  }

 private:
  // An existing point of the contour on the line.
  static void MarkExisting(MekTessPoint& point, TypePointIso kind) {
    if (IsOneOf(point.GetType(), PointVertex, PointVertexSnapped, PointVertexAtGap))
      point.SetType(kind == PointIsoContact ? PointVertexTouchingGrid : PointVertexOnGrid);
    else if (IsOneOf(point.GetType(), PointGap, PointEdge, PointEdgeSnapped, PointEdgeCopy, PointEdgeCopyConfused,
                     PointGridNode))
      point.SetType(PointEdgeOnGrid);
  }

  // With a group, every crossing ends on the kept line.
  static void SetFinalType(const MekTessPointIso& crossing, MekTessPoint& point) {
    const TypePoint type = point.GetType();
    if (IsInsideBar(crossing.GetType())) {
      if (crossing.GetBarreCont(0)->IsDegenerate())
        point.SetType(PointCrossingDegenerate);
      else if (type != PointCrossingDegenerate)
        point.SetType(PointCrossingOnGrid);
    } else if (IsOneOf(type, PointVertex, PointVertexSnapped, PointVertexOnGrid, PointVertexAtGap, PointVertexCopy,
                       PointVertexCopyConfused)) {
      point.SetType(PointVertexOnGrid);
    } else if (type != PointVertexTouchingGrid) {
      const bool onEdge = IsOneOf(type, PointGap, PointEdge, PointEdgeSnapped, PointEdgeOnGrid, PointEdgeCopy,
                                  PointEdgeCopyConfused, PointGridNode);
      point.SetType(onEdge ? PointEdgeOnGrid : PointGridNode);
    }
  }

  TypePoint TypeOfCrossing(const MekTessPointIso& crossing) const {
    const bool degenerate = crossing.GetBarreCont(0)->IsDegenerate();
    if (_Mode > MekTessIsoCut::kFictitiousCrossings)
      return !_Markers ? PointCrossing : degenerate ? PointCrossingDegenerate : PointCrossingOnGrid;
    if (degenerate) return PointOnDegenerateBar;
    return crossing.GetType() == PointIsoInBarOnNode ? PointEdgeOnGrid : PointFictitious;
  }

  void Insert(MekTessPointIso& crossing) {
    // The two records of a crossed inner edge follow each other, one for each side of its bar.
    const bool secondOfPair = crossing.GetType() == PointIsoInInnerEdge && ++_InnerEdgeCrossings % 2 == 0;
    TypePoint type = TypeOfCrossing(crossing);
    CrossingPlace place;
    if (_Mode == MekTessIsoCut::kParametersOnly) {
      place = InterpolateCrossing(crossing);
    } else {
      const bool ontoEdge = type == PointCrossingOnGrid && PutsGridCrossingsOnEdges();
      place = ProjectCrossing(_Face, crossing, ontoEdge);
      if (place.IsAtBarEnd() && !PutsGridCrossingsOnEdges()) {
        // Older: the end of the bar takes the crossing and is moved onto the line, and nothing is split.
        const TypePoint before = (place._Result == MekTessPointIso::kAtBarStart ? crossing.GetBarreCont(0)->GetPoint1()
                                                                                : crossing.GetBarreCont(0)->GetPoint2())
                                     ->GetType();
        MoveCrossingToBarEnd(crossing, place._Result == MekTessPointIso::kAtBarStart, true);
        _ReusedMarkedEnd = IsOneOf(before, PointVertexOnGrid, PointEdgeOnGrid, PointCrossingOnGrid);
        return;
      }
      if (place.IsAtBarEnd() && ontoEdge) type = PointCrossingDegenerate;
    }

    const int quality = !place._OnEdge ? 0 : HasDoctor(kDoctorQualityMesh) ? 2 : 1;
    MekTessPoint* point = CreateCrossingPoint(_Face, crossing, place, type, quality);
    const bool fullEdge = MekTessInfo::IsBreakFullEdgeMode();
    const bool onEdge = !(secondOfPair && fullEdge);
    const bool withTwinSegments = fullEdge && crossing.GetType() != PointIsoInInnerEdge;
    if (const int refusal = Split(crossing, point, SplitModeFor(place), onEdge, withTwinSegments)) {
      // A half without length: its far end takes the crossing where it stands.
      MoveCrossingToBarEnd(crossing, refusal == MekTessContour::kFirstHalfDegenerate, false);
      return _Face.SuppElem(point);
    }
    crossing.SetPoint(point);
  }

  int Split(const MekTessPointIso& crossing, MekTessPoint* point, int mode, bool onEdge, bool withTwinSegments) const {
    MekTessBarre* bar = crossing.GetBarreCont(0);
    MekTessContour& contour = *bar->GetContour();
    contour.Check("--> MekTessContour::Isopare - Check contour AVANT BreakBarreByPoint ");
    const int result = contour.BreakBarreByPoint(_Face, _Tolerances, point, bar, mode, onEdge, withTwinSegments);
    contour.Check("--> MekTessContour::Isopare - Check contour APRES BreakBarreByPoint ");
    return result;
  }

  void AddMarker(MekTessPoint& point, MekIsoParameter direction) const {
    const SliverKind& kind = direction == MekIsoParamU ? kAlongU : kAlongV;
    MekTessBarre* marker = AddOneBarContour(_Face, *_Markers, kind._Contour, BarreIsoMarker, &point, &point);
    LinkBars(marker, marker);
  }

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  const int _Mode;
  MekTessAssCont* const _Markers;

  int _Passages = 0;
  int _InnerEdgeCrossings = 0;
  bool _ReusedMarkedEnd = false;  // The crossing took a bar end that already stands on a kept line.
};

// Follows the iso bars of one line after triangulation, from the point of a marker. Each pair of slivers lists its
// bar against the walk first, and each new pair goes in front of the one before, so that the group reads the line as
// a run of pairs from its far end back to the marker.
class LineFollower {
 public:
  LineFollower(MekTessFace& face, MekTessContour& marker)
      : _Face(face),
        _Marker(marker),
        _Kind(marker.GetType() == ContourSliverU ? kAlongU : kAlongV),
        _Group(*marker.GetAssCont()) {}

  void Run() {
    MekTessPoint* start = _Marker.GetBarre()->GetPoint1();
    for (MekTessPoint* point = start;;) {
      MekTessBarre* bar = NextIsoBar(*point);
      if (!bar) break;
      // Mended: a bar that has its slivers already was walked, by this walk or by that of another marker of the line.
      // Walked again, it would get a second pair, and its twin, now a sliver, would no longer keep the walk from
      // turning back along the bar's old twin: the walk would run to and fro for ever.
      if (IsSliver(bar->TwinContourType())) break;
      MekTessPoint* next = bar->GetPoint1() == point ? bar->GetPoint2() : bar->GetPoint1();
      _Used[0] = bar;
      _Used[1] = bar->GetBarreJum();
      AddPair(bar, point, next);
      if (next == start) break;
      point = next;
    }
  }

 private:
  // The first bar of the line's type met in a turn round the point, other than the pair that the walk came by.
  MekTessBarre* NextIsoBar(const MekTessPoint& point) const {
    MekTessBarre* first = point.GetBarre();
    if (!first) return nullptr;
    if (first->EndAt(&point) == NeitherEnd) ThrowInternalError();
    for (const auto [bar, end] : point.BarsAround()) {
      if (bar->EndAt(&point) == NeitherEnd) ThrowInternalError();
      if (bar->GetType() == _Kind._Iso && bar != _Used[0] && bar != _Used[1]) return bar;
    }
    return nullptr;
  }

  // The marker's own contour and bar make the sliver along the walk of the first pair. It is lifted out of its
  // group and put back in front, which must not remove the group when it was the only contour there.
  void AddPair(MekTessBarre* bar, MekTessPoint* from, MekTessPoint* to) {
    MekTessBarre* onward = nullptr;
    if (_Marker.GetBarre()->GetType() == BarreIsoMarker) {
      onward = _Marker.GetBarre();
      onward->SetType(_Kind._Sliver);
      onward->SetPoint1(from);
      onward->SetPoint2(to);
      const TypeAssCont type = _Group.GetType();
      _Group.SetType(WithMarker(type, MarkerNew));
      _Group.RemoveContour(&_Marker);
      _Group.AddContour(AtHead, &_Marker);
      _Group.SetType(type);
    } else {
      onward = AddOneBarContour(_Face, _Group, _Kind._Contour, _Kind._Sliver, from, to);
    }
    MekTessBarre* backward = AddOneBarContour(_Face, _Group, _Kind._Contour, _Kind._Sliver, to, from);
    if (bar->GetPoint1() == from)
      SlipSlivers(bar, onward, backward);
    else
      SlipSlivers(bar, backward, onward);
  }

  MekTessFace& _Face;
  MekTessContour& _Marker;
  const SliverKind& _Kind;
  MekTessAssCont& _Group;
  MekTessBarre* _Used[2] = {};
};

}  // namespace

int MekTessContour::AddPointIso(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessPointIsoSolver& solver,
                                int mode, MekTessAssCont* markers) {
  CrossingInserter inserter(face, tolerances, mode, markers);
  MekTessPointIso* crossing = solver.GetPointIsoDF()[1];
  for (int left = solver.GetNumberResult(); left > 0 && crossing; --left) {
    inserter.Add(*crossing);
    crossing = crossing->GetPointIsoNP(MekTessPointIso::kPrevious);
  }
  return 0;
}

void MekTessContour::CreContIso(MekTessFace& face, MekTessAssCont& slivers) {
  const SliverKind& kind = slivers.GetType() == AssContIsoU ? kAlongU : kAlongV;
  // From a bar off the line, so that the walk does not start inside a stretch of it.
  MekTessBarre* start = nullptr;
  for (MekTessBarre* bar : Bars())
    if (bar->GetType() != kind._Iso) {
      start = bar;
      break;
    }
  if (!start) return;
  std::vector<MekTessBarre*> bars;
  for (MekTessBarre* bar : BarChain(start, this)) bars.push_back(bar);

  // A test for length may collapse a bar out of the contour.
  const double confusion = MekTessInfo::GetTolXyz();
  for (MekTessBarre* bar : bars) {
    if (bar->IsRemoved() || bar->GetContour() != this || bar->GetType() != kind._Iso) continue;
    const MekTessBarre::Degeneracy degeneracy = bar->TestDegen(confusion * confusion, true);
    if (degeneracy == MekTessBarre::kContourGone) return;
    if (degeneracy == MekTessBarre::kNotDegenerate) AddSlivers(face, slivers, kind, bar);
  }
}

int MekTessContour::GenContourIso(MekTessFace& face) {
  if (!IsSliver(_Type)) ThrowInternalError();
  const MekTessPoint* start = _Entry ? _Entry->GetPoint1() : nullptr;
  if (!start || start->IsRemoved() || !start->GetBarre()) {
    if (_Entry) face.Discard(_Entry);
    Suppression();
    return 0;
  }
  LineFollower(face, *this).Run();
  if (_Entry->GetType() == BarreIsoMarker && _Entry->GetPoint1() == _Entry->GetPoint2()) {
    face.Discard(_Entry);
    Suppression();
  }
  return 0;
}
