// Builds the boundary of a face in (u, v) from the polylines of its edges.
//
// Each loop becomes a closed contour with the face on its left. Behind its bars runs a second cycle of twins, the other
// way round and divided into one edge contour for each use of an edge; through these, a change made on one face reaches
// the face beyond the edge. An edge that lies inside the face becomes a contour that goes out and comes back, with a
// pair of one-bar segment contours between the two sides of each bar.
//
//        loop                       inner edge
//    a ------> b    domain        a ------> b    forward bar
//    a <------ b    edge contour  a <====== b    } segment
//                                 a ======> b    } contours
//                                 a <------ b    reverse bar
//
// Consecutive edges meet in space, but not always in (u, v): at a pole they are far apart. Such a gap gets a closing
// bar, which is removed again after triangulation.

#include <algorithm>
#include <span>

#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/contour/bridges/InnerLines.h"
#include "tessellation/face/FaceRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/boundary/ClosingBars.h"
#include "tessellation/face/boundary/EdgeUseGeometry.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/crossing/MekTessPointIso.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

bool TracksDegenerateEdges() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool GivesIsolatedPointsWidths() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool MarksFarGaps() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool RepairsConfusedClosingBars() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_BarreConf); }

// The samples of one use of an edge, on the curve and on the surface, in the order of the use.
class SampleWalk {
 public:
  SampleWalk(const MekTessEdge& edge, const MekPCurve* pcurve, bool forward)
      : _OnCurve(forward ? edge.GetFirstPoint() : edge.GetLastPoint()),
        _OnSurface(forward ? edge.GetFirstPointOnSurface(pcurve) : edge.GetLastPointOnSurface(pcurve)),
        _Left(edge.GetCountPoints() - 1),
        _Forward(forward) {}

  bool IsValid() const { return _OnCurve && _OnSurface; }
  bool IsLast() const { return _Left == 0; }
  bool IsForward() const { return _Forward; }
  const MekTessPointOnSurface* Sample() const { return _OnSurface; }
  double Parameter() const { return _OnCurve->GetParameter(); }
  double SquareDistanceTo(const MekTessPoint* point) const {
    return MekMathPoint2D(_OnSurface->GetUv()).SquareDistanceTo(point->PositionUv());
  }

  void Advance() {
    _OnCurve = _Forward ? _OnCurve->GetNext() : _OnCurve->GetPrevious();
    _OnSurface = _Forward ? _OnSurface->GetNext() : _OnSurface->GetPrevious();
    --_Left;
  }

 private:
  const MekTessPointOnCurve* _OnCurve;
  const MekTessPointOnSurface* _OnSurface;
  int _Left;
  bool _Forward;
};

// Tells a hole that lies on one straight line. Every third turn is also measured over three bars, since the turns of a
// finely sampled curve are each too small to see.
class FlatnessTest {
 public:
  explicit FlatnessTest(double gapTolerance) : _SquareWideLimit(MekSquare(gapTolerance)) {}

  bool IsFlat() const { return _Flat; }
  void StartEdge() { _Tests = 0; }

  void Add(const MekTessBarre& bar) {
    if (!_Flat || !bar.GetBarrePrec()) return;
    const MekMathPoint2D before = bar.GetBarrePrec()->GetPoint1()->PositionUv(), corner = bar.GetPoint1()->PositionUv();
    const MekMathVector2D leaving = bar.GetPoint2()->PositionUv() - corner;
    if (_Tests % 3 == 0) _Anchor = before;
    _Flat = IsStraight(corner - before, leaving, MekGetDefaultTolerance().GetDirectionEpsilon());
    if (_Flat && _Tests % 3 == 2) _Flat = IsStraight(corner - _Anchor, leaving, _SquareWideLimit);
    ++_Tests;
  }

 private:
  static bool IsStraight(const MekMathVector2D& a, const MekMathVector2D& b, double squareSine) {
    return MekSquare(Cross(a, b)) <= squareSine * a.SquareNorm() * b.SquareNorm();
  }

  double _SquareWideLimit;
  MekMathPoint2D _Anchor;
  int _Tests = 0;
  bool _Flat = true;
};

