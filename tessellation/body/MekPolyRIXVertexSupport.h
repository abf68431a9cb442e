#pragma once

#include "platform/polyhedral/MekIPolySupport.h"

// The support of a poly point made for a modeller vertex. Keeps no reference on the vertex.
class MekPolyRIXVertexSupport final : public MekIPolyPointSupport, public MekIPolyRIXVertex {
 public:
  static constexpr int kType = 0x32;

  explicit MekPolyRIXVertexSupport(MekVertex& vertex) : _Vertex(&vertex) {}
  MekPolyRIXVertexSupport(const MekPolyRIXVertexSupport& other) : MekIPolyPointSupport(), _Vertex(other._Vertex) {}

  static const MekPolyClassID& ClassID();
  // The layer itself when it is of this class, else null.
  static MekPolyRIXVertexSupport* Cast(MekIPolyLayer* layer);
  static const MekPolyRIXVertexSupport* Cast(const MekIPolyLayer* layer);

  MekVertex* GetVertex() const override { return _Vertex; }

  MekPolyClassID GetClassID() const override { return ClassID(); }
  int GetType() const override { return kType; }
  MekStatus GetID(unsigned int& id) const override;
  MekIPolySupport* Clone() const override;
  const MekIPolyRIXVertex* CastAsRIXVertex() const override { return this; }

 private:
  MekVertex* _Vertex;
};
