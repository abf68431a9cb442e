#pragma once

#include "platform/system/MekMap.h"
#include "platform/system/MekStatus.h"

class MekIPolyCurve;
class MekIPolyMesh;
class MekIPolyPoint;
class MekIPolySurfaceVertexLine;
class MekPolyLine;
class MekPolyMeshImpl;
class MekPolyPoint;
class MekPolySurfaceVertexLine;

// Copies polyhedral objects into the platform's editable ones. Copies append to their target and are deterministic:
// the same source gives the same numbers. A map, when given, receives (number in the source, number in the copy) for
// each vertex or triangle; a present number is left as it is. The first failure of a read stops the copy and is
// returned.
class MekPolyMeshCopier {
 public:
  // Every vertex of the mesh in the order of its vertex iterator, then every triangle; with its layers, the normals,
  // UVs and cells of the vertices that both meshes have room for.
  static MekStatus Copy(const MekIPolyMesh& from, MekPolyMeshImpl& to, MekMapOfIntToInt* vertexMap,
                        MekMapOfIntToInt* triangleMap, bool withLayers);
  // Vertex `vertex` of the mesh once more, with its layers; `copied` is its number in the copy.
  static MekStatus Copy(const MekIPolyMesh& from, int vertex, MekPolyMeshImpl& to, int& copied);
  // The vertices of the curve from the first, with the tangents and Ws that both lines have.
  static MekStatus Copy(const MekIPolyCurve& from, MekPolyLine& to, MekMapOfIntToInt* vertexMap);
  static MekStatus Copy(const MekIPolyPoint& from, MekPolyPoint& to);
  // The vertices of the line from the first, each on the surface vertex that `surfaceVertices` gives for its own
  // (E_FAIL for one it lacks), with the tangents and Ws that both lines have.
  static MekStatus Copy(const MekIPolySurfaceVertexLine& from, MekPolySurfaceVertexLine& to,
                        const MekMapOfIntToInt& surfaceVertices);
};
