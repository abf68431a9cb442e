// Slices a contour from bottom to top by rungs between points of its two chains that face each other, and triangulates
// each slice as soon as it is cut. Between two iso lines with matching points the slices are the quadrangles of a
// strip.
//
//            top                 The caps are the flatter of the two bars at the lowest and at the highest point. No
//        o--------o              rung starts at a fictitious point, which will be taken out again anyway.
//        |        o
//        o - - - -o   a rung
//        o - - - -o
//         \______/
//          bottom

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/system/MekScopeExit.h"
#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"

using namespace MekTessTypes;

namespace {

using ChainBars = MekTessContour::ChainBars;

bool ChoosesEntryOfSlices() { return !MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }

// --- Facing points ---

// A place on one chain, which moves up or down as far as a limit. Its height grows as it moves.
class ChainCursor {
 public:
  ChainCursor(MekTessBarre*& bar, const MekTessBarre* limit, bool onRising, bool upwards, Axis axis)
      : _Bar(bar), _Limit(limit), _OnRising(onRising), _Upwards(upwards), _Axis(axis) {}

  double Height() const { return HeightOf(_Bar); }

  void MoveNearestTo(double height) {
    while (_Bar != _Limit) {
      MekTessBarre* ahead = _OnRising == _Upwards ? _Bar->GetBarreSuiv() : _Bar->GetBarrePrec();
      const double overshoot = HeightOf(ahead) - height;
      const double epsilon = UsesTolerantTests() ? MekTessInfo::GetMekTolerance().GetLengthEpsilon() : 0.0;
      if (overshoot <= 0 || overshoot - epsilon < height - Height()) _Bar = ahead;
      if (overshoot > 0) return;
    }
  }

 private:
  double HeightOf(const MekTessBarre* bar) const {
    const double level = _OnRising ? EndLevel(bar, _Axis) : StartLevel(bar, _Axis);
    return _Upwards ? level : -level;
  }

  MekTessBarre*& _Bar;
  const MekTessBarre* _Limit;
  const bool _OnRising;
  const bool _Upwards;
  const Axis _Axis;
};

// The chain that lags catches up with the other; when it overtakes it, the other one catches up in turn.
ChainBars FindFacingPoints(double tolerance, ChainBars pair, ChainBars limit, Axis axis, bool upwards) {
  if (std::abs(EndLevel(pair._Rising, axis) - StartLevel(pair._Falling, axis)) <= tolerance) return pair;
  ChainCursor rising(pair._Rising, limit._Rising, true, upwards, axis);
  ChainCursor falling(pair._Falling, limit._Falling, false, upwards, axis);
  const bool risingLeads = rising.Height() > falling.Height();
  ChainCursor &leader = risingLeads ? rising : falling, &laggard = risingLeads ? falling : rising;
  laggard.MoveNearestTo(leader.Height());
  if (laggard.Height() > leader.Height()) leader.MoveNearestTo(laggard.Height());
  return pair;
}

ChainBars Above(ChainBars pair) { return {pair._Rising->GetBarreSuiv(), pair._Falling->GetBarrePrec()}; }
ChainBars Below(ChainBars pair) { return {pair._Rising->GetBarrePrec(), pair._Falling->GetBarreSuiv()}; }
bool Touches(ChainBars pair, ChainBars limit) {
  return pair._Rising == limit._Rising || pair._Falling == limit._Falling;
}

// The bar of the contour that already joins the two points, if there is one.
MekTessBarre* CapBetween(ChainBars pair) {
  if (pair._Rising == pair._Falling) return pair._Rising;
  const ChainBars above = Above(pair);
  return above._Rising == above._Falling ? above._Rising : nullptr;
}

MekTessBarre* BottomCap(MekTessBarre* lowest, Axis axis) {
  MekTessBarre* leaving = lowest->GetBarreSuiv();
  return StartLevel(lowest, axis) > EndLevel(leaving, axis) ? leaving : lowest;
}

MekTessBarre* TopCap(MekTessBarre* highest, Axis axis) {
  MekTessBarre* leaving = highest->GetBarreSuiv();
  return StartLevel(highest, axis) < EndLevel(leaving, axis) ? leaving : highest;
}

// --- Rungs ---

class Slicer {
 public:
  enum Rung { kCap, kUsable, kUnusable, kDegenerate, kContourChanged, kContourGone };

  Slicer(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
         MekTessAssCont& triangles, MekTessContour& contour, Axis axis)
      : _Face(face),
        _Tolerances(tolerances),
        _Iterator(iterator),
        _Triangles(triangles),
        _Contour(contour),
        _Group(*contour.GetAssCont()),
        _Axis(axis) {}

