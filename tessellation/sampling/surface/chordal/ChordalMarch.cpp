// The chordal grid is a tensor product whose every cell keeps the sag. Analytic surfaces have formulas for it; any
// other is marched twice. The first march moves a front of constant u across the surface, each time as far as the
// chords through its points and the cells behind it allow. The second moves a front of constant v through the u values
// so found, and adds u values where a cell cannot be mended by a shorter move. A front stops on a knot that it cannot
// pass within the sag.

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/curve/ChordalSteps.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/MekTessSurfaceEval.h"
#include "tessellation/sampling/surface/chordal/ParameterLists.h"

namespace {

using CellCode = MekTessSurface::CellCode;
using ChordalCode = MekTessSurface::ChordalCode;

constexpr int kU = 0;
constexpr int kV = 1;

constexpr double kCellSagShare = 0.9;
constexpr double kChordPerStep = 0.707;
constexpr int kSamplesPerChord = 5;
constexpr int kMostStepsOnFirstLine = 2000;
constexpr double kMostTriangles = 1e6;

// A last interval below this share of the last two is widened to it.
constexpr double kShortestLastShare = 0.3;

// The cells behind a front never cut its move below this share of the proposed one.
constexpr double kShortestMoveInU = 0.3;
constexpr double kShortestMoveInV = 0.1;

// Within one move in v: after so many splits of a u interval the move is halved too, and after so many it is given up.
constexpr int kSplitsBeforeHalving = 3;
constexpr int kMostSplits = 5;

// The values found in one direction, and the knots ahead of them.
struct Direction {
  double Extent() const { return high - low; }
  int Count() const { return values.Size(); }
  double Last() const { return values[Count()]; }

  // Whether the last interval lacks its share of the last two; and the value that would give it that share.
  bool EndsOnSliver() const {
    return Count() > 2 && high - values[Count() - 1] < kShortestLastShare * (high - values[Count() - 2]);
  }
  double BalancedLastButOne() const {
    return values[Count() - 2] + (1 - kShortestLastShare) * (high - values[Count() - 2]);
  }

  double low;
  double high;
  std::span<const double> knots;
  MekRawColldouble values;
};

// Where a front moves to, and whether that is the end.
struct Move {
  double next;
  bool isLast;
};

std::span<const double> KnotsBetween(const MekKnotVector* knots, double low, double high) {
  if (!knots) return {};
  const std::span<const double> all = knots->GetKnots();
  const auto first = std::upper_bound(all.begin(), all.end(), low);
  return {first, std::lower_bound(first, all.end(), high)};
}

class ChordalGridBuilder {
 public:
  ChordalGridBuilder(const MekSurface& surface, const MekSurLimits& limits, const MekTessSamplerData& data);

  ChordalCode Build();
  MekRawColldouble& Values(int axis) { return _Directions[axis].values; }

 private:
  bool ApplyFormula();

  ChordalCode MarchInU();
  ChordalCode SampleFront(double u, bool isFirst);
  void ShortenForCellsInU(Move& move) const;

  ChordalCode MarchInV();
  void ShortenForCellsInV(Move& move);
  void SplitInterval(int interval, int pieces, MekRawCollint& splits);

  bool StepAlong(int axis, double fixedValue, Move& move);
  bool ProposeMove(int axis, Move& move);
  void StopAtKnot(int axis, Move& move);
  bool CanPassKnot(int axis, double knot, double next) const;
  CellCode TestCell(int axis, int interval, double start, double& end) const;

  void Finish();
  void WidenLastIntervalInV();

