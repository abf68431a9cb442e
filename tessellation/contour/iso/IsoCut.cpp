// Cuts a contour along one iso line.
//
// The solver has listed the line's records: where it meets the contour and its inner contours, and the grid points
// between. The cut first makes the points and a pair of twin bars for each step from the solver's last record back to
// its first: the bar of the first work contour runs that way, its twin the other. The first direction of a record
// (index 0) is the side above the line, in the coordinate that the line holds, the second the side below.
//
// Each crossing then gets, for each side, the contour bar and the iso bar that meet there and a flag: 3 when the cell
// on that side leaves the crossing along the contour and comes back along the line, 2 for the reverse, 0 when there
// is no cell there or once it is cut. Two walks along the records, one per side, then move the bars of each cell
// into a contour: at each crossing still to be cut, and then at the later ones of the same contour, the bars are
// followed round from there, and the walk turns onto the line or onto the contour at every crossing that it meets.
// The first cell of a side goes into the range start of that side, a later one that leaves its crossing along the
// line into a new contour, and one that leaves along the contour into the cell that already holds its line bar.
//
//          |                  ^
//          v         above    |
//      c = o<-----------------o   bars of the first work contour: above the line
//          o----------------->o   their twins: below it
//          |         below    |
//          v                  ^
//       the first record    the last record

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/MekMathPoint2D.h"
#include "tessellation/contour/bridges/InnerLines.h"
#include "tessellation/contour/iso/IsoCrossings.h"
#include "tessellation/contour/iso/MekTessIsoCut.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"

using namespace MekTessTypes;

namespace {

constexpr int kAbove = MekTessIsoCut::kAbove;
constexpr int kBelow = MekTessIsoCut::kBelow;

// The side flags of a record.
constexpr int kNoSide = 0;
constexpr int kUnset = 1;
constexpr int kFromLine = 2;     // the cell leaves the crossing along the line and comes back along the contour
constexpr int kFromContour = 3;  // the reverse

bool IsPending(int flag) { return flag == kFromLine || flag == kFromContour; }

// Below the third generation a crossing projected onto the end of its bar gives way to that end.
bool SplitsBarsAtTheirEnds() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1); }
bool MeasuresAlongTheLine() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1); }
bool DropsGridPointsNearBoundary() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0001); }
bool ReordersMovedCrossings() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool ChoosesSurvivorByType() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool ChecksSideBars() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool HasRecadrage() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_Recadrage); }

bool IsCrossingKind(TypePointIso kind) { return IsCrossing(kind); }

// Beyond any real cell: a walk that has not come back by then runs round a broken chain.
constexpr int kMaxWalkSteps = 50000000;

bool IsGridKind(TypePointIso kind) { return IsOneOf(kind, PointIsoSample, PointIsoGridNode); }

bool IsFictitiousCrossing(const MekTessPoint* point) {
  const TypePoint type = point->GetBaseType();
  return IsFictitious(type) || type == PointOnDegenerateBar;
}

// A grid point made by this cut.
bool IsNewGridPoint(const MekTessPoint* point) { return point->GetType() == WithMarker(PointInner, MarkerNew); }

MekTessBarre* TwinOf(const MekTessBarre* bar) { return bar ? bar->GetBarreJum() : nullptr; }

// What the cut keeps of a record besides the solver's own fields.
struct Step {
  MekTessPointIso* _Record;
  bool _SecondOfPair = false;  // the second side of a bar of an inner edge: shares the first side's point
  bool _Made = false;          // its point was made by this cut
  bool _Dropped = false;       // a grid point that a moved crossing has passed
};

class IsoCutter {
 public:
  IsoCutter(MekTessContour& contour, MekTessFace& face, const MekTessToleranceSet& tolerances,
            MekTessPointIsoSolver& solver, MekTessIsoCut& cut)
      : _Contour(contour),
        _Face(face),
        _Tolerances(tolerances),
        _Solver(solver),
        _Ends(solver.GetPointIsoDF()),
        _Cut(cut),
        _Axis(static_cast<Axis>(FixedAxis(_Ends[0]->GetIsoparDir()))),
        _Count(solver.GetNumberResult()),
        _SquareConfusion(MekTessInfo::GetTolXyz() * MekTessInfo::GetTolXyz()) {}

  int Run() {
    for (MekTessContour* work : _Cut._Work) {
      work->SetBarre(nullptr);
      work->SetType(ContourCell);
    }
    if (!_Cut._HasInner && _Contour.GetContourIntSuiv()) _Cut._HasInner = true;
    if (_Ends[0]->GetContour() != _Ends[1]->GetContour()) return MekTessContour::kEndsOnDifferentContours;
    const bool auxiliary = IsOneOf(_Cut._Mode, MekTessIsoCut::kAuxiliaryLine, MekTessIsoCut::kAuxiliaryLineToEnds);
    _IsoType = auxiliary ? BarreIsoCut : _Ends[0]->GetIsoparDir() == MekIsoParamU ? BarreIsoU : BarreIsoV;

    if (const int outcome = StartPoint()) return outcome;
    if (const int outcome = MakeBars()) return outcome;
    if (DropsGridPointsNearBoundary() && _Count >= 3)
      if (const int failure = DropGridPoints()) return failure;
    if (const int outcome = SetSides()) return MekTessContour::AsksForAnotherLook(outcome) ? outcome : Finish(outcome);
    if (ChecksSideBars())
      if (const int failure = CheckSideBars()) return Finish(failure);
    for (const int side : {kAbove, kBelow})
      if (const int failure = Walk(side)) return Finish(failure);
    return Finish(MekTessContour::kIsoCutDone);
  }

 private:
  // The coordinate that the line holds, and the one along it.
  double Level(const MekTessPointIso& record) const { return record.GetUv()[_Axis]; }
  double Along(const double* uv) const { return uv[Other(_Axis)]; }

  // A missing link: the crossings do not fit the contour, and the face is given up.
  static int MissingLink() { return ReportNull(MekTessContour::kBrokenCrossing); }

  // The records from the solver's last to its first.
  std::vector<MekTessPointIso*> Records() const {
    std::vector<MekTessPointIso*> records;
    MekTessPointIso* record = _Ends[1];
    for (int left = _Count; left > 0 && record; --left, record = record->GetPointIsoNP(MekTessPointIso::kPrevious))
      records.push_back(record);
    return records;
  }

  // --- Points ---

  TypePoint TypeOfCrossing(const MekTessPointIso& record) const {
    const bool degenerate = record.GetBarreCont(0)->IsDegenerate();
    TypePoint type;
    if (record.GetType() == PointIsoInBarOnNode)
      type = PointCrossingOnGrid;
    else if (_Cut._Mode <= MekTessIsoCut::kFictitiousCrossings)
      type = degenerate ? PointOnDegenerateBar : PointFictitious;
    else
      type = PointCrossing;
    if (degenerate && _Cut._Slivers && IsOneOf(type, PointCrossing, PointCrossingOnGrid))
      type = PointCrossingDegenerate;
    return type;
  }

