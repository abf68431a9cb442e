#pragma once

#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekMapOfCellToPolyObject.h"

// The curve vertices of vertices, counted as MekMapOfCellToPolyObject counts. A curve vertex is a poly point.
class MekMapOfVertexToPolyCurveVertex final : public MekTypedMapOfCellToPolyObject<MekVertex, MekIPolyPoint> {
 public:
  using MekTypedMapOfCellToPolyObject::MekTypedMapOfCellToPolyObject;
};
