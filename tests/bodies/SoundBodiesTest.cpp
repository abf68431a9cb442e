// Every body, built in or read from the models folder, along each of the roads that a run can take.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "samples/BuiltInBodies.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/Models.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Matcher;
using ::testing::StartsWith;

const std::optional<MekRIXLevel> kLevels[] = {std::nullopt, GetKvdRIXLevel()};

// The criteria bound the sag along the two directions of the grid, so the diagonal of a cell may reach twice as much.
// A few faces go further, for one of three reasons.
double AllowedDeviation(const std::string& body, int face) {
  struct Exception {
    std::string body;
    std::vector<int> faces;
    double sags;
  };
  static const Exception kExceptions[] = {
      // The twist of a surface counts for half, so a diagonal across a saddle may reach three sags.
      {"shape_wavy_sheet", {0}, 3},
      {"trimmed_spline_sheet", {0}, 2.8},
      // A segment is judged by its ends, and this profile bends between two flat places.
      {"sample_propeller", {1, 2}, 2.7},
      // Taking out the point where a grid line meets the boundary leaves a side that spans more than one cell.
      {"printer_fan_spacer_clip", {56, 58}, 3.4},
      {"shape_loft", {1}, 2.4},
      {"shape_offset_sheet", {0}, 2.15},
  };
  for (const Exception& exception : kExceptions)
    if (exception.body == body && std::ranges::count(exception.faces, face) > 0) return exception.sags;
  return 2.1;
}

void ExpectDeviationsBounded(const std::string& body, const SampleBody& sample, const BodyMesh& mesh) {
  for (int number = 0; const MekFace* face : sample._Body->GetFaces()) {
    EXPECT_LE(DeviationOf(mesh.faces[number], *face) / mesh.sag, AllowedDeviation(body, number)) << "face " << number;
    ++number;
  }
}

// The faults that a configuration leaves, where it is not sound. Its sweep of a monotone contour tests no normals, and
// on two faces of the propeller it cuts three triangles whose corners are right in (u, v) and run the other way in
// space. Each is entered at its first bar, so no fan takes them in, and the strips keep them.
std::vector<Matcher<std::string>> FaultsOfConfiguration(const std::string& body, double sagFactor) {
  if (body == "sample_propeller" && sagFactor == 1)
    return {StartsWith("face 1 has 2 flipped triangles"), StartsWith("face 2 has 1 flipped triangles")};
  return {};
}

std::string Describe(double sagFactor, const std::optional<MekRIXLevel>& level) {
  return "sag times " + std::to_string(sagFactor) + (level ? ", with a configuration" : "");
}

template <class Element>
bool HaveSameBytes(const std::vector<Element>& first, const std::vector<Element>& second) {
  return first.size() == second.size() &&
         (first.empty() || std::memcmp(first.data(), second.data(), first.size() * sizeof(Element)) == 0);
}

class EveryBody : public RunStateTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryBody, IsSoundAtItsSagAndATenthOfIt) {
  const SampleBody sample = LoadBodyWithTrueFigures(GetParam());
  for (const double sagFactor : kSagFactors) {
    for (const auto& level : kLevels) {
      SCOPED_TRACE(Describe(sagFactor, level));
      const BodyMesh mesh = MeshBody(sample, {.sagFactor = sagFactor, .level = level});
      if (level)
        EXPECT_THAT(FindBodyFaults(sample, mesh), ElementsAreArray(FaultsOfConfiguration(GetParam(), sagFactor)));
      else
        EXPECT_THAT(FindBodyFaults(sample, mesh), IsEmpty());
      ExpectDeviationsBounded(GetParam(), sample, mesh);
    }
  }
}

TEST_P(EveryBody, IsSoundFaceByFace) {
  const SampleBody sample = LoadBodyWithTrueFigures(GetParam());
  const BodyMesh mesh = MeshBody(sample, {.level = GetKvdRIXLevel(), .localMode = kLocalFaceByFace});
  EXPECT_THAT(FindFaceFaults(sample, mesh), IsEmpty());
  ExpectDeviationsBounded(GetParam(), sample, mesh);
}

