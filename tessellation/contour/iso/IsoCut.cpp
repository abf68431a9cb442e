// Cuts a contour along an iso line.
//
// The solver has listed the line's stops: where it enters and leaves the domain, and the grid points in between. They
// are visited from the solver's last record to its first, which keeps the side below the line on the left.
//
// Each crossing gets a point in its bar, and each stretch inside the domain a chain of twin bars. At a crossing, the
// contour's bar above the line is linked to the upper chain and its bar below to the lower one. That leaves closed
// cycles, each wholly on one side of the line, and these become the cells. Holes that the line passes through are
// absorbed by them.
//
//          |                 ^
//          v                 |                     below
//          o------>o-------->o     lower chain
//          o<------o<--------o     upper chain
//          |                 ^                     above
//          v                 |
//       enters    grid     leaves

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/math/MekMathPoint2D.h"
#include "tessellation/contour/bridges/InnerLines.h"
#include "tessellation/contour/iso/IsoCrossings.h"
#include "tessellation/contour/iso/MekTessIsoCut.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"

using namespace MekTessTypes;

namespace {

constexpr int kAbove = MekTessIsoCut::kAbove;
constexpr int kBelow = MekTessIsoCut::kBelow;

bool SplitsBarsAtTheirEnds() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1); }
bool MeasuresAlongTheLine() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1); }
bool DropsGridPointsNearBoundary() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0001); }
bool ReordersMovedCrossings() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool ChoosesSurvivorByType() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool SeparatesPinchedCells() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_Recadrage); }

// One record of the solver, as the cut meets it.
struct Stop {
  TypePointIso Kind() const { return _Record->GetType(); }
  bool IsCrossing() const { return MekTessTypes::IsCrossing(Kind()); }
  bool IsInsideBar() const { return MekTessTypes::IsInsideBar(Kind()); }
  bool IsGridPoint() const { return IsOneOf(Kind(), PointIsoSample, PointIsoGridNode); }
  MekTessBarre* ContourBar(int side) const { return _Record->GetBarreCont(side); }

  MekTessPointIso* _Record;
  MekTessPoint* _Point = nullptr;
  CrossingPlace _Place = {};
  bool _Enters = false;       // Of a crossing: the line is inside the domain after it.
  bool _SharesPoint = false;  // With the stop before it, on the other side of an inner edge.
  bool _Dropped = false;
  bool _EndsDegenerateBar = false;  // The stretch from the stop before it has no length.
};

bool IsFictitiousCrossing(const MekTessPoint* point) {
  return IsFictitious(point->GetBaseType()) || point->GetBaseType() == PointOnDegenerateBar;
}

class IsoCutter {
 public:
  IsoCutter(MekTessContour& contour, MekTessFace& face, const MekTessToleranceSet& tolerances,
            MekTessPointIsoSolver& solver, MekTessIsoCut& cut)
      : _Contour(contour),
        _Face(face),
        _Tolerances(tolerances),
        _Solver(solver),
        _Cut(cut),
        _Axis(FixedAxis(solver.GetPointIsoDF()[0]->GetIsoparDir())),
        _SquareConfusion(MekTessInfo::GetTolXyz() * MekTessInfo::GetTolXyz()) {}

  int Run() {
    if (const int failure = ListStops()) return failure;
    if (const int outcome = PlaceCrossings()) return outcome;
    if (const int failure = OrientCrossings()) return failure;
    MakePoints();
    DropGridPoints();
    FindDegenerateStretches();
    // The faces beyond the edges must see the fictitious crossings for what they are.
    _Solver.GetPointIsoDF()[1]->MajTypePoint(_Solver.GetNumberResult());
    if (const int outcome = SplitCrossedBars()) return outcome;

    AbsorbInnerContours();
    if (const int failure = LinkStretches()) return failure;
    CollectCells(kAbove);
    CollectCells(kBelow);
    Tidy();
    return MekTessContour::kIsoCutDone;
  }

