// Making one point of two.
//
// The survivor is chosen by what each point stands for: a vertex outranks a sample of an edge, which outranks a
// crossing, which outranks a point inside the face. The other point is then replaced bar by bar. A bar whose end has
// moved is no longer known to lie on an iso line or to be degenerate, so its type is reconsidered on the way.

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessPoint.h"

using namespace MekTessTypes;

namespace {

// Merges two mesh points into one by choosing a survivor, moving the other's bars onto it and
// deleting the other. ChoixPoint ranks by situation, that is by deletability, edge bars and base
// type, and only answers. MergePoint relies instead on ChoixPointDeprecated, which compares the
// types, while ForceMergePoint lets its own object survive. Both merges then run in a fixed order:
// retype the survivor if both points have an edge parameter, let RempPoint turn round the doomed
// point and replace it in each bar met, and call Suppression last.
bool KnowsCrossingMarker() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool RetypesMergedEdgePoints() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool RetypesForcedEdgePoints() { return InUnversionedRun(); }
bool TreatsOffSurfaceAsFictitious() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

// --- The choice by situation ---

// The lower priority survives.
enum Priority {
  kImposed = 0,
  kOnEdge = 1,
  kDispensableOnEdge = 2,
  kOfGrid = 3,
  kKeptCrossing = 4,
  kOrdinary = 5,
  kOnDegenerateBar = 6,
  kTakenOut = 7,
  kSpikeTip = 8,
  kInside = 99,  // still to be ranked
};

// Ranking has two stages. The constructor only tells imposed, on an edge and inside apart;
// RankOnEdge or RankInside refines that once ChoixPoint knows which pair it has. A point that is
// not deletable keeps kImposed and gets no edge bar.
struct Candidate {
  explicit Candidate(const MekTessPoint* point) : _Point(point) {
    if (!point->IsDeletable()) return;
    _Priority = kInside;
    for (auto [bar, end] : point->BarsAround()) {
      if (!IsEdgeContour(bar->ContourType())) continue;
      _Priority = kOnEdge;
      _EdgeBar = bar;
      return;
    }
  }

  // Merging two points of the boundary that are not neighbours on it would pinch the face.
  bool FollowsAlongEdge(const MekTessPoint* other) const {
    // Needs _EdgeBar, so it may be asked only of a candidate ranked kOnEdge. With edge bars a-b
    // and b-c and this point at b, a and c are accepted, whichever of the two bars was found, and
    // a point d further along is refused.
    const MekTessBarre* const previous = _EdgeBar->GetBarrePrec();
    const MekTessBarre* const next = _EdgeBar->GetBarreSuiv();
    if (_EdgeBar->GetPoint1() == _Point && _EdgeBar->GetPoint2() != other &&
        !(previous && previous->GetPoint1() == other))
      return false;
    return _EdgeBar->GetPoint2() != _Point || _EdgeBar->GetPoint1() == other || (next && next->GetPoint2() == other);
  }

  void RankOnEdge() {
    const TypePoint type = _Point->GetBaseType();
    if (IsCollapsedDuplicate(type) || IsOneOf(type, PointEdgeToMerge, PointCrossingDegenerate))
      _Priority = kDispensableOnEdge;
  }

  void RankInside() {
    // A candidate that is imposed or on an edge keeps its rank, so both candidates of a mixed pair
    // can be passed through here.
    if (_Priority == kInside) _Priority = IsSpikeTip() ? kSpikeTip : PriorityOf(_Point->GetBaseType());
  }

  bool IsSpikeTip() const {
    const MekTessBarre* const bar = _Point->GetBarre();
    // The first bar's twin is its own neighbour on the contour, so the contour runs to the point
    // and straight back along the same line.
    return bar && bar->GetBarreJum() && IsOneOf(bar->GetBarreJum(), bar->GetBarrePrec(), bar->GetBarreSuiv());
  }

  static Priority PriorityOf(TypePoint type) {
    // Here a grid node (3) survives a crossing (4), whereas kSurviveInOrder puts the crossing
    // first. The two ways of choosing can therefore answer differently for the same pair.
    if (IsOneOf(type, PointGridNode, PointInner, PointInnerSnapped)) return kOfGrid;
    if (type == PointCrossing) return kKeptCrossing;
    if (type == PointOnDegenerateBar) return kOnDegenerateBar;
    return type == PointTakenOut ? kTakenOut : kOrdinary;
  }

