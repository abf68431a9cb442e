// When a face is asked for its iso lines, those of both directions must be sides of its mesh. The domain has been cut
// along one direction. The lines of the other one only left their points on the contours, and are completed here by
// bars between such a point and the point that is level with it. The contour keeps what lies below each cut; what lies
// above follows it in its group, and is cut in its turn.

#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"

using namespace MekTessTypes;

namespace {

using ChainBars = MekTessContour::ChainBars;

bool RemovesEmptyCells() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

class CellCutter {
 public:
  CellCutter(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContour& contour, Axis axis)
      : _Face(face), _Contour(contour), _Axis(axis), _Tolerance(LevelTolerance(tolerances.GetMinDeltaUV())) {}

  // In a convex contour: a grid point of either chain, with the point that faces it. Null bars when there is none.
  ChainBars FindConvexCut(MekTessBarre* lowest, MekTessBarre* highest) const;

  // In any contour: whether a line of the grid sets off from the end of the bar, and whether it may stop at the start
  // of another one.
  bool LineLeavesEndOf(const MekTessBarre* bar) const;
  bool MayJoin(ChainBars pair) const;

  void Cut(ChainBars pair, CvxContour convexity);
  // False when the two points, though at one place, cannot be made one.
  bool Pinch(ChainBars pair);

 private:
  bool IsOnLine(const MekTessBarre* bar) const { return bar->GetType() == LevelBarType(_Axis); }
  bool AreLevel(double first, double second) const { return std::abs(first - second) <= _Tolerance; }

  MekTessFace& _Face;
  MekTessContour& _Contour;
  const Axis _Axis;
  const double _Tolerance;
};

// Both chains rise steadily, so one walk up the two of them meets every pair of level points.
ChainBars CellCutter::FindConvexCut(MekTessBarre* lowest, MekTessBarre* highest) const {
  const double bottom = EndLevel(lowest, _Axis), top = EndLevel(highest, _Axis);
  ChainBars pair = {lowest->GetBarreSuiv(), lowest};
  while (pair._Rising != highest && pair._Falling != highest) {
    const double rising = EndLevel(pair._Rising, _Axis), falling = StartLevel(pair._Falling, _Axis);
    const bool isOnGrid = (!IsOnLine(pair._Rising) && IsOnKeptGridLine(pair._Rising->GetPoint2()->GetType())) ||
                          (!IsOnLine(pair._Falling) && IsOnKeptGridLine(pair._Falling->GetPoint1()->GetType()));
    if (isOnGrid && AreLevel(rising, falling) && !AreLevel(rising, bottom) && !AreLevel(rising, top) && MayJoin(pair))
      return pair;
    if (rising < falling)
      pair._Rising = pair._Rising->GetBarreSuiv();
    else
      pair._Falling = pair._Falling->GetBarrePrec();
  }
  return {};
}

bool CellCutter::LineLeavesEndOf(const MekTessBarre* bar) const {
  return !IsOnLine(bar->GetBarreSuiv()) && IsOnKeptGridLine(bar->GetPoint2()->GetType());
}

bool CellCutter::MayJoin(ChainBars pair) const {
  const MekTessBarre* after = pair._Rising->GetBarreSuiv();
  const bool areNeighbours = pair._Rising == pair._Falling || IsOneOf(pair._Falling, after, after->GetBarreSuiv());
  return !areNeighbours && !IsOnLine(pair._Falling) &&
         AreLevel(EndLevel(pair._Rising, _Axis), StartLevel(pair._Falling, _Axis));
}

void CellCutter::Cut(ChainBars pair, CvxContour convexity) {
  MekTessContour* above = AddPieceAfter(_Face, _Contour);
  DetachChain(_Face, pair._Rising->GetBarreSuiv(), pair._Falling->GetBarrePrec(), LevelBarType(_Axis), above);
  for (MekTessContour* part : {above, &_Contour}) {
    part->SetConvexite(convexity == CvxConcave ? CvxStale : convexity);
    if (RemovesEmptyCells()) RemoveIfFewerThanThreeBars(*part);
  }
}

bool CellCutter::Pinch(ChainBars pair) {
  if (!IsWaist(pair._Falling, pair._Rising, _Tolerance)) return false;
  MekTessContour* above = AddPieceAfter(_Face, _Contour);
  PinchChain(pair._Rising->GetBarreSuiv(), pair._Falling->GetBarrePrec(), above);
  _Contour.SetConvexite(CvxUnknown);
  for (MekTessContour* part : {above, &_Contour}) RemoveIfFewerThanThreeBars(*part);
  return true;
}

// Looks for the next cut of a contour that is not convex, and makes it.
class ConcaveCellCutter : CellCutter {
 public:
  enum Outcome { kNoGridPoint, kNoCut, kChanged, kVanished };

  ConcaveCellCutter(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                    MekTessContour& contour, Axis axis)
      : CellCutter(face, tolerances, contour, axis),
        _Computer(face.GetContainer()->GetIntersComputer()),
        _Tolerances(tolerances),
        _Iterator(iterator),
        _Cell(contour) {}

  Outcome CutOnce(MekTessBarre* lowest, MekTessBarre* highest);
  // With kVanished: what the caller is to be told.
  int Status() const { return _Status; }

 private:
  Outcome TryCut(ChainBars pair);

