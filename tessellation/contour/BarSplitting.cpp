// The two primitives through which a contour changes shape: a point is put into a bar, and a contour is cut along a new
// bar. Both keep the two sides of every segment alike, so that the face never has a crack or a hanging point.

#include <cmath>

#include "tessellation/contour/MekTessContour.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"

using namespace MekTessTypes;

namespace {

// Changes the net of bars and contours by relinking it in place. A bar split runs through a
// BarSplit object, which can try out the halves, looks up the bars on the edge, splits the near
// side together with what lies across, and then passes the result on to the edge. A cut adds a bar
// and its twin, moves two bars into a new piece and leaves the rest to the old contour. A
// contour's entry bar and a point's first bar must follow each relinking, since both lead into the
// chains. The predicates choose behaviour by the run's version and settings.
bool RetriangulatesAcrossSplit() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool LeavesGapPointsWithoutRing() { return InUnversionedRun(); }
bool GivesEverySplitPointARing() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_Recadrage); }
bool TrustsStoredConvexity() { return InUnversionedRun(); }
bool CutsAtPinchedPoint() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1); }
bool LevelsCutsFinely() { return HasDoctor(kDoctorUnversioned) && !PassesEveryGeneration(); }

// --- Putting a point into a bar ---

class BarSplit {
 public:
  // One object serves one split. FindEdgeBars has to come before Split, while the bar still spans
  // the whole segment, and TellEdge after it, because it passes on the bars that Split has made.
  BarSplit(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessPoint& point, MekTessBarre& bar)
      : _Face(face), _Tolerances(tolerances), _Point(point), _Bar(bar), _Twin(bar.GetBarreJum()) {}

  MekTessContour::SplitResult TestHalves() const {
    const double squareTolerance = MekSquare(MekTessInfo::GetTolXyz());
    // The trial points go into a copy, so the test leaves the mesh as it is. If both halves are
    // degenerate, the first is the one reported.
    MekTessBarre half = _Bar;
    const auto isDegenerate = [&](MekTessPoint* start, MekTessPoint* end) {
      half.SetPoint1(start);
      half.SetPoint2(end);
      return half.TestDegen(squareTolerance, false) != MekTessBarre::kNotDegenerate;
    };
    if (isDegenerate(_Bar.GetPoint1(), &_Point)) return MekTessContour::kFirstHalfDegenerate;
    return isDegenerate(&_Point, _Bar.GetPoint2()) ? MekTessContour::kSecondHalfDegenerate : MekTessContour::kBarSplit;
  }

  // False when a search was due and found nothing.
  bool FindEdgeBars(bool withTwinSegments) {
    // Comes before the type is read: a crossing on a closing bar is turned into a fictitious
    // point, which needs no search of the edge.
    if (IsOneOf(_Point.GetBaseType(), PointCrossing, PointCrossingAtEnd) && _Bar.GetType() == BarreClosing)
      _Point.SetType(WithBaseType(_Point.GetType(), PointFictitious));
    const TypePoint type = _Point.GetBaseType();
    // A range test, which depends on the order of the TypePoint values between these two.
    const bool isOfEdge = type >= PointVertex && type <= PointCrossingDegenerate;
    const bool isOnEdgeBar = _Bar.GetType() == BarreEdge || (_Twin && _Twin->GetType() == BarreEdge);
    if (IsFictitious(type) || (!isOfEdge && !isOnEdgeBar)) return true;
    _Face.FindBarreOnEdge(&_Bar, nullptr, _EdgeBars, withTwinSegments);
    return !_EdgeBars.empty();
  }

