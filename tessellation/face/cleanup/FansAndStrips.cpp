// The last regrouping of a face's triangles. The clean-up has broken up many of the strips and fans that the
// triangulators made, mostly along the boundary. Fans are formed at the vertices and grown as far as they go; strips
// are joined end to end, and then lengthened with the loose triangles beyond their ends.
//
// Every piece of a strip is entered by the twin of the bar by which the one before it is left. Every triangle of a fan
// is entered at the apex, and left by the bar that comes back to it.

#include <algorithm>
#include <vector>

#include "platform/geometry/surfaces/MekIRIXDistanceMinPtSur.h"
#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

bool WantsDegenerateStrips() { return MekTessInfo::OnlyStripes() && MekTessInfo::CanMakeDegenStripes(); }

MekTessContour* PieceAt(const MekTessAssCont& group, ListEnd end) {
  return end == AtTail ? group.GetContourFin() : group.GetContourDeb();
}
ListEnd OtherEnd(ListEnd end) { return end == AtTail ? AtHead : AtTail; }
bool IsAlone(const MekTessContour* piece) { return !piece->GetContourPrec() && !piece->GetContourSuiv(); }

// How far the middle of the points lies from the surface, at its nearest, looked for from their middle in (u, v).
double DistanceToSurface(const MekSurface& surface, std::initializer_list<const MekTessPoint*> points) {
  const double share = 1.0 / static_cast<double>(points.size());
  MekMathVector position;
  double u = 0, v = 0;
  for (const MekTessPoint* point : points) {
    position += share * (point->Position() - MekMathO);
    u += share * point->GetUv()[0];
    v += share * point->GetUv()[1];
  }
  MekIRIXDistanceMinPtSur projector(surface);
  projector.Run(MekMathO + position, surface.CreateParam(u, v));
  return projector.GetDistance();
}

// How far the quadrangle cut along the diagonal from `start` to `end` strays from the surface: at the diagonal's middle
// and at the middles of its two triangles.
double GapOfCut(const MekSurface& surface, const MekTessPoint* start, const MekTessPoint* end, const MekTessPoint* left,
                const MekTessPoint* right) {
  return std::max({DistanceToSurface(surface, {start, end}), DistanceToSurface(surface, {start, end, left}),
                   DistanceToSurface(surface, {start, end, right})});
}

// Fans and strips took the other diagonal of a quadrangle whenever both its new triangles were good, however far it
// strayed from the surface: on shape_wavy_sheet a fan grown over a twisted cell cut it the other way and strayed
// further than before. Runs of the newest behaviour take it only when it keeps within the sag, or as near the surface
// as the diagonal that it replaces.
bool WeighsNewDiagonals() { return InUnversionedRun(); }

// Whether the diagonal from the start of `side`'s previous bar to the end of `side` may replace the other one.
bool StaysNearSurface(const MekSurface* surface, const MekTessBarre* side) {
  if (!surface || !WeighsNewDiagonals()) return true;
  MekTessPoint *start = side->GetBarrePrec()->GetPoint1(), *end = side->GetPoint2();
  MekTessPoint *left = side->GetPoint1(), *right = side->GetBarreSuiv()->GetPoint2();
  const double gap = GapOfCut(*surface, start, end, left, right);
  return gap <= MekTessInfo::GetSag2D() || gap <= GapOfCut(*surface, left, right, end, start);
}

// The side by which a quadrangle is entered decides its diagonal. The other diagonal was sound when the quadrangle was
// made, but a corner may have been merged away since, as into a pole.
bool MayBeEnteredBy(const MekTessBarre* side, const MekSurface* surface) {
  const MekTessBarre* entry = side->GetContour()->GetBarre();
  if (IsOneOf(side, entry, OppositeSide(entry))) return true;
  return Ear(side->GetBarrePrec()).FollowsSurface() && Ear(side->GetBarreSuiv()).FollowsSurface() &&
         StaysNearSurface(surface, side);
}

// --- Fans ---