 private:
  // The position along the line, growing in the order of the stops.
  double Along(const double* uv) const { return _Axis == 0 ? uv[1] : -uv[0]; }
  double Along(const Stop& stop) const { return Along(stop._Record->GetUv()); }

  // --- The stops ---

  int ListStops() {
    _Stops.reserve(_Solver.GetNumberResult());
    MekTessPointIso* record = _Solver.GetPointIsoDF()[1];
    for (int left = _Solver.GetNumberResult(); left > 0; --left) {
      if (!record) return MissingLink();
      _Stops.push_back({record, record->GetPoint()});
      record = record->GetPointIsoNP(MekTessPointIso::kPrevious);
    }
    return MekTessContour::kIsoCutDone;
  }

  static int MissingLink() { return ReportNull(MekTessContour::kBrokenCrossing); }

  bool LiesOnEdge(const Stop& stop) const {
    const bool kept = stop.Kind() == PointIsoInBarOnNode || _Cut._Mode > MekTessIsoCut::kFictitiousCrossings;
    return kept && InUnversionedRun() && !stop.ContourBar(0)->IsDegenerate();
  }

  int PlaceCrossings() {
    for (std::size_t index = 0; index < _Stops.size(); ++index) {
      Stop& stop = _Stops[index];
      if (!stop.IsInsideBar() || stop._Dropped) continue;
      if (!stop.ContourBar(0)) return MissingLink();
      if (_Cut._Mode == MekTessIsoCut::kParametersOnly && stop.Kind() != PointIsoInBarOnNode) {
        stop._Place = InterpolateCrossing(*stop._Record);
        continue;
      }
      const double before = Along(stop);
      stop._Place = ProjectCrossing(_Face, *stop._Record, LiesOnEdge(stop), stop._Record->TightProjectionDone());
      const bool failed = stop._Place._Result == MekTessPointIso::kProjectionFailed;
      if (failed && InUnversionedRun()) return MissingLink();
      if ((failed || stop._Place.IsAtBarEnd()) && !SplitsBarsAtTheirEnds()) return TakeBarEnd(stop);
      if (Along(stop) != before && ReordersMovedCrossings() && Reorder(index, before))
        return MekTessContour::kCrossingsReordered;
    }
    return MekTessContour::kIsoCutDone;
  }

  int TakeBarEnd(Stop& stop) {
    const bool kept = TypeOfCrossing(stop) == PointCrossing;
    MekTessPoint* end = MoveCrossingToBarEnd(*stop._Record, stop._Place._Result == MekTessPointIso::kAtBarStart);
    if (kept && IsFictitious(end->GetType())) end->SetType(PointCrossing);
    return MekTessContour::kBarEndMovedOntoLine;
  }

  // A crossing put on its edge has moved along the line. Grid points that it has passed are now outside the domain; a
  // crossing that it has passed changes places with it, unless a closer look puts them right. True after an exchange.
  bool Reorder(std::size_t index, double from) {
    Stop& moved = _Stops[index];
    const int step = Along(moved) > from ? 1 : -1;
    const auto isPassed = [&](const Stop& other) {
      return (Along(other) - from) * (Along(other) - Along(moved)) < -_Tolerances.GetSquareMinDeltaUV();
    };
    std::size_t next = index + step;
    for (; next < _Stops.size() && _Stops[next].IsGridPoint() && isPassed(_Stops[next]); next += step)
      _Stops[next]._Dropped = true;
    if (next != index + step || next >= _Stops.size()) return false;

    Stop& other = _Stops[next];
    if (moved.Kind() != PointIsoInBar || other.Kind() != PointIsoInBar || !isPassed(other)) return false;
    for (Stop* stop : {&moved, &other}) stop->_Place = ProjectCrossing(_Face, *stop->_Record, LiesOnEdge(*stop), true);
    constexpr double kIndistinct = 7;
    if (!isPassed(other) || std::abs(Along(other) - Along(moved)) < kIndistinct * _Tolerances.GetMinDeltaUV())
      return false;

    const int position = static_cast<int>(std::min(index, next)) + 1;
    _Solver.PermutePointIso(MekTessPointIso::kPrevious, MekTessPointIso::kNext, _Stops[position - 1]._Record, position,
                            _Stops[position]._Record, position + 1);
    return true;
  }