  //        bar                  first    bar
  //     a------>b            a------->p------->b
  //     a<------b     ->     a<-------p<-------b
  //        twin                  twin    new
  bool Split(int mode) {
    const bool splitsPair = _Twin && IsOneOfPair(*_Twin);
    // Tested before the first change, so a refusal leaves the mesh untouched.
    if (splitsPair && !CheckPair()) return false;
    _FirstHalf = SplitOffStart(_Bar);
    // The first half now holds the start of the old bar. Moving the entry to it keeps the chain
    // beginning at the same point.
    if (_Bar.GetContour()->GetBarre() == &_Bar) _Bar.GetContour()->SetBarre(_FirstHalf);
    if (splitsPair)
      SplitPair();
    else if (_Twin)
      SplitFarSide(*_Twin, _FirstHalf, &_Bar);

    if (IsMarking(mode)) MarkAsClosing(mode == MekTessContour::kFirstHalfClosing ? *_FirstHalf : _Bar);
    if (_FarBar && RetriangulatesAcrossSplit()) Retriangulate(*_FarBar);
    for (MekTessBarre* half : {_FirstHalf, &_Bar}) {
      // Triangulating the contour across may have removed a half.
      if (half->IsRemoved()) continue;
      double angle;
      half->ResetAngle();
      half->Angle(Forward, _Tolerances.GetMinDeltaUV(), angle);
    }
    return true;
  }

  void TellEdge(int mode) {
    // With several edge bars the split is carried to them, unless a half is being marked as
    // closing. With a single one the point is linked to itself as a ring of one, except for the
    // point types that StaysWithoutRing holds back. In the remaining cases, no edge bar or several
    // with a marked half, the ring of one depends on GivesEverySplitPointARing.
    if (_EdgeBars.size() >= 2 && !IsMarking(mode))
      _Face.BreakBarreOnEdge(&_Point, _FirstHalf, _NewFarBar, mode, _EdgeBars);
    else if (_EdgeBars.size() == 1 ? !StaysWithoutRing() : GivesEverySplitPointARing())
      _Point.AddPtsFaceNext(&_Point);
  }

 private:
  static bool IsMarking(int mode) {
    return IsOneOf(mode, MekTessContour::kFirstHalfClosing, MekTessContour::kSecondHalfClosing);
  }

  // The bar is one of the two, each a contour of its own, that lie between the sides of an inner edge or an iso line.
  // At every level the far side is split with it: an iso cut splits such a segment only once.
  static bool IsOneOfPair(const MekTessBarre& bar) {
    return IsSliver(bar.GetType()) || (bar.ContourType() == ContourEdgeSegment && !MekTessInfo::IsBreakFullEdgeMode());
  }

  bool CheckPair() const {
    // Twin and partner belong to different contours but are linked to each other, so the partner
    // is found as the twin's successor. It must have the same start and end as the bar. The far
    // side is the partner's twin, and without it the split is refused.
    const MekTessBarre* const partner = _Twin->GetBarreSuiv();
    if (!partner || partner->GetPoint1() != _Bar.GetPoint1() || partner->GetPoint2() != _Bar.GetPoint2())
      ThrowInternalError();
    if (!partner->GetBarreJum()) MekRIXnull();
    return partner->GetBarreJum();
  }

  bool StaysWithoutRing() const {
    return IsOneOf(_Point.GetBaseType(), PointGap, PointCrossingDegenerate, PointOffSurface) &&
           LeavesGapPointsWithoutRing();
  }

  // Answers the new first half; `bar` becomes the second.
  MekTessBarre* SplitOffStart(MekTessBarre& bar) {
    MekTessPoint* const start = bar.GetPoint1();
    MekTessBarre* const half = _Face.CreateBarre(bar.GetType(), start, &_Point, bar.GetContour());
    // A bar that starts and ends at one point still touches that point with its end, so the point
    // may keep it as first bar.
    if (start->GetBarre() == &bar && bar.GetPoint2() != start) start->SetBarre(half);
    bar.SetPoint1(&_Point);
    // The old predecessor is read here, before the next line replaces it by the new half.
    LinkBars(bar.GetBarrePrec(), half);
    LinkBars(half, &bar);
    return half;
  }

