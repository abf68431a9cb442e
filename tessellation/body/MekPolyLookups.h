#pragma once

#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySurface.h"

class MekCell;
class MekHZKTessBody;
class MekPolyBody;

// From a polyhedral object back to its modeller cell, through its support. Each writes null first.

// The support query's result, with the face when the support is a face support.
MekStatus MekPolyGetFace(const MekIPolySurface& surface, MekFace*& face);
// The support query's failure or S_FALSE without a support; else S_OK with the edge of an edge support, S_FALSE for
// another one.
MekStatus MekPolyGetEdge(const MekIPolyCurve& curve, MekEdge*& edge);
// As MekPolyGetEdge, for a point and a vertex support.
MekStatus MekPolyGetVertex(const MekIPolyPoint& point, MekVertex*& vertex);
// As one of the three above, by the kind of the object; S_FALSE for an object of none of the three kinds.
MekStatus MekPolyGetCell(const MekPolyRefCounted& object, MekCell*& cell);

// The tessellated body that a poly body was made from, with one reference for the caller, and the attributes' result;
// without MekTessPolyBodyAttributes, null and S_FALSE, or the attributes' query failure.
MekStatus MekPolyGetTessBody(const MekPolyBody& body, MekHZKTessBody*& tessBody);