  // The line enters the domain where the contour passes from below it to above it.
  bool Enters(const Stop& stop) const {
    const MekTessBarre *above = stop.ContourBar(kAbove), *below = stop.ContourBar(kBelow);
    if (stop.IsInsideBar()) return above->GetPoint1()->GetUv()[_Axis] < above->GetPoint2()->GetUv()[_Axis];
    if (above && !(below && above->JoinsPointToItself())) return above->GetPoint1() == stop._Point;
    return below->GetPoint2() == stop._Point;
  }

  // The line must enter and leave in turn. Two crossings at one place may have come in either order.
  int OrientCrossings() {
    for (Stop& stop : _Stops) {
      if (!stop.IsCrossing()) continue;
      if (!stop.ContourBar(kAbove) && !stop.ContourBar(kBelow)) return MekTessContour::kContactWithoutBar;
      stop._Enters = Enters(stop);
    }
    bool inside = false;
    for (auto stop = _Stops.begin(); stop != _Stops.end(); ++stop) {
      if (!stop->IsCrossing()) continue;
      const auto next = stop + 1;
      if (stop->_Enters == inside) {
        const bool coincides = next != _Stops.end() && next->IsCrossing() &&
                               std::abs(Along(*next) - Along(*stop)) < _Tolerances.GetMinDeltaUV();
        if (!coincides || next->_Enters == inside) return OutOfTurn(*stop);
        std::iter_swap(stop, next);
      }
      inside = stop->_Enters;
    }
    return inside ? MekTessContour::kBrokenCrossing : MekTessContour::kIsoCutDone;
  }

  static int OutOfTurn(const Stop& stop) {
    if (stop.IsInsideBar()) return MekTessContour::kCrossingOutOfTurn;
    return stop.Kind() == PointIsoContact ? MekTessContour::kContactOutOfTurn : MekTessContour::kPassageOutOfTurn;
  }

  // --- Points ---

  TypePoint TypeOfCrossing(const Stop& stop) const {
    const bool onNode = stop.Kind() == PointIsoInBarOnNode;
    const bool fictitious = _Cut._Mode <= MekTessIsoCut::kFictitiousCrossings;
    if (stop.ContourBar(0)->IsDegenerate()) {
      if (_Cut._Slivers && (onNode || !fictitious)) return PointCrossingDegenerate;
      if (fictitious) return PointOnDegenerateBar;
    }
    // A crossing at the end of its bar is not copied to the edge's other use, so its type must not say that it was.
    const bool splitsAtEnd = stop._Place.IsAtBarEnd() && SplitsBarsAtTheirEnds();
    if (onNode) return splitsAtEnd ? PointCrossingDegenerate : PointCrossingOnGrid;
    if (fictitious) return PointFictitious;
    if (!splitsAtEnd) return PointCrossing;
    return _Cut._Mode == MekTessIsoCut::kAuxiliaryLineToEnds ? PointFictitiousAtEnd : PointCrossingDegenerate;
  }

  void MakePoints() {
    const Stop* previous = nullptr;
    for (Stop& stop : _Stops) {
      if (stop._Dropped) continue;
      stop._SharesPoint = previous && !previous->_SharesPoint && !MekTessInfo::IsBreakFullEdgeMode() &&
                          AreOnSameInnerBar(*previous->_Record, *stop._Record);
      if (stop._SharesPoint)
        stop._Point = previous->_Point;
      else if (stop.IsInsideBar())
        MakeCrossingPoint(stop);
      else if (stop.IsGridPoint())
        stop._Point = _Face.CreatePoint(stop._Record->GetPointOnSurf(), 0, 0,
                                        stop.Kind() == PointIsoGridNode ? PointGridNode : PointInner);
      previous = &stop;
    }
  }

