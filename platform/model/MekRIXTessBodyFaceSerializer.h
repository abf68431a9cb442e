#pragma once

#include "platform/system/MekStatus.h"

class MekBody;
class MekEdge;
class MekRIXTessellateID;
class MekTessDataCache;

// Flat arrays of one face of a tessellated body: its vertices in one order, their positions, normals and parameters,
// its triangles over vertex positions counted from 0, and the vertices along each of its edges. The size queries give
// the numbers of values to allocate; the Serialize operations fill what they are given and check no length. The caller
// deletes the serializer.
class MekRIXTessBodyFaceSerializer {
 public:
  MekRIXTessBodyFaceSerializer(const MekRIXTessBodyFaceSerializer&) = delete;
  MekRIXTessBodyFaceSerializer& operator=(const MekRIXTessBodyFaceSerializer&) = delete;
  virtual ~MekRIXTessBodyFaceSerializer() = default;

  virtual MekStatus GetTessellateID(MekRIXTessellateID*& id) = 0;
  virtual MekBody* GetBody() = 0;
  // With 1, every triangle is written after its size, 3.
  virtual void DoIncludePolygonSize(unsigned char include) = 0;
  virtual int GetNbVertices() = 0;
  virtual int GetNbTriangles() = 0;
  virtual int GetSizeOfVertexPositionBuffer() = 0;
  virtual int GetSizeOfVertexNormalBuffer() = 0;
  virtual int GetSizeOfVertexUVBuffer() = 0;
  virtual int GetSizeOfTriangleBuffer() = 0;
  virtual int GetSizeOfSurfaceVertexBuffer(MekEdge* edge) = 0;
  virtual MekStatus SerializeVertexPositionLayer(double* buffer) = 0;
  virtual MekStatus SerializeVertexPositionLayer(float* buffer) = 0;
  virtual MekStatus SerializeVertexNormalLayer(double* buffer) = 0;
  virtual MekStatus SerializeVertexNormalLayer(float* buffer) = 0;
  virtual MekStatus SerializeVertexUVLayer(double* buffer) = 0;
  virtual MekStatus SerializeVertexUVLayer(float* buffer) = 0;
  virtual MekStatus SerializeTriangles(int* buffer) = 0;
  virtual MekStatus SerializeSurfaceVertices(MekEdge* edge, int* buffer) = 0;
  // The classic data cache of the face, which only a static tessellated body keeps, with the orientation of the mesh
  // against the cache; null and 0 otherwise.
  virtual MekStatus GetCellDataCache(const MekTessDataCache*& data, int& orientation) = 0;

 protected:
  MekRIXTessBodyFaceSerializer() = default;
};
