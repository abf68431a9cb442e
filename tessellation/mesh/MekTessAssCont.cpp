// A group of contours: its list, and the growth of a strip.

#include "tessellation/mesh/MekTessAssCont.h"

#include <algorithm>
#include <utility>

#include "platform/math/MekMathBox2D.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/edge/MekTessEdge.h"

using namespace MekTessTypes;

namespace {

bool ForcesDegenerateStrips() { return MekTessInfo::OnlyStripes() && !MekTessInfo::CanMakeDegenStripes(); }

// A contour that still has neighbours is refused, as splicing it in would break the list it hangs
// in. This is why the strip code calls LeaveGroup before AddContour.
bool IsFree(const MekTessContour* contour) {
  return contour && !IsInnerContour(contour->GetType()) && !contour->GetContourPrec() && !contour->GetContourSuiv();
}

// Whether a strip runs on between `piece` and the `neighbour` that lies on the given side of it.
bool RunsOn(const MekTessContour& piece, ListEnd side, const MekTessContour* neighbour) {
  // At the head the strip comes in through the entering bar, at the tail it goes out through the
  // leaving one. It runs on if the twin of that bar belongs to the neighbour.
  MekTessBarre *entering, *leaving;
  piece.FindPropagationBoundary(entering, leaving, false);
  const MekTessBarre* const junction = side == AtHead ? entering : leaving;
  return junction && junction->TwinContour() == neighbour;
}

// An edge that lies in a face is tied to one of its segment contours.
void ReplaceInEdgeUses(const MekTessFace& face, const MekTessContour* replaced, MekTessContour* replacement) {
  for (MekTessEdge* edge : face.Edges()) {
    // Number 2 is only a guess when the first use does not match; the comparison below confirms
    // it, so edges without this contour stay as they are.
    const int number = edge->GetContourEdge(1) == replaced ? 1 : 2;
    const MekTessEdgeUse use = edge->GetUse(number);
    if (use.contour == replaced) edge->SetContourEdge(number, use.face, replacement, use.pcurve, use.sense);
  }
}

void LeaveGroup(MekTessContour* contour) { contour->GetAssCont()->RemoveContour(contour); }

}  // namespace

void MekTessAssCont::ThrowWithoutFace() { ThrowInternalError(); }

unsigned MekTessAssCont::GetTag() const { return _Face && _Face->GetGeometry() ? _Face->GetTag() : 0; }

int MekTessAssCont::NbContour() const {
  int count = 0;
  for ([[maybe_unused]] const MekTessContour* contour : Contours()) ++count;
  return count;
}

// --- The list ---

// The two ends are null together or not at all.
void MekTessAssCont::SetContourDeb(MekTessContour* contour) {
  _First = contour;
  // A null head empties the whole list, and the first head of an empty list is its tail too.
  if (!contour || !_Last) _Last = contour;
}

void MekTessAssCont::SetContourFin(MekTessContour* contour) {
  _Last = contour;
  if (!_First) _First = contour;
}

// Links the run from `first` to `last` between two neighbours; a null neighbour is an end of the list.
void MekTessAssCont::Splice(MekTessContour* before, MekTessContour* first, MekTessContour* last,
                            MekTessContour* after) {
  // Links inside the run are left alone, so they must already be in place; `first` and `last` may
  // be the same contour. With two null neighbours the run becomes the whole list.
  first->SetContourPrec(before);
  last->SetContourSuiv(after);
  if (before)
    before->SetContourSuiv(first);
  else
    SetContourDeb(first);
  if (after)
    after->SetContourPrec(last);
  else
    SetContourFin(last);
}

void MekTessAssCont::AddContour(ListEnd end, MekTessContour* contour) {
  if (!IsFree(contour)) return MekRIXnull();
  contour->SetAssCont(this);
  Splice(end == AtHead ? nullptr : _Last, contour, contour, end == AtHead ? _First : nullptr);
}

void MekTessAssCont::AddContour(MekTessContour* after, MekTessContour* contour) {
  // `after` must belong to this group, because Splice moves this group's tail when nothing follows
  // it.
  if (!after || !IsFree(contour)) return MekRIXnull();
  contour->SetAssCont(this);
  Splice(after, contour, contour, after->GetContourSuiv());
}