  // Slices from one cap to the other. Answers a status when it had to stop, and nothing when a last slice remains.
  std::optional<int> SliceAll(MekTessBarre* bottom, MekTessBarre* top, MekTessAssCont*& strip);
  // Moves the pair towards the limit until a rung can be cut there, or must not be looked for any longer.
  Rung FindRung(ChainBars& pair, ChainBars limit, bool upwards);
  // Both answer the part below the pair, as a new contour of the group.
  MekTessContour* CutAt(ChainBars pair);
  MekTessContour* PinchAt(ChainBars pair);
  // Merges the ends of a degenerate rung and triangulates what lies below. False when nothing lies above.
  bool MergeAt(ChainBars pair);

  // Triangulates a part of the contour, or the rest of it, after its grid lines have been cut if the face wants them.
  int TriangulateCell(MekTessContour* cell);
  void NoteLeftover(int status, const MekTessContour* contour);

 private:
  Rung Rate(ChainBars& pair);
  void MarkCap(MekTessBarre* cap) const;
  MekTessContour* NewSlice();
  void TriangulateSlice(MekTessContour* slice, MekTessAssCont*& strip);
  int SliceCell(MekTessContour* cell, std::vector<MekTessContour*>& cutOff);
  bool Holds(ChainBars pair) const {
    return pair._Rising->GetContour() == &_Contour && pair._Falling->GetContour() == &_Contour;
  }

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessContourPtIterator& _Iterator;
  MekTessAssCont& _Triangles;
  MekTessContour& _Contour;
  MekTessAssCont& _Group;
  const Axis _Axis;
  const double _Tolerance = LevelTolerance(_Tolerances.GetMinDeltaUV());
};

std::optional<int> Slicer::SliceAll(MekTessBarre* bottom, MekTessBarre* top, MekTessAssCont*& strip) {
  const ChainBars last = MekTessContour::TrianIsoPointD(_Tolerance, Below({top, top}), {bottom, bottom}, _Axis);
  if (MekTessBarre* cap = CapBetween(last)) MarkCap(cap);
  MekTessLoopCheck& loopCheck = _Face.GetContainer()->GetLoopCheck();
  loopCheck.Reset();

  for (ChainBars from = {bottom, bottom};;) {
    ChainBars pair = MekTessContour::TrianIsoPointC(_Tolerance, from, last, _Axis);
    const Rung rung = Rate(pair);
    if (rung == kContourGone) return 0;
    if (rung == kContourChanged) return MekTessContour::kAnalyseAgain;
    if (rung == kDegenerate) return MergeAt(pair) ? MekTessContour::kAnalyseAgain : 0;

    const bool isLast = Touches(pair, last);
    from = Above(pair);
    if (rung == kCap) MarkCap(CapBetween(pair));
    if (rung == kUsable) TriangulateSlice(CutAt(pair), strip);

    // Triangulating a slice may merge points that it shares with the rest.
    if (!StillIn(&_Group, &_Contour)) return 0;
    if (isLast) return {};
    if (!Holds(from) || !Holds(last)) return MekTessContour::kAnalyseAgain;
    loopCheck.Step(from._Rising);
  }
}

Slicer::Rung Slicer::FindRung(ChainBars& pair, ChainBars limit, bool upwards) {
  for (;; pair = upwards ? Above(pair) : Below(pair)) {
    pair = upwards ? MekTessContour::TrianIsoPointC(_Tolerance, pair, limit, _Axis)
                   : MekTessContour::TrianIsoPointD(_Tolerance, pair, limit, _Axis);
    const Rung rung = Rate(pair);
    if (rung == kUnusable && !Holds(limit)) return kContourChanged;
    if (rung != kUnusable || Touches(pair, limit)) return rung;
  }
}

Slicer::Rung Slicer::Rate(ChainBars& pair) {
  if (CapBetween(pair)) return kCap;
  MekTessPoint *start = pair._Rising->GetPoint2(), *end = pair._Falling->GetPoint1();
  if (pair._Rising->GetBarreSuiv() == pair._Falling) return kUnusable;
  const auto rateDegenerate = [&] {
    return IsWaist(pair._Falling, pair._Rising, _Tolerance) ? kDegenerate : kUnusable;
  };
  if (start == end) return rateDegenerate();
  for (const MekTessPoint* point : {start, end})
    if (IsFictitious(point->GetType()) || point->GetType() == PointOnDegenerateBar) return kUnusable;

  MekTessBarre rung = TrialBar(start, end, _Contour);
  if (rung.TestDegen(SquareConfusionXyz(), false) == MekTessBarre::kDegenerate &&
      !_Face.TestSiBarreInterneRelieEdges2(&rung))
    return rateDegenerate();

  bool inside;
  const int result =
      _Contour.BarreInterne(&rung, pair._Falling, pair._Rising, _Tolerances, _Iterator,
                            _Face.GetContainer()->GetIntersComputer(), MekTessContour::kTestAtBothEnds, inside);
  if (result == MekTessContour::kInnerBarTested) return inside ? kUsable : kUnusable;
  if (result == MekTessContour::kCandidateWithoutDirection) return rateDegenerate();
  return MeansContourGone(result) ? kContourGone : kContourChanged;
}

// A cap counts as a bar of the grid, so that the slice on it can be a quadrangle. Bars whose type a later pass relies
// on keep it: the iso lines that the face wants, and the lines that lie inside it.
void Slicer::MarkCap(MekTessBarre* cap) const {
  const TypeBarre type = cap->GetType();
  if (type == BarreClosing || IsDegenerateIso(type) || type == BarreIsoCut) return;
  if (IsIso(type) && _Face.GetCalIso()) return;
  if (IsOnModelEdge(type) && cap->GetBarreJum() && !IsEdgeContour(cap->TwinContourType())) return;
  cap->SetType(BarreSliceBoundary);
}

MekTessContour* Slicer::CutAt(ChainBars pair) {
  const bool isLevel = std::abs(EndLevel(pair._Rising, _Axis) - StartLevel(pair._Falling, _Axis)) <= _Tolerance;
  MekTessContour* slice = NewSlice();
  DetachChain(_Face, pair._Falling, pair._Rising, isLevel ? LevelBarType(_Axis) : BarreInner, slice);
  if (!isLevel && !PassesEveryGeneration()) _Contour.GetBarre()->SetType(BarreSliceOblique);

  // A diagonal leaves both parts as convex or as monotone as the whole was.
  if (_Contour.GetConvexite() == CvxConcave) _Contour.SetConvexite(CvxStale);
  slice->SetConvexite(_Contour.GetConvexite());
  return slice;
}

MekTessContour* Slicer::PinchAt(ChainBars pair) {
  MekTessContour* slice = NewSlice();
  PinchChain(pair._Falling, pair._Rising, slice);
  _Contour.SetConvexite(CvxUnknown);
  return slice;
}

bool Slicer::MergeAt(ChainBars pair) {
  MekTessAssCont* strip = nullptr;
  TriangulateSlice(PinchAt(pair), strip);
  return StillIn(&_Group, &_Contour) && !RemoveIfFewerThanThreeBars(_Contour);
}

MekTessContour* Slicer::NewSlice() {
  MekTessContour* slice = _Face.CreateContour(_Contour.GetType(), &_Group);
  _Group.AddContour(AtHead, slice);
  return slice;
}

void Slicer::TriangulateSlice(MekTessContour* slice, MekTessAssCont*& strip) {
  if (ChoosesEntryOfSlices()) slice->BarreOpt(_Tolerance);
  NoteLeftover(slice->Triangule(_Face, _Tolerances, _Iterator, _Triangles, _Axis, strip), slice);
}

// The group is then one of polygons, to which the clean-up comes back.
void Slicer::NoteLeftover(int status, const MekTessContour* contour) {
  if (status != 0 && StillIn(&_Group, contour) && &_Group != &_Triangles) _Group.SetType(AssContPolygons);
}

// --- Cells ---

// The stretch between two iso lines is usually convex even when the whole was not, and then needs no crossing tests.
void UpgradeIfConvex(MekTessContour& cell, const MekTessToleranceSet& tolerances) {
  const CvxContour known = cell.GetConvexite();
  if (IsOneOf(known, CvxMonotoneU, CvxMonotoneV)) cell.SetConvexite(CvxStale);
  int change;
  if (cell.GetConvexite(tolerances, change) == CvxConcave && change == MekTessContour::kContourUnchanged &&
      known > CvxConvex)
    cell.SetConvexite(known);
}

int Slicer::TriangulateCell(MekTessContour* cell) {
  std::vector<MekTessContour*> cutOff;
  const int status = SliceCell(cell, cutOff);
  NoteLeftover(status, cell);
  while (!cutOff.empty()) {
    MekTessContour* piece = cutOff.back();
    cutOff.pop_back();
    NoteLeftover(SliceCell(piece, cutOff), piece);
  }
  return status;
}

// Cuts the cell at the levels of its grid points when the face has iso lines, and slices what stays below; the pieces
// cut off above go to `cutOff`. A cell that asks to be analysed again goes round once more.
int Slicer::SliceCell(MekTessContour* cell, std::vector<MekTessContour*>& cutOff) {
  while (StillIn(&_Group, cell)) {
    UpgradeIfConvex(*cell, _Tolerances);
    if (cell->IsRemoved()) break;
    MekTessBarre *lowest, *highest;
    bool vanished;
    cell->BarreExtreme(_Axis, _Tolerances.GetMinDeltaUV(), lowest, highest, vanished);
    if (vanished) break;

    int status = 0;
    if (_Face.GetCalIso() && cell->HasMoreBarsThan(3)) {
      const MekTessContour* following = cell->GetContourSuiv();
      bool noMore;
      if (cell->GetConvexite() == CvxConvex)
        cell->TrianCalIsoVC(_Face, _Tolerances, _Axis, lowest, highest);
      else
        status = cell->TrianCalIsoVNcvx(_Face, _Tolerances, _Iterator, _Axis, lowest, highest, noMore);
      for (MekTessContour* piece = cell->GetContourSuiv(); piece && piece != following; piece = piece->GetContourSuiv())
        cutOff.push_back(piece);
      if (cell->IsRemoved()) break;
    }
    MekTessAssCont* strip = nullptr;
    if (status == 0)
      status = cell->TrianDecQcq(_Face, _Tolerances, _Iterator, _Triangles, _Axis, lowest, highest, strip);
    if (status != MekTessContour::kAnalyseAgain) return status;
  }
  return 0;
}

}  // namespace

