/*
 * Checks that the points on an edge stay in step on the faces that share it, and that copies of a
 * point where boundaries touch are merged. A SteppedRun supplies faces whose boundaries already
 * carry points; the tests split, remove or locate these directly and call Run on a face when they
 * need its triangles. Each use of an edge by a face is a contour of bars, and coinciding points of
 * different uses are linked in a ring, so uses are compared point by point and ring by ring.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geometry/surfaces/MekPlane.h"
#include "samples/BodyBuilder.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/core/MekTessSwitches.h"
#include "tessellation/mesh/EdgeContourPoints.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"

using namespace MekTessTypes;

namespace {

// Interpolates between the bar's ends both in (u, v) and in space, so the point lies on the chord
// even where the edge is curved. It belongs to no bar and has no curve parameter yet; the caller
// has to insert it.
MekTessPoint* NewPointOn(const MekTessBarre& bar, double fraction) {
  MekTessFace& face = *bar.GetFace();
  const MekTessPoint &start = *bar.GetPoint1(), &end = *bar.GetPoint2();
  MekTessPoint* const point = face.CreatePoint(PointCrossing, &start);
  point->SetBarre(nullptr);
  point->SetNoW();
  point->SetUv((start.PositionUv() + fraction * (end.PositionUv() - start.PositionUv())).data());
  point->SetXyz((start.Position() + fraction * (end.Position() - start.Position())).data());
  return point;
}

// On every face that shares the bar.
void SplitInHalves(MekTessBarre& bar) {
  MekTessFace& face = *bar.GetFace();
  bar.GetContour()->BreakBarreByPoint(face, face.GetTolerances(), NewPointOn(bar, 0.5), &bar,
                                      MekTessContour::kTestHalves, true, true);
}

// The boundaries of a cylinder and its two lids, and the rim between the side and one lid.
class CylinderRim : public RegimeTest {
 protected:
  // A lid is known by the single edge of its first domain. Both lids qualify and the loop does not
  // stop early, so the one with the higher index is kept.
  CylinderRim() {
    for (int index = 0; index < _Run.FaceCount(); ++index)
      if (_Run.Face(index).GetDomainFirst()->_NbEdges == 1) _Lid = &_Run.Face(index);
    _Rim = _Lid->GetDomainFirst()->_Edges[0];
    _OnLid = _Lid->GetDomainFirst()->_EdgeContours[0];
    // The rim's two uses have the numbers 1 and 2; the one that is not the lid's must be the
    // side's.
    _OnSide = _Rim->GetContourEdge(_Rim->GetContourEdge(1) == _OnLid ? 2 : 1);
  }

  MekTessBarre* EdgeBar(int rank) const {
    MekTessBarre* bar = _OnLid->GetBarre();
    while (rank-- > 0) bar = bar->GetBarreSuiv();
    return bar;
  }

  // The two uses have the same points in opposite orders, ring by ring.
  void ExpectMatchingUses(int barCount) const {
    // These checks are fatal because the loop uses barCount as a rank in the lid's contour, and
    // EdgeBar does not check its rank. They leave only this method, not the calling test.
    ASSERT_EQ(_OnLid->NbBarre(), barCount);
    ASSERT_EQ(_OnSide->NbBarre(), barCount);
    for (const MekTessBarre* bar : _OnSide->Bars()) {
      // The lid is read from its end: with 12 bars, the start of side bar 0 is compared with the
      // end of lid bar 11, then side bar 1 with lid bar 10.
      const MekTessPoint* counterpart = EdgeBar(--barCount)->GetPoint2();
      EXPECT_EQ(bar->GetPoint1()->Position(), counterpart->Position());
      int met = 0;
      // The counterpart must occur exactly once: 0 would be a lost link, 2 a point linked twice.
      for (const MekTessPoint* member : bar->GetPoint1()->Ring()) met += member == counterpart;
      EXPECT_EQ(met, 1) << barCount;
    }
    EXPECT_TRUE(IsSound(*_Lid));
    EXPECT_TRUE(IsSound(*_OnSide->GetFace()));
  }

  // Declared before _Run, which is initialised from it.
  const SampleBody _Cylinder = MakeBuiltInBody("cylinder");
  const SteppedRun _Run{_Cylinder, MekTessSettings(_Cylinder._Sag)};
  MekTessFace* _Lid;
  MekTessEdge* _Rim;
  MekTessContour* _OnLid;
  MekTessContour* _OnSide;
};
INSTANTIATE_FOR_ALL_REGIMES(CylinderRim);

TEST_P(CylinderRim, ASplitAndACollapseAreRepeatedOnTheOtherFace) {
  const int count = _Rim->GetCountPoints() - 1;
  ExpectMatchingUses(count);

  SplitInHalves(*EdgeBar(2)->GetBarreJum());
  ExpectMatchingUses(count + 1);

  bool contourRemoved = false;
  // Bar 7 is neither half of the split bar, which now rank 2 and 3, so the old count comes back
  // with a different set of points. The rim needs at least 8 bars at this stage.
  EdgeBar(7)->GetBarreJum()->RemoveOfContour(contourRemoved);
  ExpectMatchingUses(count);
}

TEST_P(CylinderRim, ASplitThatTheOtherFaceRefusesIsUndone) {
  const int count = _OnLid->NbBarre();
  for (const bool nearStart : {true, false}) {
    MekTessBarre* const bar = EdgeBar(2)->GetBarreJum();
    MekTessEdgeBars uses;
    // The uses have to be gathered while the bar is still whole.
    _Lid->FindBarreOnEdge(bar, nullptr, uses, true);
    // So close to an end, one half of the bar has next to no length. The plain split lets the lid
    // take the point, while testing the halves makes the other face refuse it.
    MekTessPoint* const point = NewPointOn(*bar, nearStart ? 1e-9 : 1 - 1e-9);
    bar->GetContour()->BreakBarreByPoint(*_Lid, _Lid->GetTolerances(), point, bar, MekTessContour::kPlainSplit, false,
                                         true);
    // The comparison binds tighter than the conditional. Near the start the result is 1, or 2 in
    // the configured regime; near the end it is the other way round.
    EXPECT_EQ(_Lid->BreakBarreOnEdge(point, bar->GetBarrePrec(), bar->GetBarreJum(), MekTessContour::kTestHalves, uses),
              nearStart == (GetParam() != Regime::kConfigured) ? 1 : 2);
    ExpectMatchingUses(count);
  }
}

TEST_P(CylinderRim, APointThatOneUseLacksIsRemovedFromTheOther) {
  const int count = _OnLid->NbBarre();
  for (const bool lidFirst : {true, false}) {
    MekTessBarre* const bar = EdgeBar(3);
    // Marking the point and unlinking it from its ring keeps the removal on the lid, so the two
    // uses really differ by one point when SuppPtsOnEdge is called.
    bar->GetPoint2()->SetType(PointTakenOut);
    bar->GetPoint2()->RemovePtsFaceNext(bar->GetPoint2());
    bool contourRemoved = false;
    bar->RemoveOfContour(contourRemoved);
    _Lid->SuppPtsOnEdge(lidFirst ? _OnLid : _OnSide, lidFirst ? _OnSide : _OnLid, true);
    // Each turn costs one more point, whichever use is passed first: count - 1, then count - 2.
    EXPECT_EQ(_OnSide->NbBarre(), count - (lidFirst ? 1 : 2));
    EXPECT_EQ(_OnLid->NbBarre(), _OnSide->NbBarre());
  }
}

TEST_P(CylinderRim, AUseMadeDegenerateCountsOnItsOwnFace) {
  // Only the lid's bars change. The call is made on the lid too, yet it is the side's contour that
  // must be retyped and the side's face that must count the bars.
  for (MekTessBarre* bar : _OnLid->Bars()) bar->SetType(BarreClosing);
  _Lid->SuppPtsOnEdge(_OnSide, _OnLid, true);
  EXPECT_EQ(_OnSide->GetType(), ContourEdgeDegenerate);
  EXPECT_EQ(_OnSide->GetFace()->GetNbLBarDegen(), _OnSide->NbBarre());
  EXPECT_EQ(_Lid->GetNbLBarDegen(), 0);
}

TEST_P(CylinderRim, APointIsLocatedOnTheCurve) {
  MekTessBarre* const bar = EdgeBar(2);
  const MekTessPoint *start = bar->GetPoint1(), *end = bar->GetPoint2();
  const MekMathPoint2D middle = Midpoint(start->PositionUv(), end->PositionUv());
  // The lid has its (u, v) origin at the centre of the rim, so this distance is the radius.
  const double radius = start->PositionUv().DistanceTo({});
  MekMathPoint position;
  MekMathPoint2D uv;
  bool onEdge;
  double w;
  // uv is both the starting point and the result, so it has to be set again before each call.
  const auto locate = [&](int mode, const MekMathPoint2D& from) {
    uv = from;
    return _Lid->CalPtsOnEdge(bar, mode, &position[0], &uv[0], onEdge, w, true);
  };

  // Without parameters on its points the portion is the whole circle, whose two ends coincide.
  if (GetParam() == Regime::kConfigured) {
    locate(MekTessFace::kParameterOnly, middle);
    EXPECT_FALSE(onEdge);
    return;
  }
  for (const int mode : {MekTessFace::kOnIsoU, MekTessFace::kOnIsoV}) {
    EXPECT_EQ(locate(mode, middle), MekTessFace::kInsidePortion);
    // The offset from kOnIsoU picks the coordinate held fixed, 0 for u and 1 for v, which needs
    // the two modes to be consecutive. The other coordinate moves from the chord out to the
    // circle.
    EXPECT_EQ(uv[mode - MekTessFace::kOnIsoU], middle[mode - MekTessFace::kOnIsoU]);
    EXPECT_NEAR(uv.DistanceTo({}), radius, 1e-4);
    EXPECT_EQ(position, _Rim->GetEdgeCurve()->EvalPoint(MekCrvParam(w)));
  }
  EXPECT_EQ(locate(MekTessFace::kParameterOnly, middle), MekTessFace::kInsidePortion);
  EXPECT_TRUE(onEdge);
  EXPECT_NEAR(w, (start->GetW() + end->GetW()) / 2, 1e-9);
  EXPECT_EQ(uv, middle);
  EXPECT_EQ(locate(MekTessFace::kProjectOnEdge, start->PositionUv()), MekTessFace::kAtPortionStart);
  EXPECT_EQ(locate(MekTessFace::kProjectOnEdge, end->PositionUv()), MekTessFace::kAtPortionEnd);
  // The line v = 2 * radius passes outside the circle, so it meets no portion of it.
  EXPECT_EQ(locate(MekTessFace::kOnIsoV, {middle[0], 2 * radius}), MekTessFace::kIsoMissesPortion);
}

// Triangular pages on a spine along the x axis.
class Book : public RegimeTest {
 protected:
  void AddPage(double angle, short sense) {
    const MekMathVector outwards(0, std::cos(angle), std::sin(angle));
    MekVertex& tip = _Builder.AddVertex(MekMathO + 4 * MekMathI + 3 * outwards);
    MekVertex &from = sense > 0 ? _Head : _Tail, &to = sense > 0 ? _Tail : _Head;
    const EdgeChain loop{{_Spine, sense}, {_Builder.AddSegment(to, tip), 1}, {_Builder.AddSegment(tip, from), 1}};
    // Turning the first axis with the sense keeps the loop counterclockwise in (u, v): sense 1
    // gives the corners (0, 0), (9, 0), (4, 3) and sense -1 gives (-9, 0), (0, 0), (-4, 3).
    _Builder.AddFace(_Builder.Make<MekPlane>(MekMathAxis(MekMathO, sense * MekMathI, outwards)), {{loop}});
  }

  // A face in whose middle the spine lies.
  void AddCover() {
    MekVertex* corners[] = {&_Builder.AddVertex({-5, -2, 0}), &_Builder.AddVertex({15, -2, 0}),
                            &_Builder.AddVertex({4, 9, 0})};
    EdgeChain loop;
    for (int corner = 0; corner < 3; ++corner)
      loop.emplace_back(_Builder.AddSegment(*corners[corner], *corners[(corner + 1) % 3]), 1);
    _Builder.AddFace(_Builder.Make<MekPlane>(MekMathAxis()), {._Loops = {loop}, ._InnerLines = {{{_Spine, 1}}}});
  }

  static int CountPoints(const MekTessFace& face) {
    int count = 0;
    for ([[maybe_unused]] const MekTessPoint* point : face.Points()) ++count;
    return count;
  }

  // Has to be declared first, since the members below are made with it.
  BodyBuilder _Builder{"book", 0.1};
  MekVertex& _Head = _Builder.AddVertex(MekMathO);
  MekVertex& _Tail = _Builder.AddVertex({9, 0, 0});
  MekEdge& _Spine = _Builder.AddSegment(_Head, _Tail);
};
INSTANTIATE_FOR_ALL_REGIMES(Book);

TEST_P(Book, FurtherFacesOnAnEdgeJoinItsRingsWhicheverWayTheyRun) {
  // The page number is also its angle in radians; 0 to 3 stays below half a turn, so no two pages
  // share a plane. Odd pages run against the spine.
  for (const int page : {0, 1, 2, 3}) AddPage(page, page % 2 ? -1 : 1);
  const SampleBody book = _Builder.FinishSheet();
  MekTessSettings settings(0.1);
  // The sag asks for no points on a straight spine; a step of 2.5 on its length of 9 gives it
  // inner ones to check.
  settings.SetStep(2.5);
  const SteppedRun run(book, settings);
  const auto spine = PointsAlongEdgeContour(run.Face().GetDomainFirst()->_EdgeContours[0]);
  ASSERT_GT(spine.size(), 3u);
  for (const EdgeContourPoint& along : spine) {
    EXPECT_EQ(along.point->RingSize(), 4) << along.index;
    for (const MekTessPoint* member : along.point->Ring()) EXPECT_TRUE(AreAtSamePlace(member, along.point));
  }

  for (int page = 0; page < 4; ++page) run.Face(page).Run();
  const int points = CountPoints(run.Face(0)) + CountPoints(run.Face(1));
  for (const int page : {2, 3}) run.Face(page).SplitTrianglesOnEdge();
  EXPECT_EQ(CountPoints(run.Face(0)) + CountPoints(run.Face(1)), points);
  for (int page = 0; page < 4; ++page) {
    EXPECT_TRUE(IsSound(run.Face(page)));
    // A page has base 9 and height 3, hence 9 * 3 / 2 = 13.5.
    EXPECT_NEAR(TakeCensus(run.Face(page)).finishedArea, 13.5, 1e-9);
  }
}

TEST_P(Book, AnEdgeInsideAFaceFollowsASplitOnlyInFullEdgeMode) {
  AddPage(1, 1);
  AddCover();
  const SampleBody book = _Builder.FinishSheet();
  for (const bool fullEdge : {false, true}) {
    MekTessSwitches::BreakFullEdge = fullEdge;
    const SteppedRun run(book, MekTessSettings(0.1));
    const int points = CountPoints(run.Face(1));
    SplitInHalves(*run.Face(0).GetDomainFirst()->_EdgeContours[0]->GetBarre()->GetBarreJum());
    // fullEdge adds 0 or 1. The cover is face 1 because it was added after the page.
    EXPECT_EQ(CountPoints(run.Face(1)), points + fullEdge);
    EXPECT_TRUE(IsSound(run.Face(0)));
    EXPECT_TRUE(IsSound(run.Face(1)));
  }
}

using TouchingBoundaries = RegimeTest;
INSTANTIATE_FOR_ALL_REGIMES(TouchingBoundaries);

TEST_P(TouchingBoundaries, ShareOnePointAtTheirCommonVertex) {
  const UvPolygon outer{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
  // In order: a hole on the rim, two holes at (5, 5), a line from the rim inwards, a line from rim
  // to rim, a hole with a line, and two lines meeting.
  const SheetPlan plans[] = {
      {.outer = outer, .holes = {{{5, 0}, {3, 3}, {6, 4}}}},
      {.outer = outer, .holes = {{{5, 5}, {2, 3}, {2, 6}}, {{5, 5}, {8, 7}, {8, 4}}}},
      {.outer = outer, .lines = {{{5, 0}, {4, 3}, {6, 6}}}},
      {.outer = outer, .lines = {{{5, 0}, {4, 3}, {10, 10}}}},
      {.outer = outer, .holes = {{{5, 5}, {2, 3}, {2, 6}}}, .lines = {{{5, 5}, {8, 6}}}},
      {.outer = outer, .lines = {{{2, 2}, {5, 5}, {8, 3}}, {{5, 5}, {4, 8}}}},
  };
  for (const SheetPlan& plan : plans) {
    const SampleBody sheet = MakeSheet(plan);
    const SteppedRun run(sheet, MekTessSettings(0.1));
    EXPECT_TRUE(run.Face().IsThereAVertexNonManifold()) << plan;
    run.Face().Run();
    EXPECT_EQ(FindSheetFault(plan, run.Face()), "") << plan;
    EXPECT_FALSE(run.Face().IsThereAVertexNonManifold()) << plan;
  }
}

using PinchedLoop = RunStateTest;

TEST_F(PinchedLoop, IsMergedOnlyWhenItStillBoundsOneRegion) {
  // Both loops pass through corner 1 again as corner 4, which gives two copies and four edges
  // there. The first goes round a triangular hole and leaves the inside in one piece; the second
  // is two triangles that meet only at (5, 4).
  const UvPolygon roundAHole{{0, 0}, {5, 0}, {3, 3}, {6, 4}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
  const UvPolygon twoLobes{{0, 0}, {5, 4}, {10, 0}, {10, 9}, {5, 4}, {0, 9}};
  for (const UvPolygon* outer : {&roundAHole, &twoLobes}) {
    const SampleBody sheet = MakeSheet({*outer});
    const SteppedRun run(sheet, MekTessSettings(0.1));
    MekTessFace& face = run.Face();
    MekTessPoint *pinch = face.GetDomainFirst()->_EdgeContours[0]->GetBarre()->GetPoint1(), *vertexPoint;
    MekListPtrMekTessPoint copies;
    MekRawCollPV edges;
    EXPECT_EQ(face.GetNbListOfRefToTheSamePoint(pinch, copies, vertexPoint), 2);
    face.GetVertexFromPoint(pinch, &edges);
    EXPECT_EQ(edges.Size(), 4);

    // The result is 0 for both loops, so it is the next check that tells the merged one from the
    // one left alone.
    EXPECT_EQ(face.MergePointIfGoodManifoldDetected(), 0);
    EXPECT_EQ(face.IsThereAVertexNonManifold(), outer == &twoLobes);
    EXPECT_TRUE(IsSound(face));
  }
}

}  // namespace
