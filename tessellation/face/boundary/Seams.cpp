// Makes the two uses of a seam match.
//
// Each use was built by itself, so the two edge contours may differ by a closing bar or a dropped sample. On a periodic
// surface they lie a period apart and only need the same bars. Where they coincide in (u, v), as along a slit, their
// points are merged too; if the domain then overlaps itself at a merged point, it is split in two there.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/edge/MekTessEdge.h"

using namespace MekTessTypes;

namespace {

// When this is false, coinciding points are still merged, but a domain that comes to touch itself
// there stays one contour.
bool SplitsPinchedDomains() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

bool IsSeam(const MekTessEdge& edge) { return edge.GetUse(1).face && edge.GetUse(1).face == edge.GetUse(2).face; }
bool IsClosing(const MekTessBarre* bar) { return IsOneOf(bar->GetType(), BarreClosing, BarreDegenerate); }

// The bars of an edge contour.
struct Side {
  // For an empty contour `_Last` stays null and the count 0; Match gives up on that count before
  // it follows either pointer.
  explicit Side(MekTessContour& contour) : _Entry(contour.GetBarre()) {
    for (MekTessBarre* bar : contour.Bars()) {
      _Last = bar;
      ++_Count;
    }
  }

  MekTessBarre* _Entry;
  MekTessBarre* _Last = nullptr;
  int _Count = 0;
};

class SeamMatcher {
 public:
  SeamMatcher(MekTessFace& face, bool splitsPinches)
      : _Face(face), _Tolerance(face.GetTolerances().GetMinDeltaUV()), _SplitsPinches(splitsPinches) {}

  // The uses run opposite ways, so the shorter is walked back from its last bar and the longer on
  // from its first. With three bars each, and points numbered from 0 along their own use,
  // MergeEnds joins 3 to 0; the pairs then join 2 to 1, 1 to 2 and 0 to 3.
  void Match(MekTessContour& first, MekTessContour& second) {
    // Closing bars must go before the bars are counted, or the other use would be padded to match
    // them.
    DropClosingBars(first);
    DropClosingBars(second);
    Side longer(first), shorter(second);
    if (longer._Count == 0 || shorter._Count == 0) return;
    if (longer._Count < shorter._Count) std::swap(longer, shorter);
    while (shorter._Count < longer._Count) Pad(shorter);

    _Adjacent = first.GetContourSuiv() == &second || first.GetContourPrec() == &second;
    MergeEnds(shorter._Last, longer._Entry);
    MekTessBarre *back = shorter._Last, *ahead = longer._Entry;
    for (int pair = 0; pair < longer._Count; ++pair) {
      MatchPair(back, ahead);
      back = back->GetBarrePrec();
      ahead = ahead->GetBarreSuiv();
    }
  }

 private:
  // Takes at most one bar from each end, and never the only bar. The ends are read afresh on the
  // second pass, because the first removal may have changed them.
  void DropClosingBars(MekTessContour& contour) {
    for (MekTessBarre* Side::*end : {&Side::_Entry, &Side::_Last}) {
      const Side side(contour);
      if (side._Count < 2 || !IsClosing(side.*end)) continue;
      bool contourRemoved = false;
      (side.*end)->RemoveOfContour(contourRemoved);
      _Face.AddLBarDegen(-1);
    }
  }

  // Adds a bar without length, and its twin, after the entry bar.
  void Pad(Side& side) {
    // The new bar starts and ends at the entry's end point. Twins run opposite ways, so what
    // follows the entry here must precede the entry's twin there.
    MekTessBarre *entry = side._Entry, *entryTwin = entry->GetBarreJum();
    MekTessPoint* point = entry->GetPoint2();
    const TypeBarre type = (IsClosing(side._Last) ? entry : side._Last)->GetType();
    const TypeBarre twinType = (IsClosing(entryTwin) ? entryTwin->GetBarrePrec() : entryTwin)->GetType();

    MekTessBarre* bar = _Face.CreateBarre(type, point, point, entry->GetContour());
    MekTessBarre* twin = _Face.CreateBarre(twinType, point, point, entryTwin->GetContour());
    MakeTwins(bar, twin);
    // The entry's old successor has to be read before the next call overwrites that link. The twin
    // side below keeps the same order for the old predecessor.
    LinkBars(bar, entry->GetBarreSuiv());
    LinkBars(entry, bar);
    LinkBars(entryTwin->GetBarrePrec(), twin);
    LinkBars(twin, entryTwin);
    // A lone entry bar is also the last, so the first pad takes over as last. Later pads go in
    // between: one bar padded to three gives entry, second pad, first pad.
    if (side._Count++ == 1) side._Last = bar;
  }