  // A crossing inside a bar gets a new point at the line. Answers a result of the cut when it must stop there.
  int MakeCrossingPoint(Step& step, bool isStart) {
    MekTessPointIso& record = *step._Record;
    if (!record.GetBarreCont(0)) return MissingLink();
    TypePoint type = TypeOfCrossing(record);
    CrossingPlace place;
    if (_Cut._Mode == MekTessIsoCut::kParametersOnly && record.GetType() != PointIsoInBarOnNode) {
      place = InterpolateCrossing(record);
    } else {
      const bool kept = record.GetType() == PointIsoInBarOnNode || _Cut._Mode >= MekTessIsoCut::kAuxiliaryLine;
      const bool ontoEdge = kept && InUnversionedRun() && type != PointCrossingDegenerate;
      const double before = Along(record.GetUv());
      place = ProjectCrossing(_Face, record, ontoEdge, record.TightProjectionDone());
      const bool failed = place._Result == MekTessPointIso::kProjectionFailed;
      // Mended: a failed projection gives the face up, so that no caller meets the same cut again for ever.
      if (failed && InUnversionedRun()) return MissingLink();
      if (place.IsAtBarEnd() && SplitsBarsAtTheirEnds()) {
        if (type == PointCrossing)
          type = _Cut._Mode == MekTessIsoCut::kAuxiliaryLineToEnds ? PointFictitiousAtEnd : PointCrossingDegenerate;
        // Mended (kept from before): a crossing at the end of its bar is not copied to the edge's other use, so a
        // crossing on a grid node must not say that it was either, as type 19 would.
        if (type == PointCrossingOnGrid) type = PointCrossingDegenerate;
      } else if ((failed || place.IsAtBarEnd()) && isStart) {
        return TakeBarEnd(record, place);
      }
      if (Along(record.GetUv()) != before && ReordersMovedCrossings() && Reorder(step, before)) _Reordered = true;
    }
    MekTessPoint* point = CreateCrossingPoint(_Face, record, place, WithMarker(type, MarkerNew), place._OnEdge);
    record.SetPoint(point);
    step._Made = true;
    return MekTessContour::kIsoCutDone;
  }

  // The end of the crossed bar takes the crossing, and is moved onto the line; the crossings must be found again.
  int TakeBarEnd(MekTessPointIso& record, const CrossingPlace& place) {
    if (place.IsAtBarEnd()) {
      _Face.SuppElem(_Cut._First[kBelow]);
      _Cut._First[kBelow] = nullptr;
    }
    const bool kept = TypeOfCrossing(record) == PointCrossing;
    MekTessPoint* end = MoveCrossingToBarEnd(record, place._Result == MekTessPointIso::kAtBarStart, true);
    if (kept && IsFictitious(end->GetType())) end->SetType(PointCrossing);
    return MekTessContour::kBarEndMovedOntoLine;
  }

  int StartPoint() {
    _Steps.push_back(Step{_Ends[1]});
    Step& start = _Steps.back();
    if (start._Record->GetPoint() && !IsInsideBar(start._Record->GetType())) return MekTessContour::kIsoCutDone;
    if (start._Record->GetType() == PointIsoInInnerEdge) _PairedInnerEdges = 1;
    return MakeCrossingPoint(start, true);
  }

  // A crossing put on its edge has moved along the line. Grid points that it has passed are now outside the domain; a
  // crossing that it has passed changes places with it, unless a closer look puts them right. True after an exchange.
  bool Reorder(Step& moved, double from) {
    const std::size_t index = static_cast<std::size_t>(&moved - _Steps.data());
    const double to = Along(moved._Record->GetUv());
    const auto isPassed = [&](const MekTessPointIso& other) {
      const double along = Along(other.GetUv());
      return (along - from) * (along - to) < -_Tolerances.GetSquareMinDeltaUV();
    };
    // Positions grow along the walk, and so does the coordinate along the line for direction U, against it for V.
    const bool forward = (to > from) == (_Axis == AxisU);
    const auto at = [&](std::size_t position) -> MekTessPointIso* {
      return position < _Steps.size() ? _Steps[position]._Record : nullptr;
    };
    std::size_t next = forward ? index + 1 : index - 1;
    bool dropped = false;
    for (; next < _Steps.size() && IsGridKind(at(next)->GetType()) && isPassed(*at(next)) && _Count > 2;
         next = forward ? next + 1 : next - 1) {
      at(next)->RemoveOfListe(_Ends);
      --_Count;
      _Steps[next]._Dropped = true;
      dropped = true;
    }
    if (dropped || next >= _Steps.size()) return false;

    MekTessPointIso& self = *moved._Record;
    MekTessPointIso& other = *at(next);
    if (self.GetType() != PointIsoInBar || other.GetType() != PointIsoInBar || !isPassed(other)) return false;
    for (MekTessPointIso* record : {&self, &other}) ProjectCrossing(_Face, *record, true, true);
    // Two crossings of different bars that lie this close along the line cannot be told apart.
    constexpr double kIndistinct = 7;
    const double apart = std::abs(Along(other.GetUv()) - Along(self.GetUv()));
    const MekTessBarre *ownBar = self.GetBarreCont(0), *otherBar = other.GetBarreCont(0);
    const bool onDifferentBars = !ownBar || !otherBar || ownBar->GetNumero() != otherBar->GetNumero();
    if (!isPassed(other) || (apart < kIndistinct * _Tolerances.GetMinDeltaUV() && onDifferentBars)) return false;

    const int position = static_cast<int>(std::min(index, next)) + 1;
    _Solver.PermutePointIso(MekTessPointIso::kPrevious, MekTessPointIso::kNext, _Steps[position - 1]._Record, position,
                            _Steps[position]._Record, position + 1);
    return true;
  }

  // --- The bars on the line ---

  // The points of the records after the first, then the bars between them.
  int MakeBars() {
    MekTessPointIso* record = _Ends[1]->GetPointIsoNP(MekTessPointIso::kPrevious);
    for (int left = _Count - 1; left > 0; --left, record = record->GetPointIsoNP(MekTessPointIso::kPrevious)) {
      if (!record) return MissingLink();
      _Steps.push_back(Step{record});
    }
    for (std::size_t index = 1; index < _Steps.size(); ++index) {
      if (_Steps[index]._Dropped) continue;
      if (const int outcome = MakePoint(index)) return outcome;
      if (_Reordered) return StopEarly(MekTessContour::kCrossingsReordered);
    }
    for (const Step& step : _Steps)
      if (step._Dropped && step._Record->GetPoint()) {
        _Face.SuppElem(step._Record->GetPoint());
        step._Record->SetPoint(nullptr);
      }
    std::erase_if(_Steps, [](const Step& step) { return step._Dropped; });
    MekTessBarre* good[2] = {};  // the last pair kept
    for (std::size_t index = 1; index < _Steps.size();) index = AddPair(index, good);
    for (MekTessPoint* point : _OnSegment) point->SetType(WithoutMarker(point->GetType(), MarkerOnSegment));
    _OnSegment.clear();
    return MekTessContour::kIsoCutDone;
  }