MekTessContour* EdgeContourOf(const MekTessFace& face, const MekTessDomain& domain, int index) {
  for (const int use : {1, 2})
    if (const MekTessEdgeUse& edgeUse = domain._Edges[index]->GetUse(use); edgeUse.face == &face)
      return edgeUse.contour;
  return domain._EdgeContours[index];
}

// Makes a fan of each run of loose triangles round the point at which `start` ends.
void GatherFans(MekTessFace& face, MekTessBarre* start) {
  MekTessContour* previous = nullptr;
  for (const auto [bar, end] : start->BarsAround(AtEnd)) {
    if (end != AtStart) continue;
    MekTessContour* triangle = bar->ContourType() == ContourTriangle ? bar->GetContour() : nullptr;
    if (triangle) triangle->SetBarre(bar);
    if (triangle && previous && bar->GetBarreJum() == previous->GetBarre()->GetBarrePrec()) {
      if (previous->GetType() == ContourTriangle)
        MoveContour(previous, ContourFanTriangle, *face.CreateAssCont(AssContFan), AtTail);
      MoveContour(triangle, ContourFanTriangle, *previous->GetAssCont(), AtTail);
    }
    previous = triangle;
  }
}

// Grows a fan at one of its ends.
class FanGrower {
 public:
  FanGrower(MekTessFace& face, MekTessAssCont& fan, ListEnd end) : _Face(face), _Fan(fan), _End(end) {}

  void Grow() {
    while (_Fan.GetType() == AssContFan && AddNeighbour()) continue;
  }

 private:
  bool AddNeighbour();
  bool AddQuadrangle(MekTessBarre* facing);
  void Add(MekTessBarre* facing) {
    facing->GetContour()->SetBarre(FromApex(facing));
    MoveContour(facing->GetContour(), ContourFanTriangle, _Fan, _End);
  }
  // The bar that leaves the apex, in the contour of the bar that faces the fan.
  MekTessBarre* FromApex(MekTessBarre* facing) const { return _End == AtTail ? facing : facing->GetBarreSuiv(); }

  MekTessFace& _Face;
  MekTessAssCont& _Fan;
  const ListEnd _End;
};

bool FanGrower::AddNeighbour() {
  const MekTessBarre* entry = PieceAt(_Fan, _End)->GetBarre();
  MekTessBarre* facing = (_End == AtTail ? entry->GetBarrePrec() : entry)->GetBarreJum();
  if (!facing) return false;
  MekTessContour* neighbour = facing->GetContour();

  if (neighbour->GetType() == ContourTriangle) {
    Add(facing);
    return true;
  }
  if (neighbour->GetType() == ContourFanTriangle) {
    MekTessAssCont* other = neighbour->GetAssCont();
    if (other == &_Fan || neighbour->GetBarre() != FromApex(facing) || neighbour != PieceAt(*other, OtherEnd(_End)))
      return false;
    _Fan.AddContour(_End, other);
    return true;
  }
  return neighbour->GetType() == ContourQuad && IsAlone(neighbour) && AddQuadrangle(facing);
}

// Cuts it along its diagonal through the apex. Its two halves are then the next neighbours.
bool FanGrower::AddQuadrangle(MekTessBarre* facing) {
  MekTessContour* quadrangle = facing->GetContour();
  MekTessBarre* first = _End == AtTail ? facing : facing->GetBarrePrec();
  if (!MayBeEnteredBy(first->GetBarreSuiv(), _Face.GetSurface())) return false;
  MekTessAssCont& triangles = *_Face.GetAssContTri();
  MoveContour(quadrangle, ContourTriangle, triangles);
  return CutEar(_Face, _Face.GetTolerances(), first, triangles, MekTessContour::kEnterAtFirst) !=
         MekTessContour::kVanishedInCut;
}

// --- Strips ---

