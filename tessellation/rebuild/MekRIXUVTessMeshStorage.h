#pragma once

#include "platform/math/MekMathTransformation2D.h"
#include "platform/system/MekStatus.h"

class MekMathPolyBuffers;
class MekPolyMathSurface;

// Where a builder writes a rebuilt face mesh. Vertex and triangle numbers count from 0; corners are vertex numbers.
// A reverse flag turns a triangle round or negates a normal. Points, normals and UVs are arrays of doubles.
class MekRIXUVTessMeshStorage {
 public:
  virtual ~MekRIXUVTessMeshStorage() = default;

  virtual MekStatus BeginFaceMeshStorage(int vertexCount, int triangleCount) = 0;
  virtual MekStatus StoreMeshVertex(int vertex, const double xyz[3]) = 0;
  virtual MekStatus UpdateMeshVertex(int vertex, const double xyz[3]) = 0;
  // A null normal stores the zero vector.
  virtual MekStatus StoreMeshVertexNormal(int vertex, const double* normal, int reverse) = 0;
  virtual MekStatus StoreMeshVertexUVs(int vertex, const double uv[2]) = 0;
  virtual MekStatus StoreMeshTriangle(int triangle, const int corners[3], int reverse) = 0;
  // The tangent at the first vertex of the bar towards the second, and at the second towards the first.
  virtual MekStatus StoreMeshBarTangents(int /*first*/, int /*second*/, const double* /*atFirst*/,
                                         const double* /*atSecond*/) {
    return E_FAIL;
  }
  virtual MekStatus GetMeshVertex(int vertex, double xyz[3]) = 0;
  virtual MekStatus GetMeshTriangle(int triangle, int corners[3]) = 0;
  virtual MekStatus UpdateMeshTriangle(int triangle, const int corners[3]) = 0;
  // Triangles from a corner array, three corners each; the vertex arguments describe vertices stored elsewhere.
  virtual MekStatus AddVerticesAndTriangles(int firstVertex, int vertexCount, int firstTriangle, int triangleCount,
                                            const int* corners, int reverse) = 0;
  // The vertices from the first one on, from buffers.
  virtual MekStatus UpdateMeshVertices(const MekMathPolyBuffers* /*buffers*/, int /*firstVertex*/, int /*reverse*/) {
    return E_FAIL;
  }
  // count vertices from the first one on; any array may be null. With the single-normal flag, normals holds one.
  virtual MekStatus UpdateMeshVertices(int firstVertex, int count, const double* positions, const double* normals,
                                       const double* uvs, int singleNormal, int reverse) = 0;
  // The vertices that the list names, from buffers.
  virtual MekStatus UpdateMeshVerticesAlongCurve(const MekMathPolyBuffers* /*buffers*/, const int* /*vertices*/,
                                                 int /*reverse*/) {
    return E_FAIL;
  }
  virtual MekStatus UpdateMeshVerticesAlongCurve(int count, const int* vertices, const double* positions,
                                                 const double* normals, const double* uvs, int singleNormal,
                                                 int reverse) = 0;
  // The exact surface of the face, which the caller keeps, and the map into its parameters.
  virtual MekStatus StoreMathSurface(const MekPolyMathSurface* surface, const MekMathTransformation2D& transformation,
                                     int orientation) = 0;

  virtual bool NeedNormals() = 0;
  virtual bool NeedUVs() = 0;
  virtual bool NeedTGs() { return false; }
  virtual bool NeedMathSurface() = 0;
};
