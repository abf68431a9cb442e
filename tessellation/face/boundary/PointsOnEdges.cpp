// Every face that uses an edge has its own copy of the edge's points, along an edge contour. A portion is the stretch
// between two points of the edge's own polyline; the uses have the same portions, whatever fictitious points lie inside
// them. A change to one use is repeated on the other by finding the portion of the same rank there.

#include <optional>
#include <utility>

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/boundary/EdgeUseGeometry.h"
#include "tessellation/mesh/EdgeContourPoints.h"

using namespace MekTessTypes;

namespace {

constexpr size_t kMaxEdgeBars = 100;

bool MarksCounterparts() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool MapsAsComplex(const MekTessEdge& edge) {
  return !InUnversionedRun() || MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1) ||
         HasComplexMapping(edge);
}

bool RunsAlongEdge(const MekTessBarre* bar) {
  if (!bar || !bar->GetContour()) return false;
  return IsEdgeContour(bar->ContourType()) ||
         (bar->ContourType() == ContourEdgeSegment && MekTessInfo::IsBreakFullEdgeMode());
}

int UseAlong(const MekTessEdge& edge, const MekTessContour& contour) {
  for (const int use : {1, 2})
    if (edge.GetContourEdge(use) == &contour) return use;
  if (contour.GetType() != ContourEdgeSegment || !MekTessInfo::IsBreakFullEdgeMode()) return 0;
  for (const int use : {1, 2})
    if (edge.GetContourEdgeTwin(use) == &contour) return use;
  return 0;
}

// Finds the bars that stand for one piece of edge, from face to face.
class EdgeBarFinder {
 public:
  EdgeBarFinder(MekTessEdgeBars& found, bool withTwinSegments) : _Found(found), _WithTwinSegments(withTwinSegments) {}

  // Goes on past a face that has no width here, whose edge contours touch. False when the search is over.
  bool FollowFrom(MekTessBarre& start, MekTessPoint* point) {
    for (MekTessBarre* bar = &start;;) {
      MekTessBarre* const match = AppendMatch(*bar, point);
      if (!match) return true;
      if (_Found.size() > kMaxEdgeBars) return ReportNull(false);
      bar = match->GetBarreJum();
      if (bar == &start) return false;
      if (!RunsAlongEdge(bar) || bar->GetContour()->GetAssCont() == match->GetContour()->GetAssCont()) return true;
    }
  }

 private:
  // `point` becomes its counterpart.
  MekTessBarre* AppendMatch(MekTessBarre& bar, MekTessPoint*& point) {
    int use;
    MekTessEdge* const edge = bar.GetFace()->FindEdgeOfContour(*bar.GetContour(), use);
    const MekTessContour* across = edge ? edge->GetContourEdge(3 - use) : nullptr;
    if (!across || (across->GetType() == ContourEdgeSegment && !MekTessInfo::IsBreakFullEdgeMode())) return nullptr;
    if (point && bar.EndAt(point) == NeitherEnd) {
      MekRIXnull();
      return nullptr;
    }

    const bool opposite = UsesRunOpposite(edge->GetUse(1), edge->GetUse(2));
    int portion;
    MekTessPoint *start, *end, *matchStart, *matchEnd;
    MekTessBarre* match;
    if (bar.GetContour()->FindBarreOnOrigEdge(&bar, portion, start, end) != 0) return nullptr;
    if (opposite) {
      portion = across->NbBarreNDegAj() - portion + 1;
      std::swap(start, end);
    }
    if (across->FindBarreOnOrigEdge(portion, match, matchStart, matchEnd) != 0) return nullptr;
    if (!AreAtSamePlace(start, matchStart) || !AreAtSamePlace(end, matchEnd)) return nullptr;
    // Where the two uses of a slit have been sewn together, the bar's own twin is the match.
    if (match == bar.GetBarreJum()) return nullptr;

    if (point) {
      point = (bar.EndAt(point) == AtStart) == opposite ? match->GetPoint2() : match->GetPoint1();
      point->SetType(PointEdgeToMerge);
    }
    const MekTessEdgeBar entry{match, &bar, edge->GetUse(3 - use).pcurve, opposite ? 1 : -1, edge};
    _Found.push_back(entry);
    if (_WithTwinSegments) AppendOtherSide(edge->GetContourEdgeTwin(3 - use), portion, entry);
    return match;
  }

  void AppendOtherSide(const MekTessContour* twinSegment, int portion, MekTessEdgeBar entry) {
    MekTessPoint *start, *end;
    if (!twinSegment || twinSegment->GetType() != ContourEdgeSegment) return;
    entry._Sense = -entry._Sense;
    if (twinSegment->FindBarreOnOrigEdge(portion, entry._Bar, start, end) == 0) _Found.push_back(entry);
  }