// Builds the contour of one loop, or of one chain of edges inside the face.
class ContourBuilder {
 public:
  ContourBuilder(MekTessFace& face, MekTessDomain& domain, MekTessContour& contour, MekTessAssCont* edgeGroup,
                 double gapTolerance)
      : _Face(face),
        _Domain(domain),
        _Contour(contour),
        _EdgeGroup(edgeGroup),
        _IsLine(contour.GetType() == ContourInnerLine),
        _Exact(face.HasExactSurfacePoints()),
        _LevelAxis(FixedAxis(face.GetTessSurface()->GetDirection())),
        _SquareGap(MekSquare(gapTolerance)),
        _SquareConfusion(MekSquare(MekTessInfo::GetTolXyz())),
        _Flatness(gapTolerance) {}

  MekTessFace::DomainResult Build() {
    for (int index = 0; index < _Domain._NbEdges && !_Contour.IsRemoved(); ++index)
      if (const MekTessFace::DomainResult failure = AddUse(index)) return failure;
    if (!_IsLine && RepairsConfusedClosingBars() && _EdgeGroup) RemoveConfusedClosingBars(_Face, _Contour, _SquareGap);
    return MekTessFace::kDomainBuilt;
  }

  bool IsFlat() const { return _Flatness.IsFlat(); }
  // The contour is one edge, and that has no length.
  bool IsCollapsed() const { return _Domain._NbEdges == 1 && _KeptDegenerateBar; }

 private:
  // --- Uses of edges ---

  MekTessFace::DomainResult AddUse(int index) {
    MekTessEdge& edge = *_Domain._Edges[index];
    const bool forward = _Domain._Senses[index] > 0;
    MekPCurve* pcurve = LoopEdge(*_Face.GetInFace(), _Domain, index)._PCurve;
    if (!pcurve) return MekTessFace::kNoPCurve;

    _ClosesLoop = !_IsLine && index + 1 == _Domain._NbEdges;
    _UseBar = nullptr;
    _EdgeContour = nullptr;
    // A group of segment contours for each edge, not one for the whole line: the points of an edge are read by walking
    // its group, and one group for the line would give each of its edges the points of the others.
    _SegmentGroup = nullptr;
    _Flatness.StartEdge();

    if (edge.GetCountPoints() > 0) {
      if (!_IsLine && _EdgeGroup) {
        _EdgeContour = _Face.CreateContour(ContourEdge, _EdgeGroup);
        _EdgeGroup->AddContour(AtHead, _EdgeContour);
        Register(index, pcurve);
      }
      if (!AddSamples(SampleWalk(edge, pcurve, forward))) return MekTessFace::kNoSample;
      if (_IsLine) Register(index, pcurve);
    }
    if (_ClosesLoop && _LastBar) CloseLoop();
    if (_ClosesLoop && !_LastBar && _Contour.GetType() == ContourDomain) return MekTessFace::kEmptyOuterLoop;

    if (!_Exact) MatchOtherUse(edge);
    if (_EdgeContour && _EdgeContour->GetBarre()) _Face.MajPtsOnEdge(&edge, _EdgeContour, forward);
    return MekTessFace::kDomainBuilt;
  }

  void Register(int index, MekPCurve* pcurve) {
    bool sameFace = false;
    _Domain._Edges[index]->AddContourEdge(&_Face, _EdgeContour, pcurve, _Domain._Senses[index] > 0, sameFace);
    _Domain._EdgeContours[index] = _EdgeContour;
    if (sameFace) _Face.SetEdgeTwiceOnFace(true);
  }

  // Where one face found a piece of the edge degenerate and the other did not, both must drop it.
  void MatchOtherUse(const MekTessEdge& edge) {
    const MekTessEdgeUse first = edge.GetUse(1), second = edge.GetUse(2);
    if (!first.contour || !second.contour || first.contour->NbBarreNDeg() == second.contour->NbBarreNDeg()) return;
    _Face.SuppPtsOnEdge(first.contour, second.contour, UsesRunOpposite(first, second));
    if (!_ClosesLoop && !_Contour.IsRemoved()) FindChainEndAgain();
  }