  int MakePoint(std::size_t index) {
    Step& step = _Steps[index];
    MekTessPointIso& record = *step._Record;
    const TypePointIso kind = record.GetType();
    if (IsOneOf(kind, PointIsoAtPoint, PointIsoContact, PointIsoDouble, PointIsoIsolated)) {
      MekTessPoint* point = record.GetPoint();
      if (!point) return MissingLink();
      if (!ExceedsMarker(point->GetType(), MarkerOnSegment)) {
        point->SetType(WithMarker(point->GetType(), MarkerOnSegment));
        _OnSegment.push_back(point);
      }
      return MekTessContour::kIsoCutDone;
    }
    if (!IsInsideBar(kind)) {
      const TypePoint type = kind == PointIsoGridNode ? PointGridNode : PointInner;
      record.SetPoint(_Face.CreatePoint(record.GetPointOnSurf(), 0, 0, WithMarker(type, MarkerNew)));
      step._Made = true;
      return MekTessContour::kIsoCutDone;
    }
    if (kind == PointIsoInInnerEdge && ++_PairedInnerEdges % 2 == 0) {
      step._SecondOfPair = true;
      if (!MekTessInfo::IsBreakFullEdgeMode()) {
        record.SetPoint(_LastInnerEdgePoint);
        return MekTessContour::kIsoCutDone;
      }
    }
    const int outcome = MakeCrossingPoint(step, false);
    if (kind == PointIsoInInnerEdge) _LastInnerEdgePoint = record.GetPoint();
    return outcome;
  }

  // The twin bars between the point of the record before and that of this one: above the line the bar runs back to
  // the record before, below it on to this one. Each record keeps the pair that reaches it, the first the first pair.
  std::size_t AddPair(std::size_t index, MekTessBarre* good[2]) {
    MekTessPointIso& previous = *_Steps[index - 1]._Record;
    MekTessPointIso& record = *_Steps[index]._Record;
    MekTessPoint *from = previous.GetPoint(), *to = record.GetPoint();
    const bool betweenCrossings = IsCrossingKind(previous.GetType()) && IsCrossingKind(record.GetType());
    const TypeBarre type = betweenCrossings ? WithMarker(_IsoType, MarkerNew) : _IsoType;
    MekTessBarre* above = _Face.CreateBarre(type, to, from, _Cut._Work[kAbove]);
    MekTessBarre* below = _Face.CreateBarre(type, from, to, _Cut._Work[kBelow]);
    MakeTwins(above, below);
    _Bars.push_back(above);
    _Bars.push_back(below);
    MekTessBarre* const kept[2] = {previous.GetBarreIso(kAbove), previous.GetBarreIso(kBelow)};
    for (MekTessPointIso* end : {&previous, &record})
      if (end == &record || !end->GetBarreIso(kAbove)) {
        end->SetBarreIso(kAbove, above);
        end->SetBarreIso(kBelow, below);
      }

    // The pair is taken back by hand below, rather than collapsed into a work contour that is still being built.
    if (above->TestDegen(_SquareConfusion, false) != MekTessBarre::kNotDegenerate) {
      if (IsNewGridPoint(from) || IsNewGridPoint(to)) return TakeBack(index, previous, above, below, kept, good);
      MarkDegenerate(above, previous, record);
    }
    // The pair is kept.
    LinkBars(above, good[kAbove]);
    LinkBars(good[kBelow], below);
    if (!good[kAbove]) {
      _Cut._Work[kAbove]->SetBarre(above);
      _Cut._Work[kBelow]->SetBarre(below);
    }
    good[kAbove] = above;
    good[kBelow] = below;
    for (MekTessBarre* bar : {above, below}) bar->SetType(WithoutMarker(bar->GetType(), MarkerNew));
    return index + 1;
  }

  // A pair without length beside a grid point: the point goes, and the walk goes on from the last pair kept.
  std::size_t TakeBack(std::size_t index, MekTessPointIso& previous, MekTessBarre* above, MekTessBarre* below,
                       MekTessBarre* const kept[2], MekTessBarre* good[2]) {
    MekTessPointIso& record = *_Steps[index]._Record;
    _Face.Discard(above);
    _Face.Discard(below);
    _Bars.resize(_Bars.size() - 2);
    MekTessPointIso& grid = IsNewGridPoint(record.GetPoint()) ? record : previous;
    previous.SetBarreIso(kAbove, kept[kAbove]);
    previous.SetBarreIso(kBelow, kept[kBelow]);
    if (&grid == &previous) {
      // The grid point was the one before: the last pair kept now ends at this record's point instead.
      if (good[kAbove]) {
        good[kAbove]->SetPoint1(record.GetPoint());
        good[kBelow]->SetPoint2(record.GetPoint());
      }
      record.SetBarreIso(kAbove, good[kAbove]);
      record.SetBarreIso(kBelow, good[kBelow]);
    }
    if (!good[kAbove])
      for (MekTessContour* work : _Cut._Work) work->SetType(ContourCollapsedCell);
    _Face.SuppElem(grid.GetPoint());
    grid.SetPoint(nullptr);
    grid.RemoveOfListe(_Ends);
    --_Count;
    const std::size_t gone = &grid == &record ? index : index - 1;
    _Steps.erase(_Steps.begin() + static_cast<std::ptrdiff_t>(gone));
    return gone == index ? index : index;
  }

  // A pair between two crossings that has no length: it is removed after the cut, and its ends meet in space.
  void MarkDegenerate(MekTessBarre* above, const MekTessPointIso& previous, const MekTessPointIso& record) {
    MekTessPoint *from = previous.GetPoint(), *to = record.GetPoint();
    const bool fictitious = PassesEveryGeneration() && IsFictitiousCrossing(from) && IsFictitiousCrossing(to);
    above->SetType(WithMarker(fictitious ? BarreDegenerateFictitious : BarreDegenerate, MarkerNew));
    above->GetBarreJum()->SetType(above->GetType());
    ++_DegeneratePairs;

    MekTessPoint *kept = from, *moved = to;
    if (ChoosesSurvivorByType())
      from->ChoixPointDeprecated(to, kept, moved);
    else if (IsInsideBar(previous.GetType()) && !IsInsideBar(record.GetType()))
      // The point not yet on the boundary takes the position of the other.
      std::swap(kept, moved);
    if (kept && moved) moved->SetXyz(kept->GetXyz());
  }

  // --- Stopping early ---

