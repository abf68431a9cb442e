// Where the boundary of a face touches itself at a vertex, the face has several points for that vertex, one for each
// passage. They are found through the vertex's ring of associated points. Before triangulation, merging two of them
// joins the contours through them, or splits the one contour that passes through both. After triangulation they are
// only merged when the loop then still bounds a single region.

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "platform/math/MekPolyPolygonWNBuilder2D.h"
#include "tessellation/contour/bridges/InnerLines.h"
#include "tessellation/face/FaceRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

using PointList = std::vector<MekTessPoint*>;

// A vertex's ring can also hold points of other faces, and points that are removed or have no bar.
// None of these is a passage of this face.
bool LiesOn(const MekTessFace& face, const MekTessPoint& point) {
  return !point.IsRemoved() && point.GetBarre() && point.GetFace() == &face;
}

bool IsNonManifold(const MekTessFace& face, const MekTessVertex* vertex) {
  int count = 0;
  if (vertex && vertex->GetPointFace())
    for (const MekTessPoint* point : vertex->GetPointFace()->Ring()) count += LiesOn(face, *point);
  return count > 1;
}

bool HasVertices(const MekTessEdge& edge) { return edge.GetStartVertex() && edge.GetEndVertex(); }

bool Contains(std::span<MekTessPoint* const> points, const MekTessPoint* point) {
  return std::ranges::find(points, point) != points.end();
}

// --- Before triangulation ---

bool IsPartOfDomain(const MekTessContour& contour) {
  // A piece counts only while its group is one of domains or cells; in any other group it is not a
  // host for inner contours.
  if (contour.GetType() == ContourDomain) return true;
  const MekTessAssCont* group = contour.GetAssCont();
  return contour.GetType() == ContourPiece && group && IsOneOf(group->GetType(), AssContDomain, AssContCells);
}

// For each point of the vertex on the face, the bar by which its contour arrives there.
std::vector<MekTessBarre*> PassagesThrough(const MekTessFace& face, const MekTessVertex* vertex) {
  // Callers must ask again after each merge, since merging relinks the bars listed here.
  std::vector<MekTessBarre*> passages;
  if (!IsNonManifold(face, vertex)) return passages;
  for (const MekTessPoint* point : face.PointsAt(vertex)) {
    MekTessBarre* const first = point->GetBarre();
    // A point's own bar may either end or start there. If it starts there, the bar before it is
    // the one that arrives.
    MekTessBarre* const arriving = first->GetPoint2() == point ? first : first->GetBarrePrec();
    if (!arriving || !arriving->GetContour() || !arriving->GetBarreSuiv()) {
      MekRIXnull();
      // One broken link discards the whole list, so that the callers find no pair and their repeat
      // loops end.
      return {};
    }
    passages.push_back(arriving);
  }
  return passages;
}

// Several cells may meet at the host's point; an inner contour belongs to the one that it sets out into.
MekTessBarre& PassageFacing(const MekTessFace& face, MekTessBarre& host, const MekTessBarre& guest) {
  // Each corner round the host's point is tried with the guest's outgoing bar. If none holds it,
  // the given host is used.
  if (IsPartOfDomain(*host.GetContour()) && IsInnerContour(guest.ContourType()))
    for (const auto [bar, end] : host.BarsAround(AtEnd))
      if (end == AtEnd && IsPartOfDomain(*bar->GetContour()) &&
          CornerHolds(*bar, *guest.GetBarreSuiv(), face.GetTolerances().GetMinDeltaUV()))
        return *bar;
  return host;
}

bool MergePassages(MekTessFace& face, MekTessBarre& anyHost, MekTessBarre& guest) {
  MekTessBarre& host = PassageFacing(face, anyHost, guest);
  // The bars after and before the guest's point are passed in that order, the reverse of the
  // host's, as BreakAndMerge expects.
  face.BreakAndMerge(&host, host.GetBarreSuiv(), guest.GetBarreSuiv(), &guest, host.GetContour(), guest.GetContour());
  return true;
}

// The last two passages of one kind.
struct LatestPassages {
  // After a, b and c are added, `_Last` is c and `_BeforeLast` is b. Older ones are not lost: the
  // next search lists them again.
  void Add(MekTessBarre* passage) { _BeforeLast = std::exchange(_Last, passage); }

  MekTessBarre* _Last = nullptr;
  MekTessBarre* _BeforeLast = nullptr;
};