  void MakeCrossingPoint(Stop& stop) {
    const TypePoint type = WithMarker(TypeOfCrossing(stop), MarkerNew);
    stop._Point = CreateCrossingPoint(_Face, *stop._Record, stop._Place, type, stop._Place._OnEdge);
    stop._Record->SetPoint(stop._Point);
  }

  // Grid points that would make a degenerate bar, or a sliver of a triangle along the boundary, are left out.
  void DropGridPoints() {
    std::erase_if(_Stops, [](const Stop& stop) { return stop._Dropped; });
    for (std::size_t index = 0; index < _Stops.size(); ++index) {
      const Stop& stop = _Stops[index];
      if (stop._Dropped) continue;
      DropWhile(index, 1, [&](const Stop& other) { return Coincide(stop, other); });
      if (stop.IsGridPoint()) continue;
      DropWhile(index, -1, [&](const Stop& other) { return Coincide(stop, other); });
      if (IsOneOf(stop.Kind(), PointIsoInBar, PointIsoInBarOnNode) && stop._Record->GetDistXyz2() >= 0 &&
          DropsGridPointsNearBoundary())
        DropWhile(index, stop._Enters ? 1 : -1,
                  [&](const Stop& other) { return other.Kind() == PointIsoSample && IsTooClose(stop, other); });
    }
    std::erase_if(_Stops, [](const Stop& stop) { return stop._Dropped; });
  }

  template <class Test>
  void DropWhile(std::size_t index, int step, Test test) {
    for (index += step; index < _Stops.size(); index += step) {
      Stop& stop = _Stops[index];
      if (stop._Dropped) continue;
      if (!stop.IsGridPoint() || !test(stop)) return;
      stop._Dropped = true;
      _Face.SuppElem(stop._Point);
    }
  }

  bool Coincide(const Stop& first, const Stop& second) const {
    return first._Point->SquareDistPtXyz(second._Point) < _SquareConfusion;
  }

  bool IsTooClose(const Stop& crossing, const Stop& grid) const {
    const double inwards = (Along(grid) - Along(crossing)) * (crossing._Enters ? 1 : -1);
    if (crossing._Place._OnEdge && inwards <= 0 && MeasuresAlongTheLine()) return true;

    const double sag = crossing._Record->GetDistXyz2();
    const double limit = InUnversionedRun() ? MekTessInfo::Get_HautMin1()
                                            : 4 * (MeasuresAlongTheLine() ? std::max(_SquareConfusion, sag) : sag);
    bool inside = true;
    return SquareDistanceToBoundary(crossing, *grid._Point, inside) <= limit || !inside;
  }

  // In space, the chord of a curved edge may pass on the inner side of a grid point that is inside in (u, v).
  double SquareDistanceToBoundary(const Stop& crossing, const MekTessPoint& point, bool& inside) const {
    const MekTessBarre& bar = *crossing.ContourBar(0);
    if (!InUnversionedRun() || bar.GetType() <= BarreDegenerateFictitious)
      return point.SquareDistPtXyz(crossing._Point);

    double first = 0, second = 0;
    if (!MeasuresAlongTheLine()) {
      point.DistPtLineXyz(bar.GetPoint1(), bar.GetPoint2(), first, inside);
      return first;
    }
    bool insideFirst = true, insideSecond = true;
    point.DistPtLineXyzIso(bar.GetPoint1(), crossing._Point, first, insideFirst, AtEnd, _Axis, false);
    point.DistPtLineXyzIso(crossing._Point, bar.GetPoint2(), second, insideSecond, AtStart, _Axis, false);
    inside = insideFirst || insideSecond || IsLeftOfBar(crossing, point);
    return std::min(first < 0 ? second : first, second < 0 ? first : second);
  }

