// The grid starts from its two end lines, some even lines and one at each specific parameter (the knots). Wherever two
// neighbours are further apart than their widths allow, a line is put between them, recursively; then those that have
// become useless are dropped. Each line has its own points, so the grid is not a tensor product unless the run asks for
// a regular one. On analytic surfaces one zone holds everywhere, and the even lines are already the whole grid.

#include <algorithm>
#include <cmath>

#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessIsoparManager.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/criteria/MekTessSurfaceCriterion.h"

using namespace MekTessTypes;

namespace {

// No mode reshapes the grid.
bool KeepsPlainGrid() { return !MakesGridsRegular() && !FitsGridsToFaces(); }

const MekTessSurfaceZone* FixedZoneOf(const MekTessSurfaceCriterion* criterion) {
  return criterion ? criterion->GetFixedZone() : nullptr;
}

bool SetsLimit(double step) { return step > 0 && step < NoLimit(); }

}  // namespace

void MekTessSurface::Discretize() {
  if (!_HasLimits) return;
  if (!IsSetUp()) return MekRIXnull();
  if (_ByPassCalIso) _Axes[0].defaultCount = _Axes[1].defaultCount = 2;

  InitializeIsopars();
  if (!_LastIsopar || (FixedZoneOf(_Criterion) && KeepsPlainGrid())) return;

  RefineIsopars();
  if (KeepsPlainGrid()) ValidAndChangeConeSpecificity();
  MergeCloseIsopars();
  if (InUnversionedRun()) RemoveUselessIsopars();

  if (MakesGridsRegular()) GridIsopars();
  if (MakesGridsRegular() && !FitsGridsToFaces()) PermuteAndSimplifyGridIsopars();
  if (FitsGridsToFaces()) MarkWholeGrid();
}

MekTessIsoLine* MekTessSurface::InsertIsopar(double parameter, MekTessIsoLine* previous, MekTessIsoLine* next,
                                             bool gridEnds) {
  if (!IsSetUp()) {
    MekRIXnull();
    return nullptr;
  }
  if (_CountIsopars >= _MaxIsopars) return nullptr;
  MekTessIsoLine* const line = _Manager->CreateIsopar(parameter, previous, next, gridEnds, AlongLines().specific);
  ++_CountIsopars;
  return line;
}

// --- The initial lines ---

// The first grid: the end lines, even lines across the direction (as many as the zone asks for, or the default count
// that the smallest step allows), then the lines of the specific parameters, which keep only the lines that they need.
void MekTessSurface::InitializeIsopars() {
  const MekTessSurfaceZone* const zone = MakesGridsRegular() ? nullptr : FixedZoneOf(_Criterion);
  const bool followsZone = zone && (SetsLimit(zone->u) || SetsLimit(zone->v));
  int factors[2] = {1, 1};
  if (followsZone) {
    factors[0] = SubdivideDefaultCount(0, zone->u);
    factors[1] = SubdivideDefaultCount(1, zone->v);
  }
  _NbPtsGarde = factors[RunningAxis(_Direction)];
  if (!InsertEndIsopars()) return MekRIXnull();

  const Axis& across = AcrossLines();
  const double smallestStep = _SamplerData->EpsilonUV();
  int innerCount = across.defaultCount - 2;
  if (!followsZone && innerCount > 0 && smallestStep >= across.Extent() / (innerCount + 1))
    innerCount = ToCount(across.Extent() / smallestStep) - 1;
  const int gridPeriod = factors[FixedAxis(_Direction)];
  InsertEvenIsopars(innerCount, gridPeriod, gridPeriod != 1);

  if (followsZone || _Axes[0].specific.empty() || _Axes[1].specific.empty()) return;
  InsertSpecificIsopars();
  if (AsksForEvenGrid())
    ProcessSpecificPointsOnInitIsopars();
  else
    RemoveUselessIsopars();
}

// Cuts each of the axis's default intervals in pieces no longer than the step, and answers in how many.
int MekTessSurface::SubdivideDefaultCount(int axis, double step) {
  if (!SetsLimit(step)) return 1;
  int& count = _Axes[axis].defaultCount;
  const int intervals = count - 1;
  const double pieces = std::abs(_Axes[axis].Extent()) / intervals / step + 1;
  if (!FitsInInt(pieces * intervals)) {
    count = std::max(count, MaxCount(axis));
    return (count - 1) / intervals;
  }
  const int factor = RoundCountDown(pieces, MekTessInfo::GetMekTolerance().GetDirectionEpsilon());
  count = intervals * factor + 1;
  return factor;
}

