#include <gmock/gmock.h>

#include "tests/support/BodyMesh.h"
#include "tests/support/Models.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::IsEmpty;

class EveryBody : public RunStateTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryBody, IsSoundAtItsSagAndATenthOfIt) {
  const SampleBody sample = LoadNamedBody(GetParam());
  for (const double sagFactor : {1.0, 0.1})
    for (const std::optional<MekRIXLevel> level : {std::optional<MekRIXLevel>(), std::optional(GetKvdRIXLevel())})
      EXPECT_THAT(FindBodyFaults(sample, MeshBody(sample, {.sagFactor = sagFactor, .level = level})), IsEmpty())
          << "sag times " << sagFactor << (level ? ", with a configuration" : "");
}

INSTANTIATE_TEST_SUITE_P(Bodies, EveryBody, ::testing::ValuesIn(AllBodyNames()),
                         [](const auto& test) { return test.param; });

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
