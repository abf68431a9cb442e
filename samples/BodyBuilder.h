#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/math/MekMathTransformation.h"
#include "samples/SampleBody.h"

// One use of an edge by a face. The sense is +1 from the edge's start vertex to its end vertex, else -1. Its p-curve
// runs on the edge's parameter, or on one of its own that the map gives.
struct EdgeUse {
  // A line or circle on a plane, whose p-curve the builder finds.
  EdgeUse(MekEdge& edge, short sense) : _Edge(&edge), _Sense(sense) {}
  // Straight in (u, v), from where the use starts to where it ends.
  EdgeUse(MekEdge& edge, short sense, MekMathPoint2D from, MekMathPoint2D to, MekParamMap ownParam = {})
      : _Edge(&edge), _Sense(sense), _Straight({from, to}), _OwnParam(ownParam) {}
  EdgeUse(MekEdge& edge, short sense, MekPCurve& pcurve, MekParamMap ownParam = {})
      : _Edge(&edge), _Sense(sense), _PCurve(&pcurve), _OwnParam(ownParam) {}

  // The parameter of the p-curve where the edge has this one.
  MekCrvParam OnPCurve(const MekCrvParam& onEdge) const;

  MekEdge* _Edge;
  short _Sense;
  std::optional<std::pair<MekMathPoint2D, MekMathPoint2D>> _Straight;
  MekPCurve* _PCurve = nullptr;
  MekParamMap _OwnParam;
};

using EdgeChain = std::vector<EdgeUse>;

struct FacePlan {
  // The outer loop, then the holes. Whatever the orientation, the face lies to their left in (u, v).
  std::vector<EdgeChain> _Loops;
  short _Orientation = 1;                 // +1 when Su x Sv points out of the material
  std::optional<double> _Area = {};       // measured when not given
  std::optional<MekSurLimits> _Box = {};  // that of the loops when not given
  std::vector<EdgeChain> _InnerLines = {};
  std::vector<MekMathPoint2D> _InnerVertices = {};
  // The face's orientation in its shell. With +1 the face turns to the other orientation on its surface and its loops
  // run the other way, so that the material stays where the plan's orientation says.
  short _InShell = -1;
};

// Makes one body, from the bottom up. Whatever breaks a convention of docs/platform.md is refused with a
// std::invalid_argument that says what is wrong.
//
//   BodyBuilder builder("disc", 0.01);
//   MekEdge& rim = builder.AddCircle(MekMathAxis(), 5);
//   builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{{{rim, 1}}}});
//   SampleBody disc = builder.FinishSheet();
class BodyBuilder {
 public:
  // The curves, p-curves and vertices of the body may lie apart by a tenth of the sag. The placement is a rigid motion.
  BodyBuilder(std::string name, double sag, const MekMathTransformation& placement = {},
              const MekTolerance& tolerance = MekGetDefaultTolerance());

  // A curve, a p-curve or a surface. Points, vectors and axis systems among the arguments are moved by the placement.
  template <class Geometry, class... Arguments>
  Geometry& Make(Arguments&&... arguments) {
    return *_Sample._Factory->Create<Geometry>(Place(std::forward<Arguments>(arguments))...);
  }

  MekVertex& AddVertex(const MekMathPoint& position);

  // The start parameter may exceed the end parameter. The tolerance becomes the largest gap that a p-curve leaves.
  MekEdge& AddEdge(MekVertex& start, MekVertex& end, MekCurve& curve, double startParam, double endParam);
  MekEdge& AddSegment(MekVertex& start, MekVertex& end);

  // An arc between two angles about the third direction of the axis system; and a full circle with a new vertex.
  MekEdge& AddArc(MekVertex& start, MekVertex& end, const MekMathAxis& axis, double radius, double startAngle,
                  double endAngle);
  MekEdge& AddCircle(const MekMathAxis& axis, double radius);

  // Every face needs a surface of its own, whose limits become the box of the face.
  MekFace& AddFace(MekSurface& surface, FacePlan plan);
  void AddWire(const EdgeChain& chain);

  // Either ends the builder's life. The volume is measured when not given.
  SampleBody FinishSolid(std::optional<double> volume = {});
  SampleBody FinishSheet();

 private:
  template <class Argument>
  decltype(auto) Place(Argument&& argument) const {
    using Plain = std::remove_cvref_t<Argument>;
    if constexpr (std::is_same_v<Plain, MekMathPoint> || std::is_same_v<Plain, MekMathVector> ||
                  std::is_same_v<Plain, MekMathAxis>)
      return _Placement * argument;
    else if constexpr (std::is_same_v<Plain, std::vector<MekMathPoint>>)
      return PlaceAll(argument);
    else
      return std::forward<Argument>(argument);
  }
  std::vector<MekMathPoint> PlaceAll(std::vector<MekMathPoint> points) const;

  MekPointOnEdgeCurve& PutOnCurve(MekVertex& vertex, MekEdgeCurve& curve, double param);
  MekPCurve& MakePCurve(MekSurface& surface, const EdgeUse& use);
  MekPCurve& ProjectOnPlane(MekSurface& surface, const MekEdge& edge);
  void AddChain(MekFace& face, EdgeChain chain, MekLocation location);
  void AddInnerVertex(MekFace& face, const MekMathPoint2D& uv);
  MekDomain& MakeShell();
  SampleBody Finish();
  double MaxGap() const { return _Sample._Sag / 10; }

  SampleBody _Sample;
  MekMathTransformation _Placement;
  std::vector<MekFace*> _Faces;
  std::vector<short> _InShell;  // of each face
};