// The bar by which a strip enters a piece, or the one by which it leaves; null for the triangle that closes a strip.
MekTessBarre* GateOf(const MekTessContour* piece, ListEnd end) {
  MekTessBarre *first, *last;
  piece->FindPropagationBoundary(first, last, false);
  return end == AtTail ? last : first;
}

// The bar that faces one end of a strip, or null.
MekTessBarre* BarFacing(const MekTessAssCont& strip, ListEnd end) {
  const MekTessBarre* gate = GateOf(PieceAt(strip, end), end);
  return gate ? gate->GetBarreJum() : nullptr;
}

void EnterByInnerBar(MekTessContour* triangle) {
  MekTessBarre *first, *last;
  triangle->FindPropagationBoundary(first, last, true);
  if (first) triangle->SetBarre(first);
}

bool IsLoose(const MekTessContour* contour) {
  return contour && (contour->GetType() == ContourTriangle ||
                     (contour->GetType() == ContourDegenerateStripTriangle && IsAlone(contour)));
}

// Turns a strip, or its only piece, so that its given end lies at `gate`. False when it cannot be.
bool TurnTowards(MekTessAssCont& strip, ListEnd end, MekTessBarre* gate, const MekSurface* surface) {
  MekTessContour* piece = gate->GetContour();
  const auto isAt = [&](ListEnd which) { return piece == PieceAt(strip, which) && GateOf(piece, which) == gate; };
  if (isAt(end)) return true;
  if (IsAlone(piece) && piece->GetType() == ContourQuad && MayBeEnteredBy(gate, surface))
    piece->SetBarre(end == AtHead ? gate : OppositeSide(gate));
  else if (isAt(OtherEnd(end)) && strip.GetContourFin()->GetType() != ContourStripTriangle)
    strip.InvStripe();
  return isAt(end);
}

class StripMaker {
 public:
  explicit StripMaker(MekTessFace& face)
      : _Face(face),
        _Tolerance(face.GetTolerances().GetMinDeltaUV()),
        _IsoBarType(face.GetTessSurface() && face.GetTessSurface()->GetDirection() == MekIsoParamU ? BarreIsoU
                                                                                                   : BarreIsoV) {}

  void GrowFans();
  void PairLooseTriangles();
  void JoinStrips();
  void ExtendStrips();
  void LeaveOnlyStrips();

 private:
  // Visits the groups whose type passes the test. The visitor may remove any group, and add new ones.
  template <class Test, class Visitor>
  void ForEachGroup(Test test, Visitor visit) {
    _Groups.clear();
    for (MekTessAssCont* group : _Face.Groups())
      if (test(group->GetType())) _Groups.push_back(group);
    for (MekTessAssCont* group : _Groups)
      if (test(group->GetType()) && group->GetContourDeb()) visit(*group);
  }
  // Runs the step on each strip, and once more on a lone quadrangle, turned a quarter.
  void ForEachStrip(void (StripMaker::*step)(MekTessAssCont&));

  void BreakIntoStrips(MekTessAssCont& fan);
  bool StartStrip(MekTessAssCont& group, MekTessBarre* diagonal);
  void MakeLoneStrip(MekTessContour* triangle, TypeContour type);
  void Join(MekTessAssCont& strip);
  bool JoinAt(MekTessAssCont& strip, ListEnd end);
  void Extend(MekTessAssCont& strip);
  bool ExtendAt(MekTessAssCont& strip, ListEnd end, bool& isClosed);
  TypeBarre IsoBarTypeOf(const MekTessAssCont& strip) const;

  MekTessFace& _Face;
  const double _Tolerance;
  const TypeBarre _IsoBarType;
  std::vector<MekTessAssCont*> _Groups;
};

bool IsFan(TypeAssCont type) { return type == AssContFan; }
bool HoldsLooseTriangles(TypeAssCont type) { return type == AssContTriangles; }

void StripMaker::GrowFans() {
  ForEachGroup(IsFan, [this](MekTessAssCont& fan) {
    for (const ListEnd end : {AtTail, AtHead}) FanGrower(_Face, fan, end).Grow();
    if (IsFan(fan.GetType()) && (MekTessInfo::OnlyStripes() || fan.NbContour() < kSmallestFan)) BreakIntoStrips(fan);
  });
}

