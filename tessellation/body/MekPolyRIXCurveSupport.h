#pragma once

#include "platform/polyhedral/MekIPolySupport.h"

class MekCurve;

// The support of a poly curve made from a modeller curve. Keeps no reference on the curve.
class MekPolyRIXCurveSupport final : public MekIPolyCurveSupport, public MekIPolyRIXCurve {
 public:
  static constexpr int kType = 0x3100;

  explicit MekPolyRIXCurveSupport(MekCurve& curve) : _Curve(&curve) {}
  MekPolyRIXCurveSupport(const MekPolyRIXCurveSupport& other) : MekIPolyCurveSupport(), _Curve(other._Curve) {}

  static const MekPolyClassID& ClassID();
  // The layer itself when it is of this class, else null.
  static MekPolyRIXCurveSupport* Cast(MekIPolyLayer* layer);
  static const MekPolyRIXCurveSupport* Cast(const MekIPolyLayer* layer);

  MekCurve* GetCurve() const override { return _Curve; }

  MekPolyClassID GetClassID() const override { return ClassID(); }
  int GetType() const override { return kType; }
  MekStatus GetID(unsigned int& id) const override;
  MekStatus GetMathCurve(MekPolyMathCurve*& curve) override;
  MekStatus GetMathCurve(const MekPolyMathCurve*& curve) const override;
  MekStatus GetMathSurface(MekPolyMathSurface*& surface) override;
  MekStatus GetMathSurface(const MekPolyMathSurface*& surface) const override;
  MekIPolySupport* Clone() const override;
  const MekIPolyRIXCurve* CastAsRIXCurve() const override { return this; }

 private:
  MekCurve* _Curve;
};
