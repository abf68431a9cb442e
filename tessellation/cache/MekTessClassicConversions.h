#pragma once

class MekRIXUVEdgeMeshRichItf;
class MekRIXUVFaceMeshRichItf;
class MekTessEdgeDataCache;
class MekTessFaceDataCache;

// The conversions of UV meshes into classic data caches. Each answers a new cache with one reference for the caller,
// or null when a cache, a buffer or a getter of the mesh fails. Coordinates, normals and tangents are narrowed to
// single precision; parameters and UVs stay double.

// Into the edge cache's combined buffers: positions, tangents and parameters as the mesh has them, and with the flag
// its parameter subdivision.
MekTessEdgeDataCache* MakeClassicEdgeCache(const MekRIXUVEdgeMeshRichItf& mesh, bool withSubdivision);

// Into the face cache's separate records: positions, normals, UVs, the triangles as GetOrientedTriangleCorners gives
// them for the as-face flag, and a line along each edge of the face, with parameters when the mesh has them. The
// subdivisions come last: the first that fails ends them, and the cache keeps those stored before.
MekTessFaceDataCache* MakeClassicFaceCache(const MekRIXUVFaceMeshRichItf& mesh, bool asFace);
