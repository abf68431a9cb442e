/*
 * Builds a sample body from the bottom up and hands it over with its measures. Vertices come
 * first, edges join them, AddFace gives each edge use a curve on the surface and ties the loops to
 * the face, and a finishing call puts the collected faces into one shell. Require calls along the
 * way check gaps, senses and orientations. Faces wait in _Faces, with their shell orientations at
 * the same index in _InShell, until the end, while wires enter the body at once. The result is
 * moved out, so one builder yields one body.
 */
#include "samples/BodyBuilder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/geometry/curves/MekPEllipse.h"
#include "platform/geometry/curves/MekPLine.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathCircle.h"
#include "platform/topology/MekVolume.h"
#include "samples/Conventions.h"
#include "samples/FaceMeasures.h"

namespace {

MekSurLimits BoxOf(const EdgeChain& loop) {
  // A space box does the work, with u as x and v as y.
  MekMathBox box;
  for (const EdgeUse& use : loop) {
    const MekSurLimits ofUse = use._PCurve->GetBoxOnSurface(use._PCurve->GetLimits());
    for (const MekSurParam& corner : {ofUse.GetLow(), ofUse.GetHigh()})
      box.AddInside({corner.GetParamU(), corner.GetParamV(), 0});
  }
  return {box.GetLow().GetX(), box.GetLow().GetY(), box.GetHigh().GetX(), box.GetHigh().GetY()};
}

std::vector<MekOrientedCell> CellsOf(const EdgeChain& chain) {
  std::vector<MekOrientedCell> cells;
  for (const EdgeUse& use : chain) {
    Require(std::abs(use._Sense) == 1, "a sense is neither 1 nor -1");
    cells.push_back({use._Edge, use._Sense});
  }
  return cells;
}

}  // namespace

MekCrvParam EdgeUse::OnPCurve(const MekCrvParam& onEdge) const {
  const MekEdgeCurve& curve = *_Edge->GetCurve();
  return curve.ConvertParam(onEdge, curve, *_PCurve, false);
}

BodyBuilder::BodyBuilder(std::string name, double sag, const MekMathTransformation& placement,
                         const MekTolerance& tolerance)
    : _Placement(placement) {
  double ratio = 0;
  // With a ratio of 1 lengths keep their values, so radii, arc-length parameters and areas given
  // by the caller still hold after placement.
  Require(placement.IsSimilitude(ratio) && std::abs(ratio - 1) < MekGetDefaultTolerance().GetAngularFactor(),
          "the placement is no rigid motion");
  Require(sag > 0, "the sag is not positive");
  _Sample._Name = std::move(name);
  _Sample._Sag = sag;
  _Sample._Factory = std::make_unique<MekGeoFactory>(tolerance);
  _Sample._Body = &Make<MekBody>();
}

std::vector<MekMathPoint> BodyBuilder::PlaceAll(std::vector<MekMathPoint> points) const {
  for (MekMathPoint& point : points) point = _Placement * point;
  return points;
}

MekVertex& BodyBuilder::AddVertex(const MekMathPoint& position) {
  return Make<MekVertex>(Make<MekGatheredPoint>(position));
}

MekEdge& BodyBuilder::AddEdge(MekVertex& start, MekVertex& end, MekCurve& curve, double startParam, double endParam) {
  Require(startParam != endParam, "an edge starts and ends at one parameter");
  // Only a starting value: AddChain raises it when a p-curve lies farther off.
  const double tolerance = MekGetDefaultTolerance().GetLengthEpsilon();
  MekEdgeCurve& edgeCurve = Make<MekEdgeCurve>(curve, startParam, endParam, tolerance);
  MekPointOnEdgeCurve& startPoint = PutOnCurve(start, edgeCurve, startParam);
  MekPointOnEdgeCurve& endPoint = PutOnCurve(end, edgeCurve, endParam);
  return Make<MekEdge>(start, startPoint, end, endPoint);
}

// The vertex's point must be a MekGatheredPoint, as AddVertex makes it, because each curve end
// that meets there is gathered into it.
MekPointOnEdgeCurve& BodyBuilder::PutOnCurve(MekVertex& vertex, MekEdgeCurve& curve, double param) {
  MekPointOnEdgeCurve& point = Make<MekPointOnEdgeCurve>(curve, param);
  Require(point.GetMathPoint().DistanceTo(vertex.GetPoint()->GetMathPoint()) <= MaxGap(),
          "a curve does not end at the vertex of its edge");
  MekCast<MekGatheredPoint>(vertex.GetPoint())->Gather(point);
  return point;
}

MekEdge& BodyBuilder::AddSegment(MekVertex& start, MekVertex& end) {
  const MekMathPoint& origin = start.GetPoint()->GetMathPoint();
  const MekMathVector chord = end.GetPoint()->GetMathPoint() - origin;
  // The direction has length 1, so the parameter is the distance from the start: a chord of (3, 4,
  // 0) runs from 0 to 5. The origin is read from a placed vertex, so the line is created in the
  // factory directly.
  MekLine* alreadyPlaced = _Sample._Factory->Create<MekLine>(origin, chord.Normalized());
  return AddEdge(start, end, *alreadyPlaced, 0, chord.Norm());
}