  // Seen from the normal at the crossing, not from that at the point.
  static bool IsLeftOfBar(const Stop& crossing, const MekTessPoint& point) {
    const MekMathPoint start(crossing.ContourBar(0)->GetPoint1()->GetXyz());
    const MekMathPoint end(crossing.ContourBar(0)->GetPoint2()->GetXyz());
    return Dot(Cross(end - start, MekMathPoint(point.GetXyz()) - start), crossing._Point->GetNor()) >= 0;
  }

  // --- Stretches without length ---

  // Comes before the bars are split, since a split copies the crossing's position to the face beyond the edge.
  void FindDegenerateStretches() {
    bool inside = false;
    for (std::size_t index = 0; index < _Stops.size(); ++index) {
      Stop& stop = _Stops[index];
      if (inside && !stop.IsGridPoint() && !_Stops[index - 1].IsGridPoint()) TestStretch(_Stops[index - 1], stop);
      if (stop.IsCrossing()) inside = stop._Enters;
    }
  }

  // The points that were there before the cut are marked meanwhile, which makes them outrank the new ones.
  void TestStretch(const Stop& from, Stop& to) {
    const TypePoint fromType = from._Point->GetType(), toType = to._Point->GetType();
    if (!from.IsInsideBar()) from._Point->SetType(WithMarker(fromType, MarkerOnSegment));
    if (!to.IsInsideBar()) to._Point->SetType(WithMarker(toType, MarkerOnSegment));

    MekTessBarre* bar = _Face.CreateBarre(BarreInner, from._Point, to._Point, _Cut._Work[kBelow]);
    to._EndsDegenerateBar = bar->TestDegen(_SquareConfusion, false) != MekTessBarre::kNotDegenerate;
    _Face.Discard(bar);
    if (to._EndsDegenerateBar) BringTogether(from, to);

    from._Point->SetType(fromType);
    to._Point->SetType(toType);
  }

  // A point that another face shares already must stay where it is.
  static void BringTogether(const Stop& from, const Stop& to) {
    MekTessPoint *kept = from._Point, *moved = to._Point;
    if (ChoosesSurvivorByType())
      from._Point->ChoixPointDeprecated(to._Point, kept, moved);
    else if (!to.IsInsideBar())
      std::swap(kept, moved);
    if (!moved) return;
    const bool isNew = !ExceedsMarker(moved->GetType(), MarkerOnSegment);
    if (isNew || IsFictitiousCrossing(moved)) moved->SetXyz(kept->GetXyz());
  }

  // --- The crossed bars ---

  int SplitCrossedBars() {
    for (std::size_t index = 0; index < _Stops.size(); ++index) {
      Stop& stop = _Stops[index];
      if (!stop.IsInsideBar()) continue;
      if (!stop._SharesPoint) {
        if (IsTakenBySeamCopy(*stop._Record, _Tolerances)) return GiveWay(stop, MekTessContour::kFirstHalfDegenerate);
        const bool secondSide = index > 0 && stop.Kind() == PointIsoInInnerEdge && stop._Enters &&
                                _Stops[index - 1].Kind() == PointIsoInInnerEdge;
        if (const int refusal = Split(stop, !secondSide)) return GiveWay(stop, refusal);
      }
      MekTessBarre* leaving = stop.ContourBar(0);
      if (leaving->GetPoint1() != stop._Point || !leaving->GetBarrePrec()) return MissingLink();
      stop._Point->SetBarre(leaving);
      stop._Record->SetBarreCont(stop._Enters ? kAbove : kBelow, leaving);
      stop._Record->SetBarreCont(stop._Enters ? kBelow : kAbove, leaving->GetBarrePrec());
    }
    return MekTessContour::kIsoCutDone;
  }

