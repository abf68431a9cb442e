// The faces are read into drafts, the first draft is damaged, and new cells are made from the drafts without any of the
// checks of the body builder.

#include "tests/support/DamagedBody.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekPEllipse.h"
#include "platform/geometry/curves/MekPLine.h"
#include "platform/math/MekMathConstants.h"

namespace {

// Moves another p-curve by a constant (u, v) without copying it: the original is held by reference
// and must outlive this one. The knot vector is taken over, so the same parameter still means the
// same place along the curve.
class ShiftedPCurve final : public MekPCurve {
 public:
  ShiftedPCurve(const MekPCurve& original, const MekMathVector2D& shift)
      : MekPCurve(*original.GetSurface()), _Original(original), _Shift(shift) {
    SetKnotVector(original.GetKnotVector());
  }

  bool IsATypeOf(int type) const override { return _Original.IsATypeOf(type); }
  const char* GetClassName() const override { return "ShiftedPCurve"; }
  void DeriveOnSurface(double t, int order, MekPCurveDerivatives& derivatives) const override {
    _Original.DeriveOnSurface(t, order, derivatives);
    // Only the position moves. A constant shift has no derivative, so the higher orders stay as
    // the original gave them.
    derivatives[0] = derivatives[0] + _Shift;
  }

 private:
  const MekPCurve& _Original;
  MekMathVector2D _Shift;
};

// One use of an edge in a loop. Fractions run in the direction of the use, not of the edge: with
// edge parameters 2 to 6 and sense -1, fraction 0.25 gives lerp(6, 2, 0.25) = 5.
struct DraftUse {
  double ParamAt(double fraction) const {
    const double start = edge->GetStartPoint()->GetParam().GetParam(), end = edge->GetEndPoint()->GetParam().GetParam();
    return sense > 0 ? std::lerp(start, end, fraction) : std::lerp(end, start, fraction);
  }
  // The p-curve's parameter at that fraction, where it has one of its own.
  double OwnParamAt(double fraction) const { return ownParam.ToComponent(ParamAt(fraction)); }
  MekVertex& From() const { return *(sense > 0 ? edge->GetStartVertex() : edge->GetEndVertex()); }
  MekVertex& To() const { return *(sense > 0 ? edge->GetEndVertex() : edge->GetStartVertex()); }

  const MekEdge* edge;
  short sense;
  // Null where the face has no p-curve for this use; code that evaluates it must test for that
  // first.
  MekPCurve* pcurve;
  MekParamMap ownParam = {};
};

struct DraftLoop {
  std::vector<DraftUse> uses;
  MekLocation location;
};

struct DraftFace {
  explicit DraftFace(const MekFace& face) : original(&face) {
    for (const auto [domain, location] : face.GetBoundaries()) {
      DraftLoop loop{{}, location};
      for (const auto [cell, sense] : domain->GetCells())
        if (const MekEdge* edge = MekCast<MekEdge>(cell)) {
          MekPCurve* pcurve = edge->GetPCurve(face, sense);
          loop.uses.push_back({edge, sense, pcurve, pcurve ? edge->GetCurve()->GetParamMap(*pcurve) : MekParamMap()});
        }
      // A boundary without edges is kept as the original domain, since there is nothing in it to
      // damage. Every entry of loops therefore has at least one use, which the random picks rely
      // on.
      loop.uses.empty() ? innerVertices.push_back(domain) : loops.push_back(loop);
    }
  }