  int StopEarly(int result) {
    // A point on the contour whose first bar is on the line takes one of its contour bars instead; the others lose
    // theirs with the bars.
    for (MekTessBarre* bar : _Bars)
      for (MekTessPoint* end : {bar->GetPoint1(), bar->GetPoint2()}) {
        if (end->GetBarre() != bar) continue;
        end->SetBarre(nullptr);
        for (const Step& step : _Steps)
          for (const int side : {kAbove, kBelow})
            if (MekTessBarre* contourBar = step._Record->GetBarreCont(side);
                contourBar && !end->GetBarre() && contourBar->EndAt(end) != NeitherEnd)
              end->SetBarre(contourBar);
      }
    for (MekTessBarre* bar : _Bars) _Face.SuppElem(bar);
    _Bars.clear();
    for (MekTessContour* work : _Cut._Work) work->SetBarre(nullptr);
    for (const Step& step : _Steps) {
      MekTessPoint* point = step._Record->GetPoint();
      if (point && !point->IsRemoved() && step._Made && !point->GetBarre()) {
        _Face.SuppElem(point);
        step._Record->SetPoint(nullptr);
      }
    }
    for (MekTessPoint* point : _OnSegment) point->SetType(WithoutMarker(point->GetType(), MarkerOnSegment));
    _OnSegment.clear();
    _Ends[1]->MajTypePoint(_Count);
    return result;
  }

  // --- Grid points too close to the boundary ---

  int DropGridPoints() {
    int crossings = 0;
    for (MekTessPointIso* record : Records()) {
      if (IsCrossingKind(record->GetType()) || record->GetType() == PointIsoIsolated) ++crossings;
      if (!IsOneOf(record->GetType(), PointIsoInBar, PointIsoInBarOnNode)) continue;
      const double sag = record->GetDistXyz2();
      if (sag == MekTessPointIso::kNotMeasured || sag == MekTessPointIso::kOffChord) continue;
      while (MekTessBarre* bar = record->GetBarreIso(kAbove)) {
        if (WithoutMarker(bar->GetType(), MarkerNew) == BarreDegenerate) break;
        MekTessPoint* grid = bar->GetPoint1() == record->GetPoint() ? bar->GetPoint2() : bar->GetPoint1();
        if (!IsTooClose(*record, *grid, crossings % 2 == 1)) break;
        if (!IsNewGridPoint(grid)) break;
        if (const int failure = DropGridPoint(*record, *bar, *grid)) return failure;
      }
    }
    return MekTessContour::kIsoCutDone;
  }

  bool IsTooClose(const MekTessPointIso& record, const MekTessPoint& grid, bool odd) const {
    const MekTessPoint& point = *record.GetPoint();
    const int status = record.GetYN();
    if (MeasuresAlongTheLine() && (status == 3 || status == 4)) {
      const double q = Along(grid.GetUv()), p = Along(point.GetUv());
      if ((status == 4 && odd && q >= p) || (status == 4 && !odd && p >= q) || (status == 3 && odd && p >= q) ||
          (status == 3 && !odd && q >= p))
        return true;
    }
    bool inside = true;
    const double distance = SquareDistanceToBoundary(record, grid, inside);
    const double limit = PassesEveryGeneration()  ? MekTessInfo::Get_HautMin1()
                         : MeasuresAlongTheLine() ? 4 * std::max(_SquareConfusion, record.GetDistXyz2())
                                                  : 4 * record.GetDistXyz2();
    return !(distance > limit && inside);
  }

  double SquareDistanceToBoundary(const MekTessPointIso& record, const MekTessPoint& grid, bool& inside) const {
    const MekTessBarre& crossed = *record.GetBarreCont(0);
    const MekTessPoint& point = *record.GetPoint();
    if (!InUnversionedRun() || crossed.GetType() <= BarreDegenerateFictitious) {
      double squareLength = 0;
      record.GetBarreIso(kAbove)->TestDegenXyz(_SquareConfusion, squareLength);
      return squareLength;
    }
    double first = 0, second = 0;
    if (!MeasuresAlongTheLine()) {
      grid.DistPtLineXyz(crossed.GetPoint1(), crossed.GetPoint2(), first, inside);
      return first;
    }
    const MekTessPoint *start = crossed.GetPoint1(), *end = crossed.GetPoint2();
    bool insideFirst = false, insideSecond = false;
    grid.DistPtLineXyzIso(start, &point, first, insideFirst, AtEnd, _Axis, false);
    grid.DistPtLineXyzIso(&point, end, second, insideSecond, AtStart, _Axis, false);
    inside = insideFirst || insideSecond || IsLeftOfBar(crossed, point, grid);
    return std::min(first < 0 ? second : first, second < 0 ? first : second);
  }

  // Seen from the normal at the crossing.
  static bool IsLeftOfBar(const MekTessBarre& crossed, const MekTessPoint& crossing, const MekTessPoint& grid) {
    const MekMathPoint start(crossed.GetPoint1()->GetXyz()), end(crossed.GetPoint2()->GetXyz());
    return Dot(Cross(end - start, MekMathPoint(grid.GetXyz()) - start), crossing.GetNor()) >= 0;
  }

  int DropGridPoint(MekTessPointIso& record, MekTessBarre& bar, MekTessPoint& grid) {
    MekTessPointIso* gridRecord = nullptr;
    for (MekTessPointIso* other : Records())
      if (other->GetPoint() == &grid) gridRecord = other;
    if (!gridRecord) return MissingLink();
    grid.SetType(PointTakenOut);
    // The bar beyond the grid point will reach the crossing.
    MekTessBarre* beyond = bar.GetPoint1() == record.GetPoint() ? bar.GetBarreSuiv() : bar.GetBarrePrec();
    gridRecord->RemoveOfListe(_Ends);
    --_Count;
    if (!beyond) return MissingLink();
    MekTessBarre* twin = TwinOf(&bar);
    std::erase_if(_Bars, [&](const MekTessBarre* made) { return made == &bar || made == twin; });
    // A crossing inside a bar joins the contour only when the walk splits that bar, so far its bars are the iso bars
    // alone and it has no first bar yet. The bar that goes is one of them: as the first bar, it hands over to the next.
    if (MekTessPoint* crossing = record.GetPoint(); crossing && !crossing->GetBarre()) crossing->SetBarre(&bar);
    bool removed = false;
    bar.RemoveOfContour(removed);
    if (removed || beyond->IsRemoved()) return MissingLink();
    for (MekTessPointIso* other : Records())
      for (const int side : {kAbove, kBelow})
        if (other->GetBarreIso(side) && other->GetBarreIso(side)->IsRemoved())
          other->SetBarreIso(side, side == kAbove ? beyond : TwinOf(beyond));
    return MekTessContour::kIsoCutDone;
  }

  // --- Sides ---

