/*
 * Tests how a surface is cut into a grid of u and v parameters. Closed formulas count the
 * parameters on planes, cylinders, cones, spheres and tori; on general surfaces a march finds them
 * step by step, and gives up with a code where it cannot. The tests go from whole grids down to
 * the check of a single cell and the evaluator of one iso line. The fixture's two lists receive
 * the results of one call after another, so they must be read before the next call.
 */
#include <gmock/gmock.h>

#include <array>
#include <string>

#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "platform/system/MekRIXOutput.h"
#include "tessellation/sampling/surface/MekTessSurfaceEval.h"
#include "tests/sampling/SurfaceRun.h"
#include "tests/support/RunState.h"

namespace {

class ChordalGridTest : public RunStateTest {
 protected:
  // GoogleTest builds a new fixture for each test, so the mode is set and the lists are empty
  // whenever a test begins.
  ChordalGridTest() { MekTessInfo::SetTessRegularize(kRegularizeChordalGrid, nullptr); }

  // Parameters, not cells: a list of nine cuts its direction into eight pieces.
  std::pair<int, int> Counts() const { return {u.Size(), v.Size()}; }

  Surfaces surfaces;
  // Indexed from 1 up to and including Size().
  MekRawColldouble u, v;
};

TEST_F(ChordalGridTest, FormulasCountFromTheRadii) {
  const MekMathAxis axis;
  const auto& plane = surfaces.Make<MekPlane>({0, 10, 0, 4}, axis);
  MekTessSurface::TesselatePlane(&plane, &plane.GetLimits(), 2, u, v);
  // A step of 2 bounds the diagonal, so the sides are about 1.414. They go 7.07 times into 10 and
  // 2.83 times into 4, which rounds to 7 and 3 pieces.
  EXPECT_EQ(Counts(), std::pair(8, 4));
  // Sides of 4 go two and a half times into 10, and a remainder of half a side makes a piece of its own.
  MekTessSurface::TesselatePlane(&plane, &plane.GetLimits(), 4 / 0.707106, u, v);
  EXPECT_EQ(Counts(), std::pair(4, 2));
  // However small the step, a direction gets no more than 1500 pieces.
  MekTessSurface::TesselatePlane(&plane, &plane.GetLimits(), 1e-12, u, v);
  EXPECT_EQ(Counts(), std::pair(1501, 1501));
  const MekSurLimits segment(0, 1, 10, 1);
  MekTessSurface::TesselatePlane(&plane, &segment, 0, u, v);
  EXPECT_EQ(Counts(), std::pair(2, 2));

  // Here u is a length along the circle: 2 pi on a radius of 2 is half a turn. A sag of 0.05
  // allows an angle of 2 acos(1 - 0.05 / 2), about 0.448, which goes 7.01 times into pi and is
  // rounded up to 8 pieces.
  const auto& cylinder = surfaces.Make<MekCylinder>({0, 2 * MekPI, 0, 5}, axis, 2.0);
  MekTessSurface::TesselateCylinder(&cylinder, &cylinder.GetLimits(), 0.05, 0, 0, u, v);
  EXPECT_EQ(Counts(), std::pair(9, 2));
  const auto& onAngle = surfaces.Make<MekCylinder>({0, MekPI, 0, 5}, axis, 2.0, 1.0);
  MekTessSurface::TesselateCylinder(&onAngle, &onAngle.GetLimits(), 0.05, 0, 0, u, v);
  EXPECT_EQ(Counts(), std::pair(9, 2));
  // The last number is neither 1, for angles, nor the radius, for lengths, so the formula
  // declines.
  const auto& onNeither = surfaces.Make<MekCylinder>({0, 3 * MekPI, 0, 5}, axis, 2.0, 3.0);
  EXPECT_EQ(MekTessSurface::TesselateCylinder(&onNeither, &onNeither.GetLimits(), 0.05, 0, 0, u, v),
            MekTessSurface::kFormulaUnknownParameters);

  // Along v the step decides: it cuts the length of 4 into four pieces.
  const auto& cone = surfaces.Make<MekCone>({0, MekPI, 0, 4}, axis, 0.0, MekPI / 6, 1.0);
  MekTessSurface::TesselateCone(&cone, &cone.GetLimits(), 0.05, 1, 0, u, v);
  EXPECT_EQ(Counts(), std::pair(9, 5));

  // In v the length pi + 1 is an angle of 2.07 on the radius of 2; 0.448 goes 4.62 times into it,
  // hence five pieces.
  const auto& sphere = surfaces.Make<MekSphere>({0, 2 * MekPI, -1, MekPI}, axis, 2.0);
  MekTessSurface::TesselateSphere(&sphere, &sphere.GetLimits(), 0.05, 0, 0, u, v);
  EXPECT_EQ(Counts(), std::pair(9, 6));

  // The outermost circle, of radius 6 + 2, decides in u: it allows an angle of 0.224, and half a
  // turn takes 15 pieces.
  const auto& torus = surfaces.Make<MekTorus>({0, 6 * MekPI, 0, 2 * MekPI}, axis, 6.0, 2.0);
  MekTessSurface::TesselateTorus(&torus, &torus.GetLimits(), 0.05, 0, u, v);
  EXPECT_EQ(Counts(), std::pair(16, 9));
  const auto& torusOnAngles = surfaces.Make<MekTorus>({0, MekPI, 0, MekPI}, axis, 6.0, 2.0, 1.0, 1.0);
  MekTessSurface::TesselateTorus(&torusOnAngles, &torusOnAngles.GetLimits(), 0.05, 0, u, v);
  EXPECT_EQ(Counts(), std::pair(16, 9));

  // The lists still hold the torus's 16 and 9 parameters; a refusal must empty them.
  EXPECT_EQ(MekTessSurface::TesselateCone(&torus, &torus.GetLimits(), 0.05, 0, 0, u, v),
            MekTessSurface::kFormulaWrongKind);
  EXPECT_EQ(Counts(), std::pair(0, 0));
}

// A step bounds the diagonal of a sphere's cells, so their sides are kept within 0.707 of it. The step of 1 is longer
// than the arc that the sag allows, 0.9, and yet the step decides here.
TEST_F(ChordalGridTest, ASphereKeepsTheDiagonalsOfItsCellsWithinTheStep) {
  const auto& sphere = surfaces.Make<MekSphere>({0, 2 * MekPI, -1, MekPI}, MekMathAxis(), 2.0);
  MekTessSurface::TesselateSphere(&sphere, &sphere.GetLimits(), 0.05, 1, 0, u, v);
  EXPECT_EQ(Counts(), std::pair(10, 7));
}

// The formula reads the latitude as a length; the newest runs take it as the angle that it is.
TEST_F(ChordalGridTest, SphereOnItsAnglesCountsItsParallelsByTheirAngle) {
  const auto& sphere = surfaces.Make<MekSphere>({0, MekPI, -0.5, MekPI / 2}, MekMathAxis(), 2.0, 1.0, 1.0);
  MekTessSurface::TesselateSphere(&sphere, &sphere.GetLimits(), 0.05, 0, 0, u, v);
  EXPECT_EQ(Counts(), std::pair(9, 6));
  // Just below the level, 2.07 is taken for a length and halved by the radius to 1.04, for which
  // three pieces are enough.
  UseLevel(MekRIXVersionLevel_TessCodeL17QX4_1 - 1);
  MekTessSurface::TesselateSphere(&sphere, &sphere.GetLimits(), 0.05, 0, 0, u, v);
  EXPECT_EQ(Counts(), std::pair(9, 4));
}

TEST_F(ChordalGridTest, MarchKeepsTheSagInEveryCellWithUnevenLists) {
  MekSurface& spindle = surfaces.Make<MekTorus>({0, 10, -10, 20}, MekMathAxis(), 4.0, 20.0);
  MekSurface& saddle = surfaces.Sheet(100, 1, [](double x, double y) { return (x - 50) * (y - 50) / 400; });
  MekSurface& bump = surfaces.BumpySheet();
  for (MekSurface* surface : {&spindle, &saddle, &bump}) {
    SurfaceRun run{MekTessSettings(0.1)};
    ASSERT_EQ(run.Analyse(*surface).ChordalSurfaceDiscretizer(u, v), MekTessSurface::kChordalDone);
    const auto at = [&](double atU, double atV) { return surface->EvalPoint({atU, atV}); };
    double worst = 0;
    for (int column = 1; column < u.Size(); ++column) {
      for (int row = 1; row < v.Size(); ++row) {
        const double u0 = u[column], u1 = u[column + 1], v0 = v[row], v1 = v[row + 1];
        double error = 0;
        // The error is a squared distance, so the sag of 0.1 is passed as 0.01 and the root is
        // taken at the end.
        MekTessSurface::VerifErreurCorde2(at((u0 + u1) / 2, (v0 + v1) / 2),
                                          std::array{at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)}, 0.01, error);
        worst = std::max(worst, error);
      }
    }
    // Bounded on both sides: a larger error would break the sag, beyond the small excess that a
    // cell is allowed, and a smaller one would mean needlessly fine cells.
    EXPECT_NEAR(std::sqrt(worst), 0.095, 0.025) << surface->GetPersistentTag();
    EXPECT_EQ(run.Lay(*surface).GetFirstIsopar()->GetType(), MekTessTypes::IsoLineGrid);
  }
  // The lists now hold the grid of the last surface, the bumpy sheet, so it must stay last in the
  // loop above.
  std::vector<double> steps;
  for (int row = 1; row < v.Size(); ++row) steps.push_back(v[row + 1] - v[row]);
  EXPECT_GT(std::ranges::max(steps), 4 * std::ranges::min(steps));
}

