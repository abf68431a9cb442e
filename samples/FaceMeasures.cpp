// Green's theorem turns the integral of f over a face into that of F dv along its loops, where F(u, v) is the integral
// of f from the low u limit to u. Both integrals are Gauss sums on panels that end at the knots.

#include "samples/FaceMeasures.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"

namespace {

constexpr int kEvenPanels = 6;

struct GaussNode {
  double _Place;
  double _Weight;
};
constexpr GaussNode kGaussNodes[] = {{-0.906179845938664, 0.236926885056189},
                                     {-0.538469310105683, 0.478628670499366},
                                     {0, 0.568888888888889},
                                     {0.538469310105683, 0.478628670499366},
                                     {0.906179845938664, 0.236926885056189}};

// Calls add(place, weight) for each node. The weights are negative when the interval runs downwards.
template <class Add>
void Integrate(double start, double end, const MekKnotVector* knots, Add add) {
  const double low = std::min(start, end), high = std::max(start, end);
  std::vector<double> breaks;
  for (int panel = 0; panel <= kEvenPanels; ++panel) breaks.push_back(low + (high - low) * panel / kEvenPanels);
  if (knots)
    std::ranges::copy_if(knots->GetKnots(), std::back_inserter(breaks),
                         [&](double knot) { return low < knot && knot < high; });
  std::ranges::sort(breaks);
  for (std::size_t panel = 1; panel < breaks.size(); ++panel) {
    const double half = (breaks[panel] - breaks[panel - 1]) / 2;
    for (const GaussNode& node : kGaussNodes)
      add(breaks[panel - 1] + half * (1 + node._Place), (start < end ? half : -half) * node._Weight);
  }
}

// The strip of the surface from its low u limit to (u, v), of that signed width in v.
void AddStrip(const MekSurface& surface, const MekSurParam& end, double width, FaceMeasures& measures) {
  if (width == 0) return;
  MekSurDerivatives s;
  Integrate(surface.GetLimits().GetLow().GetParamU(), end.GetParamU(), surface.GetKnotVectorU(),
            [&](double u, double weight) {
              surface.Derive(u, end.GetParamV(), 1, s);
              const MekMathVector element = Cross(s._Su, s._Sv);
              measures._Area += width * weight * element.Norm();
              measures._Volume += width * weight * Dot(s._S, element) / 3;
            });
}

void AddLoop(const MekFace& face, const MekDomain& loop, FaceMeasures& measures) {
  const MekSurface& surface = *face.GetSurface();
  std::vector<MekSurParam> ends;  // tail and head of each use
  for (const auto [cell, sense] : loop.GetCells()) {
    const MekEdge& edge = *MekCast<MekEdge>(cell);
    const MekPCurve& pcurve = *edge.GetPCurve(face, sense);
    const MekEdgeCurve& curve = *edge.GetCurve();
    // Along the p-curve's own parameter, which shares the knots of the edge only where it is the edge's.
    MekCrvParam tail = curve.ConvertParam(edge.GetStartPoint()->GetParam(), curve, pcurve, false);
    MekCrvParam head = curve.ConvertParam(edge.GetEndPoint()->GetParam(), curve, pcurve, false);
    if (sense < 0) std::swap(tail, head);
    const bool sharesParam = curve.GetParamMap(pcurve).IsIdentity();
    const MekKnotVector* knots = pcurve.GetKnotVector() ? pcurve.GetKnotVector()
                                 : sharesParam          ? curve.GetKnotVector()
                                                        : nullptr;
    Integrate(tail.GetParam(), head.GetParam(), knots, [&](double t, double weight) {
      MekMathVector2D first, second;
      const MekSurParam uv = pcurve.EvalParamOnSurface(MekCrvParam(t), first, second);
      AddStrip(surface, uv, face.GetOrientation() * weight * first.GetY(), measures);
    });
    ends.insert(ends.end(), {pcurve.EvalParamOnSurface(tail), pcurve.EvalParamOnSurface(head)});
  }

  // The gaps that the loop leaves in (u, v) at poles.
  for (std::size_t index = 1; index < ends.size(); index += 2) {
    const MekSurParam &head = ends[index], &nextTail = ends[(index + 1) % ends.size()];
    Integrate(head.GetParamV(), nextTail.GetParamV(), surface.GetKnotVectorV(), [&](double v, double weight) {
      AddStrip(surface, {head.GetParamU(), v}, face.GetOrientation() * weight, measures);
    });
  }
}

}  // namespace

FaceMeasures MeasureFace(const MekFace& face) {
  FaceMeasures measures;
  for (const auto [domain, location] : face.GetBoundaries())
    if (location != MekLocationInside) AddLoop(face, *domain, measures);
  return measures;
}

double MeasureVolume(const MekBody& solid) {
  double volume = 0;
  for (const MekFace* face : solid.GetFaces())
    volume += face->GetOrientationInBody(solid).value() * face->GetOrientation() * MeasureFace(*face)._Volume;
  return volume;
}
