/*
 * Leads from poly objects back to what they were made from: a surface, curve or point to its
 * topology cell, and a poly body to its tessellated body. The cell lookups ask the object for its
 * support and narrow that step by step to the kind that knows a cell. Outputs are cleared first,
 * so a caller can test the pointer, which says more than the status.
 */
#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekPolyBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekPolyLookups.h"
#include "tessellation/body/MekTessPolyBodyAttributes.h"

// Returns the status of GetSupport even when the support leads to no face, where the edge and
// vertex lookups return S_FALSE. Success therefore does not imply a face.
MekStatus MekPolyGetFace(const MekIPolySurface& surface, MekFace*& face) {
  face = nullptr;
  MekRef<MekIPolySupport> support;
  const MekStatus status = surface.GetSupport(support);
  const MekIPolySurfaceSupport* const surfaceSupport = support ? support->CastAsSurface() : nullptr;
  const MekIPolyRIXFace* const rixFace = surfaceSupport ? surfaceSupport->CastAsRIXFace() : nullptr;
  if (rixFace) face = rixFace->GetFace();
  return status;
}

MekStatus MekPolyGetEdge(const MekIPolyCurve& curve, MekEdge*& edge) {
  edge = nullptr;
  MekRef<MekIPolySupport> support;
  const MekStatus status = curve.GetSupport(support);
  if (!support) return status;
  const MekIPolyCurveSupport* const curveSupport = support->CastAsCurve();
  const MekIPolyRIXEdge* const rixEdge = curveSupport ? curveSupport->CastAsRIXEdge() : nullptr;
  // There is a support, but not one of an edge. S_FALSE is a success code, so a check for failure
  // alone does not notice it.
  if (!rixEdge) return S_FALSE;
  edge = rixEdge->GetEdge();
  return S_OK;
}

MekStatus MekPolyGetVertex(const MekIPolyPoint& point, MekVertex*& vertex) {
  vertex = nullptr;
  MekRef<MekIPolySupport> support;
  const MekStatus status = point.GetSupport(support);
  if (!support) return status;
  const MekIPolyPointSupport* const pointSupport = support->CastAsPoint();
  const MekIPolyRIXVertex* const rixVertex = pointSupport ? pointSupport->CastAsRIXVertex() : nullptr;
  if (!rixVertex) return S_FALSE;
  vertex = rixVertex->GetVertex();
  return S_OK;
}

// Finds the kind of the object by trying the casts in turn. The typed locals are needed because a
// MekCell* cannot bind to a MekFace*& or its like.
MekStatus MekPolyGetCell(const MekPolyRefCounted& object, MekCell*& cell) {
  cell = nullptr;
  if (const auto* surface = dynamic_cast<const MekIPolySurface*>(&object)) {
    MekFace* face = nullptr;
    const MekStatus status = MekPolyGetFace(*surface, face);
    cell = face;
    return status;
  }
  if (const auto* curve = dynamic_cast<const MekIPolyCurve*>(&object)) {
    MekEdge* edge = nullptr;
    const MekStatus status = MekPolyGetEdge(*curve, edge);
    cell = edge;
    return status;
  }
  if (const auto* point = dynamic_cast<const MekIPolyPoint*>(&object)) {
    MekVertex* vertex = nullptr;
    const MekStatus status = MekPolyGetVertex(*point, vertex);
    cell = vertex;
    return status;
  }
  return S_FALSE;
}

MekStatus MekPolyGetTessBody(const MekPolyBody& body, MekHZKTessBody*& tessBody) {
  tessBody = nullptr;
  MekRef<MekIPolyBodyAttributes> attributes;
  const MekStatus status = body.GetAttributes(attributes);
  const MekTessPolyBodyAttributes* const ours = MekTessPolyBodyAttributes::Cast(attributes.Get());
  // A failed query keeps its own status; a successful one without attributes of our kind becomes
  // S_FALSE.
  if (!ours) return MekFailed(status) ? status : S_FALSE;
  tessBody = &ours->GetTessBody();
  // The caller receives a reference of its own and has to release it.
  tessBody->AddRef();
  return status;
}
