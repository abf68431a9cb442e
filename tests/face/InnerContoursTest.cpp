/*
 * Tests how holes, inner lines and single points are worked into the mesh of a face, in every
 * regime. Sheets are built from a plan, meshed either step by step or in one run, and compared
 * with that plan; an empty text means no fault. Further tests cover a very thin hole, a face that
 * has to be given up, and the order in which inner contours are taken.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"

using namespace MekTessTypes;

namespace {

const UvPolygon kSquare = {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}};
// The same outline as the square, with a vertex in the middle of each side where inner lines and
// holes can touch the boundary.
const UvPolygon kOctagon = {{-8, -8}, {0, -8}, {8, -8}, {8, 0}, {8, 8}, {0, 8}, {-8, 8}, {-8, 0}};

// The validator runs after the cells, after the inner contours and after the triangulation.
std::string TriangulateStepByStep(const SheetPlan& plan, const MekTessSettings& settings) try {
  const SampleBody body = MakeSheet(plan);
  const SteppedRun run(body, settings);
  MekTessFace& face = run.Face();
  int counts[3] = {};
  face.CreBDSurface();
  face.CreBDContour(counts[0], counts[1], counts[2]);
  if (const std::string fault = FindMeshFault(face); !fault.empty()) return "cells: " + fault;
  // The three counts from the cutting of cells tell whether anything is left inside; with none,
  // this step is skipped.
  if (counts[0] + counts[1] + counts[2] > 0) face.TakeIntCont();
  if (const std::string fault = FindMeshFault(face); !fault.empty()) return "inner contours: " + fault;
  face.TriangContour();
  face.RemoveContQcq();
  return FindSheetFault(plan, face);
} catch (const MekError& error) {
  // An error becomes the returned text, so the caller reports it with the name of the case and
  // goes on to the next.
  return error.what();
}

std::string Mesh(const SheetPlan& plan, const MekTessSettings& settings, bool allowsPieces = false) {
  const SampleBody body = MakeSheet(plan);
  const SteppedRun run(body, settings);
  run.Face().Run();
  return FindSheetFault(plan, run.Face(), allowsPieces);
}

class InnerContoursTest : public RegimeTest {};
INSTANTIATE_FOR_ALL_REGIMES(InnerContoursTest);

// With the step, the grid has a line at every multiple of 4.
TEST_P(InnerContoursTest, TheMeshPassesThroughWhateverLiesInTheFace) {
  // A plan lists the outer loop, the holes, the lines and the points. A closed line repeats its
  // first point at the end and keeps the mesh on its inside, unlike a hole.
  const struct {
    const char* name;
    SheetPlan plan;
  } cases[] = {
      {"one of each",
       {kSquare, {{{1, 1}, {1, 3}, {3, 3}, {3, 1}}}, {{{-7, -6}, {-3, -2}, {2, -5}}}, {{-5, 5}, {6, 6}}}},
      {"hole with sides on the grid", {kSquare, {{{-4, -4}, {-4, 4}, {4, 4}, {4, -4}}}}},
      {"hole with corners on the grid", {kSquare, {{{0, -4}, {-4, 1}, {0, 4}, {4, 1}}}}},
      {"holes in a row",
       {kSquare, {{{1, -7}, {1, -5}, {3, -6}}, {{1, -3}, {1, -1}, {3, -2}}, {{1, 1}, {1, 3}, {3, 2}}}}},
      {"line along the grid", {kSquare, {}, {{{0, -5}, {0, 5}}}}},
      {"line that ends on the grid", {kSquare, {}, {{{0, 1}, {4, 3}}}}},
      {"line that turns onto the grid", {kSquare, {}, {{{1, -3}, {4, -1}, {4, 3}}}}},
      {"line along the diagonal", {kSquare, {}, {{{1, 1}, {3, 3}}}}},
      {"line from a corner", {kSquare, {}, {{{-8, -8}, {-1, -3}}}}},
      {"line from side to side", {kOctagon, {}, {{{-8, 0}, {1, 2}, {8, 0}}}}},
      {"closed line", {kSquare, {}, {{{1, 1}, {3, 1}, {2, 3}, {1, 1}}}}},
      {"closed line, clockwise, round a vertex", {kSquare, {}, {{{1, 1}, {2, 3}, {3, 1}, {1, 1}}}, {{2, 2}}}},
      {"closed line across the grid", {kSquare, {}, {{{-5, -3}, {6, -2}, {1, 7}, {-5, -3}}}}},
      {"branching lines", {kSquare, {}, {{{-3, 1}, {1, 2}, {3, 1}}, {{1, 2}, {2, 7}}}}},
      {"hole that touches the boundary", {kOctagon, {{{0, -8}, {-3, -2}, {3, -3}}}}},
      {"holes that touch", {kSquare, {{{1, 1}, {3, 3}, {3, 1}}, {{1, 1}, {-3, -1}, {-3, 2}}}}},
      {"vertices in a row and on the grid", {kSquare, {}, {}, {{0, 0}, {1, 0}, {2, 0}, {4, 1}}}},
      {"vertex in the crook of a line", {kSquare, {}, {{{1, 7}, {2, 1}, {3, 7}}}, {{2, 2}}}},
  };
  // The plan is copied because its support is changed for each run. The step of 4.001 divides the
  // side of 16 into 3.999, which gives four intervals of 4.
  for (auto [name, plan] : cases)
    for (const SheetPlan::Support support : {SheetPlan::kPlane, SheetPlan::kCylinder, SheetPlan::kSphere})
      for (const double step : {MekTessSettings::DefaultStep, 4.001}) {
        plan.support = support;
        EXPECT_EQ(TriangulateStepByStep(plan, MekTessSettings(0.5, step)), "")
            << name << ", " << support << ", " << step;
        // Keeps the reports of one run from piling up into the next.
        MekClearReports();
      }
}

TEST_P(InnerContoursTest, RandomSheetsAreTriangulated) {
  for (unsigned seed = 0; seed < 300; ++seed) {
    std::mt19937 random(seed);
    const SheetPlan plan = RandomSheet(random, seed % 2 == 1);
    // The seed fixes the random stream, the flag and the sag, so it repeats a failing sheet.
    const MekTessSettings settings(seed % 3 == 0 ? 0.5 : 0.05);
    // Without a local run no fill follows the general triangulation: where no ear passes the inner-bar test, as at the
    // tip of an inner line, a piece is left for the caller.
    ASSERT_EQ(Mesh(plan, settings, GetParam() != Regime::kLocal), "") << plan;
  }
}

// The line through the last vertex meets the boundary just where the bridge of the inner edge does.
TEST_P(InnerContoursTest, ACutThroughTheFootOfABridgeLeavesTheSlitInItsCell) {
  const SheetPlan plan{{{7, 1}, {2, 7}, {-4, 5}, {-5, 0}, {-4, -9}, {6, -7}},
                       {},
                       {{{5, 1}, {2, -2}, {-2, -1}, {2, 1}}},
                       {{0, 6}, {3, -6}, {0, 3}},
                       SheetPlan::kCylinder};
  for (const double sag : {0.17, 0.05}) EXPECT_EQ(TriangulateStepByStep(plan, MekTessSettings(sag)), "") << sag;
}

TEST_P(InnerContoursTest, AHoleTooThinForTheGridIsCutTheOtherWay) {
  // The hole is 0.0015 wide and 6 high, so it takes only 0.009 from the area of 256. The tolerance
  // of 1e-6 at the end is far smaller, and a hole that was meshed over would show.
  const SheetPlan plan{kSquare, {{{1, -3}, {1, 3}, {1.0015, 3}, {1.0015, -3}}}};
  const SampleBody body = MakeSheet(plan);
  const SteppedRun run(body, MekTessSettings(0.1));
  // The case depends on a grid that starts in this direction. The same direction must be reported
  // after the run, although the hole is cut the other way.
  ASSERT_EQ(run.Face().GetTessSurface()->GetDirection(), MekIsoParamU);
  run.Face().Run();
  EXPECT_EQ(run.Face().GetTessSurface()->GetDirection(), MekIsoParamU);
  EXPECT_TRUE(IsSound(run.Face()));
  EXPECT_NEAR(TakeCensus(run.Face()).finishedArea, plan.Area(), 1e-6);
}

TEST_P(InnerContoursTest, AFaceThatRunsOutOfLinesIsGivenUpRatherThanMeshedOverItsHole) {
  const SampleBody body = MakeSheet({kSquare, {{{1, 1}, {1, 3}, {3, 2}}}});
  MekTessSettings settings(0.1);
  // The limit leaves too few lines to reach the hole. Run must still return normally and report
  // the failure through GetFaceOK.
  settings.SetNbPtsIsoMax(2, 2);
  const SteppedRun run(body, settings);
  run.Face().Run();
  EXPECT_FALSE(run.Face().GetFaceOK());
}

TEST_P(InnerContoursTest, HolesComeFirstAndPointsLast) {
  PlaneFace face;
  MekTessContour* outer = face.AddDomain(kSquare);
  // Each goes in front of the one before.
  MekTessContour* lastPoint = face.AddInnerPoint(outer, {0, 0});
  MekTessContour* lastHole = face.AddHole(outer, {{1, 1}, {1, 2}, {2, 1}});
  MekTessContour* lastLine = face.AddInnerLine(outer, {{3, 3}, {4, 4}});
  MekTessContour* firstHole = face.AddHole(outer, {{5, 5}, {5, 6}, {6, 5}});
  MekTessContour* firstLine = face.AddInnerLine(outer, {{-3, 3}, {-4, 4}});
  MekTessContour* firstPoint = face.AddInnerPoint(outer, {-1, -1});

  // Before the call the list reads firstPoint, firstLine, firstHole, lastLine, lastHole,
  // lastPoint. Holes move to the front and come out in reverse, as if each were put at the head in
  // turn, while lines and points keep their order among themselves.
  MekTessFace::ReordonneContourInterne(outer);
  std::vector<MekTessContour*> order;
  for (MekTessContour* inner : outer->InnerContours()) order.push_back(inner);
  EXPECT_EQ(order, (std::vector{lastHole, firstHole, firstLine, lastLine, firstPoint, lastPoint}));
  EXPECT_TRUE(IsSound(face));
}

}  // namespace
