// The regrouping of finished triangles, by their triangulator and then by their face, and the edits that undo it.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tessellation/core/MekTessInfo.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"
#include "tests/support/Tiling.h"

using namespace MekTessTypes;

namespace {

// Round the origin, counter-clockwise.
const UvPolygon kRim = {{4, 0}, {3, 3}, {0, 4}, {-3, 3}, {-4, 0}};
constexpr double kRimTriangleArea = 6;

class StripsAndFansTest : public RegimeTest {
 protected:
  void AddTrianglesRoundOrigin(int count) {
    for (int index = 0; index < count; ++index) _Face.AddTriangle({{0, 0}, kRim[index], kRim[index + 1]});
  }

  void Regroup() {
    MekTessAssCont& triangles = *_Face.GetAssContTri();
    triangles.GetContourDeb()->GenFanStrip(_Face, _Face.GetTolerances(), AxisU, triangles.GetContourFin());
  }

  // A strip of unit squares along v = 0, from one u to another.
  MekTessAssCont* AddStrip(int from, int to) {
    MekTessAssCont* strip = _Face.CreateAssCont(AssContStripU);
    const double step = to > from ? 1 : -1, near = step > 0 ? 1 : 0, far = 1 - near;
    for (double u = from; u != to; u += step)
      _Face.AddPolygon({{u, near}, {u, far}, {u + step, far}, {u + step, near}}, ContourQuad, strip);
    return strip;
  }

  void AddLooseSquare(double u, double v) {
    _Face.AddTriangle({{u, v}, {u + 1, v}, {u + 1, v + 1}});
    _Face.AddTriangle({{u, v}, {u + 1, v + 1}, {u, v + 1}});
  }

