// What is found out about a contour before it is triangulated, and the repairs that go with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "tessellation/contour/MekTessContourChangeObserver.h"
#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessSettings.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/RunState.h"
#include "tests/support/Tiling.h"

using namespace MekTessTypes;

namespace {

const UvPolygon kRectangle = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
// Monotone along u, but not along v.
const UvPolygon kNotch = {{0, 0}, {6, 0}, {6, 6}, {3, 2}, {0, 6}};

class AnalysisTest : public RegimeTest {
 protected:
  CvxContour Convexity(MekTessContour* contour) { return contour->GetConvexite(_Face.GetTolerances(), _Status); }

  int Analyse(MekTessContour* contour, Axis axis) {
    bool vanished;
    return contour->TrianDecExt(_Face, _Face.GetTolerances(), _Iterator, axis, _Lowest, _Highest, vanished, _Next);
  }

  // Whether the diagonal between two corners of the contour may be added.
  bool IsInner(MekTessContour* contour, const MekMathPoint2D& from, const MekMathPoint2D& to,
               MekTessContourChangeObserver* observers = nullptr) {
    MekTessBarre *beforeStart = nullptr, *afterEnd = nullptr;
    for (MekTessBarre* bar : contour->Bars()) {
      if (bar->GetPoint2()->PositionUv() == from) beforeStart = bar;
      if (bar->GetPoint1()->PositionUv() == to && !afterEnd) afterEnd = bar;
    }
    MekTessBarre diagonal(0, BarreInner, beforeStart->GetPoint2(), afterEnd->GetPoint1(), contour);
    bool inside;
    _Status = contour->BarreInterne(&diagonal, afterEnd, beforeStart, _Face.GetTolerances(), _Iterator,
                                    _Face.Container().GetIntersComputer(), MekTessContour::kTestAtBothEnds, inside,
                                    false, nullptr, observers);
    return inside;
  }

  int Repair(const MekMathPoint2D& start, const MekMathPoint2D& tip) {
    MekTessBarre* arriving = _Face.FindBar(start, tip);
    return arriving->GetContour()->RemoveBarreConf(_Face, _Face.GetTolerances(), arriving, arriving->GetBarreSuiv(),
                                                   _Removed);
  }

  void MoveOnto(const MekMathPoint2D& point, const MekMathPoint2D& place) {
    _Face.FindPoint(point)->SetType(PointInner);
    _Face.FindPoint(point)->SetUv(place.data());
  }

  PlaneFace _Face;
  MekTessContourPtIterator _Iterator;
  MekTessBarre* _Lowest = nullptr;
  MekTessBarre* _Highest = nullptr;
  MekTessContour* _Next = nullptr;
  int _Status = -1;
  bool _Removed = false;
};

TEST_P(AnalysisTest, TellsConvexFromConcave) {
  EXPECT_EQ(Convexity(_Face.AddPolygon({{10, 0}, {12, 0}, {14, 0}, {14, 2}, {10, 2}})), CvxConvex);
  EXPECT_EQ(Convexity(_Face.AddPolygon(kNotch)), CvxConcave);
  EXPECT_EQ(_Status, MekTessContour::kContourUnchanged);
}

TEST_P(AnalysisTest, ConvexityRemovesABarWithoutLength) {
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {4, 0}, {4, 1}, {4, 2}, {0, 2}});
  MoveOnto({4, 1}, {4, 2});
  EXPECT_EQ(Convexity(contour), CvxConvex);
  EXPECT_EQ(_Status, MekTessContour::kContourChanged);
  EXPECT_EQ(contour->NbBarre(), 4);
  EXPECT_TRUE(IsSound(_Face));
}

TEST_P(AnalysisTest, ConvexityCutsOffAPointThatIsOffItsSurface) {
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {4, 0}, {5, 1}, {4, 2}, {0, 2}});
  _Face.FindPoint({5, 1})->SetType(PointOffSurface);
  Convexity(contour);
  // The cut leaves the status alone: the walk goes on over the rest of the contour.
  EXPECT_EQ(_Status, MekTessContour::kContourUnchanged);
  EXPECT_EQ(TakeCensus(_Face).finishedArea, GetParam() != Regime::kConfigured ? 1 : 0);
  EXPECT_EQ(contour->GetConvexite(), CvxConvex);
  EXPECT_TRUE(IsSound(_Face));
}

