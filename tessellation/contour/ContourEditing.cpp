// Taking bars and contours out of the mesh.
//
// Every edit relinks the bars that stay and only then deletes the others, so it must also see to the two ways into the
// mesh that may name a deleted bar: the entry bar of a contour and the first bar of a point.
//
// An edge contour never goes, because its edge refers to it. When it loses its last bar it keeps that bar instead,
// folded and without a twin.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "tessellation/contour/MekTessContour.h"
#include "tessellation/contour/bridges/InnerLines.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

using BarList = std::initializer_list<MekTessBarre*>;

// Removes single segments or the bars of one type, flattens or deletes contours, and merges two
// contours across a shared bar. The removal of a segment steps past slivers, notes the neighbours
// of both sides, chooses a new first bar for the start point and then takes out the twin before
// the bar. Bars are deleted through DeleteBars, which passes first bars on to heirs, so the heirs
// must be collected while the links still exist. After a call a bar or contour may be gone;
// `removed` tells whether the contour is.
bool CollapsesSliversFirst() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool EntersPointAtFoldedBar() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool JoinsSliversAcrossContour() { return !MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool KeepsBarsBetweenBoundaries() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_BarreConf); }

bool SpreadsGapType(TypeBarre removed) {
  if (removed == BarreDegenerate) return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1);
  return removed == BarreFolded && HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1);
}

bool Contains(BarList bars, const MekTessBarre* bar) { return std::find(bars.begin(), bars.end(), bar) != bars.end(); }
bool IsIn(const MekTessBarre* bar, const MekTessContour* contour) { return bar && bar->GetContour() == contour; }
bool IsOutside(const MekTessBarre* bar, const MekTessContour* contour) { return bar && bar->GetContour() != contour; }

// Such a contour stays, however few bars it has left.
bool SurvivesFlattening(TypeContour type) { return IsWorkContour(type) || IsSliver(type) || IsEdgeContour(type); }

void MoveFirstBarOff(MekTessPoint& point, BarList doomed, BarList heirs) {
  if (!point.GetBarre() || !Contains(doomed, point.GetBarre())) return;
  // An heir that is doomed itself is passed over, so callers can name a neighbour without checking
  // whether it goes too.
  for (MekTessBarre* heir : heirs)
    if (heir && heir->EndAt(&point) != NeitherEnd && !Contains(doomed, heir)) return point.SetBarre(heir);
}

// Drops every link to and from a bar. Neighbours that have not been relinked yet are joined.
void Isolate(MekTessBarre& bar) {
  MekTessBarre* const before = bar.GetBarrePrec();
  MekTessBarre* const after = bar.GetBarreSuiv();
  // The tests protect links made earlier: after LinkBars(before, after) the neighbour no longer
  // points to this bar and is left alone. The same holds for a twin that already has a new
  // partner.
  if (before && before->GetBarreSuiv() == &bar) before->SetBarreSuiv(after);
  if (after && after->GetBarrePrec() == &bar) after->SetBarrePrec(before);
  if (bar.GetBarreJum() && bar.GetBarreJum()->GetBarreJum() == &bar) bar.GetBarreJum()->SetBarreJum(nullptr);
  bar.SetBarrePrec(nullptr);
  bar.SetBarreSuiv(nullptr);
  bar.SetBarreJum(nullptr);
}

// A point that has one of the doomed bars as its first takes the first heir that touches it, or else goes too. Either
// list may hold nulls and repeats.
void DeleteBars(BarList doomed, BarList heirs) {
  for (MekTessBarre* bar : doomed) {
    // A bar listed twice is already removed at its second turn.
    if (!bar || bar->IsRemoved()) continue;
    MoveFirstBarOff(*bar->GetPoint1(), doomed, heirs);
    MoveFirstBarOff(*bar->GetPoint2(), doomed, heirs);
    Isolate(*bar);
    bar->Suppression();
  }
}

// Answers true, for the caller's `removed` flag.
bool DeleteContour(MekTessContour& contour) {
  if (IsInnerContour(contour.GetType())) contour.GetFace()->RemoveContIntFromExt(&contour);
  contour.Suppression();
  return true;
}

