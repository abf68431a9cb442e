/*
 * Builds small flat faces by hand, runs one contour operation on each (collapse, split, cut,
 * merge, locate, hand over inner contours) and compares bars, types, groups and areas with values
 * worked out from the coordinates. A bar has a direction: FindBar takes start and end, and the bar
 * on the other side, reached by GetBarreJum, runs the opposite way. Points and polygons come
 * first, edge contours where the test needs them, then the edit, since edge contours are laid
 * along the bars that exist by then. Where the links between bars could suffer, IsSound checks the
 * whole face after the edit.
 */
#include <gmock/gmock.h>

#include <vector>

#include "tessellation/contour/MekTessContourChangeObserver.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/PlaneFace.h"
#include "tests/support/RunState.h"

using namespace MekTessTypes;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// Counterclockwise, with sides of 8 and an area of 64; holes in this file run clockwise.
const UvPolygon kSquare = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};

std::vector<MekTessContour*> InnerContoursOf(const MekTessContour* contour) {
  std::vector<MekTessContour*> list;
  for (MekTessContour* inner : contour->InnerContours()) list.push_back(inner);
  return list;
}

// Answers the iso bar from (4, 0) to (4, 1) between two cells.
MekTessBarre* LayTwoCells(PlaneFace& face) {
  // Both cells list (4, 1), so their common side consists of two bars on each side and the short
  // one can be edited alone. The left cell runs up along u = 4 and the right one down, so the bar
  // returned belongs to the left cell.
  face.AddPolygon({{0, 0}, {4, 0}, {4, 1}, {4, 8}, {0, 8}});
  face.AddPolygon({{4, 0}, {8, 0}, {8, 8}, {4, 8}, {4, 1}});
  return face.FindBar({4, 0}, {4, 1});
}

class ContourEditingTest : public RegimeTest {
 protected:
  // The point is made before the contour is asked, so a refused split has created one too. The
  // contour comes from the bar itself, so the same helper serves outer contours and inner edges.
  MekTessContour::SplitResult Split(MekTessBarre* bar, const MekMathPoint2D& uv, int mode) {
    return bar->GetContour()->BreakBarreByPoint(face, face.GetTolerances(), face.NewPoint(uv, PointCrossing), bar, mode,
                                                false, false);
  }

  // Cuts off the triangle made of the given bar and the one after it. The closing bar must run
  // from the end of the second back to the start of the first: for (0, 0), (4, -2), (8, 0) it goes
  // from (8, 0) to (0, 0).
  MekTessContour::CutResult CutOffCorner(MekTessBarre* first) {
    MekTessBarre* const last = first->GetBarreSuiv();
    MekTessContour* const contour = first->GetContour();
    MekTessBarre* const closing = face.CreateBarre(BarreInner, last->GetPoint2(), first->GetPoint1(), contour);
    return contour->BreakByBarre(face, face.GetTolerances(), closing, first, last, MekTessContour::kEnterAtClosing,
                                 ContourTriangle, face.GetAssContTri());
  }

  MekTessBarre* LayCellsWithSlivers() {
    MekTessBarre* const bar = LayTwoCells(face);
    // The twin is read before the slivers go in, while it is still the bar of the right cell.
    face.SlipSliversBetween(bar, bar->GetBarreJum());
    return bar;
  }

  // Collapses a bar onto its start, and tells whether its contour went with it.
  bool Collapse(MekTessBarre* bar) {
    // The type singles out the end as the point that goes, so it has to be set before the removal
    // for the start to survive.
    bar->GetPoint2()->SetType(PointTakenOut);
    bool removed = false;
    bar->RemoveOfContour(removed);
    return removed;
  }

  PlaneFace face;
};

// The TEST_P cases run only through this instantiation. The tests of ContourCutTest further down
// are plain TEST_F and run once.
INSTANTIATE_FOR_ALL_REGIMES(ContourEditingTest);

// --- Queries ---

