/*
 * Cuts flat domains with lines of constant u or v and checks the crossings the solver lists, in
 * every regime. A domain is built on a plane face, the container's solver computes the crossings,
 * and Solve turns the resulting linked list into text that can be compared. Records belong to the
 * solver, so tests that look at one in detail fetch it after a Solve and before the next. Further
 * tests cover snapping to the line, merging in sample points, projecting a crossing and
 * intersecting segments.
 */
#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <utility>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/mesh/crossing/MekTessIntersComputer.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"
#include "tessellation/sampling/surface/MekTessIsoLine.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/PlaneFace.h"
#include "tests/support/RunState.h"

using namespace MekTessTypes;

namespace {

const UvPolygon kSquare = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};

// The shape as seen by a line of constant v: mirrored in the diagonal, and reversed to keep its orientation.
UvPolygon For(MekIsoParameter direction, UvPolygon shape) {
  if (direction == MekIsoParamU) return shape;
  for (MekMathPoint2D& corner : shape) std::swap(corner[0], corner[1]);
  // Swapping the coordinates turns a counterclockwise outline into a clockwise one, which the
  // solver refuses with failure 8. Reading the corners backwards restores the direction, and does
  // the same for holes, which run the other way.
  return {shape.rbegin(), shape.rend()};
}

// The solver's answer as "coordinate:type" in ascending order, or its failure.
std::string Solve(PlaneFace& face, MekTessContour* contour, MekIsoParameter direction, double value,
                  MekTessIsoLine* line = nullptr, bool reframe = true) {
  MekTessPointIsoSolver& solver = face.Container().GetPointIsoSolver();
  int error = 0;
  // A result other than zero is a failure, and the list is then left unread.
  if (const int result = solver.Compute(contour, line, true, face.GetTolerances(), error, direction, value, reframe))
    return "failure " + std::to_string(result);
  std::ostringstream text;
  // The coordinate that varies along the line: index 1 for constant u, index 0 for constant v.
  const int walk = RunningAxis(direction);
  int count = 0;
  // The same index picks the end to start from and the link to follow. A line of constant u is
  // read from end 1 through link 1, one of constant v from end 0 through link 0, and both come out
  // ascending.
  for (const MekTessPointIso* record = solver.GetPointIsoDF()[walk]; record; record = record->GetPointIsoNP(walk))
    text << (count++ ? " " : "") << record->GetUv()[walk] << ":" << record->GetType();
  // Guards against a list whose length disagrees with the solver's own count.
  EXPECT_EQ(solver.GetNumberResult(), count);
  return text.str();
}

class IsoPointSolverTest : public RegimeTest {
 protected:
  PlaneFace face;
};

INSTANTIATE_FOR_ALL_REGIMES(IsoPointSolverTest);

TEST_P(IsoPointSolverTest, FindsTheStretchesInBothDirections) {
  // The line is at 4 each time. In "bay" it is inside from 0 to 2 and from 6 to 8, giving four
  // crossings. In "thin tip" it cuts the sides at 4 / 4.01 = 0.997506 and 0.1 + 0.9 * 4 / 4.01 =
  // 0.997756, which must stay apart. A corner touched from inside the domain counts twice, and one
  // touched from outside not at all.
  const struct {
    const char* name;
    UvPolygon outer, hole;
    const char* answer;
  } cases[] = {
      {"square", kSquare, {}, "0:3 8:3"},
      {"passage through vertices", {{4, 0}, {8, 4}, {4, 8}, {0, 4}}, {}, "0:5 8:5"},
      {"convex contact", {{0, 0}, {4, 4}, {0, 8}}, {}, ""},
      {"side on the line", {{0, 0}, {4, 0}, {4, 8}, {0, 8}}, {}, ""},
      {"reflex contact", {{0, 0}, {8, 0}, {4, 4}, {8, 8}, {0, 8}}, {}, "0:3 4:6 4:6 8:3"},
      {"step", {{0, 0}, {8, 0}, {8, 3}, {4, 3}, {4, 8}, {0, 8}}, {}, "0:3 3:5"},
      {"bay", {{0, 0}, {8, 0}, {8, 2}, {2, 2}, {2, 6}, {8, 6}, {8, 8}, {0, 8}}, {}, "0:3 2:3 6:3 8:3"},
      {"hole", kSquare, {{2, 2}, {2, 6}, {6, 6}, {6, 2}}, "0:3 2:3 6:3 8:3"},
      {"side of a hole", kSquare, {{4, 2}, {4, 6}, {6, 6}, {6, 2}}, "0:3 2:5 6:5 8:3"},
      {"thin tip", {{0, 0}, {4.01, 1}, {0, 0.1}}, {}, "0.997506:3 0.997756:3"},
      {"clockwise", {{0, 0}, {0, 8}, {8, 8}, {8, 0}}, {}, "failure 8"},
  };
  for (const auto& test : cases) {
    for (const MekIsoParameter direction : {MekIsoParamU, MekIsoParamV}) {
      // A fresh face for each direction, so the points and bars of the mirrored shape do not mix
      // with those of the first.
      PlaneFace shape;
      MekTessContour* const outer = shape.AddDomain(For(direction, test.outer));
      if (!test.hole.empty()) shape.AddHole(outer, For(direction, test.hole));
      EXPECT_EQ(Solve(shape, outer, direction, 4), test.answer) << test.name << ", direction " << direction;
    }
  }
}

