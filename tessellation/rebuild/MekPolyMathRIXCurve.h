#pragma once

#include "platform/polyhedral/MekPolyMath.h"

class MekCurve;
class MekGeoFactory;
class MekSoftwareConfiguration;

// A polyhedral math curve that evaluates a modeller curve on its own parameter. It holds a modeller reference on the
// curve; an owning wrapper also has the factory remove the curve at its end.
class MekPolyMathRIXCurve final : public MekPolyMathCurve {
 public:
  static constexpr int kType = 0x3100;

  MekPolyMathRIXCurve(MekGeoFactory* factory, MekSoftwareConfiguration* configuration, const MekCurve* curve,
                      bool owning);
  MekPolyMathRIXCurve(const MekPolyMathRIXCurve&) = delete;
  MekPolyMathRIXCurve& operator=(const MekPolyMathRIXCurve&) = delete;
  ~MekPolyMathRIXCurve() override;

  int GetType() const override { return kType; }
  const MekCurve* GetCurve() const { return _Curve; }
  bool IsOwning() const { return _Owning != 0; }

  void Evaluate(double t, MekMathPoint& point) const override;
  void EvaluateDerivative(double t, std::array<double, 3>& derivative) const override;
  MekStatus Accept(MekPolyMathVisitor& /*visitor*/) override { return S_OK; }
  MekStatus Accept(MekPolyMathConstVisitor& /*visitor*/) const override { return S_OK; }
  // A wrapper of the same curve that does not own it.
  std::unique_ptr<MekPolyMathCurve> Clone() const override;

 private:
  const MekCurve* _Curve;
  MekGeoFactory* _Factory;
  MekSoftwareConfiguration* _Configuration;
  unsigned char _Owning;
};