TEST_P(ContourEditingTest, CountsLeaveOutWhatTheOtherUseLacks) {
  // Laid before the domain, which takes up a point that already lies at one of its corners instead
  // of making its own.
  face.PointAt({8, 0}, WithMarker(PointFictitious, MarkerCrossing));
  const MekTessContour* const contour = face.AddDomain({{0, 0}, {8, 0}, {8, 6}, {4, 6}, {0, 6}});
  face.FindBar({8, 6}, {4, 6})->SetType(BarreClosing);
  face.FindBar({4, 6}, {0, 6})->SetType(BarreFolded);
  EXPECT_THAT((std::vector{contour->NbBarre(), contour->NbBarreNDeg(), contour->NbBarreNDegAj()}),
              ElementsAre(5, 3, 4));
  double shortest, longest;
  EXPECT_EQ(contour->GetAssCont()->GetBarLength(shortest, longest), 0);
  // Lengths are squared: the sides of 8, 6 and 4 give 64, 36 and 16. The two bars of length 4 are
  // the closing and the folded one, so a result of 16 shows that bars of such types still count
  // here.
  EXPECT_THAT((std::vector{shortest, longest}), ElementsAre(16, 64));
}

TEST_P(ContourEditingTest, AFanIsCrossedFromItsPreviousToItsNextTriangle) {
  MekTessAssCont* const fan = face.CreateAssCont(AssContFan);
  const MekTessContour* const first = face.AddPolygon({{0, 0}, {0, 2}, {-2, 1}}, ContourFanTriangle, fan);
  // Shares the side u = 0 with the first triangle and the side from (0, 0) to (2, 1) with the last
  // one; these are its way in and its way out.
  const MekTessContour* const middle = face.AddPolygon({{0, 0}, {2, 1}, {0, 2}}, ContourFanTriangle, fan);
  const MekTessContour* const last = face.AddPolygon({{0, 0}, {2, -1}, {2, 1}}, ContourFanTriangle, fan);
  face.AddEdgeContours();
  MekTessBarre *entering, *leaving;
  middle->FindPropagationBoundary(entering, leaving, false);
  EXPECT_EQ(entering->TwinContour(), first);
  EXPECT_EQ(leaving->TwinContour(), last);
  first->FindPropagationBoundary(entering, leaving, false);
  EXPECT_EQ(leaving->TwinContour(), middle);
  // No triangle precedes the first, so the bar after the exit stands in as entry: the exit is (0,
  // 0) to (0, 2), the entry (0, 2) to (-2, 1).
  EXPECT_EQ(entering, leaving->GetBarreSuiv());
}

TEST_P(ContourEditingTest, AGridPointThatCrowdsTheBoundaryMovesBack) {
  // Two separate pairs of cells, 20 apart. In the first the point lies 0.2 above the boundary and
  // is moved; in the second it lies 0.5 above and stays.
  for (const double u : {0., 20.}) {
    const double first = u == 0 ? 0.2 : 0.5;
    MekTessPoint* const crowding = face.PointAt({u, first}, PointInner);
    face.PointAt({u, 0}, PointFictitious);
    face.PointAt({u, 4}, PointInner);
    MekTessContour* const left = face.AddPolygon({{u - 2, 0}, {u, 0}, {u, first}, {u, 4}, {u, 8}});
    face.AddPolygon({{u, 0}, {u + 2, 0}, {u, 8}, {u, 4}, {u, first}});
    EXPECT_EQ(left->RegularizeBeforeTriangulating(), u == 0 ? 1 : 0);
    // The moved point lands halfway between its neighbours on the line, at 0 and 4, hence v = 2.
    EXPECT_EQ(crowding->Position(), MekMathPoint(u, u == 0 ? 2 : first, 0));
  }
}

TEST_P(ContourEditingTest, WatchersMoveInwardsOffARemovedBar) {
  MekTessBarre* const bar = face.AddDomain(kSquare)->GetBarre();
  MekTessBarre *first = bar, *other = nullptr, *last = bar;
  // The watchers refer to the local pointers, so a notification changes first and last directly.
  // The outer one must exist before the inner one links to it; one call on the inner then reaches
  // both. The slot they share is null, which a notification has to bear.
  MekTessContourBarreWatcher outer(other, last), inner(first, other, &outer);
  MekTessContourChangeObserver::RemovalNotification(&inner, bar);
  EXPECT_EQ(first, bar->GetBarreSuiv());
  EXPECT_EQ(last, bar->GetBarrePrec());
}

