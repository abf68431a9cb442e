// The growing surface vertex line and the mesh vertex.

#include <new>

#include "platform/polyhedral/MekPolyCompactSurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyMeshVertex.h"

MekPolyCompactSurfaceVertexLine* MekPolyCompactSurfaceVertexLine::Create(MekIPolySurface& surface, int capacity) {
  return new (std::nothrow) MekPolyCompactSurfaceVertexLine(surface, capacity);
}

MekPolyCompactSurfaceVertexLine* MekPolyCompactSurfaceVertexLine::New(MekIPolySurface& surface, int capacity,
                                                                      int withTangents, int withWs) {
  // Adopt takes over the new line's reference, so each early return below releases the line.
  auto line = MekRef<MekPolyCompactSurfaceVertexLine>::Adopt(Create(surface, capacity));
  if (!line) return nullptr;
  MekRef<MekIPolyCurveVertexTangentLayer> tangents;
  MekRef<MekIPolyCurveVertexWLayer> ws;
  // The layers are requested only for their effect on the line, and the local references go at the
  // return. One failed request gives up the whole line.
  if (withTangents && MekFailed(line->GetVertexTangentLayer(tangents))) return nullptr;
  if (withWs && MekFailed(line->GetVertexWLayer(ws))) return nullptr;
  return line.Detach();
}

MekPolyCompactSurfaceVertexLine::MekPolyCompactSurfaceVertexLine(MekIPolySurface& surface, int capacity)
    : _Surface(&surface) {
  // Capacity is only a hint. A negative one must not reach the cast, where it would become a huge
  // size and make reserve throw.
  if (capacity > 0) _Vertices.reserve(static_cast<std::size_t>(capacity));
}

int MekPolyCompactSurfaceVertexLine::AddVertex(int surfaceVertex) {
  // Surface vertices count from 1, so 0 is free to mean refused here and no such vertex in
  // GetVertexPosition.
  if (surfaceVertex < 1) return 0;
  _Vertices.push_back(surfaceVertex);
  // Grows the layer data in step with _Vertices, so that both keep one entry for each vertex.
  _Data.Append();
  return GetNbVertices();
}

MekStatus MekPolyCompactSurfaceVertexLine::GetVertexPosition(int vertex, MekMathPoint& position) const {
  const int onSurface = GetSurfaceVertex(vertex);
  return onSurface == 0 ? E_FAIL : _Surface->GetVertexPosition(onSurface, position);
}

MekStatus MekPolyCompactSurfaceVertexLine::GetVertexTangentConstLayer(
    MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const {
  // One helper serves both kinds of getter and takes a non-const line, hence the cast; the const
  // getters pass false where the writable ones pass true.
  return MekPolyHandOutTangentLayer(const_cast<MekPolyCompactSurfaceVertexLine&>(*this), false, layer);
}

MekStatus MekPolyCompactSurfaceVertexLine::GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const {
  return MekPolyHandOutWLayer(const_cast<MekPolyCompactSurfaceVertexLine&>(*this), false, layer);
}

MekStatus MekPolyCompactSurfaceVertexLine::GetVertexTangentLayer(MekRef<MekIPolyCurveVertexTangentLayer>& layer) {
  return MekPolyHandOutTangentLayer(*this, true, layer);
}

MekStatus MekPolyCompactSurfaceVertexLine::GetVertexWLayer(MekRef<MekIPolyCurveVertexWLayer>& layer) {
  return MekPolyHandOutWLayer(*this, true, layer);
}

MekStatus MekPolyCompactSurfaceVertexLine::GetSupport(MekRef<MekIPolySupport>& support) const {
  support = _Support;
  // Having no support is not a failure: the caller gets S_FALSE and a null reference.
  return support ? S_OK : S_FALSE;
}

MekPolyMeshVertex* MekPolyMeshVertex::Create(MekIPolyMesh& mesh, int vertex) {
  return new (std::nothrow) MekPolyMeshVertex(mesh, vertex);
}