  MekTessEdgeBars& _Found;
  bool _WithTwinSegments;
};

// The portion that holds a bar of the use where a change starts, as the use that must follow it sees that portion.
struct Portion {
  // The new point, and the copy made of it last, do not count as ends.
  Portion(const MekTessBarre& origin, const MekTessEdgeBar& entry, const MekTessPoint* point,
          const MekTessPoint* copy) {
    const auto isPassed = [&](const MekTessPoint* at) {
      return at == point || at == copy || LiesInsidePortion(at->GetType());
    };
    const MekTessBarre* last = &origin;
    while (isPassed(last->GetPoint2()) && last->GetBarreSuiv() && last->GetBarreSuiv() != &origin)
      last = last->GetBarreSuiv();
    const MekTessBarre* first = &origin;
    while (isPassed(first->GetPoint1()) && first->GetBarrePrec() && first->GetBarrePrec() != &origin)
      first = first->GetBarrePrec();
    _Start = first->GetPoint1();
    _End = last->GetPoint2();

    for (const MekTessBarre* bar : origin.GetContour()->Bars()) {
      _Rank += IsSharedWithOtherUse(bar->GetPoint1()->GetType());
      if (bar == &origin) break;
    }
    if (entry._Sense != 1) return;
    std::swap(_Start, _End);
    _Rank = entry._Bar->GetContour()->NbBarreNDegAj() - _Rank + 1;
  }

  MekTessPoint* _Start;
  MekTessPoint* _End;
  int _Rank = 0;
};

bool IsLinked(const MekTessBarre* bar) { return bar && bar->GetContour(); }

int MirroredSplitMode(int mode) {
  if (mode == MekTessContour::kFirstHalfClosing) return MekTessContour::kSecondHalfClosing;
  return mode == MekTessContour::kSecondHalfClosing ? MekTessContour::kFirstHalfClosing : mode;
}

// The curve parameter of a point at an edge bar; none when it cannot be located. False when the bar's links are broken.
bool FindParameter(MekTessBarre& edgeBar, const MekTessPoint& point, std::optional<double>& parameter) {
  double position[3], uv[2], w;
  point.GetXyz(position);
  point.GetUv(uv);
  bool located;
  const int result =
      edgeBar.GetFace()->CalPtsOnEdge(&edgeBar, MekTessFace::kParameterOnly, position, uv, located, w, false);
  parameter = located ? std::optional(w) : std::nullopt;
  return result == MekTessFace::kInsidePortion;
}

bool IsDegenerateInSpace(const MekTessBarre& bar) {
  double squareLength;
  return bar.TestDegenXyz(MekSquare(MekTessInfo::GetTolXyz()), squareLength);
}

// Undoes a split one of whose halves is degenerate, on this use and on those that have followed already.
void UndoSplit(MekTessPoint& point, MekTessBarre& degenerate, MekTessBarre& other, MekTessEdgeBars& bars) {
  other.InvBarre();
  point.SetType(point.GetBaseType());
  bars.front()._Bar = &degenerate;
  bars.front()._Origin = degenerate.GetBarreJum();
  bool contourRemoved = false;
  degenerate.RemoveOfContour(contourRemoved, &bars);
}

}  // namespace

MekTessEdge* MekTessFace::FindEdgeOfContour(const MekTessContour& contour, int& use) const {
  if (contour.GetType() == ContourEdgeSegment) {
    for (const MekTessDomain& domain : EdgeDomains())
      if (domain._Kind == MekTessDomain::kInnerEdges)
        for (MekTessEdge* edge : domain.Edges())
          if ((use = UseAlong(*edge, contour))) return edge;
    return nullptr;
  }

  const auto hintedEdge = [&]() -> MekTessEdge* {
    const size_t number = contour.GetNumero();
    MekTessEdge* const edge = number < _EdgeOfContour.size() ? _EdgeOfContour[number] : nullptr;
    return edge && (use = UseAlong(*edge, contour)) ? edge : nullptr;
  };
  if (MekTessEdge* edge = hintedEdge()) return edge;

  for (MekTessEdge* edge : Edges())
    for (const MekTessEdgeUse* held : {&edge->GetUse(1), &edge->GetUse(2)}) {
      if (held->face != this || !held->contour) continue;
      const size_t number = held->contour->GetNumero();
      if (number >= _EdgeOfContour.size()) _EdgeOfContour.resize(2 * number + 8);
      _EdgeOfContour[number] = edge;
    }
  return hintedEdge();
}