TEST_P(EveryBody, IsSoundFarAwayAndTurned) {
  const SampleBody sample =
      LoadBodyWithTrueFigures(GetParam(), MekMathTransformation::RigidMotion({1, 2, 3}, 1, {6000, -4800, 6400}));
  EXPECT_THAT(FindBodyFaults(sample, MeshBody(sample)), IsEmpty());
}

// The second copy of the body lies at other addresses, and another run has been through the heap.
TEST_P(EveryBody, GivesTheSameBytesTwice) {
  const SampleBody sample = LoadBodyWithTrueFigures(GetParam()), copy = LoadBodyWithTrueFigures(GetParam());
  for (const auto& level : kLevels) {
    const BodyMesh first = MeshBody(sample, {.level = level}), second = MeshBody(copy, {.level = level});
    for (std::size_t face = 0; face < first.faces.size(); ++face)
      EXPECT_TRUE(HaveSameBytes(first.faces[face].points, second.faces[face].points) &&
                  HaveSameBytes(first.faces[face].triangles, second.faces[face].triangles))
          << "face " << face << ", " << Describe(1, level);
  }
}

const auto kNameOfBody = [](const auto& test) { return test.param; };
INSTANTIATE_TEST_SUITE_P(Bodies, EveryBody, ::testing::ValuesIn(AllBodyNames()), kNameOfBody);

// The made-up bodies, each with a kind of surface or a singularity of its own.
std::vector<std::string> ShapeNames() {
  std::vector<std::string> names = BuiltInBodyNames();
  for (const std::string& name : AllBodyNames())
    if (name.starts_with("shape_")) names.push_back(name);
  return names;
}

class EveryShape : public EveryBody {};

TEST_P(EveryShape, IsSoundOnTheOtherRoads) {
  const SampleBody sample = LoadBodyWithTrueFigures(GetParam());
  const std::pair<const char*, MeshOptions> roads[] = {
      {"a step", {.step = 40 * sample._Sag}},
      {"triangles only", {.outputMode = MekTessOutputTriangles}},
      {"regular triangles", {.regularization = kRegularizeTriangles}},
      {"an even grid", {.regularization = kRegularizeEvenGrid}},
      {"a fitted grid", {.regularization = kRegularizeFittedGrid}},
      {"a uniform grid", {.regularization = kRegularizeUniformGrid}},
      {"a chordal grid", {.regularization = kRegularizeChordalGrid}},
      {"adaptive quality", {.adaptiveQuality = 1}},
      {"the first generation", {.level = MekRIXVersionLevel_Tess_0001}},
  };
  for (const auto& [road, options] : roads) {
    const BodyMesh mesh = MeshBody(sample, options);
    EXPECT_THAT(FindFaceFaults(sample, mesh), IsEmpty()) << road;
    EXPECT_THAT(FindBodyFaults(sample, mesh), IsEmpty()) << road;
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, EveryShape, ::testing::ValuesIn(ShapeNames()), kNameOfBody);

class FittedGrids : public RunStateTest {};

// Their lines keep the points where they cross the boundary, and a seam is crossed from both sides.
TEST_F(FittedGrids, CrossASeamBetweenItsPoints) {
  for (const char* name :
       {"cylinder", "plate_with_holes", "torus", "revolved_spline", "angular_cylinder", "angular_torus"}) {
    const SampleBody sample = LoadNamedBody(name);
    for (const int mode : {kRegularizeFittedGrid, kRegularizeUniformGrid, kRegularizeChordalGrid})
      EXPECT_THAT(FindBodyFaults(sample, MeshBody(sample, {.step = 4.5, .regularization = mode})), IsEmpty())
          << name << ", mode " << mode;
  }
}

// At these sags a node of the grid falls next to a point of a rim, and is not copied to the lid.
TEST_F(FittedGrids, KeepAnEdgeTightPastANodeOnOneOfItsPoints) {
  const SampleBody sample = LoadNamedBody("revolved_spline");
  for (const double sagFactor : {0.31, 0.59})
    EXPECT_THAT(
        FindBodyFaults(sample, MeshBody(sample, {.sagFactor = sagFactor, .regularization = kRegularizeChordalGrid})),
        IsEmpty())
        << "sag times " << sagFactor;
}

TEST(RealBodies, AreThereToBeMeshed) {
  if (ModelFiles().empty()) GTEST_SKIP() << "only the built-in bodies were meshed: no models in " << ModelsFolder();
}

}  // namespace
