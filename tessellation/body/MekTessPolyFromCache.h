#pragma once

#include "platform/model/MekTessParamToken.h"
#include "tessellation/body/MekTessCachePolySurface.h"
#include "tessellation/body/MekTessPolyLine.h"
#include "tessellation/body/MekTessPolyMeshVertexLine.h"

class MekEdge;
class MekFace;

// The cached poly objects of a cell for a parameter token. Each asks the cache engine for the cell's data, which it
// computes when missing, and holds it; null when there is no data or the object cannot be made.

MekRef<MekTessPolyLine> MekTessNewPolyLine(MekEdge& edge, const MekTessParamToken& token);

// The orientation is that of the face's use: only its sign counts, and anything but -1 and 1 is taken as 0.
MekRef<MekTessCachePolySurface> MekTessNewCachePolySurface(MekFace& face, short orientation,
                                                           const MekTessParamToken& token);

// Also null when the face data has no index list for the edge, or one of another count than the edge's points.
MekRef<MekTessPolyMeshVertexLine> MekTessNewPolyMeshVertexLine(MekEdge& edge, MekTessCachePolySurface& surface,
                                                               const MekTessParamToken& token);