  const MekTessPoint* _Point;
  Priority _Priority = kImposed;
  // Set only together with kOnEdge.
  const MekTessBarre* _EdgeBar = nullptr;
};

// --- The choice by type ---

constexpr TypePoint kSurviveInOrder[] = {PointVertexAtGap,
                                         PointVertex,
                                         PointVertexSnapped,
                                         PointVertexTouchingGrid,
                                         PointVertexCopy,
                                         PointVertexCopyConfused,
                                         PointVertexOnGrid,
                                         PointEdge,
                                         PointEdgeSnapped,
                                         PointEdgeCopy,
                                         PointEdgeCopyConfused,
                                         PointEdgeOnGrid,
                                         PointGap,
                                         PointCrossingOnGrid,
                                         PointCrossing,
                                         PointCrossingAtEnd,
                                         PointGridNode,
                                         PointCrossingDegenerate,
                                         PointOnDegenerateBar};

bool FirstOutranks(TypePoint first, TypePoint second) {
  // The order matters: PointTakenOut loses even to PointEdgeToMerge. If both points have the same
  // doomed type, the second one survives.
  for (const TypePoint doomed : {PointTakenOut, PointEdgeToMerge})
    if (IsOneOf(doomed, first, second)) return first != doomed;
  // A type above MarkerOnSegment wins whatever its base type is, and the first wins if both are
  // above it.
  if (ExceedsMarker(first, MarkerOnSegment) || ExceedsMarker(second, MarkerOnSegment))
    return ExceedsMarker(first, MarkerOnSegment);
  // If just one of the two is above MarkerNew, that one loses.
  if (ExceedsMarker(first, MarkerNew) != ExceedsMarker(second, MarkerNew)) return ExceedsMarker(second, MarkerNew);

  first = WithoutMarker(first, MarkerNew);
  second = WithoutMarker(second, MarkerNew);
  for (const TypePoint surviving : kSurviveInOrder)
    if (IsOneOf(surviving, first, second)) return first == surviving;
  // Reached only when neither type is in the list above. PointOffSurface comes last, so it still
  // survives either kind of fictitious point.
  for (const TypePoint doomed : {PointFictitious, PointFictitiousAtEnd, PointOffSurface})
    if (IsOneOf(doomed, first, second)) return first != doomed;
  // The first loses only if the second alone is PointInner; a tie goes to the first.
  return first == PointInner || second != PointInner;
}

// With a regular grid, a point on a grid line replaces a plain sample of an edge.
bool GridOverrides(TypePoint onGrid, TypePoint sample) {
  const int mode = MekTessInfo::TessRegularize();
  if (mode < kRegularizeFittedGrid) return false;
  onGrid = WithoutMarker(onGrid, MarkerNew);
  sample = WithoutMarker(sample, MarkerNew);
  const bool isOnGridLine = IsOneOf(onGrid, PointEdgeOnGrid, PointCrossing, PointCrossingOnGrid);
  if (mode == kRegularizeFittedGrid) return isOnGridLine && IsEdgeSample(sample);
  // In the modes beyond the fitted grid only a plain PointEdge gives way, but PointEdgeSnapped may
  // then replace it too, against the order of kSurviveInOrder.
  return (isOnGridLine || onGrid == PointEdgeSnapped) && sample == PointEdge;
}

TypePoint TypeForChoice(TypePoint type) {
  // A type not above MarkerCrossing keeps its segment marker, which then weighs in FirstOutranks.
  if (!ExceedsMarker(type, MarkerCrossing)) return type;
  return WithoutMarker(type, KnowsCrossingMarker() ? MarkerCrossing : MarkerOnSegment);
}

TypePoint WithoutCutMarkers(TypePoint type) {
  return WithoutMarker(WithoutMarker(type, MarkerCrossing), MarkerOnSegment);
}

// --- Replacement ---

// The faces beyond an edge do not hold its fictitious points, so they lack the real point that takes one's place.
bool BecomesRealOnEdge(TypePoint replaced, TypePoint replacement, bool leaveEdges) {
  // Under the older rule leaveEdges has no influence, and a point off the surface does not count
  // as fictitious.
  if (!TreatsOffSurfaceAsFictitious()) return IsFictitious(replaced) && !IsFictitious(replacement);
  const auto isPrivate = [](TypePoint type) { return IsFictitious(type) || type == PointOffSurface; };
  return !leaveEdges && isPrivate(replaced) && !isPrivate(replacement);
}

void CopyToFacesBeyond(MekTessFace& face, MekTessBarre* edgeBar, MekTessPoint* point) {
  MekTessEdgeBars found;
  const TypePoint type = point->GetType();
  // The point passes for fictitious during the search only. Its type is put back before a failure
  // is thrown and before the point is copied.
  point->SetType(PointFictitious);
  const bool searched = RunInObjectFrame([&] { face.FindBarreOnEdge(edgeBar, nullptr, found, true); });
  point->SetType(type);
  if (!searched) ThrowInternalError();
  // A single bar found means that there is no matching bar to split.
  if (found.size() >= 2) face.AddPtsOnEdge(point, MekTessContour::kPlainSplit, found);
}

// On a seam, copying a point may split the very bar that the turn goes on with.
MekTessBarre* HalfThatTouches(MekTessBarre* bar, BarEnd end, const MekTessPoint* point) {
  // If p-q was split at m and the bar is now m-q, the half that still starts at p is the previous
  // bar. At the other end it is the next one.
  if (bar->PointAt(end) == point) return bar;
  MekTessBarre* const half = end == AtStart ? bar->GetBarrePrec() : bar->GetBarreSuiv();
  if (!half || half->PointAt(end) != point) ThrowInternalError();
  return half;
}

bool HasGrownALength(const MekTessBarre& bar) {
  const MekTessPoint* const start = bar.GetPoint1();
  // A degenerate iso bar is measured in the parameter plane, other bars in space. Both sides are
  // squares: with a tolerance of 0.01, a length of 0.02 compares 0.0004 with 0.0001. A length
  // equal to the tolerance has not grown.
  if (IsDegenerateIso(bar.GetType()))
    return start->SquareDistPtUv(bar.GetPoint2()) > bar.GetFace()->GetTolerances().GetSquareMinDeltaUV();
  return start->SquareDistPtXyz(bar.GetPoint2()) > MekSquare(MekTessInfo::GetTolXyz());
}

TypeBarre OrdinaryTypeOf(const MekTessBarre& bar) {
  const TypeContour type = bar.ContourType();
  if (IsFinished(type)) return BarreInner;
  if (IsOneOf(type, ContourDomain, ContourInnerLoop, ContourInnerLine)) return BarreBoundary;
  if (IsOneOf(type, ContourEdge, ContourEdgeSegment)) return BarreEdge;
  if (IsSliver(type)) return type == ContourSliverU ? BarreSliverU : BarreSliverV;
  const MekTessAssCont* const group = type == ContourPiece ? bar.GetContour()->GetAssCont() : nullptr;
  // On a contour that no case covers, the bar keeps the type it has, even a degenerate one.
  return group && IsOneOf(group->GetType(), AssContDomain, AssContCells) ? BarreBoundary : bar.GetType();
}

TypeBarre TypeAfterMove(const MekTessBarre& bar) {
  const TypeBarre type = bar.GetType();
  if (IsOneOf(type, BarreBoundaryU, BarreBoundaryV, BarreSnappedU, BarreSnappedV)) return BarreBoundary;
  // An iso bar keeps its type only on the sliver contour of its own direction.
  if (IsIso(type))
    return bar.ContourType() == (type == BarreIsoU ? ContourSliverU : ContourSliverV) ? type : BarreInner;
  // A bar that joins a point to itself stays degenerate without being measured.
  const bool wasDegenerate = IsDegenerate(type) || IsDegenerateIso(type);
  return wasDegenerate && !bar.JoinsPointToItself() && HasGrownALength(bar) ? OrdinaryTypeOf(bar) : type;
}

// Answers the end that was replaced; a folded bar may have both replaced.
BarEnd ReplaceEnd(MekTessBarre& bar, const MekTessPoint* replaced, MekTessPoint* replacement) {
  // An ordinary bar has one end replaced per call, its end before its start. A folded bar has both
  // tried at once and answers AtStart, so RempPoint never copies a point on its account.
  const bool atEnd = bar.GetPoint2() == replaced, isFolded = bar.GetType() == BarreFolded;
  if (atEnd) bar.SetPoint2(replacement);
  if (atEnd && !isFolded) return AtEnd;
  if (bar.GetPoint1() == replaced)
    bar.SetPoint1(replacement);
  else if (!isFolded)
    ThrowInternalError();
  return AtStart;
}

}  // namespace

