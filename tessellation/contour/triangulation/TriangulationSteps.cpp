/*
 * Takes pieces off a contour by relinking its ring of bars, and supplies the tests that come
 * before. A piece leaves across a new bar, in CutEar and DetachChain, or through two points merged
 * into one, in PinchChain and PinchEar. TriangleRun notes the first triangle of a series of cuts,
 * so that Regroup can hand the series to GenFanStrip.
 */
#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"

#include <algorithm>

#include "platform/math/MekMathConstants.h"

using namespace MekTessTypes;

namespace {

void MergeIntoOne(MekTessPoint* first, MekTessPoint* second) {
  MekTessPoint *kept = nullptr, *removed = nullptr;
  first->ChoixPointDeprecated(second, kept, removed);
  if (!kept) return;
  removed->ModXyz(kept->GetXyz());
  kept->MergePoint(removed, false);
}

// The mean width of the loop from `first` to `last`; negative when it runs clockwise.
double WidthOfLoop(const MekTessBarre* first, const MekTessBarre* last) {
  // Twice the area over the length gives the width of a thin loop: 10 long and 0.1 wide, it has 2
  // / 20.2, about 0.1. A gap between the two ends counts in the area but not in the length.
  double twiceArea = 0, length = 0;
  for (const MekTessBarre* bar = first;; bar = bar->GetBarreSuiv()) {
    twiceArea += TwiceAreaUv(first->GetPoint1(), bar->GetPoint1(), bar->GetPoint2());
    length += std::sqrt(SquareLengthUv(bar));
    if (bar == last) return length > 0 ? twiceArea / length : 0;
  }
}

}  // namespace

bool Ear::Holds(const MekTessPoint* point, double clearance) const {
  if (point == _Start || point == _Tip || point == _End) return false;
  if (TwiceAreaUv(_Start, _Tip, point) < 0 || TwiceAreaUv(_Tip, _End, point) < 0) return false;
  // This is the distance from the closing side times that side's length, so squares compare
  // without a root. With a side of 2 and a clearance of 0.1, a point 0.05 outside has a depth of
  // -0.1 and is held, as 0.01 <= 0.04.
  const double depth = TwiceAreaUv(_End, _Start, point);
  return depth >= 0 || depth * depth <= clearance * clearance * _Start->SquareDistPtUv(_End);
}

bool Ear::HoldsAPointOf(const MekTessContour& contour, double clearance) const {
  for (const MekTessBarre* bar : contour.Bars())
    if (Holds(bar->GetPoint1(), clearance)) return true;
  return false;
}

bool Ear::FollowsSurface() const {
  MekTessTriangleMeasures measures;
  return TwiceArea() > 0 && _Start->Get3PointNormal(_Tip, _End, measures, false) == MekTessPoint::kTriangleGood &&
         measures._Angle < MekPIBY4;
}

bool MayMergeAcross(const MekTessBarre* diagonal, double tolerance) {
  const MekTessBarre* twin = diagonal->GetBarreJum();
  // With one far point on both sides, the quadrangle would have the same corner twice.
  if (Ear(diagonal)._End == Ear(twin)._End) return false;
  for (const MekTessBarre* half : {diagonal, twin}) {
    if (IsOnModelEdge(half->GetType())) return false;
    if (!HasDirection(half->GetBarrePrec(), tolerance) || !HasDirection(half->GetBarreSuiv(), tolerance)) return false;
  }
  return true;
}

void MoveContour(MekTessContour* contour, TypeContour type, MekTessAssCont& group, ListEnd end) {
  // The move changes the contour's successor, so a caller walking the list, such as MakeFan, must
  // read it beforehand.
  contour->GetAssCont()->RemoveContour(contour);
  contour->SetType(type);
  group.AddContour(end, contour);
}

bool CollapseBar(MekTessBarre* bar) {
  const MekTessContour* contour = bar->GetContour();
  bool removed = false;
  bar->RemoveOfContour(removed);
  return !removed && !contour->IsRemoved();
}

bool RemoveIfFewerThanThreeBars(MekTessContour& contour) {
  if (!HasFewerThanThreeBars(contour)) return false;
  contour.RemoveContour();
  return true;
}