void KeepAsFoldedBar(MekTessBarre* bar, MekTessBarre* before, MekTessBarre* after) {
  // A twin that has been paired with another bar in the meantime keeps that partner.
  if (bar->GetBarreJum() && bar->GetBarreJum()->GetBarreJum() == bar) bar->GetBarreJum()->SetBarreJum(nullptr);
  bar->SetBarreJum(nullptr);
  bar->SetType(BarreFolded);
  bar->GetContour()->SetType(ContourEdgeDegenerate);
  bar->GetContour()->SetBarre(bar);
  // A neighbour may have gone in an earlier step; the folded bar then gets no link on that side.
  LinkBars(before && !before->IsRemoved() ? before : nullptr, bar);
  LinkBars(bar, after && !after->IsRemoved() ? after : nullptr);
}

bool IsLastOfEdgeContour(const MekTessContour* contour, const MekTessBarre* before, const MekTessBarre* after) {
  // Both neighbours must exist and lie in other contours. A missing one gives false.
  return IsEdgeContour(contour->GetType()) && IsOutside(before, contour) && IsOutside(after, contour);
}

// The two sides of one segment of an inner edge enclose nothing either, but the mesh must still pass through it.
bool LeavesFlatTriangle(const MekTessBarre* before, const MekTessBarre* after) {
  // The ring bar, after, before is closed here, so the contour has exactly three bars.
  if (!before || !after || after->GetBarreSuiv() != before) return false;
  return after->TwinContourType() != ContourEdgeSegment || ReverseOf(after) != before;
}

//             o                  o
//     before / \ after     ->    |       The contours beyond the two sides meet directly.
//           o-->o                o
//            bar
void FlattenTriangle(MekTessBarre* bar, MekTessBarre* before, MekTessBarre* after) {
  MekTessBarre* const beyondBefore = before->GetBarreJum();
  MekTessBarre* const beyondAfter = after->GetBarreJum();
  // If the two sides are each other's twins, nothing lies beyond them, and there are no outer bars
  // to join.
  if (beyondAfter != before) MakeTwins(beyondAfter, beyondBefore);
  DeleteBars({before, after, bar}, {beyondAfter, beyondBefore});
}

// --- Removing a segment ---

//     ------ bar ----->
//     <--- sliver -----            ------ bar ----->
//     ---- sliver ---->     ->     <---- beyond ----
//     <---- beyond ----
// Answers the bar beyond.
MekTessBarre* DissolveSlivers(MekTessBarre* sliver) {
  // A sliver without a successor stands for both bars. Contours and outer bars are noted first,
  // because the deletion drops the links that lead to them.
  MekTessBarre* const other = sliver->GetBarreSuiv() ? sliver->GetBarreSuiv() : sliver;
  MekTessContour* const contours[2] = {sliver->GetContour(), other->GetContour()};
  MekTessBarre* const bar = sliver->GetBarreJum();
  MekTessBarre* const beyond = other != sliver ? other->GetBarreJum() : nullptr;
  MakeTwins(bar, beyond);
  DeleteBars({sliver, other}, {bar, beyond});
  for (MekTessContour* contour : contours) contour->Suppression();
  return beyond;
}

// Answers the bar of the same segment with which the removal goes on; null when there were only slivers.
MekTessBarre* PastSlivers(MekTessBarre* bar) {
  // Each turn takes away one pair of slivers, so a stack of them shrinks until neither side of the
  // segment is one.
  while (bar && (IsSliver(bar->ContourType()) || IsSliver(bar->TwinContourType()))) {
    MekTessBarre* const twin = bar->GetBarreJum();
    const bool isSliver = IsSliver(bar->ContourType());
    MekTessBarre* const beyond = DissolveSlivers(isSliver ? bar : twin);
    if (isSliver)
      bar = twin ? twin : beyond;
    else if (beyond)
      bar = beyond;
    if (!bar || bar->IsRemoved()) return nullptr;  // The sliver's two bars may have been each other's twins.
    // The start point may have had a deleted bar as its first, so it is given the one that is
    // left.
    if (!bar->GetPoint1()->IsRemoved()) bar->GetPoint1()->SetBarre(bar);
  }
  return bar;
}

