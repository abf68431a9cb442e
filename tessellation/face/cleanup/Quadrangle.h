#pragma once

#include <algorithm>

#include "platform/math/MekPolyExactArithmetic.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/mesh/Facing.h"
#include "tessellation/mesh/MekTessBarre.h"

// Whether a triangle runs counter-clockwise in (u, v), and is higher there than the tolerance. Three points of one iso
// line of a curved surface make a fair triangle in space, but it stands across the surface.
inline bool HasAreaInUv(const MekTessPoint* a, const MekTessPoint* b, const MekTessPoint* c, double tolerance) {
  const double twiceArea = Cross(b->PositionUv() - a->PositionUv(), c->PositionUv() - a->PositionUv());
  const double longestSquare = std::max({a->SquareDistPtUv(b), b->SquareDistPtUv(c), c->SquareDistPtUv(a)});
  return twiceArea > 0 && MekSquare(twiceArea) > MekSquare(tolerance) * longestSquare;
}

// The two triangles on the sides of a bar.
//
//        a
//       / \       The bar runs from b to d in the triangle (a, b, d);
//      b---d      `across` runs back in the triangle (b, c, d).
//       \ /
//        c
struct Quadrangle {
  Quadrangle(const MekTessBarre& bar, const MekTessBarre& across)
      : a(bar.GetBarreSuiv()->GetPoint2()),
        b(bar.GetPoint1()),
        c(across.GetBarreSuiv()->GetPoint2()),
        d(bar.GetPoint2()) {}

  // Whether the other diagonal would have no length in space.
  bool ApexesCoincide() const { return a->SquareDistPtXyz(c) < MekSquare(MekTessInfo::GetTolXyz()); }

  // Whether a flip would turn two triangles that have an area in (u, v) into a pair that has not.
  bool FlipLosesArea(double tolerance) const {
    return !(HasAreaInUv(a, b, c, tolerance) && HasAreaInUv(a, c, d, tolerance)) && HasAreaInUv(a, b, d, 0) &&
           HasAreaInUv(b, c, d, 0);
  }

  // Whether a flip would turn two triangles that run counter-clockwise in (u, v) into a pair of which one runs
  // clockwise: the quadrangle is not convex there, and the new pair would overlap.
  bool FlipTurnsOverInUv() const {
    const auto turn = [](const MekTessPoint* p, const MekTessPoint* q, const MekTessPoint* r) {
      return MekPolyExactArithmetic::Orientation2D(p->PositionUv(), q->PositionUv(), r->PositionUv());
    };
    return turn(a, b, d) > 0 && turn(b, c, d) > 0 && (turn(a, b, c) < 0 || turn(a, c, d) < 0);
  }

  MekTessPoint *a, *b, *c, *d;
};

// A triangle that is too thin, or turned against the surface.
inline bool IsBadTriangle(int quality) {
  return quality >= MekTessPoint::kTriangleThin && quality <= MekTessPoint::kTriangleNeedle;
}

inline bool IsThinTriangle(int quality) { return IsBadTriangle(quality) && quality != MekTessPoint::kTriangleFolded; }

// Rates the triangle that starts with the bar, against the normals of its corners.
inline MekTessPoint::TriangleQuality RateTriangle(const MekTessBarre& bar, MekTessTriangleMeasures& measures) {
  return bar.GetPoint1()->Get3PointNormal(bar.GetPoint2(), bar.GetBarreSuiv()->GetPoint2(), measures, false);
}

// The same, but a triangle that faces against the mean of its corners' normals is folded whatever the rating says.
// Without evaluating the surface, the rating weighs each corner's normal by its nearness to the middle in (u, v), so on
// a sliver the nearest corner decides alone, and a triangle turned over against the other two can pass as sound. The
// check after the clean-up departs there from the rating alone, in runs of the newest behaviour: with the rating
// alone, sample_propeller at a tenth of its sag and an angle of 11.25 degrees keeps a triangle turned over on faces 39
// and 44, and shape_drilled_torus at twice its sag and 30 degrees one on face 0 (the settings of OtherSettings that
// show it, with the pointed patch of SweptFaces). Three different points with a side shorter than the resolution rate
// as coinciding, and are looked at too: at a pole, where the grid's points crowd in, such a sliver of the pole and two
// points of one iso line stood against the surface, and the check passed it by.
inline MekTessPoint::TriangleQuality RateTriangleAgainstCorners(const MekTessBarre& bar,
                                                                MekTessTriangleMeasures& measures) {
  const MekTessPoint::TriangleQuality quality = RateTriangle(bar, measures);
  const MekTessPoint *a = bar.GetPoint1(), *b = bar.GetPoint2(), *c = bar.GetBarreSuiv()->GetPoint2();
  const bool isRated = quality == MekTessPoint::kTriangleGood || IsBadTriangle(quality) ||
                       (quality == MekTessPoint::kPointsCoincide && a != b && b != c && c != a);
  const bool facesBack = isRated && FacesBackwards(a, b, c);
  return facesBack ? MekTessPoint::kTriangleFolded : quality;
}
