// When a face has built its edge contour along an edge, that contour is brought into line with the one of the edge's
// other use: points that only one of them has are removed, and the points that stand for one place are linked in a
// ring. Two faces of a shell run along their common edge in opposite directions, so one contour is usually read
// backwards.

#include <cmath>

#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/boundary/EdgeUseGeometry.h"
#include "tessellation/mesh/EdgeContourPoints.h"
#include "tessellation/mesh/MekTessVertex.h"

using namespace MekTessTypes;

namespace {

bool HasSecondGeneration() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

bool IsClosing(const MekTessBarre& bar) { return IsOneOf(bar.GetType(), BarreClosing, BarreDegenerate); }
bool IsNeverPaired(const MekTessPoint& point) { return IsOneOf(point.GetType(), PointGap, PointOffSurface); }

// A walk along one use of an edge, in either direction: over the bars of an edge contour, or from segment to segment.
class UseWalk {
 public:
  // A chain of segments runs on into the line's other edges; it is cut at the point of the far vertex, when given.
  UseWalk(const MekTessContour& contour, bool backward, const MekTessPoint* farVertex = nullptr)
      : _Contour(&contour), _Bar(contour.GetBarre()), _FarVertex(farVertex) {
    if (!backward) return;
    _Bar = Last();
    _Backward = true;
  }

  explicit operator bool() const { return _Bar != nullptr; }
  MekTessBarre* Bar() const { return _Bar; }
  MekTessPoint& From() const { return *(_Backward ? _Bar->GetPoint2() : _Bar->GetPoint1()); }
  MekTessPoint& To() const { return *(_Backward ? _Bar->GetPoint1() : _Bar->GetPoint2()); }

  void operator++() { _Bar = _Backward ? Before(*_Bar) : After(*_Bar); }

  MekTessBarre* Last() const {
    MekTessBarre* last = nullptr;
    for (UseWalk walk = *this; walk; ++walk) last = walk._Bar;
    return last;
  }

 private:
  MekTessBarre* After(const MekTessBarre& bar) const {
    if (bar.ContourType() == ContourEdgeSegment)
      return bar.GetPoint2() == _FarVertex ? nullptr : bar.GetContour()->BarreSuivOnFull();
    MekTessBarre* const next = bar.GetBarreSuiv();
    return next && next->GetContour() == _Contour && next != _Contour->GetBarre() ? next : nullptr;
  }

  MekTessBarre* Before(const MekTessBarre& bar) const {
    if (&bar == _Contour->GetBarre()) return nullptr;
    return bar.ContourType() == ContourEdgeSegment ? bar.GetContour()->BarrePrecOnFull() : bar.GetBarrePrec();
  }

  const MekTessContour* _Contour;
  MekTessBarre* _Bar;
  const MekTessPoint* _FarVertex;
  bool _Backward = false;
};

// --- Removing the points that one use lacks ---

void MakeDegenerate(MekTessContour& contour) {
  MekTessFace& face = *contour.GetFace();
  for (MekTessBarre* bar : contour.Bars()) {
    bar->SetType(HasSecondGeneration() ? BarreFolded : BarreClosing);
    if (bar->GetBarreJum()) bar->GetBarreJum()->SetType(BarreClosing);
    face.AddLBarDegen();
    if (!HasSecondGeneration()) continue;
    face.AddLBarDegenEdge();
    contour.SetType(ContourEdgeDegenerate);
  }
}

UseWalk FromFirstOrdinaryBar(const MekTessContour& contour, bool backward) {
  UseWalk walk(contour, backward);
  while (walk && IsClosing(*walk.Bar())) ++walk;
  return walk;
}

// Removes bars, and their far points, until the walk is at a bar that leads to the place. False when there is none.
bool RemoveUpTo(UseWalk& walk, const MekTessPoint& place) {
  UseWalk found = walk;
  while (found && !AreAtSamePlace(&found.To(), &place)) ++found;
  if (!found) return false;

  while (walk && walk.Bar() != found.Bar()) {
    MekTessBarre* const surplus = walk.Bar();
    walk.To().SetType(PointTakenOut);
    ++walk;
    bool contourRemoved = false;
    surplus->RemoveOfContour(contourRemoved);
  }
  return static_cast<bool>(walk);
}

// --- Linking the points of two uses ---

class UseLinker {
 public:
  UseLinker(MekTessFace& face, MekTessEdge& edge, MekTessContour& contour, bool forward)
      : _Face(face),
        _Edge(edge),
        _Contour(contour),
        _Forward(forward),
        _FirstVertex(forward ? edge.GetEndVertex() : edge.GetStartVertex()),
        _LastVertex(forward ? edge.GetStartVertex() : edge.GetEndVertex()) {}