  const MekSurface& _Surface;
  MekSurLimits _Limits;
  const MekTessSamplerData& _Data;
  MekTessSurfaceEval _Evaluator;
  double _CellSag;
  double _ChordSag;
  double _Step;
  Direction _Directions[2];
};

ChordalGridBuilder::ChordalGridBuilder(const MekSurface& surface, const MekSurLimits& limits,
                                       const MekTessSamplerData& data)
    : _Surface(surface),
      _Limits(limits),
      _Data(data),
      _Evaluator(&surface),
      _CellSag(kCellSagShare * data.Sag2D()),
      _ChordSag(_CellSag),
      _Step(data.IsStepActive() ? data.Step() : MekMathInfinite) {
  auto& [inU, inV] = _Directions;
  limits.GetExtremities(inU.low, inV.low, inU.high, inV.high);
  inU.knots = KnotsBetween(surface.GetKnotVectorU(), inU.low, inU.high);
  inV.knots = KnotsBetween(surface.GetKnotVectorV(), inV.low, inV.high);
}

ChordalCode ChordalGridBuilder::Build() {
  if (!ApplyFormula()) {
    if (const ChordalCode failure = MarchInU()) return failure;
    if (const ChordalCode failure = MarchInV()) return failure;
  }
  Finish();
  return MekTessSurface::kChordalDone;
}

bool ChordalGridBuilder::ApplyFormula() {
  const double sag = _Data.Sag2D(), angle = _Data.Angle();
  MekRawColldouble &valuesU = Values(kU), &valuesV = Values(kV);
  if (_Surface.IsATypeOf(MekPlaneType))
    MekTessSurface::TesselatePlane(&_Surface, &_Limits, _Step, valuesU, valuesV);
  else if (_Surface.IsATypeOf(MekCylinderType))
    MekTessSurface::TesselateCylinder(&_Surface, &_Limits, sag, _Step, angle, valuesU, valuesV);
  else if (_Surface.IsATypeOf(MekSphereType))
    MekTessSurface::TesselateSphere(&_Surface, &_Limits, sag, _Step, angle, valuesU, valuesV);
  else if (_Surface.IsATypeOf(MekConeType))
    MekTessSurface::TesselateCone(&_Surface, &_Limits, sag, _Step, angle, valuesU, valuesV);
  else if (_Surface.IsATypeOf(MekTorusType))
    MekTessSurface::TesselateTorus(&_Surface, &_Limits, sag, _Step, valuesU, valuesV);
  else
    return false;
  _ChordSag = sag;
  return !valuesU.IsEmpty();
}

// --- The march in u ---

ChordalCode ChordalGridBuilder::MarchInU() {
  Direction& inU = _Directions[kU];
  inU.values = {inU.low};
  for (Move move{inU.low, false}; !move.isLast; inU.values.Append(move.next)) {
    if (const ChordalCode failure = SampleFront(inU.Last(), inU.Count() == 1)) return failure;
    if (!ProposeMove(kU, move)) return MekTessSurface::kChordalStepFailed;
    StopAtKnot(kU, move);
    ShortenForCellsInU(move);
  }
  if (inU.EndsOnSliver()) inU.values[inU.Count() - 1] = inU.BalancedLastButOne();
  return MekTessSurface::kChordalDone;
}

// Replaces the v values by the chords of the line at u.
ChordalCode ChordalGridBuilder::SampleFront(double u, bool isFirst) {
  Direction& inV = _Directions[kV];
  inV.values = {inV.low};
  for (Move move{inV.low, false}; !move.isLast; inV.values.Append(move.next)) {
    if (isFirst && inV.Count() > kMostStepsOnFirstLine) return MekTessSurface::kChordalStepFailed;
    if (2.0 * (_Directions[kU].Count() - 1) * (inV.Count() - 1) > kMostTriangles)
      return MekTessSurface::kChordalTooManyTriangles;
    if (!StepAlong(kV, u, move)) return MekTessSurface::kChordalStepFailed;
  }
  return MekTessSurface::kChordalDone;
}

void ChordalGridBuilder::ShortenForCellsInU(Move& move) const {
  const Direction& inU = _Directions[kU];
  const double shortest = inU.Last() + kShortestMoveInU * (move.next - inU.Last());
  for (int interval = 1; interval < _Directions[kV].Count(); ++interval) {
    if (TestCell(kU, interval, inU.Last(), move.next) == MekTessSurface::kCellAccepted) continue;
    move.isLast = false;
    if (move.next < shortest) {
      move.next = shortest;
      return;
    }
    if (std::abs(move.next - inU.high) < inU.Extent() / 100) move.next = shortest;
  }
}

// --- The march in v ---

ChordalCode ChordalGridBuilder::MarchInV() {
  Direction& inV = _Directions[kV];
  inV.values = {inV.low};
  for (Move move{inV.low, false}; !move.isLast; inV.values.Append(move.next)) {
    if (!ProposeMove(kV, move)) return MekTessSurface::kChordalStepFailed;
    StopAtKnot(kV, move);
    ShortenForCellsInV(move);
  }
  return MekTessSurface::kChordalDone;
}

// Tests the cells between the last v and the proposed one over every interval in u. A cell may shorten the move, or
// have its interval split in two or three and be tested again; after enough splits the move is halved too. The move
// never shrinks below kShortestMoveInV of its length.
void ChordalGridBuilder::ShortenForCellsInV(Move& move) {
  const double start = _Directions[kV].Last();
  const double shortest = start + kShortestMoveInV * (move.next - start);
  MekRawCollint splits;
  splits.Resize(_Directions[kU].Count());
  for (int interval = 1; interval < _Directions[kU].Count();) {
    const double before = move.next;
    const CellCode code = TestCell(kV, interval, start, move.next);
    if (code == MekTessSurface::kCellAccepted || code == MekTessSurface::kCellNoRoot) {
      ++interval;
      continue;
    }
    if (code == MekTessSurface::kCellShortened) {
      move.isLast = false;
      ++interval;
    } else if (code == MekTessSurface::kCellSplitInThree) {
      SplitInterval(interval, 3, splits);
      interval += 3;
    } else if (splits[interval] == kMostSplits) {
      interval += 2;
    } else {
      if (splits[interval] >= kSplitsBeforeHalving && move.next == before) move.next = (move.next + start) / 2;
      SplitInterval(interval, 2, splits);
    }
    move.next = std::max(move.next, shortest);
    if (before == shortest) return;
    if (move.next != before) move.isLast = false;
  }
}

void ChordalGridBuilder::SplitInterval(int interval, int pieces, MekRawCollint& splits) {
  MekRawColldouble& values = Values(kU);
  const double start = values[interval], length = (values[interval + 1] - start) / pieces;
  const int splitCount = splits[interval] += pieces - 1;
  for (int piece = 1; piece < pieces; ++piece) {
    values.InsertAt(interval + piece, start + piece * length);
    splits.InsertAt(interval + piece, splitCount);
  }
}

// --- What the two marches share; the axis is the one on which the front moves ---

// One chord from the last value of the axis, on the iso line at that value of the other. False on failure.
bool ChordalGridBuilder::StepAlong(int axis, double fixedValue, Move& move) {
  const Direction& along = _Directions[axis];
  const double limits[] = {along.low, along.high};
  _Evaluator.SetIsoLine(axis == kV ? MekIsoParamU : MekIsoParamV, fixedValue);
  MekMathPoint point;
  double length = 0;
  const MekTessChordalStepCode code =
      MekTessChordalIsoLineStep(&_Evaluator, limits, along.Last(), _ChordSag, 0.1 * along.Extent(), along.Extent(),
                                point, move.next, length, kSamplesPerChord, kChordPerStep * _Step);
  move.isLast = code == kChordalEndReached;
  return code <= kChordalStepTaken;
}

// The shortest chord from any point of the front. False on failure.
bool ChordalGridBuilder::ProposeMove(int axis, Move& move) {
  move = {_Directions[axis].high, true};
  for (const double fixedValue : Values(1 - axis)) {
    Move chord{};
    if (!StepAlong(axis, fixedValue, chord)) return false;
    if (!chord.isLast) move = {std::min(move.next, chord.next), false};
  }
  return true;
}

void ChordalGridBuilder::StopAtKnot(int axis, Move& move) {
  std::span<const double>& knots = _Directions[axis].knots;
  while (!knots.empty() && knots.front() < move.next) {
    const double knot = knots.front();
    knots = knots.subspan(1);
    if (!CanPassKnot(axis, knot, move.next)) {
      move = {knot, false};
      return;
    }
  }
}

// It can when the cells on both sides of it keep the sag, or when stopping there would leave a sliver.
bool ChordalGridBuilder::CanPassKnot(int axis, double knot, double next) const {
  const Direction& along = _Directions[axis];
  for (int interval = 1; interval < _Directions[1 - axis].Count(); ++interval) {
    double endAfter = next, endBefore = knot;
    if (TestCell(axis, interval, knot, endAfter) == MekTessSurface::kCellAccepted &&
        TestCell(axis, interval, along.Last(), endBefore) == MekTessSurface::kCellAccepted)
      continue;
    if (100 * std::abs((axis == kV ? endBefore : knot) - along.Last()) > along.Extent()) return false;
  }
  return true;
}

CellCode ChordalGridBuilder::TestCell(int axis, int interval, double start, double& end) const {
  const MekRawColldouble& front = _Directions[1 - axis].values;
  return axis == kU
             ? MekTessSurface::ValideParamU(_Evaluator, front[interval], front[interval + 1], start, _CellSag, end)
             : MekTessSurface::ValideParamV(_Evaluator, front[interval], front[interval + 1], start, _CellSag, end);
}

// --- Finishing the lists ---

// Of two values that nearly coincide, the first goes.
void SortAndThin(MekRawColldouble& values) {
  std::ranges::sort(values);
  if (values.Size() <= 2) return;
  const double epsilon = MekTessInfo::GetMekTolerance().GetLengthEpsilon();
  int kept = 0;
  for (int index = 1; index <= values.Size(); ++index)
    if (index == values.Size() || values[index + 1] - values[index] >= epsilon) values[++kept] = values[index];
  values.Resize(kept);
}

void ChordalGridBuilder::Finish() {
  for (Direction& direction : _Directions) SortAndThin(direction.values);
  WidenLastIntervalInV();
  for (Direction& direction : _Directions) {
    if (direction.Count() == 1) direction.values = {direction.low, direction.high};
    if (direction.Count() > kMostChordalIntervals)
      direction.values = EvenValues(direction.low, direction.high, kMostChordalIntervals);
  }
}

// As far towards its share as all its cells keep the sag.
void ChordalGridBuilder::WidenLastIntervalInV() {
  Direction& inV = _Directions[kV];
  if (!inV.EndsOnSliver()) return;
  const auto keepsSagFrom = [&](double start) {
    for (int interval = 1; interval < _Directions[kU].Count(); ++interval)
      if (double end = inV.high; TestCell(kV, interval, start, end) != MekTessSurface::kCellAccepted) return false;
    return true;
  };
  double& lastButOne = inV.values[inV.Count() - 1];
  const double increment = (inV.high - inV.values[inV.Count() - 2]) / 100;
  for (double start = inV.BalancedLastButOne(); start < lastButOne; start += increment) {
    if (!keepsSagFrom(start)) continue;
    lastButOne = start;
    return;
  }
}

}  // namespace

ChordalCode MekTessSurface::ChordalSurfaceDiscretizer(MekRawColldouble& valuesU, MekRawColldouble& valuesV) const {
  if (!GetSurface() || !_SamplerData) return kChordalNoSurface;
  ChordalGridBuilder builder(*GetSurface(), GetLimits(), *_SamplerData);
  if (const ChordalCode failure = builder.Build()) return failure;
  valuesU = std::move(builder.Values(kU));
  valuesV = std::move(builder.Values(kV));
  return kChordalDone;
}

void MekTessSurface::RattrappeNombreTriangles(MekRawColldouble& valuesU, MekRawColldouble& valuesV) const {
  const auto& [inU, inV] = _Axes;
  const double valuesPerUnit = std::sqrt(kMostTriangles / (2 * inU.Extent() * inV.Extent()));
  const auto valuesOf = [&](const Axis& axis) {
    const double count = axis.Extent() * valuesPerUnit;
    const int rounded = FitsInInt(count) ? RoundCountUp(count, MekTessInfo::GetMekTolerance().GetRelativeEpsilon()) : 2;
    return EvenValues(axis.low, axis.high, std::max(rounded, 2) - 1);
  };
  valuesU = valuesOf(inU);
  valuesV = valuesOf(inV);
}