  const MekFace* original;
  std::vector<DraftLoop> loops;
  std::vector<MekDomain*> innerVertices;
};

// The face itself comes first, as the caller damages the front draft. Each face that meets it at a
// vertex, even without sharing an edge, follows once.
std::vector<DraftFace> DraftNeighbourhood(const MekBody& body, const MekFace& face) {
  std::vector<DraftFace> drafts{DraftFace(face)};
  // Walks a second draft of the face, because adding to drafts may move its elements while the
  // loops are being read.
  for (const DraftLoop& loop : DraftFace(face).loops)
    for (const DraftUse& use : loop.uses)
      for (const MekCell* cell : use.From().GetCellsAround(&body))
        if (const MekFace* neighbour = MekCast<MekFace>(cell))
          if (std::ranges::count(drafts, neighbour, &DraftFace::original) == 0) drafts.emplace_back(*neighbour);
  return drafts;
}

MekMathPoint2D UvAt(const MekPCurve& pcurve, double t) {
  const MekSurParam uv = pcurve.EvalParamOnSurface(MekCrvParam(t));
  return {uv.GetParamU(), uv.GetParamV()};
}

MekVertex& MakeVertex(MekGeoFactory& factory, const MekMathPoint& position) {
  return *factory.Create<MekVertex>(*factory.Create<MekGatheredPoint>(position));
}

// Both vertices must come from MakeVertex, since their points are cast to gathered points here.
// Start and end may be the same vertex, which then gathers one point for each end of the curve.
MekEdge& MakeEdge(MekGeoFactory& factory, MekVertex& start, MekVertex& end, MekCurve& curve, double startParam,
                  double endParam, double tolerance) {
  MekEdgeCurve& edgeCurve = *factory.Create<MekEdgeCurve>(curve, startParam, endParam, tolerance);
  const auto putOnCurve = [&](MekVertex& vertex, double param) -> MekPointOnEdgeCurve& {
    MekPointOnEdgeCurve& point = *factory.Create<MekPointOnEdgeCurve>(edgeCurve, param);
    MekCast<MekGatheredPoint>(vertex.GetPoint())->Gather(point);
    return point;
  };
  MekPointOnEdgeCurve &startPoint = putOnCurve(start, startParam), &endPoint = putOnCurve(end, endParam);
  return *factory.Create<MekEdge>(start, startPoint, end, endPoint);
}

// Damages one draft in place. Every choice is drawn from the caller's generator, so adding or
// removing a draw changes all the damage that follows for the same seed.
class Vandal {
 public:
  Vandal(DraftFace& face, std::mt19937& random, MekGeoFactory& factory)
      : _Face(face), _Surface(*face.original->GetSurface()), _Random(random), _Factory(factory) {
    double uLow, vLow, uHigh, vHigh;
    face.original->GetLimits()->GetExtremities(uLow, vLow, uHigh, vHigh);
    _Size = {uHigh - uLow, vHigh - vLow};
  }

  void Inflict(Damage damage) {
    if (damage == Damage::kReversedLoop) return Reverse(AnyOf(_Face.loops));
    // The front loop is taken as the outer one. The other kinds of damage may pick a use from any
    // loop, holes included.
    DraftUse& use = AnyOf((damage == Damage::kHoleAcrossOuterLoop ? _Face.loops.front() : AnyOf(_Face.loops)).uses);
    if (!use.pcurve) return;  // An earlier damage took it.
    if (damage == Damage::kHoleAcrossOuterLoop) PutHoleAcross(use);
    if (damage == Damage::kShiftedPCurve) use.pcurve = &Shifted(*use.pcurve, AnyShift(7));
    if (damage == Damage::kSliverFace) ShrinkToSliverAlong(use);
    if (damage == Damage::kMissingPCurve) use.pcurve = nullptr;
  }

 private:
  // The standard distributions differ from one library to the next; the generator does not.
  double Fraction() { return static_cast<double>(_Random()) / std::mt19937::max(); }
  bool OneIn(unsigned count) { return _Random() % count == 0; }
  template <class Item>
  Item& AnyOf(std::vector<Item>& items) {
    // The list must not be empty, or the remainder would divide by zero.
    return items[_Random() % items.size()];
  }

  // Often along one axis or by the whole of the face's box, since exact coincidences are the hard cases.
  MekMathVector2D AnyShift(int decades) {
    // Squaring the fraction favours the larger shifts while still reaching tiny ones. With 7
    // decades, a fraction of 0.5 gives 10^-1.75, about 0.018 of the box, and a fraction of 1 gives
    // 10^-7.
    const double scale = OneIn(8) ? 1 : std::pow(10, -decades * std::pow(Fraction(), 2));
    const double angle = OneIn(2) ? Mek2PI * Fraction() : MekPI / 2 * static_cast<double>(_Random() % 4);
    return {scale * _Size[0] * std::cos(angle), scale * _Size[1] * std::sin(angle)};
  }

  // Makes a new curve and leaves the given one alone, since the original body still uses it.
  // Parameters and limits are kept, so edge parameters and parameter maps remain valid for the
  // shifted curve.
  MekPCurve& Shifted(const MekPCurve& pcurve, const MekMathVector2D& shift) {
    MekPCurveDerivatives atZero;
    pcurve.DeriveOnSurface(0, 1, atZero);
    MekPCurve* shifted = nullptr;
    if (pcurve.IsATypeOf(MekPLineType))
      shifted = _Factory.Create<MekPLine>(_Surface, UvAt(pcurve, 0) + shift, atZero[1]);
    else
      shifted = _Factory.Create<ShiftedPCurve>(pcurve, shift);
    shifted->SetLimits(pcurve.GetLimits().GetLow().GetParam(), pcurve.GetLimits().GetHigh().GetParam());
    return *shifted;
  }

