#pragma once

#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekMapOfCellToPolyObject.h"

// The surface vertices of vertices, counted as MekMapOfCellToPolyObject counts.
class MekMapOfVertexToPolySurfaceVertex final : public MekTypedMapOfCellToPolyObject<MekVertex, MekIPolySurfaceVertex> {
 public:
  using MekTypedMapOfCellToPolyObject::MekTypedMapOfCellToPolyObject;
};
