/*
 * Takes bars out one by one and mends the contours after each. Run walks the groups backwards and
 * calls EraseOneIn until it finds nothing more; that asks the subclass through Picks and passes
 * the bar to Erase. Erase merges the contours round one end point into _Polygons, then collapses
 * the bar there, or pinches the polygon if the bar went with the merge. Erased reports the result
 * before the next Picks, so a subclass can carry state between them. The merged polygons stay open
 * until the one TriangContour call that ends Run.
 */
#include "tessellation/face/cleanup/BarEraser.h"

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

bool ProtectsVertices() { return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_NOMergeVertexPoint); }
bool ProtectsOnlyPairsOfVertices() {
  return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_BestTestInRemoveBarreStepMin);
}

// Collapses that eat up a part of the face pinch it at a point, which then goes with the bars on one side alone.
void RequireLiveEnds(const MekTessBarre& bar) {
  if (bar.GetPoint1()->IsRemoved() || bar.GetPoint2()->IsRemoved()) ThrowInternalError();
}

void RemoveWhenFlat(MekTessContour& contour) {
  if (!contour.IsRemoved() && !contour.HasMoreBarsThan(2)) contour.RemoveContour();
}

}  // namespace

BarEraser::BarEraser(MekTessFace& face) : _Face(face), _Polygons(*face.GetAssContQcq()) { face.GetAssContTri(); }

bool BarEraser::JoinsVertices(const MekTessBarre& bar) {
  if (!ProtectsVertices()) return false;
  const TypePoint start = bar.GetPoint1()->GetType(), end = bar.GetPoint2()->GetType();
  // When this check holds, both ends must be vertices of some kind; otherwise a single end can be
  // enough.
  if (ProtectsOnlyPairsOfVertices())
    return IsOneOf(start, PointVertex, PointVertexSnapped, PointVertexOnGrid) &&
           IsOneOf(end, PointVertex, PointVertexSnapped, PointVertexOnGrid);
  return IsOneOf(start, PointVertex, PointVertexSnapped) || (start == PointVertexOnGrid && end == PointVertex) ||
         IsOneOf(end, PointVertexSnapped, PointVertexOnGrid);
}

void BarEraser::Run() {
  for (MekTessAssCont* group = _Face.GetAssContEnd(); group;) {
    MekTessAssCont* const follower = group->GetAssContSuiv();
    // _Polygons stays even when empty, since later merges still put their contours into it.
    if (!group->GetContourDeb() && group != &_Polygons) {
      MekTessAssCont* const previous = group->GetAssContPrec();
      group->Suppression();
      group = previous;
      continue;
    }

    StartGroup();
    while (Covers(group->GetType()) && EraseOneIn(*group)) continue;

    // A group that went may already be in use again, elsewhere in the list.
    if (!group->IsRemoved() && group->GetAssContSuiv() == follower)
      group = group->GetAssContPrec();
    else
      group = follower && !follower->IsRemoved() ? follower->GetAssContPrec() : _Face.GetAssContEnd();
  }
  if (_Changed) _Face.TriangContour();
}

bool BarEraser::EraseOneIn(MekTessAssCont& group) {
  for (MekTessContour* contour : group.Contours()) {
    if (contour->GetContourIntSuiv() || contour->GetType() == ContourEdgeDegenerate) continue;
    for (MekTessBarre* bar : contour->Bars()) {
      RequireLiveEnds(*bar);
      // An erase can relink or remove what both loops stand on, so the walk stops here and Run
      // starts it afresh.
      if (Picks(*bar) && Erase(*bar)) return true;
    }
  }
  return false;
}

bool BarEraser::Erase(MekTessBarre& bar) {
  bool contourRemoved = false;
  if (bar.JoinsPointToItself()) {
    bar.RemoveOfContour(contourRemoved);
    // A bar that survives in an ordinary contour must not count as a change, or Run could pick it
    // again for ever. EraseOneIn skips degenerate contours, so those may count.
    return bar.IsRemoved() || bar.ContourType() == ContourEdgeDegenerate;
  }

  MekTessPoint *kept, *removed, *fictitious;
  MekTessContour* merged;
  bar.GetPoint1()->ChoixPointDeprecated(bar.GetPoint2(), kept, removed);
  removed->SuppContour(&_Polygons, merged, fictitious);
  _Changed = true;

  MekTessBarre* follower = nullptr;
  if (!removed->IsRemoved() && bar.IsRemoved()) {
    PinchPolygon(*kept, *removed);
  } else if (!removed->IsRemoved()) {
    // Read first, as the collapse unlinks the bar.
    follower = bar.GetBarreSuiv();
    bar.RemoveOfContour(contourRemoved);
  }
  Erased(*kept, follower);
  return true;
}

// The bar between the two points went with the contours round it, so they are merged across the polygon that is left.
//
//     +--<--K--<--+          +-<-+ +-<-+
//     |           |    ->    |    K    |
//     +-->--R-->--+          +->-+ +->-+
void BarEraser::PinchPolygon(MekTessPoint& kept, MekTessPoint& removed) {
  for (MekTessContour* contour : _Polygons.Contours()) {
    MekTessBarre *intoRemoved = nullptr, *outOfKept = nullptr;
    for (MekTessBarre* bar : contour->Bars()) {
      if (bar->GetPoint2() == &removed) intoRemoved = bar;
      if (bar->GetPoint1() == &kept) outOfKept = bar;
    }
    if (!intoRemoved || !outOfKept) continue;
    MekTessBarre* const intoKept = outOfKept->GetBarrePrec();
    MekTessBarre* const outOfRemoved = intoRemoved->GetBarreSuiv();

    removed.ModXyz(kept.GetXyz());
    removed.RempPoint(&kept, false);
    removed.Suppression();

    MekTessContour* const piece = _Face.CreateContour(ContourPiece, &_Polygons);
    _Polygons.AddContour(AtHead, piece);
    // Each half needs an entry bar of its own before the links change. With K-x-R-y-K, contour
    // keeps Kx and xR while piece gets Ry and yK; at two bars each, both are then removed as flat.
    contour->SetBarre(outOfKept);
    piece->SetBarre(intoKept);
    contour->BreakByBarre(intoKept, outOfRemoved, piece);
    contour->BreakByBarre(intoRemoved, outOfKept, contour);
    RemoveWhenFlat(*contour);
    RemoveWhenFlat(*piece);
    return;
  }
}
