// A polyline or mesh that the caller already has travels to the mesh objects as an attribute on the modeller's cell.
// The operator remembers each attribute that it put there, so that it leaves the model as it found it.

#include <memory>
#include <utility>

#include "platform/math/MekMathSetOfPointsND.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/mesh/MekUsePolygonalAttr.h"
#include "tessellation/run/MekTessOperator.h"
#include "tessellation/sampling/known/MekTessEdgeCacheInterface.h"
#include "tessellation/store/MekTessEdgeQueryInterface.h"
#include "tessellation/store/MekTessFaceQueryInterface.h"

namespace {

using AttributeRecord = MekMap<const MekRIXAttribute*, MekCell*>;

// False when there is no cell or it refuses; the attribute is then gone, and its query with it.
bool PutAndRecord(MekCell* cell, std::unique_ptr<MekRIXAttribute> attribute, AttributeRecord& record) {
  const MekRIXAttribute* accepted = cell ? cell->PutAttribute(std::move(attribute)) : nullptr;
  if (accepted) record.Insert(accepted, cell);
  return accepted != nullptr;
}

void RemoveRecorded(AttributeRecord& record) {
  for (const auto& [attribute, cell] : record) cell->RemoveAttribute(attribute);
  record.RemoveAll();
}

// Removes the polylines that others left on the edge, and tells whether a recorded one is there.
bool KeepOnlyRecordedPolylines(MekEdge& edge, const AttributeRecord& record) {
  bool isKnown = false;
  for (const MekRIXAttribute* attribute : edge.GetAttributes(MekEdgeUsePolygonalAttr::_UAID)) {
    if (record.Contains(attribute))
      isKnown = true;
    else
      edge.RemoveAttribute(attribute);
  }
  return isKnown;
}

// The points of a known mesh along one of its edges, in the edge's own direction; null when it has none.
std::unique_ptr<MekTessEdgeQueryInterface> ExtractPolyline(const MekTessFaceQueryInterface& mesh, MekEdge& edge) {
  int count = 0;
  unsigned char sameSense = 0;
  mesh.GetNumEdgePts(edge, count, sameSense);
  if (count <= 0) return nullptr;

  MekMathSetOfPointsND points(3, count), parameters(1, count);
  for (int i = 0; i < count; ++i) {
    int point = 0;
    double parameter = 0.0, position[3] = {};
    mesh.GetEdgePt(edge, sameSense ? i : count - 1 - i, point, parameter);
    mesh.GetPtCoord(point, position);
    points.AddPoint(position);
    parameters.AddPoint(&parameter);
  }
  return std::make_unique<MekTessEdgeCacheInterface>(edge, points, parameters);
}

}  // namespace

void MekTessOperator::AddEdgeKnown(MekEdge* edge, MekTessEdgeQueryInterface* query) {
  std::unique_ptr<MekTessEdgeQueryInterface> owned(query);
  PutAndRecord(edge, std::make_unique<MekEdgeUsePolygonalAttr>(std::move(owned)), _KnownEdges);
  AddEdge(edge);
}

void MekTessOperator::AddFaceKnown(MekFace* face, MekTessFaceQueryInterface* query) {
  std::unique_ptr<MekTessFaceQueryInterface> owned(query);
  if (query && PutAndRecord(face, std::make_unique<MekFaceUsePolygonalAttr>(std::move(owned)), _KnownFaces))
    AddEdgesOfKnownFace(*face, *query);
  AddFace(face);
}

void MekTessOperator::AddEdgesOfKnownFace(const MekFace& face, const MekTessFaceQueryInterface& mesh) {
  for (const MekBoundary& boundary : face.GetBoundaries()) {
    for (const MekOrientedCell& use : boundary._Domain->GetCells()) {
      MekEdge* edge = MekCast<MekEdge>(use._Cell);
      if (!edge || KeepOnlyRecordedPolylines(*edge, _KnownEdges)) continue;
      if (auto polyline = ExtractPolyline(mesh, *edge)) AddEdgeKnown(edge, polyline.release());
    }
  }
}

void MekTessOperator::CleanupEdgeAttr() { RemoveRecorded(_KnownEdges); }

void MekTessOperator::CleanupFaceAttr() { RemoveRecorded(_KnownFaces); }
