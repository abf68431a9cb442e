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

void AddSlivers(MekTessFace& face, MekTessAssCont& group, const SliverKind& kind, MekTessBarre* bar) {
  MekTessBarre* along = AddOneBarContour(face, group, kind._Contour, kind._Sliver, bar->GetPoint1(), bar->GetPoint2());
  MekTessBarre* back = AddOneBarContour(face, group, kind._Contour, kind._Sliver, bar->GetPoint2(), bar->GetPoint1());
  LinkBars(along, back);
  LinkBars(back, along);
  MakeTwins(along, bar->GetBarreJum());
  MakeTwins(back, bar);
  bar->ResetAngle();
  along->ResetAngle();
}

bool LacksSlivers(const MekTessBarre& bar, const SliverKind& kind) {
  return bar.GetType() == kind._Iso && !IsSliver(bar.TwinContourType());
}

MekTessBarre* NextIsoBar(const MekTessPoint& point, const SliverKind& kind) {
  for (const auto [bar, end] : point.BarsAround())
    if (end == AtStart && LacksSlivers(*bar, kind)) return bar;
  return nullptr;
}

// Puts the crossings of one line into the boundary.
class CrossingInserter {
 public:
  CrossingInserter(MekTessFace& face, const MekTessToleranceSet& tolerances, int mode, MekTessAssCont* markers)
      : _Face(face), _Tolerances(tolerances), _Mode(mode), _Markers(markers) {}

  void Add(MekTessPointIso& crossing) {
    _WasOnGrid = false;
    if (IsInsideBar(crossing.GetType()) && IsTakenBySeamCopy(crossing, _Tolerances))
      MoveCrossingToBarEnd(crossing, true);
    const bool insideBar = IsInsideBar(crossing.GetType());
    if (insideBar && _OtherSide == crossing.GetBarreCont(0) && !MekTessInfo::IsBreakFullEdgeMode())
      crossing.SetPoint(_Point);
    else if (insideBar)
      Insert(crossing);
    else if (crossing.GetPoint())
      MarkExisting(*crossing.GetPoint(), crossing.GetType());

    _Point = crossing.GetPoint();
    if (!_Markers || !_Point) return;
    if (!IsInsideBar(crossing.GetType())) _Point->SetType(FinalTypeOfExisting(_Point->GetType()));
    if (IsCrossing(crossing.GetType()) && crossing.GetType() != PointIsoContact && ++_Passages % 2 == 1 && !_WasOnGrid)
      AddMarker(crossing.GetIsoparDir());
  }

 private:
  static void MarkExisting(MekTessPoint& point, TypePointIso kind) {
    if (!IsAtContourPoint(kind)) return;
    if (IsOneOf(point.GetType(), PointVertex, PointVertexSnapped, PointVertexAtGap))
      point.SetType(kind == PointIsoContact ? PointVertexTouchingGrid : PointVertexOnGrid);
    else if (IsOnEdge(point.GetType()))
      point.SetType(PointEdgeOnGrid);
  }

  static bool IsOnEdge(TypePoint type) {
    return IsOneOf(type, PointGap, PointEdge, PointEdgeSnapped, PointEdgeOnGrid, PointEdgeCopy, PointEdgeCopyConfused,
                   PointGridNode);
  }

  static TypePoint FinalTypeOfExisting(TypePoint type) {
    if (IsOnEdge(type)) return PointEdgeOnGrid;
    if (type == PointVertexTouchingGrid) return type;
    return IsAtVertex(type) ? PointVertexOnGrid : PointGridNode;
  }

  TypePoint TypeOfCrossing(const MekTessPointIso& crossing) const {
    const bool degenerate = crossing.GetBarreCont(0)->IsDegenerate();
    if (_Mode > MekTessIsoCut::kFictitiousCrossings)
      return !_Markers ? PointCrossing : degenerate ? PointCrossingDegenerate : PointCrossingOnGrid;
    if (degenerate) return PointOnDegenerateBar;
    return crossing.GetType() == PointIsoInBarOnNode ? PointEdgeOnGrid : PointFictitious;
  }

