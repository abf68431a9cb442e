// The two edits of a pair of finished triangles. Pieces of strips and fans are first made plain triangles again.

#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

bool ReportsFailedSplits() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

// Makes a loose triangle of the bar and its next one. False when a failure is to be reported.
bool LoosenAt(MekTessBarre* bar) {
  MekTessContour* contour = bar->GetContour();
  const TypeContour type = contour->GetType();
  if (type == ContourTriangle || !IsFinished(type)) return true;
  MekTessFace& face = *contour->GetFace();
  contour->RemoveAssContStripe(face.GetAssContTri(), ContourTriangle);
  if (!IsQuad(type)) return true;
  return contour->TrianTri(face, face.GetTolerances(), bar, *face.GetAssContTri()) == MekTessContour::kCutDone ||
         !ReportsFailedSplits();
}

bool LiesInTriangle(const MekTessBarre* bar) {
  return bar->ContourType() == ContourTriangle && HasThreeBars(*bar->GetContour());
}

void MakeTriangle(MekTessContour* triangle, MekTessBarre* diagonal, MekTessBarre* second, MekTessBarre* third) {
  LinkBars(diagonal, second);
  LinkBars(second, third);
  LinkBars(third, diagonal);
  third->SetContour(triangle);
  triangle->SetBarre(third);
}

// The twin of a bar, beyond the sliver that may lie along it.
MekTessBarre* FacingBar(const MekTessBarre* bar) {
  MekTessBarre* twin = bar->GetBarreJum();
  return twin && IsSliver(twin->GetType()) ? twin->GetBarreSuiv()->GetBarreJum() : twin;
}

// Whether the piece across the bar also lies across the next one.
bool SharesCornerAfter(const MekTessBarre* bar) {
  const MekTessBarre *facing = FacingBar(bar), *nextFacing = FacingBar(bar->GetBarreSuiv());
  return facing && nextFacing && nextFacing->GetBarreSuiv() == facing && IsFinished(facing->ContourType()) &&
         facing->GetContour() != bar->GetContour();
}

void DeleteContour(MekTessFace& face, MekTessContour* contour) {
  MekTessBarre* bar = contour->GetBarre();
  while (bar && bar->GetContour() == contour) {
    MekTessBarre* next = bar->GetBarreSuiv();
    face.SuppElem(bar);
    bar = next;
  }
  face.SuppElem(contour);
}

void DeleteSliverAlong(MekTessFace& face, const MekTessBarre* bar) {
  const MekTessBarre* twin = bar->GetBarreJum();
  if (!twin || !IsSliver(twin->GetType())) return;
  MekTessContour *near = twin->GetContour(), *far = twin->GetBarreSuiv()->GetContour();
  DeleteContour(face, near);
  DeleteContour(face, far);
}

// Gives the point a first bar that will stay, or else deletes it.
void Rehome(MekTessFace& face, MekTessPoint* point, MekTessBarre* survivor) {
  if (survivor)
    point->SetBarre(survivor);
  else
    face.SuppElem(point);
}

}  // namespace

//        z                 z
//      /   \             / | \        bar runs from x to y, and afterwards from w to z.
//     x --> y     ->    x  |  y
//      \   /             \ | /
//        w                 w
int MekTessContour::InvTriangle(MekTessBarre* bar) {
  if (!bar || !bar->GetContour()) return ReportNull(kFlipped);
  if (!LoosenAt(bar)) return kSplitFailed;
  if (!LiesInTriangle(bar)) return kNotATriangle;
  MekTessBarre* twin = bar->GetBarreJum();
  if (!twin) return kNoTwin;
  if (!LoosenAt(twin)) return kTwinSplitFailed;
  if (!LiesInTriangle(twin)) return kTwinNotATriangle;

  MekTessBarre *yz = bar->GetBarreSuiv(), *zx = bar->GetBarrePrec();
  MekTessBarre *xw = twin->GetBarreSuiv(), *wy = twin->GetBarrePrec();
  MekTessPoint *x = bar->GetPoint1(), *y = bar->GetPoint2(), *z = yz->GetPoint2(), *w = xw->GetPoint2();

  if (IsOneOf(x->GetBarre(), bar, twin)) x->SetBarre(zx);
  if (IsOneOf(y->GetBarre(), bar, twin)) y->SetBarre(yz);
  bar->SetPoint1(w);
  bar->SetPoint2(z);
  twin->SetPoint1(z);
  twin->SetPoint2(w);
  bar->ResetAngle();
  MakeTriangle(bar->GetContour(), bar, zx, xw);
  MakeTriangle(twin->GetContour(), twin, wy, yz);
  return kFlipped;
}

//        tip
//       /   \        Both triangles lie on this corner, one on each side of it. The tip goes with them, and what lay
//      /     \       beyond their two bases then meets directly.
//   start === end
int MekTessContour::SupTrianIden(MekTessBarre* bar) {
  if (!bar || !bar->GetContour()) return ReportNull(kNotIdentical);
  MekTessBarre* first = SharesCornerAfter(bar) ? bar : bar->GetBarrePrec();
  if (!SharesCornerAfter(first)) return kNotIdentical;
  MekTessBarre *second = first->GetBarreSuiv(), *otherFirst = FacingBar(second);
  if (!LoosenAt(first)) return kPairSplitFailed;
  if (!LoosenAt(otherFirst)) return kTwinPairSplitFailed;
  if (!LiesInTriangle(first) || !LiesInTriangle(otherFirst)) return kNotIdentical;

  MekTessFace& face = *first->GetFace();
  MekTessContour *triangle = first->GetContour(), *other = otherFirst->GetContour();
  MekTessBarre *base = first->GetBarrePrec(), *otherBase = otherFirst->GetBarrePrec();
  MekTessBarre *beyond = base->GetBarreJum(), *otherBeyond = otherBase->GetBarreJum();
  if (beyond == otherBase) beyond = otherBeyond = nullptr;
  const Ear corner(first);

  for (MekTessPoint* point : {corner._Start, corner._End}) Rehome(face, point, beyond ? beyond : otherBeyond);
  face.SuppElem(corner._Tip);
  base->SetBarreJum(nullptr);
  otherBase->SetBarreJum(nullptr);
  MakeTwins(beyond, otherBeyond);
  DeleteSliverAlong(face, first);
  DeleteSliverAlong(face, second);
  DeleteContour(face, triangle);
  DeleteContour(face, other);
  return kPairRemoved;
}
