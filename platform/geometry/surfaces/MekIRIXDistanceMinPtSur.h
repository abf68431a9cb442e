#pragma once

#include "platform/geometry/surfaces/MekSurface.h"

// Finds the foot of a point on a surface, within the limits of that surface.
class MekIRIXDistanceMinPtSur {
 public:
  explicit MekIRIXDistanceMinPtSur(const MekSurface& surface) : _Surface(surface), _Limits(surface.GetLimits()) {}

  // Descends from `start` to the nearest minimum of the distance. On a closed surface, that also picks the side of the
  // seam.
  void Run(const MekMathPoint& point, const MekSurParam& start);

  double GetDistance() const { return _Distance; }
  const MekSurParam& GetFoot() const { return _Foot; }

 private:
  MekSurParam WithinLimits(double u, double v) const;

  const MekSurface& _Surface;
  const MekSurLimits& _Limits;
  MekSurParam _Foot;
  double _Distance = 0;
};