  PlaneFace _Face;
};

TEST_P(StripsAndFansTest, ThreeOrFourTrianglesRoundOneApexAreAFan) {
  for (const int count : {3, 4}) {
    PlaneFace face;
    for (int index = 0; index < count; ++index) face.AddTriangle({{0, 0}, kRim[index], kRim[index + 1]});
    MekTessAssCont& triangles = *face.GetAssContTri();
    triangles.GetContourDeb()->GenFanStrip(face, face.GetTolerances(), AxisU, triangles.GetContourFin());
    EXPECT_EQ(CountGroups(face, AssContFan), 1) << count;
    EXPECT_EQ(CountContours(face, ContourFanTriangle), count) << count;
    EXPECT_TRUE(Tiles(face, count * kRimTriangleArea)) << count;
  }
}

TEST_P(StripsAndFansTest, TwoAreAQuadrangleAndOneWithAFictitiousCornerStaysLoose) {
  AddTrianglesRoundOrigin(3);
  _Face.FindPoint(kRim[3])->SetType(PointFictitious);
  Regroup();
  EXPECT_EQ(CountContours(_Face, ContourQuad), 1);
  EXPECT_EQ(CountContours(_Face, ContourTriangle), 1);
  EXPECT_TRUE(Tiles(_Face, 3 * kRimTriangleArea));
}

// A triangle that the clean-up will still change joins no fan: one with a corner on a degenerate bar, or with a bar
// that bridges a gap or stands for a degenerate edge. Of three round one apex, two are then left.
TEST_P(StripsAndFansTest, ATriangleWithADegenerateCornerOrBarJoinsNoFan) {
  const struct {
    TypePoint corner;
    TypeBarre rim;
  } cases[] = {{PointOnDegenerateBar, BarreBoundary}, {PointEdge, BarreClosing}, {PointEdge, BarreDegenerate}};
  for (const auto& [corner, rim] : cases) {
    PlaneFace face;
    for (int index = 0; index < 3; ++index) face.AddTriangle({{0, 0}, kRim[index], kRim[index + 1]});
    face.FindPoint(kRim[3])->SetType(corner);
    face.FindBar(kRim[2], kRim[3])->SetType(rim);
    MekTessAssCont& triangles = *face.GetAssContTri();
    triangles.GetContourDeb()->GenFanStrip(face, face.GetTolerances(), AxisU, triangles.GetContourFin());
    EXPECT_EQ(CountGroups(face, AssContFan), 0) << "corner " << corner << ", bar " << rim;
    EXPECT_TRUE(Tiles(face, 3 * kRimTriangleArea)) << "corner " << corner << ", bar " << rim;
  }
}

TEST_P(StripsAndFansTest, AZigzagIsOneStrip) {
  for (const double u : {0, 1, 2}) {
    _Face.AddTriangle({{u, 1}, {u, 0}, {u + 1, 1}});
    _Face.AddTriangle({{u + 1, 0}, {u + 1, 1}, {u, 0}});
  }
  Regroup();
  EXPECT_EQ(CountGroups(_Face, AssContStripV), 1);
  EXPECT_EQ(CountContours(_Face, ContourQuad), 3);
  EXPECT_TRUE(Tiles(_Face, 3));
}

// A pair is not joined across a grid line of the sweep's own direction, but is across one of the other direction.
TEST_P(StripsAndFansTest, APairAcrossALineOfTheSweepStaysLoose) {
  const struct {
    Axis axis;
    TypeBarre diagonal;
    int quadrangles;
  } cases[] = {{AxisU, BarreIsoU, 0}, {AxisU, BarreIsoV, 1}, {AxisV, BarreIsoV, 0}, {AxisV, BarreIsoU, 1}};
  for (const auto& [axis, type, quadrangles] : cases) {
    PlaneFace face;
    face.AddTriangle({{0, 0}, {1, -1}, {1, 1}});
    face.AddTriangle({{1, -1}, {2, 0}, {1, 1}});
    MekTessBarre* diagonal = face.FindBar({1, -1}, {1, 1});
    for (MekTessBarre* side : {diagonal, diagonal->GetBarreJum()}) side->SetType(type);
    MekTessAssCont& triangles = *face.GetAssContTri();
    triangles.GetContourDeb()->GenFanStrip(face, face.GetTolerances(), axis, triangles.GetContourFin());
    EXPECT_EQ(CountContours(face, ContourQuad), quadrangles) << "axis " << axis << ", bar type " << type;
    EXPECT_TRUE(Tiles(face, 2)) << "axis " << axis << ", bar type " << type;
  }
}

// The diagonal of a dart is unfit for a strip step, and so is the other one, which runs outside it: flipping to it
// would turn a triangle over.
TEST_P(StripsAndFansTest, APairThatIsNotConvexStaysLoose) {
  _Face.AddTriangle({{0, 0}, {4, -3}, {1, 0}});
  _Face.AddTriangle({{0, 0}, {1, 0}, {4, 3}});
  Regroup();
  EXPECT_EQ(CountContours(_Face, ContourTriangle), 2);
  EXPECT_TRUE(Tiles(_Face, 3));
  EXPECT_NE(_Face.FindBar({0, 0}, {1, 0}), nullptr);
}

TEST_P(StripsAndFansTest, StripsThatMeetHeadOnAreJoined) {
  AddStrip(0, 2);
  AddStrip(5, 2);
  // A lone quadrangle that is entered from the side.
  _Face.AddPolygon({{5, 0}, {6, 0}, {6, 1}, {5, 1}}, ContourQuad, _Face.CreateAssCont(AssContStripU));
  _Face.CreStrip();
  EXPECT_EQ(CountGroups(_Face, AssContStripU), 1);
  EXPECT_TRUE(Tiles(_Face, 6));
}

// The lone quadrangle is entered from below, so its strip has the diagonal from (6, 0) to (5, 1); the strip it joins
// enters it from the side, by the other diagonal. With its corner (6, 1) lifted off the plane, that one lies further
// than the sag from the surface, and runs of the newest behaviour leave the quadrangle out.
TEST_P(StripsAndFansTest, AStripLeavesOutAQuadrangleThatItsDiagonalWouldTakeFurtherFromTheSurface) {
  for (const double height : {0.0, 0.4}) {
    PlaneFace face;
    for (const auto& [from, to] : {std::pair{0, 2}, std::pair{5, 2}}) {
      MekTessAssCont* strip = face.CreateAssCont(AssContStripU);
      const double step = to > from ? 1 : -1, near = step > 0 ? 1 : 0, far = 1 - near;
      for (double u = from; u != to; u += step)
        face.AddPolygon({{u, near}, {u, far}, {u + step, far}, {u + step, near}}, ContourQuad, strip);
    }
    face.AddPolygon({{5, 0}, {6, 0}, {6, 1}, {5, 1}}, ContourQuad, face.CreateAssCont(AssContStripU));
    const double above[3] = {6, 1, height};
    face.FindPoint({6, 1})->SetXyz(above);
    face.CreStrip();
    const bool leftOut = GetParam() != Regime::kConfigured && height > 0;
    EXPECT_EQ(CountGroups(face, AssContStripU), leftOut ? 2 : 1) << "lifted " << height;
    EXPECT_TRUE(Tiles(face, 6)) << "lifted " << height;
  }
}

TEST_P(StripsAndFansTest, AStripGrowsAtBothEndsButIsClosedAtOnlyOne) {
  AddStrip(0, 2);
  AddLooseSquare(2, 0);
  AddLooseSquare(-1, 0);
  _Face.AddTriangle({{3, 0}, {4, 0}, {3, 1}});
  _Face.AddTriangle({{-1, 0}, {-1, 1}, {-2, 0}});
  _Face.CreStrip();
  EXPECT_EQ(CountContours(_Face, ContourStripTriangle), 1);
  EXPECT_GE(CountContours(_Face, ContourQuad), 3);
  EXPECT_TRUE(Tiles(_Face, 5));
}

TEST_P(StripsAndFansTest, AFanTakesInALoneQuadrangleAtEachEnd) {
  MekTessAssCont* fan = _Face.CreateAssCont(AssContFan);
  _Face.AddPolygon({{0, 0}, {1, 0}, {0, 1}}, ContourFanTriangle, fan);
  _Face.AddPolygon({{0, 0}, {0, 1}, {-1, 1}, {-1, 0}}, ContourQuad, _Face.CreateAssCont(AssContStripU));
  _Face.AddPolygon({{0, 0}, {0, -1}, {1, -1}, {1, 0}}, ContourQuad, _Face.CreateAssCont(AssContStripU));
  _Face.CreStrip();
  EXPECT_EQ(fan->NbContour(), 5);
  EXPECT_TRUE(Tiles(_Face, 2.5));
}

// The fan cuts a quadrangle that it takes in along the diagonal through its apex, here from (0, 0) to (-1, 1), where
// the quadrangle's strip had the diagonal from (0, 1) to (-1, 0). One corner is lifted off the plane. Runs of the
// newest behaviour leave the quadrangle out when the fan's diagonal would lie further than the sag (0.1) from the
// surface and further than the one it replaces.
TEST_P(StripsAndFansTest, AFanLeavesOutAQuadrangleThatItsDiagonalWouldTakeFurtherFromTheSurface) {
  const struct {
    MekMathPoint2D lifted;
    double height;
    bool strays;  // The fan's diagonal lies half the height off, the quadrangle's own a third or half of it.
  } cases[] = {{{-1, 1}, 0.4, true}, {{-1, 1}, 0.15, false}, {{-1, 0}, 0.4, false}};
  const bool weighs = GetParam() != Regime::kConfigured;
  for (const auto& [lifted, height, strays] : cases) {
    PlaneFace face;
    MekTessAssCont* fan = face.CreateAssCont(AssContFan);
    face.AddPolygon({{0, 0}, {1, 0}, {0, 1}}, ContourFanTriangle, fan);
    face.AddPolygon({{0, 0}, {0, 1}, {-1, 1}, {-1, 0}}, ContourQuad, face.CreateAssCont(AssContStripU));
    face.AddPolygon({{0, 0}, {0, -1}, {1, -1}, {1, 0}}, ContourQuad, face.CreateAssCont(AssContStripU));
    const double above[3] = {lifted[0], lifted[1], height};
    face.FindPoint(lifted)->SetXyz(above);
    face.CreStrip();
    const bool leftOut = weighs && strays;
    EXPECT_EQ(fan->NbContour(), leftOut ? 3 : 5) << lifted[0] << " lifted " << height;
    EXPECT_EQ(face.FindBar({0, 0}, {-1, 1}) || face.FindBar({-1, 1}, {0, 0}), !leftOut)
        << lifted[0] << " lifted " << height;
    EXPECT_TRUE(Tiles(face, 2.5)) << lifted[0] << " lifted " << height;
  }
}

// Beyond the end of a strip, a pair of loose triangles becomes one more quadrangle, unless the strip would cross a grid
// line of its own kind to reach it: the strip is then closed by one of the two.
TEST_P(StripsAndFansTest, AStripIsNotExtendedAcrossAGridLineOfItsOwnKind) {
  const struct {
    TypeAssCont strip;
    MekIsoParameter direction;
    TypeBarre gate;
    bool extended;
  } cases[] = {{AssContStripU, MekIsoParamU, BarreIsoV, false},
               {AssContStripU, MekIsoParamU, BarreIsoU, true},
               {AssContStripV, MekIsoParamU, BarreIsoU, false},
               {AssContStripV, MekIsoParamU, BarreIsoV, true},
               {AssContStripU, MekIsoParamV, BarreIsoV, false},
               {AssContStripV, MekIsoParamV, BarreIsoU, false},
               // One strip of its own takes the kind of the face's grid lines: at constant u, or at constant v on a
               // face whose lines run the other way.
               {AssContDegenerateStrip, MekIsoParamU, BarreIsoU, false},
               {AssContDegenerateStrip, MekIsoParamU, BarreIsoV, true},
               {AssContDegenerateStrip, MekIsoParamV, BarreIsoV, false},
               {AssContDegenerateStrip, MekIsoParamV, BarreIsoU, true}};
  for (const auto& [type, direction, gate, extended] : cases) {
    PlaneFace face;
    face.GetTessSurface()->ChangeDirection(direction);
    MekTessAssCont* strip = face.CreateAssCont(type);
    for (const double u : {0, 1}) face.AddPolygon({{u, 1}, {u, 0}, {u + 1, 0}, {u + 1, 1}}, ContourQuad, strip);
    face.AddTriangle({{2, 0}, {3, 0}, {3, 1}});
    face.AddTriangle({{2, 0}, {3, 1}, {2, 1}});
    for (MekTessBarre* side : {face.FindBar({2, 0}, {2, 1}), face.FindBar({2, 1}, {2, 0})}) side->SetType(gate);
    face.CreStrip();
    const std::string label = "strip " + std::to_string(type) + ", direction " + std::to_string(direction) +
                              ", bar type " + std::to_string(gate);
    EXPECT_EQ(CountContours(face, ContourQuad), extended ? 3 : 2) << label;
    EXPECT_EQ(CountContours(face, ContourStripTriangle), extended ? 0 : 1) << label;
    EXPECT_TRUE(Tiles(face, 3)) << label;
  }
}

// A fan grows at its end first, and there takes the whole ring of loose triangles round its apex.
TEST_P(StripsAndFansTest, AFanGrowsAtItsEndBeforeItsStart) {
  MekTessAssCont* fan = _Face.CreateAssCont(AssContFan);
  const UvPolygon rim = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
  MekTessContour* first = _Face.AddPolygon({{0, 0}, rim[0], rim[1]}, ContourFanTriangle, fan);
  for (int side = 1; side < 4; ++side) _Face.AddTriangle({{0, 0}, rim[side], rim[(side + 1) % 4]});
  _Face.CreStrip();
  EXPECT_EQ(fan->NbContour(), 4);
  EXPECT_EQ(fan->GetContourDeb(), first);
  EXPECT_TRUE(Tiles(_Face, 8));
}

TEST_P(StripsAndFansTest, AQuadrangleKeepsItsDiagonalWhenTheOtherWouldMakeAFlatTriangle) {
  AddStrip(0, 2);
  _Face.AddPolygon({{2, 0}, {3, 2}, {2, 2}, {2, 1}}, ContourQuad, _Face.CreateAssCont(AssContStripU));
  _Face.CreStrip();
  EXPECT_TRUE(Tiles(_Face, 3));
}

TEST_P(StripsAndFansTest, TheTrianglesAtTheCornersOfAFaceBecomeFansOfThreeOrMore) {
  const SheetPlan plan = {.outer = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}},
                          .holes = {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}}};
  const SampleBody sheet = MakeSheet(plan);
  MekTessSettings settings(0.1);
  settings.SetOutputMode(MekTessOutputTriangles);
  const SteppedRun run(sheet, settings);
  MekTessFace& face = run.Face();
  face.Run();
  ASSERT_EQ(CountGroups(face, AssContFan), 0);

  face.CreFan();
  EXPECT_GT(CountGroups(face, AssContFan), 0);
  EXPECT_TRUE(Tiles(face, plan.Area()));
  face.CreStrip();
  EXPECT_TRUE(Tiles(face, plan.Area()));
  for (const MekTessAssCont* group : face.Groups())
    EXPECT_TRUE(group->GetType() != AssContFan || group->NbContour() >= 3);
}