  void Insert(MekTessPointIso& crossing) {
    MekTessBarre* bar = crossing.GetBarreCont(0);
    const bool degenerate = bar->IsDegenerate(), secondSide = _OtherSide == bar;
    TypePoint type = TypeOfCrossing(crossing);
    const bool ontoEdge = type == PointCrossingOnGrid && PutsGridCrossingsOnEdges();
    const CrossingPlace place = _Mode == MekTessIsoCut::kParametersOnly ? InterpolateCrossing(crossing)
                                                                        : ProjectCrossing(_Face, crossing, ontoEdge);
    if (place.IsAtBarEnd() && !PutsGridCrossingsOnEdges()) {
      const MekTessPoint* end = MoveCrossingToBarEnd(crossing, place._Result == MekTessPointIso::kAtBarStart);
      _WasOnGrid = IsOneOf(end->GetType(), PointVertexOnGrid, PointEdgeOnGrid, PointCrossingOnGrid);
      return;
    }
    if (place.IsAtBarEnd() && ontoEdge) type = PointCrossingDegenerate;

    const int quality = !place._OnEdge ? 0 : HasDoctor(kDoctorQualityMesh) ? 2 : 1;
    MekTessPoint* point = CreateCrossingPoint(_Face, crossing, place, type, quality);
    _OtherSide = ReverseOf(bar);
    if (const int refusal = Split(crossing, point, SplitModeFor(place), !secondSide)) {
      MoveCrossingToBarEnd(crossing, refusal == MekTessContour::kFirstHalfDegenerate);
      return _Face.SuppElem(point);
    }
    crossing.SetPoint(point);
    if (_Markers && point->GetType() != PointCrossingDegenerate)
      point->SetType(degenerate ? PointCrossingDegenerate : PointCrossingOnGrid);
  }

  int Split(const MekTessPointIso& crossing, MekTessPoint* point, int mode, bool onEdge) const {
    MekTessBarre* bar = crossing.GetBarreCont(0);
    MekTessContour& contour = *bar->GetContour();
    const bool withTwinSegments = MekTessInfo::IsBreakFullEdgeMode() && crossing.GetType() != PointIsoInInnerEdge;
    contour.Check("--> MekTessContour::Isopare - Check contour AVANT BreakBarreByPoint ");
    const int result = contour.BreakBarreByPoint(_Face, _Tolerances, point, bar, mode, onEdge, withTwinSegments);
    contour.Check("--> MekTessContour::Isopare - Check contour APRES BreakBarreByPoint ");
    return result;
  }

  void AddMarker(MekIsoParameter direction) const {
    const SliverKind& kind = direction == MekIsoParamU ? kAlongU : kAlongV;
    MekTessBarre* marker = AddOneBarContour(_Face, *_Markers, kind._Contour, BarreIsoMarker, _Point, _Point);
    LinkBars(marker, marker);
  }

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  const int _Mode;
  MekTessAssCont* const _Markers;

  MekTessPoint* _Point = nullptr;            // Of the last crossing.
  const MekTessBarre* _OtherSide = nullptr;  // The reverse of the last bar split: an inner edge is crossed twice.
  int _Passages = 0;
  bool _WasOnGrid = false;  // The crossing took a point that already has its marker.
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
  // From a bar off the line, so that the slivers of one stretch follow each other.
  MekTessBarre* start = _Entry;
  for (MekTessBarre* bar : Bars())
    if (bar->GetType() != kind._Iso) {
      start = bar;
      break;
    }
  std::vector<MekTessBarre*> bars;
  for (MekTessBarre* bar : BarChain(start, this))
    if (LacksSlivers(*bar, kind)) bars.push_back(bar);

  const double confusion = MekTessInfo::GetTolXyz();
  for (MekTessBarre* bar : bars) {
    if (bar->GetContour() != this) continue;
    const MekTessBarre::Degeneracy degeneracy = bar->TestDegen(confusion * confusion, true);
    if (degeneracy == MekTessBarre::kContourGone) return;
    if (degeneracy == MekTessBarre::kNotDegenerate) AddSlivers(face, slivers, kind, bar);
  }
}

int MekTessContour::GenContourIso(MekTessFace& face) {
  if (!IsSliver(_Type)) ThrowInternalError();
  if (!_Entry || _Entry->GetType() != BarreIsoMarker) return 0;

  const SliverKind& kind = _Type == ContourSliverU ? kAlongU : kAlongV;
  for (const MekTessPoint* point = _Entry->GetPoint1(); !point->IsRemoved();) {
    MekTessBarre* bar = NextIsoBar(*point, kind);
    if (!bar) break;
    AddSlivers(face, *_Group, kind, bar);
    point = bar->GetPoint2();
  }
  face.Discard(_Entry);
  Suppression();
  return 0;
}
