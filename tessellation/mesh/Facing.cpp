#include "tessellation/mesh/Facing.h"

#include <cmath>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/mesh/MekTessPoint.h"

double FacingOf(const MekTessPoint* a, const MekTessPoint* b, const MekTessPoint* c) {
  const MekMathVector first = b->Position() - a->Position(), second = c->Position() - a->Position();
  const MekMathVector normal = Cross(first, second), mean = a->GetNor() + b->GetNor() + c->GetNor();
  const double squareEpsilon = MekSquare(MekTessInfo::GetMekTolerance().GetLengthEpsilon());
  if (normal.SquareNorm() <= squareEpsilon * (first.SquareNorm() + second.SquareNorm())) return 1;
  return mean.SquareNorm() > 0 ? Dot(normal, mean) / std::sqrt(normal.SquareNorm() * mean.SquareNorm()) : 1;
}

bool FacesBackwards(const MekTessPoint* a, const MekTessPoint* b, const MekTessPoint* c) {
  constexpr double kBeyondDoubt = 0.3;
  const double facing = FacingOf(a, b, c);
  if (facing <= 0 || facing > kBeyondDoubt) return facing <= 0;
  MekTessTriangleMeasures measures;
  a->Get3PointNormal(b, c, measures, true);
  return measures._Angle >= MekPI / 2;
}

double GapToSurface(const MekSurface& surface, std::initializer_list<const MekTessPoint*> points) {
  double u = 0, v = 0;
  MekMathVector position;
  for (const MekTessPoint* point : points) {
    u += point->GetUv()[0];
    v += point->GetUv()[1];
    position += point->Position() - MekMathPoint();
  }
  const double share = 1.0 / static_cast<double>(points.size());
  MekSurEvalLocal local;
  surface.Eval(surface.CreateParam(share * u, share * v), MekSurEvalCommand::EvalPoint, local);
  return (MekMathPoint() + share * position).DistanceTo(local.GetPoint());
}

bool StraysFromSurface(const MekSurface& surface, const MekTessPoint& a, const MekTessPoint& b, double sags) {
  const MekMathPoint2D uv = Midpoint(a.PositionUv(), b.PositionUv());
  MekSurEvalLocal local;
  surface.Eval(surface.CreateParam(uv[0], uv[1]), MekSurEvalCommand::EvalPoint, local);
  return Midpoint(a.Position(), b.Position()).DistanceTo(local.GetPoint()) > sags * MekTessInfo::GetSag2D();
}
