/*
 * Gives out counted layer objects through which a curve's tangents and Ws are reached by vertex
 * number. A layer holds a reference on the curve and a plain pointer to the data inside it, so the
 * data passed on must belong to that curve. Requests here never create an array: when the data is
 * absent they answer S_FALSE with an empty handle.
 */
#include "platform/polyhedral/MekPolyCurveVertexData.h"

namespace {

class TangentLayer final : public MekIPolyCurveVertexTangentLayer {
 public:
  TangentLayer(const MekIPolyCurve& owner, MekPolyCurveVertexData& data) : _Owner(&owner), _Data(&data) {}

  MekStatus Get(int vertex, MekMathVector& tangent) const override { return _Data->GetTangent(vertex, tangent); }
  MekStatus Set(int vertex, const MekMathVector& tangent) override { return _Data->SetTangent(vertex, tangent); }

 private:
  MekRef<const MekIPolyCurve> _Owner;
  // Not counted; it stays valid only because _Owner keeps alive the curve that contains the data.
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

MekStatus MekPolyCurveVertexData::GetTangentLayer(const MekIPolyCurve& owner,
                                                  MekRef<MekIPolyCurveVertexTangentLayer>& layer) const {
  layer = {};
  if (!_HasTangents) return S_FALSE;
  layer = MekRef<MekIPolyCurveVertexTangentLayer>::Adopt(
      new TangentLayer(owner, const_cast<MekPolyCurveVertexData&>(*this)));
  return S_OK;
}

// Goes through the writable form, so both share one test for missing tangents; the result then
// takes its own reference on the same object.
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
  if (!_HasWs) return S_FALSE;
  layer = MekRef<MekIPolyCurveVertexWConstLayer>::Adopt(new WLayer(owner, *this));
  return S_OK;
}