  MekTessIntersComputer& _Computer;
  const MekTessToleranceSet& _Tolerances;
  MekTessContourPtIterator& _Iterator;
  MekTessContour& _Cell;
  int _Status = 0;
};

ConcaveCellCutter::Outcome ConcaveCellCutter::CutOnce(MekTessBarre* lowest, MekTessBarre* highest) {
  Outcome outcome = kNoGridPoint;
  for (MekTessBarre* rising = lowest->GetBarreSuiv(); rising != highest; rising = rising->GetBarreSuiv()) {
    if (!LineLeavesEndOf(rising)) continue;
    outcome = kNoCut;
    for (MekTessBarre* falling = rising->GetBarrePrec(); falling != rising; falling = falling->GetBarrePrec()) {
      if (MayJoin({rising, falling})) outcome = TryCut({rising, falling});
      if (outcome != kNoCut) return outcome;
    }
  }
  return outcome;
}

ConcaveCellCutter::Outcome ConcaveCellCutter::TryCut(ChainBars pair) {
  MekTessBarre line = TrialBar(pair._Rising->GetPoint2(), pair._Falling->GetPoint1(), _Cell);
  bool inside = false;
  const int result = line.TestDegen(SquareConfusionXyz(), false) == MekTessBarre::kDegenerate
                         ? MekTessContour::kCandidateWithoutDirection
                         : _Cell.BarreInterne(&line, pair._Falling, pair._Rising, _Tolerances, _Iterator, _Computer,
                                              MekTessContour::kTestAtBothEnds, inside);
  if (result == MekTessContour::kInnerBarTested && !inside) return kNoCut;

  if (inside) Cut(pair, _Cell.GetConvexite());
  if (result == MekTessContour::kCandidateWithoutDirection && !Pinch(pair)) return kNoCut;
  if (!_Cell.IsRemoved()) return kChanged;
  _Status = result;
  return kVanished;
}

}  // namespace

void MekTessContour::TrianCalIsoVC(MekTessFace& face, const MekTessToleranceSet& tolerances, Axis axis,
                                   MekTessBarre*& lowest, MekTessBarre*& highest) {
  int change;
  const CvxContour convexity = GetConvexite(tolerances, change);
  bool vanished = change == kContourVanished;
  if (change == kContourChanged) BarreExtreme(axis, tolerances.GetMinDeltaUV(), lowest, highest, vanished);
  if (vanished) return;

  CellCutter cutter(face, tolerances, *this, axis);
  const ChainBars pair = cutter.FindConvexCut(lowest, highest);
  if (!pair._Rising) return;
  MekTessBarre line = TrialBar(pair._Rising->GetPoint2(), pair._Falling->GetPoint1(), *this);
  if (line.TestDegen(SquareConfusionXyz(), false) != MekTessBarre::kNotDegenerate) return;
  cutter.Cut(pair, convexity);
  highest = _Entry;
}

int MekTessContour::TrianCalIsoVNcvx(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                     MekTessContourPtIterator& iterator, Axis axis, MekTessBarre*& lowest,
                                     MekTessBarre*& highest, bool& noMore) {
  noMore = false;
  if (!lowest || !highest || lowest->IsRemoved() || highest->IsRemoved()) return kAnalyseAgain;

  ConcaveCellCutter cutter(face, tolerances, iterator, *this, axis);
  for (bool vanished = false; !vanished;) {
    const ConcaveCellCutter::Outcome outcome = cutter.CutOnce(lowest, highest);
    if (outcome == ConcaveCellCutter::kVanished) return cutter.Status();
    noMore = outcome == ConcaveCellCutter::kNoGridPoint;
    if (outcome != ConcaveCellCutter::kChanged) break;
    BarreExtreme(axis, tolerances.GetMinDeltaUV(), lowest, highest, vanished);
  }
  return 0;
}

int MekTessContour::TrianCalIsoV(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                 MekTessContourPtIterator& iterator, MekTessAssCont& /*triangles*/,
                                 MekIsoParameter isoDirection, MekTessContour*& next, bool& removed) {
  removed = false;
  next = _Next;
  if (!_Entry) return kWithoutBars;

  const Axis axis = isoDirection == MekIsoParamU ? AxisV : AxisU;
  WalkKeeper walk(*this, next);
  for (;;) {
    removed = RemoveIfFewerThanThreeBars(*this);
    if (removed || HasThreeBars(*this)) return 0;
    int change;
    const CvxContour convexity = GetConvexite(tolerances, change);
    if (change == kContourChanged) continue;

    MekTessBarre *lowest, *highest;
    removed = change == kContourVanished;
    if (!removed) BarreExtreme(axis, tolerances.GetMinDeltaUV(), lowest, highest, removed);
    if (removed) return 0;

    int status = 0;
    bool noMore;
    if (convexity == CvxConvex)
      TrianCalIsoVC(face, tolerances, axis, lowest, highest);
    else
      status = TrianCalIsoVNcvx(face, tolerances, iterator, axis, lowest, highest, noMore);
    removed = IsRemoved();
    if (removed)
      walk.StartOver();
    else
      walk.TakeSuccessor();
    if (!AsksForAnotherLook(status)) return LeavesAPolygon(status) ? kIsoCellFailed : kDone;
  }
}