// --- Removing ---

TEST_P(ContourEditingTest, AQuadrangleThatLosesABarLeavesItsStrip) {
  const MekTessContour* const quad = face.AddPolygon(kSquare, ContourQuad, face.CreateAssCont(AssContStripU));
  face.AddEdgeContours();
  EXPECT_FALSE(Collapse(quad->GetBarre()));
  // Three bars are left, so the same contour object now belongs with the triangles.
  EXPECT_EQ(quad->GetAssCont(), face.GetAssContTri());
  EXPECT_TRUE(IsSound(face));
}

TEST_P(ContourEditingTest, AnEdgeContourKeepsItsLastBarFolded) {
  const MekTessContour* const outer = face.AddDomain(kSquare);
  face.AddEdgeContours();
  MekTessBarre* const edgeBar = face.FindBar({8, 0}, {8, 8})->GetBarreJum();
  MekTessAssCont* const edges = edgeBar->GetContour()->GetAssCont();
  // The old edge contour must not start at a bar that is about to change hands, so its start moves
  // on first.
  edgeBar->GetContour()->SetBarre(edgeBar->GetBarreSuiv());
  MekTessContour* const shortEdge = face.CreateContour(ContourEdge, edges);
  edges->AddContour(AtHead, shortEdge);
  shortEdge->SetBarre(edgeBar);
  edgeBar->SetContour(shortEdge);

  // The removal starts from the domain's side and reaches the edge contour through the twin. That
  // contour has no other bar to fall back on, so it keeps this one, folded, and becomes degenerate
  // itself.
  Collapse(edgeBar->GetBarreJum());
  EXPECT_EQ(outer->NbBarre(), 3);
  EXPECT_EQ(shortEdge->GetType(), ContourEdgeDegenerate);
  EXPECT_EQ(edgeBar->GetType(), BarreFolded);
  EXPECT_TRUE(IsSound(face));
}

TEST_P(ContourEditingTest, SliversGoWithTheirIsoBar) {
  EXPECT_FALSE(Collapse(LayCellsWithSlivers()));
  EXPECT_EQ(face.FindAssCont(AssContIsoU), nullptr);
  // (4, 1) slides along u = 4 onto (4, 0), so the two cells still cover the whole 8 by 8.
  EXPECT_EQ(TakeCensus(face).area, 64);
  EXPECT_TRUE(IsSound(face));
}

TEST_P(ContourEditingTest, APointPutIntoAnIsoBarReachesBeyondItsSliversAndCanGoAgain) {
  Split(LayCellsWithSlivers(), {4, 0.5}, MekTessContour::kPlainSplit);
  // This bar runs downwards and so belongs to the right cell: the split has passed through both
  // slivers to the far side.
  EXPECT_NE(face.FindBar({4, 1}, {4, 0.5}), nullptr);
  Collapse(face.FindBar({4, 0}, {4, 0.5}));
  // The pair along the half that is left; the collapsed half took its own with it.
  EXPECT_EQ(face.FindAssCont(AssContIsoU)->NbContour(), 2);
  EXPECT_TRUE(IsSound(face));
}

TEST_P(ContourEditingTest, ASegmentOfAnInnerEdgeGoesOnBothSides) {
  const MekTessContour* const line = face.AddInnerLine(face.AddDomain(kSquare), {{1, 4}, {2, 4}, {4, 4}, {7, 4}});
  face.AddEdgeContours();
  face.SetCalTrian(true);
  for (const int barsLeft : {4, 2}) {
    // Three segments seen from both sides make six bars, and each round takes two. The first round
    // pulls (4, 4) onto (2, 4), so the next segment then runs from (2, 4) to (7, 4).
    EXPECT_FALSE(Collapse(face.FindBar({2, 4}, {barsLeft == 4 ? 4. : 7., 4})));
    EXPECT_EQ(line->NbBarre(), barsLeft);
    EXPECT_EQ(face.FindAssCont(AssContEdgeSegments)->NbContour(), barsLeft);
    ASSERT_TRUE(IsSound(face));
  }
}

