#pragma once

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathAxis.h"

// A cylinder, sphere, cone or torus: a meridian, run through by v, turned by u about the axis system's third
// direction. Below, (O, X, Y, Z) is the axis system and e(a) = cos a X + sin a Y.
class MekCanonicalSurface : public MekKindOf<MekSurface, MekCanonicalSurfaceType> {
 public:
  MekCanonicalSurface(const MekMathAxis& axis, double uPerRadian) : _Axis(axis), _UPerRadian(uPerRadian) {}

  const MekMathAxis& GetAxis() const { return _Axis; }
  double GetUPerRadian() const { return _UPerRadian; }
  // The rotation angle as scale x u + shift: 1 / GetUPerRadian() and 0, since u starts at the first direction.
  void GetUParamTransformation(double& scale, double& shift) const {
    scale = 1 / _UPerRadian;
    shift = 0;
  }

  // The angular range in u: the rotation angles of the limits, whose u extent is (end - start) x GetUPerRadian().
  double GetStartAngle() const { return _StartAngle; }
  double GetEndAngle() const { return _EndAngle; }

  void SetLimits(const MekSurLimits& limits) override;
  // Sets the angular range as a save found it, as a load does after restoring the limits.
  void RestoreAngularRange(double startAngle, double endAngle) {
    _StartAngle = startAngle;
    _EndAngle = endAngle;
  }

 private:
  MekMathAxis _Axis;
  double _UPerRadian;
  double _StartAngle = 0;
  double _EndAngle = 0;
};
