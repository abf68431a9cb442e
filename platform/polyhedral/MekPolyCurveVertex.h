#pragma once

#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolyPoint.h"

// A vertex of a curve, by its number there, as a point. Keeps its curve alive.
class MekPolyCurveVertex final : public MekIPolyPoint {
 public:
  // A new point with one reference for the caller; null for a number that is not a vertex of the curve, or when it
  // cannot be made.
  static MekPolyCurveVertex* New(MekIPolyCurve& curve, int vertex);

  const MekIPolyCurve& GetCurve() const { return *_Curve; }
  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }
  MekStatus ClearSupport() override {
    _Support = {};
    return S_OK;
  }
  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override {
    support = _Support;
    return support ? S_OK : S_FALSE;
  }
  int GetVertexNumber() const { return _Vertex; }

  MekStatus GetPosition(MekMathPoint& position) const override { return _Curve->GetVertexPosition(_Vertex, position); }
  bool IsLyingOn(const MekIPolyCurve& curve) const override { return &curve == _Curve.Get(); }
  const MekIPolyCurve* GetStartOf() const override { return IsFirst() ? _Curve.Get() : nullptr; }
  MekIPolyCurve* GetStartOf() override { return IsFirst() ? _Curve.Get() : nullptr; }
  const MekIPolyCurve* GetEndOf() const override { return IsLast() ? _Curve.Get() : nullptr; }
  MekIPolyCurve* GetEndOf() override { return IsLast() ? _Curve.Get() : nullptr; }

 private:
  MekPolyCurveVertex(MekIPolyCurve& curve, int vertex) : _Curve(&curve), _Vertex(vertex) {}
  bool IsFirst() const { return _Vertex == _Curve->GetFirstVertex(); }
  bool IsLast() const { return _Vertex == _Curve->GetLastVertex(); }

  MekRef<MekIPolyCurve> _Curve;
  int _Vertex;
  MekRef<MekIPolySupport> _Support;
};
