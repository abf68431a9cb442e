// The poly storages of edge uses, wire edges and vertices. Each builds one polyhedral object with a support that
// leads back to its modeller cell; numbers that come in count from 0 and the objects count from 1.

#include <new>

#include "platform/model/MekMathPolyBuffers.h"
#include "tessellation/body/MekPolyRIXEdgeSupport.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"
#include "tessellation/rebuild/MekRIXUVTessPolyCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyLineStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshVertexStorage.h"

namespace {

// A null pointer gives a default-constructed vector, so a single-entry tangent setter still writes
// its entry when it has no tangent to give.
MekMathVector VectorOf(const double* xyz) { return xyz ? MekMathVector(xyz) : MekMathVector(); }

// Takes the asked-for layers of a new curve and attaches its edge support. False, with the layers let go, when
// any of them cannot be made: the storage then holds no curve.
template <class Curve>
bool EquipCurve(Curve& curve, MekEdge* edge, bool withWs, bool withTangents,
                MekRef<MekIPolyCurveVertexTangentLayer>& tangents, MekRef<MekIPolyCurveVertexWLayer>& ws) {
  // A layer that was not asked for counts as made and its reference stays null. That null is what
  // the storages test later: the single-entry setters fail on it and the bulk updates skip it.
  bool made = (!withTangents || MekSucceeded(curve.GetVertexTangentLayer(tangents))) &&
              (!withWs || MekSucceeded(curve.GetVertexWLayer(ws)));
  // An edge is optional: without one the curve gets no support and still counts as made.
  if (made && edge) {
    const auto support = MekRef<MekIPolySupport>::Adopt(new (std::nothrow) MekPolyRIXEdgeSupport(*edge));
    curve.SetSupport(support.Get());
    made = static_cast<bool>(support);
  }
  // The references are the storage's own members. Left set, they would let the tangent and W
  // setters, which test only their layer, write to a curve the storage does not hold.
  if (!made) {
    tangents = {};
    ws = {};
  }
  return made;
}

// Sets the tangent and the W of entries from the first one on, where the arrays and the layers exist.
MekStatus UpdateEntries(MekIPolyCurveVertexTangentLayer* tangentLayer, MekIPolyCurveVertexWLayer* wLayer,
                        int firstEntry, int count, const double* tangents, const double* ws) {
  for (int k = 0; k < count; ++k) {
    // Entries count from 1 but the arrays start at the first updated entry, not at the start of
    // the curve. With firstEntry 4, k = 2 sets entry 7 from tangents[6..8] and ws[2].
    const int entry = firstEntry + 1 + k;
    if (tangents && tangentLayer)
      tangentLayer->Set(entry, MekMathVector(tangents + 3 * static_cast<std::ptrdiff_t>(k)));
    if (ws && wLayer) wLayer->Set(entry, ws[k]);
  }
  // A missing array or layer is no error here, unlike in the single-entry setters; a count of 0
  // changes nothing.
  return S_OK;
}

}  // namespace

MekRIXUVTessPolyCurveStorage::MekRIXUVTessPolyCurveStorage(MekEdge* edge,
                                                           const MekRIXUVTessPolyMeshStorage& meshStorage,
                                                           int vertexCount, bool withWs, bool withTangents) {
  // Without a mesh the line and its layers stay null, and the Store calls then return E_FAIL.
  const MekRef<MekPolyCompactMesh> mesh = meshStorage.GetPolyMesh();
  if (!mesh) return;
  auto line =
      MekRef<MekPolyCompactSurfaceVertexLine>::Adopt(MekPolyCompactSurfaceVertexLine::Create(*mesh, vertexCount));
  // The line is kept only once its layers and support are in place, so a non-null _Line means a
  // fully equipped one.
  if (line && EquipCurve(*line, edge, withWs, withTangents, _Tangents, _Ws)) _Line = std::move(line);
}

MekStatus MekRIXUVTessPolyCurveStorage::StoreCurveMeshVertex(int entry, int meshVertex) {
  if (!_Line) return E_FAIL;
  // The entry is not passed to the line, only checked against the number AddVertex returns, so
  // points must be stored in entry order. Entry 3 with mesh vertex 7 adds mesh vertex 8 and
  // succeeds only if it becomes point 4.
  return _Line->AddVertex(meshVertex + 1) == entry + 1 ? S_OK : E_FAIL;
}

MekStatus MekRIXUVTessPolyCurveStorage::AddMeshVertices(int firstEntry, int count, const int* meshVertices) {
  if (!_Line) return E_FAIL;
  // Stops at the first number that does not match; the points added until then stay in the line.
  for (int k = 0; k < count; ++k)
    if (_Line->AddVertex(meshVertices[k] + 1) != firstEntry + 1 + k) return E_FAIL;
  return S_OK;
}