void StripMaker::BreakIntoStrips(MekTessAssCont& fan) {
  if (WantsDegenerateStrips()) {
    EnterByInnerBar(fan.GetContourDeb());
    MekTessAssCont& strip = *_Face.CreateAssCont(AssContDegenerateStrip);
    for (MekTessContour* triangle : fan.Contours())
      MoveContour(triangle, ContourDegenerateStripTriangle, strip, AtTail);
    return;
  }
  for (MekTessContour* triangle = fan.GetContourDeb(); triangle;) {
    MekTessContour* next = triangle->GetContourSuiv();
    MekTessContour* afterNext = next ? next->GetContourSuiv() : nullptr;
    if (next && StartStrip(fan, triangle->GetBarre()->GetBarrePrec())) {
      triangle = afterNext;
    } else {
      MoveContour(triangle, ContourTriangle, *_Face.GetAssContTri());
      triangle = next;
    }
  }
}

// Entering by the bar before the diagonal keeps the two triangles as they are. Once handed over they have left their
// group, whether they make a strip or not.
bool StripMaker::StartStrip(MekTessAssCont& group, MekTessBarre* diagonal) {
  if (!MayMergeAcross(diagonal, _Tolerance)) return false;
  MekTessContour* made = nullptr;
  bool isClosed = false, stopped = false;
  group.AddTrian(MekTessAssCont::kNewStrip, _Tolerance, diagonal->GetBarrePrec(), diagonal->GetBarreJum(), made,
                 isClosed, stopped);
  return true;
}

void StripMaker::PairLooseTriangles() {
  ForEachGroup(HoldsLooseTriangles, [this](MekTessAssCont& group) {
    std::vector<MekTessContour*> triangles;
    for (MekTessContour* triangle : group.Contours()) triangles.push_back(triangle);
    for (MekTessContour* triangle : triangles) {
      if (triangle->GetAssCont() != &group) continue;
      if (WantsDegenerateStrips()) {
        EnterByInnerBar(triangle);
        MakeLoneStrip(triangle, ContourDegenerateStripTriangle);
        continue;
      }
      for (MekTessBarre* bar : triangle->Bars()) {
        const bool facesTriangle = bar->TwinContour() && bar->TwinContour()->GetAssCont() == &group;
        if (facesTriangle && bar->GetType() != _IsoBarType && StartStrip(group, bar)) break;
      }
    }
  });
}

void StripMaker::MakeLoneStrip(MekTessContour* triangle, TypeContour type) {
  MoveContour(triangle, type, *_Face.CreateAssCont(AssContDegenerateStrip));
}

void StripMaker::ForEachStrip(void (StripMaker::*step)(MekTessAssCont&)) {
  ForEachGroup(IsStrip, [this, step](MekTessAssCont& strip) {
    (this->*step)(strip);
    MekTessContour* piece = strip.GetContourDeb();
    if (piece->GetType() != ContourQuad || !IsAlone(piece)) return;
    MekTessBarre* entry = piece->GetBarre();
    MekTessBarre* side = entry->GetBarreSuiv();
    const bool hasNeighbour = IsFinished(side->TwinContourType()) || IsFinished(OppositeSide(side)->TwinContourType());
    if (!hasNeighbour || !MayBeEnteredBy(side, _Face.GetSurface())) return;
    piece->SetBarre(side);
    (this->*step)(strip);
    if (IsAlone(piece)) piece->SetBarre(entry);
  });
}

void StripMaker::JoinStrips() { ForEachStrip(&StripMaker::Join); }

void StripMaker::Join(MekTessAssCont& strip) {
  for (const ListEnd end : {AtTail, AtHead})
    while (JoinAt(strip, end)) continue;
}

