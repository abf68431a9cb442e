/*
 * Copies meshes, curves, points and lines on a surface into concrete objects, element by element
 * through the source's interfaces. Vertices get new numbers in the target, so a mesh copy records
 * old to new and rewrites its triangles with that record. The same kind of map lets a surface
 * vertex line be copied afterwards onto the copied mesh, so the mesh must come first. A failure
 * stops the copy at once, and what was already added stays in the target.
 */
#include "platform/polyhedral/MekPolyMeshCopier.h"

#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyLine.h"
#include "platform/polyhedral/MekPolyMeshImpl.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"

namespace {

// The layers of a source mesh that a copy carries over, read once for all its vertices.
struct MeshLayers {
  MeshLayers(const MekIPolyMesh& from, const MekPolyMeshImpl& to) {
    // Only layers that the target can hold are asked for; the other references stay null, and
    // CopyVertex skips them.
    if (to.HasNormals()) from.GetVertexNormalConstLayer(_Normals);
    if (to.HasUVs()) from.GetVertexUVConstLayer(_UVs);
    from.GetReservedVertexCellLayer(_Cells);
  }

  MekStatus CopyVertex(const MekIPolyMesh& from, int vertex, MekPolyMeshImpl& to, int& copied) const {
    MekMathPoint position;
    if (const MekStatus status = from.GetVertexPosition(vertex, position); MekFailed(status)) return status;
    // The vertex must exist before its normal, UV and cell can be set. If one of the reads below
    // fails, it stays in the target and `copied` already holds its number.
    copied = to.AddVertex(position);
    if (_Normals) {
      MekMathVector normal;
      if (const MekStatus status = _Normals->Get(vertex, normal); MekFailed(status)) return status;
      to.SetNormal(copied, normal);
    }
    if (_UVs) {
      double u = 0, v = 0;
      if (const MekStatus status = _UVs->Get(vertex, u, v); MekFailed(status)) return status;
      to.SetUV(copied, u, v);
    }
    MekCell* cell = nullptr;
    // Cells are optional: a missing layer, a failed read or a null cell leaves the vertex without
    // one and does not fail the copy, unlike normals and UVs.
    if (_Cells && MekSucceeded(_Cells->Get(vertex, cell)) && cell) to.SetVertexCell(copied, cell);
    return S_OK;
  }

  MekRef<MekIPolySurfaceVertexNormalConstLayer> _Normals;
  MekRef<MekIPolySurfaceVertexUVLayer> _UVs;
  MekRef<MekIPolyVertexCellLayer> _Cells;
};

// The tangents and Ws of a source curve that a copy carries over into a line of either kind.
template <class Line>
MekStatus CopyCurveLayers(const MekIPolyCurve& from, int vertex, Line& to, int copied) {
  MekRef<MekIPolyCurveVertexWConstLayer> fromW, toW;
  // The target's const layer serves only to find out whether it has Ws; the value itself goes
  // through SetVertexW. Comparing with S_OK also turns away S_FALSE.
  if (to.GetVertexWConstLayer(toW) == S_OK && from.GetVertexWConstLayer(fromW) == S_OK && fromW) {
    double w = 0;
    if (const MekStatus status = fromW->Get(vertex, w); MekFailed(status)) return status;
    to.SetVertexW(copied, w);
  }
  MekRef<MekIPolyCurveVertexTangentConstLayer> fromTangents;
  MekRef<MekIPolyCurveVertexTangentLayer> toTangents;
  // The target is asked first, and for its writable form, because the tangent is set through that
  // layer. A missing layer on either side skips the tangents, while a failed read of an existing
  // one ends the copy.
  if (to.GetVertexTangentLayer(toTangents) == S_OK && from.GetVertexTangentConstLayer(fromTangents) == S_OK &&
      fromTangents) {
    MekMathVector tangent;
    if (const MekStatus status = fromTangents->Get(vertex, tangent); MekFailed(status)) return status;
    toTangents->Set(copied, tangent);
  }
  return S_OK;
}

void Record(MekMapOfIntToInt* map, int from, int to) {
  // Callers may pass null for a map that they do not need.
  if (map) map->Insert(from, to);
}

}  // namespace

