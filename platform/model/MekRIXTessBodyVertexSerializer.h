#pragma once

#include "platform/system/MekStatus.h"

class MekBody;
class MekRIXTessellateID;

// The position of one vertex of a tessellated body, as three values. The caller deletes the serializer.
class MekRIXTessBodyVertexSerializer {
 public:
  MekRIXTessBodyVertexSerializer(const MekRIXTessBodyVertexSerializer&) = delete;
  MekRIXTessBodyVertexSerializer& operator=(const MekRIXTessBodyVertexSerializer&) = delete;
  virtual ~MekRIXTessBodyVertexSerializer() = default;

  virtual MekStatus GetTessellateID(MekRIXTessellateID*& id) = 0;
  virtual MekBody* GetBody() = 0;
  virtual int GetSizeOfVertexPositionBuffer() = 0;
  virtual MekStatus SerializeVertexPositionLayer(double* buffer) = 0;
  virtual MekStatus SerializeVertexPositionLayer(float* buffer) = 0;

 protected:
  MekRIXTessBodyVertexSerializer() = default;
};
