#pragma once

#include <memory>
#include <vector>

#include "platform/math/MekMathPoint2D.h"
#include "tessellation/planar/MekTessInFaceSurfacePoly.h"

// A polygon input in the plane z = 0. Its plane lives in the caller's factory until the last copy of the input goes.
class MekTessPoly2D final : public MekTessInFaceSurfacePoly {
 public:
  // The plane's limits are the box of the points. Widening one direction to the range of the other, and by 10 more,
  // keeps a flat box from having no extent.
  enum Widening : int { kWidenNothing = 0, kWidenV = 1, kWidenU = 2 };

  // Copies `xy`, the points of all the domains one after the other, and `counts`, which has a signed count for each
  // domain as GetPolygon describes. Without a factory, a point or a domain, or when the counts ask for more points than
  // there are, the input is empty and a run on it fails.
  MekTessPoly2D(int tag, MekGeoFactory* factory, int widening, int domainCount, const int* counts, int pointCount,
                const double* xy);

  int GetTag() const override { return _Tag; }
  using MekTessInFaceSurfacePoly::GetNbDomains;
  int GetNbDomains(int& maxCount) const override;
  void GetPolygon(int domain, int& count, double points[][3], double normals[][3],
                  double parameters[][2]) const override;

 private:
  struct Domain {
    int firstPoint;
    int signedCount;
  };

  bool ReadDomains(int domainCount, const int* counts, int pointCount);
  void MakePlane(MekGeoFactory& factory, int widening);

  int _Tag;
  int _MaxCount = 0;
  std::vector<Domain> _Domains;
  std::vector<MekMathPoint2D> _Points;
  std::shared_ptr<MekSurface> _Plane;
};