// The fans are gathered round the first point of each edge contour, but not where the contour starts, or the one
// before it ends, with a bar that stands for a degenerate edge. The step cuts each edge into several bars, so that the
// bar before an entry bar is never one.
TEST_P(StripsAndFansTest, NoFanIsGatheredNextToADegenerateEdgeBar) {
  enum class Marked { kNothing, kEntryBar, kBarBefore };
  const SheetPlan plan = {.outer = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}},
                          .holes = {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}}};
  const SampleBody sheet = MakeSheet(plan);
  for (const Marked marked : {Marked::kNothing, Marked::kEntryBar, Marked::kBarBefore}) {
    MekTessSettings settings(0.1, 1);
    settings.SetOutputMode(MekTessOutputTriangles);
    const SteppedRun run(sheet, settings);
    MekTessFace& face = run.Face();
    face.Run();
    if (marked != Marked::kNothing)
      for (const MekTessDomain& domain : face.EdgeDomains())
        for (int index = 0; index < domain._NbEdges; ++index) {
          MekTessBarre* entry = domain._EdgeContours[index]->GetBarre();
          (marked == Marked::kEntryBar ? entry : entry->GetBarrePrec())->SetType(BarreFolded);
        }
    face.CreFan();
    EXPECT_EQ(CountGroups(face, AssContFan) > 0, marked == Marked::kNothing) << static_cast<int>(marked);
  }
}