  void SplitFarSide(MekTessBarre& bar, MekTessBarre* facingFirst, MekTessBarre* facingSecond) {
    _FarBar = &bar;
    _NewFarBar = SplitOffStart(bar);
    // The far bar runs the other way. What remains of it starts at the point and ends at the near
    // bar's start, so it faces the first half; the new bar faces the second.
    MakeTwins(facingFirst, _FarBar);
    MakeTwins(facingSecond, _NewFarBar);
    MekTessContour* const contour = bar.GetContour();
    // An edge or segment contour that was entered at this bar must be entered at the new one,
    // which now comes first.
    if (IsEdgeOrSegment(contour->GetType()) && contour->GetBarre() == &bar) contour->SetBarre(_NewFarBar);
  }

  //     a--------bar------>b            a--first--->p----bar--->b
  //     a<------twin-------b            a<---new----p<---twin---b
  //     a-----partner----->b     ->     a----new--->p--partner->b
  //     a<-------far-------b            a<---far----p<---new----b
  void SplitPair() {
    MekTessBarre* const partner = _Twin->GetBarreSuiv();
    MekTessPoint* const start = _FirstHalf->GetPoint1();
    MekTessBarre* const newTwin = NewPairBar(_Twin->GetType(), &_Point, start);
    MekTessBarre* const newPartner = NewPairBar(partner->GetType(), start, &_Point);
    // The new bars form a ring of two across their two contours, as the old pair does; CheckPair
    // relies on this to find a partner.
    LinkBars(newTwin, newPartner);
    LinkBars(newPartner, newTwin);
    // From here on these two bars no longer touch the start point. It may have had one of them as
    // its first bar, so it is given the far bar below.
    _Twin->SetPoint2(&_Point);
    partner->SetPoint1(&_Point);
    MakeTwins(_FirstHalf, newTwin);
    SplitFarSide(*partner->GetBarreJum(), newPartner, partner);
    partner->ResetAngle();
    newPartner->ResetAngle();
    start->SetBarre(_FarBar);
    _Bar.GetPoint2()->SetBarre(&_Bar);
    ListNewPair(newTwin->GetContour(), newPartner->GetContour(), partner->GetContour());
  }

  MekTessBarre* NewPairBar(TypeBarre type, MekTessPoint* start, MekTessPoint* end) {
    MekTessContour* const contour = _Face.CreateContour(_Twin->ContourType(), _Twin->GetContour()->GetAssCont());
    contour->SetBarre(_Face.CreateBarre(type, start, end, contour));
    return contour->GetBarre();
  }

  // The pairs of an edge are listed in its order, each with the same side first.
  void ListNewPair(MekTessContour* newTwin, MekTessContour* newPartner, MekTessContour* partner) const {
    // If the list reads twin, partner, it becomes twin, partner, new twin, new partner. If it
    // reads partner, twin, the new pair goes in front: new partner, new twin, partner, twin. When
    // nothing precedes the partner, or it lies in another group, the new pair goes to the head.
    MekTessAssCont& group = *_Twin->GetContour()->GetAssCont();
    if (partner->GetContourPrec() == _Twin->GetContour()) {
      group.AddContour(partner, newTwin);
      group.AddContour(newTwin, newPartner);
      return;
    }
    MekTessContour* const before = partner->GetAssCont() == &group ? partner->GetContourPrec() : nullptr;
    if (before)
      group.AddContour(before, newPartner);
    else
      group.AddContour(AtHead, newPartner);
    group.AddContour(newPartner, newTwin);
  }

  void MarkAsClosing(MekTessBarre& half) {
    half.SetType(BarreClosing);
    // Both sides take the type, since a test may start from either one; FindEdgeBars, for example,
    // also looks at the twin's.
    if (half.GetBarreJum()) half.GetBarreJum()->SetType(BarreClosing);
    _Face.AddLBarDegen();
  }

