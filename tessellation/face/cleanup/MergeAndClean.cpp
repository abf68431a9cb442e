// The merge of two points that every clean-up step ends in. All bars of the point that goes are first handed to the one
// that stays, while their links are still sound. The bars that joined the two now have no length, and are taken out one
// at a time; a triangle that loses a side goes as a whole, and its two neighbours meet.
//
//        x                 x
//       / \                |
//      K---R      ->       K
//       \ /                |
//        y                 y

#include <algorithm>
#include <span>
#include <vector>

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessAssCont.h"

using namespace MekTessTypes;

namespace {

void MoveFirstBarOffPair(MekTessPoint& point, const MekTessBarre& first, const MekTessBarre& second) {
  if (point.IsRemoved() || !IsOneOf(point.GetBarre(), &first, &second)) return;
  for (MekTessBarre* outer : {second.GetBarreJum(), first.GetBarreJum()})
    if (outer && !outer->IsRemoved() && outer != &first && outer != &second) return point.SetBarre(outer);
  ThrowInternalError();
}

// Deletes two bars that go there and back, or one given twice. The bars across them become twins.
void GlueAcross(MekTessFace& face, MekTessBarre* first, MekTessBarre* second) {
  MoveFirstBarOffPair(*first->GetPoint1(), *first, *second);
  MoveFirstBarOffPair(*first->GetPoint2(), *first, *second);

  MekTessBarre* const firstTwin = first->GetBarreJum();
  MakeTwins(firstTwin, first == second ? nullptr : second->GetBarreJum());
  if (firstTwin) firstTwin->ResetAngle();
  first->SetBarreJum(nullptr);
  second->SetBarreJum(nullptr);
  if (second != first) face.SuppElem(second);
  face.SuppElem(first);
}

void DeleteContour(MekTessFace& face, MekTessContour* contour) {
  if (IsInnerContour(contour->GetType())) face.RemoveContIntFromExt(contour);
  face.SuppElem(contour);
}

TypeBarre OrdinaryBarType(const MekTessContour& contour) {
  switch (contour.GetType()) {
    case ContourDomain:
    case ContourInnerLoop:
    case ContourInnerLine: return BarreBoundary;
    case ContourPiece:
      return contour.GetAssCont() && IsOneOf(contour.GetAssCont()->GetType(), AssContDomain, AssContCells)
                 ? BarreBoundary
                 : BarreInner;
    case ContourEdge:
    case ContourEdgeSegment: return BarreEdge;
    case ContourSliverU: return BarreSliverU;
    case ContourSliverV: return BarreSliverV;
    default: return BarreInner;
  }
}

// Holds the bars round one point while some of them are taken out. No bar is made meanwhile, so a deleted one keeps
// its removed type. The point has no first bar until Finish gives it one that has survived.
class FanSurgery {
 public:
  FanSurgery(MekTessFace& face, MekTessPoint& centre) : _Face(face), _Centre(centre) {
    AddBarsOf(centre);
    _CountOfOwnBars = _Bars.size();
  }

  void Absorb(MekTessPoint& other) {
    AddBarsOf(other);
    _Centre.SetBarre(nullptr);
    std::vector<MekTessBarre*> joining;
    for (MekTessBarre* bar : AbsorbedBars()) {
      const bool joins = bar->EndAt(&_Centre) != NeitherEnd;
      if (bar->GetPoint1() == &other) bar->SetPoint1(&_Centre);
      if (bar->GetPoint2() == &other) bar->SetPoint2(&_Centre);
      if (joins && bar->GetType() != BarreFolded) joining.push_back(bar);
    }

    const MekTessBarre* lastBar = _Bars.back();
    if (joining.empty() && lastBar->ContourType() != ContourEdgeSegment) SplitPinchedContour();
    for (MekTessBarre* bar : joining) TakeOut(bar);
    for (MekTessBarre* bar : AbsorbedBars())
      if (!bar->IsRemoved()) Refresh(*bar);
  }