ChainBars MekTessContour::TrianIsoPointC(double tolerance, ChainBars from, ChainBars limit, Axis axis) {
  return FindFacingPoints(tolerance, from, limit, axis, true);
}

ChainBars MekTessContour::TrianIsoPointD(double tolerance, ChainBars from, ChainBars limit, Axis axis) {
  return FindFacingPoints(tolerance, from, limit, axis, false);
}

int MekTessContour::TrianDecQcq(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                MekTessContourPtIterator& iterator, MekTessAssCont& triangles, Axis axis,
                                MekTessBarre* lowest, MekTessBarre* highest, MekTessAssCont*& strip) {
  const MekScopeExit forgetStrip([&strip] { strip = nullptr; });
  if (!_Group || !face.GetContainer() || !lowest || !highest) return ReportNull(0);
  if (lowest->IsRemoved() || highest->IsRemoved()) return kExtremeRemoved;
  if (RemoveIfFewerThanThreeBars(*this)) return kNothingLeft;

  MekTessBarre *bottom = BottomCap(lowest, axis), *top = TopCap(highest, axis);
  if (!HasThreeBars(*this) && bottom != top) {
    Slicer slicer(face, tolerances, iterator, triangles, *this, axis);
    if (const std::optional<int> status = slicer.SliceAll(bottom, top, strip)) return *status;
    // The last slice is entered from above like the others, so that it can end their strip.
    if (top->GetContour() == this && !HasMoreBarsThan(4)) BarreOpt(bottom, bottom, top->GetBarrePrec(), top);
    if (ChoosesEntryOfSlices()) BarreOpt(LevelTolerance(tolerances.GetMinDeltaUV()));
  }
  const int status = Triangule(face, tolerances, iterator, triangles, axis, strip);
  return status == kNothingLeft ? 0 : status;
}