// A spike goes out from a point off the surface and comes back to it. Where it comes back, cutting the point off
// would cut across the spike's fold, so under the fix that corner is passed over, and the point is cut off from its
// other side first; below the fix the walk cuts at the fold at once.
TEST_P(AnalysisTest, APointOffTheSurfaceIsNotCutOffAtTheFootOfASpikeUnderTheFix) {
  const MekMathPoint2D tip(2, 1), foot(2, 2), beyond(0, 2);
  MekTessContour* contour = _Face.AddPolygon({tip, foot, beyond, {0, 0}, {4, 0}, {4, 2}, foot});
  _Face.FindPoint(foot)->SetType(PointOffSurface);
  Convexity(contour);
  EXPECT_TRUE(IsSound(_Face));
  const MekTessContour* firstCut = _Face.GetAssContTri()->GetContourFin();
  ASSERT_EQ(firstCut == nullptr, GetParam() == Regime::kConfigured);
  if (!firstCut) return;
  bool isAtFold = false;
  for (const MekTessBarre* bar : firstCut->Bars()) isAtFold |= bar->GetPoint1()->PositionUv() == beyond;
  EXPECT_EQ(isAtFold, GetParam() == Regime::kNoConfiguration);
}

// No repair takes out the fold at the tip of a crack that ends at a vertex. The fold keeps its angle, which is no
// reflex corner; but the newest behaviour counts it as one all the same, so that ear cutting, which keeps such a tip,
// gets the contour rather than the monotone sweep, which would lose the vertex.
TEST_P(AnalysisTest, AFoldThatStaysIsReflexInTheNewestBehaviourOnly) {
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 1}, {2, 4}, {0, 4}});
  _Face.FindPoint({2, 1})->SetType(PointVertex);
  const bool isNewest = GetParam() != Regime::kConfigured;
  EXPECT_EQ(Convexity(contour), isNewest ? CvxConcave : CvxConvex);
  EXPECT_EQ(_Status, MekTessContour::kContourUnchanged);
  if (!isNewest) return;
  // No ear at the tip passes the inner-bar test, so ear cutting leaves the corners there as a piece.
  Triangulate(_Face, MekIsoParamU);
  EXPECT_TRUE(TilesLeavingPieces(_Face, 16));
  EXPECT_NE(_Face.FindBar({2, 4}, {2, 1}), nullptr);
}

// The two sides of a crack narrower than the tolerance are confused, or even folded, and no repair can take out the
// vertex at its tip. Below the fix such a pair counts as a fold, whose angle is no reflex corner; under it the pair is
// judged by its angle.
TEST_P(AnalysisTest, AConfusedPairThatStaysIsJudgedByItsAngleOnlyUnderTheFix) {
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {4, 0}, {4, 4}, {2 + 1e-5, 4}, {2, 1}, {2, 4}, {0, 4}});
  _Face.FindPoint({2, 1})->SetType(PointVertex);
  EXPECT_EQ(Convexity(contour), GetParam() == Regime::kLocal ? CvxConcave : CvxConvex);
  EXPECT_EQ(contour->NbBarre(), 7);
  EXPECT_TRUE(IsSound(_Face));
}

TEST_P(AnalysisTest, TheExtremeBarsEndTheirFlatRuns) {
  MekTessContour* contour = _Face.AddPolygon({{2, 0}, {4, 5e-4}, {4, 2}, {2, 2}, {0, 2}, {0, 0}});
  EXPECT_EQ(Analyse(contour, AxisV), 0);
  EXPECT_EQ(_Highest->GetPoint2()->PositionUv(), MekMathPoint2D(0, 2));
  const bool snaps = GetParam() == Regime::kConfigured;
  EXPECT_EQ(_Lowest->GetPoint2()->PositionUv(), MekMathPoint2D(4, snaps ? 0 : 5e-4));
}

// A face meshed alone without configuration fails every generation level, but it does not snap a point near the
// extreme level either: the snap moves the point in (u, v) and not in space. A configuration older than the newest
// behaviour still snaps it.
using LocalAnalysis = RunStateTest;