  // The bar must join the centre to itself.
  void TakeOut(MekTessBarre* bar) {
    if (bar->IsRemoved()) return;
    _Centre.SetBarre(nullptr);
    MekTessContour* const contour = bar->GetContour();
    MekTessBarre* const before = bar->GetBarrePrec();
    MekTessBarre* const after = bar->GetBarreSuiv();

    if (IsEdgeContour(contour->GetType())) {
      TakeOutOfEdgeContour(bar);
    } else if (!before || !after) {
      if (contour->GetType() != ContourInnerLine && !IsWorkContour(contour->GetType())) MekRIXnull();
      Unlink(bar);
    } else if (before == after) {
      Unlink(bar);
      if (after != bar) Unlink(after);
    } else {
      if (IsStripPiece(contour->GetType()) || contour->GetType() == ContourFanTriangle)
        contour->RemoveAssContStripe(_Face.GetAssContTri(), ContourTriangle);
      Unlink(bar);
      if (after->GetBarreSuiv() == before) RemoveFlatTriangle(contour, *after);
    }
  }

  void Finish() {
    const auto survivor = std::find_if(_Bars.begin(), _Bars.end(), [](auto* bar) { return !bar->IsRemoved(); });
    if (survivor == _Bars.end()) ThrowInternalError();
    _Centre.SetBarre(*survivor);
    for (MekTessBarre* seam : _Seams) CollapseMirroredTriangles(seam);
  }

 private:
  std::span<MekTessBarre* const> OwnBars() const { return std::span(_Bars).first(_CountOfOwnBars); }
  std::span<MekTessBarre* const> AbsorbedBars() const { return std::span(_Bars).subspan(_CountOfOwnBars); }

  void AddBarsOf(const MekTessPoint& point) {
    const size_t known = _Bars.size();
    for (const auto [bar, end] : point.BarsAround()) _Bars.push_back(bar);
    if (_Bars.size() == known) ThrowInternalError();
  }

  // Deletes the bar, and its contour when that has no other.
  void Unlink(MekTessBarre* bar) {
    MekTessContour* const contour = bar->GetContour();
    MekTessBarre* heir = nullptr;
    for (MekTessBarre* neighbour : {bar->GetBarrePrec(), bar->GetBarreSuiv()})
      if (neighbour && neighbour != bar && neighbour->GetContour() == contour) heir = neighbour;

    LinkBars(bar->GetBarrePrec(), bar->GetBarreSuiv());
    if (contour->GetBarre() == bar) contour->SetBarre(heir);
    _Face.SuppElem(bar);
    if (!contour->GetBarre()) DeleteContour(_Face, contour);
  }

  // The edge refers to its contour, which therefore keeps its last bar, folded.
  void TakeOutOfEdgeContour(MekTessBarre* bar) {
    MekTessContour& contour = *bar->GetContour();
    if (contour.HasMoreBarsThan(1)) return Unlink(bar);
    MakeTwins(bar->GetBarreJum(), nullptr);
    bar->SetBarreJum(nullptr);
    bar->SetType(BarreFolded);
    contour.SetType(ContourEdgeDegenerate);
  }

  void RemoveFlatTriangle(MekTessContour* contour, MekTessBarre& leaving) {
    MekTessBarre* const arriving = leaving.GetBarreSuiv();
    if (MekTessBarre* const seam = arriving->GetBarreJum()) _Seams.push_back(seam);
    GlueAcross(_Face, &leaving, arriving);
    DeleteContour(_Face, contour);
  }

