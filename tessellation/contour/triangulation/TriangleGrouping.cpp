// Regroups the triangles that a triangulator has just cut. Three or more in a row round one apex become a fan. The
// others are joined in pairs into quadrangles, and quadrangles that follow each other into a strip.
//
// A strip enters each quadrangle by its entry bar and leaves it by the opposite one. That implies the diagonal, which
// need not be the one that the two triangles had, so only pairs that are sound with either diagonal are joined. Where
// the other one would stray from the surface, the pair starts a strip of its own and keeps its diagonal.
//
// A pair whose diagonal is unfit for a strip step is left out, and so is one that its rating does not find good; no
// pair is flipped here. This departs from flipping every diagonal unfit for a strip step and testing the new one: that
// flip is made whatever the quadrangle's shape, so a pair that is not convex, a dart, gets the diagonal that runs
// outside it, and one of its triangles is turned over (APairThatIsNotConvexStaysLoose). Meshed that way, 45 of the 88
// test bodies came out unsound at their own sag, with triangles turned over on planar faces with holes, on extrusions
// of splines and on most plates.

#include <algorithm>

#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/cleanup/Quadrangle.h"
#include "tessellation/mesh/Facing.h"

using namespace MekTessTypes;

namespace {

// A triangle that the clean-up will have to change again had better stay loose.
bool IsUsable(const MekTessContour* triangle) {
  if (triangle->GetType() != ContourTriangle || !HasThreeBars(*triangle)) return false;
  for (const MekTessBarre* bar : triangle->Bars()) {
    const TypePoint corner = bar->GetPoint1()->GetType();
    if (IsFictitious(corner) || corner == PointOnDegenerateBar) return false;
    if (IsOneOf(bar->GetType(), BarreClosing, BarreDegenerate)) return false;
  }
  return true;
}

// --- Diagonals across more than one cell ---

// A fan or strip keeps the diagonals that its triangles were cut with, and no later step looks at how far they stray
// from the surface. Where the sweep fanned out from a boundary point over a polygon taller than a grid cell, they ran
// across two cells, twice as far from the surface as a cell's own diagonal. So runs of the newest behaviour first flip
// each inner bar that strays past twice the sag to the other diagonal of its pair, when that one keeps within twice the
// sag and the new pair is good, has an area in (u, v) and lies nearer the surface, at the middle of its diagonal and of
// both triangles.
bool ShortensStrayingDiagonals() { return InUnversionedRun(); }

bool ShortenDiagonal(const MekSurface& surface, double tolerance, MekTessBarre* diagonal) {
  const MekTessContour* neighbour = diagonal->TwinContour();
  if (diagonal->GetType() != BarreInner || !neighbour ||
      neighbour->GetAssCont() != diagonal->GetContour()->GetAssCont() || !IsUsable(neighbour))
    return false;
  const Quadrangle quad(*diagonal, *diagonal->GetBarreJum());
  if (!StraysFromSurface(surface, *quad.b, *quad.d) || StraysFromSurface(surface, *quad.a, *quad.c)) return false;
  if (!HasAreaInUv(quad.a, quad.b, quad.c, tolerance) || !HasAreaInUv(quad.a, quad.c, quad.d, tolerance)) return false;
  const auto farthest = [&](const MekTessPoint* first, const MekTessPoint* second, const MekTessPoint* across,
                            const MekTessPoint* beyond) {
    return std::max({GapToSurface(surface, {first, second}), GapToSurface(surface, {first, second, across}),
                     GapToSurface(surface, {first, second, beyond})});
  };
  if (farthest(quad.a, quad.c, quad.b, quad.d) >= farthest(quad.b, quad.d, quad.a, quad.c)) return false;
  MekTessQuadMeasures measures;
  if (quad.d->VerifNormTri(quad.a, quad.b, quad.c, true, measures) != MekTessPoint::kTriangleGood) return false;
  return diagonal->GetContour()->InvTriangle(diagonal) == MekTessContour::kFlipped;
}

void ShortenDiagonals(const MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContour* first,
                      const MekTessContour* stop) {
  const MekSurface* surface = face.GetSurface();
  if (!surface) return;
  for (MekTessContour* triangle = first; triangle != stop; triangle = triangle->GetContourSuiv()) {
    if (!IsUsable(triangle)) continue;
    // Each flip takes a straying bar away for good, so a triangle is done after its three bars have been looked at
    // once each without one.
    for (int unchanged = 0, bars = 0; unchanged < 3 && bars < 12; ++bars) {
      MekTessBarre* bar = triangle->GetBarre();
      for (int step = 0; step < unchanged; ++step) bar = bar->GetBarreSuiv();
      unchanged = ShortenDiagonal(*surface, tolerances.GetMinDeltaUV(), bar) ? 0 : unchanged + 1;
    }
  }
}

// --- Fans ---

// In a fan each triangle is entered at the apex, and the next one lies across the bar that comes back to it.
bool Precedes(const MekTessContour* first, const MekTessContour* second) {
  return first->GetBarre()->GetBarrePrec()->GetBarreJum() == second->GetBarre();
}

// How many triangles from `first` on, and short of `stop`, turn round one apex.
int CountRoundApex(const MekTessContour* first, const MekTessContour* stop) {
  if (!IsUsable(first)) return 1;
  int count = 1;
  for (const MekTessContour* next = first->GetContourSuiv(); next != stop; next = next->GetContourSuiv(), ++count) {
    if (!IsUsable(next) || !(Precedes(first, next) || Precedes(next, first))) break;
    first = next;
  }
  return count;
}

// Answers the contour that followed the fan's triangles.
MekTessContour* MakeFan(MekTessFace& face, MekTessContour* triangle, int count) {
  const ListEnd end = Precedes(triangle, triangle->GetContourSuiv()) ? AtTail : AtHead;
  MekTessAssCont& fan = *face.CreateAssCont(AssContFan);
  for (; count > 0; --count) {
    MekTessContour* next = triangle->GetContourSuiv();
    MoveContour(triangle, ContourFanTriangle, fan, end);
    triangle = next;
  }
  return triangle;
}

// --- Strips ---

MekTessPoint::TriangleQuality RatePair(const MekTessBarre* diagonal) {
  const MekTessPoint* near = diagonal->GetBarreSuiv()->GetPoint2();
  const MekTessPoint* far = diagonal->GetBarreJum()->GetBarreSuiv()->GetPoint2();
  MekTessQuadMeasures measures;
  return near->VerifNormTri(diagonal->GetPoint1(), far, diagonal->GetPoint2(), true, measures);
}

// Whether a strip may pass through `side`, one of the four round `diagonal`.
bool MayPassThrough(const MekTessBarre* side, const MekTessBarre* diagonal) {
  const MekTessBarre* twin = diagonal->GetBarreJum();
  const bool keepsDiagonal = IsOneOf(side->GetBarreSuiv(), diagonal, twin);
  if (keepsDiagonal) return true;
  MekTessPoint *near = Ear(diagonal)._End, *far = Ear(twin)._End;
  return Ear(near, diagonal->GetPoint1(), far).FollowsSurface() &&
         Ear(far, diagonal->GetPoint2(), near).FollowsSurface();
}

// A side round `diagonal` through which a strip may pass and whose twin satisfies the condition, or null.
template <class Condition>
MekTessBarre* FindSide(const MekTessBarre* diagonal, Condition condition) {
  for (const MekTessBarre* half : {diagonal, static_cast<const MekTessBarre*>(diagonal->GetBarreJum())})
    for (MekTessBarre* side : {half->GetBarrePrec(), half->GetBarreSuiv()})
      if (side->GetBarreJum() && condition(side->GetBarreJum()) && MayPassThrough(side, diagonal)) return side;
  return nullptr;
}

// Whether the quadrangle round `diagonal`, crossed by a strip at `gate`, stands for a triangle that faces backwards.
// The rating of the pair sees a triangle as folded only past the fold angle, and looks at the pair's own diagonal, not
// at the one that the strip implies; the check that follows the clean-up looks at no strip. So a run without
// configuration keeps such a pair out of strips, where the check can still flip it.
bool HidesBackwardTriangle(const MekTessBarre* diagonal, const MekTessBarre* gate) {
  const MekTessBarre* twin = diagonal->GetBarreJum();
  const MekTessPoint *start = diagonal->GetPoint1(), *end = diagonal->GetPoint2();
  const MekTessPoint *near = Ear(diagonal)._End, *far = Ear(twin)._End;
  if (IsOneOf(gate, diagonal->GetBarrePrec(), twin->GetBarrePrec()))
    return FacesBackwards(start, end, near) || FacesBackwards(end, start, far);
  return FacesBackwards(near, start, far) || FacesBackwards(far, end, near);
}

class StripBuilder {
 public:
  StripBuilder(MekTessFace& face, const MekTessToleranceSet& tolerances, Axis axis)
      : _Face(face), _Tolerance(tolerances.GetMinDeltaUV()), _Axis(axis) {}

