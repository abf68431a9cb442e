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

TEST(RealBodies, AreThereToBeMeshed) {
  if (ModelFiles().empty()) GTEST_SKIP() << "only the built-in bodies were meshed: no models in " << ModelsFolder();
}

}  // namespace