  // An inner point with three bars is left with two by the loss of a triangle. The two triangles on them are then
  // mirror images, and go when that point is merged as well.
  void CollapseMirroredTriangles(MekTessBarre* seam) {
    MekTessBarre* const twin = seam->GetBarreJum();
    if (!twin || seam->GetPoint1() != &_Centre || !seam->GetPoint2()->IsDeletable()) return;
    const auto inTriangle = [](const MekTessBarre* bar) {
      return IsFinished(bar->ContourType()) && !IsQuad(bar->ContourType());
    };
    if (inTriangle(seam) && inTriangle(twin) && seam->GetBarreSuiv()->GetBarreJum() == twin->GetBarrePrec())
      _Face.RemoveBarAndMergePoints(seam, MekTessFace::kKeepFirstEnd);
  }

  // A degenerate bar that has gained a length, or can no longer be collapsed, becomes an ordinary one.
  void Refresh(MekTessBarre& bar) const {
    bar.ResetAngle();
    if (bar.JoinsPointToItself() || !(bar.IsDegenerate() || IsDegenerateIso(bar.GetType()))) return;
    const MekTessPoint* start = bar.GetPoint1();
    const MekTessPoint* end = bar.GetPoint2();
    const bool hasLength = start->SquareDistPtUv(end) > _Face.GetTolerances().GetSquareMinDeltaUV() &&
                           start->SquareDistPtXyz(end) > MekSquare(MekTessInfo::GetTolXyz());
    if (hasLength || (!start->IsDeletable() && !end->IsDeletable())) bar.SetType(OrdinaryBarType(*bar.GetContour()));
  }

  MekTessBarre* LeavingBarOfSharedContour() const {
    for (MekTessBarre* bar : OwnBars()) {
      const auto inSameContour = [bar](const MekTessBarre* other) { return other->GetContour() == bar->GetContour(); };
      if (!IsEdgeContour(bar->ContourType()) && std::ranges::any_of(AbsorbedBars(), inSameContour))
        return bar->GetPoint1() == &_Centre ? bar : bar->GetBarreSuiv();
    }
    ThrowInternalError();
  }

  // Two points that no bar joined lay on one contour, which now passes twice through the centre. It is split there
  // into two loops; a loop that only goes there and back is dropped.
  //
  //     +--<--K--<--+          +-<-+ +-<-+
  //     |           |    ->    |    K    |
  //     +-->--R-->--+          +->-+ +->-+
  void SplitPinchedContour() {
    MekTessBarre* const firstOut = LeavingBarOfSharedContour();
    MekTessBarre* const secondIn = firstOut ? firstOut->GetBarrePrec() : nullptr;
    MekTessBarre* firstIn = firstOut;
    while (firstIn && firstIn->GetPoint2() != &_Centre) firstIn = firstIn->GetBarreSuiv();
    if (!firstIn || !secondIn || firstIn == secondIn) ThrowInternalError();
    MekTessBarre* const secondOut = firstIn->GetBarreSuiv();
    MekTessContour* const contour = firstOut->GetContour();
    const bool firstIsFlat = firstOut->GetBarreSuiv() == firstIn;
    const bool secondIsFlat = secondOut->GetBarreSuiv() == secondIn;

    LinkBars(firstIn, firstOut);
    LinkBars(secondIn, secondOut);
    contour->SetBarre(secondIsFlat ? firstOut : secondOut);
    if (firstIsFlat) GlueAcross(_Face, firstOut, firstIn);
    if (secondIsFlat) GlueAcross(_Face, secondOut, secondIn);
    if (firstIsFlat && secondIsFlat) DeleteContour(_Face, contour);
    if (firstIsFlat || secondIsFlat) return;

    MekTessContour* const piece = _Face.CreateContour(ContourPiece, _Face.GetAssContQcq());
    _Face.GetAssContQcq()->AddContour(AtHead, piece);
    piece->SetBarre(firstOut);
    for (MekTessBarre* bar : BarChain(firstOut)) bar->SetContour(piece);
  }