TEST_F(ChordalGridTest, FailedMarchLeavesTheGridToTheRefinement) {
  MekTessSettings settings(0.1, 0.05);
  settings.SetNbPtsIsoMax(10, 10);
  SurfaceRun run(settings);
  MekTessSurface& sheet = run.Analyse(surfaces.BumpySheet());
  EXPECT_EQ(sheet.ChordalSurfaceDiscretizer(u, v), MekTessSurface::kChordalStepFailed);
  EXPECT_EQ(Counts(), std::pair(0, 0));
  // The refinement works under the limit of 10 set above, and reaches it.
  EXPECT_EQ(run.Lay(sheet).GetCountIsopars(), 10);
}

TEST_F(ChordalGridTest, MarchGivesUpBeyondAMillionTriangles) {
  SurfaceRun run(MekTessSettings(0.1, 0.15));
  MekTessSurface& sheet = run.Analyse(surfaces.Sheet(100, 1, [](double, double) { return 0; }));
  EXPECT_EQ(sheet.ChordalSurfaceDiscretizer(u, v), MekTessSurface::kChordalTooManyTriangles);
  sheet.RattrappeNombreTriangles(u, v);
  // The largest even grid within the limit: 707 pieces each way make 2 * 707 * 707 = 999698
  // triangles, 708 would make 1002528.
  EXPECT_EQ(Counts(), std::pair(708, 708));
}

