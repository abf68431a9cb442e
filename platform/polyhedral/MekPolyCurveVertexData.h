#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "platform/math/MekMathVector.h"
#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekPolyLayers.h"
#include "platform/system/MekTemporaryArray.h"

// The tangents and the Ws of the vertices of a growing curve, numbered from 1. Each array is there from the start when
// the curve is made with it, or made on request, sized for the vertices there are; it grows with them from then on,
// and a new entry is the zero vector or 0.
class MekPolyCurveVertexData {
 public:
  MekPolyCurveVertexData() = default;
  MekPolyCurveVertexData(bool withTangents, bool withW) : _HasTangents(withTangents), _HasWs(withW) {}

  // Makes room for vertices 1 to count.
  void Resize(int count) {
    if (_HasTangents) _Tangents.resize(Size(count));
    if (_HasWs) _Ws.resize(Size(count));
  }
  void Append() {
    if (_HasTangents) _Tangents.emplace_back();
    if (_HasWs) _Ws.push_back(0);
  }
  void MakeTangents(int count) {
    if (!_HasTangents) _Tangents.resize(Size(count));
    _HasTangents = true;
  }
  void MakeWs(int count) {
    if (!_HasWs) _Ws.resize(Size(count));
    _HasWs = true;
  }
  bool HasTangents() const { return _HasTangents; }
  bool HasWs() const { return _HasWs; }

  MekStatus GetTangent(int vertex, MekMathVector& tangent) const {
    if (!Holds(_Tangents, vertex)) return E_FAIL;
    tangent = _Tangents[Size(vertex - 1)];
    return S_OK;
  }
  MekStatus SetTangent(int vertex, const MekMathVector& tangent) {
    if (!Holds(_Tangents, vertex)) return E_FAIL;
    _Tangents[Size(vertex - 1)] = tangent;
    return S_OK;
  }
  MekStatus GetW(int vertex, double& w) const {
    if (!Holds(_Ws, vertex)) return E_FAIL;
    w = _Ws[Size(vertex - 1)];
    return S_OK;
  }
  MekStatus SetW(int vertex, double w) {
    if (!Holds(_Ws, vertex)) return E_FAIL;
    _Ws[Size(vertex - 1)] = w;
    return S_OK;
  }

  // Layers that keep the owner, whose data this is, alive; a curve made without the data answers S_FALSE with an
  // empty handle.
  MekStatus GetTangentLayer(const MekIPolyCurve& owner, MekRef<MekIPolyCurveVertexTangentLayer>& layer) const;
  MekStatus GetTangentConstLayer(const MekIPolyCurve& owner, MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const;
  MekStatus GetWLayer(const MekIPolyCurve& owner, MekRef<MekIPolyCurveVertexWConstLayer>& layer) const;

 private:
  static std::size_t Size(int count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }
  template <class Values>
  static bool Holds(const Values& values, int vertex) {
    return vertex >= 1 && Size(vertex) <= values.size();
  }

  bool _HasTangents = false;
  bool _HasWs = false;
  std::vector<MekMathVector> _Tangents;
  std::vector<double> _Ws;
};

// The layers over a curve's vertex data; each keeps the curve alive. The curve answers GetVertexData().
template <class Curve>
class MekPolyCurveTangentLayer final : public MekIPolyCurveVertexTangentLayer, public MekPooled {
 public:
  explicit MekPolyCurveTangentLayer(Curve& curve) : _Curve(&curve) {}
  MekStatus Get(int vertex, MekMathVector& tangent) const override {
    return _Curve->GetVertexData().GetTangent(vertex, tangent);
  }
  MekStatus Set(int vertex, const MekMathVector& tangent) override {
    return _Curve->GetVertexData().SetTangent(vertex, tangent);
  }

 private:
  MekRef<Curve> _Curve;
};

template <class Curve>
class MekPolyCurveWLayer final : public MekIPolyCurveVertexWLayer, public MekPooled {
 public:
  explicit MekPolyCurveWLayer(Curve& curve) : _Curve(&curve) {}
  MekStatus Get(int vertex, double& w) const override { return _Curve->GetVertexData().GetW(vertex, w); }
  MekStatus Set(int vertex, double w) override { return _Curve->GetVertexData().SetW(vertex, w); }

 private:
  MekRef<Curve> _Curve;
};

// Hands out the tangent or the W layer of a curve, made on the first request of the writable form: S_OK, S_FALSE for
// a constant request before the layer is made, E_OUTOFMEMORY when the layer object cannot be made.
template <class Curve, class Interface>
MekStatus MekPolyHandOutTangentLayer(Curve& curve, bool writable, MekRef<Interface>& layer) {
  layer = {};
  if (!writable && !curve.GetVertexData().HasTangents()) return S_FALSE;
  layer = MekRef<Interface>::Adopt(new (std::nothrow) MekPolyCurveTangentLayer<Curve>(curve));
  if (!layer) return E_OUTOFMEMORY;
  curve.GetVertexData().MakeTangents(curve.GetNbVertices());
  return S_OK;
}

template <class Curve, class Interface>
MekStatus MekPolyHandOutWLayer(Curve& curve, bool writable, MekRef<Interface>& layer) {
  layer = {};
  if (!writable && !curve.GetVertexData().HasWs()) return S_FALSE;
  layer = MekRef<Interface>::Adopt(new (std::nothrow) MekPolyCurveWLayer<Curve>(curve));
  if (!layer) return E_OUTOFMEMORY;
  curve.GetVertexData().MakeWs(curve.GetNbVertices());
  return S_OK;
}