bool StripMaker::JoinAt(MekTessAssCont& strip, ListEnd end) {
  MekTessBarre* facing = BarFacing(strip, end);
  if (!facing || !(IsQuad(facing->ContourType()) || facing->ContourType() == ContourDegenerateStripTriangle))
    return false;
  MekTessAssCont& other = *facing->GetContour()->GetAssCont();
  if (&other == &strip || !TurnTowards(other, OtherEnd(end), facing, _Face.GetSurface())) return false;
  if (other.GetType() == AssContDegenerateStrip) strip.SetType(AssContDegenerateStrip);
  strip.AddContour(end, &other);
  return true;
}

void StripMaker::ExtendStrips() { ForEachStrip(&StripMaker::Extend); }

// Only its tail can be a lone triangle, so a strip that is closed at its head is turned round, and only if it can be.
void StripMaker::Extend(MekTessAssCont& strip) {
  bool isClosed = strip.GetContourFin()->GetType() == ContourStripTriangle;
  for (const ListEnd end : {AtTail, AtHead})
    while (ExtendAt(strip, end, isClosed)) continue;
}

bool StripMaker::ExtendAt(MekTessAssCont& strip, ListEnd end, bool& isClosed) {
  MekTessBarre* facing = BarFacing(strip, end);
  if (!facing || !IsLoose(facing->GetContour())) return false;

  MekTessBarre* diagonal = facing->GetBarreSuiv();
  const MekTessContour* beyond = diagonal->TwinContour();
  if (IsLoose(beyond) && beyond->GetAssCont() != &strip && facing->GetBarreJum()->GetType() != IsoBarTypeOf(strip) &&
      MayMergeAcross(diagonal, _Tolerance)) {
    MekTessContour* made = nullptr;
    bool stopped = false;
    strip.AddTrian(end, _Tolerance, facing, diagonal->GetBarreJum(), made, isClosed, stopped);
    return !stopped;
  }
  if (isClosed) return false;
  if (end == AtHead) strip.InvStripe();
  facing->GetContour()->SetBarre(facing);
  MoveContour(facing->GetContour(), ContourStripTriangle, strip, AtTail);
  isClosed = true;
  return false;
}

TypeBarre StripMaker::IsoBarTypeOf(const MekTessAssCont& strip) const {
  if (strip.GetType() == AssContDegenerateStrip) return _IsoBarType;
  return strip.GetType() == AssContStripV ? BarreIsoU : BarreIsoV;
}

void StripMaker::LeaveOnlyStrips() {
  ForEachGroup(HoldsLooseTriangles, [this](MekTessAssCont& group) {
    for (MekTessContour* triangle : group.Contours()) MakeLoneStrip(triangle, ContourStripTriangle);
  });
  if (!WantsDegenerateStrips()) return;
  ForEachGroup(IsStrip, [](MekTessAssCont& strip) {
    MekTessContour* last = strip.GetContourFin();
    if (last->GetType() == ContourDegenerateStripTriangle) last->SetType(ContourStripTriangle);
  });
}

}  // namespace

void MekTessFace::CreFan() {
  if (!_FaceOK || !_CalContourEdge) return;
  for (const MekTessDomain& domain : EdgeDomains()) {
    for (int index = 0; index < domain._NbEdges; ++index) {
      const MekTessContour* contour = EdgeContourOf(*this, domain, index);
      MekTessBarre* entry = contour ? contour->GetBarre() : nullptr;
      MekTessBarre* before = entry ? entry->GetBarrePrec() : nullptr;
      if (before && entry->GetType() != BarreFolded && before->GetType() != BarreFolded) GatherFans(*this, before);
    }
  }
}

void MekTessFace::CreStrip() {
  if (!_FaceOK) return;
  StripMaker maker(*this);
  maker.GrowFans();
  if (MekTessInfo::OnlyStripes()) maker.PairLooseTriangles();
  maker.JoinStrips();
  maker.ExtendStrips();
  if (MekTessInfo::OnlyStripes()) maker.LeaveOnlyStrips();
}
