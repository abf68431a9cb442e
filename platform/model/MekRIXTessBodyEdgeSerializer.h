#pragma once

#include "platform/system/MekStatus.h"

class MekBody;
class MekRIXTessellateID;
class MekTessDataCache;

// Flat arrays of one edge of a tessellated body: the positions and curve parameters of its polyline, from its first
// vertex to its last. The size queries give the numbers of values to allocate; the Serialize operations fill what they
// are given and check no length. The caller deletes the serializer.
class MekRIXTessBodyEdgeSerializer {
 public:
  MekRIXTessBodyEdgeSerializer(const MekRIXTessBodyEdgeSerializer&) = delete;
  MekRIXTessBodyEdgeSerializer& operator=(const MekRIXTessBodyEdgeSerializer&) = delete;
  virtual ~MekRIXTessBodyEdgeSerializer() = default;

  virtual MekStatus GetTessellateID(MekRIXTessellateID*& id) = 0;
  virtual MekBody* GetBody() = 0;
  virtual int GetNbVertices() = 0;
  virtual int GetSizeOfVertexPositionBuffer() = 0;
  virtual int GetSizeOfVertexWBuffer() = 0;
  virtual MekStatus SerializeVertexPositionLayer(double* buffer) = 0;
  virtual MekStatus SerializeVertexPositionLayer(float* buffer) = 0;
  virtual MekStatus SerializeVertexWLayer(double* buffer) = 0;
  virtual MekStatus SerializeVertexWLayer(float* buffer) = 0;
  // The classic data cache of the edge, which only a static tessellated body keeps; null otherwise.
  virtual MekStatus GetCellDataCache(const MekTessDataCache*& data) = 0;

 protected:
  MekRIXTessBodyEdgeSerializer() = default;
};
