#pragma once

#include "platform/geometry/MekPoint.h"
#include "platform/topology/MekCell.h"

class MekEdge;

class MekVertex final : public MekKindOf<MekCell, MekVertexType> {
 public:
  explicit MekVertex(MekPoint& point) : _Point(&point) {}

  // Of kind MekGeoPolyPointType on a polyhedral vertex.
  MekPoint* GetPoint() const { return _Point; }

  // The vertex on the curve of an edge that it starts (sense +1) or ends (sense -1); otherwise null.
  MekPointOnEdgeCurve* GetPointOnEdge(const MekEdge& edge, short sense) const;

  const char* GetClassName() const override { return "MekVertex"; }
  int GetDimension() const override { return 0; }
  MekGeometry* GetGeometry() const override { return _Point; }
  MekMathBox GetBoundingBox() const override;

 private:
  MekPoint* _Point;
};
