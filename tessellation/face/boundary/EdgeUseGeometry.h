#pragma once

#include "platform/math/MekMathPoint2D.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/edge/MekTessEdge.h"

// Whether the edge contours of two uses run against each other. The first generation judges by the faces instead.
inline bool UsesRunOpposite(const MekTessEdgeUse& first, const MekTessEdgeUse& second) {
  if (HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1)) return first.sense != second.sense;
  return first.face && second.face && first.face->GetSurfaceOrientation() * second.face->GetSurfaceOrientation() > 0;
}

// Whether the edge's parameter needs the slower of the two mappings onto a p-curve.
inline bool HasComplexMapping(const MekTessEdge& edge) { return edge.GetComplexity() > 1; }

// The (u, v) at which a p-curve of the edge has the edge's parameter w.
inline MekMathPoint2D UvOnEdge(const MekTessEdge& edge, const MekPCurve& pcurve, double w, bool complexMapping) {
  const MekEdgeCurve& curve = *edge.GetEdgeCurve();
  const MekSurParam uv =
      pcurve.EvalParamOnSurface(curve.ConvertParam(curve.CreateParam(w), curve, pcurve, complexMapping));
  return {uv.GetParamU(), uv.GetParamV()};
}

// One use of an edge by a loop, read in the direction of the loop.
struct LoopEdge {
  LoopEdge(const MekFace& face, const MekTessDomain& loop, int index)
      : _Edge(*loop._Edges[index]), _Forward(loop._Senses[index] == 1) {
    const short side = static_cast<short>(loop._Senses[index] * face.GetOrientation());
    if (!_Edge.GetEdge()) return;
    _PCurve = _Edge.GetEdge()->GetPCurve(face, side);
    if (!_PCurve) _PCurve = _Edge.GetEdge()->GetPCurve(face, static_cast<short>(-side));
  }

  MekTessPointOnCurve* StartPoint() const { return _Forward ? _Edge.GetFirstPoint() : _Edge.GetLastPoint(); }
  MekTessPointOnCurve* EndPoint() const { return _Forward ? _Edge.GetLastPoint() : _Edge.GetFirstPoint(); }
  MekTessPointOnSurface* StartSample() const { return SampleAt(_Forward); }
  MekTessPointOnSurface* EndSample() const { return SampleAt(!_Forward); }
  template <class Point>
  Point* After(const Point& point) const {
    return _Forward ? point.GetNext() : point.GetPrevious();
  }

  MekMathPoint2D UvAt(double w) const { return UvOnEdge(_Edge, *_PCurve, w, HasComplexMapping(_Edge)); }

  MekTessEdge& _Edge;
  MekPCurve* _PCurve = nullptr;
  bool _Forward;

 private:
  MekTessPointOnSurface* SampleAt(bool first) const {
    if (!_PCurve) return nullptr;
    return first ? _Edge.GetFirstPointOnSurface(_PCurve) : _Edge.GetLastPointOnSurface(_PCurve);
  }
};
