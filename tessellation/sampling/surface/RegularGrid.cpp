// A regular grid has its points at the same places on every line. The first line gathers the points of all the others,
// and hands them back to each.

#include <vector>

#include "platform/math/MekMathSetOfPointsND.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessIsoparManager.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

// A grid is transposed when it has this many lines, and this many times more lines than a line has points.
constexpr int kLinesToTranspose = 1000;
constexpr int kRatioToTranspose = 50;

bool IsInnerSpecificPoint(const MekTessPointOnSurface& point) {
  return point.GetType() == PointOnSurfaceSpecific && point.GetPrevious() && point.GetNext();
}

MekTessPointOnSurface* FindSpecificPoint(const MekTessIsoLine& line, double along) {
  for (MekTessPointOnSurface* point = line.GetFirstPoint(); point && line.Along(*point) <= along;
       point = point->GetNext())
    if (line.Along(*point) == along && IsInnerSpecificPoint(*point)) return point;
  return nullptr;
}

bool MayLose(const MekTessIsoLine& line, const MekTessPointOnSurface* point) {
  return point &&
         line.IsMiddleUseless(*point->GetPrevious(), *point, *point->GetNext(), false) != MiddleVerdict::kNeeded;
}

// Removes a specific point of the first line from all lines, if none of them needs it.
bool RemoveFromAllLines(MekTessIsoLine& firstLine, const MekTessPointOnSurface& point) {
  if (!MayLose(firstLine, &point)) return false;
  const double along = firstLine.Along(point);
  bool isUseless = true;
  for (MekTessIsoLine* line = firstLine.GetNext(); line; line = line->GetNext())
    isUseless &= MayLose(*line, FindSpecificPoint(*line, along));
  if (!isUseless) return false;
  for (MekTessIsoLine* line = &firstLine; line; line = line->GetNext())
    line->RemovePoint(*FindSpecificPoint(*line, along));
  return true;
}

void SharePoints(MekTessIsoLine& firstLine) {
  for (MekTessIsoLine* line = firstLine.GetNext(); line; line = line->GetNext()) firstLine.Merge(*line);
  for (MekTessIsoLine* line = firstLine.GetNext(); line; line = line->GetNext()) line->Merge(firstLine);
}

void MarkAsGridPoints(const MekTessIsoLine& line) {
  for (MekTessPointOnSurface* point = line.GetFirstPoint(); point; point = point->GetNext())
    point->SetType(PointOnSurfaceGrid);
}

}  // namespace

void MekTessSurface::ProcessSpecificPointsOnInitIsopars() {
  if (IsTwisted()) return;
  RemoveUselessIsopars(false);
  MekTessPointOnSurface* const head = _FirstIsopar->GetFirstPoint();
  for (MekTessPointOnSurface* point = head; point;)
    point = IsInnerSpecificPoint(*point) && RemoveFromAllLines(*_FirstIsopar, *point) ? head : point->GetNext();
}

void MekTessSurface::GridIsopars() {
  SharePoints(*_FirstIsopar);
  for (MekTessIsoLine* line = _FirstIsopar; line; line = line->GetNext()) line->RemoveUselessPointsSimple();
  // Each line judged its points alone. A fitted grid gives back to all of them what any one has kept.
  if (FitsGridsToFaces()) SharePoints(*_FirstIsopar);
}

// A face is cut faster by few long lines than by many short ones.
void MekTessSurface::PermuteAndSimplifyGridIsopars() {
  const int pointCount = _FirstIsopar->GetCountPoints();
  MekMathSetOfPointsND newPoints(1);
  for (const MekTessIsoLine* line = _FirstIsopar; line; line = line->GetNext()) {
    if (line->GetCountPoints() != pointCount) return;
    const double parameter = line->GetParameter();
    newPoints.AddPoint(&parameter);
  }
  const int lineCount = newPoints.GetNumberOfPoints();
  if (lineCount < kLinesToTranspose || lineCount / kRatioToTranspose < pointCount) return;

  std::vector<double> newLines;
  for (const MekTessPointOnSurface* point = _FirstIsopar->GetFirstPoint(); point; point = point->GetNext())
    newLines.push_back(_FirstIsopar->Along(*point));

  _Direction = OtherDirection(_Direction);
  _Manager->SetDirection(_Direction);
  _CountIsopars = 0;
  LayGivenIsopars(newLines, std::vector<const MekMathSetOfPointsND*>(newLines.size(), &newPoints), false);
  for (MekTessIsoLine* line = _FirstIsopar; line; line = line->GetNext()) line->RemoveUselessPointsSimple();
}

void MekTessSurface::MarkWholeGrid() {
  for (MekTessIsoLine* line = _FirstIsopar; line; line = line->GetNext()) line->SetType(IsoLineGrid);
  MarkAsGridPoints(*_FirstIsopar);
  MarkAsGridPoints(*_LastIsopar);
}
