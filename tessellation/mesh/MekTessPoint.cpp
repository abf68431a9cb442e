// One mesh point: its place, its first bar and its ring.

#include "tessellation/mesh/MekTessPoint.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"

using namespace MekTessTypes;

namespace {

bool JoinsRingOfOtherPoint() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool KeepsFoldedFirstBar() { return InUnversionedRun(); }

// Relies on the order of TypePoint: a type added between PointVertex and PointCrossingOnGrid moves
// with its ring unless it is excluded here.
bool MovesWithItsRing(TypePoint type) {
  return type >= PointVertex && type <= PointCrossingOnGrid && type != PointGap && !IsFictitious(type);
}

bool MayStandForVertex(TypePoint type) {
  return StandsForVertex(type) || IsOneOf(type, PointEdgeToMerge, PointCrossingOnGrid);
}

bool IsOnSegmentBeingCut(TypePoint type) { return ExceedsMarker(WithoutMarker(type, MarkerCrossing), MarkerOnSegment); }

bool IsSearchedForFirstBar(TypeAssCont type) {
  return (type >= AssContPolygons && type <= AssContTriangles) || (type >= AssContIsoU && type <= AssContEdges);
}

// Whether twins are mutual along the chain after `start`, as far as its links agree.
bool TwinsAreMutualAfter(const MekTessBarre* start) {
  const MekTessBarre* before = start;
  // Stops at the first bar whose back link disagrees, and still answers true for the part walked.
  // The twin of `start` itself is not checked, and a bar without a twin passes.
  for (const MekTessBarre* bar = start->GetBarreSuiv(); bar && bar != start && bar->GetBarrePrec() == before;
       before = bar, bar = bar->GetBarreSuiv()) {
    if (bar->GetBarreJum() && bar->GetBarreJum()->GetBarreJum() != bar) return false;
  }
  return true;
}

// Gives -1, 0 or 1: coordinates 0.2 and 0.5 give 0 - 1 = -1. A null point counts as equal to any
// other.
int CompareAlong(int axis, const MekTessPoint* first, const MekTessPoint* second) {
  if (!first || !second) return 0;
  const double a = first->GetUv()[axis], b = second->GetUv()[axis];
  return (a > b) - (a < b);
}

}  // namespace

MekTessPoint::MekTessPoint(int number, const double xyz[3], const MekMathVector& normal)
    : _Number(number), _Normal(normal) {
  SetXyz(xyz);
}

MekTessPoint::MekTessPoint(int number, TypePoint type, const double uv[2], bool hasW, double w, const double xyz[3],
                           const MekMathVector& normal, const double widthUv[2])
    : _Uv{uv[0], uv[1]}, _Type(type), _Number(number), _Normal(normal), _W(w), _Quality(hasW) {
  SetXyz(xyz);
  if (widthUv) SetWidthUv(widthUv);
}

// Null widths go to the other constructor, since the sample gives its two widths one by one.
MekTessPoint::MekTessPoint(int number, const MekTessPointOnSurface& sample, bool hasW, double w, TypePoint type)
    : MekTessPoint(number, type, sample.GetUv(), hasW, w, sample.GetSpacePoint()->data(), sample.GetNormal(), nullptr) {
  _WidthUv[0] = sample.GetWidthU();
  _WidthUv[1] = sample.GetWidthV();
}

// The point stores no face of its own, so the first bar is the only way to it.
MekTessFace* MekTessPoint::GetFace() const {
  if (!_Bar) ThrowInternalError();
  return _Bar->GetFace();
}

bool MekTessPoint::IsDeletable() const {
  const TypePoint type = GetBaseType();
  return type < PointVertex || type > PointEdgeCopyConfused || IsOneOf(type, PointGap, PointVertexCopyConfused);
}

void MekTessPoint::SetUv(const double uv[2]) {
  _Uv[0] = uv[0];
  _Uv[1] = uv[1];
  if (IsRemoved()) return;
  for (auto [bar, end] : BarsAround())
    if (bar->GetType() != BarreDegenerateFictitious) bar->ResetAngle();
}

// A ringed point moves if its type allows it, a point without a ring only as PointVertex. In the
// latter case Ring() holds just this point.
void MekTessPoint::ModXyz(const double xyz[3]) {
  if (IsRemoved()) ThrowInternalError();
  if (!GetFace()->GetCalContourEdge()) return;
  if (_RingNext ? !MovesWithItsRing(_Type) : _Type != PointVertex) return;
  for (MekTessPoint* point : Ring()) point->SetXyz(xyz);
}