  void MergeEnds(MekTessBarre* back, MekTessBarre* ahead) {
    if (!Merge(back, back->GetBarreSuiv(), ahead->GetPoint1()) || !_SplitsPinches) return;
    // `ahead` starts at the merged point and `back` ends there, so their twins respectively arrive
    // at it and leave it.
    MekTessBarre *arriving = ahead->GetBarreJum(), *leaving = back->GetBarreJum();
    MekTessBarre *afterArriving = arriving->GetBarreSuiv(), *beforeLeaving = leaving->GetBarrePrec();
    if (!ShareDomain(arriving, leaving) || !HaveAngles({arriving, afterArriving, beforeLeaving})) return;
    if (!Exceeds(arriving->AngleB1B2(Forward, afterArriving, Forward),
                 arriving->AngleB1B2(Forward, beforeLeaving, Backward)))
      return;

    MekTessContour& domain = *arriving->GetContour();
    MekTessContour* piece = _Face.CreateContour(domain.GetType(), domain.GetAssCont());
    domain.GetAssCont()->AddContour(AtHead, piece);
    // The domain keeps the loop that sets out with `leaving` and returns with `arriving`; the
    // piece gets the run between `afterArriving` and `beforeLeaving`.
    Split(domain, {arriving, leaving}, *piece, {beforeLeaving, afterArriving});
  }

  void MatchPair(MekTessBarre* back, MekTessBarre* ahead) {
    if (Merge(back->GetBarrePrec(), back, ahead->GetPoint2()) && _SplitsPinches)
      SplitIfPinched(ahead->GetBarreJum(), back->GetBarreJum());
    // Done whether or not the points were merged: on a periodic surface, where they lie a period
    // apart, equal types are all that a pair gets. The longer use decides them.
    back->SetType(ahead->GetType());
    if (back->GetBarreJum() && ahead->GetBarreJum()) back->GetBarreJum()->SetType(ahead->GetBarreJum()->GetType());
  }

  void SplitIfPinched(MekTessBarre* leaving, MekTessBarre* arriving) {
    MekTessBarre *beforeLeaving = leaving->GetBarrePrec(), *afterArriving = arriving->GetBarreSuiv();
    if (!ShareDomain(arriving, leaving) || !HaveAngles({leaving, beforeLeaving, afterArriving})) return;
    // Both turns are measured to `leaving`, once from the bar before it and once from the bar
    // after `arriving`, taken backward. Equal turns do not split.
    if (!Exceeds(beforeLeaving->AngleB1B2(Forward, leaving, Forward),
                 afterArriving->AngleB1B2(Backward, leaving, Forward)))
      return;

    MekTessContour* piece = _Face.CreateContour(ContourPiece, _Face.GetAssContQcq());
    _Face.GetAssContQcq()->AddContour(AtTail, piece);
    // The reverse of the choice in MergeEnds: here the corner between the two twins goes to the
    // piece, and the domain keeps the other.
    Split(*leaving->GetContour(), {beforeLeaving, afterArriving}, *piece, {arriving, leaving});
  }

  // Puts `kept` in the place of the point between two bars of edge contours, if the two are one.
  bool Merge(MekTessBarre* before, MekTessBarre* after, MekTessPoint* kept) {
    MekTessPoint* dropped = after->GetPoint1();
    // The test is made on each axis by itself. With a tolerance of 0.01, offsets of 0.009 in both
    // u and v pass, although the distance is about 0.0127.
    const auto near = [&](int axis) { return std::abs(dropped->GetUv()[axis] - kept->GetUv()[axis]) <= _Tolerance; };
    if (dropped == kept || !(_Adjacent || (near(0) && near(1)))) return false;

    // The bars are gathered before any end is changed, so the search still sees them all meeting
    // at `dropped`.
    std::vector<MekTessBarre*> bars;
    dropped->GetListeBarre(bars, before, AtEnd);
    for (MekTessBarre* bar : bars) {
      // Both ends are tested, not one or the other, because a padded bar has the same point at
      // each end.
      if (bar->GetPoint1() == dropped) bar->SetPoint1(kept);
      if (bar->GetPoint2() == dropped) bar->SetPoint2(kept);
      bar->ResetAngle();
    }
    if (dropped->GetPtsFaceNext()) dropped->RemovePtsFaceNext(kept);
    _Face.SuppElem(dropped);
    return true;
  }