MekEdge& BodyBuilder::AddArc(MekVertex& start, MekVertex& end, const MekMathAxis& axis, double radius,
                             double startAngle, double endAngle) {
  // The parameter is arc length: with radius 2, a quarter turn from angle 0 ends at about 3.14.
  return AddEdge(start, end, Make<MekCircle>(axis, radius), startAngle * radius, endAngle * radius);
}

// One vertex at angle 0 serves as both ends, at parameters 0 and 2 pi times the radius.
MekEdge& BodyBuilder::AddCircle(const MekMathAxis& axis, double radius) {
  MekVertex& vertex = AddVertex(axis.PointAt(radius, 0, 0));
  return AddArc(vertex, vertex, axis, radius, 0, Mek2PI);
}

MekFace& BodyBuilder::AddFace(MekSurface& surface, FacePlan plan) {
  Require(std::abs(plan._Orientation) == 1, "an orientation is neither 1 nor -1");
  Require(std::abs(plan._InShell) == 1, "an orientation in the shell is neither 1 nor -1");
  Require(!plan._Loops.empty() && !plan._Loops.front().empty(), "a face has no outer loop");
  // The face's box is written on the surface below, so a second face would overwrite the limits of
  // the first.
  Require(std::ranges::count(_Faces, &surface, &MekFace::GetSurface) == 0, "two faces share a surface");
  for (std::vector<EdgeChain>* chains : {&plan._Loops, &plan._InnerLines})
    for (EdgeChain& chain : *chains)
      for (EdgeUse& use : chain) {
        if (!use._PCurve) use._PCurve = &MakePCurve(surface, use);
        Require(
            use._OwnParam._Scale != 0 && std::isfinite(use._OwnParam._Scale) && std::isfinite(use._OwnParam._Offset),
            "a p-curve's own parameter does not follow its edge's");
        // The map goes in before OnPCurve asks the edge curve to convert its limits, and the
        // p-curve's limits must be set before BoxOf reads them further down.
        MekEdgeCurve& curve = *use._Edge->GetCurve();
        curve.SetParamMap(*use._PCurve, use._OwnParam);
        use._PCurve->SetLimits(use.OnPCurve(curve.GetLimits().GetLow()).GetParam(),
                               use.OnPCurve(curve.GetLimits().GetHigh()).GetParam());
      }

  // Holes lie within the outer loop, so the first loop alone gives the box.
  const MekSurLimits box = plan._Box ? *plan._Box : BoxOf(plan._Loops.front());
  surface.SetLimits(box);
  // The face's orientation times its orientation in the shell times Su x Sv points into the material.
  MekFace& face = Make<MekFace>(surface, static_cast<short>(-plan._Orientation * plan._InShell), box);
  for (const EdgeChain& loop : plan._Loops) {
    const bool isOuter = &loop == &plan._Loops.front();
    AddChain(face, loop, isOuter ? MekLocationOuter : MekLocationHole);
    CheckLoop(loop, isOuter, box, MaxGap());
  }
  // Inner lines follow the loops and inner vertices come last, which is the order GetBoundaries
  // promises.
  for (const EdgeChain& line : plan._InnerLines) AddChain(face, line, MekLocationInside);
  for (const MekMathPoint2D& uv : plan._InnerVertices) AddInnerVertex(face, uv);

  _Faces.push_back(&face);
  // MakeShell pairs this list with _Faces by index, so both must grow together.
  _InShell.push_back(plan._InShell);
  _Sample._FaceAreas.push_back(plan._Area ? *plan._Area : MeasureFace(face)._Area);
  return face;
}

MekPCurve& BodyBuilder::MakePCurve(MekSurface& surface, const EdgeUse& use) {
  if (!use._Straight) {
    Require(use._OwnParam.IsIdentity(), "a p-curve that the builder finds runs on its edge's parameter");
    return ProjectOnPlane(surface, *use._Edge);
  }
  // The two ends are given in the direction of the use; for sense -1 they change places to match
  // the edge's start and end. The line is then fitted to the parameters: from (0, 0) at 2 to (4,
  // 0) at 10, the direction is (0.5, 0) and the origin (-1, 0).
  auto [start, end] = *use._Straight;
  if (use._Sense < 0) std::swap(start, end);
  const double startParam = use._OwnParam.ToComponent(use._Edge->GetStartPoint()->GetParam().GetParam());
  const double endParam = use._OwnParam.ToComponent(use._Edge->GetEndPoint()->GetParam().GetParam());
  const MekMathVector2D direction = (end - start) / (endParam - startParam);
  return Make<MekPLine>(surface, start - startParam * direction, direction);
}