void MekTessPoint::ModType(MekTessPoint* other, const MekSurface& surface, double squareTolerance) {
  if (!other) return MekRIXnull();
  if (!MekTessInfo::AreSamePoints(_Xyz, other->_Xyz)) return;
  const auto squareGap = [&](const double uv[2]) {
    return surface.EvalPoint(surface.CreateParam(uv[0], uv[1])).SquareDistanceTo(Position());
  };
  // Both gaps are squared and measured from this point's position, which the check above has found
  // to be the same as the other's. With a tolerance of 1, gaps of 4 and 0.25 make this point
  // PointOffSurface and the other PointVertex; a tie also puts this one off the surface.
  const double gap = squareGap(_Uv), otherGap = squareGap(other->_Uv);
  if (gap <= squareTolerance && otherGap <= squareTolerance) return;
  _Type = gap >= otherGap ? PointOffSurface : PointVertex;
  other->_Type = gap >= otherGap ? PointVertex : PointOffSurface;
}

// Must run while the first bar is still set, because GetFace throws without it.
void MekTessPoint::Suppression() {
  if (IsRemoved()) return;
  GetFace()->SuppElem(this);
  SetXyz(MekMathO.data());
  _Normal = MekMathI;
}

// --- The bars round the point ---

void MekTessPoint::GetListeBarre(std::vector<MekTessBarre*>& bars, MekTessBarre* start, BarEnd end) const {
  bars.clear();
  if (IsRemoved() || (!start && (!_Bar || _Bar->EndAt(this) == NeitherEnd))) ThrowInternalError();
  for (auto [bar, pivot] : start ? start->BarsAround(end) : BarsAround()) bars.push_back(bar);
}

void MekTessPoint::GetListePoint(std::vector<MekTessPoint*>& points) const {
  if (IsRemoved()) return;
  MekTessPoint* acrossFirstBar = nullptr;
  for (auto [bar, end] : BarsAround()) {
    MekTessPoint* const across = bar->PointOpposite(end);
    // A bar with no far end stops the listing at once, so the far end of the first bar is then
    // left out.
    if (!across) return;
    if (IsSliver(bar->ContourType())) continue;
    if (bar == _Bar)
      acrossFirstBar = across;
    else
      points.push_back(across);
  }
  if (acrossFirstBar) points.push_back(acrossFirstBar);
}

bool MekTessPoint::FindBarreVal(MekTessBarre* reference, MekTessBarre* bar1, MekTessBarre* bar2, MekTessBarre* bar3,
                                MekTessBarre* bar4, MekTessBarre* bar5) {
  if (!reference) return ReportNull(false);
  const auto isGoing = [&](const MekTessBarre* bar) { return IsOneOf(bar, reference, bar1, bar2, bar3, bar4, bar5); };
  // Such a point only lets go of a bar that is about to disappear; no other bar is looked for and
  // the point is not deleted here.
  if (IsRemoved() || IsOnSegmentBeingCut(_Type)) {
    if (isGoing(_Bar)) _Bar = nullptr;
    return true;
  }
  // Has to come before isGoing, which would match a null first bar with the unused null arguments.
  if (!_Bar) return ReportNull(false);
  if (!isGoing(_Bar) || (_Bar->GetType() == BarreFolded && KeepsFoldedFirstBar())) return true;
  // Only a call with a single bar checks the twins. On a mismatch the first bar stays as it was
  // and the point is not deleted.
  if (!bar1 && !TwinsAreMutualAfter(reference)) return false;

  MekTessBarre* const start = reference->EndAt(this) != NeitherEnd ? reference : _Bar;
  // Both ends are tried, since a bar may start and end at this point.
  for (const BarEnd end : {AtStart, AtEnd}) {
    if (start->PointAt(end) != this) continue;
    for (auto [bar, pivot] : start->BarsAround(end)) {
      if (isGoing(bar)) continue;
      _Bar = bar;
      return true;
    }
  }
  // Every bar found round the point is going, so the point goes too. The first bar must still
  // exist here, as Suppression reaches the face through it.
  Suppression();
  return false;
}

bool MekTessPoint::FindBarreValCountour(const MekTessContour* contour1, const MekTessContour* contour2,
                                        const MekTessBarre* bar1, const MekTessBarre* bar2) {
  for (const MekTessAssCont* group : GetFace()->Groups()) {
    if (!IsSearchedForFirstBar(group->GetType())) continue;
    for (const MekTessContour* contour : group->Contours()) {
      if (IsOneOf(contour, contour1, contour2)) continue;
      for (MekTessBarre* bar : contour->Bars()) {
        // Only bars that start at this point qualify; one that merely ends here is passed over.
        if (bar->GetPoint1() != this || IsOneOf(bar, bar1, bar2)) continue;
        _Bar = bar;
        return true;
      }
    }
  }
  if (IsWorkContour(_Bar->ContourType())) return true;
  Suppression();
  return false;
}

// --- The ring ---