// Inner lines join the domain, a hole or each other; holes join the domain or each other; the domain splits itself.
bool MergeOnePair(MekTessFace& face, const MekTessVertex* vertex) {
  // Merges at most one pair; the caller repeats until this returns false.
  LatestPassages domain, holes, lines;
  for (MekTessBarre* passage : PassagesThrough(face, vertex)) {
    if (IsPartOfDomain(*passage->GetContour())) domain.Add(passage);
    if (passage->ContourType() == ContourInnerLoop) holes.Add(passage);
    if (passage->ContourType() == ContourInnerLine) lines.Add(passage);
  }

  // A line takes precedence over the other kinds. Its host may be another passage of the same
  // line, in which case the line closes on itself and BreakAndMerge cuts out what it encloses.
  if (lines._Last) {
    MekTessBarre* const host = domain._Last ? domain._Last : holes._Last ? holes._Last : lines._BeforeLast;
    return host && MergePassages(face, *host, *lines._Last);
  }
  if (holes._Last) {
    MekTessBarre* const host = domain._Last ? domain._Last : holes._BeforeLast;
    // Two passages of one hole are left alone; the hole has to reach the domain or another hole.
    return host && host->GetContour() != holes._Last->GetContour() && MergePassages(face, *host, *holes._Last);
  }
  // Two passages of different domain contours are not joined, because only a contour that meets
  // itself can be split here.
  return domain._BeforeLast && domain._BeforeLast->GetContour() == domain._Last->GetContour() &&
         MergePassages(face, *domain._BeforeLast, *domain._Last);
}

// Whatever is not boundary may be the guest. With `holesAreBoundary` false, a hole is therefore
// joined to the domain; with it true, the hole receives lines instead.
bool JoinToBoundary(MekTessFace& face, const MekTessVertex* vertex, bool holesAreBoundary) {
  MekTessBarre *host = nullptr, *guest = nullptr;
  for (MekTessBarre* passage : PassagesThrough(face, vertex)) {
    if (IsPartOfDomain(*passage->GetContour()) || (holesAreBoundary && passage->ContourType() == ContourInnerLoop))
      host = passage;
    else if (!guest)
      guest = passage;
    // Merges as soon as both are known. The host is thus the last boundary passage before the
    // guest or, failing that, the first one after it.
    if (host && guest) return MergePassages(face, *host, *guest);
  }
  return false;
}

// Stops at the first merge, because contours have changed by then; the caller starts again from
// the first edge.
bool JoinOneInnerEdge(MekTessFace& face, bool holesAreBoundary) {
  for (const MekTessDomain& domain : face.EdgeDomains()) {
    if (domain._Kind != MekTessDomain::kInnerEdges) continue;
    for (const MekTessEdge* edge : domain.Edges())
      if (HasVertices(*edge) && (JoinToBoundary(face, edge->GetStartVertex(), holesAreBoundary) ||
                                 JoinToBoundary(face, edge->GetEndVertex(), holesAreBoundary)))
        return true;
  }
  return false;
}

// A cut or a join changes the shape, so an earlier convexity no longer applies. Loops are taken as
// concave without being measured.
void ForgetConvexity(MekTessContour& contour) {
  contour.SetConvexite(contour.GetType() == ContourInnerLine ? CvxNever : CvxConcave);
}

void ShareInnerContours(MekTessFace& face, MekTessContour& holder, MekTessContour& piece) {
  holder.MajContourIntV(*face.GetContainer(), face.GetTolerances(), FixedAxis(face.GetTessSurface()->GetDirection()),
                        &piece);
}

// A holder points only to the head of its chain of inner contours, so the chain is first followed
// back to its head. Null if no contour of the face holds that head.
MekTessContour* HolderOf(const MekTessFace& face, const MekTessContour& inner) {
  const MekTessContour* head = &inner;
  while (head->GetContourPrec()) head = head->GetContourPrec();
  for (const MekTessAssCont* group : face.Groups())
    for (MekTessContour* contour : group->Contours())
      if (contour->GetContourIntSuiv() == head) return contour;
  return nullptr;
}

// An inner line has closed on itself, and is now two cycles. The one with the face inside it becomes a piece, and takes
// the inner contours that it encloses; the other stays an inner contour.
void CutOutEnclosedRegion(MekTessFace& face, MekTessContour& line, MekTessBarre* inside, MekTessBarre* outside) {
  MekTessContour* const holder = HolderOf(face, line);
  if (!holder) return MekRIXnull();
  // The sign of the area tells which cycle has the face inside. If the first cycle gives -2, it
  // runs clockwise, and the two change roles.
  if (DoubleAreaOfRun(inside, inside) < 0) std::swap(inside, outside);
  MekTessContour* const piece = face.CreateContour(ContourPiece, holder->GetAssCont());
  holder->GetAssCont()->AddContour(AtHead, piece);
  // The line's old entry may lie in the cycle that is about to leave, so both contours get new
  // entries before the bars are handed over.
  line.SetBarre(outside);
  piece->SetBarre(inside);
  line.BreakByBarre(inside, inside->GetBarreSuiv(), piece);
  ForgetConvexity(*piece);

  // The line is taken out while the inner contours are shared, so that it cannot itself be given
  // to the piece, and is put back afterwards.
  holder->RemoveContourInt(&line);
  ShareInnerContours(face, *holder, *piece);
  holder->AddContourInt(&line);
}