// One of the two bars of a segment, and the bars that will be linked in its place.
struct Side {
  explicit Side(MekTessBarre* bar) : _Bar(bar) {
    // Construction already changes the mesh. The contour leaves its strip or fan and becomes a
    // plain triangle, and the last bar of an edge contour is turned into a folded one. The
    // neighbours are noted before any bar is deleted.
    if (!bar) return;
    _Contour = bar->GetContour();
    _Before = bar->GetBarrePrec();
    _After = bar->GetBarreSuiv();
    _Contour->RemoveAssContStripe(_Contour->GetFace()->GetAssContTri(), ContourTriangle);
    if (bar->GetType() == BarreFolded || !IsLastOfEdgeContour(_Contour, _Before, _After)) return;
    bar->SetType(BarreFolded);
    _Contour->SetType(ContourEdgeDegenerate);
  }

  bool IsFolded() const { return _Bar && _Bar->GetType() == BarreFolded; }

  // In a spike, the neighbour is the other bar of the segment.
  void LookPast(const Side& other) {
    if (!_Bar || !other._Bar || other.IsFolded()) return;
    const auto unlessOwn = [&](MekTessBarre* bar) { return bar == _Bar ? nullptr : bar; };
    // In the chain p, bar, twin, q the bar's follower becomes q and the twin's predecessor becomes
    // p. If the two bars are alone, looking past the other leads back to the own bar, which gives
    // null.
    if (_Before == other._Bar) _Before = unlessOwn(other._Bar->GetBarrePrec());
    if (_After == other._Bar) _After = unlessOwn(other._Bar->GetBarreSuiv());
  }

  bool Flattens(int barCount) const {
    // Asks whether the contour has so few bars that removing the segment flattens it.
    return _Bar && !SurvivesFlattening(_Contour->GetType()) && !_Contour->HasMoreBarsThan(barCount);
  }

  MekTessBarre* _Bar;
  MekTessContour* _Contour = nullptr;
  MekTessBarre* _Before = nullptr;
  MekTessBarre* _After = nullptr;
};

void ChooseFirstBar(MekTessPoint& point, const Side& own, const Side& twin) {
  if (own.IsFolded() || twin.IsFolded()) {
    // The folded bar stays in the mesh, so it remains a valid way in for the point.
    if (EntersPointAtFoldedBar()) point.SetBarre(own.IsFolded() ? own._Bar : twin._Bar);
    return;
  }
  // Two bars must be left for a contour to be flat. One contour holding both sides loses two bars,
  // so it flattens at four; separate contours lose one each and flatten at three.
  const int flatCount = own._Contour == twin._Contour ? 4 : 3;
  const bool ownGoes = own.Flattens(flatCount);
  const bool twinGoes = twin.Flattens(flatCount) && twin._Contour->GetType() != ContourEdgeSegment;
  // The neighbours on a side that flattens go with it, so they are handed to the search together
  // with the two bars.
  point.FindBarreVal(own._Bar, twin._Bar, ownGoes ? own._Before : nullptr, ownGoes ? own._After : nullptr,
                     twinGoes ? twin._Before : nullptr, twinGoes ? twin._After : nullptr);
}

// The twin has stayed as a folded bar next to the bar, which must then go without taking the twin's place.
void GiveWayToFoldedTwin(Side& own, const Side& twin) {
  if (own._Contour != twin._Contour) {
    if (own._Contour->GetType() == ContourEdgeDegenerate) return;
    if (own._Contour->GetBarre() == own._Bar) {
      // The later match wins, so the predecessor is taken as entry if it lies in the contour, and
      // otherwise the follower.
      for (MekTessBarre* neighbour : {own._After, own._Before})
        if (IsIn(neighbour, own._Contour)) own._Contour->SetBarre(neighbour);
    }
  }
  // Without neighbours, SuppBarre links nothing across the gap and the folded twin keeps its
  // place.
  own._Before = own._After = nullptr;
}