TEST_P(ContourEditingTest, AHoleThatFlattensLeavesTheInnerChain) {
  MekTessContour* const outer = face.AddDomain(kSquare);
  MekTessContour* const behind = face.AddInnerPoint(outer, {6, 6});
  // A triangle that loses a bar is two bars over the same stretch and encloses nothing, so the
  // whole hole goes. The inner point must still hang in the outer contour's chain afterwards.
  EXPECT_TRUE(Collapse(face.AddHole(outer, {{1, 1}, {1, 2}, {2, 1}})->GetBarre()));
  EXPECT_THAT(InnerContoursOf(outer), ElementsAre(behind));
  EXPECT_TRUE(IsSound(face));
}

TEST_P(ContourEditingTest, DegenerateBarsGoByType) {
  for (const double v : {1., 2., 3.}) face.PointAt({4, v}, PointInner);
  MekTessContour* const left = face.AddPolygon({{4, 1}, {4, 2}, {4, 3}, {4, 8}, {0, 8}, {0, 0}, {4, 0}});
  face.AddPolygon({{4, 0}, {8, 0}, {8, 8}, {4, 8}, {4, 3}, {4, 2}, {4, 1}});
  face.AddEdgeContours();
  // The bars are looked up by their coordinates, so this has to come before the points are moved
  // onto one spot.
  for (const double v : {1., 2.}) face.FindBar({4, v}, {4, v + 1})->SetType(BarreDegenerate);
  for (MekTessPoint* point : face.Points())
    if (point->GetType() == PointInner) point->SetUv(MekMathPoint2D(4, 2).data());
  // Starts as true, so that the false expected below can only come from the call.
  bool removed = true;
  left->RemoveBarreDegenType(BarreDegenerate, removed);
  EXPECT_FALSE(removed);
  EXPECT_EQ(left->NbBarre(), 5);
  EXPECT_TRUE(IsSound(face));
}

TEST_P(ContourEditingTest, MergingKeepsTheContourAcrossAndCutsOffSpikes) {
  MekTessContour* const left = face.AddPolygon({{0, 0}, {4, 0}, {4, 4}, {4, 8}, {0, 8}});
  MekTessContour* const right = face.AddPolygon({{4, 0}, {8, 0}, {8, 8}, {4, 8}, {4, 4}});
  // Of the 5 + 5 bars the two along the merged stretch go, which leaves 8. The bars between (4, 4)
  // and (4, 8) now both belong to the right contour, as a spike into its inside.
  left->MergeCont(AtHead, face.FindBar({4, 0}, {4, 4}), face.GetAssContQcq());
  EXPECT_TRUE(left->IsRemoved());
  EXPECT_TRUE(IsSound(face));
  right->MergeCont(AtHead, face.FindBar({4, 4}, {4, 8}), face.GetAssContQcq());
  // Merging the contour with itself along the spike takes its two bars, 8 - 2 = 6, and the tip (4,
  // 4) with them.
  EXPECT_EQ(right->NbBarre(), 6);
  EXPECT_EQ(face.FindPoint({4, 4}), nullptr);
  EXPECT_TRUE(IsSound(face));
  EXPECT_THROW(right->MergeCont(AtHead, right->GetBarre(), nullptr), MekTessInError);
}

// --- Inner contours ---

TEST_P(ContourEditingTest, LocatesAPointAlongEitherAxis) {
  // A bay open to the right. The line u = 4 meets it at v = 0, 2, 6 and 8, so v = 7 is inside
  // while v = 4, though surrounded on three sides, is outside.
  MekTessContour* const bay = face.AddDomain({{0, 0}, {8, 0}, {8, 2}, {2, 2}, {2, 6}, {8, 6}, {8, 8}, {0, 8}});
  for (const int axis : {0, 1}) {
    const auto locate = [&](const MekMathPoint2D& uv) {
      return bay->PointInterne(face.Container(), face.GetTolerances(), axis, uv.data());
    };
    EXPECT_EQ(locate({4, 7}), MekTessContour::kInside);
    EXPECT_EQ(locate({4, 4}), MekTessContour::kOutside);
    EXPECT_EQ(locate({9, 9}), MekTessContour::kOutside);
    EXPECT_EQ(locate(axis == 0 ? MekMathPoint2D(4, 6) : MekMathPoint2D(2, 4)), MekTessContour::kOnContour);
  }
}