TEST_P(StripsAndFansTest, WhenOnlyStripsAreWantedNothingElseIsLeft) {
  for (const bool mayBeDegenerate : {true, false}) {
    MekTessSwitches::StripesNonDegen = !mayBeDegenerate;
    for (unsigned seed = 0; seed < 200; ++seed) {
      std::mt19937 random(seed);
      const UvPolygon polygon = RandomPolygon(random, 20, 10);
      PlaneFace face;
      MekTessInfo::_TessOutputMode = MekTessOutputStripes;
      face.AddDomain(polygon);
      face.AddEdgeContours();
      Triangulate(face, MekIsoParamU);
      face.CreStrip();
      ASSERT_TRUE(Tiles(face, AreaOf(polygon))) << ToString(polygon);
      ASSERT_EQ(CountContours(face, ContourTriangle) + CountContours(face, ContourFanTriangle), 0);
      ASSERT_TRUE(mayBeDegenerate || CountContours(face, ContourDegenerateStripTriangle) == 0);
    }
  }
}

// When only strips are wanted, the sweep zigzags over a convex cell, from a bar that it shares with a neighbour to the
// opposite one, so that the strips of cells side by side run on into each other.
TEST_P(StripsAndFansTest, WhenOnlyStripsAreWantedCellsSideBySideMakeFewStrips) {
  const struct {
    const char* name;
    std::vector<UvPolygon> cells;
    int strips;
  } cases[] = {
      {"hexagons",
       {{{0, 0}, {4, -1}, {6, 0}, {6, 4}, {4, 5}, {0, 4}}, {{6, 0}, {10, 1}, {12, 2}, {12, 3}, {10, 4}, {6, 4}}},
       1},
      {"rectangles with points on their sides",
       {{{0, 0}, {3, 0}, {6, 0}, {6, 2}, {6, 4}, {3, 4}, {0, 4}, {0, 2}},
        {{6, 0}, {9, 0}, {12, 0}, {12, 2}, {12, 4}, {9, 4}, {6, 4}, {6, 2}}},
       2},
  };
  for (const auto& [name, cells, strips] : cases) {
    PlaneFace face;
    MekTessInfo::_TessOutputMode = MekTessOutputStripes;
    double area = 0;
    for (const UvPolygon& cell : cells) {
      face.AddPolygon(cell);
      area += AreaOf(cell);
    }
    face.AddEdgeContours();
    Triangulate(face, MekIsoParamU);
    face.CreStrip();
    ASSERT_TRUE(Tiles(face, area)) << name;
    int made = 0;
    for (const MekTessAssCont* group : face.Groups()) made += IsStrip(group->GetType());
    EXPECT_EQ(made, strips) << name;
  }
}

