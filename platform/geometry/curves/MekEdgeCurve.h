#pragma once

#include <memory>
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

// How a component's own parameter follows the edge curve's: s = scale x t + offset, for a scale that is not 0.
struct MekParamMap {
  bool IsIdentity() const { return _Scale == 1 && _Offset == 0; }
  double ToComponent(double t) const { return _Scale * t + _Offset; }
  double ToEdge(double s) const { return (s - _Offset) / _Scale; }

  double _Scale = 1;
  double _Offset = 0;
};

// The curve of an edge: a reference curve in space and one p-curve for each face use. The edge curve runs on the
// reference curve's parameter; a p-curve runs on it too, or on a parameter of its own that follows it affinely.
// It evaluates as its reference curve, and has that curve's knots and mathematical form.
class MekEdgeCurve : public MekKindOf<MekCurve, MekEdgeCurveType> {
 public:
  MekEdgeCurve(MekCurve& reference, double low, double high, double tolerance);
  ~MekEdgeCurve() override;

  void AddComponent(MekCurve& component) { _Components.push_back(&component); }

  // Gives a p-curve a parameter of its own. The identity, which every component has at first, gives none.
  void SetParamMap(const MekCurve& component, const MekParamMap& map);
  MekParamMap GetParamMap(const MekCurve& component) const;

  // The leaf curves, each once: the reference curve, then the p-curves.
  std::span<MekCurve* const> GetComponents() const { return _Components; }
  MekCurve* GetReferenceCurve() const { return _Components.front(); }
  bool HasComponent(const MekCurve* curve) const;

  // The largest gap between the components.
  double GetTolerance() const { return _Tolerance; }
  void SetTolerance(double tolerance) { _Tolerance = tolerance; }

  // The plain and the tolerant conversion of a parameter, between the edge curve and its components in any direction.
  // Both are exact here, since the maps are affine; a curve that is no component counts as sharing the parameter.
  virtual MekCrvParam ConvertParam(const MekCrvParam& param, const MekCurve& from, const MekCurve& to,
                                   bool /*complexMapping*/) const {
    return Convert(param, from, to);
  }
  virtual MekCrvParam ConvertParamWithin(const MekCrvParam& param, const MekCurve& from, const MekCurve& to,
                                         double /*tolerance*/) const {
    return Convert(param, from, to);
  }

  // Null where the component shares the edge curve's parameter. Otherwise an interpolated mapping of two points, the
  // ends, between the edge curve and the component: an affine map is the straight line between them.
  virtual const MekSetOfPointsMapX* GetPointMapping(const MekCurve& component) const;

  const char* GetClassName() const override { return "MekEdgeCurve"; }
  void Derive(double t, int order, MekCrvDerivatives& derivatives) const override {
    GetReferenceCurve()->Derive(OnArcInUse(t, GetLimits().GetHigh().GetParam(), GetKnotVector()), order, derivatives);
  }
  bool HasMathCurve() const override { return GetReferenceCurve()->HasMathCurve(); }
  std::unique_ptr<MekMathCurve> CreateMathCurve() const override { return GetReferenceCurve()->CreateMathCurve(); }

 private:
  class AffineMapping;

  const AffineMapping* FindMapping(const MekCurve& component) const;
  MekCrvParam Convert(const MekCrvParam& param, const MekCurve& from, const MekCurve& to) const;

  std::vector<MekCurve*> _Components;
  double _Tolerance;
  std::vector<std::unique_ptr<AffineMapping>> _Mappings;
};