// Brent's cycle search, cut short by the usual case of links that come back to this point.
int MekTessPoint::RingSize() const {
  const MekTessPoint* landmark = this;
  const MekTessPoint* point = _RingNext;
  int walked = 1, cycle = 1;
  // The landmark jumps forward after 1, 2, 4... steps, so a loop that never returns to this point
  // still meets it. For links this, A, B, A the landmark is A and the walk stops with a cycle of
  // 2.
  for (int stride = 1; point != landmark; point = point->_RingNext, ++walked, ++cycle) {
    if (!point || point == this) return walked;
    if (cycle < stride) continue;
    landmark = point;
    stride *= 2;
    cycle = 0;
  }

  const MekTessPoint* ahead = this;
  for (int step = 0; step < cycle; ++step) ahead = ahead->_RingNext;
  int tail = 0;
  // Two walkers kept one cycle apart meet where the loop begins. In the same example they start at
  // this and B and meet at A after one step, giving 1 + 2 = 3 points.
  for (point = this; point != ahead; point = point->_RingNext, ahead = ahead->_RingNext) ++tail;
  return tail + cycle;
}

// The first point that links to this one in a walk from `from`.
MekTessPoint* MekTessPoint::RingPredecessor(const MekTessPoint* from) const {
  for (MekTessPoint* point : from->Ring())
    if (point->_RingNext == this) return point;
  return nullptr;
}

void MekTessPoint::AddPtsFaceNext(MekTessPoint* other) {
  if (!other) return MekRIXnull();
  if (!_RingNext) {
    _RingNext = other != this && JoinsRingOfOtherPoint() ? other->_RingNext : this;
    other->_RingNext = this;
    return;
  }
  // A point already in the ring must not be linked again, as relinking it would cut others out.
  for (const MekTessPoint* point : Ring())
    if (point == other) return;

  if (!other->_RingNext || other->_RingNext == other) {
    other->_RingNext = _RingNext;
    _RingNext = other;
  } else if (MekTessPoint* const before = RingPredecessor(this)) {
    // Joins two rings by crossing their links. With this = A in A, B, A and other = C in C, D, C,
    // B now leads to D and C to A, which gives A, B, D, C, A. If no link leads back to this point,
    // nothing changes.
    before->_RingNext = other->_RingNext;
    other->_RingNext = this;
  }
}

void MekTessPoint::RemovePtsFaceNext(MekTessPoint* heir) {
  if (!heir) return MekRIXnull();
  if (!_RingNext) return;
  // The walk starts at the heir and looks for the link to this point. In A, B, C, A with A leaving
  // for B, it finds C, which is then linked to B.
  if (MekTessPoint* const inRingOfHeir = RingPredecessor(heir)) {
    inRingOfHeir->_RingNext = _RingNext;
  } else if (MekTessPoint* const before = RingPredecessor(this); before && before != this) {
    // The heir is in another ring, so the two are joined without this point. For A, B, A and heir
    // H in H, K, H, B leads to K and H to B: B, K, H, B.
    before->_RingNext = heir->_RingNext ? heir->_RingNext : _RingNext;
    if (heir->_RingNext) heir->_RingNext = _RingNext;
  }
  _RingNext = nullptr;
  if (MayStandForVertex(_Type)) HandOverVertices(heir);
}

// Goes through all vertices of the run, and needs this point's first bar to find the container.
void MekTessPoint::HandOverVertices(MekTessPoint* heir) const {
  for (const auto& vertex : GetFace()->GetContainer()->GetListTessVertex())
    if (vertex->GetPointFace() == this) vertex->SetPointFace(heir);
}

MekTessPoint::RingState MekTessPoint::VerifPtsFaceNext() const {
  if (!_RingNext) return kRingSound;
  const double resolution = MekTessInfo::GetMekTolerance().GetResolution();
  for (const MekTessPoint* point : _RingNext->Ring()) {
    const MekMathVector gap = point->Position() - _RingNext->Position();
    // The gap is tested axis by axis, not as a distance: with a resolution of 0.001, a gap of
    // 0.0009 on all three axes passes although it is about 0.00156 long.
    if (point->IsRemoved() || std::max({std::abs(gap[0]), std::abs(gap[1]), std::abs(gap[2])}) >= resolution)
      return kRingPointAstray;
  }
  // The links may form a sound loop that this point leads into but is not part of; then no point
  // in the walk links back to it.
  return RingPredecessor(this) ? kRingSound : kNotOnOwnRing;
}

// --- Sorting ---

int SortMekTessPoint(const MekTessPoint* first, const MekTessPoint* second) {
  // Positive when the first address is the higher. std::less orders unrelated pointers
  // consistently, which the plain operator does not promise.
  return std::less<>()(second, first) - std::less<>()(first, second);
}

int SortMekTessPointSelonU(const MekTessPoint* first, const MekTessPoint* second) {
  return CompareAlong(0, first, second);
}

int SortMekTessPointSelonV(const MekTessPoint* first, const MekTessPoint* second) {
  return CompareAlong(1, first, second);
}
