#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/geometry/curves/MekCircle.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "samples/BuiltInBodies.h"
#include "samples/PolyhedralCube.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/frontend/MekBodyTessellator.h"
#include "tessellation/frontend/MekCellTessellator.h"
#include "tessellation/frontend/MekCurveTessellator.h"
#include "tessellation/frontend/MekSurfaceTessellator.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::IsEmpty;

constexpr double kAngle = MekPI / 6;

using FrontEnds = RunStateTest;

// The mesh points of one use of an edge, in the edge's own direction.
struct UsePoints {
  UsePoints(const MekTessEdgeIter& uses, int use) : numbers(uses.GetEdgeNbPts(use)), parameters(numbers.size()) {
    std::vector<short> statuses(numbers.size());
    uses.GetEdgeNuPts(use, numbers.data());
    uses.GetEdgeW(use, parameters.data(), statuses.data());
    hasParameters = std::ranges::count(statuses, MekTessEdgeIter::kWNotFound) == 0;
    if (uses.GetSameSens(use)) return;
    std::ranges::reverse(numbers);
    std::ranges::reverse(parameters);
  }

  std::vector<int> numbers;
  std::vector<double> parameters;
  bool hasParameters;
};

void ExpectUsesMatch(MekBodyTessellator& tessellator, MekEdge* edge, Regime regime) {
  MekTessEdgeIter* uses = nullptr;
  tessellator.GetEdge(edge, &uses);
  const UsePoints first(*uses, 1), second(*uses, 2);
  ASSERT_GE(first.numbers.size(), 2u);
  ASSERT_EQ(first.numbers.size(), second.numbers.size());
  const FaceMesh firstFace = ReadFaceMesh(tessellator, uses->GetFace(1));
  const FaceMesh secondFace = ReadFaceMesh(tessellator, uses->GetFace(2));
  const bool isSeam = uses->GetFace(1) == uses->GetFace(2);

  EXPECT_EQ(firstFace.points[first.numbers[0]].position, edge->GetStartVertex()->GetPoint()->GetMathPoint());
  for (std::size_t rank = 0; rank < first.numbers.size(); ++rank) {
    EXPECT_EQ(firstFace.points[first.numbers[rank]].position, secondFace.points[second.numbers[rank]].position);
    EXPECT_FALSE(isSeam && first.numbers[rank] == second.numbers[rank]);
  }

  // A configured run estimates parameters from the two ends of the edge, which a loop in a plane does not tell apart.
  for (const UsePoints* use : {&first, &second}) {
    if (regime == Regime::kConfigured && !isSeam && !use->hasParameters) continue;
    EXPECT_TRUE(use->hasParameters);
    for (std::size_t rank = 1; rank < use->parameters.size(); ++rank)
      EXPECT_GT((use->parameters[rank] - use->parameters[rank - 1]) * edge->GetOrientation(), 0);
  }
}

TEST_F(FrontEnds, TheTwoUsesOfEveryEdgeStitchTheirFacesTogether) {
  for (const char* name : {"cylinder", "plate_with_holes", "torus", "revolved_spline"})
    for (const Regime regime : {Regime::kNoConfiguration, Regime::kConfigured}) {
      SCOPED_TRACE(name + ToString(regime));
      const SampleBody sample = MakeBuiltInBody(name);
      MekBodyTessellatorInternal tessellator(ConfigurationOf(regime).Get(), sample._Body, sample._Sag, kAngle);
      EXPECT_EQ(MekTessInfo::GetRIXSoftwareConfiguration() != nullptr, regime == Regime::kConfigured);
      tessellator.Run();
      for (MekEdge* edge : sample._Body->GetEdges()) ExpectUsesMatch(tessellator, edge, regime);
      EXPECT_EQ(MekGetReports().Count(), 0);
    }
}

TEST_F(FrontEnds, EveryFormOfAPolylineAgreesAndAForeignCellGetsNothingStale) {
  const SampleBody sample = MakeBuiltInBody("cylinder"), other = MakeBuiltInBody("box");
  MekEdge *edge = sample._Body->GetEdges()[0], *foreign = other._Body->GetEdges()[0];
  MekBodyTessellator tessellator(sample._Body, sample._Sag, kAngle);
  tessellator.Run();

  int count = 0;
  double* doubles = nullptr;
  float* floats = nullptr;
  MekMathSetOfPointsND *points = nullptr, *parameters = nullptr;
  tessellator.GetEdge(edge, &points, &parameters);
  tessellator.GetEdge(edge, count, &doubles);
  EXPECT_THAT(std::vector(doubles, doubles + 3 * count), ::testing::ElementsAreArray(points->GetCoordinates()));
  tessellator.GetEdge(edge, count, &floats);
  EXPECT_EQ(count, parameters->GetNumberOfPoints());
  EXPECT_EQ(floats[3], static_cast<float>(points->GetPoint(1)[0]));

  tessellator.GetEdge(foreign, count, &floats);
  tessellator.GetEdge(foreign, &points, &parameters);
  EXPECT_TRUE(count == 0 && !floats && !points && !parameters);
  EXPECT_FALSE(ReadFaceMesh(tessellator, sample._Body->GetFaces()[0]).HasFailed());
  EXPECT_THAT(ReadFaceMesh(tessellator, other._Body->GetFaces()[0]).points, IsEmpty());

  MekMathPoint position;
  tessellator.GetVertex(edge->GetEndVertex(), position);
  tessellator.GetVertex(foreign->GetEndVertex(), position);
  EXPECT_EQ(position, edge->GetEndVertex()->GetPoint()->GetMathPoint());
}

