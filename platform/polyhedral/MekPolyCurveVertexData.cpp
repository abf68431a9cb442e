#include "platform/polyhedral/MekPolyCurveVertexData.h"

#include <cstddef>

namespace {

bool Holds(std::size_t size, int vertex) { return vertex >= 1 && static_cast<std::size_t>(vertex) <= size; }

class TangentLayer final : public MekIPolyCurveVertexTangentLayer {
 public:
  TangentLayer(const MekIPolyCurve& owner, MekPolyCurveVertexData& data) : _Owner(&owner), _Data(&data) {}

  MekStatus Get(int vertex, MekMathVector& tangent) const override { return _Data->GetTangent(vertex, tangent); }
  MekStatus Set(int vertex, const MekMathVector& tangent) override { return _Data->SetTangent(vertex, tangent); }

 private:
  MekRef<const MekIPolyCurve> _Owner;
  MekPolyCurveVertexData* _Data;
};

class WLayer final : public MekIPolyCurveVertexWConstLayer {
 public:
  WLayer(const MekIPolyCurve& owner, const MekPolyCurveVertexData& data) : _Owner(&owner), _Data(&data) {}

  MekStatus Get(int vertex, double& w) const override { return _Data->GetW(vertex, w); }

 private:
  MekRef<const MekIPolyCurve> _Owner;
  const MekPolyCurveVertexData* _Data;
};

}  // namespace

void MekPolyCurveVertexData::Resize(int count) {
  if (_WithTangents) _Tangents.resize(static_cast<std::size_t>(count));
  if (_WithW) _Ws.resize(static_cast<std::size_t>(count));
}

MekStatus MekPolyCurveVertexData::GetTangent(int vertex, MekMathVector& tangent) const {
  if (!Holds(_Tangents.size(), vertex)) return E_FAIL;
  tangent = _Tangents[static_cast<std::size_t>(vertex - 1)];
  return S_OK;
}

MekStatus MekPolyCurveVertexData::SetTangent(int vertex, const MekMathVector& tangent) {
  if (!Holds(_Tangents.size(), vertex)) return E_FAIL;
  _Tangents[static_cast<std::size_t>(vertex - 1)] = tangent;
  return S_OK;
}

MekStatus MekPolyCurveVertexData::GetW(int vertex, double& w) const {
  if (!Holds(_Ws.size(), vertex)) return E_FAIL;
  w = _Ws[static_cast<std::size_t>(vertex - 1)];
  return S_OK;
}

MekStatus MekPolyCurveVertexData::SetW(int vertex, double w) {
  if (!Holds(_Ws.size(), vertex)) return E_FAIL;
  _Ws[static_cast<std::size_t>(vertex - 1)] = w;
  return S_OK;
}

MekStatus MekPolyCurveVertexData::GetTangentLayer(const MekIPolyCurve& owner,
                                                  MekRef<MekIPolyCurveVertexTangentLayer>& layer) const {
  layer = {};
  if (!_WithTangents) return S_FALSE;
  layer = MekRef<MekIPolyCurveVertexTangentLayer>::Adopt(
      new TangentLayer(owner, const_cast<MekPolyCurveVertexData&>(*this)));
  return S_OK;
}

MekStatus MekPolyCurveVertexData::GetTangentConstLayer(const MekIPolyCurve& owner,
                                                       MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const {
  MekRef<MekIPolyCurveVertexTangentLayer> writable;
  const MekStatus status = GetTangentLayer(owner, writable);
  layer = MekRef<MekIPolyCurveVertexTangentConstLayer>(writable.Get());
  return status;
}

MekStatus MekPolyCurveVertexData::GetWLayer(const MekIPolyCurve& owner,
                                            MekRef<MekIPolyCurveVertexWConstLayer>& layer) const {
  layer = {};
  if (!_WithW) return S_FALSE;
  layer = MekRef<MekIPolyCurveVertexWConstLayer>::Adopt(new WLayer(owner, *this));
  return S_OK;
}