  void FindChainEndAgain() {
    if (!_Contour.GetBarre()) return;
    for (MekTessBarre* bar : _Contour.Bars()) {
      _LastBar = bar;
      if (_IsLine && bar->GetBarreSuiv() == ReverseOf(bar)) break;
    }
    _FirstPoint = _Contour.GetBarre()->GetPoint1();
    _Current = _LastBar->GetPoint2();
  }

  // --- Samples ---

  bool AddSamples(SampleWalk walk) {
    if (!walk.IsValid()) return false;
    if (!_Current)
      _FirstPoint = _Current = MakePoint(walk, PointVertex, false);
    else if (walk.SquareDistanceTo(_Current) > _SquareGap)
      BridgeGapTo(MakeGapPoint(walk, _Current));

    while (!walk.IsLast()) {
      walk.Advance();
      if (!walk.IsValid()) return false;
      AddSample(walk);
    }
    return true;
  }

  void AddSample(const SampleWalk& walk) {
    MekTessPoint* point = NextPoint(walk);
    MekTessBarre* bar = _Face.CreateBarre(TypeOfBarTo(point), _Current, point, &_Contour);
    if (bar->TestDegen(_SquareConfusion, false) == MekTessBarre::kNotDegenerate) {
      Append(_UseBar = bar, BarreEdge);
      _Flatness.Add(*bar);
    } else if (walk.IsLast() && !_UseBar && _Face.GetCalContourEdge()) {
      KeepDegenerate(bar);
    } else {
      _Face.Discard(bar);
      walk.IsLast() ? AbsorbLastSample(point) : AbsorbInnerSample(point, walk.IsForward());
    }
  }

  MekTessPoint* NextPoint(const SampleWalk& walk) {
    if (!walk.IsLast()) return MakePoint(walk, TypeInsideEdge(walk), InUnversionedRun());
    if (!_ClosesLoop) return MakePoint(walk, PointVertex, false);
    return walk.SquareDistanceTo(_FirstPoint) <= _SquareGap ? _FirstPoint : MakeGapPoint(walk, _FirstPoint);
  }

  MekTessPoint* MakePoint(const SampleWalk& walk, TypePoint type, bool withParameter) {
    return _Face.CreatePoint(walk.Sample(), withParameter, walk.Parameter(), type);
  }

  static TypePoint TypeInsideEdge(const SampleWalk& walk) {
    const bool onGrid = walk.Sample()->GetType() == PointOnSurfaceGrid;
    return onGrid && MekTessInfo::TessRegularize() == kRegularizeFittedGrid ? PointEdgeSnapped : PointEdge;
  }

  TypeBarre TypeOfBarTo(const MekTessPoint* point) const {
    return BoundaryBarType(*_Current, *point, _LevelAxis, _Face.GetTolerances().GetMinDeltaUV());
  }

  // --- Degenerate pieces ---

  // The whole use has no length. Its one bar stays for now, so that its edge contour is not empty.
  void KeepDegenerate(MekTessBarre* bar) {
    bar->SetType(BarreClosing);
    _Face.AddLBarDegen();
    _Face.AddLBarDegenEdge();
    _KeptDegenerateBar = true;
    if (_IsLine) return Append(bar, BarreEdge);

    const MekTessBarre* gapTwin = _EdgeContour->GetBarre();
    Append(bar, BarreFolded);
    _EdgeContour->SetType(ContourEdgeDegenerate);
    if (gapTwin && gapTwin->GetPoint1()->GetType() == PointGap && TracksDegenerateEdges()) {
      gapTwin->GetPoint1()->SetType(PointVertex);
      gapTwin->GetPoint2()->SetType(PointOffSurface);
    }
  }

  // The end of the edge survives the sample before it.
  void AbsorbLastSample(MekTessPoint* end) {
    if (_UseBar) return ReplaceCurrent(end);
    _Current->SetType(PointVertex);
    if (end != _FirstPoint) _Face.SuppElem(end);
  }