  int SetSides() {
    const std::vector<MekTessPointIso*> records = Records();
    for (std::size_t index = 0; index < records.size(); ++index) {
      MekTessPointIso& record = *records[index];
      record.SetFlagCal(kAbove, kUnset);
      record.SetFlagCal(kBelow, kUnset);
      const MekTessBarre* iso = record.GetBarreIso(kAbove);
      const bool isLast = !record.GetPointIsoNP(MekTessPointIso::kNext);
      if (index >= 2 && (!iso || (isLast && IsDegenerateIso(WithoutMarker(iso->GetType(), MarkerNew)))))
        return MissingLink();
      MekTessPoint* point = record.GetPoint();
      const TypePointIso kind = record.GetType();
      if (IsCrossingKind(kind)) {
        if (!point) return MissingLink();
        if (!ExceedsMarker(point->GetType(), MarkerCrossing))
          point->SetType(WithMarker(point->GetType(), MarkerCrossing));
      }
      int outcome = MekTessContour::kIsoCutDone;
      switch (kind) {
        case PointIsoAtPoint: outcome = SidesAtPoint(record); break;
        case PointIsoContact: outcome = SidesAtContact(record); break;
        case PointIsoDouble: outcome = SidesAtDouble(record); break;
        case PointIsoInBar:
        case PointIsoInBarOnNode:
        case PointIsoInInnerEdge: outcome = SidesInBar(_Steps.empty() ? nullptr : FindStep(record), record); break;
        default:
          if (!iso) outcome = MissingLink();
      }
      if (outcome) return outcome;
    }
    return MekTessContour::kIsoCutDone;
  }

  Step* FindStep(const MekTessPointIso& record) {
    for (Step& step : _Steps)
      if (step._Record == &record) return &step;
    return nullptr;
  }

  void SetSide(MekTessPointIso& record, int above, int below) const {
    record.SetFlagCal(kAbove, above);
    record.SetFlagCal(kBelow, below);
  }

  // The crossing passes through an end of its contour bar.
  int SidesAtPoint(MekTessPointIso& record) {
    MekTessPoint* point = record.GetPoint();
    MekTessBarre *crossed = record.GetBarreCont(kAbove), *iso = record.GetBarreIso(kAbove);
    if (!crossed || !iso) return MissingLink();
    const bool leaves = crossed->GetPoint1() == point;
    const MekTessContour::IsoCutResult failure =
        leaves ? MekTessContour::kPassageOutOfTurn : MekTessContour::kArrivalOutOfTurn;
    // Above, the cell leaves a point that the contour leaves along the contour, and arrives along the line.
    const bool keepsAtItsEnd = leaves ? iso->GetPoint2() == point : iso->GetPoint1() == point;
    const bool movesBack = leaves ? iso->GetPoint1() == point : iso->GetPoint2() == point;
    if (keepsAtItsEnd) {
      record.SetBarreIso(kBelow, TwinOf(iso));
    } else if (movesBack) {
      MekTessBarre* before = iso->GetBarrePrec();
      if (!before) return failure;
      record.SetBarreIso(kAbove, before);
      record.SetBarreIso(kBelow, TwinOf(before));
    } else {
      return failure;
    }
    leaves ? SetSide(record, kFromContour, kFromLine) : SetSide(record, kFromLine, kFromContour);
    return MekTessContour::kIsoCutDone;
  }

  // The contour touches the line and turns back: one record for each of its two bars there.
  int SidesAtContact(MekTessPointIso& record) {
    MekTessPoint* point = record.GetPoint();
    MekTessBarre* aboveBar = record.GetBarreCont(kAbove);
    if (!aboveBar) {
      MekTessBarre *belowBar = record.GetBarreCont(kBelow), *iso = record.GetBarreIso(kBelow);
      if (!belowBar || !iso) return MekTessContour::kContactWithoutBar;
      if (belowBar->GetPoint1() == point) {
        SetSide(record, kNoSide, kFromContour);
        return MekTessContour::kIsoCutDone;
      }
      MekTessBarre* next = iso->GetBarreSuiv();
      if (!next) return MekTessContour::kContactWithoutNext;
      record.SetBarreIso(kBelow, next);
      record.SetBarreIso(kAbove, TwinOf(next));
      SetSide(record, kNoSide, kFromLine);
      return MekTessContour::kIsoCutDone;
    }
    if (aboveBar->GetPoint1() == point) {
      MekTessBarre* iso = record.GetBarreIso(kAbove);
      MekTessBarre* before = iso ? iso->GetBarrePrec() : nullptr;
      if (!before) return MekTessContour::kContactOutOfTurn;
      record.SetBarreIso(kAbove, before);
      record.SetBarreIso(kBelow, TwinOf(before));
      SetSide(record, kFromContour, kNoSide);
    } else {
      SetSide(record, kFromLine, kNoSide);
    }
    return MekTessContour::kIsoCutDone;
  }

  // One of two passages through the same point.
  int SidesAtDouble(MekTessPointIso& record) {
    MekTessPoint* point = record.GetPoint();
    MekTessBarre* crossed = record.GetBarreCont(kAbove);
    if (!crossed) return MissingLink();
    if (crossed->GetPoint1() != point) {
      SetSide(record, kFromLine, kFromContour);
      return MekTessContour::kIsoCutDone;
    }
    MekTessBarre* iso = record.GetBarreIso(kAbove);
    if (iso && iso->JoinsPointToItself()) {
      MekTessBarre* before = iso->GetBarrePrec();
      record.SetBarreIso(kAbove, before);
      record.SetBarreIso(kBelow, TwinOf(before));
    }
    SetSide(record, kFromContour, kFromLine);
    return MekTessContour::kIsoCutDone;
  }

