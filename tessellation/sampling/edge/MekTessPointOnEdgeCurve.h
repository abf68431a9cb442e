#pragma once

#include "tessellation/sampling/curve/MekTessPointOnCurve.h"

class MekTessPointOnSurface;

// A point of an edge curve, with its counterpart on the surface of each p-curve.
class MekTessPointOnEdgeCurve : public MekTessPointOnCurve {
 public:
  MekTessPointOnEdgeCurve(double parameter, MekTessPointOnCurve* previous, MekTessPointOnCurve* next,
                          MekMathPoint* spacePoint, MekTessCurveZone* zone, MekTessPointOnSurface** pointsOnSurface)
      : MekTessPointOnCurve(parameter, previous, next, spacePoint, zone), _PointsOnSurface(pointsOnSurface) {}

  // The counterpart on the p-curve of that index, counted from 0; null when there is none.
  MekTessPointOnSurface* GetPointOnSurface(int pcurve) const {
    return _PointsOnSurface ? _PointsOnSurface[pcurve] : nullptr;
  }
  void ClearPointsOnSurface() { _PointsOnSurface = nullptr; }

 private:
  MekTessPointOnSurface** _PointsOnSurface;
};

// Every point of an edge curve is a MekTessPointOnEdgeCurve. The point may be null, and so is then the answer.
inline MekTessPointOnSurface* PointOnSurfaceOf(const MekTessPointOnCurve* point, int pcurve) {
  return point ? static_cast<const MekTessPointOnEdgeCurve*>(point)->GetPointOnSurface(pcurve) : nullptr;
}
