// A cached edge polyline read in place. Tangents come from the cache when it has them; otherwise they are computed
// on the edge's curve at each vertex's W, turned to run with the edge when the edge runs against its curve.

#include "tessellation/body/MekTessPolyLine.h"

#include <new>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/polyhedral/MekPolyVisitors.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/body/MekPolyRIXEdgeSupport.h"
#include "tessellation/body/MekTessCacheLayers.h"
#include "tessellation/body/MekTessConstTools.h"

namespace {

// Makes a layer and hands it out under its interface. The caller picks the status for lack of
// memory, as the layers differ in it: S_FALSE for positions, E_OUTOFMEMORY for W and tangents.
template <class Interface, class Layer, class... Arguments>
MekStatus HandOut(MekRef<Interface>& layer, MekStatus failure, Arguments&&... arguments) {
  layer = MekRef<Interface>::Adopt(new (std::nothrow) Layer(std::forward<Arguments>(arguments)...));
  return layer ? S_OK : failure;
}

void ComputeTangents(const MekEdge& edge, const MekIPolyCurveVertexWConstLayer& ws, int vertexCount,
                     MekTessComputedCurveVertexTangentLayer& tangents) {
  short orientation = 2;
  const MekEdgeCurve* const curve = edge.GetCurveWithOrientation(&orientation);
  // Without a curve, the tangents stay as the layer's constructor left them.
  if (!curve) return;
  // Only -1 turns the tangents; the starting value 2, like any other, counts as running with the
  // curve.
  const double sense = orientation == -1 ? -1 : 1;
  for (int vertex = 1; vertex <= vertexCount; ++vertex) {
    double w = 0;
    ws.Get(vertex, w);
    MekCrvEvalLocal local;
    curve->Eval(curve->CreateParam(w), MekCrvEvalCommand(MekCrvEvalCommand::EvalFirstDerivative), local);
    MekMathVector derivative = local.GetFirstDerivative();
    // Removes the speed of the parametrisation, leaving the direction. A derivative of (0, 0, 4)
    // on an edge that runs against its curve becomes (0, 0, -1).
    derivative.Normalize();
    tangents.Set(vertex, sense * derivative);
  }
}

}  // namespace

int MekTessCachedCurve::GetNbVertices(const MekTessEdgeDataCache& data) {
  // Three floats make a vertex, so 12 floats give 4 vertices. Empty data gives 0.
  return static_cast<int>(data._Positions.size() / 3);
}

MekStatus MekTessCachedCurve::GetVertexPosition(const MekTessEdgeDataCache& data, int vertex, MekMathPoint& position) {
  // Vertices count from 1. This test keeps the index below within the array, and on failure the
  // position is left untouched.
  if (vertex < 1 || vertex > GetNbVertices(data)) return E_FAIL;
  // Vertex 3 starts at float 6. The product is taken in std::size_t, so it cannot overflow an int.
  const float* const xyz = &data._Positions[3 * std::size_t(vertex - 1)];
  position = MekMathPoint(xyz[0], xyz[1], xyz[2]);
  return S_OK;
}

MekStatus MekTessCachedCurve::GetVertexPositionConstLayer(const MekTessEdgeDataCache& data,
                                                          MekRef<MekIPolyCurveVertexPositionConstLayer>& layer) {
  layer = {};
  // S_FALSE with a null layer tells that the data has no positions, which is not an error.
  if (data._DoublePositions.empty() && data._Positions.empty()) return S_FALSE;
  const std::span<const double> doubles = data._DoublePositions;
  // Just one of the two spans has content: doubles win when the cache has them. GetVertexPosition
  // reads the floats in either case, so the layer can be more precise than it. Both spans view the
  // cache's arrays without copying.
  const std::span<const float> floats =
      doubles.empty() ? std::span<const float>(data._Positions) : std::span<const float>();
  const MekStatus status = HandOut<MekIPolyCurveVertexPositionConstLayer, MekTessCacheCurveVertexPositionLayer>(
      layer, S_FALSE, data, doubles, floats);
  return status;
}

MekStatus MekTessCachedCurve::GetVertexWConstLayer(const MekTessEdgeDataCache& data,
                                                   MekRef<MekIPolyCurveVertexWConstLayer>& layer) {
  layer = {};
  if (data._Ws.empty()) return S_FALSE;
  return HandOut<MekIPolyCurveVertexWConstLayer, MekTessCacheCurveVertexWLayer>(layer, E_OUTOFMEMORY, data,
                                                                                std::span<const double>(data._Ws));
}

