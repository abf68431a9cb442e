// Triangulates any simple contour by cutting off one ear after another. The walk goes round from the entry bar and
// cuts at the first corner whose diagonal lies inside and crosses nothing; after a cut it starts again from the new
// entry bar, which faces the last ear, so that the triangles come in runs that regroup into fans and strips. Bars
// without length beside the corner are taken out on the way, and a diagonal without length pinches its ear shut. That
// takes quadratic time or worse, so it only gets what the monotone sweep cannot do. When a whole turn finds no ear, a
// fold is the likely reason; when none can be repaired either, the rest is left as a piece for the later passes.

#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"

using namespace MekTessTypes;

namespace {

class EarCutter {
 public:
  EarCutter(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
            MekTessContour& contour, TriangleRun& run)
      : _Face(face), _Tolerances(tolerances), _Iterator(iterator), _Contour(contour), _Run(run) {}

  // Cuts until the contour is a triangle, has gone, or cannot be cut further; answers the status to end with.
  int Run();

 private:
  // How a walk from the entry bar ends: it starts again, after a regrouping or not, or the cutting ends.
  enum WalkEnd { kRestart, kRegroupAndRestart, kEnd, kNotCut };

  WalkEnd Walk();
  bool ClearAround(MekTessBarre*& first, MekTessBarre*& last);
  bool Remove(MekTessBarre* bar);
  WalkEnd Cut(MekTessBarre* first);
  WalkEnd RepairFolds();
  bool IsDirected(MekTessBarre* bar) const { return HasDirection(bar, _Tolerances.GetMinDeltaUV()); }

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessContourPtIterator& _Iterator;
  MekTessContour& _Contour;
  TriangleRun& _Run;
  int _Status = 0;
};

int EarCutter::Run() {
  while (!_Contour.IsRemoved() && _Contour.HasMoreBarsThan(3)) {
    const WalkEnd end = Walk();
    if (end == kEnd) break;
    // A change other than a cut ends the run of triangles, which is regrouped before the walk starts again.
    if (end == kRegroupAndRestart) _Run.Regroup();
  }
  return _Status;
}

// Goes round from the entry bar to the first ear that can be cut.
EarCutter::WalkEnd EarCutter::Walk() {
  MekTessBarre* first = _Contour.GetBarre();
  for (;;) {
    MekTessBarre* last = nullptr;
    if (!ClearAround(first, last)) return kEnd;
    if (!_Contour.HasMoreBarsThan(3)) return kRestart;

    // The diagonal of the corner round the tip of an inner edge or line has no length, and pinching it would take the
    // tip out of the mesh. Such a corner is passed over, at every level: a departure from pinching every diagonal
    // without length, which left such tips out of the triangles.
    if (IsInnerEdgeTip(first, last) || IsInnerLineTip(first, last)) {
      first = first->GetBarreSuiv();
      if (first == _Contour.GetBarre()) return RepairFolds();
      continue;
    }
    MekTessBarre diagonal = TrialBar(last->GetPoint2(), first->GetPoint1(), _Contour);
    if (!IsDirected(&diagonal)) {
      // The pinch enters the contour at the bar before the ear, and the walk goes on from there.
      if (!PinchEar(_Face, first)) return kEnd;
      first = _Contour.GetBarre();
      continue;
    }

    bool inside = false;
    const int result =
        _Contour.BarreInterne(&diagonal, first, last, _Tolerances, _Iterator, _Face.GetContainer()->GetIntersComputer(),
                              MekTessContour::kTestAtBothEnds, inside);
    if (result == MekTessContour::kInnerBarTested && inside)
      if (const WalkEnd end = Cut(first); end != kNotCut) return end;
    if (result >= MekTessContour::kChangedInConvexity) return kRegroupAndRestart;
    if (result >= MekTessContour::kGoneAfterEnd) {
      _Status = result;
      return kEnd;
    }
    first = first->GetBarreSuiv();
    if (first == _Contour.GetBarre()) return RepairFolds();
  }
}

// Takes out the bars without length at the corner between `first` and its next bar, `last`, and next to it.
bool EarCutter::ClearAround(MekTessBarre*& first, MekTessBarre*& last) {
  for (;;) {
    while (!IsDirected(first)) {
      MekTessBarre* before = first->GetBarrePrec();
      if (!Remove(first)) return false;
      first = before->IsRemoved() ? _Contour.GetBarre() : before->GetBarreSuiv();
    }
    if (MekTessBarre* before = first->GetBarrePrec(); !IsDirected(before)) {
      if (!Remove(before)) return false;
      continue;
    }
    for (last = first->GetBarreSuiv(); !IsDirected(last); last = first->GetBarreSuiv())
      if (!Remove(last)) return false;
    while (!IsDirected(last->GetBarreSuiv()))
      if (!Remove(last->GetBarreSuiv())) return false;
    return !first->IsRemoved() && !last->IsRemoved();
  }
}

bool EarCutter::Remove(MekTessBarre* bar) { return CollapseBar(bar) && _Contour.HasMoreBarsThan(2); }

EarCutter::WalkEnd EarCutter::Cut(MekTessBarre* first) {
  switch (_Run.Cut(first, MekTessContour::kEnterAtClosing)) {
    case MekTessContour::kCutDone:
      if (first->ContourType() != ContourTriangle) ThrowInternalError();
      return kRestart;
    case MekTessContour::kChangedInCut: return kRegroupAndRestart;
    case MekTessContour::kVanishedInCut: return kEnd;
    default: return kNotCut;
  }
}

// A whole turn without an ear: a fold may stand in the way. Whether the search repaired one is read from the bar
// count, not from the number of folds it found: a fold found but not repaired would start the walk again for ever.
EarCutter::WalkEnd EarCutter::RepairFolds() {
  const int bars = _Contour.NbBarre();
  bool removed = false;
  _Contour.ChercBarreConf(_Face, _Tolerances, 1.0, removed);
  if (removed || _Contour.IsRemoved()) return kEnd;
  if (_Contour.NbBarre() < bars) return kRegroupAndRestart;
  _Status = MekTessContour::kNoEar;
  return kEnd;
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
  const int status = EarCutter(face, tolerances, iterator, *this, run).Run();
  if (!IsRemoved() && status != 0)
    _Type = ContourPiece;
  else if (!IsRemoved() && !RemoveIfFewerThanThreeBars(*this))
    run.AddLast(this);
  run.Regroup();
  return status;
}

void MekTessContour::BarreOpt(double tolerance) { _Entry = BestEntry(*this, tolerance); }

void MekTessContour::BarreOpt(MekTessBarre* beforeBottom, MekTessBarre* bottom, MekTessBarre* beforeTop,
                              MekTessBarre* top) {
  if (top != beforeTop)
    _Entry = top;
  else if (bottom != beforeBottom)
    _Entry = bottom;
}
