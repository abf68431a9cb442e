#pragma once

#include <vector>

#include "platform/math/MekMathVector.h"
#include "platform/polyhedral/MekIPolyCurve.h"

// The optional tangent and W of each vertex of an editable line, and the layers that present them. A line made
// without one of them answers S_FALSE with an empty handle for its layer. A vertex starts with a zero tangent and W 0.
class MekPolyCurveVertexData {
 public:
  MekPolyCurveVertexData(bool withTangents, bool withW) : _WithTangents(withTangents), _WithW(withW) {}

  bool HasTangents() const { return _WithTangents; }
  bool HasW() const { return _WithW; }

  // Makes room for vertices 1 to count.
  void Resize(int count);

  MekStatus GetTangent(int vertex, MekMathVector& tangent) const;
  MekStatus SetTangent(int vertex, const MekMathVector& tangent);
  MekStatus GetW(int vertex, double& w) const;
  MekStatus SetW(int vertex, double w);

  // Layers that keep the owner, whose data this is, alive.
  MekStatus GetTangentLayer(const MekIPolyCurve& owner, MekRef<MekIPolyCurveVertexTangentLayer>& layer) const;
  MekStatus GetTangentConstLayer(const MekIPolyCurve& owner, MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const;
  MekStatus GetWLayer(const MekIPolyCurve& owner, MekRef<MekIPolyCurveVertexWConstLayer>& layer) const;

 private:
  bool _WithTangents;
  bool _WithW;
  std::vector<MekMathVector> _Tangents;
  std::vector<double> _Ws;
};
