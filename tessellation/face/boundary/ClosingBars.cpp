// Repairs of closing bars. A closing bar is sound where two edges stop short of each other in (u, v); where they
// overshoot, it folds back or makes a small loop, and its two ends are better made one point.

#include "tessellation/face/boundary/ClosingBars.h"

#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/crossing/MekTessIntersComputer.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

// Two repairs take closing bars out of the boundary cycles of a face. In the first, ChooseCollapse
// looks at two successive bars and only picks a bar and the end that stays; Apply then checks the
// sizes of the cycles before it unlinks and deletes the bar with its twin. The second tests the
// neighbours of a closing bar for a crossing and hands the bar to RemoveOfContour. Both search
// afresh after each removal, because the cycle being walked has changed.
bool IsClosing(const MekTessBarre* bar) { return bar && bar->GetType() == BarreClosing; }
bool IsGapPoint(const MekTessPoint* point) { return IsOneOf(point->GetType(), PointGap, PointOffSurface); }

// --- Bars that fold back ---

// A bar to remove, and the end that stays.
struct Collapse {
  MekTessBarre* _Bar = nullptr;
  BarEnd _Kept = NeitherEnd;
};

// A closing bar without direction that has no gap point: one of the closing bars next to it goes in its place.
Collapse CollapseNeighbour(Collapse preferred, Collapse otherwise) {
  // The bar without direction stays and is stretched. If it runs from A to A' and the next bar
  // from A' to B, dropping that neighbour and keeping B makes it run from A to B.
  const Collapse choice = IsClosing(preferred._Bar) ? preferred : otherwise;
  if (!IsClosing(choice._Bar)) return {};
  MekTessPoint* kept = choice._Bar->PointAt(choice._Kept);
  MekTessPoint* dropped = choice._Bar->PointOpposite(choice._Kept);
  // Apply refuses to keep a gap point, so the end that stays takes over the type of the other. If
  // both are gap points, the collapse is still refused.
  if (IsGapPoint(kept)) {
    kept->SetType(dropped->GetType());
    dropped->SetType(PointGap);
  }
  return choice;
}

Collapse CollapseGapPoint(MekTessBarre* bar) {
  if (IsGapPoint(bar->GetPoint1())) return {bar, AtEnd};
  return IsGapPoint(bar->GetPoint2()) ? Collapse{bar, AtStart} : Collapse{};
}

Collapse ChooseCollapse(MekTessBarre* first, MekTessBarre* second, double tolerance, double squareGap) {
  double angle = 0, firstLength = -1, secondLength = -1;
  const bool firstIsNull = !first->Angle(Backward, tolerance, angle);
  const bool secondIsNull = !second->Angle(Forward, tolerance, angle);
  // If either bar has no direction, TestBarConf is not run and both lengths stay -1, which passes
  // the length limits below.
  const bool confused = firstIsNull || secondIsNull ||
                        first->TestBarConf(Forward, second, Forward, first->AngleB1B2(Forward, second, Forward),
                                           squareGap, firstLength, secondLength);
  first->ResetAngle();
  second->ResetAngle();
  if (!confused) return {};

  // The lengths are squared, so the factor means ten times the gap: a gap of 0.01 is 0.0001
  // squared, which gives a limit of 0.01 and thus a length of 0.1.
  const double squareLimit = 100 * squareGap;
  if (IsClosing(first) && firstLength < squareLimit && !secondIsNull) {
    const Collapse choice = CollapseGapPoint(first);
    return choice._Bar || !firstIsNull ? choice : CollapseNeighbour({second, AtEnd}, {first->GetBarrePrec(), AtStart});
  }
  if (IsClosing(second) && secondLength < squareLimit && !firstIsNull) {
    const Collapse choice = CollapseGapPoint(second);
    return choice._Bar || !secondIsNull ? choice : CollapseNeighbour({first, AtStart}, {second->GetBarreSuiv(), AtEnd});
  }
  return {};
}

// Takes the bar out of its cycle, whose two loose ends then meet at `kept`.
void Unlink(MekTessBarre* bar, MekTessPoint* kept) {
  MekTessBarre *before = bar->GetBarrePrec(), *after = bar->GetBarreSuiv();
  before->SetPoint2(kept);
  after->SetPoint1(kept);
  before->ResetAngle();
  after->ResetAngle();
  LinkBars(before, after);
  // The contour may enter its cycle through this bar, which Apply deletes after unlinking.
  if (bar->GetContour()->GetBarre() == bar) bar->GetContour()->SetBarre(after);
  kept->SetBarre(after);
}