  void Run() {
    const OffSurfacePair atStart = HandOverStart();
    const OffSurfacePair atEnd = HandOverEnd();
    if (_Edge.GetContourEdge(1)) LinkPoints();
    LinkVertices();
    for (const OffSurfacePair& pair : {atEnd, atStart})
      if (pair._OffSurface) pair._OffSurface->RemovePtsFaceNext(pair._Sound);
  }

 private:
  // The ends of a closing bar of which one does not lie where its (u, v) says. The other stands for the vertex.
  struct OffSurfacePair {
    MekTessPoint* _OffSurface = nullptr;
    MekTessPoint* _Sound = nullptr;
  };

  UseWalk Walk() const { return UseWalk(_Contour, false, _LastVertex ? _LastVertex->GetPointFace() : nullptr); }

  static OffSurfacePair PairOn(const MekTessBarre& bar, BarEnd outerEnd) {
    MekTessPoint *outer = bar.PointAt(outerEnd), *inner = bar.PointOpposite(outerEnd);
    if (outer->GetType() == PointOffSurface) return {outer, inner};
    return HasSecondGeneration() && inner->GetType() == PointOffSurface ? OffSurfacePair{inner, outer}
                                                                        : OffSurfacePair{};
  }

  bool CanHandOverTo(const MekTessBarre* neighbour) const {
    return neighbour && IsEdgeContour(neighbour->ContourType()) && neighbour->GetContour() != &_Contour &&
           _Contour.HasMoreBarsThan(1);
  }

  // An edge contour must not end at a point that is off the surface: the bar there goes to the contour next to it.
  OffSurfacePair HandOverStart() {
    MekTessBarre& first = *_Contour.GetBarre();
    if (first.GetPoint1()->GetType() == PointOffSurface && CanHandOverTo(first.GetBarrePrec())) {
      first.SetContour(first.GetBarrePrec()->GetContour());
      _Contour.SetBarre(first.GetBarreSuiv());
    }
    return PairOn(first, AtStart);
  }

  OffSurfacePair HandOverEnd() {
    MekTessBarre& last = *Walk().Last();
    if (last.GetPoint2()->GetType() == PointOffSurface && CanHandOverTo(last.GetBarreSuiv())) {
      last.SetContour(last.GetBarreSuiv()->GetContour());
      last.GetContour()->SetBarre(&last);
    }
    return PairOn(last, AtEnd);
  }

  void LinkPoints() {
    const MekTessEdgeUse &first = _Edge.GetUse(1), &second = _Edge.GetUse(2);
    if (!second.contour || (first.face == &_Face && second.face == &_Face)) return StartRings();
    if (first.face == &_Face || second.face == &_Face)
      return PairWith(first.face == &_Face ? second : first, UsesRunOpposite(first, second));

    // A third face on the edge holds neither use.
    bool opposite = UsesRunOpposite(first, {&_Face, &_Contour, nullptr, _Forward});
    if (!_Face.HasExactSurfacePoints() && !StartTogether(StartOf(Walk()), StartOf(WalkOf(first, opposite))))
      opposite = !opposite;
    PairWith(first, opposite);
  }

  void StartRings() const {
    const auto startRing = [](MekTessPoint& point) {
      if (!IsNeverPaired(point) && point.GetType() != PointCrossingDegenerate && !point.GetPtsFaceNext())
        point.AddPtsFaceNext(&point);
    };
    startRing(Walk().From());
    for (UseWalk walk = Walk(); walk; ++walk) startRing(walk.To());
  }

  UseWalk WalkOf(const MekTessEdgeUse& use, bool backward) const {
    const MekTessVertex* vertex = use.sense ? _Edge.GetStartVertex() : _Edge.GetEndVertex();
    const MekTessPoint* farVertex = nullptr;
    if (use.contour->GetType() == ContourEdgeSegment && vertex && vertex->GetPointFace())
      for (UseWalk walk(*use.contour, false); walk && !farVertex; ++walk)
        if (AreAtSamePlace(&walk.To(), vertex->GetPointFace())) farVertex = &walk.To();
    return UseWalk(*use.contour, backward, farVertex);
  }

