#pragma once

#include <span>
#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekPCurve.h"
#include "platform/topology/MekCell.h"

class MekFace;
class MekGeoPolyCurve;
class MekVertex;

class MekEdge final : public MekKindOf<MekCell, MekEdgeType> {
 public:
  // The two points lie on one edge curve; the start may have the greater parameter. A closed edge names its vertex
  // twice.
  MekEdge(MekVertex& start, MekPointOnEdgeCurve& startPoint, MekVertex& end, MekPointOnEdgeCurve& endPoint);

  // A polyhedral edge, which runs along its polyline (orientation +1) or against it (-1).
  MekEdge(MekVertex& start, MekVertex& end, MekGeoPolyCurve& polyline, short orientation);

  MekVertex* GetStartVertex() const { return _StartVertex; }
  MekVertex* GetEndVertex() const { return _EndVertex; }

  // All three are null on a polyhedral edge.
  MekEdgeCurve* GetCurve() const { return _StartPoint ? _StartPoint->GetCurve() : nullptr; }
  // The modeller's form of the curve query: when a curve comes and the orientation is asked for, writes there how the
  // curve runs with respect to the edge (+1 or -1, as GetOrientation); otherwise leaves it as the caller preset it.
  MekEdgeCurve* GetCurveWithOrientation(short* orientation) const {
    MekEdgeCurve* const curve = GetCurve();
    if (curve && orientation) *orientation = _Orientation;
    return curve;
  }
  MekPointOnEdgeCurve* GetStartPoint() const { return _StartPoint; }
  MekPointOnEdgeCurve* GetEndPoint() const { return _EndPoint; }

  // +1 when the edge runs along the parameter of its geometry, else -1.
  short GetOrientation() const { return _Orientation; }

  // The derivative of the curve, turned to point from the start vertex towards the end vertex.
  MekMathVector EvalTangent(const MekCrvParam& param) const;

  struct Use {
    const MekFace* _Face;
    short _Side;
    MekGeometry* _Geometry;
  };

  // Every use, in the order they were recorded.
  std::span<const Use> GetUses() const { return _Uses; }

  // Records the geometry of one use: a MekPCurve or a MekGeoPolyCurveOnSurface. The side is the edge's sense in the
  // loop.
  void AddUse(const MekFace& face, short side, MekGeometry& geometry);

  // Null when the face has no use of the edge with that side. The p-curve is a component of the edge curve.
  MekGeometry* GetGeometryOnFace(const MekFace& face, short side) const;
  // The same, writing how the geometry runs with respect to the edge (as GetOrientation) when one comes and the
  // orientation is asked for.
  MekGeometry* GetGeometryOnFace(const MekFace& face, short side, short* orientation) const {
    MekGeometry* const geometry = GetGeometryOnFace(face, side);
    if (geometry && orientation) *orientation = _Orientation;
    return geometry;
  }
  MekPCurve* GetPCurve(const MekFace& face, short side) const {
    return MekCast<MekPCurve>(GetGeometryOnFace(face, side));
  }

  // The side of the face's first use of the edge, or 0.
  short GetSideInFace(const MekFace& face) const;

  const char* GetClassName() const override { return "MekEdge"; }
  int GetDimension() const override { return 1; }
  MekGeometry* GetGeometry() const override { return _Geometry; }
  MekImplementationType GetImplementationType() const override {
    return _StartPoint ? MekClassicImplementation : MekPolyEdgeImplementation;
  }
  MekMathBox GetBoundingBox() const override;

 private:
  MekVertex* _StartVertex;
  MekVertex* _EndVertex;
  MekPointOnEdgeCurve* _StartPoint = nullptr;
  MekPointOnEdgeCurve* _EndPoint = nullptr;
  MekGeometry* _Geometry;
  short _Orientation;
  std::vector<Use> _Uses;
};