TEST_P(ContourEditingTest, LocatesAPointInLineWithABendOfAnInnerEdge) {
  MekTessContour* const outer = face.AddDomain({{0, 4}, {0, 0}, {8, 0}, {8, 8}, {0, 8}});
  MekTessContour* const line = face.AddInnerLine(outer, {{0, 4}, {4, 5}, {6, 4}});
  face.AddEdgeContours();
  MekTessBarre *leaving = outer->GetBarre(), *intoLine = line->GetBarre();
  // Splices the line into the boundary at (0, 4): the contour arrives there, runs out along the
  // line and back, and then leaves as before. The line is part of the outline from then on, so it
  // must also come off the list of inner contours.
  outer->BreakByBarre(leaving->GetBarrePrec(), leaving, intoLine, intoLine->GetBarrePrec(), outer);
  outer->RemoveContourInt(line);

  std::vector<MekTessContour::Location> locations;
  // The line u = 4 passes exactly through the bend at (4, 5), where the outline goes by twice.
  // That must not switch sides: v = 2 and v = 7 are both inside.
  for (const double v : {2., 5., 7., 9.})
    locations.push_back(outer->PointInterne(face.Container(), face.GetTolerances(), 0, MekMathPoint2D(4, v).data()));
  EXPECT_THAT(locations, ElementsAre(MekTessContour::kInside, MekTessContour::kOnContour, MekTessContour::kInside,
                                     MekTessContour::kOutside));
}

TEST_P(ContourEditingTest, InnerContoursFollowTheirPiece) {
  MekTessContour* const below = face.AddDomain({{0, 0}, {8, 0}, {8, 8}});
  MekTessContour* const above = face.AddPolygon({{0, 0}, {8, 8}, {0, 8}});
  MekTessContour* const staying = face.AddInnerPoint(below, {6, 1});
  MekTessContour* const moving = face.AddInnerPoint(below, {1, 6});
  // Touches the diagonal with the corner (4, 4) only. That corner fits either piece, so the other
  // two, which lie above, have to decide.
  MekTessContour* const touchingCut = face.AddHole(below, {{4, 4}, {3, 5}, {4, 6}});
  // The result is 3 although only two contours change hands.
  EXPECT_EQ(below->MajContourIntV(face.Container(), face.GetTolerances(), 0, above), 3);
  EXPECT_THAT(InnerContoursOf(below), ElementsAre(staying));
  EXPECT_THAT(InnerContoursOf(above), UnorderedElementsAre(moving, touchingCut));
  EXPECT_TRUE(IsSound(face));
}

TEST_P(ContourEditingTest, InnerContoursFollowTheirCell) {
  MekTessContour* const own = face.AddDomain({{0, 0}, {4, 0}, {4, 8}, {0, 8}});
  // Each cell is given as a run of contours from its start to its end. The left cell is a single
  // contour; the right one is two triangles, and (5, 7) lies in the second of them.
  MekTessContour* const starts[2] = {own, face.AddPolygon({{4, 0}, {8, 0}, {8, 8}})};
  MekTessContour* const ends[2] = {own, face.AddPolygon({{4, 0}, {8, 8}, {4, 8}})};
  MekTessContour* const staying = face.AddInnerPoint(own, {1, 1});
  MekTessContour* const moving = face.AddInnerPoint(own, {5, 7});
  const MekTessContour* const homeless = face.AddHole(own, {{10, 0}, {10, 1}, {11, 0}});
  int moved = 0;
  EXPECT_TRUE(own->MajContourInt(face.Container(), face.GetTolerances(), 0, starts, ends, moved));
  // The hole beyond u = 10 lies in neither cell. It goes to the loose group and does not count as
  // moved.
  EXPECT_EQ(moved, 1);
  EXPECT_THAT(InnerContoursOf(own), ElementsAre(staying));
  EXPECT_THAT(InnerContoursOf(ends[1]), ElementsAre(moving));
  EXPECT_EQ(homeless->GetAssCont()->GetType(), AssContLoose);
}

// --- Splitting and cutting ---