TEST_P(IsoPointSolverTest, SnapsPointsWithinTheTolerance) {
  // Made before the domain, which then takes this point for its corner, so the snapping can be
  // observed on it.
  MekTessPoint* const near = face.PointAt({4.0005, 0}, PointVertex);
  // On the lower side the corner is 0.0005 off the line and is pulled onto it. On the upper side
  // it is 0.002 off, stays put, and the line crosses the bar beside it.
  MekTessContour* const outer = face.AddDomain({{0, 0}, {4.0005, 0}, {8, 0}, {8, 8}, {4.002, 8}, {0, 8}});
  EXPECT_EQ(Solve(face, outer, MekIsoParamU, 4), "0:5 8:3");
  EXPECT_EQ(near->GetUv()[0], 4);
  EXPECT_EQ(near->GetType(), PointVertexSnapped);

  const MekTessPointIso* const record = face.Container().GetPointIsoSolver().GetPointIsoDF()[1];
  // A crossing at a corner knows both bars that meet there: first the one leaving the corner, then
  // the one arriving.
  EXPECT_EQ(record->GetBarreCont(0), face.FindBar({4, 0}, {8, 0}));
  EXPECT_EQ(record->GetBarreCont(1), face.FindBar({0, 0}, {4, 0}));
}

// The corner lies off the line by less than the length epsilon and is not moved onto it. Under the local fix the
// crossing just beside it is taken there, with the corner for its point; otherwise it lies inside the bar.
TEST_P(IsoPointSolverTest, ACrossingNextToABarEndIsTakenThereUnderTheLocalFix) {
  const bool takes = GetParam() == Regime::kLocal;
  for (const MekIsoParameter direction : {MekIsoParamU, MekIsoParamV}) {
    PlaneFace shape;
    MekTessContour* const outer = shape.AddDomain(For(direction, {{0, 0}, {8, 0}, {8, 8}, {4 + 5e-8, 8}, {0, 8}}));
    // Passing false for `reframe` keeps the solver from moving the corner, so the result depends
    // on the regime alone.
    EXPECT_EQ(Solve(shape, outer, direction, 4, nullptr, false), takes ? "0:3 8:5" : "0:3 8:3") << direction;
    const int walk = RunningAxis(direction);
    // The second record is the crossing at 8; the first lies on the opposite side, at 0.
    const MekTessPointIso* const far = shape.Container().GetPointIsoSolver().GetPointIsoDF()[walk]->GetPointIsoNP(walk);
    EXPECT_EQ(far->GetPoint(), takes ? shape.FindPoint(For(direction, {{4 + 5e-8, 8}})[0]) : nullptr) << direction;
  }
}

TEST_P(IsoPointSolverTest, InnerLinesAndPoints) {
  MekTessContour* const outer = face.AddDomain(kSquare);
  face.AddInnerLine(outer, {{1, 2}, {3, 2}});
  face.AddInnerLine(outer, {{4, 1}, {4, 3}, {4, 5}});
  face.AddInnerPoint(outer, {6.0005, 3});
  face.AddEdgeContours();
  // The inner line is crossed at v = 2 and recorded twice, which keeps the crossings in pairs: 0
  // to 2 and 2 to 8.
  EXPECT_EQ(Solve(face, outer, MekIsoParamU, 2), "0:3 2:9 2:9 8:3");
  // Only the ends of the inner line at 1 and 5 are listed; its middle point at 3 drops out.
  EXPECT_EQ(Solve(face, outer, MekIsoParamU, 4), "0:3 1:5 5:5 8:3") << "a line that lies on the iso line";
  // The inner point is 0.0005 off the line, near enough to be met, and a lone point is listed
  // once.
  EXPECT_EQ(Solve(face, outer, MekIsoParamU, 6), "0:3 3:8 8:3");
  EXPECT_EQ(Solve(face, outer, MekIsoParamU, 7), "0:3 8:3");
  EXPECT_TRUE(IsSound(face));
}

