/*
 * Tests how one face is meshed: the reuse of its elements, the gates that choose the steps after
 * triangulation, and the way from boundary to triangles. The gates read shared run state (sag,
 * regime, level, regularisation), so the tables reset and publish it before each row and then ask
 * for the answer. The meshing tests start from built-in bodies, sheets, a bare surface or raw
 * polygons. They judge the result with the mesh validator, where an empty fault text means that
 * the face matches its plan.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/face/FaceRules.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/planar/MekTessPoly2D.h"
#include "tessellation/results/MekTessIsoIter.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"

using namespace MekTessTypes;

namespace {

const UvPolygon kSquare = {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}};

// Meshes without a body: the tests hand in a surface or a polygon before they run it. Face()
// dereferences the front of the face list, so it needs a run that has made a face.
class OpenMesher : public MekTessellate {
 public:
  OpenMesher() : MekTessellate(nullptr, MekTessSettings(0.05)) {}
  MekTessFace& Face() const { return *GetBigBox()->GetListTessFaces().front(); }
};

class FaceTest : public RunStateTest {};

// A deleted contour or point is handed out again at the same address, so old pointers come back to
// life. Three points go and three come, which keeps the highest number where it was. The convexity
// has to be reset, or the new polygon would inherit the answer of another shape.
TEST_F(FaceTest, DeletedElementsAreHandedOutAgainAsNew) {
  PlaneFace face;
  MekTessContour* triangle = face.AddTriangle({{0, 0}, {1, 0}, {0, 1}});
  MekTessPoint* corner = face.FindPoint({0, 0});
  const int lastPointNumber = face.GetNbxPoint();
  triangle->RemoveBarreAll();
  for (MekTessPoint* point : face.Points()) face.SuppElem(point);
  EXPECT_TRUE(corner->IsRemoved());
  EXPECT_EQ(face.GetAssContTri()->GetType(), AssContTriangles);

  EXPECT_EQ(face.AddPolygon({{5, 5}, {6, 5}, {5, 6}}), triangle);
  EXPECT_EQ(triangle->GetConvexite(), CvxUnknown);
  EXPECT_FALSE(corner->IsRemoved());
  EXPECT_EQ(face.GetNbxPoint(), lastPointNumber);
  EXPECT_TRUE(IsSound(face));
}

TEST_F(FaceTest, OnlyTheOldestGenerationTakesAFailedFaceOffItsEdges) {
  const SampleBody box = MakeBuiltInBody("box");
  for (const MekRIXLevel level : {MekRIXVersionLevel_Tess_0001, MekRIXVersionLevel_Tess_0002}) {
    UseLevel(level);
    const SteppedRun run(box, MekTessSettings(0.1));
    run.Face().SetFaceKO();
    EXPECT_FALSE(run.Face().GetFaceOK());
    for (const MekTessEdge* edge : run.Face().Edges()) {
      EXPECT_NE(edge->GetUse(1).face, nullptr);
      // Each edge of a box borders two faces. On level 0001 the neighbour is left alone in the
      // first place and the second is empty; on 0002 that must not be the case.
      EXPECT_EQ(edge->GetUse(1).face != &run.Face() && !edge->GetUse(2).face, level == MekRIXVersionLevel_Tess_0001);
    }
  }
}

// A spline that tells that it was made by sweeping.
class Sweep : public MekKindOf<MekSurface, MekSweepSurfaceType> {
 public:
  // Keeps a reference, not a copy: the spline has to outlive the sweep.
  explicit Sweep(const MekSurface& spline) : _Spline(spline) { SetLimits(spline.GetLimits()); }
  const char* GetClassName() const override { return "Sweep"; }
  const MekSurface* GetUnderlyingSurface() const override { return &_Spline; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override {
    _Spline.Derive(u, v, order, derivatives);
  }

 private:
  const MekSurface& _Spline;
};

// The lines of one direction follow the rulings when the knots across them are of degree 1.
TEST_F(FaceTest, ASweepIsRuledAlongTheLinesAcrossItsKnotsOfDegreeOne) {
  const std::vector<MekMathPoint> poles{{0, 0, 0}, {0, 10, 0}, {10, 0, 5}, {10, 10, 5}, {20, 0, 0}, {20, 10, 0}};
  // The six poles fit both surfaces: degree 2 with 6 knots takes 6 - 2 - 1 = 3 poles, degree 1
  // with 4 knots takes 4 - 1 - 1 = 2.
  const MekBSplineBasis curved(2, {0, 0, 0, 20, 20, 20}), straight(1, {0, 0, 10, 10});
  const MekNurbsSurface curvedInU(curved, straight, poles), curvedInV(straight, curved, poles);
  const Sweep sweptInU(curvedInU), sweptInV(curvedInV);
  // In sweptInU the degree 1 lies in v, and only the U lines are ruled; sweptInV is the mirror
  // case. The bare spline has the same knots but is no sweep, so it gives false both times, as
  // does null.
  const struct {
    const MekSurface* surface;
    bool alongU, alongV;
  } cases[] = {{&sweptInU, true, false}, {&sweptInV, false, true}, {&curvedInU, false, false}, {nullptr, false, false}};
  for (const auto& [surface, alongU, alongV] : cases) {
    EXPECT_EQ(IsSweptAlong(surface, MekIsoParamU), alongU);
    EXPECT_EQ(IsSweptAlong(surface, MekIsoParamV), alongV);
  }
}

// Without a level the run stays without a configuration, which the choice treats differently from
// the current level. A level is set last, on top of the regime. The doctor argument is a mask
// whose bits can be combined.
void EnterRun(int doctor, std::optional<MekRIXLevel> level) {
  ResetRunState();
  PublishRun(0.1, doctor);
  EnterRegime(Regime::kNoConfiguration);
  if (level) UseLevel(*level);
}

// One row for each gate of the step, and for each configuration that changes it.
TEST_F(FaceTest, TrianglesAreImprovedOnlyWhereTheGatesLetThem) {
  using enum TriangleImprovement;
  constexpr int kRegularize8 = kDoctorRegularize, kUnversioned = kDoctorUnversioned;
  constexpr MekRIXLevel kBeforeFirst = MekRIXVersionLevel_Tess_0001 - 50, kSecond = MekRIXVersionLevel_Tess_0002;
  const std::optional<MekRIXLevel> none, current = GetKvdRIXLevel();
  // Twist and fold are passed as functions, which lets the choice ask for them only when it gets
  // that far.
  const auto yes = [] { return true; };
  const TriangleImprovementFacts plain{}, degenerate{.degenerateBars = 1}, folded{.hasFoldedTriangle = yes};
  // Without a configuration, a check needs something to mend, triangles to make, no edge inside,
  // no twist and fewer than 1000000 bars, so 999999 still passes. The regularising bit cancels the
  // check, but on the second generation it asks for kRegularize, unless the unversioned bit or an
  // edge inside prevents it. Before the first generation a fold alone is ignored, while degenerate
  // bars still count.
  const struct {
    const char* what;
    int doctor;
    std::optional<MekRIXLevel> level;
    TriangleImprovementFacts facts;
    TriangleImprovement expected;
  } cases[] = {
      {"nothing to mend", 0, none, plain, kNone},
      {"degenerate bars", 0, none, degenerate, kCheck},
      {"a folded triangle", 0, none, folded, kCheck},
      {"an edge inside", 0, none, {.edgesInside = 1, .degenerateBars = 1}, kNone},
      {"iso lines only", 0, none, {.makesTriangles = false, .degenerateBars = 1}, kNone},
      {"a twisted surface", 0, none, {.degenerateBars = 1, .isTwisted = yes}, kNone},
      {"a million bars", 0, none, {.degenerateBars = 1, .bars = 1000000}, kNone},
      {"just fewer bars", 0, none, {.degenerateBars = 1, .bars = 999999}, kCheck},
      {"the regularising bit", kRegularize8, none, degenerate, kNone},
      {"a current configuration", 0, current, plain, kCheck},
      {"a current configuration and the bit", kRegularize8, current, degenerate, kNone},
      {"the second generation and the bit", kRegularize8, kSecond, plain, kRegularize},
      {"that, unversioned", kRegularize8 | kUnversioned, kSecond, plain, kNone},
      {"the bit on a face that cannot take it", kRegularize8, kSecond, {.edgesInside = 1}, kNone},
      {"the second generation", 0, kSecond, plain, kCheck},
      {"before the first generation", 0, kBeforeFirst, plain, kNone},
      {"a folded triangle there", 0, kBeforeFirst, folded, kNone},
      {"degenerate bars there", 0, kBeforeFirst, degenerate, kCheck},
      {"a folded triangle, unversioned", kUnversioned, kBeforeFirst, folded, kCheck},
  };
  for (const auto& [what, doctor, level, facts, expected] : cases) {
    EnterRun(doctor, level);
    EXPECT_EQ(ChooseTriangleImprovement(facts), expected) << what;
  }
}

// Only outside local runs and on fitted grids; the older pair only for mode 3 at a sag of three resolutions at most.
TEST_F(FaceTest, TheBoundaryIsSimplifiedOnlyOnFittedGridsOutsideLocalRuns) {
  using enum BoundarySimplification;
  const double resolution = MekGetDefaultTolerance().GetResolution();
  const struct {
    int mode;
    double sag;
    Regime regime;
    BoundarySimplification expected;
  } cases[] = {
      {kRegularizeOff, 0.1, Regime::kNoConfiguration, kNone},
      {kRegularizeEvenGrid, 0.1, Regime::kNoConfiguration, kNone},
      {kRegularizeFittedGrid, 0.1, Regime::kNoConfiguration, kNewer},
      {kRegularizeFittedGrid, 3 * resolution, Regime::kConfigured, kOlder},
      {kRegularizeFittedGrid, 3.5 * resolution, Regime::kConfigured, kNewer},
      {kRegularizeUniformGrid, 3 * resolution, Regime::kNoConfiguration, kNewer},
      {kRegularizeFittedGrid, 0.1, Regime::kLocal, kNone},
  };
  for (const auto& [mode, sag, regime, expected] : cases) {
    // The choice takes no arguments and reads mode, sag and regime from run state, so a reset
    // keeps the row before from deciding this one.
    ResetRunState();
    PublishRun(sag);
    EnterRegime(regime);
    MekTessInfo::SetTessRegularize(mode, nullptr);
    EXPECT_EQ(ChooseBoundarySimplification(), expected)
        << "mode " << mode << ", sag " << sag << ", " << ToString(regime);
  }
}

// In local runs with a current configuration only; the face phase adds that the surface is not a plane.
TEST_F(FaceTest, TrianglesAreSplitOnEdgesOnlyInLocalRuns) {
  for (const Regime regime : kAllRegimes) {
    ResetRunState();
    EnterRegime(regime);
    EXPECT_EQ(SplitsTrianglesOnEdges(), regime == Regime::kLocal) << ToString(regime);
  }
  UseLevel(MekRIXVersionLevel_Tess_Add_SplitTriEdge - 1);
  EXPECT_FALSE(SplitsTrianglesOnEdges());
}

// The other steps after triangulation, each row changing what one gate reads.
TEST_F(FaceTest, TheStepsAfterTriangulationRunOnlyWhereTheirGatesLetThem) {
  // The defaults are the answers for an ordinary run, where only fans and strips are made. A row
  // names just the answers that its change turns over, and the comparison still covers the rest.
  struct Steps {
    bool slivers = false, collapses = false, merges = false, degenerate = false, shortBars = false, fans = true,
         waterTight = false, fills = false;
    bool operator==(const Steps&) const = default;
  };
  // Gates can combine: 2 degenerate bars are removed in a face that makes triangles, but with
  // makesTriangles false both that removal and the fans are off. In a local run the visualisation
  // flag stops only the merging.
  const struct {
    const char* what;
    Regime regime = Regime::kNoConfiguration;
    int regularization = kRegularizeOff;
    bool calIso = false, makesTriangles = true, geomVisu = false;
    int degenerateBars = 0;
    double stepMin = 0;
    MekTessOutputMode output = MekTessOutputAll;
    MekTessIncrMode incremental = MekTessIncrOff;
    Steps expected;
  } cases[] = {
      {.what = "an ordinary run", .expected = {}},
      {.what = "iso lines", .calIso = true, .expected = {.slivers = true}},
      {.what = "a fitted grid", .regularization = kRegularizeFittedGrid, .expected = {.slivers = true}},
      {.what = "an even grid", .regularization = kRegularizeEvenGrid, .expected = {}},
      {.what = "degenerate bars", .degenerateBars = 2, .expected = {.degenerate = true}},
      {.what = "no triangles", .makesTriangles = false, .degenerateBars = 2, .expected = {.fans = false}},
      {.what = "a minimum step", .stepMin = 0.01, .expected = {.shortBars = true}},
      {.what = "triangles only", .output = MekTessOutputTriangles, .expected = {.fans = false}},
      {.what = "marked edge points", .incremental = MekTessIncrMarkExtraEdgePoints, .expected = {.waterTight = true}},
      {.what = "degenerate triangles", .incremental = MekTessIncrDegenTriangles, .expected = {.waterTight = true}},
      {.what = "propagated edge points", .incremental = MekTessIncrPropagate, .expected = {}},
      {.what = "a configuration", .regime = Regime::kConfigured, .expected = {}},
      {.what = "a local run", .regime = Regime::kLocal, .expected = {.collapses = true, .merges = true, .fills = true}},
      {.what = "a local run in visualisation",
       .regime = Regime::kLocal,
       .geomVisu = true,
       .expected = {.collapses = true, .fills = true}},
  };
  const MekTolerance& tolerance = MekGetDefaultTolerance();
  for (const auto& row : cases) {
    ResetRunState();
    MekTessSettings settings(0.1);
    if (row.stepMin > 0) settings.SetStepMin(row.stepMin);
    settings.GetParameters().SetOutputMode(row.output);
    settings.GetParameters().SetIncrMode(row.incremental);
    // Output mode, incremental mode and minimum step reach the gates through this call, so the
    // settings must be complete before it.
    MekTessInfo::Initialize(settings.GetParameters(),
                            MekTessToleranceSet::ForSag(tolerance.GetResolution(), 0.1, false), tolerance);
    EnterRegime(row.regime);
    MekTessInfo::SetTessRegularize(row.regularization, nullptr);
    MekTessInfo::SetGeomVisu(row.geomVisu);
    const Steps steps{.slivers = RebuildsIsoSlivers(row.calIso),
                      .collapses = CollapsesFictitiousPoints(),
                      .merges = MergesNonManifoldVertices(),
                      .degenerate = RemovesDegenerateBars(row.degenerateBars, row.makesTriangles),
                      .shortBars = RemovesShortBars(),
                      .fans = MakesFansAndStrips(row.makesTriangles),
                      .waterTight = MakesWaterTight(),
                      .fills = FillsLeftOverPolygons()};
    EXPECT_EQ(steps, row.expected) << row.what;
  }
  // The table shows these three steps open in a local run. Closing each one level below its own
  // shows that the level is read as well as the regime.
  ResetRunState();
  EnterRegime(Regime::kLocal);
  for (const int level :
       {MekRIXVersionLevel_Tess_Fix_RemFictifPt, MekRIXVersionLevel_Tess_MergePointSurVertexNonManifold,
        MekRIXVersionLevel_Tess_Fill_Contour}) {
    UseLevel(static_cast<MekRIXLevel>(level - 1));
    EXPECT_FALSE(level == MekRIXVersionLevel_Tess_Fix_RemFictifPt                  ? CollapsesFictitiousPoints()
                 : level == MekRIXVersionLevel_Tess_MergePointSurVertexNonManifold ? MergesNonManifoldVertices()
                                                                                   : FillsLeftOverPolygons())
        << level;
  }
  ResetRunState();
}

class PipelineTest : public RegimeTest {};
INSTANTIATE_FOR_ALL_REGIMES(PipelineTest);

TEST_P(PipelineTest, EveryStepLeavesEveryFaceSound) {
  for (const char* name : {"box", "plate_with_holes", "cylinder", "cone", "sphere", "trimmed_spline_sheet"}) {
    SCOPED_TRACE(name);
    const SampleBody body = MakeBuiltInBody(name);
    const SteppedRun run(body, MekTessSettings(body._Sag));
    for (int index = 0; index < run.FaceCount(); ++index) {
      MekTessFace& face = run.Face(index);
      ASSERT_TRUE(IsSound(face)) << "boundary";
      // Taken before any cut as the reference for the end: the steps only divide the face, so the
      // area may drift by one part in 10000 at most.
      const double area = TakeCensus(face).area;
      int counts[3] = {};
      face.CreBDSurface();
      face.CreBDContour(counts[0], counts[1], counts[2]);
      ASSERT_TRUE(IsSound(face)) << "cells";
      // The first count must agree with the mesh on whether inner contours are left. Even with
      // none left, TakeIntCont is called and has to keep the face sound.
      EXPECT_EQ(counts[0] > 0, TakeCensus(face).innerContours > 0);
      face.TakeIntCont();
      ASSERT_TRUE(IsSound(face)) << "holes";
      EXPECT_EQ(TakeCensus(face).innerContours, 0);
      face.TriangContour();
      ASSERT_TRUE(IsSound(face)) << "triangles";
      EXPECT_NEAR(TakeCensus(face).area, area, 1e-4 * area);
    }
  }
}

// Three lines each way, of which the middle ones pass through the hole.
TEST_P(PipelineTest, IsoLinesRunFromBoundaryToBoundary) {
  const SheetPlan plan{kSquare, {{{-1, -2}, {-2, 1}, {2, 1.5}, {1, -1}}}, {}, {}, SheetPlan::kSphere};
  const SampleBody body = MakeSheet(plan);
  for (const int isoMode : {1, 2}) {
    const SteppedRun run(body, MekTessSettings(0.05, MekTessSettings::DefaultStep, MekPI / 4, isoMode, 3, 3));
    MekTessFace& face = run.Face();
    face.Run();
    ASSERT_TRUE(IsSound(face));
    EXPECT_EQ(TakeCensus(face).triangles > 0, isoMode == 1);

    face.RenumPoint();
    MekTessIsoIter lines;
    lines.Initialize(&face);
    int counts[3] = {};
    for (; !lines.IsExhausted(); lines.GoToNext()) ++counts[lines.GetIsoparam()];
    // The hole breaks the middle line in two and the outer ones run through: 1 + 2 + 1 = 4 pieces
    // each way.
    EXPECT_EQ(counts[MekIsoParamU], 4) << isoMode;
    EXPECT_EQ(counts[MekIsoParamV], 4) << isoMode;
  }
}

TEST_F(FaceTest, ABareSurfaceClosesAtItsPole) {
  MekGeoFactory factory;
  MekSphere& sphere = *factory.Create<MekSphere>(MekMathAxis(), 10.0);
  // Parameters are arc lengths on the radius of 10: v ends at 5 pi / 10, a quarter turn from the
  // equator, and u spans 20 / 10 = 2 radians. The whole side at the upper v therefore falls
  // together in the pole at z = 10, where one point must remain.
  const MekSurLimits limits(0, 0, 20, 5 * MekPI, sphere.GetParamReference());
  sphere.SetLimits(limits);
  OpenMesher mesher;
  mesher.AddSurface(&sphere, limits);
  MekTessStore store;
  mesher.Run(store);

  EXPECT_TRUE(IsSound(mesher.Face()));
  EXPECT_GT(mesher.Face().GetNbLBarDegen(), 0);
  EXPECT_EQ(TakeCensus(mesher.Face()).polygons, 0);
  int atPole = 0;
  for (const MekTessPoint* point : mesher.Face().Points()) atPole += point->GetXyz()[2] > 10 - 1e-6;
  EXPECT_EQ(atPole, 1);
}

// The outer loop repeats a point and its start, one domain is empty, and the line spans the hole.
TEST_F(FaceTest, APolygonKeepsItsLineAcrossTheCutOfItsHole) {
  const SheetPlan plan{kSquare, {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}}, {{{-5, 4}, {5, 5}}}, {{3, -4}}};
  // The sign tells closed from open: loops of 6 and 4 points, an empty domain, an open line of 2
  // and a single point. The sizes add up to 6 + 4 + 0 + 2 + 1 = 13, the number of coordinate pairs
  // in xy.
  const int counts[] = {6, 4, 0, -2, -1};
  const double xy[] = {-8, -8, 8, -8, 8, -8, 8, 8, -8, 8, -8, -8, -1, -1, -1, 1, 1, 1, 1, -1, -5, 4, 5, 5, 3, -4};
  MekGeoFactory factory;
  MekTessPoly2D polygon(1, &factory, MekTessPoly2D::kWidenNothing, 5, counts, 13, xy);
  OpenMesher mesher;
  mesher.SetPoly(&polygon);
  MekTessStore store;
  mesher.RunPoly(store);

  const MekTessFace& face = mesher.Face();
  EXPECT_EQ(FindSheetFault(plan, face), "");
  // The repeated corner and the closing point are dropped from the outer loop, which leaves 4 + 4
  // + 2 + 1 = 11.
  EXPECT_EQ(face.GetNbxPoint(), 11);
  // Only the two ends of the line have |u| = 5, so a bar counts if it joins them directly. It is
  // met once from the polygon on either side, hence 2; a line split by another point would give 0.
  int sidesOnLine = 0;
  for (const MekTessContour* contour : ContoursOf(face))
    for (const MekTessBarre* bar : contour->Bars())
      sidesOnLine += std::abs(bar->GetPoint1()->GetUv()[0]) == 5 && std::abs(bar->GetPoint2()->GetUv()[0]) == 5;
  EXPECT_EQ(sidesOnLine, 2);
}

// An end of each line can see no corner of the square.
TEST_F(FaceTest, AnOpenLineWithAHiddenEndIsKept) {
  // In the first plan the line winds round its own end at (0, 1). In the second the end at (0, 0)
  // lies between two holes: the way to the corner (8, 8) enters the right one at (1, 1).
  const SheetPlan plans[] = {
      {kSquare, {}, {{{5, -5}, {5, 5}, {-5, 4}, {-4, -4}, {3, -3}, {2, 2}, {0, 1}}}},
      {kSquare,
       {{{-1, -3}, {-3, -3}, {-3, 3}, {-1, 3}}, {{1, -3}, {1, 3}, {3, 3}, {3, -3}}},
       {{{0, 0}, {0, 5}, {6, 6}}}},
  };
  for (const SheetPlan& plan : plans) {
    std::vector<int> counts;
    std::vector<double> xy;
    // Appends one domain as a signed count and its coordinate pairs. Loops take 1, and the line
    // takes -1, which marks it as open.
    const auto add = [&](const UvPolygon& points, int sign) {
      counts.push_back(sign * static_cast<int>(points.size()));
      for (const MekMathPoint2D& point : points) xy.insert(xy.end(), {point[0], point[1]});
    };
    add(plan.outer, 1);
    for (const UvPolygon& hole : plan.holes) add(hole, 1);
    add(plan.lines.front(), -1);
    MekGeoFactory factory;
    MekTessPoly2D polygon(1, &factory, MekTessPoly2D::kWidenNothing, static_cast<int>(counts.size()), counts.data(),
                          static_cast<int>(xy.size() / 2), xy.data());
    OpenMesher mesher;
    mesher.SetPoly(&polygon);
    MekTessStore store;
    mesher.RunPoly(store);
    EXPECT_EQ(FindSheetFault(plan, mesher.Face()), "") << plan;

    const UvPolygon& line = plan.lines.front();
    // A bar counts only when it runs the same way as the line, so its twin in the polygon across
    // is left out and each side counts once: 7 points ask for 6 bars, 3 points for 2. Positions
    // are compared exactly, so a moved or split side is missing from the sum.
    std::size_t sidesOnLine = 0;
    for (const MekTessContour* contour : ContoursOf(mesher.Face()))
      for (const MekTessBarre* bar : contour->Bars())
        for (std::size_t index = 1; index < line.size(); ++index)
          sidesOnLine +=
              bar->GetPoint1()->PositionUv() == line[index - 1] && bar->GetPoint2()->PositionUv() == line[index];
    EXPECT_EQ(sidesOnLine, line.size() - 1) << plan;
  }
}

}  // namespace
