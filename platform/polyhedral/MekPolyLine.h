#pragma once

#include <span>
#include <vector>

#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekPolyCurveVertexData.h"

// The modeller's polyline: positions numbered from 1, in single precision unless it was made in double, an optional
// support, and optional tangent and W layers. It grows vertex by vertex.
class MekPolyLine final : public MekIPolyCurve {
 public:
  // Single precision, without tangents and W.
  explicit MekPolyLine(std::span<const MekMathPoint> points);

  // An empty line: precision 0 keeps single-precision positions, any other double; the two bytes add a tangent and
  // a W layer.
  static MekRef<MekPolyLine> New(int precision, unsigned char withTangents, unsigned char withW);

  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }

  // The new vertex's number.
  int AddVertex(const MekMathPoint& position);
  bool IsDoublePrecision() const { return _Double; }

  int GetNbVertices() const override { return static_cast<int>(_Positions.size() / 3); }
  int GetFirstVertex() const override { return GetNbVertices() > 0 ? 1 : 0; }
  int GetLastVertex() const override { return GetNbVertices(); }
  int GetNextVertex(int vertex) const override { return vertex >= 1 && vertex < GetNbVertices() ? vertex + 1 : 0; }
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;
  MekStatus SetVertexPosition(int vertex, const MekMathPoint& position) override;
  MekStatus SetVertexW(int vertex, double w) { return _VertexData.SetW(vertex, w); }

  // A new layer over the positions, which keeps the line alive.
  MekStatus GetVertexFloatPositionConstLayer(MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const;
  MekStatus GetVertexTangentConstLayer(MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const override;
  MekStatus GetVertexTangentLayer(MekRef<MekIPolyCurveVertexTangentLayer>& layer) override;
  MekStatus GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const override;

  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  MekStatus Accept(MekPolyCurveConstVisitor& visitor) const override;

 private:
  MekPolyLine(bool isDouble, bool withTangents, bool withW) : _Double(isDouble), _VertexData(withTangents, withW) {}

  void Store(std::size_t at, const MekMathPoint& position);

  bool _Double = false;
  std::vector<double> _Positions;
  MekPolyCurveVertexData _VertexData{false, false};
  MekRef<MekIPolySupport> _Support;
};
