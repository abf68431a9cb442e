/*
 * Collects faces and edges in the implementation, which works on them at the next run. The
 * constructors build on one another: the sag and angle first, then the configuration if there is
 * one, then the aggregating body, and the cell last. The order matters because applying a
 * configuration discards the input given before it.
 */
#include "tessellation/frontend/MekCellTessellator.h"

#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/frontend/MekTessellatorImplementation.h"

MekCellTessellator::MekCellTessellator(double sag, double angle) : MekTessTopologyFrontEnd(sag, angle) {}

MekCellTessellator::MekCellTessellator(MekBody* agregatingBody, double sag, double angle)
    : MekCellTessellator(sag, angle) {
  _Implementation->SetAgregatingBodyForFaces(agregatingBody);
}

MekCellTessellator::MekCellTessellator(MekCell* cell, double sag, double angle) : MekCellTessellator(sag, angle) {
  AddCell(cell);
}

MekCellTessellator::MekCellTessellator(MekBody* agregatingBody, MekCell* cell, double sag, double angle)
    : MekCellTessellator(agregatingBody, sag, angle) {
  AddCell(cell);
}

void MekCellTessellator::AddFace(MekFace* face) { _Implementation->AddFace(face); }

void MekCellTessellator::AddEdge(MekEdge* edge) { _Implementation->AddEdge(edge); }

// Sorts the cell by its type at run time. A cell that is neither an edge nor a face fails both
// casts and is passed over.
void MekCellTessellator::AddCell(MekCell* cell) {
  if (!cell) return MekRIXnull();
  if (MekEdge* edge = MekCast<MekEdge>(cell)) AddEdge(edge);
  if (MekFace* face = MekCast<MekFace>(cell)) AddFace(face);
}

void MekCellTessellator::SetOutputMode(MekTessOutputMode mode) { _Implementation->SetOutputMode(mode); }

const MekRIXVirtualMetaClass* MekCellTessellator::StaticMetaClass() {
  static constexpr MekRIXVirtualMetaClass kMetaClass{"MekCellTessellator", &MekRIXVirtual::kMetaClass};
  return &kMetaClass;
}

MekCellTessellatorInternal::MekCellTessellatorInternal(MekSoftwareConfiguration* configuration, double sag,
                                                       double angle)
    : MekCellTessellator(sag, angle) {
  // The result can be ignored: no body or cell has been given yet, so none has to be given again.
  Reconfigure(configuration, sag, angle);
}

MekCellTessellatorInternal::MekCellTessellatorInternal(MekSoftwareConfiguration* configuration, MekBody* agregatingBody,
                                                       double sag, double angle)
    : MekCellTessellatorInternal(configuration, sag, angle) {
  // Has to follow the delegated constructor, whose Reconfigure would drop a body that was set
  // earlier.
  _Implementation->SetAgregatingBodyForFaces(agregatingBody);
}

MekCellTessellatorInternal::MekCellTessellatorInternal(MekSoftwareConfiguration* configuration, MekCell* cell,
                                                       double sag, double angle)
    : MekCellTessellatorInternal(configuration, sag, angle) {
  AddCell(cell);
}

MekCellTessellatorInternal::MekCellTessellatorInternal(MekSoftwareConfiguration* configuration, MekBody* agregatingBody,
                                                       MekCell* cell, double sag, double angle)
    : MekCellTessellatorInternal(configuration, agregatingBody, sag, angle) {
  AddCell(cell);
}