TEST_P(ContourEditingTest, ASplitIsRefusedAtAnEndAndTriangulatesTheFarSide) {
  // Lies below v = 0 and starts with the bar from (8, 0) to (0, 0), which the square above shares.
  // A point at u = 7.9995 therefore leaves a first half of only 0.0005, one at u = 0.0005 such a
  // second half.
  MekTessBarre* const bar = face.AddPolygon({{8, 0}, {0, 0}, {0, -8}, {8, -8}})->GetBarre();
  face.AddPolygon(kSquare, ContourQuad, face.CreateAssCont(AssContStripU));
  EXPECT_EQ(Split(bar, {7.9995, 0}, MekTessContour::kTestHalves), MekTessContour::kFirstHalfDegenerate);
  EXPECT_EQ(Split(bar, {0.0005, 0}, MekTessContour::kTestHalves), MekTessContour::kSecondHalfDegenerate);
  EXPECT_EQ(bar->GetContour()->NbBarre(), 4);

  EXPECT_EQ(Split(bar, {4, 0}, MekTessContour::kTestHalves), MekTessContour::kBarSplit);
  EXPECT_EQ(TakeCensus(face).triangles, 3);
  // The far side now has five corners and gives three triangles. With 16 as the least area, none
  // of them can be the flat one through (0, 0), (4, 0) and (8, 0).
  for (const MekTessContour* triangle : face.GetAssContTri()->Contours()) EXPECT_GE(SignedAreaUv(*triangle), 16);
  EXPECT_TRUE(IsSound(face));
}

TEST_P(ContourEditingTest, ASplitCanMarkOneHalfAsClosing) {
  MekTessBarre* const bar = face.AddDomain(kSquare)->GetBarre();
  face.AddEdgeContours();
  Split(bar, {1, 0}, MekTessContour::kFirstHalfClosing);
  // After a split the given bar is the second half, here from (1, 0) to (8, 0); the new bar before
  // it is the first.
  EXPECT_EQ(bar->GetBarrePrec()->GetType(), BarreClosing);
  EXPECT_EQ(bar->GetBarrePrec()->GetBarreJum()->GetType(), BarreClosing);
  EXPECT_EQ(bar->GetBarreJum()->GetType(), BarreEdge);
  // The closing bar and its twin count once.
  EXPECT_EQ(face.GetNbLBarDegen(), 1);
  EXPECT_TRUE(IsSound(face));
}

TEST_P(ContourEditingTest, AnInnerEdgeSplitFromEitherSideKeepsItsSegmentsInOrder) {
  const MekTessContour* const line = face.AddInnerLine(face.AddDomain(kSquare), {{1, 4}, {4, 4}, {7, 4}});
  face.AddEdgeContours();
  Split(face.FindBar({1, 4}, {4, 4}), {2, 4}, MekTessContour::kPlainSplit);
  Split(face.FindBar({7, 4}, {4, 4}), {6, 4}, MekTessContour::kPlainSplit);
  EXPECT_EQ(line->NbBarre(), 8);
  EXPECT_TRUE(IsSound(face));

  std::vector<double> starts;
  const MekTessContour* const head = face.FindAssCont(AssContEdgeSegments)->GetContourDeb();
  // Each segment has a contour of its own, so the walk goes from contour to contour until it gets
  // null. Seen from the head the line runs 7, 6, 4, 2 and ends at 1, with the points of both
  // splits in their places.
  for (const MekTessBarre* bar = head->GetBarre(); bar; bar = bar->GetContour()->BarreSuivOnFull())
    starts.push_back(bar->GetPoint1()->GetUv()[0]);
  EXPECT_THAT(starts, ElementsAre(7, 6, 4, 2));
  EXPECT_EQ(head->NbBarreNDeg(), 4);
}

