// Both analyses look at the centres of a grid of cells, and so stay clear of poles on the border of the box.

#include "platform/geometry/surfaces/MekSurfaceAnalysis.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/surfaces/MekSurface.h"

namespace {

constexpr int kCellsPerSide = 8;
constexpr int kFoldBisections = 20;
constexpr double kTightRadiusInResolutions = 10;

MekSurParam CellCentre(const MekSurLimits& box, int column, int row) {
  return box.GetParamAt((column + 0.5) / kCellsPerSide, (row + 0.5) / kCellsPerSide);
}

// Positive where the surface bends towards its normal.
struct PrincipalCurvatures {
  double _Least = 0;
  double _Greatest = 0;
};

PrincipalCurvatures CurvaturesAt(const MekSurface& surface, const MekSurParam& param) {
  MekSurEvalLocal local;
  surface.Eval(param, MekSurEvalCommand::EvalSecondDerivatives, local);
  const MekSurDerivatives& s = local._Derivatives;
  const double e = s._Su.SquareNorm(), f = Dot(s._Su, s._Sv), g = s._Sv.SquareNorm();
  const double l = Dot(s._Suu, local._Normal), m = Dot(s._Suv, local._Normal), n = Dot(s._Svv, local._Normal);
  const double determinant = e * g - f * f;
  if (!(determinant > 0)) return {};
  const double mean = (e * n - 2 * f * m + g * l) / (2 * determinant);
  const double gaussian = (l * n - m * m) / determinant;
  const double spread = std::sqrt(std::max(mean * mean - gaussian, 0.0));
  return {mean - spread, mean + spread};
}

// Opposed normals may only mean a wave between the two places. At a fold they stay opposed however close they come.
bool FoldsBetween(const MekSurface& surface, MekSurParam start, MekSurParam end) {
  MekMathVector startNormal = surface.EvalNormal(start), endNormal = surface.EvalNormal(end);
  for (int bisection = 0; bisection < kFoldBisections; ++bisection) {
    if (Dot(startNormal, endNormal) >= 0) return false;
    MekSurParam middle;
    middle.SetParam(0.5, 0.5, start, end);
    const MekMathVector middleNormal = surface.EvalNormal(middle);
    const bool turnsInFirstHalf = Dot(startNormal, middleNormal) < Dot(middleNormal, endNormal);
    (turnsInFirstHalf ? end : start) = middle;
    (turnsInFirstHalf ? endNormal : startNormal) = middleNormal;
  }
  return true;
}

}  // namespace

void MekHZKTwistAnalysis::Run() {
  const auto isTwistedAt = [&](int column, int row) {
    const MekSurParam centre = CellCentre(_Box, column, row);
    if (column > 0 && FoldsBetween(_Surface, CellCentre(_Box, column - 1, row), centre)) return true;
    if (row > 0 && FoldsBetween(_Surface, CellCentre(_Box, column, row - 1), centre)) return true;
    if (_MaxCurvature <= 0) return false;
    const auto [least, greatest] = CurvaturesAt(_Surface, centre);
    return std::max(-least, greatest) > _MaxCurvature;
  };
  _Twisted = false;
  for (int cell = 0; cell < kCellsPerSide * kCellsPerSide && !_Twisted; ++cell)
    _Twisted = isTwistedAt(cell % kCellsPerSide, cell / kCellsPerSide);
}

void MekHZKMaxOffset::Run() {
  PrincipalCurvatures extremes;
  for (int cell = 0; cell < kCellsPerSide * kCellsPerSide; ++cell) {
    const auto [least, greatest] = CurvaturesAt(_Surface, CellCentre(_Box, cell % kCellsPerSide, cell / kCellsPerSide));
    extremes = {std::min(extremes._Least, least), std::max(extremes._Greatest, greatest)};
  }
  const auto offsetFor = [&](double curvature) {
    const bool isTight = std::abs(curvature) * kTightRadiusInResolutions * _Resolution > 1;
    return isTight ? Offset{1 / curvature, kLimitedByCurvature} : Offset{};
  };
  _Positive = offsetFor(extremes._Greatest);
  _Negative = offsetFor(extremes._Least);
}

std::unique_ptr<MekHZKTwistAnalysis> MekHZKCreateTwistAnalysis(const MekGeoFactory*, const MekSoftwareConfiguration*,
                                                               const MekSurface& surface, const MekSurLimits& box) {
  return std::make_unique<MekHZKTwistAnalysis>(surface, box);
}

std::unique_ptr<MekHZKMaxOffset> MekHZKCreateMaxOffset(const MekGeoFactory* factory, const MekSoftwareConfiguration*,
                                                       const MekSurface& surface, const MekSurLimits& box) {
  const MekTolerance& tolerance = factory ? factory->GetTolerance() : MekGetDefaultTolerance();
  return std::make_unique<MekHZKMaxOffset>(surface, box, tolerance.GetResolution());
}