  int Split(Stop& stop, bool onEdge) {
    MekTessBarre* bar = TowardsLine(stop);
    stop._Record->SetBarreCont(0, bar);
    MekTessContour& contour = *bar->GetContour();
    const bool withTwinSegments = !(MekTessInfo::IsBreakFullEdgeMode() && stop.Kind() == PointIsoInInnerEdge);
    contour.Check("--> MekTessContour::Isopare - Check contour AVANT BreakBarreByPoint ");
    const int result = contour.BreakBarreByPoint(_Face, _Tolerances, stop._Point, bar, SplitModeFor(stop._Place),
                                                 onEdge, withTwinSegments);
    contour.Check("--> MekTessContour::Isopare - Check contour APRES BreakBarreByPoint ");
    return result;
  }

  // The split of another crossing may have shortened the bar, so that it is now its neighbour that crosses the line.
  MekTessBarre* TowardsLine(const Stop& stop) const {
    MekTessBarre* bar = stop.ContourBar(0);
    const double level = stop._Record->GetUv()[_Axis];
    const double start = bar->GetPoint1()->GetUv()[_Axis] - level, end = bar->GetPoint2()->GetUv()[_Axis] - level;
    if (start * end <= 0) return bar;
    MekTessBarre* neighbour = std::abs(start) < std::abs(end) ? bar->GetBarrePrec() : bar->GetBarreSuiv();
    return neighbour ? neighbour : bar;
  }

  // The end of the bar takes the crossing's place, and the cut must start again.
  int GiveWay(Stop& stop, int refusal) {
    MoveCrossingToBarEnd(*stop._Record, refusal == MekTessContour::kFirstHalfDegenerate);
    for (const Stop& other : _Stops)
      if (!other._Point->GetBarre()) _Face.SuppElem(other._Point);
    return MekTessContour::kCrossingOnBarEnd;
  }

  // The inner contours that the line meets cease to exist; their bars will be part of the cells.
  void AbsorbInnerContours() {
    for (const Stop& stop : _Stops) {
      MekTessContour* contour = stop._Record->GetContour();
      if (!contour || !IsInnerContour(contour->GetType())) continue;
      if (stop.Kind() == PointIsoIsolated) _Face.Discard(contour->GetBarre());
      _Contour.RemoveContourInt(contour);
      _Face.SuppElem(contour);
    }
  }

  // --- The bars on the line ---

  // The chain below runs with the stops and the chain above against them.
  static void Link(int side, MekTessBarre* earlier, MekTessBarre* later) {
    side == kBelow ? LinkBars(earlier, later) : LinkBars(later, earlier);
  }

  int LinkStretches() {
    for (MekTessContour* work : _Cut._Work) work->SetType(ContourCollapsedCell);
    MekTessBarre* open[2] = {};  // On each side, the bar to which the next one on the line is linked.
    bool inside = false;
    for (std::size_t index = 0; index < _Stops.size(); ++index) {
      const Stop& stop = _Stops[index];
      if (inside) AddBars(_Stops[index - 1], stop, open);
      if (!stop.IsCrossing()) continue;
      inside = stop._Enters;
      for (const int side : {kAbove, kBelow}) {
        // Where the contour only touches the line, the chain on the other side runs straight on.
        if (!stop.ContourBar(side)) {
          if (!open[side]) return MekTessContour::kContactWithoutBar;
        } else if (inside) {
          open[side] = stop.ContourBar(side);
        } else {
          Link(side, std::exchange(open[side], nullptr), stop.ContourBar(side));
        }
      }
    }
    return open[kAbove] || open[kBelow] ? MekTessContour::kContactWithoutBar : MekTessContour::kIsoCutDone;
  }

