#pragma once

#include <memory>

#include "platform/geometry/MekGeometry.h"
#include "platform/geometry/curves/MekCrvEvalLocal.h"
#include "platform/geometry/curves/MekCrvLimits.h"
#include "platform/math/MekMathCurve.h"

// A curve in space. Its parameter is global and about as long as the curve; evaluation works beyond the limits too.
class MekCurve : public MekKindOf<MekGeometry, MekCurveType> {
 public:
  void Eval(const MekCrvParam& param, MekCrvEvalCommand command, MekCrvEvalLocal& local) const {
    Derive(param.GetParam(), command.GetOrder(), local._Derivatives);
  }
  MekMathPoint EvalPoint(const MekCrvParam& param) const;
  MekMathVector EvalFirstDeriv(const MekCrvParam& param) const;

  // Writes the position and the derivatives up to the order, which is at most 3.
  virtual void Derive(double t, int order, MekCrvDerivatives& derivatives) const = 0;

  const MekCrvParamReference* GetParamReference() const { return &_Reference; }
  MekCrvParam CreateParam(double t) const { return MekCrvParam(t, &_Reference); }

  const MekCrvLimits& GetLimits() const { return _Limits; }
  void SetLimits(double low, double high) { _Limits = MekCrvLimits(low, high, &_Reference); }

  // Null on analytic curves. Knot values are curve parameters as they stand.
  const MekKnotVector* GetKnotVector() const { return _Reference._Knots; }

  // The mathematical form: a MekMathLine or a MekMathCircle. Other curves have none and give null.
  virtual bool HasMathCurve() const { return false; }
  virtual std::unique_ptr<MekMathCurve> CreateMathCurve() const { return nullptr; }

 protected:
  void SetKnotVector(const MekKnotVector* knots) { _Reference._Knots = knots; }

 private:
  MekCrvParamReference _Reference;
  MekCrvLimits _Limits;
};