MekStatus MekTessCachedCurve::GetVertexTangentConstLayer(const MekIPolyCurve& curve, const MekEdge& edge,
                                                         const MekTessEdgeDataCache& data,
                                                         MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) {
  layer = {};
  if (!data._Tangents.empty())
    return HandOut<MekIPolyCurveVertexTangentConstLayer, MekTessCacheCurveVertexTangentLayer>(
        layer, E_OUTOFMEMORY, data, std::span<const float>(data._Tangents));
  MekRef<MekIPolyCurveVertexWConstLayer> ws;
  // The curve is asked for its W layer rather than the data, so the tangents follow whichever
  // curve object was passed in.
  const MekStatus wStatus = curve.GetVertexWConstLayer(ws);
  // Without W values there is nowhere to evaluate the edge's curve, and the status that explains
  // their absence goes back with a null layer.
  if (!ws) return wStatus;
  const int vertexCount = curve.GetNbVertices();
  if (vertexCount == 0) return S_FALSE;
  auto computed = MekRef<MekTessComputedCurveVertexTangentLayer>::Adopt(
      new (std::nothrow) MekTessComputedCurveVertexTangentLayer(vertexCount));
  if (!computed) return E_OUTOFMEMORY;
  ComputeTangents(edge, *ws, vertexCount, *computed);
  // This takes a reference of its own; the one in computed is dropped on return, leaving the
  // caller's as the sole one.
  layer = MekRef<MekIPolyCurveVertexTangentConstLayer>(computed.Get());
  return wStatus;
}

int MekTessPolyLine::GetNbVertices() const { return MekTessCachedCurve::GetNbVertices(*_Data); }

int MekTessPolyLine::GetNextVertex(int vertex) const {
  // 0 stands for no vertex. With 5 vertices, the next of 4 is 5, and the next of 5, of 0 or of 6
  // is 0.
  return vertex >= 1 && vertex < GetNbVertices() ? vertex + 1 : 0;
}

int MekTessPolyLine::GetPreviousVertex(int vertex) const {
  // The first vertex needs no case of its own, as 1 - 1 is already 0. The last vertex is allowed
  // here, unlike in GetNextVertex.
  return vertex >= 1 && vertex <= GetNbVertices() ? vertex - 1 : 0;
}

MekStatus MekTessPolyLine::GetVertexIterator(MekRef<MekIPolyCurveVertexIterator>& iterator) const {
  iterator = MekRef<MekIPolyCurveVertexIterator>::Adopt(new (std::nothrow) MekTessCacheCurveVertexIterator(*this));
  return iterator ? S_OK : E_OUTOFMEMORY;
}

MekStatus MekTessPolyLine::GetVertexPositionConstLayer(MekRef<MekIPolyCurveVertexPositionConstLayer>& layer) const {
  return MekTessCachedCurve::GetVertexPositionConstLayer(*_Data, layer);
}

MekStatus MekTessPolyLine::GetVertexTangentConstLayer(MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const {
  // Passes itself as the curve, so the W values for computed tangents come from its own
  // GetVertexWConstLayer.
  return MekTessCachedCurve::GetVertexTangentConstLayer(*this, *_Edge, *_Data, layer);
}

MekStatus MekTessPolyLine::GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const {
  return MekTessCachedCurve::GetVertexWConstLayer(*_Data, layer);
}

MekStatus MekTessPolyLine::GetSupport(MekRef<MekIPolySupport>& support) const {
  // Each call makes a new support on the edge. It is what lets a caller get back from the polyline
  // to the modeller edge.
  support = MekRef<MekIPolySupport>::Adopt(new (std::nothrow) MekPolyRIXEdgeSupport(*_Edge));
  return support ? S_OK : E_OUTOFMEMORY;
}

// The visitor's overload for this class is chosen here, which is how the const tools learn what
// kind of curve they were given.
MekStatus MekTessPolyLine::Accept(MekPolyCurveConstVisitor& visitor) const { return visitor.VisitConst(*this); }

const MekIPolyCurveConstTools& MekTessPolyLine::GetConstTools() const { return MekTessCurveConstTools::Get(); }

MekStatus MekTessPolyLine::GetVertexPosition(int vertex, MekMathPoint& position) const {
  return MekTessCachedCurve::GetVertexPosition(*_Data, vertex, position);
}
