/*
 * Clears what edges and vertices hold of a face's mesh, so that the faces can be deleted while
 * those edges and vertices live on.
 */
#include "tessellation/run/FaceRemoval.h"

#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/edge/MekTessEdge.h"

void DetachFromEdgesAndVertices(const MekTessFace& face) {
  for (MekTessEdge* edge : face.Edges()) {
    // Both uses of the edge are freed, without asking which face holds them.
    for (const int use : {1, 2}) edge->SetContourEdge(use, nullptr, nullptr, nullptr, MekTessEdgeUse::kNoSense);
    for (MekTessVertex* vertex : {edge->GetStartVertex(), edge->GetEndVertex()})
      if (vertex) vertex->SetPointFace(nullptr);
  }
  for (MekTessVertex* vertex : face.InnerVertices())
    if (vertex) vertex->SetPointFace(nullptr);
}

void DeleteAllFaces(MekTessContainer& container) {
  for (const auto& face : container.GetListTessFaces()) DetachFromEdgesAndVertices(*face);
  container.ResetFacesForLocalTessellation();
}