TEST_F(LocalAnalysis, OnlyAnOlderConfigurationSnapsAPointNearTheLowestLevel) {
  MekTessInfo::SetLocalTessellation(kLocalFaceByFace);
  for (const bool older : {false, true}) {
    if (older) UseLevel(MekRIXVersionLevel_Tess_0004_LVL1);
    PlaneFace face;
    MekTessContour* contour = face.AddPolygon({{2, 0}, {4, 5e-4}, {4, 2}, {2, 2}, {0, 2}, {0, 0}});
    MekTessBarre *lowest = nullptr, *highest = nullptr;
    bool vanished = false;
    contour->BarreExtreme(AxisV, face.GetTolerances().GetMinDeltaUV(), lowest, highest, vanished);
    EXPECT_NE(face.FindPoint({4, older ? 0 : 5e-4}), nullptr) << older;
  }
}

// A chain that ends in a run of bars level within the tolerance has no turn in that run, however the bars wiggle: the
// newest behaviour looks for turns only up to the run, and the contour stays whole.
TEST_P(AnalysisTest, AWiggleInAFlatRunAtTheEndOfAChainIsNoTurn) {
  const double wiggle = 0.5 * _Face.GetTolerances().GetMinDeltaUV();
  const UvPolygon cases[] = {
      {{2, 0}, {4, 0}, {4, 2}, {3, 2 - wiggle}, {2, 2}, {1, 2 - wiggle}, {0, 2}, {0, 0}},
      {{2, 0}, {4, 0}, {4, 2}, {3, 2 + wiggle}, {2, 2}, {1, 2 + wiggle}, {0, 2}, {0, 0}},
      {{0, 0}, {1, wiggle}, {2, 0}, {3, wiggle}, {4, 0}, {4, 2}, {0, 2}},
      {{0, 0}, {1, -wiggle}, {2, 0}, {3, -wiggle}, {4, 0}, {4, 2}, {0, 2}},
  };
  for (const UvPolygon& polygon : cases) {
    PlaneFace face;
    MekTessContour* contour = face.AddPolygon(polygon);
    MekTessBarre *lowest = nullptr, *highest = nullptr;
    MekTessContour* next = nullptr;
    bool vanished = false;
    EXPECT_EQ(contour->TrianDecExt(face, face.GetTolerances(), _Iterator, AxisV, lowest, highest, vanished, next), 0);
    EXPECT_EQ(next, nullptr) << ToString(polygon);
    EXPECT_EQ(contour->NbBarre(), static_cast<int>(polygon.size())) << ToString(polygon);
  }
}

TEST_P(AnalysisTest, MarksAMonotoneContourAndSplitsAnother) {
  MekTessContour* contour = _Face.AddPolygon(kNotch);
  MekTessContour* other = _Face.AddPolygon({{10, 0}, {11, 0}, {10, 1}});
  EXPECT_EQ(Analyse(contour, AxisU), 0);
  EXPECT_EQ(contour->GetConvexite(), CvxMonotoneU);
  EXPECT_EQ(_Next, other);

  contour->SetConvexite(CvxUnknown);
  EXPECT_EQ(Analyse(contour, AxisV), 0);
  EXPECT_EQ(_Next, contour->GetContourSuiv());
  EXPECT_EQ(_Next->GetContourSuiv(), other);
  EXPECT_EQ(SignedAreaUv(*contour) + SignedAreaUv(*_Next), AreaOf(kNotch));
  EXPECT_TRUE(_Face.FindBar({3, 2}, {0, 0}) || _Face.FindBar({3, 2}, {6, 0}));
  EXPECT_TRUE(IsSound(_Face));
}

TEST_P(AnalysisTest, ATurningPointThatTouchesTheOtherSideIsMergedWithIt) {
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {3, 2}, {6, 0}, {6, 6}, {3, 2 + 1e-6}, {0, 6}});
  _Face.AddEdgeContours();
  for (MekTessPoint* point : _Face.Points()) point->SetType(PointInner);
  Analyse(contour, AxisV);
  EXPECT_EQ(contour->NbBarre(), 3);
  EXPECT_EQ(_Next->NbBarre(), 3);
  EXPECT_TRUE(IsSound(_Face));
}