void MekTessFace::FindBarreOnEdge(MekTessBarre* bar, MekTessPoint* point, MekTessEdgeBars& found,
                                  bool withTwinSegments) const {
  if (!bar) return MekRIXnull();
  MekTessBarre* const twin = bar->GetBarreJum();
  found.push_back({bar, twin});
  if (!twin || bar->IsDegenerate() || bar->GetType() == BarreIsoMarker) return;

  EdgeBarFinder finder(found, withTwinSegments);
  for (MekTessBarre* start : {bar, twin})
    if (RunsAlongEdge(start) && !finder.FollowFrom(*start, MarksCounterparts() ? point : nullptr)) return;
}

void MekTessFace::FindPtsOnEdge(const MekTessPoint* point, const MekTessContour* contour, MekTessPoint*& counterpart,
                                MekTessContour*& contourBehind) const {
  counterpart = nullptr;
  contourBehind = nullptr;
  if (!point || !contour) return MekRIXnull();
  if (LiesInsidePortion(point->GetType()) || point->GetType() == PointTakenOut) return;

  int use;
  const MekTessEdge* edge = FindEdgeOfContour(*contour, use);
  const MekTessContour* across = edge && contour->GetBarre() ? edge->GetContourEdge(3 - use) : nullptr;
  for (MekTessBarre* bar : BarChain(across ? across->GetBarre() : nullptr, across)) {
    const bool atStart = bar == across->GetBarre() && AreAtSamePlace(bar->GetPoint1(), point);
    if (!atStart && !AreAtSamePlace(bar->GetPoint2(), point)) continue;
    counterpart = atStart ? bar->GetPoint1() : bar->GetPoint2();
    if (IsEdgeOrSegment(bar->TwinContourType())) contourBehind = bar->TwinContour();
    return;
  }
  if (!IsOneOf(point->GetType(), PointCrossing, PointCrossingAtEnd)) ThrowInternalError();
}

void MekTessFace::AddPtsOnEdge(MekTessPoint* point, int mode, const MekTessEdgeBars& bars) {
  if (!point) return MekRIXnull();
  MekTessPoint* copy = nullptr;
  for (size_t index = 1; index < bars.size(); ++index) {
    const MekTessEdgeBar& entry = bars[index];
    if (!IsLinked(entry._Bar) || !IsLinked(entry._Origin)) {
      MekRIXnull();
      continue;
    }
    const Portion portion(*entry._Origin, entry, point, copy);
    entry._Bar->GetContour()->AddPointEdge(*entry._Bar->GetFace(), _Tolerances, mode, portion._Start, portion._End,
                                           point, entry._Origin, entry._Bar, portion._Rank, nullptr, copy);
  }
}

int MekTessFace::BreakBarreOnEdge(MekTessPoint* point, MekTessBarre* first, MekTessBarre* second, int mode,
                                  MekTessEdgeBars& bars) {
  if (!point || !first || !second) return ReportNull(0);

  std::optional<double> w;
  for (size_t index = 1; index < bars.size(); ++index) {
    const MekTessEdgeBar entry = bars[index];
    // Each split leaves its bar as the second half, which starts at the new point.
    MekTessPoint* const added = bars[index - 1]._Bar->GetPoint1();
    MekTessBarre* const firstHalf = entry._Origin->GetBarrePrec();
    if (!added || !IsLinked(firstHalf) || !IsLinked(entry._Bar)) return ReportNull(0);
    const Portion portion(*firstHalf, entry, added, nullptr);
    if (entry._Sense == 1) mode = MirroredSplitMode(mode);

    // A versioned run carries the parameter over from the use before.
    if (index == 1 && added->GetlWOk())
      w = added->GetW();
    else if (InUnversionedRun() && !FindParameter(*firstHalf, *added, w))
      return ReportNull(0);

    const bool hasUv = w && entry._PCurve;
    const MekMathPoint2D uv =
        hasUv ? UvOnEdge(*entry._Edge, *entry._PCurve, *w, MapsAsComplex(*entry._Edge)) : MekMathPoint2D();
    MekTessPoint* copy = nullptr;
    if (entry._Bar->GetContour()->AddPointEdge(*entry._Bar->GetFace(), _Tolerances, mode, portion._Start, portion._End,
                                               added, firstHalf, entry._Bar, portion._Rank, hasUv ? uv.data() : nullptr,
                                               copy) >= 0)
      continue;

    const bool firstIsDegenerate = IsDegenerateInSpace(*first);
    if (!firstIsDegenerate && !IsDegenerateInSpace(*second)) continue;
    bars.resize(index);
    UndoSplit(*point, firstIsDegenerate ? *first : *second, firstIsDegenerate ? *second : *first, bars);
    // A versioned run numbers the two halves the other way round.
    return firstIsDegenerate == InUnversionedRun() ? 1 : 2;
  }
  return 0;
}
