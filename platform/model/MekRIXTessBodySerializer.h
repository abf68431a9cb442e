#pragma once

#include "platform/system/MekStatus.h"

class MekBody;

// Flat arrays of a whole tessellated body: positions and triangles over vertex numbers shared by the whole body, so
// that the faces meet. The size queries give the numbers of values to allocate; Serialize fills what it is given and
// checks no length. The caller deletes the serializer.
class MekRIXTessBodySerializer {
 public:
  MekRIXTessBodySerializer(const MekRIXTessBodySerializer&) = delete;
  MekRIXTessBodySerializer& operator=(const MekRIXTessBodySerializer&) = delete;
  virtual ~MekRIXTessBodySerializer() = default;

  virtual MekBody* GetBody() = 0;
  virtual int GetNbVertices() const = 0;
  virtual int GetNbTriangles() const = 0;
  virtual int GetSizeOfVertexPositionBuffer() const = 0;
  virtual int GetSizeOfTriangleBuffer() const = 0;
  virtual MekStatus Serialize(double* positions, int* triangles) = 0;
  virtual MekStatus Serialize(float* positions, int* triangles) = 0;

 protected:
  MekRIXTessBodySerializer() = default;
};
