/*
 * Finds a vertex's point in a supplied mesh by way of an edge that ends there, as the interface
 * lists points along edges.
 */
#include "tessellation/store/MekTessFaceQueryInterface.h"

#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"

namespace {

MekEdge* FirstEdgeAt(const MekFace& face, const MekVertex& vertex) {
  for (const MekBoundary& boundary : face.GetBoundaries())
    for (const MekOrientedCell& use : boundary._Domain->GetCells()) {
      MekEdge* edge = MekCast<MekEdge>(use._Cell);
      if (edge && (edge->GetStartVertex() == &vertex || edge->GetEndVertex() == &vertex)) return edge;
    }
  return nullptr;
}

}  // namespace

void MekTessFaceQueryInterface::GetVertexPt(MekVertex& vertex, int& point) const {
  point = -1;
  const MekFace* face = GetFaceInQuestion();
  MekEdge* edge = face ? FirstEdgeAt(*face, vertex) : nullptr;
  if (!edge) return;

  int count = 0;
  unsigned char sense = 0;
  GetNumEdgePts(*edge, count, sense);
  // With 5 points and sense 0, the start vertex of an open edge is at rank 4. A closed edge has
  // the vertex at both ends and gives rank 0.
  const bool comesFirst = &vertex == (sense != 0 ? edge->GetStartVertex() : edge->GetEndVertex());
  double w = 0;
  GetEdgePt(*edge, comesFirst ? 0 : count - 1, point, w);
}
