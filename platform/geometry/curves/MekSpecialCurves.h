#pragma once

#include "platform/geometry/curves/MekCurve.h"
#include "platform/math/MekMathLine.h"

// Kinds of curves that the mesher treats apart and this layer does not build: a modeller supplies them.

// A curve that winds about an axis.
class MekHelix : public MekKindOf<MekCurve, MekHelixType> {
 public:
  virtual MekMathLine GetAxis() const = 0;
  virtual double GetAngleAt(const MekCrvParam& param) const = 0;
  double GetStartAngle() const { return GetAngleAt(GetLimits().GetLow()); }
  double GetEndAngle() const { return GetAngleAt(GetLimits().GetHigh()); }
};

// A curve that stands on a further curve.
class MekSupportedCurve : public MekKindOf<MekCurve, MekSupportedCurveType> {
 public:
  virtual const MekCurve* GetSupport() const = 0;
};