  // The bar across which the triangle can be joined with a neighbour, or null.
  MekTessBarre* FindDiagonal(MekTessContour* triangle) const;
  // A new strip heads for `next`, the triangle that will be looked at next. False when the pair is left as it is.
  bool Join(MekTessBarre* diagonal, const MekTessContour* next);

 private:
  MekTessBarre* FirstBarToTry(const MekTessContour* triangle) const;
  bool IsCandidate(MekTessBarre* diagonal) const;
  MekTessBarre* SideFacingStrip(const MekTessBarre* diagonal) const;

  MekTessFace& _Face;
  const double _Tolerance;
  const Axis _Axis;
  MekTessAssCont* _Strip = nullptr;
};

MekTessBarre* StripBuilder::FindDiagonal(MekTessContour* triangle) const {
  if (!IsUsable(triangle)) return nullptr;
  for (MekTessBarre* bar : BarChain(FirstBarToTry(triangle)))
    if (IsCandidate(bar) && RatePair(bar) == MekTessPoint::kTriangleGood) return bar;
  return nullptr;
}

MekTessBarre* StripBuilder::FirstBarToTry(const MekTessContour* triangle) const {
  if (MekTessInfo::OnlyStripes())
    for (MekTessBarre* bar : triangle->Bars())
      if (IsQuad(bar->TwinContourType())) return bar;
  for (MekTessBarre* bar : triangle->Bars())
    if (bar->TwinContour() == triangle->GetContourSuiv()) return bar;
  return triangle->GetBarre();
}

bool StripBuilder::IsCandidate(MekTessBarre* diagonal) const {
  const MekTessContour* neighbour = diagonal->TwinContour();
  if (!neighbour || neighbour->GetAssCont() != diagonal->GetContour()->GetAssCont() || !IsUsable(neighbour))
    return false;
  if (diagonal->GetType() == LevelBarType(_Axis) || !MayMergeAcross(diagonal, _Tolerance)) return false;
  if (MekTessInfo::OnlyStripes() && !MekTessInfo::CanMakeDegenStripes() && _Strip && !SideFacingStrip(diagonal))
    return false;
  return diagonal->VerifStripe(_Tolerance) == MekTessBarre::kStripAllowed;
}

MekTessBarre* StripBuilder::SideFacingStrip(const MekTessBarre* diagonal) const {
  if (!_Strip) return nullptr;
  const MekTessBarre* exit = OppositeSide(_Strip->GetContourFin()->GetBarre());
  return FindSide(diagonal, [exit](const MekTessBarre* twin) { return twin == exit; });
}

bool StripBuilder::Join(MekTessBarre* diagonal, const MekTessContour* next) {
  const bool onlyStrips = MekTessInfo::OnlyStripes();
  MekTessBarre* entry = SideFacingStrip(diagonal);
  MekTessBarre* exit = nullptr;
  const bool startsStrip = !entry;
  if (startsStrip) {
    exit = FindSide(diagonal, [next](const MekTessBarre* twin) { return twin->GetContour() == next; });
    if (!exit) entry = diagonal->GetBarrePrec();
  }
  if (InUnversionedRun() && HidesBackwardTriangle(diagonal, entry ? entry : exit)) return false;
  if (startsStrip)
    _Strip = _Face.CreateAssCont(onlyStrips ? AssContDegenerateStrip : _Axis == AxisU ? AssContStripV : AssContStripU);

  MekTessContour* quadrangle = diagonal->TwinContour();
  diagonal->GetContour()->MergeCont(AtTail, diagonal, _Strip);
  quadrangle->SetType(onlyStrips ? ContourDegenerateQuad : ContourQuad);
  quadrangle->SetConvexite(CvxConvex);
  quadrangle->SetBarre(entry ? entry : OppositeSide(exit));
  return true;
}

// --- Pieces that have gained a point ---

// Takes a piece out of its strip or fan and cuts it into triangles, at `bar` first and then at the bar before it.
// Answers 0, or which of the two cuts failed.
int CutIntoTriangles(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContour& piece, MekTessBarre* bar,
                     MekTessAssCont& triangles) {
  piece.RemoveAssContStripe(face.GetAssContQcq(), ContourPiece);
  for (int cut = 1; piece.HasMoreBarsThan(3); cut = 2) {
    if (bar->GetContour() != &piece) bar = piece.GetBarre();
    MekTessBarre* before = bar->GetBarrePrec();
    const MekTessContour::CutResult result = CutEar(face, tolerances, bar, triangles);
    if (result == MekTessContour::kVanishedInCut) return 0;
    if (result == MekTessContour::kCutRefused) return cut;
    if (result == MekTessContour::kCutDone) bar = before;
  }
  MoveContour(&piece, ContourTriangle, triangles);
  return 0;
}

}  // namespace