TEST_P(ContourEditingTest, ACutTakesTheTypeOfItsDirection) {
  const MekTessContour* const contour = face.AddPolygon({{0, 0}, {4, -2}, {8, 0}, {10, 4}, {8, 8}, {1, 9}, {-1, 5}});
  for (const TypeBarre type : {BarreIsoV, BarreIsoU, BarreInner}) {
    MekTessBarre* const entry = contour->GetBarre();
    // The closing bar is made as BarreInner, and the cut retypes it: (0, 0) to (8, 0) keeps v, (8,
    // 0) to (8, 8) keeps u, and (-1, 5) to (8, 8) keeps neither. Each cut leaves the contour
    // starting at its closing bar, so the next corner is taken one bar further on.
    EXPECT_EQ(CutOffCorner(type == BarreIsoV ? entry : entry->GetBarreSuiv()), MekTessContour::kCutDone);
    EXPECT_EQ(contour->GetBarre()->GetType(), type);
  }
  EXPECT_EQ(TakeCensus(face).triangles, 3);
  EXPECT_TRUE(IsSound(face));
}

using ContourCutTest = RunStateTest;

TEST_F(ContourCutTest, CuttingOffASpikeKeepsTheRest) {
  PlaneFace face;
  MekTessContour* const contour = face.AddPolygon({{8, 0}, {12, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}});
  MekTessBarre* const out = contour->GetBarre();
  // The spike returns to where it began, so the closing bar has the same point at both ends. It
  // must not stay in the outline: 6 bars less the 2 of the spike make 4.
  MekTessBarre* const closing = face.CreateBarre(BarreInner, out->GetPoint1(), out->GetPoint1(), contour);
  EXPECT_EQ(contour->BreakByBarre(face, face.GetTolerances(), closing, out, out->GetBarreSuiv(),
                                  MekTessContour::kEnterAtClosing, ContourTriangle, face.GetAssContTri()),
            MekTessContour::kChangedInCut);
  EXPECT_EQ(contour->NbBarre(), 4);
  EXPECT_EQ(TakeCensus(face).area, 64);
  EXPECT_TRUE(IsSound(face));
}

TEST_F(ContourCutTest, EarlyLevelsKeepOnePairOfSliversWhereAFlatCellGoes) {
  for (const MekRIXLevel level : {MekRIXVersionLevel_Tess_0003_LVL1, MekRIXVersionLevel_Tess_0004_LVL1}) {
    UseLevel(level);
    PlaneFace face;
    MekTessBarre* const left = LayTwoCells(face);
    // Read before any slivers go in, as the left bar gets a new twin then.
    MekTessBarre* const right = left->GetBarreJum();
    MekTessContour* const flat = face.AddPolygon({});
    MekTessBarre* const up = face.CreateBarre(BarreIsoU, left->GetPoint1(), left->GetPoint2(), flat);
    MekTessBarre* const down = face.CreateBarre(BarreIsoU, left->GetPoint2(), left->GetPoint1(), flat);
    // The flat cell is two bars over the same stretch, and both links are needed to close its
    // ring.
    LinkBars(up, down);
    LinkBars(down, up);
    flat->SetBarre(up);
    // Neighbours must run in opposite directions: the left cell's bar goes up and so faces the one
    // going down, and the other faces the right cell.
    face.SlipSliversBetween(left, down);
    face.SlipSliversBetween(up, right);

    flat->RemoveContour();
    // With the flat cell gone, its two pairs of slivers lie side by side. The lower level drops
    // one of them, the higher keeps all four slivers.
    EXPECT_EQ(face.FindAssCont(AssContIsoU)->NbContour(), level == MekRIXVersionLevel_Tess_0003_LVL1 ? 2 : 4);
    EXPECT_TRUE(IsSound(face));
  }
}

TEST_F(ContourCutTest, ClaimingAChainThatNeverComesBackThrows) {
  PlaneFace face;
  // Passes through (1, 0) twice, so a bar that arrives there can be joined to either of two that
  // leave.
  MekTessContour* const lasso = face.AddPolygon({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 0}, {0, 1}});
  MekTessContour* const other = face.AddPolygon({});
  MekTessBarre *into = face.FindBar({2, 1}, {1, 0}), *round = face.FindBar({1, 0}, {2, 0});
  EXPECT_THROW(other->BreakByBarre(round, round, lasso), MekTessInError) << "the bars do not meet";
  // These two do meet, at (1, 0). Joining them closes the ring (1, 0), (2, 0), (2, 1), and a walk
  // that starts on the rest of the lasso runs into that ring and never gets back to its start.
  EXPECT_THROW(other->BreakByBarre(into, round, lasso), MekTessInError);
}

}  // namespace