MekTessPoint::Survivor MekTessPoint::ChoixPoint(const MekTessPoint* other) const {
  if (!other || IsRemoved() || other->IsRemoved()) return kNoDecision;
  if (!_Bar) ThrowInternalError();
  Candidate mine(this), theirs(other);
  if (mine._Priority == kImposed && theirs._Priority == kImposed) return kBothStay;

  if (mine._Priority <= kOnEdge && theirs._Priority <= kOnEdge) {
    // Two imposed points have already been answered, so at least one of the pair is on an edge,
    // and the candidate picked here has its edge bar.
    Candidate& onEdge = theirs._Priority == kOnEdge ? theirs : mine;
    if (!onEdge.FollowsAlongEdge(&onEdge == &mine ? other : this)) return kBothStay;
    onEdge.RankOnEdge();
  } else {
    mine.RankInside();
    theirs.RankInside();
  }

  if (mine._Priority != theirs._Priority) return mine._Priority < theirs._Priority ? kThisSurvives : kOtherSurvives;
  // Between equal ranks the smaller first parameter survives, then the smaller second one: (0.2,
  // 0.9) survives (0.5, 0.1) whichever point is asked. If both parameters are equal, this point
  // survives.
  const int axis = _Uv[0] != other->_Uv[0] ? 0 : 1;
  return _Uv[axis] > other->_Uv[axis] ? kOtherSurvives : kThisSurvives;
}

