#pragma once

#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/body/MekMapOfCellToPolyObject.h"

// The surface vertex lines of edges, counted as MekMapOfCellToPolyObject counts.
class MekMapOfEdgeToPolySurfaceVertexLine final
    : public MekTypedMapOfCellToPolyObject<MekEdge, MekIPolySurfaceVertexLine> {
 public:
  using MekTypedMapOfCellToPolyObject::MekTypedMapOfCellToPolyObject;
};
