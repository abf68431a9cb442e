/*
 * Lays meshes by hand over the plane z = 0. Contours given by their corners go through LayBars,
 * which reuses the point at a place and makes twins of bars that run opposite ways, so neighbours
 * join simply by being laid one after the other. Edge contours come last, because they are built
 * along the bars that have no twin by then. Segment pairs and slivers instead part two bars that
 * are already there and put new twins between them.
 */
#include "tests/support/PlaneFace.h"

#include <cstddef>

#include "platform/geometry/surfaces/MekPlane.h"
#include "tessellation/core/MekTessInfo.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/RunState.h"

using namespace MekTessTypes;

namespace {

constexpr double kSag = 0.1;
constexpr double kPlaneReach = 1000;

MekTessToleranceSet RunTolerances() { return MekTessToleranceSet(MekTessInfo::GetTolXyz()); }

// Turns round the end of a boundary bar, within the face, to the boundary bar that leaves it.
MekTessBarre* NextOnBoundary(const MekTessBarre* bar) {
  // Crossing a twin and going to its next bar stays at the same point: after A -> P comes P -> Q,
  // its twin is Q -> P, and the next is P -> R. A bar whose twin is in an edge contour also ends
  // the turn, so AddEdgeContour can find its start again.
  MekTessBarre* next = bar->GetBarreSuiv();
  while (next->GetBarreJum() && next->TwinContourType() != ContourEdge) next = next->GetBarreJum()->GetBarreSuiv();
  return next;
}

}  // namespace

PlaneFaceSurroundings::PlaneFaceSurroundings() : _Settings(kSag) {
  // A run must be published before the sampler is made, as RunTolerances reads the tolerance from
  // it. One that is already published is kept.
  if (MekTessInfo::GetTolXyz() == MekTessInfo::kUnset) PublishRun(kSag);
  _Sampler.emplace(_Settings, RunTolerances(), &_OwnContainer);
}

// The surroundings are the first base, so the container and the run exist before MekTessFace is
// constructed with them.
PlaneFace::PlaneFace() : MekTessFace(&_OwnContainer, nullptr, false, 1, RunTolerances(), nullptr) {
  _Surface = _Factory.CreatePlane(MekMathAxis());
  _Surface->SetLimits(
      MekSurLimits(-kPlaneReach, -kPlaneReach, kPlaneReach, kPlaneReach, _Surface->GetParamReference()));
  _TessSurface = _OwnContainer.CreateTessSurface(*_Surface, nullptr);
  _FaceOK = true;
}

// --- Points and bars ---

MekTessPoint* PlaneFace::NewPoint(const MekMathPoint2D& uv, TypePoint type) {
  const double xyz[3] = {uv[0], uv[1], 0}, widths[2] = {MekMathInfinite, MekMathInfinite};
  return CreatePoint(type, uv.data(), 0, 0, xyz, MekMathK, widths);
}

MekTessPoint* PlaneFace::FindPoint(const MekMathPoint2D& uv) const {
  // If NewPoint has put several points in one place, the first in the face's list is found.
  for (MekTessPoint* point : Points())
    if (point->PositionUv() == uv) return point;
  return nullptr;
}

MekTessPoint* PlaneFace::PointAt(const MekMathPoint2D& uv, TypePoint type) {
  MekTessPoint* const point = FindPoint(uv);
  return point ? point : NewPoint(uv, type);
}

MekTessBarre* PlaneFace::FindBar(const MekMathPoint2D& from, const MekMathPoint2D& to) const {
  for (const MekTessContour* contour : ContoursOf(*this)) {
    // Edge contours and slivers have bars that run back along the laid ones, and would be mistaken
    // for a neighbour's.
    if (IsSliverOrEdge(contour->GetType())) continue;
    for (MekTessBarre* bar : contour->Bars())
      if (bar->GetPoint1()->PositionUv() == from && bar->GetPoint2()->PositionUv() == to) return bar;
  }
  return nullptr;
}

void PlaneFace::LayBars(MekTessContour* contour, const UvPolygon& points, bool closed) {
  MekTessBarre* last = nullptr;
  // Four points give four bars when closed, the last going back to point 0, and three when open.
  for (std::size_t index = 0; index + !closed < points.size(); ++index) {
    const MekMathPoint2D &from = points[index], &to = points[(index + 1) % points.size()];
    // A bar of no length is its own reverse, so no twin is sought for it.
    MekTessBarre* const twin = from == to ? nullptr : FindBar(to, from);
    MekTessBarre* const bar = CreateBarre(BarreBoundary, PointAt(from), PointAt(to), contour);
    if (twin) MakeTwins(bar, twin);
    // With a polygon on both sides the bars are no longer boundary. An inner line keeps its type,
    // though its way out and its way back are twins.
    if (twin && contour->GetType() != ContourInnerLine) {
      bar->SetType(BarreInner);
      twin->SetType(BarreInner);
    }
    // Entry and links are set as the bars are made, so that FindBar already sees the earlier ones:
    // the way back of an inner line finds its way out like this.
    if (!last) contour->SetBarre(bar);
    LinkBars(last, bar);
    last = bar;
  }
  if (closed) LinkBars(last, contour->GetBarre());
}

// --- Contours ---