  static bool ShareDomain(const MekTessBarre* first, const MekTessBarre* second) {
    // If the twins lie in different contours, merging the point makes no loop touch itself, and
    // there is nothing to split.
    return first->GetContour() == second->GetContour() && !IsEdgeContour(first->ContourType());
  }

  bool HaveAngles(std::initializer_list<MekTessBarre*> bars) const {
    // The angle itself is thrown away; what counts is that each bar can give one before turns are
    // compared.
    double angle = 0;
    return std::all_of(bars.begin(), bars.end(),
                       [&](MekTessBarre* bar) { return bar->Angle(Forward, _Tolerance, angle); });
  }

  // The two sides of a slit give turns that differ only by rounding.
  static bool Exceeds(double turn, double other) {
    return turn > other + MekTessInfo::GetMekTolerance().GetAngleEpsilon();
  }

  using Corner = std::pair<MekTessBarre*, MekTessBarre*>;

  void Split(MekTessContour& domain, Corner domainCorner, MekTessContour& piece, Corner pieceCorner) {
    // The domain's old entry bar may belong to the piece after the cut, so each contour first gets
    // an entry from its own corner.
    domain.SetBarre(domainCorner.second);
    piece.SetBarre(pieceCorner.second);
    domain.BreakByBarre(domainCorner.first, domainCorner.second, &domain);
    domain.BreakByBarre(pieceCorner.first, pieceCorner.second, &piece);
    ShareInnerContours(domain, piece);
    // A part of two bars or fewer encloses nothing. It is removed last, once the inner contours
    // have been shared out.
    for (MekTessContour* part : {&domain, &piece})
      if (!part->HasMoreBarsThan(2)) part->RemoveContour();
  }

  // Holes are only cut open in the domain's group, so a piece that gets one must go there.
  void ShareInnerContours(MekTessContour& domain, MekTessContour& piece) {
    domain.MajContourIntV(*_Face.GetContainer(), _Face.GetTolerances(), 0, &piece);
    if (!piece.GetContourIntSuiv() || piece.GetAssCont() == domain.GetAssCont()) return;
    piece.GetAssCont()->RemoveContour(&piece);
    piece.SetType(domain.GetType());
    domain.GetAssCont()->AddContour(AtTail, &piece);
  }

  MekTessFace& _Face;
  const double _Tolerance;
  const bool _SplitsPinches;
  bool _Adjacent = false;  // The two uses follow each other in the loop.
};

}  // namespace

// True when pinches may be split. An ordinary edge of a second run, met while a seam has been seen
// only once, forbids it: the order A, S, B, S fails at B, whereas S, A, S passes.
bool MekTessFace::TestCont2EdgesIdent(const MekTessFace* face) {
  if (!face) return false;
  // These two carry over from one domain to the next, while the open seams start afresh in each.
  int ordinaryRuns = 0;
  bool afterOrdinary = false;
  for (const MekTessDomain& domain : face->EdgeDomains()) {
    MekListPtrMekEdge openSeams;
    for (const MekTessEdge* edge : domain.Edges()) {
      if (IsSeam(*edge)) {
        // The first meeting with a seam opens it, and the second closes it by taking it off the
        // list.
        if (openSeams.RemoveValue(edge->GetEdge()) == 0) openSeams.Append(edge->GetEdge());
      } else {
        if (!afterOrdinary) ++ordinaryRuns;
        if (!openSeams.IsEmpty() && ordinaryRuns > 1) return false;
      }
      afterOrdinary = !IsSeam(*edge);
    }
  }
  return true;
}

void MekTessFace::SimpCont2EdgesIdent() {
  // Decided once for the whole face, so one unsuitable domain turns the splits off in all of them;
  // merging goes on.
  SeamMatcher matcher(*this, SplitsPinchedDomains() && TestCont2EdgesIdent(this));
  const MekTessEdge* previous = nullptr;
  for (const MekTessEdge* edge : Edges()) {
    MekTessContour *first = edge->GetContourEdge(1), *second = edge->GetContourEdge(2);
    if (IsSeam(*edge) && edge != previous && first && second && IsEdgeContour(first->GetType()) &&
        IsEdgeContour(second->GetType()))
      matcher.Match(*first, *second);
    previous = edge;
  }
}