TEST_P(IsoPointSolverTest, AnInnerEdgeThatEndsOnTheLineIsMetThere) {
  MekTessContour* const outer = face.AddDomain(kSquare);
  face.AddInnerLine(outer, {{1, 1}, {3, 2}});
  face.AddEdgeContours();
  // At u = 3 the edge is met at its end (3, 2), and at v = 1 at its start (1, 1). Either way the
  // touch counts twice, as a crossing would.
  EXPECT_EQ(Solve(face, outer, MekIsoParamU, 3), "0:3 2:6 2:6 8:3");
  EXPECT_EQ(Solve(face, outer, MekIsoParamV, 1), "0:3 1:6 1:6 8:3");
}

TEST_P(IsoPointSolverTest, ABarIsNotSnappedAcrossTheReferencePoint) {
  // At v = 4 this bar passes through u = 4.0004. Snapping its upper end to 4 would sweep it over a
  // reference point at 4.0002, but not over one at 3.
  MekTessBarre* const bar = face.AddDomain({{4, 0}, {4.0008, 8}, {0, 4}})->GetBarre();
  MekTessPointIsoSolver& solver = face.Container().GetPointIsoSolver();
  // The blocked case must come first: it leaves the bar as it was, whereas the second one moves
  // it.
  for (const bool isInTheWay : {true, false}) {
    solver.SetPointRef(face.NewPoint({isInTheWay ? 4.0002 : 3, 4}, PointInner));
    int startState = MekTessPointIsoSolver::kSnapUnknown;
    EXPECT_EQ(solver.Recadrage(bar, 1e-3, 4, 0, BarreBoundaryU, startState), !isInTheWay);
    // The lower end is already at u = 4, and the state is filled in even when the snap is refused.
    EXPECT_EQ(startState, MekTessPointIsoSolver::kOnLine);
    EXPECT_EQ(bar->GetPoint2()->GetUv()[0], isInTheWay ? 4.0008 : 4);
    EXPECT_EQ(bar->GetType(), isInTheWay ? BarreBoundary : BarreBoundaryU);
  }
}

TEST_P(IsoPointSolverTest, RefusesWhatItCannotPair) {
  MekTessContour* const outer = face.AddDomain(kSquare);
  // Without the last argument this line is met twice at v = 2, as the test of inner lines shows;
  // with it the solver gives up.
  face.AddInnerLine(outer, {{1, 2}, {3, 2}}, true);
  EXPECT_EQ(Solve(face, outer, MekIsoParamU, 2), "failure 1");

  face.AddHole(outer, {{4, 1}, {4, 2}, {6, 2}, {6, 1}});
  face.AddInnerPoint(outer, {5, 0.5});
  // The inner point at 0.5 lies in the stretch from 0 to the hole at 1. Under the local fix it is
  // listed between the crossings, while the other regimes fail.
  EXPECT_EQ(Solve(face, outer, MekIsoParamU, 5), GetParam() == Regime::kLocal ? "0:3 0.5:8 1:3 2:3 8:3" : "failure 12");

  // The outline folds back on itself, so a line at u = 15 crosses four sides within 0.0003 of each
  // other.
  MekTessContour* const fork = face.AddPolygon({{10, 0}, {20, 1e-4}, {11, 2e-4}, {20, 3e-4}, {10, 4e-4}});
  EXPECT_EQ(Solve(face, fork, MekIsoParamU, 15), "failure 56");
}

TEST_P(IsoPointSolverTest, InsertsTheSamplesThatLieInside) {
  for (const MekIsoParameter direction : {MekIsoParamU, MekIsoParamV}) {
    PlaneFace shape;
    MekTessContour* const outer = shape.AddDomain(kSquare);
    shape.AddHole(outer, {{3, 3}, {3, 5}, {5, 5}, {5, 3}});
    // The line carries its own position, 4, which is used instead of the 0 passed to Solve; the
    // crossings at the hole, 3 and 5, show it.
    MekTessIsoLine line(direction, 4, nullptr, nullptr, -2, 10, *shape.GetTessSurface(), nullptr);
    MekMathSetOfPointsND values(1);
    for (const double value : {-2., 0., 1., 2., 4., 6., 8., 10.}) values.AddPoint(&value);
    line.SetDiscretizedPoints(values, false);
    for (MekTessPointOnSurface* sample = line.GetFirstPoint(); sample; sample = sample->GetNext())
      sample->SetType(IsOneOf(line.Along(*sample), 2, 8) ? PointOnSurfaceGrid : PointOnSurfaceFree);
    // Samples at -2 and 10 lie outside and the one at 4 in the hole, so they are dropped. Free
    // samples at 1 and 6 come out as type 1 and the grid sample at 2 as type 2. At 0 and 8 sample
    // and crossing coincide and give one record, whose type differs only where the sample is on
    // the grid.
    EXPECT_EQ(Solve(shape, outer, direction, 0, &line), "0:3 1:1 2:2 3:3 5:3 6:1 8:4");
  }
}

