#include "tests/support/SweptFaces.h"

#include <cmath>
#include <vector>

#include "platform/geometry/curves/MekNurbsCurve.h"
#include "platform/geometry/curves/MekPNurbs.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "samples/BodyBuilder.h"

namespace {

// Clamped, of one span from 0 to `length`.
MekBSplineBasis BezierBasis(int degree, double length) {
  std::vector<double> knots(degree + 1, 0.0);
  knots.insert(knots.end(), degree + 1, length);
  return {degree, knots};
}

// The poles of a pointed patch, v fastest: the row v = 0 is one point, and the second row lies `nearRow` of the way
// along, close to the point, so that the patch leaves it slowly.
std::vector<MekMathPoint> PatchPoles(double nearRow) {
  std::vector<MekMathPoint> poles;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double along = j == 1 ? nearRow : j / 3.0, across = (i - 1.5) / 1.5, inner = i == 1 || i == 2 ? 1 : 0;
      poles.emplace_back(across * along, 5 * along, 0.32 * inner * along * along);
    }
  return poles;
}

// The iso line of the patch along v at pole column `column`, or along u at pole row `row`.
MekNurbsCurve& IsoCurve(BodyBuilder& builder, const std::vector<MekMathPoint>& poles, int column, int row) {
  std::vector<MekMathPoint> line;
  for (int k = 0; k < 4; ++k) line.push_back(column >= 0 ? poles[4 * column + k] : poles[4 * k + row]);
  return builder.Make<MekNurbsCurve>(BezierBasis(3, 1), line);
}

// A pointed patch whose v runs from 0 to `length`.
SampleBody MakePatch(const char* name, double nearRow, double length) {
  BodyBuilder builder(name, 0.04);
  const std::vector<MekMathPoint> poles = PatchPoles(nearRow);
  MekNurbsSurface& surface = builder.Make<MekNurbsSurface>(BezierBasis(3, 1), BezierBasis(3, length), poles);
  MekVertex& point = builder.AddVertex(poles.front());
  MekVertex &farLeft = builder.AddVertex(poles[3]), &farRight = builder.AddVertex(poles[15]);
  MekEdge& left = builder.AddEdge(point, farLeft, IsoCurve(builder, poles, 0, -1), 0, 1);
  MekEdge& right = builder.AddEdge(point, farRight, IsoCurve(builder, poles, 3, -1), 0, 1);
  MekEdge& far = builder.AddEdge(farLeft, farRight, IsoCurve(builder, poles, -1, 3), 0, 1);
  const EdgeChain loop{
      {right, 1, {1, 0}, {1, length}}, {far, -1, {1, length}, {0, length}}, {left, -1, {0, length}, {0, 0}}};
  builder.AddFace(surface, {{loop}});
  return builder.FinishSheet();
}

}  // namespace

SampleBody MakePointedPatch() { return MakePatch("pointed_patch", 0.00015, kPointedPatchLength); }

SampleBody MakeShallowPointedPatch() { return MakePatch("shallow_pointed_patch", 0.001, 1); }

namespace {

constexpr double kMajor = 12.81, kMinor = 8, kTop = kMinor * MekPI / 2;

// A rational curve in (u, v) from `from` to `to`, bowed sideways by `bow`; its curve in space is made of cubic arcs
// that match the image in position and derivative, and so leaves small gaps as the edges of real parts do.
class SlantedEnd {
 public:
  SlantedEnd(int degree, MekMathPoint2D from, MekMathPoint2D to, double bow) {
    for (int k = 0; k <= degree; ++k) {
      const double t = static_cast<double>(k) / degree;
      _Poles.push_back(from + t * (to - from) + MekMathVector2D(4 * bow * t * (1 - t), 0));
      _Weights.push_back(1 + 0.15 * std::sin(MekPI * t));
    }
    _Basis = BezierBasis(degree, from.DistanceTo(to));
  }

  EdgeUse Add(BodyBuilder& builder, MekSurface& surface, const MekSurface& unplaced, MekVertex& start,
              MekVertex& end) const {
    constexpr int kArcs = 24;
    const MekPNurbs image(const_cast<MekSurface&>(unplaced), _Basis, _Poles, _Weights);
    const double length = image.GetLimits().GetHigh().GetParam(), handle = length / kArcs / 3;
    std::vector<double> knots;
    std::vector<MekMathPoint> spacePoles;
    for (int knot = 0; knot <= kArcs; ++knot) {
      const MekCrvParam param(knot == kArcs ? length : length * knot / kArcs);
      const MekMathPoint point = image.EvalPoint(param);
      const MekMathVector reach = handle * image.EvalFirstDeriv(param);
      spacePoles.insert(spacePoles.end(), {knot == 0 ? point : point - reach, knot == kArcs ? point : point + reach});
      knots.insert(knots.end(), knot == 0 || knot == kArcs ? 4 : 2, param.GetParam());
    }
    MekEdge& edge =
        builder.AddEdge(start, end, builder.Make<MekNurbsCurve>(MekBSplineBasis(3, knots), spacePoles), 0, length);
    return {edge, 1, builder.Make<MekPNurbs>(surface, _Basis, _Poles, _Weights)};
  }

 private:
  std::vector<MekMathPoint2D> _Poles;
  std::vector<double> _Weights;
  MekBSplineBasis _Basis{3, {0, 0, 0, 0, 1, 1, 1, 1}};
};

}  // namespace

SampleBody MakeSlantedTorusQuarter() {
  BodyBuilder builder("slanted_torus_quarter", 0.02);
  const MekMathAxis axis({0, 0, 0}, MekMathI, MekMathJ);
  MekTorus& surface = builder.Make<MekTorus>(axis, kMajor, kMinor);
  const MekTorus unplaced(axis, kMajor, kMinor);
  const MekMathPoint2D lowLeft(0.6, 0), topLeft(3.4, kTop), lowRight(22.3, 0), topRight(19.9, kTop);
  const auto vertex = [&](const MekMathPoint2D& uv) {
    return &builder.AddVertex(unplaced.EvalPoint({uv.GetX(), uv.GetY()}));
  };
  MekVertex *a = vertex(lowLeft), *b = vertex(lowRight), *c = vertex(topRight), *d = vertex(topLeft);
  const double outer = kMajor + kMinor;
  MekEdge& low = builder.AddArc(*a, *b, axis, outer, lowLeft.GetX() / kMajor, lowRight.GetX() / kMajor);
  MekEdge& top = builder.AddArc(*d, *c, MekMathAxis({0, 0, kMinor}, MekMathI, MekMathJ), kMajor,
                                topLeft.GetX() / kMajor, topRight.GetX() / kMajor);
  const SlantedEnd rightEnd(11, lowRight, topRight, 0.4), leftEnd(9, topLeft, lowLeft, -0.3);
  const EdgeChain loop{{low, 1, lowLeft, lowRight},
                       rightEnd.Add(builder, surface, unplaced, *b, *c),
                       {top, -1, topRight, topLeft},
                       leftEnd.Add(builder, surface, unplaced, *d, *a)};
  builder.AddFace(surface, {{loop}});
  return builder.FinishSheet();
}