// A contour has no extent along the axis when its lowest bar is flat and the next one, the highest, ends level with its
// start. The sweep then turns to the other axis, and throws when there is none either. The extreme bars of the newest
// behaviour end their flat runs, so that even a speck has its highest bar farther on.
TEST_P(AnalysisTest, TheSweepTurnsWhenAContourHasNoExtent) {
  if (GetParam() != Regime::kNoConfiguration) return;  // The others snap such contours flat, or refuse their diagonals.
  MekTessContour* sliver = _Face.AddPolygon({{0, 0}, {5e-4, 0}, {5e-4, 1}, {0, 1}});
  EXPECT_EQ(sliver->TrianMono(_Face, _Face.GetTolerances(), AxisU, *_Face.GetAssContTri()), 0);
  EXPECT_TRUE(Tiles(_Face, 5e-4));
  MekTessContour* speck = _Face.AddPolygon({{9, 0}, {9 + 1e-8, 0}, {9 + 1e-8, 1e-8}, {9, 1e-8}});
  EXPECT_NO_THROW(speck->TrianMono(_Face, _Face.GetTolerances(), AxisU, *_Face.GetAssContTri()));
  EXPECT_TRUE(IsSound(_Face));
}

// Across this sliver every bar of the top chain is flat within the tolerance. Swept along v, the sweep is left with a
// flat run from its current bar to the other chain, and says so, rather than giving up, so that ear cutting takes the
// rest as it stands.
TEST_P(AnalysisTest, ASweepLeftWithAFlatRunToTheOtherChainSaysSo) {
  if (GetParam() != Regime::kNoConfiguration) return;  // The other regimes sweep this sliver whole.
  MekTessContour* sliver = _Face.AddPolygon({{0, 0}, {4, 0}, {3, 1e-7}, {2, 2e-7}, {1, 1e-7}});
  _Face.AddEdgeContours();
  int change = 0;
  sliver->GetConvexite(_Face.GetTolerances(), change);
  EXPECT_EQ(sliver->TrianMono(_Face, _Face.GetTolerances(), AxisV, *_Face.GetAssContTri()), 25);
  EXPECT_FALSE(sliver->IsRemoved());
}

// --- Diagonals ---

TEST_P(AnalysisTest, ADiagonalMustStayInside) {
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {3, 0}, {6, 0}, {6, 6}, {3, 3}, {0, 6}});
  EXPECT_TRUE(IsInner(contour, {3, 3}, {3, 0}));
  EXPECT_TRUE(IsInner(contour, {6, 6}, {3, 0}));
  EXPECT_FALSE(IsInner(contour, {0, 6}, {6, 6})) << "outside";
  EXPECT_FALSE(IsInner(contour, {0, 0}, {6, 0})) << "along two bars";
  EXPECT_FALSE(IsInner(contour, {6, 6}, {0, 0})) << "along a bar and through a corner";

  MekTessContour* notched = _Face.AddPolygon({{10, 0}, {16, 0}, {16, 6}, {14, 6}, {13, 1}, {12, 6}, {10, 6}});
  EXPECT_FALSE(IsInner(notched, {10, 0}, {16, 6})) << "across the notch";
}

// Next to a bar shorter than the tolerance the tests at the ends are lenient, so a diagonal that lies along the chain
// that it would cut off, within the tolerance, is refused by a test of that chain. A little farther off, it is inside.
// A configured run takes a chain for straight only where it folds back exactly.
TEST_P(AnalysisTest, ADiagonalAlongTheChainThatItCutsOffIsRefused) {
  const double tolerance = _Face.GetTolerances().GetMinDeltaUV();
  for (const double offset : {1.3, 3.0}) {
    PlaneFace face;
    MekTessContour* contour =
        face.AddPolygon({{0, 0}, {2 - 2 * tolerance, -offset * tolerance}, {2, 0}, {2, 2}, {0, 2}});
    MekTessBarre *beforeStart = face.FindBar({0, 2}, {0, 0}), *afterEnd = face.FindBar({2, 0}, {2, 2});
    MekTessBarre diagonal(0, BarreInner, beforeStart->GetPoint2(), afterEnd->GetPoint1(), contour);
    bool inside = false;
    EXPECT_EQ(contour->BarreInterne(&diagonal, afterEnd, beforeStart, face.GetTolerances(), _Iterator,
                                    face.Container().GetIntersComputer(), MekTessContour::kTestAtBothEnds, inside,
                                    false, nullptr, nullptr),
              MekTessContour::kInnerBarTested);
    EXPECT_EQ(inside, offset > 2 || GetParam() == Regime::kConfigured) << offset;
  }
}

