// Two passes over the bars that are too short to stay. Those marked degenerate while the domain was built and cut are
// collapsed where they lie, unless both ends must stay; such a bar becomes an ordinary one. Those under the run's
// minimum step go to a BarEraser, which triangulates their surroundings again with no regard for the sag.

#include <vector>

#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/cleanup/BarEraser.h"
#include "tessellation/mesh/EdgeContourPoints.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

bool KeepsBarsBetweenVertices() { return MekTessInfo::LocalTessellation() != kLocalOff; }
bool RepairsConfusedBars() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_BarreConf); }
bool CollapsesByPointPriority() { return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_Fix_RempPoint); }
// A collapse may take the bar before it too, when the two go back and forth between the merged points, and that bar
// may be the one the walk started from. The newest behaviour then starts again as well: the walk would otherwise end at
// the new entry bar, which is the next one, and leave the rest of the contour unvisited with its degenerate bars.
bool RestartsWhenTheStartWent() { return InUnversionedRun(); }
bool SparesThinFaces() { return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_DetectThinFacesWithStepMin); }

bool HoldsMeshOrEdges(TypeAssCont type) {
  return (type >= AssContStripU && type <= AssContCells) || IsOneOf(type, AssContEdges, AssContEdgeSegments);
}

bool HasDegenerateBar(const MekTessContour& contour) {
  for (const MekTessBarre* bar : contour.Bars())
    if (bar->IsDegenerate()) return true;
  return false;
}

// The bar after this one, or null where a walk from its contour's entry bar ends.
MekTessBarre* NextBarOfContour(const MekTessBarre& bar) {
  MekTessBarre* const next = bar.GetBarreSuiv();
  const MekTessContour* contour = bar.GetContour();
  return next && next->GetContour() == contour && next != contour->GetBarre() ? next : nullptr;
}

enum class Verdict { kLeave, kMakeOrdinary, kCollapse };

Verdict JudgeInMesh(const MekTessBarre& bar) {
  if (!bar.IsDegenerate()) return Verdict::kLeave;
  const auto isVertex = [](const MekTessPoint* end) {
    return IsOneOf(end->GetType(), PointVertex, PointVertexSnapped);
  };
  const bool stays = KeepsBarsBetweenVertices() && isVertex(bar.GetPoint1()) && isVertex(bar.GetPoint2()) &&
                     !(RepairsConfusedBars() && bar.JoinsPointToItself());
  return stays ? Verdict::kMakeOrdinary : Verdict::kCollapse;
}

Verdict JudgeInPolygon(const MekTessBarre& bar) {
  if (!IsOneOf(bar.GetType(), BarreClosing, BarreDegenerate)) return Verdict::kLeave;
  const auto mustGo = [](const MekTessPoint* end) {
    return IsCollapsedDuplicate(end->GetType()) || IsOneOf(end->GetType(), PointEdgeToMerge, PointCrossingDegenerate);
  };
  const bool stays =
      InUnversionedRun() && !bar.JoinsPointToItself() && !mustGo(bar.GetPoint1()) && !mustGo(bar.GetPoint2());
  return stays ? Verdict::kMakeOrdinary : Verdict::kCollapse;
}

void MakeOrdinary(MekTessBarre& bar) {
  for (MekTessBarre* side : {&bar, bar.GetBarreJum()})
    if (side) side->SetType(IsEdgeContour(side->ContourType()) ? BarreEdge : BarreInner);
}

class DegenerateBarRemover {
 public:
  explicit DegenerateBarRemover(MekTessFace& face) : _Face(face), _Triangles(*face.GetAssContTri()) {}

  // A collapse deletes contours and moves others between groups, so the work is listed first.
  void Run() {
    for (MekTessContour* contour : ContoursToVisit()) {
      if (contour->IsRemoved()) continue;
      const TypeAssCont type = contour->GetAssCont()->GetType();
      if (HoldsMeshOrEdges(type)) {
        Clean(*contour, JudgeInMesh);
      } else if (type == AssContPolygons && !contour->GetContourIntSuiv()) {
        Clean(*contour, JudgeInPolygon);
        if (!contour->IsRemoved()) Triangulate(contour);
      }
    }
  }

 private:
  std::vector<MekTessContour*> ContoursToVisit() {
    std::vector<MekTessContour*> contours;
    for (MekTessAssCont* group = _Face.GetAssContEnd(); group; group = group->GetAssContPrec()) {
      const TypeAssCont type = group->GetType();
      for (MekTessContour* contour : group->Contours())
        if (type == AssContPolygons || (HoldsMeshOrEdges(type) && HasDegenerateBar(*contour)))
          contours.push_back(contour);
    }
    return contours;
  }