TEST_P(IsoPointSolverTest, RemovingAnEndKeepsTheList) {
  MekTessContour* const outer = face.AddDomain(kSquare);
  face.AddHole(outer, {{3, 3}, {3, 5}, {5, 5}, {5, 3}});
  Solve(face, outer, MekIsoParamV, 4);
  MekTessPointIso** const ends = face.Container().GetPointIsoSolver().GetPointIsoDF();
  // The array of ends is passed in so that removal can update it. Of the crossings at 0, 3, 5 and
  // 8, those at 3 and 5 remain and become the new ends.
  for (const int end : {0, 1}) ends[end]->RemoveOfListe(ends);
  EXPECT_EQ(ends[0]->GetUv()[0], 3);
  EXPECT_EQ(ends[0]->GetPointIsoNP(MekTessPointIso::kNext), ends[1]);
  EXPECT_EQ(ends[1]->GetPointIsoNP(MekTessPointIso::kNext), nullptr);
}

TEST_P(IsoPointSolverTest, ACrossingIsPlacedOnTheChordOfItsBar) {
  MekTessContour* const outer = face.AddDomain(kSquare);
  // Lifts the mesh points by 0.5 while the plane stays at height 0, so a chord and the surface
  // below it are 0.5 apart, or 0.25 squared.
  for (MekTessPoint* point : face.Points()) point->SetXyz((point->Position() + MekMathK * 0.5).data());
  const auto project = [&](double u, double xyz[3]) {
    // Solved anew for each projection, so every call starts from an untouched record.
    Solve(face, outer, MekIsoParamU, 4);
    MekTessPointIso* const record = face.Container().GetPointIsoSolver().GetPointIsoDF()[1];
    // Asks for a place on an edge; the solver has to fall back to the chord and say so through
    // this variable.
    int mode = MekTessPointIso::kOnEdgeAtU;
    double uv[2] = {u, 0}, w = 0;
    const int result = record->ProjectionXyzYN(face.GetSurface(), mode, xyz, uv, w, false);
    EXPECT_EQ(mode, MekTessPointIso::kOnChord) << "the bar has no edge behind it";
    return std::pair(result, record->GetDistXyz2());
  };
  double xyz[3];
  EXPECT_THAT(project(4, xyz), ::testing::Pair(MekTessPointIso::kProjected, 0.25));
  EXPECT_EQ(MekMathPoint(xyz), MekMathPoint(4, 0, 0.5));
  // Only 0.0005 from the corner at u = 8, so the bar's end is reported and no distance is
  // measured.
  EXPECT_THAT(project(7.9995, xyz), ::testing::Pair(MekTessPointIso::kAtBarEnd, MekTessPointIso::kNotMeasured));
  // Beyond the end of the bar, which is marked in the distance and not in the result.
  EXPECT_THAT(project(9, xyz), ::testing::Pair(MekTessPointIso::kProjected, MekTessPointIso::kOffChord));
}

TEST_P(IsoPointSolverTest, SegmentsMeetUnlessParallelOrJoined) {
  MekTessIntersComputer computer;
  MekTessContourPtIterator polyline;
  const MekTessContour* const outer = face.AddDomain(kSquare);
  const auto meets = [&](const MekMathPoint2D& from, const MekMathPoint2D& to) {
    // Starts the walk round the outline again; the iterator is shared by all calls.
    polyline.Initialize(outer);
    return computer.IntersectPolylineSegment(&polyline, from.data(), face.PointAt(from), to.data(), face.PointAt(to));
  };
  // The diagonal meets the outline only at corners that are its own end points, which does not
  // count as an intersection.
  EXPECT_FALSE(meets({0, 0}, {8, 8}));
  EXPECT_FALSE(meets({1, 0}, {2, 0}));
  EXPECT_TRUE(meets({4, 4}, {4, -4}));
  EXPECT_TRUE(meets({4, 12}, {4, 4}));
  // Must hold before the current result is read; the segment leaves the square at (8, 2).
  ASSERT_TRUE(meets({2, 2}, {10, 2}));
  EXPECT_EQ(computer.GetCurrentResult()->GetArcNumberOnFirst(), 3);
  EXPECT_EQ(computer.GetCurrentResult()->GetParamOnFirst(), 0.75);
  EXPECT_EQ(computer.GetCurrentResult()->GetParamOnSecond(), 0.25);
}

}  // namespace