  MekVertex& VertexAt(const MekPCurve& pcurve, double t) {
    return MakeVertex(_Factory, pcurve.EvalPoint(MekCrvParam(t)));
  }

  // A new edge that has no curve but its p-curve.
  DraftUse Draw(MekVertex& from, MekVertex& to, MekPCurve& pcurve, double fromParam, double toParam) {
    // The p-curve also serves as the edge's own curve, so no parameter map is needed. The sense is
    // 1 even where fromParam is greater than toParam: the edge then simply runs down the
    // parameters.
    const double tolerance = _Factory.GetTolerance().GetLengthEpsilon();
    return {&MakeEdge(_Factory, from, to, pcurve, fromParam, toParam, tolerance), 1, &pcurve};
  }

  // The order and the senses must turn together for the loop to stay connected: a+, b+, c- becomes
  // c+, b-, a-. The loop keeps its location, so only its direction is wrong.
  static void Reverse(DraftLoop& loop) {
    std::ranges::reverse(loop.uses);
    for (DraftUse& use : loop.uses) use.sense = static_cast<short>(-use.sense);
  }

  void PutHoleAcross(const DraftUse& outer) {
    // One time in four the place is the start of the use, so that the hole meets the outer loop at
    // a vertex.
    const MekMathPoint2D place = UvAt(*outer.pcurve, outer.OwnParamAt(OneIn(4) ? 0 : Fraction()));
    DraftLoop& loop = AnyOf(_Face.loops);
    // An existing hole can be moved only if all its uses have p-curves, as each of them is
    // evaluated and shifted.
    if (loop.location == MekLocationHole && std::ranges::all_of(loop.uses, &DraftUse::pcurve) && OneIn(2)) {
      // Brings a random point of the hole's first use onto the place. All its uses take the same
      // shift, so the hole keeps its shape in (u, v), while its edges keep their curves in space.
      const MekMathVector2D shift = place - UvAt(*loop.uses[0].pcurve, loop.uses[0].OwnParamAt(Fraction()));
      for (DraftUse& use : loop.uses) use.pcurve = &Shifted(*use.pcurve, shift);
    } else {
      AddRoundHole(place);
    }
  }

  void AddRoundHole(const MekMathPoint2D& near) {
    // Between the shorter side of the face's box and a thousandth of it; a fraction of 0.5 gives
    // 10^-0.75, about 0.18 of that side.
    const double radius = std::min(_Size[0], _Size[1]) * std::pow(10, -3 * std::pow(Fraction(), 2));
    // The second axis sets the direction: clockwise in (u, v) for a face of orientation 1,
    // counter-clockwise for -1.
    const MekMathVector2D first(radius, 0), second(0, -radius * _Face.original->GetOrientation());
    // With factor 1 the circle passes exactly through the point, at its vertex if the first axis
    // was drawn or a quarter turn on if the second was. Smaller factors leave the point inside the
    // circle.
    const MekMathPoint2D centre = near - (OneIn(4) ? 1 : Fraction()) * (OneIn(2) ? first : second);
    MekPCurve& circle = *_Factory.Create<MekPEllipse>(_Surface, centre, first, second, radius);
    MekVertex& vertex = VertexAt(circle, 0);
    // Goes in behind the front loop, which must remain the outer one. The parameter is the angle
    // times the radius, so one turn ends at 2 pi x radius, on the same vertex.
    _Face.loops.insert(_Face.loops.begin() + 1, {{Draw(vertex, vertex, circle, 0, Mek2PI * radius)}, MekLocationHole});
  }

  // The way back runs beside the edge, between the same two vertices or with a short edge at either end.
  void ShrinkToSliverAlong(DraftUse side) {
    // At most a hundredth of the face's box, and one time in eight exactly zero, so that both
    // sides coincide.
    const MekMathVector2D shift = (OneIn(8) ? 0 : 0.01) * AnyShift(8);
    const double start = side.OwnParamAt(0), end = side.OwnParamAt(1), width = shift.Norm();
    MekPCurve& back = Shifted(*side.pcurve, shift);
    std::vector<DraftUse> uses{side};
    // A zero width has to take this branch, since the other divides by it. The returning edge uses
    // the side's own vertices although its p-curve ends beside them by the shift.
    if (width == 0 || OneIn(2)) {
      uses.push_back(Draw(side.To(), side.From(), back, end, start));
    } else {
      MekVertex &backStart = VertexAt(back, end), &backEnd = VertexAt(back, start);
      const auto across = [&](double t) -> MekPCurve& {
        // A unit direction makes the parameter a length: a shift of (0.03, 0.04) has width 0.05
        // and direction (0.6, 0.8), so parameters 0 to 0.05 cross the gap.
        return *_Factory.Create<MekPLine>(_Surface, UvAt(*side.pcurve, t), shift / width);
      };
      uses.push_back(Draw(side.To(), backStart, across(end), 0, width));
      uses.push_back(Draw(backStart, backEnd, back, end, start));
      // Both short edges are drawn from the side outwards, so the closing one is run from width
      // down to 0 to return to the first vertex.
      uses.push_back(Draw(backEnd, side.From(), across(start), width, 0));
    }
    // Replaces all loops, including the one the side came from, which is why the side is passed by
    // value.
    _Face.loops = {{uses, MekLocationOuter}};
    _Face.innerVertices.clear();
  }

