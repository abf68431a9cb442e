#pragma once

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/polyhedral/MekPolyBaseConst.h"

class MekEdge;

// Walks the vertices of a cached curve (a MekTessPolyLine or a MekTessPolyMeshVertexLine) from vertex 1 by the
// curve's next-vertex query; ended at 0. Keeps the curve alive.
class MekTessCacheCurveVertexIterator final : public MekIPolyCurveVertexIterator {
 public:
  explicit MekTessCacheCurveVertexIterator(const MekIPolyCurve& curve) : _Curve(&curve) {}

  void Begin() override { _Current = _Curve->GetFirstVertex(); }
  bool End() const override { return _Current == 0; }
  int Get() const override { return _Current; }
  void Next() override { _Current = _Curve->GetNextVertex(_Current); }

 private:
  MekRef<const MekIPolyCurve> _Curve;
  int _Current = 1;
};

// The cached polyline of an edge as a constant poly curve. It reads the edge's data cache in place, on which it holds
// one reference: vertex i of n (the count of float positions) is entries 3i - 3 to 3i - 1 of the position arrays and
// entry i - 1 of the Ws.
class MekTessPolyLine final : public MekPolyCurveBaseConst {
 public:
  MekTessPolyLine(MekEdge& edge, const MekTessEdgeDataCache& data) : _Edge(&edge), _Data(&data) {}

  MekEdge* GetEdge() const { return _Edge; }
  const MekTessEdgeDataCache& GetEdgeData() const { return *_Data; }

  int GetNbVertices() const override;
  int GetFirstVertex() const override { return 1; }
  int GetLastVertex() const override { return GetNbVertices(); }
  int GetNextVertex(int vertex) const override;
  int GetPreviousVertex(int vertex) const override;
  MekStatus GetVertexIterator(MekRef<MekIPolyCurveVertexIterator>& iterator) const override;
  MekStatus GetVertexPositionConstLayer(MekRef<MekIPolyCurveVertexPositionConstLayer>& layer) const override;
  MekStatus GetVertexTangentConstLayer(MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const override;
  MekStatus GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const override;
  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  bool IsClosed() const override { return false; }
  MekStatus Accept(MekPolyCurveConstVisitor& visitor) const override;
  const MekIPolyCurveConstTools& GetConstTools() const override;
  // The float position widened; E_FAIL without float positions.
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;

 private:
  MekEdge* _Edge;
  MekRef<const MekTessEdgeDataCache> _Data;
};

// What a cached curve over edge data does, shared by MekTessPolyLine and MekTessPolyMeshVertexLine.
namespace MekTessCachedCurve {
// The number of float positions.
int GetNbVertices(const MekTessEdgeDataCache& data);
MekStatus GetVertexPosition(const MekTessEdgeDataCache& data, int vertex, MekMathPoint& position);
MekStatus GetVertexPositionConstLayer(const MekTessEdgeDataCache& data,
                                      MekRef<MekIPolyCurveVertexPositionConstLayer>& layer);
MekStatus GetVertexWConstLayer(const MekTessEdgeDataCache& data, MekRef<MekIPolyCurveVertexWConstLayer>& layer);
// The cached tangents, or else tangents computed on the edge's curve at the Ws of the curve's vertices.
MekStatus GetVertexTangentConstLayer(const MekIPolyCurve& curve, const MekEdge& edge, const MekTessEdgeDataCache& data,
                                     MekRef<MekIPolyCurveVertexTangentConstLayer>& layer);
}  // namespace MekTessCachedCurve
