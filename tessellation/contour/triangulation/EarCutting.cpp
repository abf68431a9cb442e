// Triangulates any simple contour by cutting off one ear after another: it goes round from the entry bar and cuts at
// the first corner whose diagonal lies inside. That takes quadratic time or worse, so it only gets what the monotone
// sweep cannot do. When a whole turn finds no ear, a fold is the likely reason. When none can be repaired either, every
// ear is thinner than the tolerance; the largest is then cut all the same, as a thin triangle is better than a hole.

#include <cmath>

#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/mesh/MekTessContainer.h"

using namespace MekTessTypes;

namespace {

class EarCutter {
 public:
  EarCutter(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
            MekTessContour& contour, TriangleRun& run)
      : _Face(face), _Tolerances(tolerances), _Iterator(iterator), _Contour(contour), _Run(run) {}

  // Makes the contour smaller, or answers false.
  bool Shrink() {
    for (MekTessBarre* bar : BarChain(_Contour.GetBarre()))
      if (RemoveEmptyBarNear(bar) || TryEar(bar)) return true;
    return RepairFolds() || CutThinEar(DiagonalClearance(_Tolerances)) || CutThinEar(0);
  }
  // The result of the inner-bar test that removed the contour, if one did.
  int Status() const { return _Status; }

 private:
  bool RemoveEmptyBarNear(MekTessBarre* first);
  bool TryEar(MekTessBarre* first);
  bool RepairFolds();
  bool CutThinEar(double clearance);
  bool Cut(MekTessBarre* first);

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessContourPtIterator& _Iterator;
  MekTessContour& _Contour;
  TriangleRun& _Run;
  int _Status = 0;
};

bool EarCutter::RemoveEmptyBarNear(MekTessBarre* first) {
  MekTessBarre* last = first->GetBarreSuiv();
  for (MekTessBarre* bar : {first, first->GetBarrePrec(), last, last->GetBarreSuiv()}) {
    if (HasDirection(bar, _Tolerances.GetMinDeltaUV())) continue;
    _Run.Regroup();
    CollapseBar(bar);
    return true;
  }
  return false;
}

bool EarCutter::TryEar(MekTessBarre* first) {
  MekTessBarre* last = first->GetBarreSuiv();
  if (IsInnerEdgeTip(first, last) || IsInnerLineTip(first, last)) return false;
  MekTessBarre diagonal = TrialBar(last->GetPoint2(), first->GetPoint1(), _Contour);
  if (!HasDirection(&diagonal, _Tolerances.GetMinDeltaUV())) {
    PinchEar(_Face, first);
    return true;
  }

  bool inside;
  const int result =
      _Contour.BarreInterne(&diagonal, first, last, _Tolerances, _Iterator, _Face.GetContainer()->GetIntersComputer(),
                            MekTessContour::kTestAtBothEnds, inside);
  if (MeansContourGone(result)) _Status = result;
  if (result >= MekTessContour::kGoneAfterEnd) {
    _Run.Regroup();
    return true;
  }
  return inside && Cut(first);
}

bool EarCutter::Cut(MekTessBarre* first) {
  const MekTessContour::CutResult cut = _Run.Cut(first, MekTessContour::kEnterAtClosing);
  if (cut == MekTessContour::kChangedInCut) _Run.Regroup();
  if (cut == MekTessContour::kCutDone && first->ContourType() != ContourTriangle) ThrowInternalError();
  return cut != MekTessContour::kCutRefused;
}

bool EarCutter::RepairFolds() {
  _Run.Regroup();
  const int bars = _Contour.NbBarre();
  bool removed;
  _Contour.ChercBarreConf(_Face, _Tolerances, 1.0, removed);
  return removed || _Contour.NbBarre() < bars;
}

bool EarCutter::CutThinEar(double clearance) {
  if (_Contour.GetContourIntSuiv()) return false;
  MekTessBarre* best = nullptr;
  double largest = 0;
  for (MekTessBarre* bar : _Contour.Bars()) {
    const Ear ear(bar);
    if (ear.TwiceArea() <= largest || ear.HoldsAPointOf(_Contour, clearance)) continue;
    best = bar;
    largest = ear.TwiceArea();
  }
  return best && Cut(best);
}

// --- Where to start ---

MekTessBarre* BarLeavingGap(MekTessBarre* bar) {
  MekTessBarre* before = bar->GetBarrePrec();
  if (bar->GetPoint1()->GetType() == PointGap) return before->GetPoint1()->GetType() == PointGap ? before : bar;
  return bar->GetPoint2()->GetType() == PointGap ? bar->GetBarreSuiv() : nullptr;
}

MekTessBarre* EntryNearClosingBar(MekTessBarre* closing) {
  MekTessBarre* after = closing->GetBarreSuiv();
  return after->GetBarreSuiv()->GetType() == BarreSliceBoundary ? after : closing;
}

// The bar that faces the cut, or else the one that leaves the point farthest from it.
MekTessBarre* EntryAcrossFrom(MekTessBarre* cut, double tolerance) {
  MekTessBarre* after = cut->GetBarreSuiv();
  for (MekTessBarre* facing : {after->GetBarreSuiv(), cut->GetBarrePrec()->GetBarrePrec()})
    if (facing->GetType() == BarreSliceBoundary) return facing;

  const Axis axis = std::abs(Rise(cut, AxisU)) >= tolerance ? AxisU : AxisV;
  const double sign = Rise(after, axis) < 0 ? -1 : 1;
  MekTessBarre* farthest = after;
  for (MekTessBarre* bar = after; bar != cut; bar = bar->GetBarreSuiv())
    if (sign * EndLevel(bar, axis) > sign * EndLevel(farthest, axis)) farthest = bar;
  return farthest->GetBarreSuiv();
}

MekTessBarre* BestEntry(const MekTessContour& contour, double tolerance) {
  MekTessBarre *cut = nullptr, *beforeIsoBar = nullptr, *fromRealPoint = nullptr;
  for (MekTessBarre* bar : contour.Bars()) {
    if (MekTessBarre* leavingGap = BarLeavingGap(bar)) return leavingGap;
    if (bar->GetType() == BarreClosing) return EntryNearClosingBar(bar);
    if (bar->GetType() == BarreIsoCut) cut = bar;
    if (IsOneOf(bar->GetType(), BarreBoundary, BarreSliceBoundary) && IsIso(bar->GetBarreSuiv()->GetType()))
      beforeIsoBar = bar;
    if (!fromRealPoint && !IsFictitious(bar->GetPoint1()->GetType())) fromRealPoint = bar;
  }
  if (cut) return EntryAcrossFrom(cut, tolerance);
  if (beforeIsoBar) return beforeIsoBar;
  return fromRealPoint ? fromRealPoint : contour.GetBarre();
}

}  // namespace

int MekTessContour::TrianQcq(MekTessFace& face, const MekTessToleranceSet& tolerances,
                             MekTessContourPtIterator& iterator, Axis axis, MekTessAssCont& triangles) {
  if (!_Group || !face.GetContainer() || !_Entry || !_Entry->GetBarreSuiv()) return ReportNull(0);

  TriangleRun run(face, tolerances, axis, triangles);
  EarCutter cutter(face, tolerances, iterator, *this, run);
  bool isStuck = false;
  while (!isStuck && !IsRemoved() && HasMoreBarsThan(3)) isStuck = !cutter.Shrink();

  if (isStuck)
    _Type = ContourPiece;
  else if (!IsRemoved() && !RemoveIfFewerThanThreeBars(*this))
    run.AddLast(this);
  run.Regroup();
  return isStuck ? kNoEar : cutter.Status();
}

void MekTessContour::BarreOpt(double tolerance) { _Entry = BestEntry(*this, tolerance); }

void MekTessContour::BarreOpt(MekTessBarre* beforeBottom, MekTessBarre* bottom, MekTessBarre* beforeTop,
                              MekTessBarre* top) {
  if (top != beforeTop)
    _Entry = top;
  else if (bottom != beforeBottom)
    _Entry = bottom;
}
