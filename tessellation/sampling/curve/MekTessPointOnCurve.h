#pragma once

#include "tessellation/sampling/MekTessSamplePoint.h"

struct MekTessCurveZone;

// A point of a curve's polyline.
class MekTessPointOnCurve : public MekTessSamplePoint {
 public:
  MekTessPointOnCurve(double parameter, MekTessPointOnCurve* previous, MekTessPointOnCurve* next,
                      MekMathPoint* spacePoint, MekTessCurveZone* zone)
      : MekTessSamplePoint(spacePoint, previous, next), _Parameter(parameter), _Zone(zone) {}

  double GetParameter() const { return _Parameter; }
  // May be null, and is only valid while the curve is being discretised.
  MekTessCurveZone* GetZone() const { return _Zone; }

  MekTessPointOnCurve* GetPrevious() const {
    return static_cast<MekTessPointOnCurve*>(MekTessSamplePoint::GetPrevious());
  }
  MekTessPointOnCurve* GetNext() const { return static_cast<MekTessPointOnCurve*>(MekTessSamplePoint::GetNext()); }

 private:
  double _Parameter;
  MekTessCurveZone* _Zone;
};
