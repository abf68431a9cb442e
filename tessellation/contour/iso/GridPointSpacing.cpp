// Spacing the grid points next to the boundary before a cell is triangulated.
//
//     a
//     |                             An iso line crosses the boundary a-b at the fictitious point p. Once p is taken
//     p-m---------q---------r       out, a grid point m that close to a-b would leave the flat triangle (a, m, b), so
//     |                             m moves to halfway between p and q.
//     b

#include <optional>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

struct LineStart {
  const MekTessPoint* _Crossing;
  MekTessPoint* _Grid[3];
  const MekTessPoint* _Boundary[2];
};

// The iso line leaves the crossing at the start of `bar` along that bar, or else comes in along the bar before.
std::optional<LineStart> FindLineStart(const MekTessBarre& bar) {
  const bool forward = bar.GetPoint2()->GetType() == PointInner;
  const auto onward = [&](const MekTessBarre* from) { return forward ? from->GetBarreSuiv() : from->GetBarrePrec(); };
  const BarEnd farEnd = forward ? AtEnd : AtStart;
  if (!bar.GetBarrePrec()) return std::nullopt;
  const MekTessBarre* const first = forward ? &bar : bar.GetBarrePrec();
  const MekTessBarre* const second = onward(first);
  const MekTessBarre* const third = second ? onward(second) : nullptr;
  if (!third) return std::nullopt;

  const MekTessBarre* const beyond = first->GetBarreJum() ? onward(first->GetBarreJum()) : nullptr;
  return LineStart{
      bar.GetPoint1(),
      {first->PointAt(farEnd), second->PointAt(farEnd), third->PointAt(farEnd)},
      {forward ? bar.GetBarrePrec()->GetPoint1() : bar.GetPoint2(), beyond ? beyond->PointAt(farEnd) : nullptr}};
}

bool CrowdsBoundary(const LineStart& line, int fixedAxis) {
  if (line._Grid[0]->GetType() != PointInner || line._Grid[1]->GetType() != PointInner) return false;
  for (const MekTessPoint* point : line._Grid)
    if (point->GetUv()[fixedAxis] != line._Crossing->GetUv()[fixedAxis]) return false;
  for (const MekTessPoint* point : line._Boundary)
    if (!point || !IsOneOf(point->GetType(), PointVertex, PointEdge, PointFictitious)) return false;

  const MekMathPoint origin = line._Boundary[0]->Position();
  const MekMathVector chord = line._Boundary[1]->Position() - origin;
  const double distanceTimesLength = Cross(chord, line._Grid[0]->Position() - origin).Norm();
  return MekTessInfo::Get_TessRegularizeParam(1) * distanceTimesLength < chord.SquareNorm();
}

void MoveHalfway(const LineStart& line, const MekTessSurface& surface, int runningAxis) {
  MekTessPoint& moved = *line._Grid[0];
  MekMathPoint2D uv = moved.PositionUv();
  uv[runningAxis] = (line._Crossing->GetUv()[runningAxis] + line._Grid[1]->GetUv()[runningAxis]) / 2;
  MekSurEvalLocal local;
  surface.Eval(surface.GetSurface()->CreateParam(uv[0], uv[1]),
               MekSurEvalCommand::EvalPoint | MekSurEvalCommand::EvalNormal, local);
  moved.SetUv(uv.data());
  moved.SetXyz(local.GetPoint().data());
  moved.SetNor(local.GetNormal());
}

}  // namespace

int MekTessContour::RegularizeBeforeTriangulating() {
  const MekTessSurface* const surface = _Group ? GetFace()->GetTessSurface() : nullptr;
  if (!surface || !surface->GetSurface()) return 0;
  int movedCount = 0;
  for (const MekTessBarre* bar : BarChain(_Entry)) {
    if (bar->GetPoint1()->GetType() != PointFictitious) continue;
    const std::optional<LineStart> line = FindLineStart(*bar);
    if (!line) return ReportNull(movedCount);
    if (!CrowdsBoundary(*line, FixedAxis(surface->GetDirection()))) continue;
    MoveHalfway(*line, *surface, RunningAxis(surface->GetDirection()));
    ++movedCount;
  }
  return movedCount;
}
