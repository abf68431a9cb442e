#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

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

TEST_F(FrontEnds, UnusableParametersGiveAnErrorOrEmptyResults) {
  const SampleBody sample = MakeBuiltInBody("cylinder");
  const auto pointCount = [&](MekBody* body, double sag, double angle, double step) {
    MekBodyTessellator tessellator(body, sag, angle);
    tessellator.SetStep(step);
    tessellator.Run();
    return ReadFaceMesh(tessellator, sample._Body->GetFaces()[0]).points.size();
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
  for (const double sag : {0.0, -1.0, nan}) EXPECT_THROW(pointCount(sample._Body, sag, kAngle, 1e3), MekTessInError);
  for (const double angle : {0.0, -1.0, nan, infinity}) EXPECT_EQ(pointCount(sample._Body, 0.1, angle, 1e3), 0u);
  for (const double step : {0.0, -1.0, nan, infinity}) EXPECT_LE(pointCount(sample._Body, 0.1, kAngle, step), 200u);
  EXPECT_LE(pointCount(sample._Body, infinity, kAngle, 1e3), 200u);
  EXPECT_EQ(pointCount(nullptr, 0.1, kAngle, 1e3), 0u);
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