  // The sample that comes first on the curve survives, whichever way the face uses the edge; so does a vertex. The
  // other one is set aside: it stays among the face's points, without bars.
  void AbsorbInnerSample(MekTessPoint* point, bool forward) {
    if (_UseBar && !forward) return ReplaceCurrent(point);
    if (_UseBar)
      _Current->SetType(point->GetType());
    else
      point->SetType(PointTakenOut);
    point->SetBarre(nullptr);
  }

  void ReplaceCurrent(MekTessPoint* point) {
    _LastBar->SetPoint2(point);
    if (MekTessBarre* twin = _LastBar->GetBarreJum()) twin->SetPoint1(point);
    if (_IsLine) {
      MekTessBarre* reverse = ReverseOf(_LastBar);
      reverse->SetPoint1(point);
      reverse->GetBarreJum()->SetPoint2(point);
    }
    if (!point->GetBarre()) point->SetBarre(_LastBar);
    if (_Current->GetPtsFaceNext()) _Current->RemovePtsFaceNext(point);
    _Face.SuppElem(_Current);
    _Current = point;
  }

  // --- Gaps ---

  // `other` is the point on the other side of the gap.
  MekTessPoint* MakeGapPoint(const SampleWalk& walk, MekTessPoint* other) {
    constexpr double kSquareFarRatio = 10000;
    if (_Exact && InUnversionedRun()) return MakePoint(walk, TypeInsideEdge(walk), true);
    if (MarksFarGaps() && walk.SquareDistanceTo(other) > kSquareFarRatio * _SquareGap) other->SetType(PointVertexAtGap);
    return MakePoint(walk, PointGap, false);
  }

  void BridgeGapTo(MekTessPoint* gapPoint) {
    const bool followsDegenerateEdge = _LastBar && _LastBar->TwinContourType() == ContourEdgeDegenerate;
    if (!_Exact && !(followsDegenerateEdge && TracksDegenerateEdges()))
      gapPoint->ModType(_Current, *_Face.GetSurface(), _SquareConfusion);

    MekTessBarre* bar = MakeClosingBar(gapPoint);
    if (bar->GetType() == BarreClosing) return Append(bar, _IsLine ? BarreEdge : BarreClosing);
    gapPoint->SetType(PointVertex);
    _Current->AddPtsFaceNext(gapPoint);
    Append(bar, !_IsLine && InUnversionedRun() ? BarreEdgeGap : BarreEdge);
  }

  // With points on the surface itself, a gap may be real in space too; it is then part of the boundary.
  MekTessBarre* MakeClosingBar(MekTessPoint* end) {
    MekTessBarre* bar = _Face.CreateBarre(BarreBoundary, _Current, end, &_Contour);
    double squareLength = 0;
    if (_Exact && !bar->TestDegenXyz(_SquareConfusion, squareLength)) return bar;
    bar->SetType(BarreClosing);
    _Face.AddLBarDegen();
    return bar;
  }

  void CloseLoop() {
    if (_Current->SquareDistPtUv(_FirstPoint) > _SquareGap) {
      if (!_Exact) _FirstPoint->ModType(_Current, *_Face.GetSurface(), _SquareConfusion);
      if (!_EdgeContour) _EdgeContour = _LastBar->TwinContour();
      MekTessBarre* bar = MakeClosingBar(_FirstPoint);
      Append(bar, bar->GetType() == BarreClosing ? BarreClosing : BarreEdge);
    }
    MekTessBarre* entry = _Contour.GetBarre();
    LinkBars(_LastBar, entry);
    LinkBars(entry->GetBarreJum(), _LastBar->GetBarreJum());
    // Where the last edge added no point, the loop ends near its first point without reaching it.
    if (_Current != _FirstPoint) _FirstPoint->MergePoint(_Current, false);
  }

  // --- Linking ---

  void Append(MekTessBarre* bar, TypeBarre twinType) {
    _IsLine ? AppendToLine(bar, twinType) : AppendToLoop(bar, twinType);
    if (!_Contour.GetBarre()) _Contour.SetBarre(bar);
    _LastBar = bar;
    _Current = bar->GetPoint2();
  }