// A diagonal that arrives along the bar before its end does not leave that end inside the contour, even where that bar
// lies along a pole and so is spared the test for bars lying over each other. Here that bar rises by less than the
// tolerance: a configured run snaps it level, and the diagonal then arrives exactly along it. The newest behaviour
// keeps its slope, and sees the diagonal arrive well inside the corner.
TEST_P(AnalysisTest, ADiagonalAlongTheBarBeforeItsEndIsRefused) {
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {0.5, -1}, {1, -5e-4}, {2, 0}, {2, 2}, {0, 2}});
  _Face.FindBar({1, -5e-4}, {2, 0})->SetType(BarreDegenerate);
  EXPECT_EQ(IsInner(contour, {0, 0}, {2, 0}), GetParam() != Regime::kConfigured);
  EXPECT_EQ(_Status, MekTessContour::kInnerBarTested);
}

// On a curved face the diagonal in (u, v) and the chord in space part. An inner vertex that lies on the chord in space
// is met, though in (u, v) it lies well off the diagonal.
TEST_P(AnalysisTest, ADiagonalMustMissAnInnerVertexInSpace) {
  MekTessContour* contour = _Face.AddDomain({{0, 0}, {8, 0}, {8, 8}, {0, 8}});
  _Face.AddInnerPoint(contour, {3, 6})->GetBarre()->GetPoint1()->SetXyz(MekMathPoint(2, 2, 0).data());
  EXPECT_FALSE(IsInner(contour, {0, 0}, {8, 8}));
  EXPECT_TRUE(IsInner(contour, {8, 0}, {0, 8}));
}

TEST_P(AnalysisTest, ADiagonalMustMissWhatLiesInTheContour) {
  MekTessContour* contour = _Face.AddDomain({{0, 0}, {4, -1}, {8, 0}, {8, 8}, {4, 9}, {0, 8}});
  _Face.AddInnerPoint(contour, {2, 2.0005});
  _Face.AddHole(contour, {{6.5, 0.5}, {6.5, 2}, {7.5, 1}});
  EXPECT_TRUE(IsInner(contour, {4, -1}, {4, 9}));
  EXPECT_FALSE(IsInner(contour, {0, 0}, {8, 8}));
  EXPECT_FALSE(IsInner(contour, {8, 0}, {0, 8}));
}

TEST_P(AnalysisTest, TestingADiagonalAnnouncesTheEmptyBarsThatItRemoves) {
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {1, 0}, {4, 0}, {4, 4}, {0, 4}});
  MekTessBarre *first = contour->GetBarre(), *last = first->GetBarrePrec(), *second = first->GetBarreSuiv();
  MoveOnto({1, 0}, {0, 0});
  MekTessContourBarreWatcher watcher(first, last);
  EXPECT_TRUE(IsInner(contour, {4, 4}, {0, 0}, &watcher));
  EXPECT_EQ(first, second);
  EXPECT_TRUE(IsSound(_Face));
}

// --- Folds ---

TEST_P(AnalysisTest, AContourThatOnlyGoesOutAndBackIsDeleted) {
  _Face.AddPolygon({{0, 0}, {1, 0}});
  const bool merges = GetParam() == Regime::kLocal;
  EXPECT_EQ(Repair({0, 0}, {1, 0}), merges ? MekTessContour::kSpikeDeleted : MekTessContour::kFoldRepaired);
  EXPECT_TRUE(_Removed);
  EXPECT_TRUE(IsSound(_Face));
}

TEST_P(AnalysisTest, ASpikeGoesUnlessTheNormalOfItsTriangleIsAskedFor) {
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 1}, {2, 4}, {0, 4}});
  _Face.FindPoint({2, 1})->SetType(PointInner);
  EXPECT_EQ(contour->ChercBarreConf(_Face, _Face.GetTolerances(), 1, _Removed), 1);
  EXPECT_FALSE(_Removed);
  EXPECT_EQ(contour->NbBarre(), GetParam() == Regime::kNoConfiguration ? 7 : 5);
  EXPECT_TRUE(IsSound(_Face));
}