void MekTessContour::GenFanStrip(MekTessFace& face, const MekTessToleranceSet& tolerances, Axis axis,
                                 MekTessContour* last) {
  if (!last) return MekRIXnull();
  const MekTessContour* stop = last->GetContourSuiv();
  if (ShortensStrayingDiagonals()) ShortenDiagonals(face, tolerances, this, stop);
  MekTessContour *firstLoose = nullptr, *lastLoose = nullptr;
  for (MekTessContour* triangle = this; triangle != stop;) {
    if (const int count = CountRoundApex(triangle, stop); count >= kSmallestFan) {
      triangle = MakeFan(face, triangle, count);
      continue;
    }
    if (IsUsable(triangle)) lastLoose = triangle;
    if (!firstLoose) firstLoose = lastLoose;
    triangle = triangle->GetContourSuiv();
  }
  if (firstLoose != lastLoose) firstLoose->GenPropagateStrip(face, tolerances, axis, lastLoose);
}

void MekTessContour::GenPropagateStrip(MekTessFace& face, const MekTessToleranceSet& tolerances, Axis axis,
                                       MekTessContour* last) {
  if (!last) return MekRIXnull();
  const MekTessContour* stop = MekTessInfo::PropagateStripes() ? nullptr : last->GetContourSuiv();
  StripBuilder builder(face, tolerances, axis);
  for (MekTessContour* triangle = this; triangle != stop;) {
    MekTessContour* next = triangle->GetContourSuiv();
    if (MekTessBarre* diagonal = builder.FindDiagonal(triangle)) {
      const MekTessContour* partner = diagonal->TwinContour();
      const MekTessContour* newStop = partner == stop ? stop->GetContourSuiv() : stop;
      MekTessContour* newNext = partner == next ? next->GetContourSuiv() : next;
      if (builder.Join(diagonal, newNext)) {
        stop = newStop;
        next = newNext;
      }
    }
    triangle = next;
  }
}

int MekTessContour::TrianTri(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* bar,
                             MekTessAssCont& triangles) {
  _Type = ContourTriangle;
  return CutEar(face, tolerances, bar, triangles);
}

int MekTessContour::TrianFan(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* bar,
                             MekTessAssCont& triangles) {
  constexpr int kCutFailed = 2;
  return CutIntoTriangles(face, tolerances, *this, bar, triangles) == 0 ? 0 : kCutFailed;
}

int MekTessContour::TrianStr(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* bar,
                             MekTessAssCont& triangles) {
  return CutIntoTriangles(face, tolerances, *this, bar, triangles);
}