// The bars before and after a point of a contour.
struct Passage {
  MekTessBarre* _In;
  MekTessBarre* _Out;
};

// The contour passes twice through one point. It keeps one of the two loops, and a new piece takes the other.
void SplitContour(MekTessFace& face, MekTessContour& contour, Passage first, Passage second) {
  // For a loop P, a, b, P, c, d, the first passage arrives from d and leaves for a, the second
  // arrives from b and leaves for c. The contour keeps P, c, d, and the piece gets P, a, b.
  MekTessContour* const piece = face.CreateContour(ContourPiece, contour.GetAssCont());
  contour.GetAssCont()->AddContour(AtHead, piece);
  // Each contour must enter on a bar that it will still own after the two cuts below.
  contour.SetBarre(first._In);
  piece->SetBarre(second._In);
  contour.BreakByBarre(first._In, second._Out, &contour);
  contour.BreakByBarre(second._In, first._Out, piece);
  ForgetConvexity(contour);
  ForgetConvexity(*piece);
  ShareInnerContours(face, contour, *piece);
}

// Either contour may pass through the point several times already; the right passage is the one that faces the other.
void JoinContours(MekTessFace& face, MekTessContour& host, MekTessContour* guest, Passage ofHost, Passage ofGuest) {
  // The passages given are only a first choice: DetectOrder may replace the bars in `own` and
  // `other` by those that face the opposite contour.
  Passage own = ofHost, other = ofGuest;
  host.DetectOrder(ofGuest._In, 0, own._Out);
  host.DetectOrder(ofGuest._Out, 1, own._In);
  if (guest) {
    guest->DetectOrder(own._In, 0, other._Out);
    guest->DetectOrder(own._Out, 1, other._In);
  }
  // If both sides have settled on the same bar, the links would conflict. `other` then gets, for
  // each direction, the original bar that `own` did not take.
  if (own._In == other._In || own._Out == other._Out) {
    other._Out = own._Out == ofGuest._Out ? ofHost._Out : ofGuest._Out;
    other._In = own._In == ofGuest._In ? ofHost._In : ofGuest._In;
  }
  host.BreakByBarre(own._In, own._Out, other._Out, other._In, &host);
  ForgetConvexity(host);
  // The guest's bars now belong to the host, so it must not stay listed as an inner contour.
  face.RemoveContIntFromExt(guest);
}

// At the tip of a line, a bar from A to B is followed by one from B to A; the latter becomes the
// entry. If there is no such turn, the entry stays as it is.
void EnterWhereLineTurnsBack(MekTessContour& line) {
  for (MekTessBarre* bar : BarChain(line.GetBarre())) {
    if (!bar->GetBarrePrec()) return MekRIXnull();
    if (bar->GetBarrePrec()->GetPoint1() == bar->GetPoint2()) return line.SetBarre(bar);
  }
}

// --- After triangulation ---

class PositiveWinding final : public MekPolyPolygonWNBuilder2D::WindingRule {
  // Regions wound the wrong way count as outside, just like those not wound at all.
  bool IsInside(int windingNumber) const override { return windingNumber > 0; }
};

// The points round one domain, and the vertices at which they repeat.
class PinchedLoop {
 public:
  explicit PinchedLoop(const MekTessFace& face) : _Face(face) {}