TEST_F(FrontEnds, APolyhedralBodyGivesItsOwnEdgesAndVertices) {
  const SampleBody cube = MakePolyhedralCube(8);
  MekBodyTessellator tessellator(cube._Body, cube._Sag, kAngle);
  tessellator.Run();
  for (MekEdge* edge : cube._Body->GetEdges()) {
    MekMathPoint ends[2];
    tessellator.GetVertex(edge->GetStartVertex(), ends[0]);
    tessellator.GetVertex(edge->GetEndVertex(), ends[1]);
    EXPECT_EQ(ends[0].DistanceTo(ends[1]), 8);

    MekTessEdgeIter* uses = nullptr;
    tessellator.GetEdge(edge, &uses);
    for (const int use : {1, 2}) {
      const FaceMesh mesh = ReadFaceMesh(tessellator, uses->GetFace(use));
      std::vector<MekMathPoint> positions;
      for (const int number : UsePoints(*uses, use).numbers) positions.push_back(mesh.points.at(number).position);
      EXPECT_THAT(positions, ::testing::UnorderedElementsAreArray(ends));
    }
  }
  EXPECT_EQ(MekGetReports().Count(), 0);
}

// What the checks make of each value. The constructor refuses a sag that is not positive; the run refuses what it
// cannot keep to, which a front end shows only as empty results; a step that is no length sets no limit.
enum class Outcome { kRefusedByConstructor, kRefusedByRun, kNoStepLimit, kLimitedByStep, kMeshed };

struct ParameterCase {
  double sag;
  double angle;
  std::optional<double> step;
  Outcome outcome;
  const char* sagText = "";  // As the refusal gives it.
};

TEST_F(FrontEnds, EachParameterIsRefusedOrTakenAsTheChecksSay) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
  const ParameterCase cases[] = {
      {0.0, kAngle, {}, Outcome::kRefusedByConstructor, "0"},
      {-1.0, kAngle, {}, Outcome::kRefusedByConstructor, "-1"},
      {-infinity, kAngle, {}, Outcome::kRefusedByConstructor, "-inf"},
      {nan, kAngle, {}, Outcome::kRefusedByConstructor, "nan"},
      {infinity, kAngle, {}, Outcome::kRefusedByRun},
      {1e-9, kAngle, {}, Outcome::kRefusedByRun},  // below the model's resolution
      {0.1, 0.0, {}, Outcome::kRefusedByRun},
      {0.1, -1.0, {}, Outcome::kRefusedByRun},
      {0.1, MekPI / 16 * 0.99, {}, Outcome::kRefusedByRun},
      {0.1, MekPI / 2 * 1.01, {}, Outcome::kRefusedByRun},
      {0.1, nan, {}, Outcome::kRefusedByRun},
      {0.1, infinity, {}, Outcome::kRefusedByRun},
      {0.1, MekPI / 16, {}, Outcome::kMeshed},
      {0.1, MekPI / 2, {}, Outcome::kMeshed},
      {1e30, kAngle, {}, Outcome::kMeshed},
      {0.1, kAngle, 0.0, Outcome::kNoStepLimit},
      {0.1, kAngle, -1.0, Outcome::kNoStepLimit},
      {0.1, kAngle, nan, Outcome::kNoStepLimit},
      {0.1, kAngle, infinity, Outcome::kNoStepLimit},
      {0.1, kAngle, MekMathInfinite, Outcome::kNoStepLimit},
      {0.1, kAngle, 1e-9, Outcome::kRefusedByRun},  // below the model's resolution
      {0.1, kAngle, 0.5, Outcome::kLimitedByStep},
  };

  const SampleBody sample = MakeBuiltInBody("cylinder");
  MekFace* face = sample._Body->GetFaces()[0];
  const auto meshOf = [&](const ParameterCase& row) {
    MekBodyTessellator tessellator(sample._Body, row.sag, row.angle);
    if (row.step) tessellator.SetStep(*row.step);
    tessellator.Run();
    return ReadFaceMesh(tessellator, face);
  };
  const auto diagnosticOf = [&](const ParameterCase& row) {
    MekTessellate facade(sample._Body, MekTessSettings(row.sag, MekMathInfinite, row.angle));
    if (row.step) facade.SetStep(*row.step);
    MekTessStore store;
    return facade.Run(store);
  };
  const FaceMesh unlimited = meshOf({0.1, kAngle, {}, Outcome::kMeshed});
  ASSERT_FALSE(unlimited.HasFailed());

  for (const ParameterCase& row : cases) {
    SCOPED_TRACE(::testing::Message() << "sag " << row.sag << ", angle " << row.angle << ", step "
                                      << row.step.value_or(-0.0));
    if (row.outcome == Outcome::kRefusedByConstructor) {
      try {
        meshOf(row);
        ADD_FAILURE() << "the constructor took the sag";
      } catch (const MekTessInError& error) {
        EXPECT_EQ(error.GetMsgId(), MekTessInError::kInvalidSag);
        EXPECT_THAT(error.GetNLSParameters(), ::testing::ElementsAre(row.sagText, "0"));
      }
      continue;
    }
    const FaceMesh mesh = meshOf(row);
    EXPECT_EQ(diagnosticOf(row),
              row.outcome == Outcome::kRefusedByRun ? MekTessDiagnosticFailed : MekTessDiagnosticDone);
    switch (row.outcome) {
      case Outcome::kRefusedByRun: EXPECT_TRUE(mesh.points.empty()); break;
      case Outcome::kNoStepLimit:
        EXPECT_EQ(mesh.triangles, unlimited.triangles);
        EXPECT_EQ(mesh.points.size(), unlimited.points.size());
        break;
      case Outcome::kLimitedByStep: EXPECT_GT(mesh.points.size(), unlimited.points.size()); [[fallthrough]];
      default: EXPECT_FALSE(mesh.HasFailed());
    }
  }
  MekBodyTessellator withoutBody(nullptr, 0.1, kAngle);
  withoutBody.Run();
  EXPECT_TRUE(ReadFaceMesh(withoutBody, face).points.empty());
}