  void AppendToLoop(MekTessBarre* bar, TypeBarre twinType) {
    LinkBars(_LastBar, bar);
    if (!_EdgeContour) return;
    MekTessBarre* twin = AddTwin(bar, twinType, _EdgeContour);
    if (_LastBar) LinkBars(twin, _LastBar->GetBarreJum());
  }

  // The bar and its reverse go in at the tip, so the cycle is always closed.
  void AppendToLine(MekTessBarre* bar, TypeBarre twinType) {
    MekTessBarre* reverse = _Face.CreateBarre(bar->GetType(), bar->GetPoint2(), bar->GetPoint1(), &_Contour);
    LinkBars(reverse, _LastBar ? _LastBar->GetBarreSuiv() : bar);
    if (_LastBar) LinkBars(_LastBar, bar);
    LinkBars(bar, reverse);
    if (!_Face.GetCalContourEdge()) return MakeTwins(bar, reverse);

    MekTessBarre* behindReverse = AddTwin(reverse, twinType, NewSegmentContour());
    MekTessBarre* behindBar = AddTwin(bar, twinType, _EdgeContour = NewSegmentContour());
    LinkBars(behindBar, behindReverse);
    LinkBars(behindReverse, behindBar);
  }

  MekTessContour* NewSegmentContour() {
    if (!_SegmentGroup) _SegmentGroup = _Face.CreateAssCont(AssContEdgeSegments);
    MekTessContour* segment = _Face.CreateContour(ContourEdgeSegment, _SegmentGroup);
    _SegmentGroup->AddContour(AtHead, segment);
    return segment;
  }

  MekTessBarre* AddTwin(MekTessBarre* bar, TypeBarre type, MekTessContour* contour) {
    MekTessBarre* twin = _Face.CreateBarre(type, bar->GetPoint2(), bar->GetPoint1(), contour);
    MakeTwins(bar, twin);
    contour->SetBarre(twin);
    return twin;
  }

  MekTessFace& _Face;
  MekTessDomain& _Domain;
  MekTessContour& _Contour;
  MekTessAssCont* const _EdgeGroup;
  const bool _IsLine;
  const bool _Exact;
  const int _LevelAxis;
  const double _SquareGap;
  const double _SquareConfusion;

  FlatnessTest _Flatness;
  MekTessPoint* _FirstPoint = nullptr;
  MekTessPoint* _Current = nullptr;
  MekTessBarre* _LastBar = nullptr;
  bool _KeptDegenerateBar = false;

  // Of the use at hand.
  bool _ClosesLoop = false;
  MekTessBarre* _UseBar = nullptr;  // Its last bar, other than one across a gap.
  MekTessContour* _EdgeContour = nullptr;
  MekTessAssCont* _SegmentGroup = nullptr;
};

// A hole without area cannot be cut open; it is left to the triangulation as a polygon of its own.
void SetFlatHoleAside(MekTessFace& face, MekTessContour& outer, MekTessContour& hole) {
  outer.RemoveContourInt(&hole);
  hole.SetType(ContourPiece);
  face.CreateAssCont(AssContPolygons)->AddContour(AtHead, &hole);
}

}  // namespace

int MekTessFace::CreBDDomaine(double step) {
  if (!_FaceOK) return kDomainBuilt;
  const auto edgesAreKnown = [this] {
    for (const MekTessEdge* edge : Edges())
      if (!edge || !edge->GetEdge()) return false;
    return true;
  };
  if (!GetInFace() || !_TessSurface || _NbLoop == 0 || !edgesAreKnown()) {
    GiveUpForMissingObject();
    return kDomainBuilt;
  }

  _NbLBarDegen = _NbLBarDegenEdge = 0;
  _EdgeTwiceOnFace = false;
  const double tolerance = _Tolerances.GetMinDeltaUV();
  const MekGeometryLock lock(_ExactSurfacePoints ? _Surface : nullptr);
  const int result = AddContours(InUnversionedRun() || _ExactSurfacePoints ? tolerance : std::max(step, tolerance));
  if (result != kDomainBuilt) _FaceOK = false;
  return result;
}

