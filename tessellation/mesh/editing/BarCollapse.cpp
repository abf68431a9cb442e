// Collapsing a bar.
//
//         c                c
//        / \               |          The ends are merged, and the bar and its twin leave their contours. A triangle on
//       a---b      ->      a          either side flattens and goes too.
//        \ /               |
//         d                d
//
// A point of an edge stands on every face that shares the edge, so the matching bars of those faces are collapsed with
// it: the faces stay watertight.

#include <cstddef>

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessBarre.h"

using namespace MekTessTypes;

namespace {

bool MaintainsEdgesInCollapse() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool LeavesVerticesWithoutW() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1); }

bool IsSharedWithOtherFaces(TypePoint type) {
  return (type >= PointVertex && type <= PointEdgeToMerge) ||
         IsOneOf(type, PointCrossing, PointCrossingOnGrid, PointCrossingDegenerate, PointOffSurface);
}

template <class Work>
void RunOrThrowInternalError(Work work) {
  if (!RunInObjectFrame(work)) ThrowInternalError();
}

MekTessBarre* FindEdgeBarAround(MekTessBarre& bar, const MekTessPoint* point) {
  if (bar.EndAt(point) == NeitherEnd) ThrowInternalError();
  for (auto [spoke, end] : bar.BarsAround(bar.EndAt(point)))
    if (IsEdgeOrSegment(spoke->ContourType())) return spoke;
  return nullptr;
}

void UpdateEdgeParameter(MekTessFace& face, MekTessBarre* edgeBar, MekTessPoint& point) {
  const TypePoint type = point.GetType();
  if (point.GetlWOk()) {
    point.SetNoW();
    point.SetType(StandsForVertex(type) ? PointVertexCopy : PointEdgeCopy);
    return;
  }
  double xyz[3], uv[2], w = 0;
  point.GetXyz(xyz);
  point.GetUv(uv);
  bool onEdge = false;
  if (face.CalPtsOnEdge(edgeBar, MekTessFace::kProjectOnEdge, xyz, uv, onEdge, w, false) > 0) MekRIXnull();
  if (onEdge && !((StandsForVertex(type) || type == PointEdgeCopy) && LeavesVerticesWithoutW())) point.SetW(w);
}

// The kept point is about to take the place of a fictitious point on an edge.
void AdmitToEdge(MekTessBarre& bar, MekTessPoint& kept, MekTessPoint* fictitious, MekTessEdgeBars& bars) {
  MekTessBarre* edgeBar = FindEdgeBarAround(bar, fictitious);
  if (!edgeBar) return;
  MekTessFace& face = *bar.GetFace();
  UpdateEdgeParameter(face, edgeBar, kept);
  if (edgeBar->GetPoint1() == fictitious) edgeBar = edgeBar->GetBarrePrec();
  if (edgeBar && edgeBar->GetBarreJum())
    face.BreakBarreOnEdge(fictitious, edgeBar, edgeBar->GetBarreJum()->GetBarrePrec(), MekTessContour::kTestHalves,
                          bars);
  if (kept.GetType() == PointGridNode) kept.SetType(PointCrossingOnGrid);
}

void PrepareEnds(MekTessBarre& bar, MekTessPoint& kept, MekTessPoint& removed, MekTessEdgeBars& bars) {
  removed.ModXyz(kept.GetXyz());
  if (!MaintainsEdgesInCollapse()) {
    if (bars.size() > 1) kept.ModXyz(kept.GetXyz());
    return;
  }
  if (IsOneOf(bar.GetType(), BarreClosing, BarreIsoMarker)) return;
  if (IsFictitious(removed.GetType()) && !IsCollapsedDuplicate(kept.GetType()) && bar.GetFace()->GetCalContourEdge())
    AdmitToEdge(bar, kept, &removed, bars);
  removed.RemovePtsFaceNext(&kept);
}

// Answers the point that is left.
MekTessPoint* MergeEnds(MekTessBarre& bar) {
  MekTessPoint* const start = bar.GetPoint1();
  MekTessPoint* const end = bar.GetPoint2();
  if (start != end) start->MergePoint(end, bar.GetType() == BarreClosing);
  MekTessPoint* const kept = end->IsRemoved() ? start : end;

  if (kept->GetBarre() && IsOneOf(kept->GetBarre(), &bar, bar.GetBarreJum())) {
    if (MekTessBarre* const neighbour = bar.GetBarreSuiv() ? bar.GetBarreSuiv() : bar.GetBarrePrec())
      kept->SetBarre(neighbour);
    else if (!IsWorkContour(bar.ContourType()))
      ThrowInternalError();
  }
  return kept;
}

MekTessBarre* FindLoopAt(const MekTessPoint& point) {
  if (point.GetBarre()->EndAt(&point) == NeitherEnd) ThrowInternalError();
  for (auto [bar, end] : point.BarsAround())
    if (bar->JoinsPointToItself() && bar->GetType() != BarreFolded) return bar;
  return nullptr;
}

// Removes the other bars that joined the two merged points. False when the point is left alive without a first bar.
bool RemoveLoopsAt(MekTessPoint& point) {
  while (!point.IsRemoved()) {
    if (!point.GetBarre()) return false;
    MekTessBarre* const loop = FindLoopAt(point);
    if (!loop) break;
    if (point.GetBarre() == loop && loop->GetBarreSuiv()) point.SetBarre(loop->GetBarreSuiv());
    bool contourRemoved = false;
    loop->GetContour()->RemoveBarre(loop, contourRemoved);
  }
  return true;
}

// False when the collapse ends here: a work contour has lost its last bar.
bool CollapseOnItsFace(MekTessBarre& bar, bool& contourRemoved) {
  const MekTessFace* const face = bar.GetFace();
  MekTessPoint* const kept = MergeEnds(bar);
  MekTessContour* const contour = bar.GetContour();
  contour->RemoveBarre(&bar, contourRemoved);
  if (!face->GetCalTrian() || RemoveLoopsAt(*kept)) return true;
  if (contourRemoved || !IsWorkContour(contour->GetType())) ThrowInternalError();
  return false;
}

}  // namespace

void MekTessBarre::RemoveOfContour(bool& contourRemoved, MekTessEdgeBars* given) {
  contourRemoved = false;
  const MekTessContour* const contour = _Contour;
  const MekTessFace* const face = GetFace();
  if (!_Start || !_End) return MekRIXnull();

  MekTessPoint *kept, *removed;
  _Start->ChoixPointDeprecated(_End, kept, removed);
  MekTessEdgeBars found;
  MekTessEdgeBars& bars = given ? *given : found;
  if (kept) {
    if (!given && IsSharedWithOtherFaces(removed->GetType()))
      RunOrThrowInternalError([&] { face->FindBarreOnEdge(this, removed, found, true); });
    PrepareEnds(*this, *kept, *removed, bars);
  }

  // This bar, which heads the list, goes last. On a seam, one collapse may already have taken another's bar along.
  RunOrThrowInternalError([&] {
    for (std::size_t index = kept ? bars.size() : 0; index-- > 1;) {
      bool otherRemoved = false;
      if (!bars[index]._Bar->IsRemoved() && !CollapseOnItsFace(*bars[index]._Bar, otherRemoved)) return;
    }
    if (!IsRemoved()) CollapseOnItsFace(*this, contourRemoved);
  });
  if (contour->IsRemoved()) contourRemoved = true;
}