// --- Flips ---

TEST_P(StripsAndFansTest, FlippingTwiceRestoresTheDiagonal) {
  AddLooseSquare(0, 0);
  MekTessBarre* diagonal = _Face.FindBar({0, 0}, {1, 1});
  for (const MekMathPoint2D corner : {MekMathPoint2D(1, 0), MekMathPoint2D(1, 1)}) {
    EXPECT_EQ(diagonal->GetContour()->InvTriangle(diagonal), MekTessContour::kFlipped);
    EXPECT_NE(diagonal->EndAt(_Face.FindPoint(corner)), NeitherEnd);
    EXPECT_TRUE(Tiles(_Face, 1));
  }
  MekTessBarre* side = _Face.FindBar({0, 0}, {1, 0});
  EXPECT_EQ(side->GetContour()->InvTriangle(side), MekTessContour::kNoTwin);
}

// The flipped diagonal runs another way, and neither it nor its twin may keep the direction that was known before.
TEST_P(StripsAndFansTest, AFlippedDiagonalForgetsItsDirection) {
  AddLooseSquare(0, 0);
  MekTessBarre* diagonal = _Face.FindBar({0, 0}, {1, 1});
  const double tolerance = _Face.GetTolerances().GetMinDeltaUV();
  double before = 0;
  ASSERT_TRUE(diagonal->Angle(Forward, tolerance, before));
  ASSERT_EQ(diagonal->GetContour()->InvTriangle(diagonal), MekTessContour::kFlipped);
  MekTessBarre fresh(0, BarreInner, diagonal->GetPoint1(), diagonal->GetPoint2(), diagonal->GetContour());
  double expected = 0, after = 0, twinAfter = 0;
  ASSERT_TRUE(fresh.Angle(Forward, tolerance, expected));
  ASSERT_NE(expected, before);
  ASSERT_TRUE(diagonal->Angle(Forward, tolerance, after));
  ASSERT_TRUE(diagonal->GetBarreJum()->Angle(Forward, tolerance, twinAfter));
  EXPECT_EQ(after, expected);
  EXPECT_EQ(twinAfter, MekTessBarre::OppositeAngle(expected));
}