  // A crossing inside a bar: the bar is split at its point, which then joins the contour.
  int SidesInBar(const Step* step, MekTessPointIso& record) {
    MekTessPoint* point = record.GetPoint();
    MekTessBarre* crossed = TowardsLine(record);
    if (!crossed) return MissingLink();
    record.SetBarreCont(kAbove, crossed);
    const bool second = step && step->_SecondOfPair;
    // Mended (kept from before): a line that crosses a seam does so twice, and the split of the first side has put a
    // copy of its point at the start of the second side's bar. That copy is the second crossing: the crossings are
    // found again rather than splitting the bar a second time.
    if (!second)
      for (const BarEnd end : {AtStart, AtEnd}) {
        const MekTessPoint& copy = *crossed->PointAt(end);
        if (IsOneOf(copy.GetBaseType(), PointEdgeCopy, PointEdgeCopyConfused) &&
            std::abs(copy.GetUv()[_Axis] - Level(record)) <= _Tolerances.GetMinDeltaUV())
          return GiveWay(record, end == AtStart);
      }
    if (!second || MekTessInfo::IsBreakFullEdgeMode()) {
      const int mode = record.GetIerPxyn() == MekTessPointIso::kAtBarStart ? MekTessContour::kFirstHalfClosing
                       : record.GetIerPxyn() == MekTessPointIso::kAtBarEnd ? MekTessContour::kSecondHalfClosing
                                                                           : MekTessContour::kPlainSplit;
      const bool withTwinSegments = !(MekTessInfo::IsBreakFullEdgeMode() && record.GetType() == PointIsoInInnerEdge);
      MekTessContour& contour = *crossed->GetContour();
      contour.Check("--> MekTessContour::Isopare - Check contour AVANT BreakBarreByPoint ");
      const int refusal =
          contour.BreakBarreByPoint(_Face, _Tolerances, point, crossed, mode, !second, withTwinSegments);
      contour.Check("--> MekTessContour::Isopare - Check contour APRES BreakBarreByPoint ");
      if (refusal) return GiveWay(record, refusal == MekTessContour::kFirstHalfDegenerate);
      crossed = record.GetBarreCont(kAbove);
    } else if (crossed->GetPoint1() != point && crossed->GetPoint2() == point && crossed->GetBarreSuiv()) {
      // The second side of a bar of an inner edge: the split of the first side has put the point into it.
      crossed = crossed->GetBarreSuiv();
    }
    if (crossed->GetPoint1() != point) return MissingLink();
    point->SetBarre(crossed);
    MekTessBarre* before = crossed->GetBarrePrec();
    if (!before) return MissingLink();
    const MekTessPoint* far = before->GetPoint1();
    if (!HasRecadrage() && IsShortInSpace(*before) &&
        std::abs(far->GetUv()[_Axis] - Level(record)) <= _Tolerances.GetMinDeltaUV() && before->GetBarrePrec())
      far = before->GetBarrePrec()->GetPoint1();

    if (far->GetUv()[_Axis] <= Level(record)) {
      record.SetBarreCont(kBelow, before);
      record.SetBarreCont(kAbove, crossed);
      if (!LinkAcross(record, kBelow)) return MekTessContour::kCrossingWithoutNextBelow;
      SetSide(record, kFromContour, kFromLine);
    } else {
      record.SetBarreCont(kAbove, before);
      record.SetBarreCont(kBelow, crossed);
      if (!LinkAcross(record, kAbove)) return MekTessContour::kCrossingOutOfTurn;
      SetSide(record, kFromLine, kFromContour);
    }
    return MekTessContour::kIsoCutDone;
  }

  // The iso bar of `side` must leave the crossing; the other side takes its twin.
  bool LinkAcross(MekTessPointIso& record, int side) const {
    MekTessBarre* iso = record.GetBarreIso(side);
    if (!iso) return false;
    if (iso->GetPoint2() == record.GetPoint() && iso->GetPoint1() != record.GetPoint()) {
      iso = iso->GetBarreSuiv();
      if (!iso) return false;
      record.SetBarreIso(side, iso);
    }
    record.SetBarreIso(1 - side, TwinOf(iso));
    return true;
  }

  bool IsShortInSpace(const MekTessBarre& bar) const {
    const double tolerance = MekTessInfo::GetTolXyz();
    for (const int index : {0, 1, 2})
      if (std::abs(bar.GetPoint1()->GetXyz()[index] - bar.GetPoint2()->GetXyz()[index]) >= tolerance) return false;
    return true;
  }

  // The split of another crossing may have shortened the bar, so that it is now its neighbour that crosses the line.
  MekTessBarre* TowardsLine(const MekTessPointIso& record) const {
    MekTessBarre* bar = record.GetBarreCont(kAbove);
    if (!bar) return nullptr;
    const double level = Level(record);
    const double start = bar->GetPoint1()->GetUv()[_Axis] - level, end = bar->GetPoint2()->GetUv()[_Axis] - level;
    if (start * end <= 0) return bar;
    MekTessBarre* neighbour = start > 0 ? (start < end ? bar->GetBarrePrec() : bar->GetBarreSuiv())
                                        : (start > end ? bar->GetBarrePrec() : bar->GetBarreSuiv());
    return neighbour ? neighbour : bar;
  }

  // The split left a half without length: the end of the bar takes the crossing, and the crossings must be found
  // again.
  int GiveWay(MekTessPointIso& record, bool atStart) {
    MekTessPoint* made = record.GetPoint();
    MekTessPoint* end = MoveCrossingToBarEnd(record, atStart, true);
    if (InUnversionedRun()) made->SetType(PointTakenOut);
    end->SetType(WithMarker(WithoutMarker(end->GetType(), MarkerCrossing), MarkerCrossing));
    if (made->GetBarre()) made->RempPoint(end, true);
    _Face.SuppElem(made);
    record.SetPoint(end);
    return StopEarly(MekTessContour::kCrossingOnBarEnd);
  }

  // --- The side bars, once more ---

  int CheckSideBars() {
    for (MekTessPointIso* record : Records()) {
      if (!IsCrossingKind(record->GetType())) continue;
      const MekTessPoint* point = record->GetPoint();
      for (const int side : {kAbove, kBelow}) {
        const int flag = record->GetFlagCal(side);
        if (!IsPending(flag)) continue;
        // With 3 the contour bar leaves the point and the iso bar arrives; with 2 the reverse.
        const bool contourLeaves = flag == kFromContour;
        MekTessBarre* bars[2] = {record->GetBarreCont(side), record->GetBarreIso(side)};
        for (const int which : {0, 1}) {
          const bool leaves = which == 0 ? contourLeaves : !contourLeaves;
          MekTessBarre* bar = bars[which];
          if (!bar) return MissingLink();
          if ((leaves ? bar->GetPoint1() : bar->GetPoint2()) == point) continue;
          MekTessBarre* neighbour = leaves ? bar->GetBarreSuiv() : bar->GetBarrePrec();
          if (!neighbour || (leaves ? neighbour->GetPoint1() : neighbour->GetPoint2()) != point) return MissingLink();
          which == 0 ? record->SetBarreCont(side, neighbour) : record->SetBarreIso(side, neighbour);
        }
      }
    }
    return MekTessContour::kIsoCutDone;
  }

  // --- The cells ---

  // The records in the order of a walk: from the solver's first along the next links above the line, from its last
  // along the previous links below it.
  std::vector<MekTessPointIso*> WalkOrder(int side) const {
    std::vector<MekTessPointIso*> records = Records();
    if (side == kAbove) std::reverse(records.begin(), records.end());
    return records;
  }