MekStatus MekRIXUVTessPolyCurveStorage::StoreCurveVertexTangent(int entry, const double* tangent) {
  if (!_Tangents) return E_FAIL;
  return _Tangents->Set(entry + 1, VectorOf(tangent));
}

MekStatus MekRIXUVTessPolyCurveStorage::StoreCurveVertexW(int entry, double w) {
  if (!_Ws) return E_FAIL;
  return _Ws->Set(entry + 1, w);
}

// Positions are ignored because the points of this line are vertices of the mesh.
MekStatus MekRIXUVTessPolyCurveStorage::UpdateCurveVertices(int firstEntry, int count, const double* /*positions*/,
                                                            const double* tangents, const double* ws) {
  return UpdateEntries(_Tangents.Get(), _Ws.Get(), firstEntry, count, tangents, ws);
}

// The buffers hold their vectors in single precision, one for all with the single-vector flag.
MekStatus MekRIXUVTessPolyCurveStorage::UpdateCurveVertices(const MekMathPolyBuffers* buffers, int firstEntry) {
  if (!buffers) return E_FAIL;
  const auto& vectors = buffers->GetVertexVectors();
  const auto& ws = buffers->GetVertexWs();
  for (int k = 0; k < buffers->GetNbVertices(); ++k) {
    const int entry = firstEntry + 1 + k;
    // With one vector for all, every vertex reads from 0; otherwise vertex k = 2 reads floats 6 to
    // 8, which needs at least 9 in the array. A vertex beyond the end of an array keeps its entry
    // unchanged.
    const std::size_t at = buffers->HasSingleVector() ? 0 : 3 * static_cast<std::size_t>(k);
    if (_Tangents && at + 3 <= vectors.size())
      _Tangents->Set(entry, MekMathVector(vectors[at], vectors[at + 1], vectors[at + 2]));
    if (_Ws && static_cast<std::size_t>(k) < ws.size()) _Ws->Set(entry, ws[static_cast<std::size_t>(k)]);
  }
  return S_OK;
}

// This curve holds its own points, so it needs a vertex precision but no mesh storage.
MekRIXUVTessPolyLineStorage::MekRIXUVTessPolyLineStorage(MekEdge* edge, int vertexCount, bool withWs, bool withTangents,
                                                         bool doublePrecision) {
  auto line = MekRef<MekPolyLine>::Adopt(MekPolyLine::Create(vertexCount, doublePrecision));
  if (line && EquipCurve(*line, edge, withWs, withTangents, _Tangents, _Ws)) _Line = std::move(line);
}

MekStatus MekRIXUVTessPolyLineStorage::StoreCurveVertex(int vertex, const double* xyz) {
  if (!_Line) return E_FAIL;
  // A null position still adds a point, at MekMathO, so that the numbers of later vertices stay in
  // step.
  const MekMathPoint point = xyz ? MekMathPoint(xyz) : MekMathO;
  return _Line->AddVertex(point) == vertex + 1 ? S_OK : E_FAIL;
}

MekStatus MekRIXUVTessPolyLineStorage::StoreCurveVertexTangent(int vertex, const double* tangent) {
  if (!_Tangents) return E_FAIL;
  return _Tangents->Set(vertex + 1, VectorOf(tangent));
}

MekStatus MekRIXUVTessPolyLineStorage::StoreCurveVertexW(int vertex, double w) {
  if (!_Ws) return E_FAIL;
  return _Ws->Set(vertex + 1, w);
}

// Positions are not written here either; StoreCurveVertex gives each point its position when it
// adds it.
MekStatus MekRIXUVTessPolyLineStorage::UpdateCurveVertices(int firstVertex, int count, const double* /*positions*/,
                                                           const double* tangents, const double* ws) {
  return UpdateEntries(_Tangents.Get(), _Ws.Get(), firstVertex, count, tangents, ws);
}

MekRIXUVTessPolyMeshVertexStorage::MekRIXUVTessPolyMeshVertexStorage(MekVertex* vertex,
                                                                     const MekRIXUVTessPolyMeshStorage& meshStorage)
    : _Mesh(meshStorage.GetPolyMesh().Get()), _Vertex(vertex) {}

MekStatus MekRIXUVTessPolyMeshVertexStorage::StoreMeshVertex(int meshVertex) {
  // A storage takes one mesh vertex: a second call fails and leaves the first in place.
  if (_MeshVertex || !_Mesh || !_Vertex) return E_FAIL;
  auto built = MekRef<MekPolyMeshVertex>::Adopt(MekPolyMeshVertex::Create(*_Mesh, meshVertex + 1));
  if (!built) return E_FAIL;
  const auto support = MekRef<MekIPolySupport>::Adopt(new (std::nothrow) MekPolyRIXVertexSupport(*_Vertex));
  if (!support) return E_FAIL;
  built->SetSupport(support.Get());
  // Set last, so a failed attempt leaves the storage empty and the call can be made again.
  _MeshVertex = std::move(built);
  return S_OK;
}