MekTessContour* PlaneFace::AddPolygon(const UvPolygon& corners, TypeContour type, MekTessAssCont* group) {
  if (!group) group = type == ContourTriangle ? GetAssContTri() : GetAssContQcq();
  MekTessContour* const contour = CreateContour(type, group);
  // The contour must be listed before its bars are laid, since FindBar searches the listed
  // contours.
  group->AddContour(AtTail, contour);
  LayBars(contour, corners, true);
  if (IsFinished(type)) contour->SetConvexite(CvxConvex);
  return contour;
}

MekTessContour* PlaneFace::AddDomain(const UvPolygon& corners) {
  return AddPolygon(corners, ContourDomain, CreateAssCont(AssContDomain));
}

MekTessContour* PlaneFace::AddInner(MekTessContour* outer, TypeContour type, const UvPolygon& points, bool closed) {
  MekTessContour* const inner = CreateContour(type, outer->GetAssCont());
  outer->AddContourInt(inner);
  LayBars(inner, points, closed);
  return inner;
}

MekTessContour* PlaneFace::AddHole(MekTessContour* outer, const UvPolygon& corners) {
  return AddInner(outer, ContourInnerLoop, corners, true);
}

MekTessContour* PlaneFace::AddInnerLine(MekTessContour* outer, const UvPolygon& points, bool open) {
  UvPolygon path = points;
  // Adds the way back without both ends: A, B, C becomes A, B, C, B, and closing the cycle brings
  // the last bar to A. There must be at least two points.
  if (!open) path.insert(path.end(), points.rbegin() + 1, points.rend() - 1);
  return AddInner(outer, ContourInnerLine, path, !open);
}

MekTessContour* PlaneFace::AddInnerPoint(MekTessContour* outer, const MekMathPoint2D& uv) {
  MekTessPoint* const point = PointAt(uv, PointVertex);
  AddIsolatedPoint(*outer, point);
  return point->GetBarre()->GetContour();
}

// --- Edge contours ---

void PlaneFace::AddEdgeContours() {
  _CalContourEdge = true;
  for (const MekTessContour* contour : ContoursOf(*this)) {
    if (contour->GetType() == ContourInnerLine) {
      MekTessAssCont* const group = CreateAssCont(AssContEdgeSegments);
      // Both directions of a line are in this contour, but a pair gives both bars new twins in
      // other contours, so the second one fails the test and no pair is made twice.
      for (MekTessBarre* bar : contour->Bars())
        if (bar->TwinContour() == contour) AddSegmentPair(bar, group);
    } else if (contour->GetType() != ContourInnerPoint) {
      // A loop is walked whole from its first bar without a twin, and its other bars have twins
      // when their turn comes. A domain with one hole thus gets two edge contours.
      for (MekTessBarre* bar : contour->Bars())
        if (!bar->GetBarreJum()) AddEdgeContour(bar);
    }
  }
}

void PlaneFace::AddEdgeContour(MekTessBarre* start) {
  MekTessAssCont* group = FindAssCont(AssContEdges);
  if (!group) group = CreateAssCont(AssContEdges);
  MekTessContour* const edge = CreateContour(ContourEdge, group);
  group->AddContour(AtHead, edge);
  for (MekTessBarre* bar = start; !bar->GetBarreJum(); bar = NextOnBoundary(bar)) {
    MekTessBarre* const twin = CreateBarre(BarreEdge, bar->GetPoint2(), bar->GetPoint1(), edge);
    MakeTwins(bar, twin);
    // The edge contour runs against the boundary, so each twin goes in front: A -> B, B -> C give
    // B -> A, then C -> B -> A.
    LinkBars(twin, edge->GetBarre());
    edge->SetBarre(twin);
  }
  // The twin of the start was made first and is the tail, so this closes the cycle.
  LinkBars(start->GetBarreJum(), edge->GetBarre());
}

void PlaneFace::AddSegmentPair(MekTessBarre* bar, MekTessAssCont* group) {
  SlipPairBetween(bar->GetBarreJum(), bar, ContourEdgeSegment, BarreEdge, group);
}

void PlaneFace::SlipSliversBetween(MekTessBarre* bar, MekTessBarre* reverse) {
  MekTessAssCont* slivers = FindAssCont(AssContIsoU);
  if (!slivers) slivers = CreateAssCont(AssContIsoU);
  SlipPairBetween(bar, reverse, ContourSliverU, BarreSliverU, slivers);
}

// Each of the two twins gets a contour of one bar for its new twin, and the two bars run into each other.
void PlaneFace::SlipPairBetween(MekTessBarre* first, MekTessBarre* second, TypeContour type, TypeBarre barType,
                                MekTessAssCont* group) {
  for (MekTessBarre* side : {first, second}) {
    MekTessContour* const contour = CreateContour(type, group);
    group->AddContour(AtHead, contour);
    contour->SetBarre(CreateBarre(barType, side->GetPoint2(), side->GetPoint1(), contour));
    MakeTwins(side, contour->GetBarre());
  }
  // For A -> B and B -> A the new bars are B -> A and A -> B, and together they make a cycle of
  // two bars across two contours.
  LinkBars(first->GetBarreJum(), second->GetBarreJum());
  LinkBars(second->GetBarreJum(), first->GetBarreJum());
}