  // A crossing still to be cut is cut, and then each later one of the same contour in turn.
  int Walk(int side) {
    const std::vector<MekTessPointIso*> records = WalkOrder(side);
    bool first = true;
    const auto isPending = [side](const MekTessPointIso& record) {
      return IsCrossingKind(record.GetType()) && record.GetFlagCal(side) != kNoSide &&
             record.GetFlagCal(side) != kUnset;
    };
    for (std::size_t start = 0; start < records.size(); ++start) {
      MekTessPointIso& opening = *records[start];
      if (!isPending(opening)) continue;
      if (const int failure = CutAt(side, opening, first)) return failure;
      first = false;
      MekTessContour* const contour = opening.GetContour();
      for (std::size_t index = start + 1; index < records.size(); ++index) {
        MekTessPointIso& record = *records[index];
        if (side == kBelow && record.GetType() == PointIsoIsolated) AbsorbIsolatedPoint(record);
        if (record.GetContour() != contour || !isPending(record)) continue;
        if (const int failure = CutAt(side, record, false)) return failure;
      }
    }
    return MekTessContour::kIsoCutDone;
  }

  // An isolated point on the line is now a point of the bars along it.
  void AbsorbIsolatedPoint(MekTessPointIso& record) {
    MekTessContour* isolated = record.GetContour();
    if (!isolated || isolated->IsRemoved() || !IsInnerContour(isolated->GetType())) return;
    _Contour.RemoveContourInt(isolated);
    // Mended, at every level: the point's first bar must be one of the mesh, not the bar of the contour that goes.
    _Face.Discard(isolated->GetBarre());
    _Face.SuppElem(isolated);
    if (MekTessBarre* iso = record.GetBarreIso(kBelow)) record.GetPoint()->SetBarre(iso);
  }

  int CutAt(int side, MekTessPointIso& record, bool isFirst) {
    const int flag = record.GetFlagCal(side);
    if (!IsPending(flag)) return MekTessContour::kBrokenCrossing;
    MekTessBarre *contourBar = record.GetBarreCont(side), *isoBar = record.GetBarreIso(side);
    if (!contourBar || !isoBar) return MissingLink();
    MekTessBarre* first = flag == kFromLine ? isoBar : contourBar;
    MekTessBarre* last = flag == kFromLine ? contourBar : isoBar;

    MekTessContour* target;
    if (isFirst) {
      target = _Cut._First[side];
      _Cut._Last[side] = target;
    } else if (flag == kFromLine) {
      MekTessAssCont* group = _Cut._First[side]->GetAssCont();
      target = _Face.CreateContour(ContourPiece, group);
      group->AddContour(_Cut._Last[side], target);
      _Cut._Last[side] = target;
    } else {
      target = last->GetContour();
    }
    if (!target) return MissingLink();

    MekTessContour* const contour = record.GetContour();
    if (contour != &_Contour) _Contour.RemoveContourInt(contour);
    if (record.GetType() == PointIsoContact)
      first = last;
    else
      record.SetFlagCal(side, kNoSide);

    _Contour.Check("--> MekTessContour::Isopare - Check contour AVANT BreakByIsopare ");
    contour->BreakByIsopare(_Ends, _Count, side, first, last, target);
    _Contour.Check("--> MekTessContour::Isopare - Check contour APRES BreakByIsopare ");
    target->SetConvexite(CvxUnknown);
    return MekTessContour::kIsoCutDone;
  }

  // --- After the cut ---

  int Finish(int result) {
    _Ends[1]->MajTypePoint(_Count);
    if (result) return result;
    // Mended, at every level: bars on the line that no cell took lie outside the face, as across a hole, or pinched
    // off a contact. Their twins may be in a cell: they go, so that no bar of the mesh has its twin outside it. Older
    // configurations need this as much, on a plain notch that touches the line.
    std::vector<MekTessBarre*> inCells;
    for (const int side : {kAbove, kBelow})
      for (const MekTessContour* cell : Range(side))
        for (MekTessBarre* bar : cell->Bars()) inCells.push_back(bar);
    std::vector<MekTessBarre*> sorted = inCells;
    std::sort(sorted.begin(), sorted.end());
    for (MekTessBarre* bar : _Bars) {
      if (bar->IsRemoved() || std::binary_search(sorted.begin(), sorted.end(), bar)) continue;
      for (MekTessPoint* end : {bar->GetPoint1(), bar->GetPoint2()}) {
        if (end->GetBarre() != bar) continue;
        end->SetBarre(nullptr);
        for (MekTessBarre* other : inCells)
          if (other->GetPoint1() == end) {
            end->SetBarre(other);
            break;
          }
      }
      _Face.SuppElem(bar);
    }
    for (MekTessContour* work : _Cut._Work) work->SetBarre(nullptr);
    MekTessContour* const inner = _Contour.GetContourIntSuiv();
    if (_DegeneratePairs > 0) {
      // The inner contours must outlive the contour, should its bars all be degenerate.
      _Contour.SetContourIntSuiv(nullptr);
      RemoveDegenerateBars(BarreDegenerate);
      if (PassesEveryGeneration()) RemoveDegenerateBars(BarreDegenerateFictitious);
      MekTessContour* holder = !_Contour.IsRemoved() ? &_Contour
                               : _Cut._First[kAbove] ? _Cut._First[kAbove]
                                                     : _Cut._First[kBelow];
      if (holder) holder->SetContourIntSuiv(inner);
    }
    if (_Cut._HasInner) ShareOut();
    if (_Cut._Slivers && _Cut._First[kAbove])
      for (MekTessContour* cell = _Cut._First[kAbove]; cell; cell = cell->GetContourSuiv()) {
        if (!cell->IsRemoved()) cell->CreContIso(_Face, *_Cut._Slivers);
        if (cell == _Cut._Last[kAbove]) break;
      }
    return MekTessContour::kIsoCutDone;
  }

  void RemoveDegenerateBars(TypeBarre type) {
    for (const int side : {kAbove, kBelow}) {
      std::vector<MekTessContour*> range = Range(side);
      for (MekTessContour* cell : range) {
        bool removed = false;
        if (cell->GetBarre()) cell->RemoveBarreDegenType(type, removed);
      }
      std::erase_if(range, [](const MekTessContour* cell) { return cell->IsRemoved(); });
      _Cut._First[side] = range.empty() ? nullptr : range.front();
      _Cut._Last[side] = range.empty() ? nullptr : range.back();
    }
  }

  std::vector<MekTessContour*> Range(int side) const {
    std::vector<MekTessContour*> range;
    for (MekTessContour* cell = _Cut._First[side]; cell; cell = cell->GetContourSuiv()) {
      range.push_back(cell);
      if (cell == _Cut._Last[side] || !_Cut._Last[side]) break;
    }
    return range;
  }

  void ShareOut() {
    MekTessContour* holder = _Contour.IsRemoved() ? nullptr : &_Contour;
    if (!holder) {
      for (MekTessContour* start : _Cut._First)
        if (start && start->GetContourIntSuiv()) holder = start;
      if (!holder) return;
    }
    holder->Check("--> MekTessContour::Isopare - Check contour AVANT MajContourInt ");
    _Cut._HasInner =
        holder->MajContourInt(*_Face.GetContainer(), _Tolerances, _Axis, _Cut._First, _Cut._Last, _Cut._InnerMoved);
    holder->Check("--> MekTessContour::Isopare - Check contour APRES MajContourInt ");
  }

