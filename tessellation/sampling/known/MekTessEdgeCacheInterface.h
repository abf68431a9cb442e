#pragma once

#include "platform/math/MekMathSetOfPointsND.h"
#include "tessellation/store/MekTessEdgeQueryInterface.h"

// The known polyline of an edge, copied from a set of points in space and a set of their parameters.
class MekTessEdgeCacheInterface final : public MekTessEdgeQueryInterface {
 public:
  // Sets of the wrong dimensions or of different sizes are reported through MekRIXnull and give an empty polyline.
  MekTessEdgeCacheInterface(MekEdge& edge, const MekMathSetOfPointsND& points, const MekMathSetOfPointsND& parameters);

  MekEdge* GetEdgeInQuestion() const override { return _Edge; }
  int GetNumberOfPoints() const override { return _Parameters.GetNumberOfPoints(); }
  // Both raise the index-out-of-range error for a point that does not exist.
  void GetPtCoord(int point, double* xyz) const override;
  void GetCrvParam(int point, double& w) const override { w = *_Parameters.GetPoint(point); }

 private:
  MekEdge* _Edge;
  MekMathSetOfPointsND _Points{3};
  MekMathSetOfPointsND _Parameters{1};
};