TEST_F(ChordalGridTest, CellIsShortenedOrSplitByWhereItErrs) {
  const auto& cylinder = surfaces.Make<MekCylinder>({0, 30, 0, 20}, MekMathAxis(), 10.0);
  // Both the proposal and the answer: the call moves it when the cell is shortened. A chord over 4
  // strays 0.2 from the circle; the sag of 0.1 is met at about 2.8.
  double end = 4;
  EXPECT_EQ(MekTessSurface::ValideParamU(cylinder, 0, 20, 0, 0.1, end), MekTessSurface::kCellShortened);
  EXPECT_NEAR(end, 2.7, 0.15);
  EXPECT_EQ(MekTessSurface::ValideParamU(cylinder, 0, 20, 0, 0.1, end), MekTessSurface::kCellAccepted);
  // A cell that strays 0.105 errs by less than a quarter more than the squared sag, and passes as it is.
  end = 2.9;
  EXPECT_EQ(MekTessSurface::ValideParamU(cylinder, 0, 20, 0, 0.1, end), MekTessSurface::kCellAccepted);
  EXPECT_EQ(end, 2.9);
  // The cylinder is straight along v, so the error comes wholly from the side of 4 in u, and no
  // shortening in v would lessen it.
  end = 20;
  EXPECT_EQ(MekTessSurface::ValideParamV(cylinder, 0, 4, 0, 0.1, end), MekTessSurface::kCellSplitInThree);

  const auto& sphere = surfaces.Make<MekSphere>({0, 30, -10, 10}, MekMathAxis(), 10.0);
  end = 3;
  EXPECT_EQ(MekTessSurface::ValideParamV(sphere, 0, 6, -3, 0.1, end), MekTessSurface::kCellSplitInTwo);
  // The middle of -3 and 3.
  EXPECT_EQ(end, 0);

  // A crease across v at 1: halving the cell in u gains nothing over halving it in v, but a cell narrower than the sag
  // is not halved; it is shortened to where the sag is met, before the crease.
  std::vector<MekMathPoint> poles;
  for (const double u : {0, 1})
    for (const MekMathPoint2D& profile : {MekMathPoint2D(0, 0), {1, 1}, {4, 0}})
      poles.push_back({u, profile[0], profile[1]});
  // The knots of v equal the profile's first coordinate, so the crease lies at parameter 1.
  const MekNurbsSurface crease(MekBSplineBasis(1, {0, 0, 1, 1}), MekBSplineBasis(1, {0, 0, 1, 4, 4}), poles);
  end = 4;
  EXPECT_EQ(MekTessSurface::ValideParamV(crease, 0, 0.05, 0, 0.1, end), MekTessSurface::kCellShortened);
  EXPECT_LT(end, 1);
}