void RemoveSegment(MekTessBarre* bar) {
  Side own(bar), twin(bar->GetBarreJum());
  // Has to be known before LookPast, which replaces the very neighbours that are compared here.
  const bool isSpike = twin._Bar && IsOneOf(twin._Bar, own._Before, own._After);
  own.LookPast(twin);
  twin.LookPast(own);
  ChooseFirstBar(*bar->GetPoint1(), own, twin);

  bool removed = false;
  // Both sides lie in one contour and go in a single step; removing them one by one would leave
  // the second with outdated neighbours.
  if (own._Contour == twin._Contour && !IsEdgeContour(own._Contour->GetType()))
    return own._Contour->SuppBarre(bar, twin._Bar, removed);
  if (twin._Bar) twin._Contour->SuppBarre(twin._Bar, twin._Before, twin._After, removed);
  // The twin may have stayed as a folded bar, which is known only after its own removal has been
  // tried.
  if (isSpike && !twin._Bar->IsRemoved()) GiveWayToFoldedTwin(own, twin);
  own._Contour->SuppBarre(bar, own._Before, own._After, removed);
}

// --- Removing bars by type ---

bool TouchesBoundary(MekTessBarre& bar, BarEnd end) {
  for (auto [spoke, pivot] : bar.BarsAround(end))
    if (spoke->GetType() >= BarreBoundary && spoke->GetType() <= BarreFolded) return true;
  return false;
}

void SpreadGapType(const MekTessBarre& bar) {
  // The gap type comes first: if one end is PointGap and the other PointOnDegenerateBar, both
  // become PointGap.
  for (const TypePoint type : {PointGap, PointOnDegenerateBar}) {
    if (!IsOneOf(type, bar.GetPoint1()->GetType(), bar.GetPoint2()->GetType())) continue;
    bar.GetPoint1()->SetType(type);
    bar.GetPoint2()->SetType(type);
    return;
  }
}

bool LiesBetweenBoundaryBars(const MekTessBarre& bar) {
  const auto isBoundary = [](const MekTessBarre* side) { return side && side->GetType() == BarreBoundary; };
  return isBoundary(bar.GetBarrePrec()) && isBoundary(bar.GetBarreSuiv());
}

// False when the bar has to stay.
bool CollapseUnlessItPinches(MekTessBarre& bar, bool& removed) {
  if (bar.GetType() == BarreDegenerateFictitious && LiesBetweenBoundaryBars(bar)) return false;
  // Collapsing a bar that touches the boundary at both ends would pinch the face together there.
  // Such a bar stays and both its sides become BarreIsoU, unless its start has no valid u; then it
  // keeps its type.
  if (KeepsBarsBetweenBoundaries() && TouchesBoundary(bar, AtStart) && TouchesBoundary(bar, AtEnd)) {
    if (std::isnan(bar.GetPoint1()->GetUv()[0])) return false;
    bar.SetType(BarreIsoU);
    if (bar.GetBarreJum()) bar.GetBarreJum()->SetType(BarreIsoU);
    return false;
  }
  if (bar.GetFace()->TestSiBarreInterneRelieEdges2(&bar)) return false;
  // Done before the removal, while the bar still gives access to both of its points.
  if (SpreadsGapType(bar.GetType())) SpreadGapType(bar);
  bar.RemoveOfContour(removed);
  return true;
}

// --- Merging ---

// The bars before `bar` in its contour run on into those after its twin, and the other way round.
void SpliceAcross(MekTessBarre* bar, MekTessBarre* twin) {
  MekTessBarre* const before = bar->GetBarrePrec();
  MekTessBarre* const after = bar->GetBarreSuiv();
  // The twin's contour survives the merge, so it must not be entered at a bar that is about to go.
  if (twin->GetContour()->GetBarre() == twin) twin->GetContour()->SetBarre(twin->GetBarrePrec());
  MekTessBarre* const afterTwin = twin->GetBarreSuiv();
  // With p, bar, q on one side and r, twin, s on the other, the links become r to q and p to s,
  // which makes one ring out of two.
  LinkBars(twin->GetBarrePrec(), after);
  LinkBars(before, afterTwin);
  DeleteBars({bar, twin}, {before, after});
}

