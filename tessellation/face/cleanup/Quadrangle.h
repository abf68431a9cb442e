#pragma once

#include "tessellation/core/MekTessInfo.h"
#include "tessellation/mesh/MekTessBarre.h"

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