  void Retriangulate(MekTessBarre& bar) {
    // The contour across has gained a bar, so what was a triangle now has four. Contours of types
    // other than these are left as they are.
    MekTessContour& contour = *bar.GetContour();
    if (contour.GetType() == ContourTriangle)
      contour.TrianTri(_Face, _Tolerances, &bar, *contour.GetAssCont());
    else if (IsStripPiece(contour.GetType()))
      contour.TrianStr(_Face, _Tolerances, &bar, *_Face.GetAssContTri());
    else if (contour.GetType() == ContourFanTriangle)
      contour.TrianFan(_Face, _Tolerances, &bar, *_Face.GetAssContTri());
  }

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessPoint& _Point;
  MekTessBarre& _Bar;
  // Noted at construction. Split pairs the bar with another twin, while this still names the one
  // it had before.
  MekTessBarre* const _Twin;
  MekTessBarre* _FirstHalf = nullptr;
  MekTessBarre* _FarBar = nullptr;     // of the contour across: starts at the point
  MekTessBarre* _NewFarBar = nullptr;  // ends at it
  MekTessEdgeBars _EdgeBars;
};

// --- Cutting along a bar ---

TypeBarre TypeOfCut(const MekTessBarre& bar, double tolerance) {
  // A bar from (2, 0) to (2, 5) has along = (0, 5) and is BarreIsoU. U is tested first, so a bar
  // within tolerance in both directions is BarreIsoU as well.
  const MekMathVector2D along = bar.GetPoint2()->PositionUv() - bar.GetPoint1()->PositionUv();
  if (std::abs(along[0]) <= tolerance) return BarreIsoU;
  return std::abs(along[1]) <= tolerance ? BarreIsoV : BarreInner;
}

MekTessContour* NewPiece(MekTessFace& face, TypeContour type, MekTessAssCont* group) {
  MekTessContour* const piece = face.CreateContour(type, group);
  if (group) group->AddContour(AtHead, piece);
  return piece;
}

void ClaimChain(MekTessContour& contour) {
  // Follows the links from the entry bar, so these must already form the ring that the contour is
  // to own. The loop check is shared through the container, hence the reset.
  MekTessLoopCheck& check = contour.GetFace()->GetContainer()->GetLoopCheck();
  check.Reset();
  for (MekTessBarre* bar : BarChain(contour.GetBarre())) {
    check.Step(bar);
    bar->SetContour(&contour);
  }
}

// The bars from `first` to `last` leave a point and come back to it: they become a contour of their own.
MekTessContour::CutResult PinchApart(MekTessContour& contour, MekTessBarre* first, MekTessBarre* last, TypeContour type,
                                     MekTessAssCont* group) {
  MekTessBarre* const before = first->GetBarrePrec();
  MekTessBarre* const after = last->GetBarreSuiv();
  // If the two are the same, the loop is the whole contour and there is nothing to part.
  if (before != last) {
    MekTessContour* const loop = NewPiece(*contour.GetFace(), type, group ? group : contour.GetAssCont());
    loop->SetBarre(first);
    // The old entry may lie in the loop, whereas `before` stays in this contour.
    contour.SetBarre(before);
    contour.BreakByBarre(before, first, after, last, loop);
    // Two bars or fewer enclose nothing.
    if (!loop->HasMoreBarsThan(2)) loop->RemoveContour();
  }
  contour.SetConvexite(CvxUnknown);
  if (contour.HasMoreBarsThan(2)) return MekTessContour::kChangedInCut;
  contour.RemoveContour();
  return MekTessContour::kVanishedInCut;
}

}  // namespace

MekTessContour::SplitResult MekTessContour::BreakBarreByPoint(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                                              MekTessPoint* point, MekTessBarre* bar, int mode,
                                                              bool onEdge, bool withTwinSegments) {
  if (!point || !bar) return ReportNull(kBarSplit);
  BarSplit split(face, tolerances, *point, *bar);
  // Relies on kBarSplit being zero: a nonzero answer from the test ends the call before anything
  // has changed.
  if (const SplitResult refusal = mode == kTestHalves ? split.TestHalves() : kBarSplit) return refusal;
  if (onEdge && !split.FindEdgeBars(withTwinSegments)) return ReportNull(kBarSplit);
  if (split.Split(mode)) split.TellEdge(mode);
  return kBarSplit;
}