// False for a broken chain.
bool HandOverBarsAfter(MekTessBarre* bar, MekTessContour* heir) {
  for (MekTessBarre* moved : BarChain(bar)) {
    // Stops at the first link that is not matched from the other side. The bars before it have
    // been handed over by then.
    if (!moved->GetBarreSuiv() || moved->GetBarreSuiv()->GetBarrePrec() != moved) return false;
    moved->SetContour(heir);
  }
  return true;
}

void FindOtherContourFor(MekTessPoint* point, const MekTessContour* leaving, const MekTessBarre* bar) {
  // A point that enters the mesh through some other bar needs no new one.
  if (point->GetBarre() && IsOneOf(point->GetBarre(), bar, bar->GetBarreJum()))
    point->FindBarreValCountour(leaving, nullptr, bar, bar->GetBarreJum());
}

//               tip
//            out || back         ->
//     --before-->base--after-->        --before-->base--after-->
void CutOffSpike(MekTessContour& contour, MekTessBarre* out, MekTessBarre* back) {
  MekTessBarre* const before = out->GetBarrePrec();
  if (IsOneOf(contour.GetBarre(), out, back)) contour.SetBarre(before);
  // The tip is not touched by `before`, so it cannot inherit that bar and has to look for one in
  // the contours around it.
  FindOtherContourFor(out->GetPoint2(), nullptr, out);
  // No explicit relinking is needed. Deleting `out` joins `before` to `back`, and deleting `back`
  // then joins `before` to the bar after the spike.
  DeleteBars({out, back}, {before});
}

}  // namespace

// --- Deleting contours ---

void MekTessContour::Suppression() {
  if (!IsRemoved()) GetFace()->SuppElem(this);
}

void MekTessContour::RemoveBarreAll() {
  for (MekTessBarre* bar = _Entry; IsIn(bar, this);) {
    // Noted before the deletion, which clears the links of the bar.
    MekTessBarre* const next = bar->GetBarreSuiv();
    MekTessBarre* const twin = bar->GetBarreJum();
    DeleteBars({bar}, {twin, next, bar->GetBarrePrec()});
    bar = next;
  }
  Suppression();
}

// Meant for a contour of at most two bars: just the entry bar and its follower are deleted, and
// the bars beyond them become twins. A contour without an entry bar is simply deleted.
void MekTessContour::RemoveContour() {
  if (!_Entry) return Suppression();
  MekTessBarre* const first = _Entry;
  MekTessBarre* const second = first->GetBarreSuiv() ? first->GetBarreSuiv() : first;
  MekTessBarre* const beyond[2] = {first->GetBarreJum(), second != first ? second->GetBarreJum() : nullptr};

  if (beyond[0] && beyond[1] && IsSliver(beyond[0]->GetType()) && IsSliver(beyond[1]->GetType()) &&
      JoinsSliversAcrossContour()) {
    MekTessBarre* const outer[2] = {beyond[0]->GetBarreSuiv(), beyond[1]->GetBarreSuiv()};
    MekTessContour* const slivers[2] = {beyond[0]->GetContour(), beyond[1]->GetContour()};
    // With slivers on both sides, the contour and the inner bar of each sliver go. The outer bars
    // that remain are linked as one new pair, which takes the place of two.
    LinkBars(outer[0], outer[1]);
    LinkBars(outer[1], outer[0]);
    DeleteBars({first, second, beyond[0], beyond[1]}, {outer[0], outer[1]});
    for (MekTessContour* sliver : slivers) sliver->Suppression();
    return Suppression();
  }

  for (MekTessPoint* point : {first->GetPoint1(), first->GetPoint2()}) {
    if (point->IsRemoved() || !IsOneOf(point->GetBarre(), first, second)) continue;
    // The two bars are twins of each other, so there is no bar beyond to go to and the point has
    // to look in another contour.
    if (beyond[0] == second)
      FindOtherContourFor(point, this, first);
    else
      point->FindBarreVal(first, second);
  }
  MakeTwins(beyond[0], beyond[1]);
  DeleteBars({first, second}, {beyond[0], beyond[1]});
  Suppression();
}