MekTessContour::CutResult CutEar(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* first,
                                 MekTessAssCont& triangles, MekTessContour::CutEntry entry) {
  MekTessContour* contour = first->GetContour();
  MekTessBarre* last = first->GetBarreSuiv();
  MekTessBarre* closing = face.CreateBarre(BarreInner, last->GetPoint2(), first->GetPoint1(), contour);
  const MekTessContour::CutResult result =
      contour->BreakByBarre(face, tolerances, closing, first, last, entry, ContourTriangle, &triangles);
  // The closing bar is made before the outcome is known, and leaves the face again unless the cut
  // was done.
  if (result != MekTessContour::kCutDone) face.SuppElem(closing);
  return result;
}

//   after       before          after <--- twin --- before
//     ^           |
//     |           v      ->         ----- closing --->
//   last  <...  first           last       <...      first
void DetachChain(MekTessFace& face, MekTessBarre* first, MekTessBarre* last, TypeBarre type, MekTessContour* piece) {
  MekTessContour* contour = first->GetContour();
  MekTessBarre *before = first->GetBarrePrec(), *after = last->GetBarreSuiv();
  MekTessBarre* closing = face.CreateBarre(type, last->GetPoint2(), first->GetPoint1(), piece);
  MekTessBarre* twin = face.CreateBarre(type, first->GetPoint1(), last->GetPoint2(), contour);

  MakeTwins(closing, twin);
  // The old entry may lie in the chain that leaves, whereas the twin stays.
  contour->SetBarre(twin);
  piece->SetBarre(closing);
  contour->BreakByBarre(before, twin, contour);
  contour->BreakByBarre(twin, after, contour);
  contour->BreakByBarre(closing, closing, first, last, piece);
}

bool IsWaist(const MekTessBarre* first, const MekTessBarre* last, double tolerance) {
  const double width = std::min(WidthOfLoop(first, last), WidthOfLoop(last->GetBarreSuiv(), first->GetBarrePrec()));
  // The narrower loop decides. With a tolerance of 0.01, a width of 0.005 is too little where the
  // chain starts and ends at one point, but enough between two points, where even -0.005 passes.
  return width > (first->GetPoint1() == last->GetPoint2() ? tolerance : -tolerance);
}

void PinchChain(MekTessBarre* first, MekTessBarre* last, MekTessContour* piece) {
  MekTessContour* contour = first->GetContour();
  MergeIntoOne(first->GetPoint1(), last->GetPoint2());
  MekTessBarre *before = first->GetBarrePrec(), *after = last->GetBarreSuiv();
  MekTessPoint* waist = after->GetPoint1();

  // The waist must not refer to a bar that leaves with the piece, since PinchEar removes that
  // piece at once.
  if (IsOneOf(waist->GetBarre(), first, last)) waist->SetBarre(after);
  contour->SetBarre(before);
  piece->SetBarre(first);
  contour->BreakByBarre(before, after, contour);
  contour->BreakByBarre(last, first, piece);
}

bool PinchEar(MekTessFace& face, MekTessBarre* first) {
  MekTessContour& contour = *first->GetContour();
  MekTessContour* sliver = AddPieceAfter(face, contour);
  PinchChain(first, first->GetBarreSuiv(), sliver);
  sliver->RemoveContour();
  // Two bars have gone: five leave three and the answer is true, four leave two, so the contour is
  // removed and the answer is false.
  return !RemoveIfFewerThanThreeBars(contour);
}

MekTessContour* AddPieceAfter(MekTessFace& face, MekTessContour& contour) {
  MekTessContour* piece = face.CreateContour(ContourPiece, contour.GetAssCont());
  contour.GetAssCont()->AddContour(&contour, piece);
  return piece;
}

MekTessContour::CutResult TriangleRun::Cut(MekTessBarre* first, MekTessContour::CutEntry entry) {
  const MekTessContour::CutResult result = CutEar(_Face, _Tolerances, first, _Triangles, entry);
  // New triangles enter at the head, so the head after the first successful cut is the run's far
  // end.
  if (result == MekTessContour::kCutDone && !_Oldest) _Oldest = _Triangles.GetContourDeb();
  return result;
}

void TriangleRun::AddLast(MekTessContour* contour) {
  contour->SetConvexite(CvxConvex);
  MoveContour(contour, ContourTriangle, _Triangles);
  if (!_Oldest) _Oldest = contour;
}

void TriangleRun::Regroup() {
  // An oldest triangle that has left the group no longer marks an end in its list, so nothing is
  // regrouped then.
  if (_Oldest && _Oldest->GetAssCont() == &_Triangles && !MekTessInfo::OnlyTriangle())
    _Triangles.GetContourDeb()->GenFanStrip(_Face, _Tolerances, _Axis, _Oldest);
  _Oldest = nullptr;
}
