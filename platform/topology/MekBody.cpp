/*
 * Takes in domains and files each cell they lead to once. AddCellsOf and AddCell call each other
 * down through the boundaries, and the orientation map both answers lookups and marks the cells
 * already met. The walk reads the topology as it stands at the call, so boundaries added to a
 * filed cell later do not reach the lists.
 */
#include "platform/topology/MekBody.h"

#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"

void MekBody::AddDomain(MekDomain& domain) {
  _Domains.push_back(&domain);
  // Loops of faces have dimension 1 too, but are met in AddCellsOf and so do not count as wires.
  if (domain.GetDimension() == 1) _Wires.push_back(&domain);
  AddCellsOf(domain);
}

void MekBody::AddCellsOf(MekDomain& domain) {
  if (domain.GetDimension() == 2) _Shells.push_back(&domain);
  for (const auto [cell, orientation] : domain.GetCells()) AddCell(*cell, orientation);
}

void MekBody::AddCell(MekCell& cell, short orientation) {
  // An edge shared by two faces keeps the orientation of its first use, and the walk does not go
  // below it again.
  if (!_Orientations.emplace(&cell, orientation).second) return;
  if (MekFace* face = MekCast<MekFace>(&cell)) {
    _Faces.push_back(face);
    face->NoteShellOrientation(orientation);
  }
  if (MekVertex* vertex = MekCast<MekVertex>(&cell)) _Vertices.push_back(vertex);
  if (MekEdge* edge = MekCast<MekEdge>(&cell)) {
    _Edges.push_back(edge);
    AddCell(*edge->GetStartVertex(), 1);
    AddCell(*edge->GetEndVertex(), -1);
  }
  for (const MekBoundary& boundary : cell.GetBoundaries()) AddCellsOf(*boundary._Domain);
}

short MekBody::GetOrientationOf(const MekCell& cell) const {
  const auto found = _Orientations.find(&cell);
  return found == _Orientations.end() ? 0 : found->second;
}

MekImplementationType MekBody::GetImplementationType() const {
  // The first face decides for the whole body, or the first vertex when there is no face; an empty
  // body is classic.
  const bool isPolyhedral = !_Faces.empty()
                                ? _Faces.front()->GetImplementationType() == MekPolyFaceImplementation
                                : !_Vertices.empty() && _Vertices.front()->GetPoint()->IsATypeOf(MekGeoPolyPointType);
  return isPolyhedral ? MekPolyBodyImplementation : MekClassicImplementation;
}

MekMathBox MekBody::GetBoundingBox() const {
  MekMathBox box;
  for (const MekDomain* domain : _Domains)
    for (const MekOrientedCell& use : domain->GetCells()) box.AddInside(use._Cell->GetBoundingBox());
  return box;
}