TEST_F(FrontEnds, ACellKnowsItsOutsideOnlyFromItsBody) {
  const SampleBody sample = MakeBuiltInBody("plate_with_holes");
  const BodyMesh whole = MeshBody(sample);
  for (std::size_t number = 0; MekFace * face : sample._Body->GetFaces()) {
    for (MekBody* body : {sample._Body, static_cast<MekBody*>(nullptr)}) {
      MekCellTessellator tessellator(body, face, sample._Sag, kAngle);
      tessellator.Run();
      const FaceMesh mesh = ReadFaceMesh(tessellator, face);
      EXPECT_EQ(mesh.orientation, body ? whole.faces[number].orientation : 1);
      EXPECT_NEAR(AreaOf(mesh), AreaOf(whole.faces[number]), 1e-6);
    }
    ++number;
  }
}

TEST_F(FrontEnds, BareCurvesAreFoundByTheirIdentity) {
  MekGeoFactory factory;
  MekCircle* circle = factory.Create<MekCircle>(MekMathAxis(), 10);
  MekCurveTessellatorInternal tessellator(nullptr, 0.01, 0.5);
  tessellator.AddCurve(circle, MekCrvLimits(0, 10 * Mek2PI));
  tessellator.Run();
  int count = 0;
  double* xyz = nullptr;
  tessellator.GetCurve(circle, count, &xyz);
  EXPECT_EQ(count, 72);
  EXPECT_EQ(MekTessInfo::LocalTessellation(), kLocalKeepContainer);
}

TEST_F(FrontEnds, ABareSurfaceIsMeshedWithinItsLimits) {
  const SampleBody sample = MakeBuiltInBody("sphere");
  const MekFace& face = *sample._Body->GetFaces()[0];
  MekSurfaceTessellator tessellator(sample._Sag / 10, kAngle);
  tessellator.AddSurface(face.GetSurface(), *face.GetLimits());
  tessellator.Run();

  auto [isPlanar, points, strips, fans, polygons, triangles] = FaceIterators();
  tessellator.GetSurface(face.GetSurface(), isPlanar, &points, &strips, &fans, &polygons, &triangles);
  const FaceMesh mesh(1, *points, *strips, *fans, *polygons, *triangles);
  EXPECT_FALSE(isPlanar || mesh.HasFailed());
  EXPECT_NEAR(AreaOf(mesh), sample._FaceAreas[0], 0.01 * sample._FaceAreas[0]);

  // Walking the strips one by one gives what the bulk call gives.
  int total = 0;
  std::vector<int> lengths(strips->GetNbStri(total)), bulk(total), walked(total);
  strips->GetStriAllNuPts(lengths.data(), bulk.data());
  for (int* next = walked.data(); !strips->IsExhausted(); next += strips->GetStriNbPts(), strips->GoToNext())
    strips->GetStriNuPts(next);
  EXPECT_GT(total, 0);
  EXPECT_EQ(walked, bulk);
}

}  // namespace
