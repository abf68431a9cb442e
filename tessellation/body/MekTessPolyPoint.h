#pragma once

#include "platform/polyhedral/MekPolyBaseConst.h"

class MekVertex;

// The poly point of a modeller vertex in a tessellated body: the vertex's own point.
class MekTessPolyPoint final : public MekPolyPointBaseConst {
 public:
  explicit MekTessPolyPoint(MekVertex& vertex) : _Vertex(&vertex) {}

  MekVertex* GetVertex() const { return _Vertex; }

  // E_FAIL for a vertex without a point.
  MekStatus GetPosition(MekMathPoint& position) const override;
  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  MekStatus Accept(MekPolyPointConstVisitor& visitor) const override;
  const MekIPolyPointConstTools& GetConstTools() const override;

 private:
  MekVertex* _Vertex;
};
