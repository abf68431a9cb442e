#pragma once

#include "tessellation/planar/MekTessInCell.h"

class MekSurface;
class MekSurLimits;

// A face given as polygons on a surface. This class has no polygons; derived ones give them.
class MekTessInFaceSurfacePoly : public MekTessInCell {
 public:
  // Neither is owned. Null limits stand for the surface's own.
  MekTessInFaceSurfacePoly(MekSurface* surface, MekSurLimits* limits) : _Surface(surface), _Limits(limits) {}

  MekSurface* GetSurface() const { return _Surface; }
  MekSurLimits* GetSurLimits() const { return _Limits; }
  MekGeoFactory* GetFactory() const override;

  using MekTessInCell::GetNbDomains;
  // Answers the number of domains, and writes the number of points in the largest.
  virtual int GetNbDomains(int& maxCount) const {
    maxCount = 0;
    return 0;
  }

  // Writes the points of a domain, numbered from 1. The first is the outer loop. For the others, a positive count means
  // a hole, -1 an isolated point, and any other negative count an open line of that many points.
  virtual void GetPolygon(int /*domain*/, int& count, double /*points*/[][3], double /*normals*/[][3],
                          double /*parameters*/[][2]) const {
    count = 0;
  }

 protected:
  MekSurface* _Surface;
  MekSurLimits* _Limits;
};
