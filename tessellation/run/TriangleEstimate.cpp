// The triangles of a face are estimated from one evaluation in each patch of its surface. A patch needs, in each
// direction, the chords that the sag and the angle ask for on an arc of the normal curvature at its middle. The grid
// takes the largest need of each column and each row, and has two triangles in each cell; more where the surface waves.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include "platform/math/MekTolerance.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/run/MekTessellatePreAnalysisImpl.h"

namespace {

// The triangles that the boundary alone accounts for.
int LoopTerm(const MekFace& face) {
  int count = 0;
  for (const auto [domain, location] : face.GetBoundaries()) {
    if (!domain->IsATypeOf(MekLoopType)) continue;
    if (location == MekLocationOuter) count += domain->GetNbCells();
    if (location == MekLocationHole) count += 2 * domain->GetNbCells();
  }
  return count;
}

// The two limits, with the knots at which the patches between them start.
std::vector<double> PatchBounds(double low, double high, const MekKnotVector* knots) {
  std::vector<double> bounds{low};
  if (knots)
    for (int patch = knots->GetArcIndex(low) + 1; patch <= knots->GetArcIndex(high, true); ++patch)
      bounds.push_back(knots->ParameterAssociatedToVertexRank(patch));
  bounds.push_back(high);
  return bounds;
}

// A patch in one direction.
struct Arc {
  double length;
  double curvature;
};

class PatchGrid {
 public:
  PatchGrid(const MekSurface& surface, const MekSurLimits& limits, const MekTolerance& tolerance, double maxAngle);

  double CountTriangles(double sag) const;

 private:
  struct Patch {
    Arc inU;
    Arc inV;
  };

  const Patch& PatchAt(std::size_t column, std::size_t row) const { return _Patches[row * _Columns + column]; }
  double CountSegments(const Arc& arc, double sag) const;
  double WavinessFactor() const;

  const MekTolerance& _Tolerance;
  double _MaxAngle;
  std::size_t _Columns;
  std::size_t _Rows;
  std::vector<Patch> _Patches;
};

PatchGrid::PatchGrid(const MekSurface& surface, const MekSurLimits& limits, const MekTolerance& tolerance,
                     double maxAngle)
    : _Tolerance(tolerance), _MaxAngle(maxAngle) {
  const MekSurParam &low = limits.GetLow(), &high = limits.GetHigh();
  const std::vector<double> u = PatchBounds(low.GetParamU(), high.GetParamU(), surface.GetKnotVectorU());
  const std::vector<double> v = PatchBounds(low.GetParamV(), high.GetParamV(), surface.GetKnotVectorV());
  _Columns = u.size() - 1;
  _Rows = v.size() - 1;
  MekSurEvalLocal local;
  const auto arcOf = [&](const MekMathVector& first, const MekMathVector& second, double extent) {
    return Arc{first.Norm() * extent, Dot(second, local.GetNormal()) / first.SquareNorm()};
  };
  for (std::size_t row = 0; row < _Rows; ++row) {
    for (std::size_t column = 0; column < _Columns; ++column) {
      surface.Eval(surface.CreateParam((u[column] + u[column + 1]) / 2, (v[row] + v[row + 1]) / 2),
                   MekSurEvalCommand::EvalUpToSecondDerivatives, local);
      _Patches.push_back({arcOf(local.GetFirstDerivativeU(), local.GetSecondDerivativeU2(), u[column + 1] - u[column]),
                          arcOf(local.GetFirstDerivativeV(), local.GetSecondDerivativeV2(), v[row + 1] - v[row])});
    }
  }
}

double PatchGrid::CountTriangles(double sag) const {
  std::vector<double> byColumn(_Columns), byRow(_Rows);
  for (std::size_t row = 0; row < _Rows; ++row) {
    for (std::size_t column = 0; column < _Columns; ++column) {
      byColumn[column] = std::max(byColumn[column], CountSegments(PatchAt(column, row).inU, sag));
      byRow[row] = std::max(byRow[row], CountSegments(PatchAt(column, row).inV, sag));
    }
  }
  const double cells =
      std::accumulate(byColumn.begin(), byColumn.end(), 0.0) * std::accumulate(byRow.begin(), byRow.end(), 0.0);
  return std::floor(2 * cells * WavinessFactor());
}

// A chord of sag s on a circle of radius r is 2 sqrt(s (2r - s)) long.
double PatchGrid::CountSegments(const Arc& arc, double sag) const {
  if (2 * sag > arc.length) return 1;
  const double epsilon = _Tolerance.GetDirectionEpsilon(), curvature = std::abs(arc.curvature);
  const double byAngle = _MaxAngle > epsilon ? std::floor(curvature * arc.length / _MaxAngle) + 1 : 1;
  if (1 - curvature * sag <= epsilon) return byAngle;
  const double bySag = std::floor(std::sqrt(curvature * MekSquare(arc.length) / (4 * sag * (2 - curvature * sag)))) + 1;
  return std::max(bySag, byAngle);
}

// Grows with the changes of sign of the curvatures, if one of them changes sideways to its own direction.
double PatchGrid::WavinessFactor() const {
  const double flat = _Tolerance.GetRelativeEpsilon() / _Tolerance.GetScale();
  const auto signOf = [flat](const Arc& arc) { return (arc.curvature > flat) - (arc.curvature < -flat); };
  double along = 0, sideways = 0;
  for (std::size_t row = 0; row < _Rows; ++row) {
    for (std::size_t column = 0; column < _Columns; ++column) {
      const Patch& patch = PatchAt(column, row);
      if (column > 0) {
        along += signOf(patch.inU) != signOf(PatchAt(column - 1, row).inU);
        sideways += signOf(patch.inV) != signOf(PatchAt(column - 1, row).inV);
      }
      if (row > 0) {
        along += signOf(patch.inV) != signOf(PatchAt(column, row - 1).inV);
        sideways += signOf(patch.inU) != signOf(PatchAt(column, row - 1).inU);
      }
    }
  }
  return sideways > 0 ? 1 + (along + sideways) / (2.0 * static_cast<double>(_Patches.size())) : 1;
}

}  // namespace

void MekTessellatePreAnalysisImpl::GuessNbTriangles(const MekFace& face, const MekRawColldouble& factors,
                                                    MekRawCollint& counts) const {
  const MekSurface* const surface = face.GetSurface() ? face.GetSurface()->GetUnderlyingSurface() : nullptr;
  std::optional<PatchGrid> grid;
  if (surface && !surface->IsATypeOf(MekPlaneType))
    grid.emplace(*surface, *face.GetLimits(), _Tolerance, _Settings.GetMaxAngle());

  const double loopTerm = LoopTerm(face);
  for (int index = 1; index <= factors.Size(); ++index) {
    const double estimate = std::max(loopTerm, grid ? grid->CountTriangles(factors[index] * _Sag) : 2.0);
    counts[index] = static_cast<int>(std::min<double>(counts[index] + estimate, std::numeric_limits<int>::max()));
  }
}