  enum Outcome { kAdded, kVertexMissing, kEdgeNotUsed };
  // Edges must be added in loop order, since their points are strung together as they come.
  Outcome Add(const MekTessEdge& edge) {
    if (!HasVertices(edge)) return kVertexMissing;
    const PointList atStart = _Face.PointsAt(edge.GetStartVertex());
    const PointList atEnd = _Face.PointsAt(edge.GetEndVertex());
    if (atStart.empty() || atEnd.empty()) return kVertexMissing;
    // Neighbouring edges share a vertex, so the same list of copies turns up again; it is recorded
    // once.
    for (const PointList* copies : {&atStart, &atEnd})
      if (copies->size() > 1 && std::ranges::find(_Pinches, *copies) == _Pinches.end()) _Pinches.push_back(*copies);

    const MekTessEdgeUse& use = edge.GetUse(edge.GetUse(1).face == &_Face ? 1 : 2);
    if (use.face != &_Face) return kEdgeNotUsed;
    // Without a usable contour the edge adds no points but still counts as added. Copies that are
    // then absent from the loop are skipped in MergeIfSimple.
    if (use.contour && use.contour->GetBarre() && _Face.GetFaceOK())
      AddPointsAlong(*use.contour->GetBarre(), use.sense ? atEnd : atStart, use.sense ? atStart : atEnd);
    return kAdded;
  }

  // The merges are first tried on the list of points alone. The points of the mesh are touched
  // only if the resulting polygon passes, so a refusal leaves the face as it was.
  void MergeIfSimple(bool isOuter) {
    if (_Pinches.empty()) return;
    std::vector<std::pair<MekTessPoint*, MekTessPoint*>> merges;
    for (const PointList& copies : _Pinches)
      for (MekTessPoint* copy : std::span(copies).subspan(1)) {
        // A copy that is not on this loop belongs to another passage of the boundary, and is left
        // alone.
        if (!Contains(_Points, copy)) continue;
        std::ranges::replace(_Points, copy, copies.front());
        merges.emplace_back(copies.front(), copy);
      }
    if (merges.empty() || !BoundsOneRegion(isOuter)) return;
    for (const auto& [kept, copy] : merges) kept->ForceMergePoint(copy, false);
  }

 private:
  // An edge contour runs against the loop. The point at which it starts is left to the next edge.
  void AddPointsAlong(MekTessBarre& entry, const PointList& near, const PointList& far) {
    // For a contour a, b, c, d the end points b, c, d are collected and reversed to d, c, b. The
    // next edge supplies a, where its own contour ends.
    const auto touches = [&](const PointList& ends) {
      return Contains(ends, entry.GetPoint1()) || Contains(ends, entry.GetPoint2());
    };
    if (!touches(near) && !touches(far)) MekFatalError("AssertionFailed:FirstPoint");

    // Marks where this edge's points begin, so that the reversal leaves those of earlier edges in
    // place.
    const size_t known = _Points.size();
    const MekTessContour* contour = entry.GetContour();
    if (contour->GetType() == ContourEdgeSegment) {
      // A segment contour covers only part of the edge, so the walk goes on through the following
      // segments until it reaches the far vertex.
      for (MekTessBarre* bar = &entry; bar; bar = bar->GetContour()->BarreSuivOnFull()) {
        _Points.push_back(bar->GetPoint2());
        if (Contains(far, bar->GetPoint2())) break;
      }
    } else {
      for (MekTessBarre* bar : contour->Bars()) _Points.push_back(bar->GetPoint2());
    }
    std::reverse(_Points.begin() + known, _Points.end());
  }

  // The region must have one loop through all the points. If eight points fall apart into two
  // loops of four, neither has eight and the merge is refused.
  bool BoundsOneRegion(bool isOuter) const {
    MekPolyPolygon2D polygon;
    MekPolyPolygonWNBuilder2D builder(polygon);
    for (const MekTessPoint* point : _Points) builder.AddVertex(point->PositionUv());
    const int count = static_cast<int>(_Points.size());
    // `previous` starts at the last point, which closes the polygon. Inner loops are wound the
    // other way, so their bars are reversed to make their inside positive too.
    for (int vertex = 0, previous = count - 1; vertex < count; previous = vertex++)
      builder.AddBar(isOuter ? previous : vertex, isOuter ? vertex : previous);
    builder.Run(PositiveWinding());

    for (int face = 0; face < polygon.GetNbFaces(); ++face) {
      if (polygon.IsHoleFace(face) || polygon.IsOuterHoleFace(face)) continue;
      for (const MekPolyPolygon2D::Loop& loop : polygon.GetLoops(face))
        if (loop.size() == _Points.size()) return true;
    }
    return false;
  }

  const MekTessFace& _Face;
  PointList _Points;
  std::vector<PointList> _Pinches;
};

}  // namespace

