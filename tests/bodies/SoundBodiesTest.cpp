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

using ::testing::IsEmpty;

#ifdef __SANITIZE_ADDRESS__
constexpr double kSagFactors[] = {1};
#else
constexpr double kSagFactors[] = {1, 0.1};
#endif

const std::optional<MekRIXLevel> kLevels[] = {std::nullopt, GetKvdRIXLevel()};

SampleBody Load(const std::string& name, const MekMathTransformation& placement = {}) {
  SampleBody sample = LoadNamedBody(name, placement);
  // The file states 141797, 1% too little. Its own curves give a section of 3009.018 over 50, less a bore of 7267.574.
  constexpr double kVolumeOfWavyExtrusion = 3009.018218 * 50 - 7267.574;
  if (name == "shape_wavy_extrusion") sample._Volume = kVolumeOfWavyExtrusion;
  return sample;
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
  const SampleBody sample = Load(GetParam());
  for (const double sagFactor : kSagFactors)
    for (const auto& level : kLevels)
      EXPECT_THAT(FindBodyFaults(sample, MeshBody(sample, {.sagFactor = sagFactor, .level = level})), IsEmpty())
          << Describe(sagFactor, level);
}

TEST_P(EveryBody, IsSoundFaceByFace) {
  const SampleBody sample = Load(GetParam());
  EXPECT_THAT(FindFaceFaults(sample, MeshBody(sample, {.level = GetKvdRIXLevel(), .localMode = kLocalFaceByFace})),
              IsEmpty());
}

// Each regime goes with one of the two ways to carry a strip round a corner.
TEST_P(EveryBody, IsSoundInStripsAlone) {
  const SampleBody sample = Load(GetParam());
  for (const auto& level : kLevels) {
    const MeshOptions options = {.level = level, .outputMode = MekTessOutputStripes, .degenerateStrips = !level};
    EXPECT_THAT(FindBodyFaults(sample, MeshBody(sample, options)), IsEmpty()) << Describe(1, level);
  }
}

TEST_P(EveryBody, IsSoundFarAwayAndTurned) {
  const SampleBody sample = Load(GetParam(), MekMathTransformation::RigidMotion({1, 2, 3}, 1, {6000, -4800, 6400}));
  EXPECT_THAT(FindBodyFaults(sample, MeshBody(sample)), IsEmpty());
}

// The second copy of the body lies at other addresses, and another run has been through the heap.
TEST_P(EveryBody, GivesTheSameBytesTwice) {
  const SampleBody sample = Load(GetParam()), copy = Load(GetParam());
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
  const SampleBody sample = Load(GetParam());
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
  for (const auto& [road, options] : roads)
    EXPECT_THAT(FindFaceFaults(sample, MeshBody(sample, options)), IsEmpty()) << road;
}

INSTANTIATE_TEST_SUITE_P(Bodies, EveryShape, ::testing::ValuesIn(ShapeNames()), kNameOfBody);

class FittedGrids : public RunStateTest {};

// Their lines keep the points where they cross the boundary, and a seam is crossed from both sides.
TEST_F(FittedGrids, CrossASeamBetweenItsPoints) {
  for (const char* name : {"cylinder", "plate_with_holes", "torus", "revolved_spline"}) {
    const SampleBody sample = LoadNamedBody(name);
    for (const int mode : {kRegularizeFittedGrid, kRegularizeUniformGrid, kRegularizeChordalGrid})
      EXPECT_THAT(FindBodyFaults(sample, MeshBody(sample, {.step = 4.5, .regularization = mode})), IsEmpty())
          << name << ", mode " << mode;
  }
}

TEST(RealBodies, AreThereToBeMeshed) {
  if (ModelFiles().empty()) GTEST_SKIP() << "only the built-in bodies were meshed: no models in " << ModelsFolder();
}

}  // namespace