void MekTessPoint::ChoixPointDeprecated(MekTessPoint* other, MekTessPoint*& kept, MekTessPoint*& removed) {
  // Both stay null when there is nothing to choose, for a null point or the point itself;
  // MergePoint tests kept for this.
  kept = removed = nullptr;
  if (!other) return MekRIXnull();
  if (other == this) return;
  const TypePoint mine = TypeForChoice(_Type), theirs = TypeForChoice(other->_Type);
  // The grid rule is tried both ways before the order of types gets a say.
  const bool survives = GridOverrides(mine, theirs) || (!GridOverrides(theirs, mine) && FirstOutranks(mine, theirs));
  kept = survives ? this : other;
  removed = survives ? other : this;
}

// Standing for two parameters of an edge, the point has neither.
void MekTessPoint::MarkAsMergedOnEdge(bool keepW) {
  if (!keepW) SetNoW();
  _Type = WithBaseType(_Type, CopyTypeOf(WithoutCutMarkers(_Type)));
}

void MekTessPoint::MergePoint(MekTessPoint* other, bool leaveEdges) {
  MekTessPoint *kept, *removed;
  ChoixPointDeprecated(other, kept, removed);
  if (!kept) return;
  // This must precede RempPoint, which reads the survivor's type to decide whether to copy it to
  // other faces. On a fitted grid, a survivor that is already PointEdgeCopy keeps its parameter.
  if (kept->GetlWOk() && removed->GetlWOk() && RetypesMergedEdgePoints()) {
    kept->MarkAsMergedOnEdge(MekTessInfo::TessRegularize() == kRegularizeFittedGrid &&
                             WithoutCutMarkers(kept->_Type) == PointEdgeCopy);
  }
  removed->RempPoint(kept, leaveEdges);
  removed->Suppression();
}

void MekTessPoint::ForceMergePoint(MekTessPoint* other, bool leaveEdges) {
  if (!other) return MekRIXnull();
  if (other == this) return;
  if (GetlWOk() && other->GetlWOk() && RetypesForcedEdgePoints()) MarkAsMergedOnEdge(false);
  other->RempPoint(this, leaveEdges);
  other->Suppression();
}

void MekTessPoint::RempPoint(MekTessPoint* replacement, bool leaveEdges) {
  if (!replacement) return MekRIXnull();
  MekTessBarre* const first = _Bar;
  // The point must have a first bar that touches it, since the turn starts there.
  BarEnd end = first ? first->EndAt(this) : NeitherEnd;
  if (end == NeitherEnd) ThrowInternalError();
  const bool becomesReal = BecomesRealOnEdge(_Type, replacement->_Type, leaveEdges);

  MekTessBarre* bar = first;
  do {
    MekTessBarre* next = nullptr;
    bool wrapped = false;
    // The next bar is found before the end is replaced, because afterwards this bar no longer
    // touches the point turned round. The rotation also moves end on to the next bar's end.
    bar->Rotation(end, next, wrapped);
    // Only a bar that arrives at the point triggers the copy, so the edge bar that leaves it does
    // not repeat it.
    if (ReplaceEnd(*bar, this, replacement) == AtEnd && becomesReal && bar->GetType() == BarreEdge) {
      CopyToFacesBeyond(*bar->GetFace(), bar, replacement);
      // The first bar is left out: its end has already been replaced, so looking for the old point
      // there would throw.
      if (next && next != first) next = HalfThatTouches(next, end, this);
    }
    // The type is judged after the replacement, since it depends on the bar's new length.
    bar->SetType(TypeAfterMove(*bar));
    bar->ResetAngle();
    bar = next;
  } while (bar && bar != first);

  if (_RingNext) RemovePtsFaceNext(replacement);
}