bool Apply(MekTessFace& face, const Collapse& collapse) {
  MekTessBarre* bar = collapse._Bar;
  if (!bar || bar->JoinsPointToItself() || IsGapPoint(bar->PointAt(collapse._Kept))) return false;
  MekTessBarre* twin = bar->GetBarreJum();
  // At least two bars must remain in the bar's own contour and one in the twin's.
  if (!bar->GetContour()->HasMoreBarsThan(2) || !twin->GetContour()->HasMoreBarsThan(1)) return false;

  MekTessPoint *kept = bar->PointAt(collapse._Kept), *dropped = bar->PointOpposite(collapse._Kept);
  // Both calls set the bar of the kept point; with the twin first, the point ends up on a bar of
  // the cycle being repaired. Deletion waits until both cycles have been closed without the two
  // bars.
  Unlink(twin, kept);
  Unlink(bar, kept);
  if (dropped->GetPtsFaceNext()) dropped->RemovePtsFaceNext(kept);
  face.SuppElem(dropped);
  face.SuppElem(twin);
  face.SuppElem(bar);
  return true;
}

// --- Bars whose neighbours cross ---

void SnapToGrid(MekTessFace& face, MekTessBarre* bar) {
  MekTessPointIsoSolver& solver = face.GetContainer()->GetPointIsoSolver();
  for (const MekTessIsoLine* line = face.GetTessSurface()->GetFirstIsopar(); line; line = line->GetNext()) {
    const int axis = FixedAxis(line->GetDirection());
    int state = MekTessPointIsoSolver::kSnapUnknown;
    if (solver.Recadrage(bar, face.GetTolerances().GetMinDeltaUV(), line->GetParameter(), axis,
                         axis == 0 ? BarreSnappedU : BarreSnappedV, state) &&
        state != MekTessPointIsoSolver::kOffLine)
      return;
  }
}

bool BarsCross(const MekTessFace& face, const MekTessBarre& first, const MekTessBarre& second) {
  const MekTessPoint *a = first.GetPoint1(), *b = first.GetPoint2(), *c = second.GetPoint1(), *d = second.GetPoint2();
  return face.GetContainer()->GetIntersComputer().IntersectSegmentSegment(a->GetUv(), a, b->GetUv(), b, c->GetUv(), c,
                                                                          d->GetUv(), d);
}

MekTessBarre* FindCrossedClosingBar(MekTessFace& face, const MekTessContour& contour, bool overRuns) {
  for (MekTessBarre* bar : contour.Bars()) {
    if (!IsClosing(bar)) continue;
    MekTessBarre *before = bar->GetBarrePrec(), *after = bar->GetBarreSuiv();
    if (overRuns && IsClosing(before)) before = before->GetBarrePrec();
    if (overRuns && IsClosing(after)) after = after->GetBarreSuiv();
    if (!before || !after) continue;
    // Snapping comes before the test, so bars whose neighbours turn out not to cross have been
    // through it as well.
    SnapToGrid(face, bar);
    if (BarsCross(face, *before, *after)) return bar;
  }
  return nullptr;
}

}  // namespace

void RemoveConfusedClosingBars(MekTessFace& face, MekTessContour& loop, double squareGapTolerance) {
  const double tolerance = face.GetTolerances().GetMinDeltaUV();
  // Returns at the first repair, since the bars being iterated over have changed. Each success
  // deletes a bar of the loop, so the repetition ends.
  const auto repairOne = [&] {
    for (MekTessBarre* bar : loop.Bars()) {
      MekTessBarre* next = bar->GetBarreSuiv();
      if (next && (IsClosing(bar) || IsClosing(next)) &&
          Apply(face, ChooseCollapse(bar, next, tolerance, squareGapTolerance)))
        return true;
    }
    return false;
  };
  while (repairOne()) continue;
}

void RemoveCrossedClosingBars(MekTessFace& face, bool overRuns) {
  const MekTessAssCont* domain = face.FindAssCont(AssContDomain);
  if (!domain) return;
  for (MekTessContour* contour : domain->Contours()) {
    bool contourRemoved = false;
    // The count belongs to the whole face, so at zero the remaining contours are not searched. A
    // contour that RemoveOfContour reports as removed must not be searched again.
    while (face.GetNbLBarDegen() > 0 && !contourRemoved) {
      MekTessBarre* bar = FindCrossedClosingBar(face, *contour, overRuns);
      if (!bar) break;
      bar->RemoveOfContour(contourRemoved);
      face.AddLBarDegen(-1);
    }
  }
}

int MekTessFace::TestIntersex() {
  RemoveCrossedClosingBars(*this, true);
  return 0;
}
