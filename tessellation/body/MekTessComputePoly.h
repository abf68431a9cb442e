#pragma once

class MekEdge;
class MekFace;
class MekGeometry;
class MekTessCachePolySurface;
class MekTessPolyLine;

// The cached poly curve of an edge, or poly surface of a face, for a bare sag, under the parameter tokens of a
// geometry (the body, or the cell itself). Each looks for a token of an equal parameter among the geometry's; without
// one, the curve asks the cache with a cleared token, and so gives null, while the surface defines a new token on the
// geometry. New objects come with one reference; null for a null geometry or when the cache gives no data.
extern "C" {
MekTessPolyLine* ComputePolyCurve(MekEdge* edge, MekGeometry* geometry, float sag);
MekTessCachePolySurface* ComputePolySurface(MekFace* face, MekGeometry* geometry, float sag);
}