  void Clean(MekTessContour& contour, Verdict (*judge)(const MekTessBarre&)) {
    MekTessBarre* start = contour.GetBarre();
    for (MekTessBarre* bar = start; bar;) {
      MekTessBarre* const following = NextBarOfContour(*bar);
      const Verdict verdict = judge(*bar);
      if (verdict == Verdict::kMakeOrdinary) MakeOrdinary(*bar);
      if (verdict == Verdict::kCollapse) Collapse(*bar, contour);
      if (contour.IsRemoved()) return;
      const bool isSettled = verdict == Verdict::kCollapse && (bar->GetContour() != &contour || !bar->IsDegenerate());
      if (!isSettled) {
        bar = NextBarOfContour(*bar);
      } else if (bar == start || !following || following->IsRemoved() || following->GetContour() != &contour ||
                 (RestartsWhenTheStartWent() && (start->IsRemoved() || start->GetContour() != &contour))) {
        // The walk starts again from the new entry bar when the bar it started from went, and when the collapse took
        // the next bar along too.
        bar = start = contour.GetBarre();
      } else {
        bar = following == contour.GetBarre() ? nullptr : following;
      }
    }
  }

  void Collapse(MekTessBarre& bar, MekTessContour& contour) {
    // An edge contour must go on being entered at its first bar, also when the collapse is refused.
    if (RepairsConfusedBars() && contour.GetBarre() == &bar && !IsSliverOrEdge(contour.GetType()))
      contour.SetBarre(bar.GetBarreSuiv());

    bool contourRemoved = false;
    if (!CollapsesByPointPriority())
      bar.RemoveOfContour(contourRemoved);
    else if (_Face.RemoveBarAndMergePoints(&bar, MekTessFace::kKeepBestEnd) == MekTessFace::kCollapseRefused)
      bar.SetType(contour.GetType() == ContourEdge ? BarreEdge : BarreInner);
  }

  void Triangulate(MekTessContour* contour) {
    const MekTessContour* follower = contour->GetContourSuiv();
    MekTessContourPtIterator iterator;
    while (contour && contour != follower) {
      MekTessContour* next = nullptr;
      contour->TrianDec(_Face, _Face.GetTolerances(), iterator, _Triangles, _Face.GetTessSurface()->GetDirection(),
                        next);
      contour = next;
    }
  }

  MekTessFace& _Face;
  MekTessAssCont& _Triangles;
};

// A closed edge needs three bars to bound anything, and so does a loop of several edges.
bool HoldsLoopOpen(const MekTessBarre& bar) {
  const MekTessBarre* edgeBar = IsEdgeContour(bar.ContourType()) ? &bar : bar.GetBarreJum();
  if (!edgeBar || !IsEdgeContour(edgeBar->ContourType()) || bar.JoinsPointToItself()) return false;
  const MekTessContour& contour = *edgeBar->GetContour();
  if (contour.HasMoreBarsThan(3)) return false;
  const MekTessBarre* last = nullptr;
  for (const MekTessBarre* member : contour.Bars()) last = member;
  return AreAtSamePlace(contour.GetBarre()->GetPoint1(), last->GetPoint2()) ||
         edgeBar->GetBarreSuiv()->GetBarreSuiv() == edgeBar->GetBarrePrec();
}

class ShortBarEraser final : public BarEraser {
 public:
  using BarEraser::BarEraser;

 private:
  bool Covers(TypeAssCont type) const override {
    return (type >= AssContPolygons && type <= AssContTriangles) || (type >= AssContIsoU && type <= AssContEdges);
  }

  bool Picks(MekTessBarre& bar) override {
    double squareLength;
    return !JoinsVertices(bar) &&
           bar.GetPoint1()->VerifLong(bar.GetPoint2(), 0, _SquareLimit, squareLength) == MekTessPoint::kTooShort &&
           !HoldsLoopOpen(bar);
  }

  const double _SquareLimit = MekSquare(MekTessInfo::GetStepMin());
};

}  // namespace

void MekTessFace::RemoveBarreDegen() {
  if (!_FaceOK) return;
  if (!_TessSurface) return MekRIXnull();
  DegenerateBarRemover(*this).Run();
}

void MekTessFace::RemoveBarreStepMin() {
  if (!_FaceOK || (SparesThinFaces() && GetFine())) return;
  ShortBarEraser(*this).Run();
}