TEST_P(AnalysisTest, AFoldOfUnequalBarsIsCutOffWhileTheConvexityIsComputed) {
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {8, 0}, {4, 1e-7}, {4, 4}, {0, 4}});
  const bool cuts = GetParam() != Regime::kNoConfiguration;
  Convexity(contour);
  EXPECT_EQ(contour->NbBarre(), cuts ? 4 : 5);
  EXPECT_EQ(TakeCensus(_Face).triangles, cuts ? 1 : 0);
  EXPECT_TRUE(IsSound(_Face));
}

// A face thinner than ten tolerances has no room for the thin triangle that cuts a fold off, so the older repair
// leaves its folds alone. The repair that merges points has no such rule.
TEST_P(AnalysisTest, TheOlderRepairLeavesTheFoldsOfAThinFaceAlone) {
  for (const bool thin : {false, true}) {
    PlaneFace face;
    if (thin) face.SetFine(MekTessFace::kThinInV);
    MekTessContour* contour = face.AddPolygon({{0, 0}, {8, 0}, {4, 1e-7}, {4, 4}, {0, 4}});
    MekTessBarre* arriving = face.FindBar({0, 0}, {8, 0});
    bool removed = false;
    const int result =
        contour->RemoveBarreConf(face, face.GetTolerances(), arriving, arriving->GetBarreSuiv(), removed);
    if (thin && GetParam() != Regime::kLocal) {
      EXPECT_EQ(result, MekTessContour::kFoldKept);
      EXPECT_EQ(contour->NbBarre(), 5);
    } else if (GetParam() == Regime::kConfigured) {
      EXPECT_EQ(result, MekTessContour::kFoldRepaired);
      EXPECT_EQ(contour->NbBarre(), 4);
    }
    EXPECT_TRUE(IsSound(face)) << thin;
  }
}

TEST_P(AnalysisTest, AShortBarOfAFoldIsMergedIntoThePointThatMustStay) {
  if (GetParam() != Regime::kLocal) return;  // Only local runs merge.
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, {4, 0}, {3.9995, 1e-4}, {4, 4}, {0, 4}});
  _Face.AddPolygon({{3.9995, 1e-4}, {4, 0}, {8, 0}, {8, 4}, {4, 4}});
  _Face.AddEdgeContours();
  _Face.FindPoint({3.9995, 1e-4})->SetType(PointInner);
  EXPECT_EQ(Repair({0, 0}, {4, 0}), MekTessContour::kFoldRepaired);
  EXPECT_EQ(contour->NbBarre(), 4);
  EXPECT_NE(_Face.FindBar({4, 0}, {4, 4}), nullptr);
  EXPECT_TRUE(IsSound(_Face));
}

// A point at a gap is a copy of the point across the gap, and the model loses nothing with it: of a short bar of a
// fold between it and a free inner point, the inner point stays.
TEST_P(AnalysisTest, AShortBarOfAFoldGivesUpItsPointAtAGapFirst) {
  if (GetParam() != Regime::kLocal) return;  // Only local runs merge.
  const MekMathPoint2D gap(4, 0), inner(3.9995, 1e-4);
  MekTessContour* contour = _Face.AddPolygon({{0, 0}, gap, inner, {4, 4}, {0, 4}});
  _Face.AddPolygon({inner, gap, {8, 0}, {8, 4}, {4, 4}});
  _Face.AddEdgeContours();
  _Face.FindPoint(gap)->SetType(PointGap);
  _Face.FindPoint(inner)->SetType(PointInner);
  EXPECT_EQ(Repair({0, 0}, gap), MekTessContour::kFoldRepaired);
  EXPECT_EQ(contour->NbBarre(), 4);
  EXPECT_EQ(_Face.FindPoint(gap), nullptr);
  EXPECT_NE(_Face.FindPoint(inner), nullptr);
  EXPECT_TRUE(IsSound(_Face));
}

