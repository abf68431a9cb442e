/*
 * Checks the points of a face mesh: their types, the rings that link points at one place, and the
 * choice of which of two points survives a merge. It goes on to clearing the contours round a
 * point, measuring distances to bars, rating triangles and deleting. Many tests start from a
 * diamond of four triangles round the origin, whose rim becomes a boundary once edge contours are
 * added. Several compare regimes or version levels, since the same geometry can be judged
 * differently in each.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/math/MekMathConstants.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/PlaneFace.h"
#include "tests/support/RunState.h"

using namespace MekTessTypes;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

class PointTest : public RunStateTest {
 protected:
  MekTessPoint* Point(double u, double v, TypePoint type = PointInner) { return face.NewPoint({u, v}, type); }

  // Four triangles round (0, 0).
  MekTessPoint* LayDiamond(TypePoint centreType) {
    // Made first with the wanted type, so that the four triangles below all share this point.
    MekTessPoint* const centre = face.PointAt({0, 0}, centreType);
    const UvPolygon rim = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
    for (int side = 0; side < 4; ++side) face.AddTriangle({{0, 0}, rim[side], rim[(side + 1) % 4]});
    return centre;
  }

  // The first generation links a newcomer to a point that has no ring; that point then gets its own link back.
  MekTessPoint* NewPointLeadingTo(MekTessPoint* target) {
    // The level is not put back, so whatever the test does afterwards runs at it too.
    UseLevel(MekRIXVersionLevel_Tess_0001);
    MekTessPoint* const newcomer = Point(0, 0);
    const MekTessPoint saved = *target;
    // With its link cleared the target looks like a point without a ring. Adding the newcomer then
    // links the two, and restoring the saved copy takes back the target's half. The newcomer leads
    // to the target, but nothing leads back.
    target->SetPtsFaceNextNull();
    target->AddPtsFaceNext(newcomer);
    *target = saved;
    return newcomer;
  }

  static std::vector<MekTessPoint*> RingOf(const MekTessPoint* point) {
    std::vector<MekTessPoint*> ring;
    for (MekTessPoint* member : point->Ring()) ring.push_back(member);
    return ring;
  }

  PlaneFace face;
};

TEST_F(PointTest, MarkersComeOffOnceEach) {
  const struct {
    int stored, base;
    bool deletable;
  } cases[] = {{11109, 9, false}, {1106, 6, true}, {209, 109, true}, {10013, 13, false}, {101, 1, false}, {8, 8, true}};
  // Each of the markers 10000, 1000 and 100 is taken off at most once: 11109 loses all three and
  // leaves 9, while 209 loses one hundred and keeps the other, leaving 109.
  for (const auto& [stored, base, deletable] : cases) {
    const MekTessPoint* const point = Point(0, 0, static_cast<TypePoint>(stored));
    EXPECT_EQ(point->GetBaseType(), base) << stored;
    EXPECT_EQ(point->IsDeletable(), deletable) << stored;
  }
}

TEST_F(PointTest, RingsJoinAndHandOver) {
  MekTessPoint *a = Point(0, 0), *b = Point(0, 0), *c = Point(0, 0), *d = Point(0, 0);
  for (auto [first, second] : {std::pair{a, b}, {c, d}}) {
    // A point added to itself starts a ring of one, which the second point then joins.
    first->AddPtsFaceNext(first);
    first->AddPtsFaceNext(second);
  }
  // Takes c out of its ring and gives the rest of that ring, here d, to the ring of a.
  c->RemovePtsFaceNext(a);
  EXPECT_THAT(RingOf(a), UnorderedElementsAre(a, b, d));
  EXPECT_EQ(c->GetPtsFaceNext(), nullptr);

  MekTessPoint* const far = Point(1, 0);
  c->AddPtsFaceNext(c);
  c->AddPtsFaceNext(far);
  a->AddPtsFaceNext(c);
  // The point came in with the ring of c a line earlier; adding it again must not list it twice.
  a->AddPtsFaceNext(far);
  EXPECT_THAT(RingOf(b), UnorderedElementsAre(a, b, c, d, far));
  // The ring is linked correctly, but one point lies at (1, 0) while the others are at the origin.
  EXPECT_EQ(a->VerifPtsFaceNext(), MekTessPoint::kRingPointAstray);
  far->RemovePtsFaceNext(a);
  EXPECT_EQ(a->VerifPtsFaceNext(), MekTessPoint::kRingSound);
}

TEST_F(PointTest, RingWalkEndsOnEveryShapeOfChain) {
  // The lengths without a tail come first, so they run before NewPointLeadingTo changes the level.
  for (int tail = 0; tail < 6; ++tail) {
    for (int loop = 0; loop < 6; ++loop) {
      MekTessPoint* head = Point(0, 0);
      for (int index = 0; index < loop; ++index) head->AddPtsFaceNext(index == 0 ? head : Point(0, 0));
      for (int index = 0; index < tail; ++index) head = NewPointLeadingTo(head);
      // A point without a ring still counts as one. With a tail of 2 and a loop of 3 the walk
      // visits 5 points and has to stop although it never returns to its start.
      EXPECT_EQ(head->RingSize(), tail + std::max(loop, 1)) << tail << " " << loop;
      EXPECT_EQ(head->VerifPtsFaceNext(), tail ? MekTessPoint::kNotOnOwnRing : MekTessPoint::kRingSound);
    }
  }
}

TEST_F(PointTest, OnlyPointsOfEdgesMoveAndTheirRingsWithThem) {
  MekTessPoint* const inner = LayDiamond(PointInner);
  face.AddEdgeContours();
  MekTessPoint *onEdge = face.FindPoint({2, 0}), *beyond = Point(2, 0);
  const double target[3] = {2, 0, 1};
  onEdge->ModXyz(target);
  EXPECT_EQ(onEdge->GetXyz()[2], 0) << "it has no ring";
  // Both points get a ring, so the ring alone cannot explain why only the one on the edge moves
  // afterwards.
  for (MekTessPoint* point : {onEdge, inner}) point->AddPtsFaceNext(point);
  onEdge->AddPtsFaceNext(beyond);
  // Moving the edge point carries the other member of its ring along; the inner point ignores the
  // call.
  for (MekTessPoint* point : {onEdge, inner}) point->ModXyz(target);
  EXPECT_EQ(beyond->GetXyz()[2], 1);
  EXPECT_EQ(inner->GetXyz()[2], 0);
}

TEST_F(PointTest, ChoiceByTypeFollowsTheRanks) {
  const struct {
    // The setting can reverse a choice: 9 beats 17 without it, but 17 beats 9 under 3; likewise 11
    // beats 10 under 3 and loses to it under 4.
    int kept, removed, regularization = 0;
  } cases[] = {{5, 1},  {1, 9},     {22, 15},   {24, 16},    {15, 26},   {15, 14},   {1024, 1},  {24, 117},
               {9, 17}, {10001, 9}, {17, 9, 3}, {11, 10, 3}, {9, 10, 3}, {10, 9, 4}, {10, 11, 4}};
  for (const auto& test : cases) {
    MekTessInfo::SetTessRegularize(test.regularization, nullptr);
    MekTessPoint* const winner = Point(0, 0, static_cast<TypePoint>(test.kept));
    MekTessPoint* const loser = Point(0, 0, static_cast<TypePoint>(test.removed));
    // Asked from both sides, because the outcome must not depend on which point makes the call.
    for (auto [first, second] : {std::pair{winner, loser}, {loser, winner}}) {
      MekTessPoint *kept, *removed;
      first->ChoixPointDeprecated(second, kept, removed);
      EXPECT_TRUE(kept == winner && removed == loser) << test.kept << " against " << test.removed;
    }
  }
}

TEST_F(PointTest, ChoiceBySituationKeepsTheBoundary) {
  MekTessPoint* const centre = LayDiamond(PointInner);
  face.AddEdgeContours();
  MekTessPoint *east = face.FindPoint({2, 0}), *north = face.FindPoint({0, 2}), *west = face.FindPoint({-2, 0});
  EXPECT_EQ(east->ChoixPoint(north), MekTessPoint::kBothStay);
  east->SetType(PointCrossing);
  // Even a crossing, which gives way to its neighbour on the edge below, wins against an inner
  // point.
  EXPECT_EQ(centre->ChoixPoint(east), MekTessPoint::kOtherSurvives);
  EXPECT_EQ(east->ChoixPoint(north), MekTessPoint::kOtherSurvives);
  EXPECT_EQ(west->ChoixPoint(east), MekTessPoint::kBothStay) << "they are not neighbours on the edge";
  north->SetType(PointCrossing);
  // Both are crossings now, so the tie is broken by position: north is at u = 0 and east at u = 2.
  EXPECT_EQ(north->ChoixPoint(east), MekTessPoint::kThisSurvives) << "the smaller u";
}

TEST_F(PointTest, MergedEdgePointsLoseTheirParameterAndBarsTheirIsoType) {
  MekTessContour* const square = face.AddDomain({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  MekTessBarre* const side = face.FindBar({1, 0}, {1, 1});
  side->SetType(BarreBoundaryU);
  MekTessPoint *kept = face.FindPoint({0, 0}), *removed = side->GetPoint1();
  kept->SetType(WithMarker(PointEdge, MarkerCrossing));
  kept->SetW(1);
  removed->SetW(2);
  // Joins (1, 0) into (0, 0). The bar between them shrinks to a single point, and the side that
  // ran up u = 1 now runs from (0, 0) to (1, 1), so it can no longer be of constant u. The two
  // edge parameters, 1 and 2, disagree, so neither is kept.
  kept->MergePoint(removed, false);

  EXPECT_TRUE(removed->IsRemoved());
  // Only the base type changes; the marker stays on.
  EXPECT_EQ(kept->GetType(), WithMarker(PointEdgeCopy, MarkerCrossing));
  EXPECT_FALSE(kept->GetlWOk());
  EXPECT_TRUE(square->GetBarre()->JoinsPointToItself());
  EXPECT_EQ(side->GetPoint1(), kept);
  EXPECT_EQ(side->GetType(), BarreBoundary);
}

TEST_F(PointTest, ClearingAnInnerPointLeavesOnePolygon) {
  MekTessPoint* const centre = LayDiamond(PointInner);
  MekTessContour* merged;
  MekTessPoint* fictitious;
  centre->SuppContour(face.GetAssContQcq(), merged, fictitious);
  EXPECT_TRUE(centre->IsRemoved());
  // The polygon that replaces the four triangles stands at the head of the group, bounded by the
  // four sides of the rim.
  EXPECT_EQ(merged, face.GetAssContQcq()->GetContourDeb());
  EXPECT_EQ(merged->NbBarre(), 4);
  EXPECT_EQ(TakeCensus(face).triangles, 0);
  EXPECT_TRUE(IsSound(face));
}

TEST_F(PointTest, ClearingABoundaryPointReportsItsFictitiousNeighbour) {
  LayDiamond(PointInner);
  face.AddEdgeContours();
  MekTessPoint *east = face.FindPoint({2, 0}), *north = face.FindPoint({0, 2}), *fictitious;
  east->SetType(PointFictitious);
  north->SetType(PointFictitious);
  MekTessContour* merged;
  east->SuppContour(face.GetAssContQcq(), merged, fictitious);
  EXPECT_EQ(fictitious, north);
  // The two triangles at the east corner become one four-sided polygon; the two on the west side
  // stay as they are.
  EXPECT_EQ(merged->NbBarre(), 4);
  EXPECT_EQ(TakeCensus(face).triangles, 2);
  EXPECT_TRUE(IsSound(face));
}

// Closing bars cannot be dissolved, so they are still there when the bar to collapse is chosen.
TEST_F(PointTest, ClearingAJunctionChoosesABarOrKeepsThePoint) {
  // The fan has two spokes with triangles on both sides. One closing spoke leaves the other to be
  // dissolved, which yields a merged polygon. With two there is nothing to dissolve, and the type
  // of the point decides whether a closing bar may be chosen.
  const struct {
    int closingSpokes;
    TypePoint type, typeAfter;
    bool choosesClosingBar;
  } cases[] = {{1, PointFictitious, PointFictitious, false},
               {2, PointOnDegenerateBar, PointOnDegenerateBar, true},
               {2, PointFictitious, PointEdgeCopy, false}};
  for (const auto& test : cases) {
    PlaneFace fan;
    MekTessPoint* const apex = fan.PointAt({0, 0}, test.type);
    const UvPolygon rim = {{2, 0}, {1, 2}, {-1, 2}, {-2, 0}};
    for (int side = 0; side < 3; ++side) fan.AddTriangle({{0, 0}, rim[side], rim[side + 1]});
    fan.AddEdgeContours();
    for (int spoke = 1; spoke <= test.closingSpokes; ++spoke) {
      MekTessBarre* const bar = fan.FindBar({0, 0}, rim[spoke]);
      // A spoke is two bars, one for each triangle, and both have to carry the type.
      for (MekTessBarre* side : {bar, bar->GetBarreJum()}) side->SetType(BarreClosing);
      // Starts the point on a closing bar, so that finding it on another kind afterwards must be
      // the work of the call.
      if (!test.choosesClosingBar) apex->SetBarre(bar);
    }
    MekTessContour* merged;
    MekTessPoint* fictitious;
    apex->SuppContour(fan.GetAssContQcq(), merged, fictitious);

    // Looked up by place, so the checks apply to whichever point is there after the clearing.
    const MekTessPoint* const left = fan.FindPoint({0, 0});
    EXPECT_EQ(left->GetType(), test.typeAfter);
    EXPECT_EQ(left->GetBarre()->GetType() == BarreClosing, test.choosesClosingBar);
    EXPECT_EQ(merged != nullptr, test.closingSpokes == 1);
    EXPECT_TRUE(IsSound(fan));
  }
}

TEST_F(PointTest, OfTwoPointsAtOnePlaceTheOneWithTheWrongUvIsMarked) {
  MekTessPoint *wrong = Point(1, 0), *right = Point(0, 0);
  wrong->ModType(right, *face.GetSurface(), 1e-6);
  EXPECT_EQ(wrong->GetType(), PointInner) << "they are at two places";
  // Now both are at the origin in space, but the parameters of `wrong` still say (1, 0), which the
  // plane maps elsewhere. The call is made from the other point this time and changes the types of
  // both.
  wrong->SetXyz(right->GetXyz());
  right->ModType(wrong, *face.GetSurface(), 1e-6);
  EXPECT_THAT((std::vector{right->GetType(), wrong->GetType()}), ElementsAre(PointVertex, PointOffSurface));
}

// The point is bent over to the right of the bar, as a curved surface would carry it, while its iso line sets off left.
TEST_F(PointTest, ALongIsoLineCountsByTheSideItSetsOffTo) {
  const MekTessBarre* const bar = face.AddTriangle({{0, 0}, {4, 0}, {4, 4}})->GetBarre();
  const auto isOnLeft = [&](double v, bool force) {
    MekTessPoint* const point = Point(0, v);
    // Moves the point in space only: below the bar, which is its right, while its parameters stay
    // at (0, v).
    point->SetXyz(MekMathPoint(1, -1, 0).data());
    double squareDistance;
    bool onLeft;
    point->DistPtLineXyzIso(bar->GetPoint1(), bar->GetPoint2(), squareDistance, onLeft, AtStart, 0, force);
    return onLeft;
  };
  // The bar is 4 long. An offset of 1.1 is enough for the iso line to decide the side and 0.9 is
  // not, unless forced. A negative offset sets off to the right, so forcing it changes nothing.
  EXPECT_TRUE(isOnLeft(1.1, false));
  EXPECT_FALSE(isOnLeft(0.9, false));
  EXPECT_TRUE(isOnLeft(0.9, true));
  EXPECT_FALSE(isOnLeft(-2, true));
}

TEST_F(PointTest, DistanceIsToTheSegmentFromTheSecondGeneration) {
  const MekTessPoint *start = Point(0, 0), *end = Point(1, 0), *point = Point(3, -1);
  double squareDistance;
  bool onLeft;
  point->DistPtLineXyz(start, end, squareDistance, onLeft);
  // The nearest place on the segment is its end (1, 0), so the square is 2 * 2 + 1 * 1 = 5.
  EXPECT_EQ(squareDistance, 5);
  EXPECT_FALSE(onLeft);
  // A point square to the start is measured to the start, and one on the line through the bar lies on its left.
  const struct {
    MekMathPoint2D at;
    double squareDistance;
    bool onLeft;
  } cases[] = {{{0, 1}, 1, true}, {{0, -2}, 4, false}, {{3, 0}, 4, true}, {{-2, 0}, 4, true}};
  for (const auto& [at, expectedDistance, expectedSide] : cases) {
    Point(at[0], at[1])->DistPtLineXyz(start, end, squareDistance, onLeft);
    EXPECT_EQ(squareDistance, expectedDistance) << at[0] << ", " << at[1];
    EXPECT_EQ(onLeft, expectedSide) << at[0] << ", " << at[1];
  }
  UseLevel(MekRIXVersionLevel_Tess_0001);
  point->DistPtLineXyz(start, end, squareDistance, onLeft);
  // The first generation measures to the endless line through the bar, which passes 1 away from
  // the point.
  EXPECT_EQ(squareDistance, 1);
  EXPECT_TRUE(onLeft);
  point->DistPtLineXyz(start, start, squareDistance, onLeft);
  // A bar without length has no line to measure to, and -1 stands for that.
  EXPECT_EQ(squareDistance, -1);
}

TEST_F(PointTest, TrianglesAreRatedByShapeAndNormal) {
  const MekTessPoint* const origin = LayDiamond(PointInner);
  const struct {
    // The first corner is always the origin. Going from (0, 1) to (1, 0) is clockwise, hence
    // folded. The last two triangles have a height or a side of only 1e-4: they are rejected as
    // thin and as a needle without a configuration, but pass with one.
    MekMathPoint2D second, third;
    MekTessPoint::TriangleQuality unversioned, configured;
  } cases[] = {{{2, 0}, {1, std::sqrt(3)}, MekTessPoint::kTriangleGood, MekTessPoint::kTriangleGood},
               {{0, 1}, {1, 0}, MekTessPoint::kTriangleFolded, MekTessPoint::kTriangleFolded},
               {{1, 0}, {2, 0}, MekTessPoint::kTriangleThin, MekTessPoint::kTriangleThin},
               {{0, 0}, {2, 0}, MekTessPoint::kPointsCoincide, MekTessPoint::kPointsCoincide},
               {{2, 0}, {1, 1e-4}, MekTessPoint::kTriangleThin, MekTessPoint::kTriangleGood},
               {{2, 0}, {2, 1e-4}, MekTessPoint::kTriangleNeedle, MekTessPoint::kTriangleGood}};
  for (const Regime regime : {Regime::kNoConfiguration, Regime::kConfigured}) {
    EnterRegime(regime);
    for (const auto& test : cases) {
      // The rating must be the same whether or not evaluation is asked for.
      for (const bool evaluate : {false, true}) {
        MekTessTriangleMeasures measures;
        EXPECT_EQ(origin->Get3PointNormal(face.NewPoint(test.second, PointInner), face.NewPoint(test.third, PointInner),
                                          measures, evaluate),
                  regime == Regime::kConfigured ? test.configured : test.unversioned)
            << ToString(regime) << ", case " << &test - cases;
        if (&test == cases && regime == Regime::kNoConfiguration) {
          // The first case is equilateral with side 2: its shape rates as 1 and its squared height
          // is 3.
          EXPECT_NEAR(measures._Shape, 1, 1e-12);
          EXPECT_NEAR(measures._SquareHeight, 3, 1e-12);
        }
      }
    }
  }
}

// Two triangles either side of a diagonal lean away from the surface's normal by the same angle, one each way. The
// newest behaviour calls the pair folded as soon as their normals part by more than the fold angle; older runs want one
// of the triangles turned away from the surface as well.
TEST_F(PointTest, APairIsFoldedWhenItsNormalsPartByMoreThanTheFoldAngle) {
  const struct {
    double lean;  // in degrees
    bool folded;
  } cases[] = {{60, false}, {66, true}};
  for (const Regime regime : {Regime::kNoConfiguration, Regime::kConfigured}) {
    EnterRegime(regime);
    for (const auto& [lean, folded] : cases) {
      // The tips end up 0.3 from the shared bar, so this height tilts each triangle by `lean`. At
      // 60 degrees it is about 0.52 and the normals part by 120 degrees; at 66 they part by 132.
      // The fold angle lies between the two.
      const double height = 0.3 * std::tan(lean * MekPI / 180);
      PlaneFace pair;
      pair.AddTriangle({{0, -1}, {1, 0}, {-1, 0}});
      pair.AddTriangle({{1, 0}, {0, 1}, {-1, 0}});
      MekTessPoint *near = pair.FindPoint({0, -1}), *right = pair.FindPoint({1, 0}), *far = pair.FindPoint({0, 1}),
                   *left = pair.FindPoint({-1, 0});
      // Only positions in space change; in the parameter plane the pair stays flat and well
      // formed.
      near->SetXyz(MekMathPoint(0, -0.3, height).data());
      far->SetXyz(MekMathPoint(0, 0.3, height).data());
      MekTessQuadMeasures measures;
      const bool expected = folded && regime == Regime::kNoConfiguration;
      EXPECT_EQ(near->VerifNormTri(right, far, left, true, measures),
                expected ? MekTessPoint::kQuadFolded : MekTessPoint::kTriangleGood)
          << ToString(regime) << ", leaning " << lean;
    }
  }
}

// The far triangle of a pair is turned over in space, the near one is sound. The newest behaviour holds the far
// triangle against the pair only when asked to be strict; older runs always do.
TEST_F(PointTest, AFarTriangleTurnedOverCountsOnlyInAStrictRating) {
  const struct {
    Regime regime;
    bool strict;
    bool good;
  } cases[] = {{Regime::kNoConfiguration, false, true},
               {Regime::kNoConfiguration, true, false},
               {Regime::kConfigured, false, false}};
  for (const auto& [regime, strict, good] : cases) {
    EnterRegime(regime);
    PlaneFace pair;
    pair.AddTriangle({{0, -1}, {1, 0}, {-1, 0}});
    pair.AddTriangle({{1, 0}, {0, 1}, {-1, 0}});
    MekTessPoint *near = pair.FindPoint({0, -1}), *right = pair.FindPoint({1, 0}), *far = pair.FindPoint({0, 1}),
                 *left = pair.FindPoint({-1, 0});
    // Puts the far tip on the near side of the shared bar, which reverses the turn of that
    // triangle in space but not in the parameters.
    far->SetXyz(MekMathPoint(0, -0.5, 0).data());
    MekTessQuadMeasures measures;
    const MekTessPoint::TriangleQuality quality = near->VerifNormTri(right, far, left, strict, measures);
    EXPECT_EQ(quality == MekTessPoint::kTriangleGood, good)
        << ToString(regime) << (strict ? ", strict" : "") << ": " << static_cast<int>(quality);
  }
}

TEST_F(PointTest, MayMoveOnlyWithinItsNeighbours) {
  const MekTessPoint* const centre = LayDiamond(PointInner);
  // The rim is where |x| + |y| = 2: 0.9 + 0.9 = 1.8 lies within it and 1.1 + 1.1 = 2.2 beyond.
  EXPECT_TRUE(centre->IsOkToModifyXYZ(MekMathPoint(0.9, 0.9, 0).data()));
  EXPECT_FALSE(centre->IsOkToModifyXYZ(MekMathPoint(1.1, 1.1, 0).data()));
}

TEST_F(PointTest, DeletionIsFinalAndLeavesThePointReadable) {
  MekTessPoint* const centre = LayDiamond(PointInner);
  centre->Suppression();
  // Deleting again must have no effect. Had it released the point twice, both new points made
  // below could land in the same place.
  centre->Suppression();
  EXPECT_THROW(centre->GetFace(), MekTessInError);
  // The next point made takes over the storage of the deleted one, and the one after that does
  // not. The braces guarantee that the two are created from left to right.
  EXPECT_THAT((std::vector{Point(5, 5) == centre, Point(6, 6) == centre}), ElementsAre(true, false));
}

}  // namespace
