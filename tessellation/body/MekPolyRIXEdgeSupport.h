#pragma once

#include "platform/polyhedral/MekIPolySupport.h"

// The support of a poly curve made for a modeller edge. Keeps no reference on the edge. Its new math curve is the
// edge's exact line or circle.
class MekPolyRIXEdgeSupport final : public MekIPolyCurveSupport, public MekIPolyRIXEdge {
 public:
  static constexpr int kType = 0x3200;

  explicit MekPolyRIXEdgeSupport(MekEdge& edge) : _Edge(&edge) {}
  MekPolyRIXEdgeSupport(const MekPolyRIXEdgeSupport& other) : MekIPolyCurveSupport(), _Edge(other._Edge) {}

  static const MekPolyClassID& ClassID();
  // The layer itself when it is of this class, else null.
  static MekPolyRIXEdgeSupport* Cast(MekIPolyLayer* layer);
  static const MekPolyRIXEdgeSupport* Cast(const MekIPolyLayer* layer);

  MekEdge* GetEdge() const override { return _Edge; }

  MekPolyClassID GetClassID() const override { return ClassID(); }
  int GetType() const override { return kType; }
  MekStatus GetID(unsigned int& id) const override;
  MekStatus GetMathCurve(MekPolyMathCurve*& curve) override;
  MekStatus GetMathCurve(const MekPolyMathCurve*& curve) const override;
  MekStatus GetMathSurface(MekPolyMathSurface*& surface) override;
  MekStatus GetMathSurface(const MekPolyMathSurface*& surface) const override;
  MekIPolySupport* Clone() const override;
  // S_OK in every case; null for an edge on neither a line nor a circle.
  MekStatus GetNewMathCurve(std::unique_ptr<MekPolyMathCurve>& curve) const override;
  const MekIPolyRIXEdge* CastAsRIXEdge() const override { return this; }

 private:
  MekEdge* _Edge;
};
