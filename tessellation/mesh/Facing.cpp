#include "tessellation/mesh/Facing.h"

#include <cmath>

#include "platform/geometry/surfaces/MekIRIXDistanceMinPtSur.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessPoint.h"

double FacingOf(const MekTessPoint* a, const MekTessPoint* b, const MekTessPoint* c) {
  const MekMathVector first = b->Position() - a->Position(), second = c->Position() - a->Position();
  const MekMathVector normal = Cross(first, second), mean = a->GetNor() + b->GetNor() + c->GetNor();
  const double squareEpsilon = MekSquare(MekTessInfo::GetMekTolerance().GetLengthEpsilon());
  if (normal.SquareNorm() <= squareEpsilon * (first.SquareNorm() + second.SquareNorm())) return 1;
  return mean.SquareNorm() > 0 ? Dot(normal, mean) / std::sqrt(normal.SquareNorm() * mean.SquareNorm()) : 1;
}

namespace {

bool LooksAtFootOfCentre() { return InUnversionedRun(); }

// Whether the triangle faces against the surface where it is nearest to the triangle's centre. Over a chord of a
// tightly bent rim, that foot lies well away from the surface at the corners' mean (u, v), even beyond the face.
bool FacesAgainstSurfaceAtFoot(const MekTessPoint* a, const MekTessPoint* b, const MekTessPoint* c) {
  const MekTessFace* face = a->GetFace();
  const MekSurface* surface = face ? face->GetSurface() : nullptr;
  if (!surface) return false;
  const MekMathPoint centre =
      MekMathPoint() +
      ((a->Position() - MekMathPoint()) + (b->Position() - MekMathPoint()) + (c->Position() - MekMathPoint())) / 3;
  const double u = (a->GetUv()[0] + b->GetUv()[0] + c->GetUv()[0]) / 3;
  const double v = (a->GetUv()[1] + b->GetUv()[1] + c->GetUv()[1]) / 3;
  MekIRIXDistanceMinPtSur projector(*surface);
  projector.Run(centre, surface->CreateParam(u, v));
  const MekMathVector normal = Cross(b->Position() - a->Position(), c->Position() - a->Position());
  return Dot(normal, surface->EvalNormal(projector.GetFoot())) <= 0;
}

}  // namespace

// A doubtful triangle is judged against the surface at its middle and, in runs of the newest behaviour, at the foot of
// its centre as well: a triangle that stands nearly upright on a rim's chord, over a grid row that lies nearer the rim
// than the chord's sag, leans towards the surface at the mean (u, v) of its corners and away from it at its foot
// (the rims of sample_modern_cooker_1's and sample_modern_refrigerator_1_opened's rounded edges, meshed face by face at
// 15 degrees).
bool FacesBackwards(const MekTessPoint* a, const MekTessPoint* b, const MekTessPoint* c) {
  constexpr double kBeyondDoubt = 0.3;
  const double facing = FacingOf(a, b, c);
  if (facing <= 0 || facing > kBeyondDoubt) return facing <= 0;
  MekTessTriangleMeasures measures;
  a->Get3PointNormal(b, c, measures, true);
  if (measures._Angle >= MekPI / 2) return true;
  return LooksAtFootOfCentre() && FacesAgainstSurfaceAtFoot(a, b, c);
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