void MekTessAssCont::TakeOver(MekTessContour* before, MekTessAssCont& other, MekTessContour* after) {
  if (other._First && other._Last) {
    if (&other == this) ThrowInternalError();
    // The owner is changed while the run still stands alone, before Splice joins it to this
    // group's contours.
    for (MekTessContour* contour : other.Contours()) contour->SetAssCont(this);
    Splice(before, other._First, other._Last, after);
  }
  other.Suppression();
}

void MekTessAssCont::AddContour(ListEnd end, MekTessAssCont* other) {
  if (!other) return MekRIXnull();
  // Strips may only be joined where they share a boundary: at the head, the other's last piece
  // must run into our first; at the tail, its first must follow our last. This is checked before
  // any link changes.
  if (_First && other->_First && IsStrip(_Type)) {
    if (!(end == AtHead ? RunsOn(*other->_Last, AtTail, _First) : RunsOn(*other->_First, AtHead, _Last)))
      ThrowInternalError();
  }
  TakeOver(end == AtHead ? nullptr : _Last, *other, end == AtHead ? _First : nullptr);
}

void MekTessAssCont::AddContour(MekTessContour* after, MekTessAssCont* other) {
  if (!after || !other) return MekRIXnull();
  TakeOver(after, *other, after->GetContourSuiv());
}

void MekTessAssCont::RemoveContour(MekTessContour* first, MekTessContour* last) {
  if (!first) return MekRIXnull();
  if (IsInnerContour(first->GetType())) return;
  if (!last) last = first;
  MekTessContour* const before = first->GetContourPrec();
  MekTessContour* const after = last->GetContourSuiv();
  const bool isSegment = first->GetType() == ContourEdgeSegment;
  // The head test is waived for segment contours, the tail test is not.
  if (!_First || !_Last || (!before && first != _First && !isSegment) || (!after && last != _Last)) return MekRIXnull();

  // The edge is tied to a neighbouring segment while the links still tell which one that is. If
  // there is none, the edge use is left with a null contour.
  if (isSegment) ReplaceInEdgeUses(*GetFace(), first, before ? before : after);
  if (before)
    before->SetContourSuiv(after);
  else
    SetContourDeb(after);
  if (after)
    after->SetContourPrec(before);
  else
    SetContourFin(before);
  // With its outer links cut, a single contour passes IsFree again and can join another group.
  first->SetContourPrec(nullptr);
  last->SetContourSuiv(nullptr);
  if (!_First) Suppression();
}

void MekTessAssCont::Suppression() {
  if (IsRemovable(_Type)) GetFace()->SuppElem(this);
}

bool MekTessAssCont::VerifieAssCont() const {
  if (!_First || !_Last || _First == _Last) return true;
  const MekTessContour* contour = _First;
  while (contour != _Last) {
    const MekTessContour* const next = contour->GetContourSuiv();
    // Each link needs a matching link back, and the walk must reach the tail without running out
    // or returning to the head.
    if (!next || next == _First || next->GetContourPrec() != contour) MekFatalError("AssertionFailed:0");
    contour = next;
  }
  return true;
}

// --- Strips ---

int MekTessAssCont::InvStripe() {
  for (MekTessContour* piece : Contours()) {
    MekTessBarre *entering, *leaving;
    piece->FindPropagationBoundary(entering, leaving, false);
    // Saved because the next line overwrites it. For A-B-C, B then has A after it and C before it,
    // and swapping the ends makes the list C-B-A.
    MekTessContour* const next = piece->GetContourSuiv();
    piece->SetContourSuiv(piece->GetContourPrec());
    piece->SetContourPrec(next);
    // What was the way out is the way in once the direction is reversed, so the piece must start
    // there.
    if (leaving) piece->SetBarre(leaving);
  }
  std::swap(_First, _Last);
  return 0;
}

