// The specific parameters of a surface are where its shape may change without the derivatives nearby telling: the
// knots and, on a surface curved both ways, the middles of the patches. The grid starts with a line or a point at each.

#include <algorithm>
#include <bit>

#include "platform/geometry/surfaces/MekSpecialSurfaces.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurfaceRIX.h"

namespace {

// How far outside the limits a knot may lie. The first run on extrapolated surfaces sets it for the whole process.
double knotMargin = 0.0;

// The break values of a surface in one direction.
struct Breaks {
  bool IsCurved() const { return !values.empty() && degree >= 2; }

  std::span<const double> values;
  int degree = 0;
};

// Gridded parameters serve only when the surface has no knot vector in either direction, and both
// directions then share one degree. A direction without breaks gets an empty span and degree 0, so
// it counts as not curved.
Breaks BreaksOf(const MekSurface& surface, int axis) {
  const auto* const gridded = MekCast<MekGriddedSurface>(&surface);
  if (gridded && !surface.GetKnotVectorU() && !surface.GetKnotVectorV())
    return {axis == 0 ? gridded->GetSpecificParamsU() : gridded->GetSpecificParamsV(), gridded->GetDegree()};
  const MekKnotVector* const knots = axis == 0 ? surface.GetKnotVectorU() : surface.GetKnotVectorV();
  return knots ? Breaks{knots->GetKnots(), knots->GetDegree()} : Breaks{};
}

// Both searches need ascending values. The result is a view into the input with both limits
// included: 0, 1, 2, 3, 4 within 1..3 gives 1, 2, 3. The margin widens the range at both ends,
// except where PassesEveryGeneration holds, which ignores it.
std::span<const double> ValuesWithin(std::span<const double> values, double low, double high,
                                     const MekTessSurface& surface) {
  const auto compare = [&](double value, double margin, double limit) {
    return PassesEveryGeneration()
               ? MekTessInfo::TessCompareDist_d(value, limit, surface.GetMinimumDistanceUV())
               : CompareWithMargin(value + margin, limit, surface.GetSurfaceTolerance().GetCurvatureEpsilon());
  };
  const auto first = std::partition_point(values.begin(), values.end(),
                                          [&](double value) { return compare(value, knotMargin, low) < 0; });
  return {first, std::partition_point(first, values.end(),
                                      [&](double value) { return compare(value, -knotMargin, high) <= 0; })};
}

std::span<double> CopyOf(std::span<const double> values, MekTessMemoryManager& arena) {
  const std::span<double> copy = arena.CreateArray<double>(values.size());
  std::ranges::copy(values, copy.begin());
  return copy;
}

// Needs at least one value, or the unsigned size would wrap. An even index averages a value with
// itself, an odd one averages two neighbours: 0, 2, 6 becomes 0, 1, 2, 4, 6.
std::span<double> WithMiddles(std::span<const double> values, MekTessMemoryManager& arena) {
  const std::span<double> result = arena.CreateArray<double>(2 * values.size() - 1);
  for (std::size_t index = 0; index < result.size(); ++index)
    result[index] = (values[index / 2] + values[(index + 1) / 2]) / 2;
  return result;
}

// The inner points of low..high cut in 2, 4, 8... pieces, no more of them than there were inner values.
std::span<double> Halvings(std::span<double> values, double low, double high, double margin) {
  if (values.empty()) return values;
  const auto [least, greatest] = std::minmax(values.front(), values.back());
  // A first or last value on or beyond a limit is not an inner one. With none left inside, the
  // values go back unchanged.
  const int innerCount = static_cast<int>(values.size()) - (CompareWithMargin(low, least, margin) >= 0) -
                         (CompareWithMargin(greatest, high, margin) >= 0);
  if (innerCount < 1) return values;
  // The largest power of two whose inner points do not outnumber the inner values, so writing in
  // place always fits. Over 0..8, the values 0, 1, 2, 3, 5, 7, 8 have 5 inner ones: bit_ceil(7) /
  // 2 gives 4 pieces, and the result is 2, 4, 6 without the limits.
  const unsigned pieces = std::bit_ceil(innerCount + 2u) / 2;
  for (unsigned index = 1; index < pieces; ++index) values[index - 1] = low + index * (high - low) / pieces;
  return values.first(pieces - 1);
}

}  // namespace

void MekTessSurfaceRIX::InitializeIsopars() {
  const bool usesKnots = MekTessInfo::TessRegularize() <= kRegularizeFittedGrid;
  // Values already present on either axis are kept. The search has to come before the base class
  // lays its first lines.
  if (usesKnots && _Axes[0].specific.empty() && _Axes[1].specific.empty()) InitializeSpecificPoints();
  MekTessSurface::InitializeIsopars();
}

void MekTessSurfaceRIX::InitializeSpecificPoints() {
  if (!_Analysed || !GetMemoryManager()) return MekRIXnull();
  MekTessMemoryManager& arena = *GetMemoryManager();
  const Breaks breaks[] = {BreaksOf(*_Analysed, 0), BreaksOf(*_Analysed, 1)};
  const bool hasBreaks = !breaks[0].values.empty() || !breaks[1].values.empty();
  const bool isExtrapolated = MekTessInfo::IsExtrapolatedSurfaceMode();
  if (hasBreaks && isExtrapolated) knotMargin = 100 * GetSurfaceTolerance().GetLengthEpsilon();
  // With both directions curved, both get middles. With only U curved, V alone gets them; with U
  // not curved, U alone does. Extrapolated surfaces get none.
  const bool addsMiddles[] = {!isExtrapolated && (!breaks[0].IsCurved() || breaks[1].IsCurved()),
                              !isExtrapolated && breaks[0].IsCurved()};

  for (int index : {0, 1}) {
    Axis& axis = _Axes[index];
    // This stays a view into the breaks, which is why the test below can compare addresses to see
    // that only the very first break lies within the limits.
    const std::span<const double> inner = ValuesWithin(breaks[index].values, axis.low, axis.high, *this);
    const double ends[] = {axis.low, axis.high};
    if (inner.empty())
      axis.specific = CopyOf(ends, arena);
    else if (!addsMiddles[index])
      axis.specific = CopyOf(inner, arena);
    else if (&inner.back() == &breaks[index].values.front())  // The limits end inside the first patch.
      axis.specific = {};
    else
      axis.specific = WithMiddles(inner, arena);
  }
  // Halvings overwrites its input, so it has to work on the arena copies made above and not on the
  // surface's own knots.
  if (hasBreaks && MakesGridsRegular()) RegularizeSpecificPoints();
}

void MekTessSurfaceRIX::RegularizeSpecificPoints() {
  for (Axis& axis : _Axes) axis.specific = Halvings(axis.specific, axis.low, axis.high, _MinimumDistanceUV);
}

// Treats only the fixed axis of the current direction and, unlike Halvings, keeps the first and
// last values. Six values from 0 to 10 give bit_floor(5) = 4 pieces: 0, 2.5, 5, 7.5, 10. Two
// values or fewer stay as they are.
void MekTessSurfaceRIX::RegularizeSpecificPointsOLD() {
  std::span<double>& values = _Axes[FixedAxis(GetDirection())].specific;
  if (values.size() <= 2) return;
  const double first = values.front(), last = values.back();
  const std::size_t pieces = std::bit_floor(values.size() - 1);
  for (std::size_t index = 1; index < pieces; ++index)
    values[index] = first + static_cast<double>(index) * (last - first) / static_cast<double>(pieces);
  values[pieces] = last;
  values = values.first(pieces + 1);
}