  MekTessContour& _Contour;
  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessPointIsoSolver& _Solver;
  MekTessPointIso** const _Ends;
  MekTessIsoCut& _Cut;
  const Axis _Axis;  // The coordinate that the line holds.
  int _Count;
  const double _SquareConfusion;
  TypeBarre _IsoType = BarreIsoU;

  std::vector<Step> _Steps;               // In the order of the first walk, from the solver's last record.
  std::vector<MekTessPoint*> _OnSegment;  // Existing points marked while the bars are made.
  std::vector<MekTessBarre*> _Bars;       // Made on the line.
  MekTessPoint* _LastInnerEdgePoint = nullptr;
  int _PairedInnerEdges = 0;
  int _DegeneratePairs = 0;
  bool _Reordered = false;
};

}  // namespace

int MekTessContour::Isopare(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessPointIsoSolver& solver,
                            MekTessIsoCut& cut) {
  MekTessPointIso* const* ends = solver.GetPointIsoDF();
  const bool complete = face.GetSurface() && cut._Work[0] && cut._Work[1] && cut._First[0] && cut._First[1] &&
                        solver.GetNumberResult() > 0 && ends[0] && ends[1];
  // Mended: a missing link gives the face up rather than passing for a finished cut.
  if (!complete) return ReportNull(kBrokenCrossing);
  return IsoCutter(*this, face, tolerances, solver, cut).Run();
}

namespace {

// Mended, in the newest behaviour only: where a hole touches the cell at the point to which the walk comes back, the
// loop so far is the hole, and closing it would make a cell that runs clockwise. Both parts must enclose a region of
// their own. Older configurations close the loop as they always did.
bool EnclosesTwoRegions(MekTessBarre* first, MekTessBarre* rest) {
  if (!PassesEveryGeneration()) return true;
  const MekTessToleranceSet& tolerances = first->GetFace()->GetTolerances();
  const double noArea = tolerances.GetSquareMinDeltaUV();
  return DoubleAreaOfRun(first, rest) > noArea && DoubleAreaOfRun(rest, first) > noArea;
}

}  // namespace

// Walks the bars of one cell from `first` to `last`, moving them to `target`. At each crossing still to be cut on
// this side, the walk turns from the contour onto the line, or from the line onto the contour.
void MekTessContour::BreakByIsopare(MekTessPointIso* const ends[2], int count, int side, MekTessBarre* first,
                                    MekTessBarre* last, MekTessContour* target) {
  const bool single = first == last;
  // Where the chain was cut out of its contour.
  MekTessBarre *cutBefore = nullptr, *cutAfter = nullptr;
  if (!single) {
    target->SetBarre(last);
    cutBefore = first->GetBarrePrec();
    cutAfter = last->GetBarreSuiv();
    LinkBars(cutBefore, cutAfter);
    LinkBars(last, first);
    MekTessPoint* start = first->GetPoint1();
    if (start->GetBarre() == cutBefore || start->GetBarre() == cutAfter) start->SetBarre(first);
  }

  const auto findRecord = [&](const MekTessPoint* point, const MekTessBarre* bar) -> MekTessPointIso* {
    MekTessPointIso* record = ends[side == 0 ? 0 : 1];
    const int link = side == 0 ? MekTessPointIso::kNext : MekTessPointIso::kPrevious;
    int left = count;
    for (; record && left > 0 && record->GetPoint() != point; --left) record = record->GetPointIsoNP(link);
    if (!record || left == 0) return nullptr;
    // Of several records at one point, the one whose side is still to be cut with this bar.
    for (MekTessPointIso* found = record; found && left > 0; found = found->GetPointIsoNP(link), --left) {
      if (found->GetPoint() != point) continue;
      const TypePointIso kind = found->GetType();
      const bool yields = IsOneOf(kind, PointIsoContact, PointIsoInInnerEdge) ||
                          (kind == PointIsoDouble && found->GetContour() == this);
      const bool fits =
          IsPending(found->GetFlagCal(side)) && (found->GetBarreCont(side) == bar || found->GetBarreIso(side) == bar);
      if (!yields || fits) return found;
    }
    return record;
  };

  const bool closesLoops = HasRecadrage();
  MekTessBarre* bar = first;
  for (int steps = 0;; ++steps) {
    if (steps > kMaxWalkSteps) ThrowInternalError();
    bar->SetContour(target);
    if (!single && bar == last) break;
    MekTessPoint* end = bar->GetPoint2();
    if (ExceedsMarker(end->GetType(), MarkerCrossing)) {
      MekTessPointIso* record = findRecord(end, bar);
      const int flag = record ? record->GetFlagCal(side) : kNoSide;
      // Mended, at every level: a point that the contour passes twice may have one record for both passages. The walk
      // turns there only when it arrives by the record's own bar of this side; otherwise it follows the contour, and
      // no bars are cut out of the mesh.
      const bool arrivesByItsBar = record && (record->GetBarreCont(side) == bar || record->GetBarreIso(side) == bar);
      if (record && IsPending(flag)) {
        if (record->GetContour() == this && arrivesByItsBar) {
          MekTessBarre* next = flag == kFromContour ? record->GetBarreCont(side) : record->GetBarreIso(side);
          if (!next) ThrowInternalError();
          LinkBars(next->GetBarrePrec(), bar->GetBarreSuiv());
          LinkBars(bar, next);
          record->SetFlagCal(side, kNoSide);
          end->SetBarre(bar);
        }
      } else if (!bar->GetBarreSuiv() || bar->GetBarreSuiv()->GetBarrePrec() != bar) {
        ThrowInternalError();
      }
    }
    MekTessBarre* next = bar->GetBarreSuiv();
    if (!next) ThrowInternalError();
    if (single && next == first) break;
    // A cell that comes back to its first point before its last bar is pinched there: the walk closes this loop, and
    // the rest of the chain goes back where it was.
    if (closesLoops && !single && bar->GetPoint2() == first->GetPoint1() && next != first &&
        !IsOneOf(first->TwinContourType(), ContourEdgeSegment, ContourInnerLine) &&
        !IsOneOf(last->TwinContourType(), ContourEdgeSegment, ContourInnerLine) && EnclosesTwoRegions(first, next)) {
      LinkBars(bar, first);
      LinkBars(cutBefore, next);
      LinkBars(last, cutAfter);
      target->SetBarre(bar);
      break;
    }
    target->Check("--> MekTessContour::BreakByIsopare - Check FIN BOUCLE SUR LES BARRES ");
    bar = next;
  }
  Check("--> MekTessContour::BreakByIsopare - Check FIN BOUCLE SUR LES BARRES ");
  if (single) {
    LinkBars(bar, first);
    target->SetBarre(bar);
  }
}