//               o                              o
//        first / \ last                 first / \ last
//             /   \              ->          o<--o  closing
//     -before>o   o-after->          -before>o-->o-after->   twin
MekTessContour::CutResult MekTessContour::BreakByBarre(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                                       MekTessBarre* closing, MekTessBarre* first, MekTessBarre* last,
                                                       CutEntry entry, TypeContour type, MekTessAssCont* group) {
  if (!closing || !first || !last) return ReportNull(kCutDone);
  // The closing bar completes `first` and `last` to a ring, so it must run from the end of `last`
  // to the start of `first`.
  if (closing->GetPoint2() != first->GetPoint1() || closing->GetPoint1() != last->GetPoint2()) ThrowInternalError();
  CvxContour convexity = _Convexity;
  if (!TrustsStoredConvexity()) {
    int status = kContourUnchanged;
    convexity = GetConvexite(tolerances, status);
    // Finding the convexity may itself alter or remove the contour. The bars passed in may then be
    // out of date, so nothing is cut and the caller is told which of the two happened.
    if (status != kContourUnchanged) return status == kContourVanished ? kVanishedInCut : kChangedInCut;
  }
  MekTessBarre* const before = first->GetBarrePrec();
  MekTessBarre* const after = last->GetBarreSuiv();
  if (!before || !after) return ReportNull(kCutDone);
  if (closing->JoinsPointToItself())
    return CutsAtPinchedPoint() ? PinchApart(*this, first, last, type, group) : kCutRefused;

  const double tolerance = tolerances.GetMinDeltaUV() * (LevelsCutsFinely() ? 0.01 : 1);
  // Set before the twin is created, because the twin takes its type from here.
  closing->SetType(TypeOfCut(*closing, tolerance));
  MekTessBarre* const twin = face.CreateBarre(closing->GetType(), closing->GetPoint2(), closing->GetPoint1(), this);
  MakeTwins(closing, twin);
  double angle;
  twin->Angle(Forward, tolerance, angle);

  MekTessContour* const piece = NewPiece(face, type, group);
  piece->_Entry = entry == kEnterAtFirst ? first : entry == kEnterAtLast ? last : closing;
  // The piece has three bars, `first`, `last` and the closing one, and a triangle is convex. This
  // requires that `last` directly follows `first`.
  piece->_Convexity = CvxConvex;
  for (MekTessBarre* bar : {first, last, closing}) bar->SetContour(piece);
  LinkBars(last, closing);
  LinkBars(closing, first);

  LinkBars(before, twin);
  LinkBars(twin, after);
  // The old entry may have been `first` or `last`, which now belong to the piece.
  _Entry = twin;
  // The cut may have taken away what made the contour concave, so the stored answer no longer
  // counts. Cutting a corner off a convex contour leaves it convex.
  if (convexity == CvxConcave) _Convexity = CvxStale;
  return kCutDone;
}

// Exchanges the successors of two bars that end at the same point. In the ring a b c d, with b and
// d ending there, firstIn = b, firstOut = c, secondOut = a and secondIn = d give the rings a b and
// c d. The target then claims the ring that runs through its entry bar, which must be set
// beforehand.
void MekTessContour::BreakByBarre(MekTessBarre* firstIn, MekTessBarre* firstOut, MekTessBarre* secondOut,
                                  MekTessBarre* secondIn, MekTessContour* target) {
  if (!firstIn || !firstOut || !secondOut || !secondIn || !target) return MekRIXnull();
  if (firstIn->GetPoint2() != secondOut->GetPoint1() || secondIn->GetPoint2() != firstOut->GetPoint1())
    ThrowInternalError();
  LinkBars(firstIn, secondOut);
  LinkBars(secondIn, firstOut);
  ClaimChain(*target);
}

void MekTessContour::BreakByBarre(MekTessBarre* before, MekTessBarre* after, MekTessContour* target) {
  if (!before || !after || !target) return MekRIXnull();
  if (before->GetPoint2() != after->GetPoint1()) ThrowInternalError();
  LinkBars(before, after);
  // The contour keeps its own bars without a walk; a different target claims the whole chain
  // through its entry.
  if (target != this) ClaimChain(*target);
}