// --- Removing bars ---

void MekTessContour::SuppBarre(MekTessBarre* bar, MekTessBarre* before, MekTessBarre* after, bool& removed) {
  removed = false;
  if (!bar) return MekRIXnull();
  if (bar->IsRemoved()) ThrowInternalError();
  if (IsLastOfEdgeContour(this, before, after)) return KeepAsFoldedBar(bar, before, after);

  // Tried in this order: a folded bar is kept, a triangle is flattened, and what is left is an
  // ordinary removal. An edge bar, or a contour that survives flattening, goes straight to the
  // last.
  if (bar->GetType() != BarreEdge && !SurvivesFlattening(_Type)) {
    if (bar->GetType() == BarreFolded) return KeepAsFoldedBar(bar, before, after);
    if (LeavesFlatTriangle(before, after)) {
      FlattenTriangle(bar, before, after);
      removed = DeleteContour(*this);
      return;
    }
  }

  if (_Entry == bar) {
    const auto canEnter = [&](const MekTessBarre* neighbour) { return neighbour != bar && IsIn(neighbour, this); };
    MekTessBarre* const entry = canEnter(after) ? after : canEnter(before) ? before : nullptr;
    // An edge contour with one bar and no neighbour to enter at must keep that bar.
    if (!entry && IsEdgeContour(_Type) && !HasMoreBarsThan(1)) return KeepAsFoldedBar(bar, before, after);
    _Entry = entry;
  }
  // Links the neighbours given by the caller, which may differ from the bar's own after LookPast.
  LinkBars(before, after);
  DeleteBars({bar}, {after, before});
  // A contour left without an entry has no bars. Work contours are the exception and may stay
  // empty.
  if (!_Entry && !IsWorkContour(_Type)) removed = DeleteContour(*this);
}

void MekTessContour::SuppBarre(MekTessBarre* bar, MekTessBarre* twin, bool& removed) {
  removed = false;
  if (!bar || !twin) return MekRIXnull();
  const bool twinPrecedes = bar->GetBarrePrec() == twin, twinFollows = bar->GetBarreSuiv() == twin;
  if (!twinPrecedes && !twinFollows) {
    // The bars are not adjacent here, so a neighbour of the twin cannot be one of the two that go.
    if (IsOneOf(_Entry, bar, twin))
      _Entry = IsIn(twin->GetBarrePrec(), this) ? twin->GetBarrePrec() : twin->GetBarreSuiv();
    // The gaps at the bar and at the twin are closed separately, as each bar is isolated in turn.
    return DeleteBars({bar, twin},
                      {bar->GetBarreSuiv(), bar->GetBarrePrec(), twin->GetBarreSuiv(), twin->GetBarrePrec()});
  }

  const bool areAlone = twinPrecedes && twinFollows;
  // In the chain x, twin, bar, y the twin precedes, so `before` is x and `after` is y. If the
  // contour consists of the two alone, both are null.
  MekTessBarre* const before = areAlone ? nullptr : (twinPrecedes ? twin : bar)->GetBarrePrec();
  MekTessBarre* const after = areAlone ? nullptr : (twinFollows ? twin : bar)->GetBarreSuiv();
  if (!areAlone && (!before || !after)) return MekRIXnull();

  if (IsEdgeContour(_Type) && !IsIn(before, this) && !IsIn(after, this)) {
    // The edge contour would lose its last bars, so one is kept as a folded bar and the twin goes.
    // A twin that is alone with the bar and already folded is spared from deletion.
    if (!areAlone || twin->GetType() != BarreFolded) DeleteBars({twin}, {bar});
    return KeepAsFoldedBar(bar, before, after);
  }
  if (IsOneOf(_Entry, bar, twin)) _Entry = IsIn(before, this) ? before : after;
  DeleteBars({bar, twin}, {before, after});
  if (areAlone) removed = DeleteContour(*this);
}