  DraftFace& _Face;
  MekSurface& _Surface;
  MekMathVector2D _Size;
  std::mt19937& _Random;
  MekGeoFactory& _Factory;
};

// Turns drafts into new cells. Copies are remembered by the address of their source, so faces
// share edges and vertices as their originals did, provided one maker makes all the faces of a
// shell.
class CellMaker {
 public:
  explicit CellMaker(MekGeoFactory& factory) : _Factory(factory) {}

  MekFace& MakeFace(const DraftFace& draft) {
    const MekFace& original = *draft.original;
    MekFace& face = *_Factory.Create<MekFace>(*original.GetSurface(), original.GetOrientation(), *original.GetLimits());
    for (const DraftLoop& loop : draft.loops) {
      std::vector<MekOrientedCell> cells;
      for (const DraftUse& use : loop.uses) {
        MekEdge& edge = CopyOf(*use.edge);
        // An edge without a p-curve still takes its place in the loop, but the face is not entered
        // as a use of it. That is how a missing p-curve reaches the copy.
        if (use.pcurve) {
          edge.AddUse(face, use.sense, *use.pcurve);
          edge.GetCurve()->SetParamMap(*use.pcurve, use.ownParam);
        }
        cells.push_back({&edge, use.sense});
      }
      face.AddBoundary(*_Factory.Create<MekLoop>(cells), loop.location);
    }
    for (MekDomain* vertex : draft.innerVertices) face.AddBoundary(*vertex, MekLocationInside);
    return face;
  }

 private:
  MekVertex& CopyOf(const MekVertex& vertex) {
    // The reference stands for the map's slot, null on first sight, so filling it also records the
    // copy.
    MekVertex*& copy = _Vertices[&vertex];
    if (!copy) copy = &MakeVertex(_Factory, vertex.GetPoint()->GetMathPoint());
    return *copy;
  }

  MekEdge& CopyOf(const MekEdge& edge) {
    MekEdge*& copy = _Edges[&edge];
    if (copy) return *copy;
    MekVertex &start = CopyOf(*edge.GetStartVertex()), &end = CopyOf(*edge.GetEndVertex());
    // Starts from the reference curve alone. The p-curves are added by MakeFace, so the copy knows
    // only the faces made from drafts and takes on their damaged p-curves.
    copy = &MakeEdge(_Factory, start, end, *edge.GetCurve()->GetReferenceCurve(),
                     edge.GetStartPoint()->GetParam().GetParam(), edge.GetEndPoint()->GetParam().GetParam(),
                     edge.GetCurve()->GetTolerance());
    return *copy;
  }

  MekGeoFactory& _Factory;
  std::unordered_map<const MekVertex*, MekVertex*> _Vertices;
  std::unordered_map<const MekEdge*, MekEdge*> _Edges;
};

}  // namespace

// Copies only the chosen face and its neighbours, so the result is usually an open shell. The body
// must have at least one face.
MekBody& DamagedCopy(const MekBody& body, Damage damage, std::mt19937& random, MekGeoFactory& factory) {
  std::vector<DraftFace> drafts = DraftNeighbourhood(body, *body.GetFaces()[random() % body.GetFaces().size()]);
  // Must come before the reversal below, while the chosen face is still at the front.
  Vandal(drafts.front(), random, factory).Inflict(damage);
  // The order decides which of two neighbours is meshed first.
  if (random() % 2 == 0) std::ranges::reverse(drafts);

  CellMaker maker(factory);
  std::vector<MekOrientedCell> shell;
  // All faces go through the same maker, and each enters the shell with orientation -1, whatever
  // it had in the original body.
  for (const DraftFace& draft : drafts) shell.push_back({&maker.MakeFace(draft), -1});
  MekBody& copy = *factory.Create<MekBody>();
  copy.AddDomain(*factory.Create<MekDomain>(2, shell));
  return copy;
}