  void AddBars(const Stop& from, const Stop& to, MekTessBarre* open[2]) {
    const bool auxiliary = IsOneOf(_Cut._Mode, MekTessIsoCut::kAuxiliaryLine, MekTessIsoCut::kAuxiliaryLineToEnds);
    const TypeBarre type = auxiliary ? BarreIsoCut : _Axis == 0 ? BarreIsoU : BarreIsoV;
    MekTessBarre* lower = _Face.CreateBarre(type, from._Point, to._Point, _Cut._Work[kBelow]);
    MekTessBarre* upper = _Face.CreateBarre(type, to._Point, from._Point, _Cut._Work[kAbove]);
    MakeTwins(lower, upper);
    Link(kBelow, std::exchange(open[kBelow], lower), lower);
    Link(kAbove, std::exchange(open[kAbove], upper), upper);
    from._Record->SetBarreIso(kBelow, lower);
    to._Record->SetBarreIso(kAbove, upper);

    if (to._EndsDegenerateBar)
      MarkDegenerate(*lower);
    else
      for (MekTessContour* work : _Cut._Work) work->SetType(ContourCell);
  }

  void MarkDegenerate(MekTessBarre& bar) {
    const bool fictitious =
        InUnversionedRun() && IsFictitiousCrossing(bar.GetPoint1()) && IsFictitiousCrossing(bar.GetPoint2());
    bar.SetType(fictitious ? BarreDegenerateFictitious : BarreDegenerate);
    bar.GetBarreJum()->SetType(bar.GetType());
    _HasDegenerateBars = true;
  }

  // --- Cells ---

  // Each cycle is found at the first of its bars on the line; until then those still belong to the work contour.
  void CollectCells(int side) {
    MekTessContour* const first = _Cut._First[side];
    first->SetBarre(nullptr);
    _Cells[side] = {first};
    const auto visit = [&](const Stop& stop) {
      MekTessBarre* bar = stop._Record->GetBarreIso(side);
      if (bar && bar->GetContour() == _Cut._Work[side]) BreakByIsopare(bar, side);
    };
    if (side == kBelow)
      std::for_each(_Stops.begin(), _Stops.end(), visit);
    else
      std::for_each(_Stops.rbegin(), _Stops.rend(), visit);
  }

  MekTessContour& NextCell(int side) {
    MekTessContour* last = _Cells[side].back();
    if (!last->GetBarre()) return *last;
    MekTessContour* cell = _Face.CreateContour(ContourPiece, last->GetAssCont());
    last->GetAssCont()->AddContour(last, cell);
    return *_Cells[side].emplace_back(cell);
  }

  // Makes a cell of the cycle that starts with `first`.
  void BreakByIsopare(MekTessBarre* first, int side) {
    MekTessContour& cell = NextCell(side);
    _Contour.Check("--> MekTessContour::Isopare - Check contour AVANT BreakByIsopare ");
    const bool separates = SeparatesPinchedCells();
    MekTessBarre *bar = first, *lobe = nullptr;
    for (;; bar = bar->GetBarreSuiv()) {
      bar->SetContour(&cell);
      if (!bar->GetBarreSuiv() || bar->GetBarreSuiv()->GetBarrePrec() != bar) ThrowInternalError();
      if (separates && bar->GetPoint2() == first->GetPoint1()) lobe = SeparateLobe(first, bar);
      if (bar->GetBarreSuiv() == first) break;
    }
    cell.SetBarre(bar);
    cell.SetConvexite(CvxUnknown);
    cell.Check("--> MekTessContour::BreakByIsopare - Check FIN BOUCLE SUR LES BARRES ");
    _Contour.Check("--> MekTessContour::Isopare - Check contour APRES BreakByIsopare ");
    if (lobe) BreakByIsopare(lobe, side);
  }

  // The cycle is back at its first point after `arriving`. If the rest of it encloses a region of its own, and is not
  // a hole or a slit that touches there, it is closed on itself; the answer is then one of its bars.
  MekTessBarre* SeparateLobe(MekTessBarre* first, MekTessBarre* arriving) const {
    MekTessBarre *rest = arriving->GetBarreSuiv(), *last = first->GetBarrePrec();
    if (rest == first || arriving == first || last->TwinContourType() == ContourEdgeSegment) return nullptr;
    // The area of a slit is rounding noise, of either sign.
    const double noArea = _Tolerances.GetSquareMinDeltaUV();
    if (DoubleAreaOfRun(rest, first) <= noArea || DoubleAreaOfRun(first, rest) <= noArea) return nullptr;
    LinkBars(arriving, first);
    LinkBars(last, rest);
    return rest;
  }

