#pragma once

#include "platform/polyhedral/MekPolyBody.h"

// The tag of the object behind a poly object, read from its support (GetID): S_OK and the tag; the support query's
// result with 0 when there is no support, E_FAIL with 0 when the support has no tag.
MekStatus MekPolyGetID(const MekIPolySurface& surface, unsigned int& id);
MekStatus MekPolyGetID(const MekIPolyCurve& curve, unsigned int& id);
MekStatus MekPolyGetID(const MekIPolyPoint& point, unsigned int& id);

// 1 when the surface's support says that it lies on a plane; 0 without a surface support.
unsigned char MekPolyIsPlanar(const MekIPolySurface& surface);

// A curve of the edge (its first one), and a point of the vertex (its first one); null when there is none. Not
// counted: the cell holds them.
MekIPolyCurve* MekPolyGetACurve(const MekPolyEdge& edge);
MekIPolyPoint* MekPolyGetAPoint(const MekPolyVertex& vertex);

class MekPolyBodyUtil {
 public:
  // The edge's line of vertices on that mesh, or the vertex's vertex of that mesh; null when it has none. Not counted.
  static MekIPolySurfaceVertexLine* GetCurve(const MekIPolySurface& surface, const MekPolyEdge& edge);
  static MekIPolySurfaceVertex* GetPoint(const MekIPolySurface& surface, const MekPolyVertex& vertex);
};