TEST_P(StripsAndFansTest, AFlipTakesItsTwoQuadranglesOutOfTheirStrip) {
  AddStrip(0, 5);
  MekTessBarre* rung = _Face.FindBar({2, 0}, {2, 1});
  EXPECT_EQ(rung->GetContour()->InvTriangle(rung), MekTessContour::kFlipped);
  EXPECT_EQ(CountContours(_Face, ContourTriangle), 4);
  EXPECT_EQ(CountGroups(_Face, AssContStripU), 2);
  EXPECT_TRUE(Tiles(_Face, 5));
}

TEST_P(StripsAndFansTest, TwoTrianglesOnTheSamePointsGoAndTheirNeighboursMeet) {
  // A flap, too thin to count as clockwise, stands between the two halves of a square.
  const MekMathPoint2D tip(0.5, 0.5001);
  _Face.AddTriangle({{0, 0}, {1, 0}, {1, 1}});
  MekTessContour* flap = _Face.AddTriangle({{1, 1}, tip, {0, 0}});
  MekTessBarre* base = _Face.FindBar({0, 0}, {1, 1});
  MekTessContour* back = _Face.AddTriangle({{0, 0}, tip, {1, 1}});
  MekTessContour* upper = _Face.AddTriangle({{0, 0}, {1, 1}, {0, 1}});
  MakeTwins(base, _Face.GetAssContTri()->GetContourDeb()->GetBarre()->GetBarrePrec());
  MakeTwins(back->GetBarre()->GetBarrePrec(), upper->GetBarre());

  EXPECT_EQ(flap->SupTrianIden(base), MekTessContour::kNotIdentical);
  EXPECT_EQ(flap->SupTrianIden(flap->GetBarre()->GetBarreSuiv()), MekTessContour::kPairRemoved);
  EXPECT_EQ(_Face.FindPoint(tip), nullptr);
  EXPECT_NE(upper->GetBarre()->GetBarreJum(), nullptr);
  EXPECT_TRUE(Tiles(_Face, 1));
}

INSTANTIATE_FOR_ALL_REGIMES(StripsAndFansTest);

}  // namespace