MekStatus MekPolyMeshCopier::Copy(const MekIPolyMesh& from, MekPolyMeshImpl& to, MekMapOfIntToInt* vertexMap,
                                  MekMapOfIntToInt* triangleMap, bool withLayers) {
  MekRef<MekIPolySurfaceVertexIterator> vertices;
  if (MekFailed(from.GetVertexIterator(vertices)) || !vertices) return E_FAIL;
  // Kept apart from vertexMap, which may be null, because the triangles below need the new numbers
  // in every case.
  MekMapOfIntToInt copiedVertices;
  const MeshLayers layers(from, to);
  for (vertices->Begin(); !vertices->End(); vertices->Next()) {
    const int vertex = vertices->Get();
    int copied = 0;
    MekStatus status = S_OK;
    if (withLayers) {
      status = layers.CopyVertex(from, vertex, to, copied);
    } else {
      // Without layers only the position is carried over, even when the target has normals or UVs.
      MekMathPoint position;
      status = from.GetVertexPosition(vertex, position);
      if (MekSucceeded(status)) copied = to.AddVertex(position);
    }
    if (MekFailed(status)) return status;
    copiedVertices.Insert(vertex, copied);
    Record(vertexMap, vertex, copied);
  }

  MekRef<MekIPolyMeshTriangleIterator> triangles;
  if (MekFailed(from.GetTriangleIterator(triangles)) || !triangles) return E_FAIL;
  for (triangles->Begin(); !triangles->End(); triangles->Next()) {
    std::array<int, 3> corners{};
    if (const MekStatus status = from.GetTriangle(triangles->Get(), corners); MekFailed(status)) return status;
    for (int& corner : corners) {
      const int* copied = copiedVertices.Locate(corner);
      // A corner that the vertex iterator never gave has no copy, so the triangle cannot be built.
      // If vertices 4, 7, 9 became 1, 2, 3, the triangle (7, 9, 4) is added as (2, 3, 1).
      if (!copied) return E_FAIL;
      corner = *copied;
    }
    Record(triangleMap, triangles->Get(), to.AddTriangle(corners));
  }
  return S_OK;
}

MekStatus MekPolyMeshCopier::Copy(const MekIPolyMesh& from, int vertex, MekPolyMeshImpl& to, int& copied) {
  copied = 0;
  // Looks up the source's layers again on each call; the whole-mesh copy does it once. `copied`
  // stays 0 when the position cannot be read.
  return MeshLayers(from, to).CopyVertex(from, vertex, to, copied);
}

MekStatus MekPolyMeshCopier::Copy(const MekIPolyCurve& from, MekPolyLine& to, MekMapOfIntToInt* vertexMap) {
  // Vertex 0 means none: it ends the walk, and an empty curve that answers 0 as its first vertex
  // copies nothing and succeeds.
  for (int vertex = from.GetFirstVertex(); vertex != 0; vertex = from.GetNextVertex(vertex)) {
    MekMathPoint position;
    if (const MekStatus status = from.GetVertexPosition(vertex, position); MekFailed(status)) return status;
    const int copied = to.AddVertex(position);
    if (const MekStatus status = CopyCurveLayers(from, vertex, to, copied); MekFailed(status)) return status;
    Record(vertexMap, vertex, copied);
  }
  return S_OK;
}

MekStatus MekPolyMeshCopier::Copy(const MekIPolyPoint& from, MekPolyPoint& to) {
  MekMathPoint position;
  const MekStatus status = from.GetPosition(position);
  // A failed read leaves the target point as it was.
  if (MekSucceeded(status)) to.SetPosition(position);
  return status;
}

MekStatus MekPolyMeshCopier::Copy(const MekIPolySurfaceVertexLine& from, MekPolySurfaceVertexLine& to,
                                  const MekMapOfIntToInt& surfaceVertices) {
  for (int vertex = from.GetFirstVertex(); vertex != 0; vertex = from.GetNextVertex(vertex)) {
    // The line refers to vertices of its surface, so each is translated to its number on the
    // copied surface; one absent from the map ends the copy. No position is read here.
    const int* onCopy = surfaceVertices.Locate(from.GetSurfaceVertex(vertex));
    if (!onCopy) return E_FAIL;
    const int copied = to.AddVertex(*onCopy);
    if (const MekStatus status = CopyCurveLayers(from, vertex, to, copied); MekFailed(status)) return status;
  }
  return S_OK;
}