// A wall of a notch, in line with a long diagonal but for a tolerance: the piece left holds a needle, folded at the top
// of the wall, and a triangle beside it. No ear of the piece can be cut, so the last pass cuts the needle off as the
// fold that it is.
TEST_P(AnalysisTest, TheLastPassOverPolygonsLeftCutsAThinFoldOff) {
  _Face.AddPolygon({{0, 0}, {1, 5}, {0.02, 5}, {0.0205, 5.3}});
  MekTessSettings settings(0.1, MekMathInfinite, MekPI / 6);
  const MekTessParameters::Transaction transaction(settings.GetParameters());
  _Face.RemoveContQcq();
  const MeshCensus census = TakeCensus(_Face);
  EXPECT_EQ(census.polygons, 0);
  EXPECT_EQ(census.triangles, 2);
  EXPECT_TRUE(IsSound(_Face));
}

// The last pass takes two bars for a fold as loosely as the larger of the run's two sags allows: a spike 0.05 wide
// folds at a sag of 0.1 for either edges or faces, and is left at 0.01 for both. Left alone, the piece is not cut.
TEST_P(AnalysisTest, TheLastPassTakesFoldsAsLooselyAsTheLargerSag) {
  const struct {
    double edgeSag, faceSag;
    bool folds;
  } cases[] = {{0.1, 0.01, true}, {0.01, 0.1, true}, {0.01, 0.01, false}};
  for (const auto& [edgeSag, faceSag, folds] : cases) {
    PlaneFace face;
    face.AddPolygon({{0, 0}, {4, 0}, {4, 1}, {2.05, 1}, {2, 4}, {2, 1}, {0, 1}});
    MekTessSettings settings(0.1);
    settings.SetSag1D(edgeSag);
    settings.SetSag2D(faceSag);
    const MekTessParameters::Transaction transaction(settings.GetParameters());
    face.RemoveContQcq();
    const MeshCensus census = TakeCensus(face);
    EXPECT_EQ(census.polygons, folds ? 0 : 1) << edgeSag << ", " << faceSag;
    EXPECT_EQ(census.triangles == 0, !folds) << edgeSag << ", " << faceSag;
    EXPECT_TRUE(IsSound(face)) << edgeSag << ", " << faceSag;
  }
}

INSTANTIATE_FOR_ALL_REGIMES(AnalysisTest);

using EntryBarTest = RunStateTest;

TEST_F(EntryBarTest, EarCuttingStartsAtAGapAndAvoidsFictitiousPoints) {
  PlaneFace face;
  MekTessContour* contour = face.AddPolygon(kRectangle);
  face.FindPoint({0, 0})->SetType(PointFictitious);
  contour->BarreOpt(1e-3);
  EXPECT_EQ(contour->GetBarre(), face.FindBar({4, 0}, {4, 2}));
  face.FindPoint({0, 2})->SetType(PointGap);
  contour->BarreOpt(1e-3);
  EXPECT_EQ(contour->GetBarre(), face.FindBar({0, 2}, {0, 0}));
}

// Ear cutting starts at the first gap of a run of gaps, and next to a closing bar: after it when the bar two after it
// bounds a slice, else at it.
TEST_F(EntryBarTest, EarCuttingStartsAtTheFirstOfTwoGapsAndBesideAClosingBar) {
  {
    PlaneFace face;
    MekTessContour* contour = face.AddPolygon(kRectangle);
    for (const MekMathPoint2D& corner : {MekMathPoint2D(0, 0), MekMathPoint2D(0, 2)})
      face.FindPoint(corner)->SetType(PointGap);
    contour->BarreOpt(1e-3);
    EXPECT_EQ(contour->GetBarre(), face.FindBar({0, 2}, {0, 0}));
  }
  for (const bool bounded : {false, true}) {
    PlaneFace face;
    MekTessContour* contour = face.AddPolygon(kRectangle);
    face.FindBar({4, 0}, {4, 2})->SetType(BarreClosing);
    if (bounded) face.FindBar({0, 2}, {0, 0})->SetType(BarreSliceBoundary);
    contour->BarreOpt(1e-3);
    EXPECT_EQ(contour->GetBarre(), bounded ? face.FindBar({4, 2}, {0, 2}) : face.FindBar({4, 0}, {4, 2})) << bounded;
  }
}

