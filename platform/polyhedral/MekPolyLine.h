#pragma once

#include <span>
#include <vector>

#include "platform/polyhedral/MekIPolyCurve.h"

// The modeller's polyline: positions in single precision, numbered from 1, and an optional support.
class MekPolyLine final : public MekIPolyCurve {
 public:
  explicit MekPolyLine(std::span<const MekMathPoint> points);

  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }

  int GetNbVertices() const override { return static_cast<int>(_Positions.size() / 3); }
  int GetFirstVertex() const override { return GetNbVertices() > 0 ? 1 : 0; }
  int GetLastVertex() const override { return GetNbVertices(); }
  int GetNextVertex(int vertex) const override { return vertex >= 1 && vertex < GetNbVertices() ? vertex + 1 : 0; }
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;
  MekStatus SetVertexPosition(int vertex, const MekMathPoint& position) override;

  // A new layer over the positions, which keeps the line alive.
  MekStatus GetVertexFloatPositionConstLayer(MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const;

  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  MekStatus Accept(MekPolyCurveConstVisitor& visitor) const override;

  std::span<const float> GetFloatPositions() const { return _Positions; }

 private:
  std::vector<float> _Positions;
  MekRef<MekIPolySupport> _Support;
};