MekTessFace::DomainResult MekTessFace::AddContours(double gapTolerance) {
  MekTessAssCont* domainGroup = CreateAssCont(AssContDomain);
  MekTessAssCont* edgeGroup = _CalContourEdge ? CreateAssCont(AssContEdges) : nullptr;
  MekTessContour* outer = nullptr;

  for (MekTessDomain& domain : EdgeDomains()) {
    const TypeContour innerType = domain._Kind == MekTessDomain::kLoop ? ContourInnerLoop : ContourInnerLine;
    MekTessContour* contour = CreateContour(outer ? innerType : ContourDomain, domainGroup);
    outer ? outer->AddContourInt(contour) : domainGroup->AddContour(AtHead, outer = contour);

    ContourBuilder builder(*this, domain, *contour, edgeGroup, gapTolerance);
    if (const DomainResult failure = builder.Build()) return failure;
    if (outer->IsRemoved()) return kEmptyOuterLoop;

    if (contour->GetType() == ContourInnerLoop && contour->GetBarre() && builder.IsFlat()) {
      SetFlatHoleAside(*this, *outer, *contour);
    } else if (contour->GetType() == ContourInnerLine && builder.IsCollapsed()) {
      outer->RemoveContourInt(contour);
      contour->RemoveContour();
    }
  }
  AddIsolatedPoints(*outer);
  return kDomainBuilt;
}

// A vertex whose place on the surface is not known is dropped.
void MekTessFace::AddIsolatedPoints(MekTessContour& outer) {
  const double width =
      GivesIsolatedPointsWidths() ? MekGetDefaultTolerance().GetScale() * MekMathInfinite : MekTessPoint::kWidthNotSet;
  const double widths[2] = {width, width};
  int kept = 0;
  for (MekTessVertex* vertex : std::span(_VertexOnFace, _NbVertexOnFace)) {
    const MekPoint* modelPoint = vertex->GetVertex()->GetPoint();
    const MekPointOnSurface* onSurface = modelPoint ? modelPoint->GetPointOnSurface(*_Surface) : nullptr;
    if (!onSurface) continue;
    _VertexOnFace[kept++] = vertex;

    const MekSurParam& param = onSurface->GetParam();
    const double uv[2] = {param.GetParamU(), param.GetParamV()};
    const MekMathPoint& position = vertex->GetSpacePoint() ? *vertex->GetSpacePoint() : modelPoint->GetMathPoint();
    MekTessPoint* point = CreatePoint(PointVertex, uv, 0, 0, position.data(), _Surface->EvalNormal(param), widths);
    vertex->SetPointFace(point);
    vertex->SetVertexInFaceStatus();
    AddIsolatedPoint(outer, point);
  }
  _NbVertexOnFace = kept;
}

void MekTessFace::AddIsolatedPoint(MekTessContour& outer, MekTessPoint* point) {
  MekTessContour* contour = CreateContour(ContourInnerPoint, outer.GetAssCont());
  contour->SetBarre(CreateBarre(BarreDegenerate, point, point, contour));
  outer.AddContourInt(contour);
}

int MekTessFace::CreBDDomaineSpecialPoly(MekTessContainer* container) {
  const MekFace* face = GetInFace();
  if (!face || !container) return ReportNull(0);
  _EdgeTwiceOnFace = false;
  CreateAssCont(AssContDomain);
  MekTessAssCont* edgeGroup = CreateAssCont(AssContEdges);

  for (const MekBoundary& boundary : face->GetBoundaries())
    for (const auto [cell, sense] : boundary._Domain->GetCells()) {
      MekEdge* edge = MekCast<MekEdge>(cell);
      if (!edge) continue;
      MekTessEdge* tessEdge = container->GetEdge(*edge, false);
      if (!tessEdge) MekRIXnull();
      if (!tessEdge || !edge->GetGeometryOnFace(*face, sense)) return 0;

      MekTessContour* contour = CreateContour(ContourEdge, edgeGroup);
      bool sameFace = false;
      tessEdge->AddContourEdge(this, contour, nullptr, sense > 0, sameFace);
      _EdgeTwiceOnFace |= sameFace;
      edgeGroup->AddContour(AtHead, contour);
    }
  return 0;
}
