// Grids whose lines and points are given and not tested: by the caller's hook, or by the chordal discretiser.

#include <algorithm>
#include <vector>

#include "platform/geometry/surfaces/MekSpecialSurfaces.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessIsoparManager.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

// What the caller's hook hands over, all of it made with `new`: the parameters of the lines, and an array with the
// points of each.
struct ExternalGrid {
  ExternalGrid() = default;
  // The object owns raw pointers, so a copy would free the same lines, array and parameters a
  // second time.
  ExternalGrid(const ExternalGrid&) = delete;
  ExternalGrid& operator=(const ExternalGrid&) = delete;
  ~ExternalGrid() {
    // Lines() takes its length from the parameters, so the lines must go before the parameters do.
    // A half-filled answer gives an empty span, and then just the two deletes below run, which
    // accept null.
    for (const MekMathSetOfPointsND* points : Lines()) delete points;
    delete[] pointSets;
    delete parameters;
  }

  bool Request(const MekSurface& surface, const MekSurLimits& limits, MekIsoParameter direction) {
    // The caller's function goes first and its refusal is final: the registered discretiser is
    // asked just when there is no such function. With neither of them the answer is false.
    if (HasExternalSurfaceFunction())
      return MekTessInfo::Get_ExternalSurfaceDiscretization()(
          MekTessInfo::Get_ContextForExternalSurfaceDiscretization(), &surface, limits, direction, parameters,
          pointSets);
    MekTessSurfaceDiscretizer* const discretizer = MekTessInfo::Get_SurfaceDiscretizer();
    return discretizer && discretizer->Discretize(&surface, limits, direction, parameters, pointSets);
  }

  std::span<MekMathSetOfPointsND* const> Lines() const {
    // The array carries no length of its own; it is taken to hold one set of points for each
    // parameter.
    if (!parameters || !pointSets) return {};
    return {pointSets, static_cast<std::size_t>(parameters->GetNumberOfPoints())};
  }

  bool IsComplete() const {
    const auto hasTwoEnds = [](const MekMathSetOfPointsND* points) {
      return points && points->GetNumberOfPoints() >= 2;
    };
    // The size test comes first because it also proves that the parameters are not null. The
    // dimension must be 1, since their coordinates are later read as one number for each line.
    return Lines().size() >= 2 && parameters->GetDimension() == 1 && std::ranges::all_of(Lines(), hasTwoEnds);
  }

  MekMathSetOfPointsND* parameters = nullptr;
  MekMathSetOfPointsND** pointSets = nullptr;
};

// Tells whether two neighbouring corners of the limits fall on the same place in space. That
// happens on a side shrunk to a pole, and also after a full turn, where the corners at fractions 0
// and 1 meet.
bool HasCollapsedSide(const MekTessSurface& surface) {
  const MekSurLimits limits = surface.GetLimits();
  const auto cornerAt = [&](double fractionU, double fractionV) {
    MekSurEvalLocal local;
    surface.Eval(limits.GetParamAt(fractionU, fractionV), MekSurEvalCommand::EvalPoint, local);
    return local.GetPoint();
  };
  // The corners go round the boundary, so neighbours in this array share a side; the remainder
  // below joins corner 3 to corner 0.
  const MekMathPoint corners[] = {cornerAt(0, 0), cornerAt(1, 0), cornerAt(1, 1), cornerAt(0, 1)};
  for (int side = 0; side < 4; ++side)
    if (corners[side].SquareDistanceTo(corners[(side + 1) % 4]) < surface.GetSurfaceTolerance().GetSquareResolution())
      return true;
  return false;
}

}  // namespace

// There are at least two lines, and a set of points for each. With asGrid, every line and point is one of the grid.
void MekTessSurface::LayGivenIsopars(std::span<const double> parameters,
                                     std::span<const MekMathSetOfPointsND* const> pointSets, bool asGrid) {
  // These lines are counted but not held to _MaxIsopars, unlike those of InsertIsopar.
  const auto createLine = [&](std::size_t index, MekTessIsoLine* previous, MekTessIsoLine* next, TypeIsoLine type) {
    MekTessIsoLine* const line =
        _Manager->CreateIsoparFromPoints(parameters[index], *pointSets[index], previous, next, asGrid);
    line->SetType(asGrid ? IsoLineGrid : type);
    ++_CountIsopars;
    return line;
  };
  const std::size_t last = parameters.size() - 1;
  // Both ends must exist first, because the others are put just before _LastIsopar, behind the one
  // laid last. Four parameters are laid in the order 0, 3, 1, 2 and end up linked as 0, 1, 2, 3.
  _FirstIsopar = createLine(0, nullptr, nullptr, IsoLineFixed);
  _LastIsopar = createLine(last, _FirstIsopar, nullptr, IsoLineFixed);
  for (std::size_t index = 1; index < last; ++index)
    createLine(index, _LastIsopar->GetPrevious(), _LastIsopar, IsoLinePlain);
}

// The simplest curved surfaces, and those that close on themselves or on their axis, keep the mesher's own grid.
bool MekTessSurface::SuitsExternalDiscretizer() const {
  const auto* const transformed = MekCast<MekTransformedSurface>(GetSurface());
  const MekSurface* const shape =
      transformed ? transformed->GetReferenceSurface() : GetSurface()->GetUnderlyingSurface();
  if (!shape) return true;
  if (shape->IsATypeOf(MekSphereType) || shape->IsATypeOf(MekCylinderType) || shape->IsATypeOf(MekConeType))
    return false;
  const bool isSweptByTurn = shape->IsATypeOf(MekRevolutionSurfaceType) || shape->IsATypeOf(MekTorusType);
  return !isSweptByTurn || !HasCollapsedSide(*this);
}

bool MekTessSurface::DiscretizeByExternalFunction() {
  // An unsuitable surface is refused silently and ahead of the set-up test, so the error is raised
  // just for a surface that would have been tried.
  if (!_HasLimits || !GetSurface() || !SuitsExternalDiscretizer()) return false;
  if (!IsSetUp()) {
    MekRIXnull();
    return false;
  }
  _NbPtsGarde = 1;
  // This local owns what the hook made, so it is freed on each way out, also after a refusal that
  // left part of it filled.
  ExternalGrid grid;
  if (!grid.Request(*GetSurface(), GetLimits(), _Direction) || !grid.IsComplete()) return false;
  LayGivenIsopars(grid.parameters->GetCoordinates(), grid.Lines(), false);
  return true;
}

bool MekTessSurface::DiscretizeByChordalSurfaceDiscretizer() {
  if (!_HasLimits || !GetSurface()) return false;
  if (!IsSetUp()) {
    MekRIXnull();
    return false;
  }
  _NbPtsGarde = 1;
  MekRawColldouble values[2];
  if (ChordalSurfaceDiscretizer(values[0], values[1]) != kChordalDone) return false;

  // The values of the fixed axis place the lines, those of the running axis the points along them.
  const MekRawColldouble& lines = values[FixedAxis(_Direction)];
  // Every line is given this same set, so the result is a tensor product: 3 values across and 4
  // along make 3 lines of 4 points.
  MekMathSetOfPointsND points(1);
  for (const double& value : values[RunningAxis(_Direction)]) points.AddPoint(&value);
  LayGivenIsopars(lines, std::vector<const MekMathSetOfPointsND*>(lines.Size(), &points),
                  MekTessInfo::KeepIsoparsBoundariesIntersectionPoints());
  return true;
}
