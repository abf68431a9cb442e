#pragma once

#include <span>
#include <vector>

#include "platform/geometry/curves/MekCurve.h"

// A table of matching points between two components of an edge curve that do not share their parameter.
class MekSetOfPointsMapX {
 public:
  static constexpr int kInterpolatedKind = 5;

  virtual ~MekSetOfPointsMapX() = default;
  virtual bool IsOfKind(int kind) const = 0;
  virtual int GetNbPoints() const = 0;
  virtual const MekCurve& GetFirstCurve() const = 0;
  virtual const MekCurve& GetSecondCurve() const = 0;
};

// The curve of an edge: a reference curve in space and one p-curve for each face use, all on one parameter.
// It evaluates as its reference curve, and has that curve's knots and mathematical form.
class MekEdgeCurve : public MekKindOf<MekCurve, MekEdgeCurveType> {
 public:
  MekEdgeCurve(MekCurve& reference, double low, double high, double tolerance);

  void AddComponent(MekCurve& component) { _Components.push_back(&component); }

  // The leaf curves, each once: the reference curve, then the p-curves.
  std::span<MekCurve* const> GetComponents() const { return _Components; }
  MekCurve* GetReferenceCurve() const { return _Components.front(); }
  bool HasComponent(const MekCurve* curve) const;

  // The largest gap between the components.
  double GetTolerance() const { return _Tolerance; }
  void SetTolerance(double tolerance) { _Tolerance = tolerance; }

  // The plain and the tolerant conversion of a parameter, between the edge curve and its components in any direction.
  virtual MekCrvParam ConvertParam(const MekCrvParam& param, const MekCurve& /*from*/, const MekCurve& to,
                                   bool /*complexMapping*/) const {
    return to.CreateParam(param.GetParam());
  }
  virtual MekCrvParam ConvertParamWithin(const MekCrvParam& param, const MekCurve& /*from*/, const MekCurve& to,
                                         double /*tolerance*/) const {
    return to.CreateParam(param.GetParam());
  }

  // Null where the component shares the edge curve's parameter.
  virtual const MekSetOfPointsMapX* GetPointMapping(const MekCurve& /*component*/) const { return nullptr; }

  const char* GetClassName() const override { return "MekEdgeCurve"; }
  void Derive(double t, int order, MekCrvDerivatives& derivatives) const override {
    GetReferenceCurve()->Derive(OnArcInUse(t, GetLimits().GetHigh().GetParam(), GetKnotVector()), order, derivatives);
  }
  bool HasMathCurve() const override { return GetReferenceCurve()->HasMathCurve(); }
  std::unique_ptr<MekMathCurve> CreateMathCurve() const override { return GetReferenceCurve()->CreateMathCurve(); }

 private:
  std::vector<MekCurve*> _Components;
  double _Tolerance;
};