  static UseWalk StartOf(UseWalk walk) {
    if (walk && walk.From().GetType() == PointOffSurface) ++walk;
    return walk;
  }

  static bool StartTogether(const UseWalk& mine, const UseWalk& other) {
    if (!mine || !other) return true;
    const double epsilon = MekGetDefaultTolerance().GetLengthEpsilon();
    for (int axis = 0; axis < 3; ++axis)
      if (std::abs(mine.From().GetXyz()[axis] - other.From().GetXyz()[axis]) >= epsilon) return false;
    return true;
  }

  // Points that lie exactly on their own surfaces may be merged on one face and not on the other.
  bool IsPassedOver(const UseWalk& walk) const {
    constexpr double kLengthInTolerances = 20;
    if (IsNeverPaired(walk.To())) return true;
    if (!_Face.HasExactSurfacePoints()) return false;
    return IsClosing(*walk.Bar()) ||
           walk.Bar()->TestDegen(MekSquare(kLengthInTolerances * MekTessInfo::GetTolXyz()), false);
  }

  void PairWith(const MekTessEdgeUse& use, bool opposite) const {
    UseWalk mine = StartOf(Walk()), other = StartOf(WalkOf(use, opposite));
    if (!mine || !other) return;
    other.From().AddPtsFaceNext(&mine.From());
    for (; mine; ++mine) {
      if (IsPassedOver(mine)) continue;
      while (other && IsPassedOver(other)) ++other;
      if (!other) return;
      other.To().AddPtsFaceNext(&mine.To());
      ++other;
    }
  }

  void LinkVertices() const {
    MekTessPoint& first = Walk().From();
    MekTessPoint& last = *Walk().Last()->GetPoint2();
    const bool isDegenerate = _Contour.GetType() == ContourEdgeDegenerate;
    if (isDegenerate)
      for (MekTessBarre* bar : _Contour.Bars())
        if (bar != _Contour.GetBarre()) bar->GetPoint1()->ModXyz(last.GetXyz());

    const MekEdge* edge = _Edge.GetEdge();
    if (!_Edge.GetContourEdge(1) || !edge || !edge->GetStartVertex() || !edge->GetEndVertex()) return;
    if (!_FirstVertex || !_LastVertex) return;
    GivePoint(*_Edge.GetStartVertex(), _Forward ? last : first);
    GivePoint(*_Edge.GetEndVertex(), _Forward ? first : last);

    if (!isDegenerate) return;
    first.ModXyz(last.GetXyz());
    if (MekMathPoint* position = _FirstVertex->GetSpacePoint()) *position = last.Position();
  }

  static void GivePoint(MekTessVertex& vertex, MekTessPoint& point) {
    MekTessPoint* const previous = vertex.GetPointFace();
    if (previous && !previous->IsRemoved() && HasSecondGeneration()) previous->AddPtsFaceNext(&point);
    vertex.SetPointFace(&point);
  }

  MekTessFace& _Face;
  MekTessEdge& _Edge;
  MekTessContour& _Contour;
  bool _Forward;
  // An edge contour runs against its loop.
  MekTessVertex* _FirstVertex;
  MekTessVertex* _LastVertex;
};

}  // namespace

void MekTessFace::SuppPtsOnEdge(MekTessContour* first, MekTessContour* second, bool opposite) {
  if (!first || !second) return MekRIXnull();
  const bool firstHasLength = first->NbBarreNDeg() > 0;
  if (!firstHasLength || second->NbBarreNDeg() == 0) {
    MekTessContour& contour = firstHasLength ? *first : *second;
    if (contour.GetBarre()) MakeDegenerate(contour);
    return;
  }

  UseWalk mine = FromFirstOrdinaryBar(*first, false), other = FromFirstOrdinaryBar(*second, opposite);
  if (!mine || !other || !AreAtSamePlace(&mine.From(), &other.From())) return;
  for (; mine && other; ++mine, ++other)
    if (!RemoveUpTo(mine, other.To()) && (!mine || !RemoveUpTo(other, mine.To()))) return;
}

void MekTessFace::MajPtsOnEdge(MekTessEdge* edge, MekTessContour* edgeContour, bool forward) {
  if (edgeContour && edgeContour->IsRemoved()) return;
  if (!edge || !edgeContour || !edgeContour->GetBarre()) return MekRIXnull();
  UseLinker(*this, *edge, *edgeContour, forward).Run();
}