void MekTessContour::RemoveBarre(MekTessBarre* bar, bool& removed) {
  removed = false;
  if (!bar) return MekRIXnull();
  // May answer another bar of the same segment, or null when slivers were all there was.
  if (CollapsesSliversFirst()) bar = PastSlivers(bar);
  if (bar) RemoveSegment(bar);
  // Tells about this contour, even if the bar that went lay in another one.
  removed = IsRemoved();
}

void MekTessContour::RemoveBarreDegenType(TypeBarre type, bool& removed) {
  removed = false;
  MekTessBarre* kept = nullptr;
  for (MekTessBarre* bar = _Entry; IsIn(bar, this);) {
    const bool collapsed = bar->GetType() == type && CollapseUnlessItPinches(*bar, removed);
    if (removed) return;
    // Collapsing a bar may take its neighbours along, so the walk goes on from the last bar known
    // to remain. With 1 kept and 2 collapsed, it continues at the follower of 1. If no such bar is
    // left, it starts again at the entry.
    if (!collapsed || IsIn(bar, this)) kept = bar;
    if (!IsIn(kept, this)) kept = nullptr;
    bar = kept ? kept->GetBarreSuiv() : _Entry;
    // Back at the entry with a kept bar, the lap is complete.
    if (kept && bar == _Entry) return;
  }
}

// --- Groups and merging ---

void MekTessContour::RemoveAssContStripe(MekTessAssCont* target, TypeContour type) {
  if (!_Group || !target) return MekRIXnull();
  MekTessAssCont& group = *_Group;
  // A strip piece is taken out of a strip and a fan triangle out of a fan; in other cases nothing
  // changes.
  const bool isInStrip = IsStripPiece(_Type) && IsStrip(group.GetType());
  if (!isInStrip && !(_Type == ContourFanTriangle && group.GetType() == AssContFan)) return;

  // Taken from the middle, the contour would leave a group whose members no longer join up.
  // Removing B from A B C D keeps A and moves C and D, in order, to a new group of the same type.
  // At either end no such split is needed.
  if (_Previous && _Next) {
    MekTessAssCont* const rest = group.GetFace()->CreateAssCont(group.GetType());
    for (MekTessContour* follower : Chain(_Next)) {
      group.RemoveContour(follower);
      rest->AddContour(AtTail, follower);
    }
  }
  group.RemoveContour(this);
  _Type = type;
  target->AddContour(AtHead, this);
}

int MekTessContour::MergeCont(ListEnd end, MekTessBarre* bar, MekTessAssCont* target) {
  if (!bar || !bar->GetBarreJum()) ThrowInternalError();
  MekTessBarre* const twin = bar->GetBarreJum();
  // The contour across the bar lives on. When the two differ, this contour is deleted, so callers
  // must go on with the twin's contour.
  MekTessContour* const survivor = twin->GetContour();
  MekTessAssCont* const polygons = target ? target : GetFace()->GetAssContQcq();
  RemoveAssContStripe(polygons, ContourPiece);
  const bool twinPrecedes = bar->GetBarrePrec() == twin, twinFollows = bar->GetBarreSuiv() == twin;

  if (survivor != this) {
    if (survivor->_Group != target) survivor->RemoveAssContStripe(polygons, ContourPiece);
    // Must precede the splice: until then the chain from `bar` holds just this contour's bars. The
    // bar itself is handed over too and deleted right after.
    if (!HandOverBarsAfter(bar, survivor)) return ReportNull(0);
    SpliceAcross(bar, twin);
    Suppression();
  } else if (twinPrecedes && twinFollows) {
    RemoveContour();
    return 0;
  } else if (twinPrecedes || twinFollows) {
    // The bar that comes first in the chain leads out to the tip, the other one back.
    CutOffSpike(*this, twinPrecedes ? twin : bar, twinPrecedes ? bar : twin);
  } else {
    // Both sides lie in this contour but not next to each other, so the bar is left in place.
    return 0;
  }

  survivor->_Type = ContourPiece;
  survivor->_Convexity = CvxUnknown;
  // With a null target the survivor is taken out of its group and ends up in none, so the caller
  // has to place it.
  if (survivor->_Group != target) {
    survivor->_Group->RemoveContour(survivor);
    if (target) target->AddContour(end, survivor);
  }
  return 0;
}