  MekTessFace& _Face;
  MekTessPoint& _Centre;
  std::vector<MekTessBarre*> _Bars;
  size_t _CountOfOwnBars;
  std::vector<MekTessBarre*> _Seams;  // They leave the centre where a triangle used to be.
};

MekTessFace::CollapseResult RemoveLoopBar(MekTessFace& face, MekTessBarre& bar) {
  MekTessContour* contour = bar.GetContour();
  const MekTessBarre* next = bar.GetBarreSuiv();
  if (next && next->GetBarreSuiv() == &bar && !IsEdgeContour(contour->GetType())) {
    face.RemoveContour(contour);
    return MekTessFace::kCollapsedWithContour;
  }

  MekTessBarre* const twin = bar.GetBarreJum();
  FanSurgery surgery(face, *bar.GetPoint1());
  surgery.TakeOut(&bar);
  if (twin) surgery.TakeOut(twin);
  surgery.Finish();
  return contour->IsRemoved() ? MekTessFace::kCollapsedWithContour : MekTessFace::kCollapsed;
}

}  // namespace

int MekTessFace::RemoveBarAndMergePoints(MekTessBarre* bar, int keep) {
  if (!_FaceOK) return kCollapsed;
  if (!bar || !bar->GetPoint1() || !bar->GetPoint2()) return ReportNull(kCollapsed);
  if (bar->JoinsPointToItself()) return RemoveLoopBar(*this, *bar);

  if (keep == kKeepBestEnd) {
    const MekTessPoint::Survivor survivor = bar->GetPoint1()->ChoixPoint(bar->GetPoint2());
    if (survivor == MekTessPoint::kBothStay) return kCollapseRefused;
    if (survivor == MekTessPoint::kNoDecision) MekRIXnull();
    keep = survivor == MekTessPoint::kThisSurvives ? kKeepFirstEnd : kKeepSecondEnd;
  }
  const BarEnd keptEnd = keep == kKeepFirstEnd ? AtStart : AtEnd;
  const MekTessContour* contour = bar->GetContour();
  MekTessPoint* const kept = bar->PointAt(keptEnd);
  MergePointAndClean(kept, bar->PointOpposite(keptEnd));

  for (const auto [around, end] : kept->BarsAround())
    if (around->GetContour() == contour) return kCollapsed;
  return kCollapsedWithContour;
}

void MekTessFace::MergePointAndClean(MekTessPoint* kept, MekTessPoint* removed) {
  if (!_FaceOK || (kept && kept == removed)) return;
  if (!kept || !removed) return MekRIXnull();

  if (removed->GetPtsFaceNext()) removed->RemovePtsFaceNext(kept);
  FanSurgery surgery(*this, *kept);
  surgery.Absorb(*removed);
  SuppElem(removed);
  surgery.Finish();
}

void MekTessFace::RemoveContour(MekTessContour*& contour) {
  if (!_FaceOK) return;
  MekTessBarre* const first = contour && !contour->IsRemoved() ? contour->GetBarre() : nullptr;
  if (!first || first->IsRemoved()) return MekRIXnull();
  MekTessBarre* second = first->GetBarreSuiv();
  if (!second || second->IsRemoved()) second = first;
  if (second != first && second->GetBarreSuiv() != first) ThrowInternalError();

  // The two bars of a sliver or of an edge segment each have a contour of their own.
  MekTessContour* const partner = second->GetContour();
  GlueAcross(*this, first, second);
  if (partner != contour) DeleteContour(*this, partner);
  DeleteContour(*this, contour);
  contour = nullptr;
}

int MekTessFace::RemoveContIntFromExt(MekTessContour* contour) {
  if (!_FaceOK) return 0;
  for (MekTessAssCont* group : GroupChain(_AssContFirst)) {
    if (!IsOneOf(group->GetType(), AssContDomain, AssContCells)) continue;
    for (MekTessContour* holder : group->Contours())
      for (MekTessContour* inner : holder->InnerContours())
        if (inner == contour) holder->RemoveContourInt(contour);
  }
  return 0;
}