TEST_F(ChordalGridTest, EvaluatorFollowsOneIsoLine) {
  MekTessSurfaceEval evaluator(&surfaces.Make<MekCylinder>({0, 2, -1, 3}, MekMathAxis(), 1.0));
  evaluator.SetIsoLine(MekIsoParamU, 0.5);
  // The line holds u fixed, so its limits are those of v.
  EXPECT_EQ(std::pair(evaluator.GetIsoLineStartLimit(), evaluator.GetIsoLineEndLimit()), std::pair(-1.0, 3.0));
  MekMathPoint onLine, onSurface;
  evaluator.EvalIsoLinePoint(2, onLine);
  evaluator.EvalPoint(0.5, 2, onSurface);
  EXPECT_EQ(onLine, onSurface);

  MekMathVector derivative;
  evaluator.SetIsoLine(MekIsoParamV, 1);
  evaluator.EvalIsoLineSecondDeriv(0, derivative);
  EXPECT_EQ(derivative, -MekMathI);

  std::string text;
  MekRIXOutput sink(text);
  MekRIXOutput::SetOut(&sink);
  evaluator.SetIsoLine(MekIsoParamNone, 1);
  // The sink is a local object and must be unhooked before it goes out of scope.
  MekRIXOutput::SetOut(nullptr);
  evaluator.EvalIsoLineFirstDeriv(0, derivative);
  // Without an iso direction the evaluation writes nothing, and the vector keeps its value from
  // the call before.
  EXPECT_EQ(derivative, -MekMathI);
  EXPECT_EQ(text, "!!! MekTessSurfaceEval IsoEquation NOT FOUND !!! \n");
}

}  // namespace
