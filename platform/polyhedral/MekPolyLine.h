#pragma once

#include <span>
#include <vector>

#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekPolyCurveVertexData.h"
#include "platform/system/MekTemporaryArray.h"

// The modeller's polyline: positions in single precision, and in double precision too when it is made so, numbered
// from 1, and an optional support. It grows vertex by vertex. A line made with New has the tangent and W layers it was
// made with and no others; on any other line they are made when their writable forms are first asked for.
class MekPolyLine final : public MekIPolyCurve, public MekPooledOnRequest {
 public:
  // Single precision, without tangents and W.
  explicit MekPolyLine(std::span<const MekMathPoint> points);
  // An empty line with room for that many vertices; null without memory.
  static MekPolyLine* Create(int capacity, bool doublePrecision);
  // An empty line: precision 0 keeps single-precision positions, any other double; the two bytes add a tangent and
  // a W layer.
  static MekRef<MekPolyLine> New(int precision, unsigned char withTangents, unsigned char withW);

  // The number of the new vertex.
  int AddVertex(const MekMathPoint& position);
  bool IsDoublePrecision() const { return _DoublePrecision; }

  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }
  MekStatus ClearSupport() override {
    _Support = {};
    return S_OK;
  }

  int GetNbVertices() const override { return static_cast<int>(_Positions.size() / 3); }
  int GetFirstVertex() const override { return GetNbVertices() > 0 ? 1 : 0; }
  int GetLastVertex() const override { return GetNbVertices(); }
  int GetNextVertex(int vertex) const override { return vertex >= 1 && vertex < GetNbVertices() ? vertex + 1 : 0; }
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;
  MekStatus SetVertexPosition(int vertex, const MekMathPoint& position) override;
  MekStatus SetVertexW(int vertex, double w) { return _Data.SetW(vertex, w); }

  // A new layer over the positions, which keeps the line alive.
  MekStatus GetVertexFloatPositionConstLayer(MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const;

  MekStatus GetVertexTangentConstLayer(MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const override;
  MekStatus GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const override;
  MekStatus GetVertexTangentLayer(MekRef<MekIPolyCurveVertexTangentLayer>& layer) override;
  MekStatus GetVertexWLayer(MekRef<MekIPolyCurveVertexWLayer>& layer) override;

  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  MekStatus Accept(MekPolyCurveConstVisitor& visitor) const override;

  std::span<const float> GetFloatPositions() const { return _Positions; }
  MekPolyCurveVertexData& GetVertexData() { return _Data; }
  const MekPolyCurveVertexData& GetVertexData() const { return _Data; }

 private:
  MekPolyLine(int capacity, bool doublePrecision);

  std::vector<float> _Positions;
  bool _DoublePrecision = false;
  std::vector<double> _DoublePositions;
  MekPolyCurveVertexData _Data;
  // Whether the layers are only those the line was made with.
  bool _FixedLayers = false;
  MekRef<MekIPolySupport> _Support;
};