// An odd triangle can only close a strip at its tail, and only once.
void MekTessAssCont::CloseStrip(int end, MekTessBarre* entry, MekTessContour* triangle, bool& turned) {
  if (end == AtHead) {
    // The closing place is taken, so the triangle stays in the group it is in.
    if (turned) return;
    InvStripe();
  }
  // Set for a triangle at the tail as well, where nothing was reversed, so that a later call for
  // the head adds none.
  turned = true;
  triangle->SetBarre(entry);
  triangle->SetType(ContourStripTriangle);
  LeaveGroup(triangle);
  AddContour(AtTail, triangle);
}

//     ...---+------+            ...---+------+
//     strip |near/ |            strip |      |
//     entry |  /far|     ->           | made |
//     ...---+------+            ...---+------+
void MekTessAssCont::AddTrian(int end, double tolerance, MekTessBarre* entry, MekTessBarre* diagonal,
                              MekTessContour*& made, bool& turned, bool& stopped) {
  if (!entry || !diagonal || !diagonal->GetContour() || !diagonal->TwinContour()) return MekRIXnull();
  MekTessContour* const near = diagonal->TwinContour();
  MekTessContour* const far = diagonal->GetContour();
  MekTessFace* const face = diagonal->GetFace();
  // A negative `end` asks for a new strip; otherwise this one is extended.
  const bool isNew = end < 0;

  const int refusal = diagonal->GetBarreJum()->VerifStripe(tolerance);
  const bool isDegenerate = refusal != MekTessBarre::kStripAllowed;
  if (isDegenerate && !ForcesDegenerateStrips()) {
    // An existing strip stops at any refusal. A new one reports a stop only if the quadrangle is
    // too wide; for a folded corner or bad triangles the pair is just turned down.
    if (!isNew || refusal == MekTessBarre::kStripTooWide) stopped = true;
    if (!isNew) return CloseStrip(end, entry, near, turned);
    // There is no strip to close yet, so both go to the face's group of single triangles.
    for (MekTessContour* triangle : {near, far}) {
      LeaveGroup(triangle);
      face->GetAssContTri()->AddContour(AtHead, triangle);
      triangle->SetType(ContourTriangle);
    }
    return;
  }

  LeaveGroup(near);
  LeaveGroup(far);
  MekTessAssCont* const strip = isNew ? face->CreateAssCont(AssContStripU) : this;
  const ListEnd side = end == AtHead ? AtHead : AtTail;
  // The near triangle touches the strip, so it goes in first: the order is near, far at the tail
  // and far, near at the head. The merge then makes one quadrangle of them, which lives on in
  // `near`.
  strip->AddContour(side, near);
  strip->AddContour(side, far);
  far->MergeCont(side, diagonal, strip);

  // The quadrangle must start at the bar through which the strip enters it. At the tail that is
  // `entry`; at the head the strip leaves through `entry`, so it enters by the opposite side, two
  // bars further round. This holds only after the merge, when the contour has four sides.
  near->SetBarre(end == AtHead ? entry->GetBarreSuiv()->GetBarreSuiv() : entry);
  near->SetType(isDegenerate ? ContourDegenerateQuad : ContourQuad);
  // One degenerate quadrangle marks the whole strip.
  if (isDegenerate) strip->SetType(AssContDegenerateStrip);
  made = near;
}

// --- Measures ---

int MekTessAssCont::GetBarLength(double& shortest, double& longest) const {
  constexpr double kNoShortest = 1e10;
  double minimum = kNoShortest, maximum = 0;
  int status = 1;
  for (const MekTessContour* contour : Contours()) {
    double low = minimum, high = maximum;
    status = contour->GetBarLength(low, high);
    minimum = std::min(minimum, low);
    maximum = std::max(maximum, high);
  }
  // The start values still stand if nothing was measured, and the caller's variables then keep
  // what they held. An empty group does this and returns 1.
  if (minimum != kNoShortest) shortest = minimum;
  if (maximum != 0) longest = maximum;
  return status;
}

void MekTessAssCont::GetEncUv(MekMathBox2D& box, const MekTessToleranceSet& tolerances) const {
  box.SetEmpty();
  for (const MekTessContour* contour : Contours()) {
    MekMathBox2D contourBox;
    contour->GetEncUv(contourBox);
    box.AddInside(contourBox);
  }
  // Widened once after the union, so the margin does not grow with the number of contours.
  box.Inflate(tolerances.GetMinDeltaUV());
}