bool MekTessSurface::InsertEndIsopars() {
  _FirstIsopar = InsertIsopar(AcrossLines().low, nullptr, nullptr, false);
  _LastIsopar = InsertIsopar(AcrossLines().high, _FirstIsopar, nullptr, false);
  if (!_LastIsopar) return false;
  _FirstIsopar->SetType(IsoLineFixed);
  _LastIsopar->SetType(IsoLineFixed);
  return true;
}

void MekTessSurface::InsertEvenIsopars(int count, int gridPeriod, bool gridEnds) {
  const Axis& across = AcrossLines();
  MekTessIsoLine* line = _FirstIsopar;
  for (int index = 1; index <= count; ++index) {
    const bool onGrid = index % gridPeriod == 0;
    line = InsertIsopar(across.low + index * (across.Extent() / (count + 1)), line, _LastIsopar, gridEnds && onGrid);
    if (!line) return;
    line->SetType(onGrid ? IsoLineGrid : IsoLineFixed);
  }
}

void MekTessSurface::InsertSpecificIsopars() {
  MekTessIsoLine* line = _FirstIsopar;
  for (const double value : AcrossLines().specific) {
    const auto isAfter = [&](const MekTessIsoLine& other) { return other.GetParameter() + _MinimumDistanceUV < value; };
    while (line->GetNext() && isAfter(*line) && value + _MinimumDistanceUV >= line->GetNext()->GetParameter())
      line = line->GetNext();
    if (!line->GetNext()) return;
    if (!isAfter(*line)) continue;
    line = InsertIsopar(value, line, line->GetNext(), false);
    if (!line) return;
    if (KeepsGridPoints()) line->SetType(IsoLineGrid);
  }
}

// --- Refinement ---

void MekTessSurface::RefineIsopars() {
  for (MekTessIsoLine* low = _FirstIsopar; MekTessIsoLine* high = low->GetNext(); low = high)
    if (!CheckAndInsertIsopar(*low, *high, _SamplerData->MaxRecursionsOnSurface())) return;
}

bool MekTessSurface::CheckAndInsertIsopar(MekTessIsoLine& low, MekTessIsoLine& high, int budget) {
  if (budget < 0 || _Manager->CheckIsopars(low, high, true)) return true;
  MekTessIsoLine* const middle = InsertIsopar(_Manager->EvaluatePosition(low, high), &low, &high, false);
  return middle && CheckAndInsertIsopar(low, *middle, budget - 1) && CheckAndInsertIsopar(*middle, high, budget - 1);
}

// --- Removal; the end lines always stay ---

// The line keeps its own links, so that a walk can go on from it.
void MekTessSurface::RemoveIsopar(MekTessIsoLine& line) {
  MekTessIsoLine::Link(line.GetPrevious(), line.GetNext());
  --_CountIsopars;
}

// Each line is measured against the one that came before it, even if that has gone: a run of close lines all goes.
void MekTessSurface::MergeCloseIsopars() {
  for (MekTessIsoLine* low = _FirstIsopar; MekTessIsoLine* high = low->GetNext(); low = high) {
    if (high->GetParameter() - low->GetParameter() > _MinimumDistanceUV) continue;
    if (high->GetNext())
      RemoveIsopar(*high);
    else if (low != _FirstIsopar && high->GetPrevious() == low)
      RemoveIsopar(*low);
  }
}

void MekTessSurface::RemoveUselessIsopars(bool keepGridLines) {
  if (IsTwisted()) return;
  MekTessIsoLine* first = _FirstIsopar;
  bool skipLeft = false;
  while (first->GetNext() && first->GetNext()->GetNext()) {
    MekTessIsoLine& middle = *first->GetNext();
    MekTessIsoLine& last = *middle.GetNext();
    const bool isKept = middle.GetType() == IsoLineFixed || (keepGridLines && middle.GetType() == IsoLineGrid);
    const MiddleVerdict verdict = isKept ? MiddleVerdict::kNeeded : IsMiddleUseless(*first, middle, last, skipLeft);
    switch (verdict) {
      case MiddleVerdict::kUseless: RemoveIsopar(middle); break;
      case MiddleVerdict::kNeeded: first = &middle; break;
      case MiddleVerdict::kNeededWithNext: first = &last; break;
    }
    skipLeft = verdict == MiddleVerdict::kUseless;
  }
}

MiddleVerdict MekTessSurface::IsMiddleUseless(const MekTessIsoLine& first, const MekTessIsoLine& middle,
                                              const MekTessIsoLine& last, bool skipLeft) const {
  if (!_Manager->CheckIsopars(first, last, false)) return MiddleVerdict::kNeeded;
  if (!skipLeft && !_Manager->CheckIsopars(first, middle, false)) return MiddleVerdict::kNeeded;
  return _Manager->CheckIsopars(middle, last, false) ? MiddleVerdict::kUseless : MiddleVerdict::kNeededWithNext;
}
