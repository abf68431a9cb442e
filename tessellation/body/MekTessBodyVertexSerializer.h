#pragma once

#include "platform/model/MekHZKTessBody.h"
#include "platform/model/MekRIXTessBodyVertexSerializer.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/topology/MekVertex.h"

// The position of one vertex, read from the poly point that the tessellated body gives for it when the serializer is
// made.
class MekTessBodyVertexSerializer final : public MekRIXTessBodyVertexSerializer {
 public:
  MekTessBodyVertexSerializer(MekHZKTessBody& tessBody, MekVertex& vertex);

  MekStatus GetTessID(MekRIXTessID& id) { return _TessBody->GetTessID(_Vertex, id); }

  MekStatus GetTessellateID(MekRIXTessellateID*& id) override { return _TessBody->GetTessellateID(_Vertex, id); }
  MekBody* GetBody() override { return _TessBody->GetBody(); }
  int GetSizeOfVertexPositionBuffer() override { return 3; }
  // E_FAIL, writing nothing, without a point or with a null buffer; else the point's position query's result.
  MekStatus SerializeVertexPositionLayer(double* buffer) override;
  MekStatus SerializeVertexPositionLayer(float* buffer) override;

 private:
  template <class Value>
  MekStatus SerializePosition(Value* buffer);

  MekHZKTessBody* _TessBody;
  MekVertex* _Vertex;
  MekRef<MekIPolyPoint> _Point;
};

// A new vertex serializer, which the caller deletes; null when it cannot be made.
MekRIXTessBodyVertexSerializer* MekCreateTessBodyVertexSerializer(MekHZKTessBody& tessBody, MekVertex& vertex);