  // --- After the cut ---

  void Tidy() {
    // The inner contours must outlive the contour, should its bars all be degenerate.
    MekTessContour* const inner = _Contour.GetContourIntSuiv();
    _Contour.SetContourIntSuiv(nullptr);
    if (_HasDegenerateBars) {
      RemoveDegenerateBars(BarreDegenerate);
      if (InUnversionedRun()) RemoveDegenerateBars(BarreDegenerateFictitious);
    }
    for (const int side : {kAbove, kBelow}) ReportCells(side);

    _Cut._HasInner = inner && ShareOut(inner);
    if (_Cut._Slivers)
      for (MekTessContour* cell : _Cells[kAbove])
        if (!cell->IsRemoved()) cell->CreContIso(_Face, *_Cut._Slivers);
  }

  void RemoveDegenerateBars(TypeBarre type) {
    for (const std::vector<MekTessContour*>& cells : _Cells)
      for (MekTessContour* cell : cells) {
        bool removed = false;
        if (cell->GetBarre()) cell->RemoveBarreDegenType(type, removed);
      }
  }

  void ReportCells(int side) {
    std::vector<MekTessContour*>& cells = _Cells[side];
    if (!cells.front()->GetBarre()) _Face.SuppElem(cells.front());
    std::erase_if(cells, [](const MekTessContour* cell) { return cell->IsRemoved(); });
    _Cut._First[side] = cells.empty() ? nullptr : cells.front();
    _Cut._Last[side] = cells.empty() ? nullptr : cells.back();
  }

  bool ShareOut(MekTessContour* inner) {
    const int side = _Cut._First[kAbove] ? kAbove : kBelow;
    MekTessContour* const starts[2] = {_Cut._First[side], side == kAbove ? _Cut._First[kBelow] : nullptr};
    MekTessContour* const ends[2] = {_Cut._Last[side], side == kAbove ? _Cut._Last[kBelow] : nullptr};
    MekTessContour* holder = starts[0];
    if (!holder) return false;

    holder->SetContourIntSuiv(inner);
    if (holder != &_Contour) ++_Cut._InnerMoved;
    holder->Check("--> MekTessContour::Isopare - Check contour AVANT MajContourInt ");
    const bool someAbove =
        holder->MajContourInt(*_Face.GetContainer(), _Tolerances, _Axis, starts, ends, _Cut._InnerMoved);
    holder->Check("--> MekTessContour::Isopare - Check contour APRES MajContourInt ");
    return someAbove;
  }

  MekTessContour& _Contour;
  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessPointIsoSolver& _Solver;
  MekTessIsoCut& _Cut;
  const int _Axis;  // The coordinate that the line holds constant.
  const double _SquareConfusion;

  std::vector<Stop> _Stops;
  std::vector<MekTessContour*> _Cells[2];
  bool _HasDegenerateBars = false;
};

}  // namespace

int MekTessContour::Isopare(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessPointIsoSolver& solver,
                            MekTessIsoCut& cut) {
  MekTessPointIso* const* ends = solver.GetPointIsoDF();
  const bool complete = face.GetSurface() && cut._Work[0] && cut._Work[1] && cut._First[0] && cut._First[1] &&
                        solver.GetNumberResult() > 0 && ends[0] && ends[1];
  if (!complete) return ReportNull(kBrokenCrossing);
  if (ends[0]->GetContour() != ends[1]->GetContour()) return kEndsOnDifferentContours;
  return IsoCutter(*this, face, tolerances, solver, cut).Run();
}
