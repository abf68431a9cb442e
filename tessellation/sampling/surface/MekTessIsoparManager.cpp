/*
 * Makes the iso lines of a grid and tells the refining caller when two neighbours are close
 * enough. CreateEmptyLine links a line into the chain before it has any points, and the line then
 * fills itself, either by refinement or from given values. CheckIsopars relies on the widths that
 * those points leave on a line, so both lines need their points before they are compared. The
 * limits and the twist verdict are each found once and kept for the manager's life.
 */
#include "tessellation/sampling/surface/MekTessIsoparManager.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/criteria/MekTessSurfaceCriterion.h"

namespace {

// A surface that needs this many lines is suspected of a twist.
constexpr int kLinesBeforeTwistTest = 200;

// Lines narrower than this many minimum distances may be one and the same curve in space.
constexpr double kNarrowLineFactor = 30;

bool ComparesWidthsWithMargin() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }

// In the plain form equal lengths do not exceed each other, so a gap exactly as large as the width
// still passes.
bool Exceeds(double length, double limit) {
  if (!ComparesWidthsWithMargin()) return length > limit;
  return MekTessInfo::TessCompareDist_d(length, limit, MekTessInfo::GetMekTolerance().GetLengthEpsilon()) > 0;
}

}  // namespace

MekTessIsoLine& MekTessIsoparManager::CreateEmptyLine(double parameter, MekTessIsoLine* previous,
                                                      MekTessIsoLine* next) {
  // Read at the first line and then kept, so all lines of this manager span the same range.
  // CheckIsopars hands the same box to the twist test.
  if (!_HasLimits) _Surface.GetExtremities(_Low[0], _Low[1], _High[0], _High[1]);
  _HasLimits = true;
  MekTessMemoryManager& arena = *_Surface.GetMemoryManager();
  // A line of constant u runs in v, so it takes the limits at index 1; a line of constant v takes
  // those at index 0.
  if (_Direction == MekIsoParamU)
    return *arena.Create<MekTessIsoparU>(parameter, previous, next, _Low[1], _High[1], _Surface, _Criterion);
  return *arena.Create<MekTessIsoparV>(parameter, previous, next, _Low[0], _High[0], _Surface, _Criterion);
}

int MekTessIsoparManager::DefaultNumberOfPoints() const {
  return _Direction == MekIsoParamU ? _Surface.GetDefaultNumberOfPointsV() : _Surface.GetDefaultNumberOfPointsU();
}

// The second pass asks for three even points, which puts a sample between the ends. It depends on
// the previous line alone: if that one has five points and this one came out with two, this one is
// laid again.
MekTessIsoLine* MekTessIsoparManager::CreateIsopar(double parameter, MekTessIsoLine* previous, MekTessIsoLine* next,
                                                   bool gridEnds, std::span<const double> specific) {
  MekTessIsoLine& line = CreateEmptyLine(parameter, previous, next);
  line.Discretize(gridEnds, _Surface.GetNbPtsGarde(), DefaultNumberOfPoints(), specific);
  // Next to a curved line, two ends that agree may hide a bump between them.
  if (line.GetCountPoints() == 2 && previous && previous->GetCountPoints() > 3)
    line.Discretize(gridEnds, _Surface.GetNbPtsGarde(), 3, specific);
  return &line;
}

MekTessIsoLine* MekTessIsoparManager::CreateIsoparFromPoints(double parameter, const MekMathSetOfPointsND& values,
                                                             MekTessIsoLine* previous, MekTessIsoLine* next,
                                                             bool gridEnds) {
  MekTessIsoLine& line = CreateEmptyLine(parameter, previous, next);
  line.SetDiscretizedPoints(values, gridEnds);
  return &line;
}

// True stops the splitting between the two lines. The tests run from the overriding reasons to
// stop, through the width, to the criterion, which is asked last and only about the two pairs of
// end points. The twist test needs a count of exactly kLinesBeforeTwistTest and a verdict still
// unknown; once found twisted, every later pair is accepted at once.
bool MekTessIsoparManager::CheckIsopars(const MekTessIsoLine& first, const MekTessIsoLine& second, bool refining) {
  if (refining && _Twist == Twist::kNotKnown && _Surface.GetCountIsopars() == kLinesBeforeTwistTest)
    _Twist = _Surface.IsTwisted(_Low[0], _Low[1], _High[0], _High[1]) ? Twist::kTwisted : Twist::kSmooth;
  if (IsTwisted()) return true;

  const double gap = std::abs(first.GetParameter() - second.GetParameter());
  // The more demanding line decides. Lines at 0.2 and 0.5 with widths 0.4 and 0.25 have a gap of
  // 0.3, which is more than 0.25, so another line is wanted.
  const double width = std::min(first.GetWidth(), second.GetWidth());
  const double minimumGap = _Surface.GetMinimumDistanceUV();
  // This floor must come before the width test: a line whose width is almost zero would otherwise
  // ask for new lines without end.
  if (Exceeds(minimumGap, gap)) return true;
  // Evaluates the surface at each point of a line, so the cheap width test goes first.
  if (InUnversionedRun() && Exceeds(kNarrowLineFactor * minimumGap, width) &&
      AreIsoparsCoincident(first, second, 10 * MekTessInfo::GetTolXyz()))
    return true;
  if (Exceeds(gap, width)) return false;
  return !_Criterion || (_Criterion->Accepts(*first.GetFirstPoint(), *second.GetFirstPoint()) &&
                         _Criterion->Accepts(*first.GetLastPoint(), *second.GetLastPoint()));
}

double MekTessIsoparManager::EvaluatePosition(const MekTessIsoLine& first, const MekTessIsoLine& second) const {
  if (MakesGridsRegular()) return (first.GetParameter() + second.GetParameter()) / 2;
  return _Surface.GetSamplingData()->EvaluatePosition(first.GetParameter(), second.GetParameter(), first.GetWidth(),
                                                      second.GetWidth());
}

// Each point of the denser line is compared with the surface at the same running coordinate on the
// other line, so the two need not have matching points. On equal counts the first line serves as
// the denser one.
bool MekTessIsoparManager::AreIsoparsCoincident(const MekTessIsoLine& first, const MekTessIsoLine& second,
                                                double tolerance) {
  if (first.GetDirection() != second.GetDirection()) return false;
  const MekSurface& surface = *second.GetSurface()->GetSurface()->GetUnderlyingSurface();
  const bool firstIsDenser = first.GetCountPoints() >= second.GetCountPoints();
  const MekTessIsoLine& denser = firstIsDenser ? first : second;
  const double opposite = (firstIsDenser ? second : first).GetParameter();
  for (const MekTessPointOnSurface* point = denser.GetFirstPoint(); point; point = point->GetNext()) {
    const MekSurParam facing = denser.GetDirection() == MekIsoParamU
                                   ? surface.CreateParam(opposite, point->GetParamV())
                                   : surface.CreateParam(point->GetParamU(), opposite);
    // Squares are compared to spare a root, and a single point too far away settles the answer.
    if (surface.EvalPoint(facing).SquareDistanceTo(*point->GetSpacePoint()) > tolerance * tolerance) return false;
  }
  return true;
}