MekPCurve& BodyBuilder::ProjectOnPlane(MekSurface& surface, const MekEdge& edge) {
  const MekPlane* plane = MekCast<MekPlane>(&surface);
  const std::unique_ptr<MekMathCurve> form = edge.GetCurve()->CreateMathCurve();
  Require(plane && form, "a use needs a p-curve unless it is a line or a circle on a plane");
  const MekMathAxis& axis = plane->GetAxis();
  // Flattening drops whatever stands off the plane; a curve that does not lie in it is left to the
  // gap test in AddChain.
  const auto flat = [&](const MekMathVector& vector) {
    return MekMathVector2D(Dot(vector, axis.GetFirstDirection()), Dot(vector, axis.GetSecondDirection()));
  };
  const auto flatPoint = [&](const MekMathPoint& point) { return MekMathPoint2D() + flat(point - axis.GetOrigin()); };

  if (const auto* circle = dynamic_cast<const MekMathCircle*>(form.get())) {
    MekMathDirection first, second;
    circle->GetDirections(first, second);
    const double radius = circle->GetRadius();
    return Make<MekPEllipse>(surface, flatPoint(circle->GetCenter()), flat(radius * first), flat(radius * second),
                             radius);
  }
  // A form that is no circle is taken as a line, fixed by its point and derivative at parameter 0,
  // so the p-curve shares the edge's parameter.
  const MekCrvParam zero(0);
  return Make<MekPLine>(surface, flatPoint(edge.GetCurve()->EvalPoint(zero)),
                        flat(edge.GetCurve()->EvalFirstDeriv(zero)));
}

// The topology has the face to the left seen from its orientation times Su x Sv, so a reversed face turns its chains.
void BodyBuilder::AddChain(MekFace& face, EdgeChain chain, MekLocation location) {
  CheckHeadToTail(chain);
  if (face.GetOrientation() < 0) {
    // A chain a+, b+, c+ becomes c-, b-, a-, which still runs head to tail. The chain is a copy,
    // so AddFace goes on with the order it was given.
    std::ranges::reverse(chain);
    for (EdgeUse& use : chain) use._Sense = static_cast<short>(-use._Sense);
  }
  for (const EdgeUse& use : chain) {
    Require(use._PCurve->GetSurface() == face.GetSurface(), "a p-curve lies on another surface than its face");
    // A seam may be used once each way. A second use in the same sense could not be looked up, as
    // GetGeometryOnFace answers the first match.
    Require(!use._Edge->GetPCurve(face, use._Sense), "a face uses an edge twice in the same sense");
    const double gap = GapOf(use);
    Require(gap <= MaxGap(), "a p-curve strays from the curve of its edge");
    MekEdgeCurve& curve = *use._Edge->GetCurve();
    // The tolerance only grows, so it covers the widest gap among the faces on the edge.
    curve.SetTolerance(std::max(curve.GetTolerance(), gap));
    use._Edge->AddUse(face, use._Sense, *use._PCurve);
  }
  face.AddBoundary(Make<MekLoop>(CellsOf(chain)), location);
}

void BodyBuilder::AddInnerVertex(MekFace& face, const MekMathPoint2D& uv) {
  MekPointOnSurface& onSurface = Make<MekPointOnSurface>(*face.GetSurface(), uv.GetX(), uv.GetY());
  MekGatheredPoint* alreadyPlaced = _Sample._Factory->Create<MekGatheredPoint>(onSurface.GetMathPoint());
  alreadyPlaced->Gather(onSurface);
  face.AddBoundary(Make<MekVertexLoop>(Make<MekVertex>(*alreadyPlaced)), MekLocationInside);
}

void BodyBuilder::AddWire(const EdgeChain& chain) {
  CheckHeadToTail(chain);
  _Sample._Body->AddDomain(Make<MekDomain>(1, CellsOf(chain)));
}

MekDomain& BodyBuilder::MakeShell() {
  std::vector<MekOrientedCell> cells;
  for (std::size_t rank = 0; rank < _Faces.size(); ++rank) cells.push_back({_Faces[rank], _InShell[rank]});
  return Make<MekDomain>(2, std::move(cells));
}

SampleBody BodyBuilder::FinishSolid(std::optional<double> volume) {
  Require(!_Faces.empty(), "a solid has no face");
  CheckClosed(_Faces, _InShell);
  MekVolume& material = Make<MekVolume>();
  // The shell is attached before AddDomain, which walks the boundaries at once to collect the
  // faces.
  material.AddBoundary(MakeShell(), MekLocationOuter);
  _Sample._Body->AddDomain(Make<MekDomain>(3, std::vector<MekOrientedCell>{{&material, 1}}));
  _Sample._IsSolid = true;
  // Measuring reads the body, so it comes after AddDomain has filled it.
  _Sample._Volume = volume ? *volume : MeasureVolume(*_Sample._Body);
  return Finish();
}

SampleBody BodyBuilder::FinishSheet() {
  if (!_Faces.empty()) _Sample._Body->AddDomain(MakeShell());
  _Sample._Volume = 0;
  return Finish();
}

SampleBody BodyBuilder::Finish() {
  _Sample._Area = std::accumulate(_Sample._FaceAreas.begin(), _Sample._FaceAreas.end(), 0.0);
  // The move takes the factory and the body along, so the builder cannot go on after this.
  return std::move(_Sample);
}