// Beside a bar that only cuts along an iso line, ear cutting starts past the point farthest along the cut's own
// coordinate, on the side to which the contour turns after the cut: here the cut runs along u, and the contour goes
// on towards larger u.
TEST_F(EntryBarTest, EarCuttingStartsPastThePointFarthestAlongACut) {
  PlaneFace face;
  MekTessContour* contour = face.AddPolygon({{0, 0}, {4, 0}, {5, 1}, {4, 3}, {1, 4}, {-1, 2}});
  face.FindBar({0, 0}, {4, 0})->SetType(BarreIsoCut);
  contour->BarreOpt(1e-3);
  EXPECT_EQ(contour->GetBarre(), face.FindBar({5, 1}, {4, 3}));
}

using MonotoneSweep = RunStateTest;

// The sweep takes its first point on the rising chain when the two chains start level, and after that a level pair is
// taken in turn, the other chain first. So the diagonal of each level pair runs from the falling chain's lower point
// to the rising chain's higher one.
TEST_F(MonotoneSweep, StartsOnTheRisingChainWhenBothChainsStartLevel) {
  const UvPolygon hexagon = {{2, 0}, {4, 1}, {4, 2}, {2, 3}, {0, 2}, {0, 1}};
  PlaneFace face;
  MekTessInfo::_TessOutputMode = MekTessOutputTriangles;
  MekTessContour* contour = face.AddPolygon(hexagon);
  EXPECT_EQ(contour->TrianMono(face, face.GetTolerances(), AxisV, *face.GetAssContTri()), 0);
  EXPECT_TRUE(Tiles(face, AreaOf(hexagon)));
  EXPECT_TRUE(face.FindBar({0, 1}, {4, 2}) || face.FindBar({4, 2}, {0, 1}));
}

}  // namespace

namespace {

// The triangles of a face, each from its lowest corner, in order: a table that does not depend on how they came.
std::vector<std::array<double, 6>> SortedTriangles(MekTessFace& face) {
  const FaceMesh mesh = DeliveredMesh(face);
  std::vector<std::array<double, 6>> triangles;
  for (const std::array<int, 3>& triangle : mesh.triangles) {
    std::array<std::pair<double, double>, 3> corners;
    for (int k = 0; k < 3; ++k) corners[k] = {mesh.points[triangle[k]].uv[0], mesh.points[triangle[k]].uv[1]};
    std::ranges::rotate(corners, std::ranges::min_element(corners));
    triangles.push_back({corners[0].first, corners[0].second, corners[1].first, corners[1].second, corners[2].first,
                         corners[2].second});
  }
  std::ranges::sort(triangles);
  return triangles;
}

// The contour touches itself at its lowest point: the corner of a quadrilateral on the right, and the tip of a sliver
// on the left, whose upper side leaves the point rising by half the tolerance. The corner there is reflex, but a tip is
// a turning point only when its leaving bar rises past the tolerance; the doctor's runs of older generations keep that
// bar from the flat run of the lowest level. Cut at the tip, the sliver would be snapped flat and lose its area.
using ReflexTip = RunStateTest;

TEST_F(ReflexTip, ALowestPointWhoseLeavingBarIsNearlyFlatIsNoTurningPoint) {
  for (const MekRIXLevel level : {300, 400}) {
    UseLevel(level);
    PublishRun(0.1, kDoctorUnversioned);
    PlaneFace face;
    const double rise = 0.5 * face.GetTolerances().GetMinDeltaUV();
    const UvPolygon polygon = {{10, 1}, {10, 5}, {6, 1}, {5, 0}, {3, rise}, {0, 3}, {0, rise}, {5, 0}};
    face.AddPolygon(polygon);
    Triangulate(face, MekIsoParamU);
    EXPECT_TRUE(Tiles(face, AreaOf(polygon))) << "level " << level;
    const std::vector<std::array<double, 6>> expected = {
        {0, rise, 3, rise, 0, 3}, {0, rise, 5, 0, 3, rise}, {5, 0, 10, 1, 6, 1}, {6, 1, 10, 1, 10, 5}};
    EXPECT_EQ(SortedTriangles(face), expected) << "level " << level;
  }
}

}  // namespace