// The lowest and the highest rung between the side bars cut the contour into three cells. The one in the middle, which
// has most of the points, is then regular, and only the two small ones have to deal with the boundary.
int MekTessContour::TrianDecIso(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                MekTessContourPtIterator& iterator, MekTessAssCont& triangles, Axis axis,
                                ChainBars first, ChainBars last) {
  if (!_Group || !face.GetContainer()) return ReportNull(0);
  Slicer slicer(face, tolerances, iterator, triangles, *this, axis);

  ChainBars rungs[2] = {Below(first), last};
  Slicer::Rung ratings[2] = {Slicer::kUnusable, Slicer::kUnusable};
  const double bottom = std::max(StartLevel(first._Rising, axis), EndLevel(first._Falling, axis));
  const double top = std::min(EndLevel(last._Rising, axis), StartLevel(last._Falling, axis));
  if (bottom < top && HasMoreBarsThan(4)) {
    ratings[0] = slicer.FindRung(rungs[0], last, true);
    if (IsOneOf(ratings[0], Slicer::kCap, Slicer::kUsable) && !Touches(rungs[0], last))
      ratings[1] = slicer.FindRung(rungs[1], Above(rungs[0]), false);
  }
  for (const int end : {0, 1}) {
    if (ratings[end] == Slicer::kContourGone) return 0;
    if (ratings[end] == Slicer::kContourChanged) return kLostItsBars;
    if (ratings[end] == Slicer::kDegenerate) return slicer.MergeAt(rungs[end]) ? kLostItsBars : 0;
  }

  MekTessContour* cells[2] = {};
  for (const int end : {0, 1})
    if (ratings[end] == Slicer::kUsable) cells[end] = slicer.CutAt(rungs[end]);
  for (MekTessContour* cell : cells)
    if (cell) slicer.TriangulateCell(cell);
  return slicer.TriangulateCell(this);
}
