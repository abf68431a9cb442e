#include "tessellation/mesh/Facing.h"

#include <cmath>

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