//     firstBefore --> P --> firstAfter          firstBefore --+ +--> firstAfter
//                                          ->                  P
//     secondAfter <-- Q <-- secondBefore        secondAfter <-+ +--- secondBefore
int MekTessFace::BreakAndMerge(MekTessBarre* firstBefore, MekTessBarre* firstAfter, MekTessBarre* secondAfter,
                               MekTessBarre* secondBefore, MekTessContour* first, MekTessContour* second) {
  if (!first || !firstBefore || !secondBefore) return 0;
  if (!firstBefore->GetPoint2()) return ReportNull(0);
  // The first point survives in all three cases below. The merge comes before any relinking, so
  // that the bars joined later already meet at one point.
  firstBefore->GetPoint2()->ForceMergePoint(secondBefore->GetPoint2(), false);

  if (second == first && first->GetType() == ContourInnerLine) {
    // The links are made here because CutOutEnclosedRegion measures an area, and for that each
    // cycle must already be closed.
    LinkBars(firstBefore, secondAfter);
    LinkBars(secondBefore, firstAfter);
    CutOutEnclosedRegion(*this, *first, firstBefore, secondBefore);
  } else if (second == first) {
    SplitContour(*this, *first, {firstBefore, firstAfter}, {secondBefore, secondAfter});
  } else {
    JoinContours(*this, *first, second, {firstBefore, firstAfter}, {secondBefore, secondAfter});
  }
  if (first->GetType() == ContourInnerLine) EnterWhereLineTurnsBack(*first);
  return 0;
}

// The pass over the vertices begins at the second domain, so a vertex of the first is visited only
// if a later domain also uses it. With no domains the range is empty.
bool MekTessFace::MergePointSurMemeVertex() {
  bool merged = !MergesVerticesBeforeCutting() && MergePointSurMemeVertexSpecialExterne();
  for (const MekTessDomain& domain : EdgeDomainRange(_DomainFirst ? _DomainFirst->_Next : nullptr))
    for (const MekTessEdge* edge : domain.Edges())
      for (const MekTessVertex* vertex : {edge->GetStartVertex(), edge->GetEndVertex()})
        while (MergeOnePair(*this, vertex)) merged = true;
  return merged;
}

// The first round lets inner edges reach only the domain; holes serve as hosts in the second, for
// what could not be joined directly.
bool MekTessFace::MergePointSurMemeVertexSpecialExterne() {
  bool merged = false;
  for (const bool holesAreBoundary : {false, true})
    while (JoinOneInnerEdge(*this, holesAreBoundary)) merged = true;
  return merged;
}

// Returns 1 only when an edge turns out not to be used by this face; a missing vertex gives 0.
// Either way the remaining domains are skipped, while merges made in earlier ones stand.
int MekTessFace::MergePointIfGoodManifoldDetected() const {
  if (!IsThereAVertexNonManifold()) return 0;
  for (const MekTessDomain& domain : EdgeDomains()) {
    PinchedLoop loop(*this);
    for (const MekTessEdge* edge : domain.Edges())
      if (const PinchedLoop::Outcome outcome = loop.Add(*edge); outcome != PinchedLoop::kAdded)
        return outcome == PinchedLoop::kEdgeNotUsed;
    loop.MergeIfSimple(&domain == _DomainFirst);
  }
  return 0;
}

bool MekTessFace::IsThereAVertexNonManifold() const {
  for (const MekTessEdge* edge : Edges())
    if (HasVertices(*edge) &&
        (IsNonManifold(*this, edge->GetStartVertex()) || IsNonManifold(*this, edge->GetEndVertex())))
      return true;
  return false;
}

// The answer is in `edges`: those with the point among the copies at either end. The return value
// is 0 in every case. Locate keeps out an edge that comes up twice, as a closed one does.
int MekTessFace::GetVertexFromPoint(MekTessPoint* point, MekRawCollPV* edges) const {
  if (!edges) return 0;
  for (MekTessEdge* edge : Edges())
    for (const MekTessVertex* vertex : {edge->GetStartVertex(), edge->GetEndVertex()})
      if (Contains(PointsAt(vertex), point) && !edges->Locate(edge)) edges->Append(edge);
  return 0;
}

// The list is filled only when the point has company: a single point gives 1 and leaves the list
// untouched. `vertexPoint` is set even then, and if several points are of the vertex type, the
// last one wins.
int MekTessFace::GetNbListOfRefToTheSamePoint(MekTessPoint* point, MekListPtrMekTessPoint& list,
                                              MekTessPoint*& vertexPoint) const {
  vertexPoint = nullptr;
  if (!point) return 0;
  PointList points;
  for (MekTessPoint* member : point->Ring())
    if (LiesOn(*this, *member)) points.push_back(member);
  for (MekTessPoint* member : points) {
    if (points.size() > 1) list.Append(member);
    if (member->GetType() == PointVertex) vertexPoint = member;
  }
  return static_cast<int>(points.size());
}
