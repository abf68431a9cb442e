#pragma once

#include "platform/system/MekList.h"

class MekIPolyPoint;
class MekIPolySurfaceVertex;
class MekIPolySurfaceVertexLine;

// Lists of polyhedral objects handed out to a caller: each entry carries one reference, which the caller releases.
using MekListPtrMekIPolySurfaceVertexLine = MekListPtr<MekIPolySurfaceVertexLine>;
using MekListPtrMekIPolySurfaceVertex = MekListPtr<MekIPolySurfaceVertex>;
// A curve vertex is a poly point.
using MekListPtrMekIPolyCurveVertex = MekListPtr<MekIPolyPoint>;
